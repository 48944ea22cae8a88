// SDL events to what the game's window gets: Windows virtual keys, typed text, the close box, repaints and
// size changes, and the keys that toggle fullscreen. Pure interpretation, testable without a display.
#pragma once

#include <SDL.h>

#include <string>

// What one SDL event means for the window.
struct SdlTulkinta {
    int nappain = -1;          // the Windows virtual key that went down or up, or -1
    bool alhaalla = false;     // and whether it went down
    std::string teksti;        // typed text, UTF-8
    bool suljettu = false;     // the close box
    bool maalaa = false;       // the window was exposed: a repaint is due
    bool koko_naytto = false;  // F11 or Alt+Enter: fullscreen on or off
    int leveys = -1;           // the window's new size, or -1
    int korkeus = -1;
};

// The Windows virtual-key code of an SDL key, or -1 for a key the game has no use for.
int sdl_virtuaalinappain(SDL_Keycode koodi);

// What the event means; an event the window has no use for leaves every field at its start value (-1, false,
// empty).
SdlTulkinta sdl_tulkitse(const SDL_Event& tapahtuma);
