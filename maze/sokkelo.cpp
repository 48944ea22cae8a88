// Drawing the maze grid: every cell a square of single pixels in its code's colour.
#include "maze/sokkelo.h"

#include "gfx/puskuri.h"
#include "tila/tila.h"

COLORREF koodin_vari(int32_t koodi) {
    switch (koodi) {
        case kSeinaruutu:
            return seina;
        case kUkkeliruutu:
            return ukkeli;
        case kMaaliruutu:
            return loppu;
        case kJalkiruutu:
            return jalki;
        default:
            return tyhja;
    }
}

void piirra_ruutu(HDC dc, uint32_t x, uint32_t y, COLORREF vari) {
    const uint32_t koko = ruudun_koko;
    const int vasen = static_cast<int>(koko * x);
    const int yla = static_cast<int>(koko * y + static_cast<uint32_t>(ylareuna));
    const int sivu = static_cast<int>(koko);
    Tayta_alue(dc, vasen, yla, vasen + sivu - 1, yla + sivu - 1, vari);
}

void piirra_sokkelo(Ruudukko ruudukko, HDC dc) {
    if (ruudukko.empty()) {
        return;
    }
    // The row count comes from column 0 for every column.
    const uint32_t rivit = static_cast<uint32_t>(ruudukko[0].size());
    for (uint32_t x = 0; x < ruudukko.size(); ++x) {
        const std::vector<int32_t>& sarake = ruudukko[x];
        for (uint32_t y = 0; y < rivit; ++y) {
            // A column shorter than column 0 has no more cells to draw.
            if (y >= sarake.size()) {
                break;
            }
            piirra_ruutu(dc, x, y, koodin_vari(sarake[y] % kKayntimerkki));
        }
    }
}
