// Where the game's picture goes on the window's backing surface.
#include "gfx/portti/sdl/sdl_nakyma.h"

#include <algorithm>

Sijoitus sdl_sijoita(int kuva_w, int kuva_h, int pinta_w, int pinta_h) {
    pinta_w = std::max(pinta_w, 0);
    pinta_h = std::max(pinta_h, 0);
    if (kuva_w <= 0 || kuva_h <= 0) {
        return {0, {pinta_w / 2, pinta_h / 2, 0, 0}};
    }
    const int kerroin = std::min(pinta_w / kuva_w, pinta_h / kuva_h);
    int w = kerroin * kuva_w;
    int h = kerroin * kuva_h;
    if (kerroin == 0) {
        // The narrower of the two ratios decides; 64-bit so that no size overflows.
        if (int64_t{pinta_w} * kuva_h <= int64_t{pinta_h} * kuva_w) {
            w = pinta_w;
            h = static_cast<int>(int64_t{kuva_h} * pinta_w / kuva_w);
        } else {
            h = pinta_h;
            w = static_cast<int>(int64_t{kuva_w} * pinta_h / kuva_h);
        }
    }
    return {kerroin, {(pinta_w - w) / 2, (pinta_h - h) / 2, w, h}};
}
