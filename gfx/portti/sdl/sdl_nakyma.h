// Where the game's picture goes on the window's backing surface: the game always draws at its first client
// size, and the window may be any size, maximised or fullscreen, on a display of any pixel density.
#pragma once

#include <SDL.h>

struct Sijoitus {
    int kerroin;    // how many surface pixels each picture pixel takes across and down; 0 where it is shrunk
    SDL_Rect alue;  // where the picture goes on the surface; the rest is black
};

// For a picture of kuva_w x kuva_h on a surface of pinta_w x pinta_h pixels (the backing size, not the window's
// size in screen units): the largest whole factor that fits, centred, so every pixel stays square and sharp. A
// screen that fits the picture once but not twice shows it once, centred, rather than stretched by a fraction
// that would draw some pixels wider than others. Only a window made smaller than the picture shrinks it (to the
// largest size of the same shape that fits, centred): the whole picture stays in sight.
Sijoitus sdl_sijoita(int kuva_w, int kuva_h, int pinta_w, int pinta_h);
