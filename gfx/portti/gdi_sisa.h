// Shared inside GDI: colour conversion and what follows a drawing call.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gfx/portti/kartat.h"
#include "gfx/portti/win32_gdi.h"

// COLORREF 0x00BBGGRR to the stored 0x00RRGGBB, and back (the swap is its own inverse).
inline uint32_t gdi_vaihda_rb(uint32_t vari) {
    return ((vari & 0xFFu) << 16) | (vari & 0xFF00u) | ((vari >> 16) & 0xFFu);
}

// What a monochrome bitmap keeps of a colour: white for light colours, black for the rest.
inline uint32_t gdi_yksivarinen(uint32_t rgb) {
    uint32_t summa = (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF);
    return summa >= 0x180 ? 0xFFFFFFu : 0u;
}

// The pixel a bitmap stores for a COLORREF.
inline uint32_t gdi_tallennettava(const Kartta& kartta, COLORREF vari) {
    uint32_t rgb = gdi_vaihda_rb(vari & 0xFFFFFFu);
    return kartta.yksivarinen ? gdi_yksivarinen(rgb) : rgb;
}

// After drawing the bitmap keeps what was drawn on, and on a window's DC the window shows its picture; the call drew
// within [vasen, oikea) x [yla, ala).
inline void gdi_piirretty(const Dc& dc, int64_t vasen, int64_t yla, int64_t oikea, int64_t ala) {
    Kartta& k = *dc.kartta;
    kartta_piirretty(k, vasen, yla, oikea, ala);
    if (!dc.esita)
        return;
    RECT alue{static_cast<LONG>(std::clamp<int64_t>(vasen, 0, k.leveys)),
              static_cast<LONG>(std::clamp<int64_t>(yla, 0, k.korkeus)),
              static_cast<LONG>(std::clamp<int64_t>(oikea, 0, k.leveys)),
              static_cast<LONG>(std::clamp<int64_t>(ala, 0, k.korkeus))};
    if (alue.left >= alue.right || alue.top >= alue.bottom)
        alue = RECT{};
    dc.esita(k, alue);
}
