// The browser build has no SDL. The core reads the game's own 24- and 32-bit pictures itself and passes only
// palette pictures to SDL; in the browser such a picture is refused, as one that cannot be read.
#pragma once

#include <cstdint>

struct SDL_RWops;
struct SDL_Surface {
    int w;
    int h;
    int pitch;
    void* pixels;
};

constexpr uint32_t SDL_PIXELFORMAT_XRGB8888 = 0;
#define SDL_MUSTLOCK(pinta) false

inline SDL_RWops* SDL_RWFromConstMem(const void*, int) {
    return nullptr;
}
inline SDL_Surface* SDL_LoadBMP_RW(SDL_RWops*, int) {
    return nullptr;
}
inline SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface*, uint32_t, uint32_t) {
    return nullptr;
}
inline void SDL_FreeSurface(SDL_Surface*) {}
