// The test players' way through a maze: the next cell on a shortest way over the grid's open cells.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "tila/pelimuodot.h"
#include "tila/tila.h"

namespace lyhin_tie {

using Ruutu = std::pair<uint32_t, uint32_t>;

// The next cell on a shortest way from 'alku' to the nearest cell 'maali' accepts; 'alku' itself when there is none.
template <typename Maali>
Ruutu seuraava(const Ruudukko& r, Ruutu alku, Maali maali) {
    std::vector<std::vector<Ruutu>> mista(r.size(), std::vector<Ruutu>(r[0].size(), Ruutu{UINT32_MAX, 0}));
    std::deque<Ruutu> jono{alku};
    mista[alku.first][alku.second] = alku;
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

// The next cell towards what ends the game being played: its goal in a maze game, the nearest block in a picking game.
inline Ruutu kohti_tavoitetta(const Ruudukko& r, Ruutu alku) {
    if (pelityyppi == kSokkelopeli) {
        return seuraava(r, alku, [](uint32_t x, uint32_t y) { return x == loppu_x && y == loppu_y; });
    }
    return seuraava(r, alku, [&r](uint32_t x, uint32_t y) { return r[x][y] % kKayntimerkki == kMaaliruutu; });
}

}  // namespace lyhin_tie
