// Replays for the server's tests, made with the game's own code: the maze of a seed made as the game makes it, the
// shortest way walked with the game's own steps and the passes recorded by the game's recorder.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "maze/askeleet.h"
#include "maze/sokkelo.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/satunnainen.h"
#include "uusinta/uusinta.h"

namespace koepelaaja {

// The next cell on a shortest way from (x, y) to the nearest cell the goal takes; (x, y) itself when none.
template <typename Maali>
std::pair<uint32_t, uint32_t> seuraava(const Ruudukko& r, uint32_t x0, uint32_t y0, Maali maali) {
    using Ruutu = std::pair<uint32_t, uint32_t>;
    std::vector<std::vector<Ruutu>> mista(r.size(), std::vector<Ruutu>(r[0].size(), Ruutu{UINT32_MAX, 0}));
    const Ruutu alku{x0, y0};
    std::deque<Ruutu> jono{alku};
    mista[x0][y0] = alku;
    while (!jono.empty()) {
        const Ruutu nyt = jono.front();
        jono.pop_front();
        if (nyt != alku && maali(nyt.first, nyt.second)) {
            Ruutu askel = nyt;
            while (mista[askel.first][askel.second] != alku) {
                askel = mista[askel.first][askel.second];
            }
            return askel;
        }
        const int siirrot[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& s : siirrot) {
            const uint32_t x = nyt.first + s[0], y = nyt.second + s[1];
            if (x < r.size() && y < r[x].size() && r[x][y] % kKayntimerkki != kSeinaruutu &&
                mista[x][y].first == UINT32_MAX) {
                mista[x][y] = nyt;
                jono.push_back({x, y});
            }
        }
    }
    return alku;
}

// The game of the mode on the seed's maze played to its end along shortest ways, one step a pass 36 ms apart;
// after each step the player waits 'tauko' passes with no arrows (0: a program's pace, a step every pass). With
// 'varina' every other step also holds the two arrows across it, which cancel each other: the same steps, the
// arrows changing on every pass, as only a program sends them. Gives the replay the game's recorder makes of it.
inline std::string pelaa(uint32_t muoto, uint32_t siemen, const std::string& nimi, uint32_t tauko, bool varina = false,
                         uint32_t alku = 1000) {
    const Pelimuoto& m = kPelimuodot[muoto - 1];
    satunnainen_siemen(siemen);
    arvoluku_onkoalustettu = true;
    pelityyppi = m.tyyppi;
    seinaprosentti = m.prosentti;
    piirra_umpikujat = m.umpikujat;
    poiminta_pisteet = 0;
    taulukko.clear();
    teesokkelo(taulukko, m.leveys, m.korkeus);
    PelaajanPaikka paikka{alku_x, alku_y, m.leveys, m.korkeus};
    uusinta_aloita(muoto, m, siemen, nimi, alku);
    uint32_t hetki = alku;
    auto kierros = [&](unsigned nuolet) {
        hetki += 36;
        uusinta_kierros(hetki, nuolet);
        sokkelo_liiku(taulukko, paikka, nuolet);
        return sokkelo_loppui(paikka.x, paikka.y);
    };
    bool varina_paalla = false;
    for (bool loppui = false; !loppui;) {
        const auto [x, y] = m.tyyppi == kSokkelopeli
                                ? seuraava(taulukko, paikka.x, paikka.y,
                                           [](uint32_t x, uint32_t y) { return x == loppu_x && y == loppu_y; })
                                : seuraava(taulukko, paikka.x, paikka.y, [](uint32_t x, uint32_t y) {
                                      return taulukko[x][y] % kKayntimerkki == kMaaliruutu;
                                  });
        const unsigned nuoli = x < paikka.x   ? kNuoliVasen
                               : x > paikka.x ? kNuoliOikea
                               : y < paikka.y ? kNuoliYlos
                               : y > paikka.y ? kNuoliAlas
                                              : 0;
        if (nuoli == 0) {
            return {};  // no way on: no replay
        }
        const unsigned poikki =
            nuoli == kNuoliVasen || nuoli == kNuoliOikea ? kNuoliYlos | kNuoliAlas : kNuoliVasen | kNuoliOikea;
        varina_paalla = varina && !varina_paalla;
        loppui = kierros(varina_paalla ? nuoli | poikki : nuoli);
        for (uint32_t i = 0; i < tauko && !loppui; ++i) {
            loppui = kierros(0);
        }
    }
    hetki += 10;
    uusinta_loppu(hetki, uusinta_aika(alku, hetki));
    return uusinta_viimeisin();
}

}  // namespace koepelaaja
