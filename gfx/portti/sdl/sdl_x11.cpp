// Xlib's headers stay in this file: their short names (Bool, Status, None, Window) are no one else's business.
#include "gfx/portti/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <poll.h>

XYhteys sdl_x_yhteys(SDL_Window* ikkuna) {
    SDL_SysWMinfo tieto;
    SDL_VERSION(&tieto.version);
    if (SDL_GetWindowWMInfo(ikkuna, &tieto) != SDL_TRUE || tieto.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    Display* naytto = tieto.info.x11.display;
    return {naytto, ConnectionNumber(naytto)};
}

bool sdl_x_odota(const XYhteys& yhteys, int ms) {
    if (QLength(static_cast<Display*>(yhteys.naytto)) > 0) {
        return true;
    }
    pollfd kysely{yhteys.kahva, POLLIN, 0};
    return poll(&kysely, 1, ms) != 0;  // an error too ends the wait: the next poll of events meets it
}
