// The X display under an SDL window, for a background sleep that waits on the display's socket alone: SDL's
// own wait reads the display three times a wake, and a wake's cost in the background is mostly that.
#pragma once

#include <SDL.h>

struct XYhteys {
    void* naytto = nullptr;  // Xlib's Display, or none where the window is not on X
    int kahva = -1;          // the socket to the display server
};

// The window's display connection, still SDL's to close; empty (null, -1) where the window is not on X.
XYhteys sdl_x_yhteys(SDL_Window* ikkuna);
// Waits at most 'ms' for the display to send something. True when it did, or when Xlib already holds events
// read earlier, which the socket no longer tells of. The caller makes sure SDL has taken everything read.
bool sdl_x_odota(const XYhteys& yhteys, int ms);
