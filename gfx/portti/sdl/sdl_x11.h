// The X display under an SDL window: a background sleep that waits on the display's socket alone (SDL's own wait
// reads the display three times a wake, and a wake's cost in the background is mostly that), and a present that
// sends the changed part of the window surface without waiting for the display's answer.
#pragma once

#include <SDL.h>

struct XYhteys {
    void* naytto = nullptr;    // Xlib's Display, or none where the window is not on X
    int kahva = -1;            // the socket to the display server
    unsigned long ikkuna = 0;  // the X window
    void* visuaali = nullptr;  // its Visual
    int syvyys = 0;            // its depth
    void* gc = nullptr;        // a graphics context of our own for the presents, or none: SDL presents then
};

// The window's display connection, still SDL's to close; empty (null, -1) where the window is not on X.
XYhteys sdl_x_yhteys(SDL_Window* ikkuna);
// Frees what sdl_x_yhteys made of its own (the graphics context) and empties the connection.
void sdl_x_irti(XYhteys& yhteys);
// Waits at most 'ms' for the display to send something. True when it did, or when Xlib already holds events
// read earlier, which the socket no longer tells of. The caller makes sure SDL has taken everything read.
bool sdl_x_odota(const XYhteys& yhteys, int ms);
// Sends the rectangle 'alue' of the window surface to the window and returns at once; false where this
// connection cannot (no graphics context, a surface whose pixels the window's visual does not hold), and the caller
// presents through SDL instead.
bool sdl_x_esita(const XYhteys& yhteys, SDL_Surface* pinta, const SDL_Rect& alue);
