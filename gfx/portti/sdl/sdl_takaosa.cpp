// The SDL2 window backend: one resizable window presented through its window surface (no renderer, so no
// OpenGL stack and no wait for vertical blank), real time and real sleeps.
#include <SDL.h>

#include <algorithm>

#include "gfx/portti/sdl/sdl_ajuri.h"
#include "gfx/portti/sdl/sdl_kaanna.h"
#include "gfx/portti/sdl/sdl_kuvake.h"
#include "gfx/portti/takaosa.h"

namespace {

SDL_Window* ikkuna = nullptr;  // the game's window while it is open
// The display is asked for input at most this often. The game polls between sleeps of 1 ms, and asking every
// time was a third of its CPU use while idle; a key still arrives well within one 35 ms pass.
constexpr uint64_t kKyselyvali = 4;
uint64_t edellinen_kysely = 0;

bool avaa(const char* otsikko, int leveys, int korkeus) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Ctrl+C and kill end the program as they end any other; SDL would turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!sdl_video_kayntiin()) {
        return false;
    }
    ikkuna = SDL_CreateWindow(otsikko, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, leveys, korkeus,
                              SDL_WINDOW_RESIZABLE);
    if (ikkuna == nullptr) {
        sdl_kerro_miksi();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdl_aseta_kuvake(ikkuna);
    SDL_StartTextInput();
    return true;
}

void sulje() {
    if (ikkuna != nullptr) {
        SDL_DestroyWindow(ikkuna);
        ikkuna = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// SDL_QUIT is left alone: closing the window arrives as its own close event, which becomes WM_CLOSE.
void pumppaa() {
    const uint64_t nyt = SDL_GetTicks64();
    if (ikkuna == nullptr || nyt - edellinen_kysely < kKyselyvali) {
        return;
    }
    edellinen_kysely = nyt;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        const Kaannos k = sdl_kaanna(e);
        if (k.nappain >= 0) {
            keybd_event(static_cast<BYTE>(k.nappain), 0, k.alhaalla ? 0 : KEYEVENTF_KEYUP, 0);
        }
        ydin_kirjoita(k.teksti);
        if (k.suljettu) {
            ydin_sulje();
        }
        if (k.maalaa) {
            ydin_maalaa();
        }
        if (k.leveys >= 0) {
            ydin_uusi_koko(k.leveys, k.korkeus);
        }
    }
}

// The picture's pixels are 0x00RRGGBB, SDL's RGB888; SDL converts to whatever the surface holds.
void nayta(const Kartta& kuva) {
    SDL_Surface* pinta = ikkuna != nullptr ? SDL_GetWindowSurface(ikkuna) : nullptr;
    if (pinta == nullptr) {
        return;
    }
    const int w = std::min(kuva.leveys, pinta->w);
    const int h = std::min(kuva.korkeus, pinta->h);
    if (w > 0 && h > 0) {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, kuva.pikselit.data(), kuva.leveys * 4, pinta->format->format,
                          pinta->pixels, pinta->pitch);
    }
    SDL_UpdateWindowSurface(ikkuna);
}

uint32_t kello() {
    return static_cast<uint32_t>(SDL_GetTicks64());
}

void nuku(uint32_t ms) {
    SDL_Delay(ms);
}

// The window surface holds what was last shown, in whatever format the display has.
bool kuvaa(Kartta& kuva) {
    SDL_Surface* pinta = ikkuna != nullptr ? SDL_GetWindowSurface(ikkuna) : nullptr;
    if (pinta == nullptr) {
        return false;
    }
    kuva.leveys = pinta->w;
    kuva.korkeus = pinta->h;
    kuva.pikselit.assign(static_cast<size_t>(pinta->w) * static_cast<size_t>(pinta->h), 0);
    return SDL_ConvertPixels(pinta->w, pinta->h, pinta->format->format, pinta->pixels, pinta->pitch,
                             SDL_PIXELFORMAT_RGB888, kuva.pikselit.data(), pinta->w * 4) == 0;
}

}  // namespace

extern const Takaosa sdl_takaosa = {
    .nimi = "sdl",
    .kuvaus = "a window of the desktop through SDL2, real time (the player's game)",
    .avaa = avaa,
    .sulje = sulje,
    .pumppaa = pumppaa,
    .nayta = nayta,
    .kuvaa = kuvaa,
    .kello = kello,
    .nuku = nuku,
};
