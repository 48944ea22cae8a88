// The SDL backend's video driver. Where no display answers, SDL falls back to its offscreen driver and the game
// would run unseen until killed; the player's window is opened on those drivers only when they are asked for
// by name (the tests do), otherwise the program ends saying why.
#include "gfx/portti/sdl/sdl_ajuri.h"

#include <SDL.h>

#include <cstdio>
#include <string_view>

namespace {

bool samat(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SDL_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool nimetty(std::string_view ajuri, std::string_view lista) {
    while (!lista.empty()) {
        const size_t pilkku = lista.find(',');
        if (samat(ajuri, lista.substr(0, pilkku))) {
            return true;
        }
        lista = pilkku == std::string_view::npos ? std::string_view{} : lista.substr(pilkku + 1);
    }
    return false;
}

}  // namespace

bool sdl_ajuri_kelpaa(const char* ajuri, const char* pyydetyt) {
    if (ajuri == nullptr) {
        return false;
    }
    const bool nayttaa = !samat(ajuri, "offscreen") && !samat(ajuri, "dummy");
    return nayttaa || (pyydetyt != nullptr && nimetty(ajuri, pyydetyt));
}

bool sdl_video_kayntiin() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sdl_kerro_miksi();
        return false;
    }
    const char* ajuri = SDL_GetCurrentVideoDriver();
    if (!sdl_ajuri_kelpaa(ajuri, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        SDL_SetError("no display to show it on (SDL found only its '%s' driver, which shows nothing; is DISPLAY set?)",
                     ajuri != nullptr ? ajuri : "");
        sdl_kerro_miksi();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void sdl_kerro_miksi() {
    std::fprintf(stderr, "rimputin: cannot open the window: %s\n", SDL_GetError());
    std::fflush(stderr);
}
