// Replays of real games: their size per minute of play and the time their check takes per minute of play, for a
// game of about a minute in each mode, played pass by pass through the game's own shell by a scripted player.
#include <benchmark/benchmark.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/valmistelu.h"
#include "gfx/puskuri.h"
#include "shell/peli.h"
#include "tila/tila.h"
#include "util/satunnainen.h"
#include "uusinta/uusinta.h"

namespace {

constexpr uint32_t kHarhailu = 45000;  // ms the player wanders before it heads for the end
const char* const kNuolet[4] = {"Left", "Right", "Up", "Down"};
constexpr int kSiirrot[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool avoin(uint32_t x, uint32_t y) {
    return x < taulukko.size() && y < taulukko[x].size() && taulukko[x][y] % kKayntimerkki != kSeinaruutu;
}

// The arrow of the first step of a shortest way from (x, y) to the goal (a maze game) or the nearest block.
int kohti_loppua(uint32_t x, uint32_t y) {
    const uint32_t korkeus = static_cast<uint32_t>(taulukko[0].size());
    std::vector<int> ensimmainen(taulukko.size() * korkeus, -1);
    std::deque<std::pair<uint32_t, uint32_t>> jono;
    for (int s = 0; s < 4; ++s) {
        const uint32_t nx = x + kSiirrot[s][0], ny = y + kSiirrot[s][1];
        if (avoin(nx, ny)) {
            ensimmainen[nx * korkeus + ny] = s;
            jono.push_back({nx, ny});
        }
    }
    while (!jono.empty()) {
        const auto [cx, cy] = jono.front();
        jono.pop_front();
        const bool maali = pelityyppi == kSokkelopeli ? cx == loppu_x && cy == loppu_y
                                                      : taulukko[cx][cy] % kKayntimerkki == kMaaliruutu;
        if (maali) {
            return ensimmainen[cx * korkeus + cy];
        }
        for (const auto& s : kSiirrot) {
            const uint32_t nx = cx + s[0], ny = cy + s[1];
            if (avoin(nx, ny) && ensimmainen[nx * korkeus + ny] < 0 && (nx != x || ny != y)) {
                ensimmainen[nx * korkeus + ny] = ensimmainen[cx * korkeus + cy];
                jono.push_back({nx, ny});
            }
        }
    }
    return -1;
}

// One game of the mode played to its end through the shell's passes, as the main loop runs them: for its first
// 45 s the player holds an arrow and turns now and then (at a wall, or at random), then heads for the end. With
// viive, each pass starts up to 15 ms late, as under a coarse system timer. Gives the game's replay.
std::string pelaa(uint32_t valinta, bool viive) {
    valmistele_piirtokansio("uusinta", [] {
        arvoluku_alusta(4242);
        pelaaja = "Mittaaja";
    });
    Silmukka s;
    pelitilanne = kValikkotila;
    paa_valikko_valinta = valinta;
    valikossa_enteria_painettu = true;
    valikkokierros(s);
    uint32_t arpa = 12345 + valinta;  // the player's own numbers, apart from the game's generator
    auto arvo = [&arpa](uint32_t n) {
        arpa = arpa * 1664525u + 1013904223u;
        return (arpa >> 16) % n;
    };
    int suunta = -1;
    MSG viesti{};
    while (pelitilanne == kPelitila) {
        const uint32_t kulunut = GetTickCount() - s.pelin_alku;
        int uusi = suunta;
        if (kulunut >= kHarhailu) {
            uusi = kohti_loppua(s.ukkeli_x, s.ukkeli_y);
        } else if (suunta < 0 || !avoin(s.ukkeli_x + kSiirrot[suunta][0], s.ukkeli_y + kSiirrot[suunta][1]) ||
                   arvo(12) == 0) {
            uusi = static_cast<int>(arvo(4));
        }
        if (uusi != suunta) {
            if (suunta >= 0) {
                headless_paasta(kNuolet[suunta]);
            }
            if (uusi >= 0) {
                headless_pida(kNuolet[uusi]);
            }
            suunta = uusi;
        }
        while (PeekMessageA(&viesti, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&viesti);
            DispatchMessageA(&viesti);
        }
        if (viive) {
            Sleep(arvo(16));
        }
        s.silmukan_alku = GetTickCount();
        pelikierros(s, pelaajan_syote(), ms_odotus);
    }
    if (suunta >= 0) {
        headless_paasta(kNuolet[suunta]);
    }
    return uusinta_viimeisin();
}

// Each mode's replay, played once for all the measurements.
const std::string& uusinta(uint32_t valinta, bool viive) {
    static std::map<std::pair<uint32_t, bool>, std::string> pelatut;
    auto [paikka, uusi] = pelatut.try_emplace({valinta, viive});
    if (uusi) {
        paikka->second = pelaa(valinta, viive);
    }
    return paikka->second;
}

// The check of a mode's replay. Counters: the game's minutes, the replay's bytes and bytes per minute of play, and
// the check's CPU time per minute of play.
void BM_UusinnanTarkastus(benchmark::State& tila) {
    const uint32_t valinta = static_cast<uint32_t>(tila.range(0));
    const bool viive = tila.range(1) != 0;
    const std::string& tavut = uusinta(valinta, viive);
    Uusinta u;
    std::string syy;
    if (!uusinta_lue(tavut, u, syy) || !uusinta_tarkasta(tavut).kelpaa) {
        tila.SkipWithError(("the game left no replay that checks out: " + syy).c_str());
        return;
    }
    double ms = u.loppu;
    for (const Kierrosjakso& j : u.jaksot) {
        ms += static_cast<double>(j.vali) * j.kerrat;
    }
    const double minuutit = ms / 60000.0;
    for (auto _ : tila) {
        const Tarkastus t = uusinta_tarkasta(tavut);
        benchmark::DoNotOptimize(t.aika);
    }
    tila.counters["min"] = minuutit;
    tila.counters["tavua"] = static_cast<double>(tavut.size());
    tila.counters["tavua/min"] = static_cast<double>(tavut.size()) / minuutit;
    tila.counters["s/min"] =
        benchmark::Counter(minuutit, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UusinnanTarkastus)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})
    ->ArgNames({"muoto", "viive"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
