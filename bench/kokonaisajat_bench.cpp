// The menu's "Kokonaisajat" with 20,000 players in all five modes: opening the view (the five files read, merged
// and sorted, the page drawn and presented) and one scroll of it afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/valmistelu.h"
#include "gfx/puskuri.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"

namespace {

constexpr uint32_t kPelaajia = 20000;

// Every player in every mode, each file in ascending time as the game writes it. The times spread over 20 to 70 s
// in whole tenths, so many sums are equal and the summed list, in the first file's order, is far from sorted.
std::vector<Tulos> muodon_tulokset(uint32_t muoto) {
    std::vector<Tulos> lista;
    for (uint32_t i = 0; i < kPelaajia; ++i) {
        const uint32_t sekoitus = (i * 2654435761u) ^ (muoto * 40503u);
        lista.push_back({"Pelaaja " + std::to_string(i), 20000 + 100 * (sekoitus % 500)});
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Tulos& a, const Tulos& b) { return a.aika < b.aika; });
    return lista;
}

// A working folder with the backgrounds and the five files, the game's window and its frame buffer, made once.
void valmistele() {
    valmistele_piirtokansio("kokonaisajat", [] { kirjoita_muotojen_tiedostot(muodon_tulokset); });
}

// Moving onto "Kokonaisajat" from "Vaihda pelaaja", which shows no list.
void BM_KokonaisajatAvaus(benchmark::State& tila) {
    valmistele();
    for (auto _ : tila) {
        tila.PauseTiming();
        paa_valikko_valinta = kVaihdaPelaaja;
        top_aloitus = 0;
        piirra_valikko();
        tila.ResumeTiming();
        paa_valikko_valinta = kKokonaisajat;
        piirra_valikko();
    }
}

// One row down or up (z or a) in the open view, the files unchanged.
void BM_KokonaisajatVieritys(benchmark::State& tila) {
    valmistele();
    paa_valikko_valinta = kKokonaisajat;
    top_aloitus = 0;
    piirra_valikko();
    for (auto _ : tila) {
        top_aloitus = 1 - top_aloitus;
        piirra_valikko();
    }
}

}  // namespace

BENCHMARK(BM_KokonaisajatAvaus)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_KokonaisajatVieritys)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
