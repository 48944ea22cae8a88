// Game controllers as the game's keys.
#include "gfx/portti/sdl/sdl_ohjain.h"

namespace {

constexpr uint32_t bitti(int nappi) {
    return uint32_t{1} << nappi;
}

constexpr uint32_t kVasen = 1, kYlos = 2, kOikea = 4, kAlas = 8, kEnter = 16, kEscape = 32;

struct Nappi {
    SDL_GameControllerButton nappi;
    uint32_t nappaimet;
};

constexpr Nappi kNapit[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kVasen},  {SDL_CONTROLLER_BUTTON_DPAD_UP, kYlos},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kOikea}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kAlas},
    {SDL_CONTROLLER_BUTTON_A, kEnter},          {SDL_CONTROLLER_BUTTON_START, kEnter},
    {SDL_CONTROLLER_BUTTON_B, kEscape},         {SDL_CONTROLLER_BUTTON_BACK, kEscape},
};

}  // namespace

int sdl_tatin_suunta(int suunta, int arvo) {
    if (arvo >= kTattiPainuu || (suunta > 0 && arvo > kTattiVapautuu)) {
        return 1;
    }
    if (arvo <= -kTattiPainuu || (suunta < 0 && arvo < -kTattiVapautuu)) {
        return -1;
    }
    return 0;
}

bool sdl_ohjain_muuttuu(Ohjain& ohjain, const SDL_Event& e) {
    if ((e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) && e.cbutton.which == ohjain.id) {
        if (e.cbutton.button < 32) {
            const uint32_t b = bitti(e.cbutton.button);
            ohjain.napit = e.type == SDL_CONTROLLERBUTTONDOWN ? ohjain.napit | b : ohjain.napit & ~b;
        }
        return true;
    }
    if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.which == ohjain.id) {
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            ohjain.vaaka = sdl_tatin_suunta(ohjain.vaaka, e.caxis.value);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            ohjain.pysty = sdl_tatin_suunta(ohjain.pysty, e.caxis.value);
        }
        return true;
    }
    return false;
}

uint32_t sdl_ohjaimen_nappaimet(const Ohjain& ohjain) {
    uint32_t nappaimet = 0;
    for (const Nappi& n : kNapit) {
        if ((ohjain.napit & bitti(n.nappi)) != 0) {
            nappaimet |= n.nappaimet;
        }
    }
    nappaimet |= ohjain.vaaka < 0 ? kVasen : ohjain.vaaka > 0 ? kOikea : 0;
    nappaimet |= ohjain.pysty < 0 ? kYlos : ohjain.pysty > 0 ? kAlas : 0;
    return nappaimet;
}
