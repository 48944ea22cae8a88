// The off-screen frame buffer every screen draws into, the background pictures and text output.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/win32.h"

struct BUFFER {
    HWND hwndIkkuna;
    RECT rcAlue;
    HBITMAP hbmPuskuri;
    HGDIOBJ hbmPuskuriVanha;
    HGDIOBJ hbmKuvaVanha;
    HDC hdcIkkuna;
    HDC hdcPuskuri;
    HDC hdcKuva;
};

extern BUFFER gBuffer;  // the game window's one frame buffer

void Luo2Buffer(BUFFER& puskuri, HWND ikkuna);
HBITMAP Lataa_kuva(const char* tiedosto);
void Nayta_kuva(BUFFER& puskuri, HBITMAP kuva, int x, int y);
void Nayta_kuva2(BUFFER& puskuri, HBITMAP kuva, HBITMAP maski, int x, int y);
void Tyhjaa_ruutu(HDC dc, RECT alue, int numero);
// Every pixel from (x0, y0) to (x1, y1), corners included, set one at a time with SetPixel, column by column and
// each column from its top down: the maze's cells, the menu's frame and the cleared heads-up fields.
void Tayta_alue(HDC dc, int x0, int y0, int x1, int y1, COLORREF vari);
void Kaanna(BUFFER& puskuri, int tyhjenna);
void Nayton_koko(BUFFER& puskuri);
void tulosta(int x, int y, const std::string& teksti, uint32_t vari);
