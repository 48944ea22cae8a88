// Starting a game in each mode (maze making, drawing the whole maze, present) and one playing pass without a
// step, on the headless backend.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/valmistelu.h"
#include "gfx/puskuri.h"
#include "shell/peli.h"
#include "tila/tila.h"
#include "util/satunnainen.h"

namespace {

// A working folder with the backgrounds, the game's window and frame buffer, made once for all the measurements.
void valmistele() {
    valmistele_piirtokansio("peli", [] {
        arvoluku_alusta(4242);
        pelaaja = "Mittaaja";
    });
}

void aloita(Silmukka& s, uint32_t valinta) {
    pelitilanne = kValikkotila;
    paa_valikko_valinta = valinta;
    valikossa_enteria_painettu = true;
    valikkokierros(s);
}

// Enter on a mode in the menu: a new maze each time, drawn whole and presented.
void BM_PelinAloitus(benchmark::State& tila) {
    valmistele();
    Silmukka s;
    const uint32_t valinta = static_cast<uint32_t>(tila.range(0));
    for (auto _ : tila) {
        aloita(s, valinta);
        benchmark::DoNotOptimize(taulukko.data());
    }
}
BENCHMARK(BM_PelinAloitus)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// A playing pass with no key held: the heads-up line and the present. The top of the loop iteration is set
// far back so the 35 ms pacing finds its time already gone and does not wait; the pacing is left out.
void BM_Pelikierros(benchmark::State& tila) {
    valmistele();
    Silmukka s;
    aloita(s, static_cast<uint32_t>(tila.range(0)));
    for (auto _ : tila) {
        s.silmukan_alku = GetTickCount() - 1000;
        pelikierros(s, pelaajan_syote());
    }
    if (pelitilanne != kPelitila) {
        tila.SkipWithError("the game ended during the measurement");
    }
}
BENCHMARK(BM_Pelikierros)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
