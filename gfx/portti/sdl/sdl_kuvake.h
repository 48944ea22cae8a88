// The game's icon on the SDL backend's window (the window manager's _NET_WM_ICON on X11).
#pragma once

#include <SDL.h>

// The pixels that the picture generator drew at build time: kuvake_koko x kuvake_koko, 0xAARRGGBB, rows from
// the top.
extern const int kuvake_koko;
extern const uint32_t kuvake_pikselit[];

// Gives the window the game's icon; where SDL cannot, the window keeps the window manager's own.
void sdl_aseta_kuvake(SDL_Window* ikkuna);
