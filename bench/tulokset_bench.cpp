// Speed of the result files: reading and checking a 10,000-record file, the five-file total-time merge, a save.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/valmistelu.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"

namespace {

constexpr uint32_t kTietueita = 10000;

// Ten thousand players in every mode's file, each file in ascending time and in its own order of players, so the
// merge really has to find every name.
std::vector<Tulos> muodon_tulokset(uint32_t muoto) {
    std::vector<Tulos> lista;
    for (uint32_t i = 0; i < kTietueita; ++i) {
        // Multipliers prime to 10,000, so each file names every player exactly once.
        constexpr uint32_t kertoimet[] = {1, 3, 7, 9, 11};
        const uint32_t pelaaja = (i * kertoimet[muoto - 1] + muoto * 17) % kTietueita;
        lista.push_back({"Pelaaja " + std::to_string(pelaaja), 30000 + i * 7});
    }
    return lista;
}

// A folder of the five files, made once for the whole run and removed at its end.
void valmista() {
    valmistele_kansio("tulokset", [](const Tyokansio&) { kirjoita_muotojen_tiedostot(muodon_tulokset); });
}

void BM_LueTiedostosta(benchmark::State& tila) {
    valmista();
    for (auto _ : tila) {
        std::vector<Tulos> lista;
        lueTiedostosta(kPelimuodot[0].tiedosto, 1, lista);
        if (lista.size() != kTietueita) {
            tila.SkipWithError("records lost");
            break;
        }
        benchmark::DoNotOptimize(lista.data());
    }
    tila.SetItemsProcessed(tila.iterations() * kTietueita);
}
BENCHMARK(BM_LueTiedostosta)->Unit(benchmark::kMillisecond);

void BM_Kokonaisajat(benchmark::State& tila) {
    valmista();
    for (auto _ : tila) {
        paa_valikko_valinta = kKokonaisajat;
        std::vector<Tulos> lista = lue_tuloslista();  // the menu's own reading of the summed list
        if (lista.size() != kTietueita) {
            tila.SkipWithError("players lost");
            break;
        }
        benchmark::DoNotOptimize(lista.data());
    }
    paa_valikko_valinta = 1;
    tila.SetItemsProcessed(tila.iterations() * 5 * kTietueita);
}
BENCHMARK(BM_Kokonaisajat)->Unit(benchmark::kMillisecond);

// A whole save: the old file read and checked for the backup rule, the new one written, flushed to the disk and
// renamed into place. The disk flush sets the pace, so this figure depends on the machine's storage.
void BM_KirjoitaTiedostoon(benchmark::State& tila) {
    valmista();
    const std::vector<Tulos> lista = muodon_tulokset(1);
    for (auto _ : tila) {
        kirjoitaTiedostoon(kPelimuodot[0].tiedosto, 1, lista);
    }
    tila.SetItemsProcessed(tila.iterations() * kTietueita);
}
BENCHMARK(BM_KirjoitaTiedostoon)->Unit(benchmark::kMillisecond);

}  // namespace
