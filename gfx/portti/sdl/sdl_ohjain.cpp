// Game controllers as the game's keys.
#include "gfx/portti/sdl/sdl_ohjain.h"

#include <iterator>

namespace {

constexpr uint32_t bitti(int nappi) {
    return uint32_t{1} << nappi;
}

// The bit of a Windows key in a mask over kOhjaimenNappaimet.
constexpr uint32_t nappaimen(int nappain) {
    // A linear search, so a key's bit is its index in kOhjaimenNappaimet: VK_GAMEPAD_A at index 4
    // gives 0x10. A key missing from the table gives 0 and adds nothing to a mask.
    for (size_t i = 0; i < std::size(kOhjaimenNappaimet); ++i) {
        if (kOhjaimenNappaimet[i] == nappain) {
            return uint32_t{1} << i;
        }
    }
    return 0;
}

struct Nappi {
    SDL_GameControllerButton nappi;
    int nappain;
};

// SDL buttons not listed here are still kept in 'napit', but they never become keys.
constexpr Nappi kNapit[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_A, VK_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, VK_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, VK_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, VK_GAMEPAD_Y},
    {SDL_CONTROLLER_BUTTON_START, VK_GAMEPAD_MENU},
    {SDL_CONTROLLER_BUTTON_BACK, VK_GAMEPAD_VIEW},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, VK_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VK_GAMEPAD_RIGHT_SHOULDER},
};

}  // namespace

// Hysteresis by the held direction. Example: resting at 0, a value of 9000 stays 0 until it
// reaches 12000; holding 1, 9000 still gives 1, and only 8000 or less lets go to 0.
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
        // A button numbered 32 or more has no bit in the mask: it changes nothing, yet the event
        // still counts as this controller's.
        if (e.cbutton.button < 32) {
            const uint32_t b = bitti(e.cbutton.button);
            ohjain.napit = e.type == SDL_CONTROLLERBUTTONDOWN ? ohjain.napit | b : ohjain.napit & ~b;
        }
        return true;
    }
    // Axes other than the left stick's two, such as the triggers, are taken as this controller's
    // event but change nothing.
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
            nappaimet |= nappaimen(n.nappain);
        }
    }
    // Each axis holds at most one of its two directions, so left and right never show together.
    nappaimet |= ohjain.vaaka < 0   ? nappaimen(VK_GAMEPAD_LEFT_THUMBSTICK_LEFT)
                 : ohjain.vaaka > 0 ? nappaimen(VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT)
                                    : 0;
    nappaimet |= ohjain.pysty < 0   ? nappaimen(VK_GAMEPAD_LEFT_THUMBSTICK_UP)
                 : ohjain.pysty > 0 ? nappaimen(VK_GAMEPAD_LEFT_THUMBSTICK_DOWN)
                                    : 0;
    return nappaimet;
}
