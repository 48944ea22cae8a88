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
#include "tests/tuki/lyhin_tie.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/satunnainen.h"
#include "uusinta/uusinta.h"

namespace koepelaaja {

// The game of the mode on the seed's maze played to its end along shortest ways, one step a pass 36 ms apart;
// after each step the player waits 'tauko' passes with no arrows (0: a program's pace, a step every pass). With
// 'varina' every other step also holds the two arrows across it, which cancel each other: the same steps, the
// arrows changing on every pass, as only a program sends them. Gives the replay the game's recorder makes of it.
inline std::string pelaa(uint32_t muoto, uint32_t siemen, const std::string& nimi, uint32_t tauko, bool varina = false,
                         uint32_t alku = 1000) {
    const Pelimuoto& m = kPelimuodot[muoto - 1];
    PelaajanPaikka paikka = sokkelo_muodolle(m, siemen);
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
        const auto [x, y] = lyhin_tie::kohti_tavoitetta(taulukko, {paikka.x, paikka.y});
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
