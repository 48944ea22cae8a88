// The game's icon on the SDL backend's window, from the table that the picture generator made.
#include "gfx/portti/sdl/sdl_kuvake.h"

// An icon that cannot be set leaves the window manager's own: the game plays the same without it.
void sdl_aseta_kuvake(SDL_Window* ikkuna) {
    SDL_Surface* kuva = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(kuvake_pikselit), kuvake_koko,
                                                           kuvake_koko, 32, kuvake_koko * 4, SDL_PIXELFORMAT_ARGB8888);
    if (kuva != nullptr) {
        SDL_SetWindowIcon(ikkuna, kuva);
        SDL_FreeSurface(kuva);
    }
}
