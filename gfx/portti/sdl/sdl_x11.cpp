// Xlib's headers stay in this file: their short names (Bool, Status, None, Window) are no one else's business.
#include "gfx/portti/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>

#include <type_traits>

namespace {

// The few Xlib calls the present makes, taken from the Xlib that SDL loaded for its window: the game itself
// does not link Xlib, so it runs wherever SDL does, and without X these are never looked for.
struct Xlib {
    decltype(&XGetWindowAttributes) hae_ominaisuudet = nullptr;
    decltype(&XCreateGC) uusi_gc = nullptr;
    decltype(&XFreeGC) vapauta_gc = nullptr;
    decltype(&XCreateImage) uusi_kuva = nullptr;
    decltype(&XPutImage) laita_kuva = nullptr;
    decltype(&XFlush) laheta = nullptr;
    decltype(&XFree) vapauta = nullptr;
};

const Xlib* xlib() {
    static const Xlib kutsut = [] {
        Xlib x;
        void* kirjasto = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (kirjasto == nullptr) {
            return x;
        }
        auto hae = [kirjasto](auto& kutsu, const char* nimi) {
            kutsu = reinterpret_cast<std::remove_reference_t<decltype(kutsu)>>(dlsym(kirjasto, nimi));
            return kutsu != nullptr;
        };
        if (!(hae(x.hae_ominaisuudet, "XGetWindowAttributes") && hae(x.uusi_gc, "XCreateGC") &&
              hae(x.vapauta_gc, "XFreeGC") && hae(x.uusi_kuva, "XCreateImage") && hae(x.laita_kuva, "XPutImage") &&
              hae(x.laheta, "XFlush") && hae(x.vapauta, "XFree"))) {
            x = Xlib{};
        }
        return x;
    }();
    return kutsut.laheta != nullptr ? &kutsut : nullptr;
}

}  // namespace

XYhteys sdl_x_yhteys(SDL_Window* ikkuna) {
    SDL_SysWMinfo tieto;
    SDL_VERSION(&tieto.version);
    if (SDL_GetWindowWMInfo(ikkuna, &tieto) != SDL_TRUE || tieto.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    Display* naytto = tieto.info.x11.display;
    XYhteys y{naytto, ConnectionNumber(naytto), tieto.info.x11.window, nullptr, 0, nullptr};
    const Xlib* x = xlib();
    XWindowAttributes ominaisuudet;
    if (x != nullptr && x->hae_ominaisuudet(naytto, tieto.info.x11.window, &ominaisuudet) != 0) {
        y.visuaali = ominaisuudet.visual;
        y.syvyys = ominaisuudet.depth;
        y.gc = x->uusi_gc(naytto, tieto.info.x11.window, 0, nullptr);
    }
    return y;
}

void sdl_x_irti(XYhteys& yhteys) {
    if (yhteys.gc != nullptr) {
        xlib()->vapauta_gc(static_cast<Display*>(yhteys.naytto), static_cast<GC>(yhteys.gc));
    }
    yhteys = {};
}

bool sdl_x_odota(const XYhteys& yhteys, int ms) {
    if (QLength(static_cast<Display*>(yhteys.naytto)) > 0) {
        return true;
    }
    pollfd kysely{yhteys.kahva, POLLIN, 0};
    return poll(&kysely, 1, ms) != 0;  // an error too ends the wait: the next poll of events meets it
}

// SDL's own present sends the whole surface through shared memory and then waits for the display to answer, a
// second wake at every pass of a game. The rectangle's pixels go in the request itself instead: for the few cells
// a pass changes that is little to send, and once sent the surface may be drawn on again at once.
bool sdl_x_esita(const XYhteys& yhteys, SDL_Surface* pinta, const SDL_Rect& alue) {
    if (yhteys.gc == nullptr || pinta == nullptr || pinta->format->BytesPerPixel != 4) {
        return false;
    }
    const Xlib& x = *xlib();  // there is a graphics context only where Xlib's calls were found
    Display* naytto = static_cast<Display*>(yhteys.naytto);
    XImage* kuva = x.uusi_kuva(naytto, static_cast<Visual*>(yhteys.visuaali), static_cast<unsigned>(yhteys.syvyys),
                               ZPixmap, 0, static_cast<char*>(pinta->pixels), static_cast<unsigned>(pinta->w),
                               static_cast<unsigned>(pinta->h), 32, pinta->pitch);
    if (kuva == nullptr) {
        return false;
    }
    const bool sopii = kuva->bits_per_pixel == 32;
    if (sopii) {
        kuva->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;  // as the surface holds them
        x.laita_kuva(naytto, yhteys.ikkuna, static_cast<GC>(yhteys.gc), kuva, alue.x, alue.y, alue.x, alue.y,
                     static_cast<unsigned>(alue.w), static_cast<unsigned>(alue.h));
        x.laheta(naytto);
    }
    x.vapauta(kuva);  // the header alone: the pixels are the surface's
    return sopii;
}
