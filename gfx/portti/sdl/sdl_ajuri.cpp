// The SDL backend's video driver. Where no display answers, SDL falls back to its offscreen driver and the game
// would run unseen until killed; the player's window is opened on those drivers only when they are asked for
// by name (the tests do), otherwise the program ends saying why.
#include "gfx/portti/sdl/sdl_ajuri.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

const char* sdl_ajurit_naytoille(const char* x, const char* wayland) {
    const bool on_x = x != nullptr && *x != '\0';
    const bool on_wayland = wayland != nullptr && *wayland != '\0';
    return on_x && on_wayland ? "x11,wayland" : on_x ? "x11" : on_wayland ? "wayland" : nullptr;
}

bool sdl_video_kayntiin() {
    // Unless a driver is asked for by name, only the displays the environment names are tried: SDL would try
    // them all, and a library of one that is not there says so on standard error.
    const char* x = std::getenv("DISPLAY");
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        const char* ajurit = sdl_ajurit_naytoille(x, std::getenv("WAYLAND_DISPLAY"));
        if (ajurit == nullptr) {
            SDL_SetError("no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
            sdl_kerro_miksi();
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, ajurit);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (x != nullptr && *x != '\0') {
            const std::string syy = SDL_GetError();  // SDL_SetError writes over the text it reads
            SDL_SetError("the display '%s' (DISPLAY) could not be opened: %s", x, syy.c_str());
        }
        sdl_kerro_miksi();
        return false;
    }
    const char* ajuri = SDL_GetCurrentVideoDriver();
    if (!sdl_ajuri_kelpaa(ajuri, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        SDL_SetError("no display to show it on (SDL found only its '%s' driver, which shows nothing)",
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
