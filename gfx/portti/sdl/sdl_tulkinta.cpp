// SDL events for the window: virtual-key codes as Windows numbers them, typed text as it came.
#include "gfx/portti/sdl/sdl_tulkinta.h"

namespace {

struct Pari {
    SDL_Keycode sdl;
    int vk;
};

// Keys that have no run of codes of their own on both sides.
constexpr Pari kErilliset[] = {
    {SDLK_RETURN, 0x0D},   {SDLK_KP_ENTER, 0x0D}, {SDLK_ESCAPE, 0x1B}, {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},
    {SDLK_SPACE, 0x20},    {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},     {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},
    {SDLK_LSHIFT, 0x10},   {SDLK_RSHIFT, 0x10},   {SDLK_LCTRL, 0x11},  {SDLK_RCTRL, 0x11},     {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22}, {SDLK_END, 0x23},      {SDLK_HOME, 0x24},   {SDLK_INSERT, 0x2D},    {SDLK_DELETE, 0x2E},
};

void nappain(const SDL_KeyboardEvent& k, SdlTulkinta& t) {
    // F11 and Alt+Enter belong to the window: neither reaches the game as a key, so Alt+Enter never starts a
    // game. Held down, they toggle once.
    const SDL_Keycode s = k.keysym.sym;
    const bool enter = s == SDLK_RETURN || s == SDLK_KP_ENTER;
    if (s == SDLK_F11 || (enter && (k.keysym.mod & KMOD_ALT) != 0)) {
        t.koko_naytto = k.type == SDL_KEYDOWN && k.repeat == 0;
        return;
    }
    t.nappain = sdl_virtuaalinappain(k.keysym.sym);
    t.alhaalla = k.type == SDL_KEYDOWN;
}

void ikkunatapahtuma(const SDL_WindowEvent& w, SdlTulkinta& t) {
    if (w.event == SDL_WINDOWEVENT_CLOSE) {
        t.suljettu = true;
    } else if (w.event == SDL_WINDOWEVENT_EXPOSED) {
        t.maalaa = true;
    } else if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        t.leveys = w.data1;
        t.korkeus = w.data2;
    }
}

}  // namespace

int sdl_virtuaalinappain(SDL_Keycode koodi) {
    if (koodi >= SDLK_a && koodi <= SDLK_z) {
        return 'A' + (koodi - SDLK_a);
    }
    if (koodi >= SDLK_0 && koodi <= SDLK_9) {
        return '0' + (koodi - SDLK_0);
    }
    if (koodi >= SDLK_F1 && koodi <= SDLK_F12) {
        return 0x70 + (koodi - SDLK_F1);
    }
    for (const Pari& p : kErilliset) {
        if (p.sdl == koodi) {
            return p.vk;
        }
    }
    return -1;
}

SdlTulkinta sdl_tulkitse(const SDL_Event& tapahtuma) {
    SdlTulkinta t;
    if (tapahtuma.type == SDL_KEYDOWN || tapahtuma.type == SDL_KEYUP) {
        nappain(tapahtuma.key, t);
    } else if (tapahtuma.type == SDL_TEXTINPUT) {
        t.teksti = tapahtuma.text.text;
    } else if (tapahtuma.type == SDL_WINDOWEVENT) {
        ikkunatapahtuma(tapahtuma.window, t);
    }
    return t;
}
