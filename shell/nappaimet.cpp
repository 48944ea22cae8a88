// The keys as the game reads them: a gamepad's keys as the keyboard's they stand for, a key held now either way, and
// the arrows a playing pass steps by, held or pressed since the last step.
#include "gfx/win32.h"
#include "maze/askeleet.h"
#include "shell/peli.h"

namespace {

// A gamepad's keys are the keyboard's keys they stand for, except where the name entry's letter row takes them:
// the d-pad and the left stick are the arrows, A and Start Enter, B and Back Escape, the shoulders a and z, X the
// menu's K (watch the list's best run) and Y Space (the watch's pace).
struct Vastine {
    WPARAM ohjain;
    WPARAM nappain;
};
const Vastine kOhjaimenNappaimet[] = {
    {VK_GAMEPAD_DPAD_LEFT, VK_LEFT},
    {VK_GAMEPAD_DPAD_UP, VK_UP},
    {VK_GAMEPAD_DPAD_RIGHT, VK_RIGHT},
    {VK_GAMEPAD_DPAD_DOWN, VK_DOWN},
    {VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_LEFT},
    {VK_GAMEPAD_LEFT_THUMBSTICK_UP, VK_UP},
    {VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT, VK_RIGHT},
    {VK_GAMEPAD_LEFT_THUMBSTICK_DOWN, VK_DOWN},
    {VK_GAMEPAD_A, VK_RETURN},
    {VK_GAMEPAD_MENU, VK_RETURN},
    {VK_GAMEPAD_B, VK_ESCAPE},
    {VK_GAMEPAD_VIEW, VK_ESCAPE},
    {VK_GAMEPAD_LEFT_SHOULDER, 'A'},
    {VK_GAMEPAD_RIGHT_SHOULDER, 'Z'},
    {VK_GAMEPAD_X, 'K'},
    {VK_GAMEPAD_Y, VK_SPACE},
};

// The arrows, with their bits in the steps' rules.
struct Nuoli {
    int nappain;
    unsigned bitti;
};
constexpr Nuoli kNuolet[] = {
    {VK_LEFT, kNuoliVasen}, {VK_RIGHT, kNuoliOikea}, {VK_UP, kNuoliYlos}, {VK_DOWN, kNuoliAlas}};
unsigned napautetut = 0;  // the arrows first pressed while playing since the last look at them

unsigned nuolen_bitti(WPARAM nappain) {
    for (const Nuoli& n : kNuolet) {
        if (static_cast<WPARAM>(n.nappain) == nappain) {
            return n.bitti;
        }
    }
    return 0;
}

// The keyboard's key held down now, or a gamepad's key that stands for it.
bool nappain_pidetty(int nappain) {
    if ((GetAsyncKeyState(nappain) & 0x8000) != 0) {
        return true;
    }
    for (const Vastine& v : kOhjaimenNappaimet) {
        if (v.nappain == static_cast<WPARAM>(nappain) && (GetAsyncKeyState(static_cast<int>(v.ohjain)) & 0x8000) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

WPARAM nappaimet_vastine(WPARAM ohjain) {
    for (const Vastine& v : kOhjaimenNappaimet) {
        if (v.ohjain == ohjain) {
            return v.nappain;
        }
    }
    return 0;
}

void nappaimet_painettu(WPARAM nappain, LPARAM lisa) {
    if ((lisa & (LPARAM{1} << 30)) == 0) {  // an auto-repeat of a held key is no new press
        napautetut |= nuolen_bitti(nappain);
    }
}

unsigned nappaimet_nuolet() {
    unsigned nuolet = 0;
    for (const Nuoli& n : kNuolet) {
        nuolet |= (nappain_pidetty(n.nappain) || (napautetut & n.bitti) != 0) ? n.bitti : 0;
    }
    napautetut = 0;
    return nuolet;
}

void nappaimet_unohda_nuolet() {
    napautetut = 0;
}
