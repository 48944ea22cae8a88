// A test picture for the backends' windows: each pixel its own colour, so a pixel shown in the wrong place or
// scaled unevenly shows.
#pragma once

#include <cstdint>

#include "gfx/win32.h"

inline uint32_t kuvion_vari(int x, int y) {
    return static_cast<uint32_t>(4 * x) << 16 | static_cast<uint32_t>(5 * y) << 8 | 0x5A;
}

// Draws the picture, leveys x korkeus (at most 64 x 51), at the top-left corner of 'kohde'.
inline void piirra_kuvio(HDC kohde, int leveys, int korkeus) {
    HDC muisti = CreateCompatibleDC(nullptr);
    HBITMAP kartta = CreateCompatibleBitmap(GetDC(nullptr), leveys, korkeus);
    HGDIOBJ vanha = SelectObject(muisti, kartta);
    for (int y = 0; y < korkeus; ++y) {
        for (int x = 0; x < leveys; ++x) {
            SetPixel(muisti, x, y, RGB(4 * x, 5 * y, 0x5A));
        }
    }
    BitBlt(kohde, 0, 0, leveys, korkeus, muisti, 0, 0, SRCCOPY);
    SelectObject(muisti, vanha);
    DeleteObject(kartta);
    DeleteDC(muisti);
}
