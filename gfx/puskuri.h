// The off-screen frame buffer every screen draws into, the background pictures and text output.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/win32.h"

// A window's frame buffer: a bitmap of the client area's size to draw into, and the DCs around it.
struct BUFFER {
    HWND hwndIkkuna;
    RECT rcAlue;  // the client area; the buffer's size is its right and bottom
    HBITMAP hbmPuskuri;
    HGDIOBJ hbmPuskuriVanha;  // what hdcPuskuri held before hbmPuskuri
    HGDIOBJ hbmKuvaVanha;     // what hdcKuva held before the picture being copied
    HDC hdcIkkuna;            // the window's own DC: what is drawn here is shown
    HDC hdcPuskuri;           // draws into hbmPuskuri
    HDC hdcKuva;              // holds a picture while it is copied into the buffer
};

extern BUFFER gBuffer;  // the game window's one frame buffer

// Sets up the buffer for the window: its client area, its DC, two memory DCs and a bitmap of the client size
// selected into hdcPuskuri. Nothing releases them; they last as long as the window.
void Luo2Buffer(BUFFER& puskuri, HWND ikkuna);
// A BMP file as a bitmap at its own size, or null when the file is missing or not a picture the game reads. The
// caller owns the bitmap (DeleteObject).
HBITMAP Lataa_kuva(const char* tiedosto);
// Copies the picture into the buffer with its top-left corner at (x, y); only where the two overlap changes. A
// null picture leaves the buffer as it was. The picture stays the caller's.
void Nayta_kuva(BUFFER& puskuri, HBITMAP kuva, int x, int y);
// The same through a mask placed like the picture: each pixel becomes (buffer AND mask) OR picture. With the
// usual pair, a picture that is black wherever its mask is white, the picture shows where the mask is black and
// the buffer elsewhere.
void Nayta_kuva2(BUFFER& puskuri, HBITMAP kuva, HBITMAP maski, int x, int y);
// Fills 'alue' of the DC (right and bottom edges excluded) with the stock brush 'numero' (WHITE_BRUSH ...).
void Tyhjaa_ruutu(HDC dc, RECT alue, int numero);
// Every pixel from (x0, y0) to (x1, y1), corners included, set one at a time with SetPixel, column by column and
// each column from its top down: the maze's cells, the menu's frame and the cleared heads-up fields.
void Tayta_alue(HDC dc, int x0, int y0, int x1, int y1, COLORREF vari);
// Presents a frame: the whole buffer copied to the window. With 'tyhjenna' non-zero the buffer is then cleared
// to white for the next frame; with 0 it keeps its picture.
void Kaanna(BUFFER& puskuri, int tyhjenna);
// Gives the buffer the window's current client size: a new bitmap replaces the old one, whose picture is lost,
// so the caller redraws everything.
void Nayton_koko(BUFFER& puskuri);
// Text into the game's buffer gBuffer, its top-left at (x, y), in the colour 'vari' (COLORREF, 0x00BBGGRR) with
// the background left showing. One line of Windows-1252 bytes, up to the first NUL.
void tulosta(int x, int y, const std::string& teksti, uint32_t vari);
