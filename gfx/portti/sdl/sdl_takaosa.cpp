// The SDL2 window backend: one resizable window presented through its window surface (no renderer, so no
// OpenGL stack and no wait for vertical blank), real time and real sleeps. The game draws at its first client
// size whatever the window's size: the picture is scaled onto the window here, and nowhere else.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "gfx/portti/sdl/sdl_ajuri.h"
#include "gfx/portti/sdl/sdl_kuvake.h"
#include "gfx/portti/sdl/sdl_ohjain.h"
#include "gfx/portti/sdl/sdl_tulkinta.h"
#include "gfx/portti/sdl/sdl_x11.h"
#include "gfx/portti/takaosa.h"
#include "gfx/skaala/skaala.h"

namespace {

SDL_Window* ikkuna = nullptr;      // the game's window while it is open
const Kartta* esitetty = nullptr;  // the picture last shown, shown again when the window changes size
// The surface it went onto. A surface made anew, a new size or an uncovered window takes the whole picture again
// ('koko_esitys'); otherwise a present copies and sends only what the core says changed.
struct EsitettyPinta {
    void* pixels = nullptr;
    int w = 0, h = 0;
};
EsitettyPinta esitetty_pinta;
bool koko_esitys = true;
Skaalain skaalain;  // the picture at a factor that is not whole
// The display is asked for input at most this often. The game polls between sleeps of 1 ms, and asking every
// time was a third of its CPU use while idle; a key still arrives well within one 35 ms pass.
constexpr uint64_t kKyselyvali = 4;
uint64_t edellinen_kysely = 0;
// Hidden, minimised or without the keyboard, the game's sleeps of 1 ms last until an event comes or this
// much time has passed: its clock is real time, so it only takes fewer passes.
constexpr uint32_t kTaustauni = 50;
bool taustalla = false;
// A wait for input lasts at most this long, so that a controller plugged in is opened, and with a controller at most
// the shorter time, as its buttons and stick are read by asking.
constexpr uint32_t kKytkentavali = 250;
constexpr uint32_t kOhjainvali = 8;
// On X the background sleep waits on the display's socket. The socket tells only of what nobody has read yet, so
// that wait needs everything read to be taken first: 'luettu' says SDL's queue has taken all of it since the
// window last spoke to the display. A wait that ends with nothing new leaves nothing for the poll after it
// ('hiljaista'): the idle background pass then costs one wake and one system call.
XYhteys x_yhteys;
bool luettu = false;
bool hiljaista = false;
std::array<bool, 256> nappaimistolla{};  // the keys the keyboard holds down

struct Kytketty {
    SDL_GameController* laite;
    Ohjain tila;
};
std::vector<Kytketty> ohjaimet;    // the controllers plugged in
uint32_t ohjainten_nappaimet = 0;  // the keys they hold, as a mask over kOhjaimenNappaimet
// The controller subsystem starts once the window has shown its first picture: starting it looks for devices, a
// few milliseconds that the first picture need not wait for. Controllers plugged in before arrive as events then.
bool ohjaimet_kaynnissa = false;

void paina(int nappain, bool alas) {
    keybd_event(static_cast<BYTE>(nappain), 0, alas ? 0 : KEYEVENTF_KEYUP, 0);
}

// A key-up goes only after its key-down: the Enter of Alt+Enter let go after Alt is no key for the game.
void nappaimistolta(int nappain, bool alas) {
    bool& pidetty = nappaimistolla[static_cast<size_t>(nappain)];
    if (!alas && !pidetty) {
        return;
    }
    pidetty = alas;
    paina(nappain, alas);
}

// The controllers' keys are the gamepad's own, apart from the keyboard's: a key goes up once no controller holds it.
void ohjaimet_painavat() {
    uint32_t nyt = 0;
    for (const Kytketty& k : ohjaimet) {
        nyt |= sdl_ohjaimen_nappaimet(k.tila);
    }
    const uint32_t muuttuneet = nyt ^ ohjainten_nappaimet;
    ohjainten_nappaimet = nyt;
    for (size_t i = 0; i < std::size(kOhjaimenNappaimet); ++i) {
        if ((muuttuneet >> i & 1) != 0) {
            paina(kOhjaimenNappaimet[i], (nyt >> i & 1) != 0);
        }
    }
}

// Plugging in, pulling out, buttons and the stick; false for any other event.
bool ohjaimelta(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        SDL_GameController* laite = SDL_GameControllerOpen(e.cdevice.which);
        const SDL_JoystickID id = laite != nullptr ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(laite)) : -1;
        const bool uusi =
            std::none_of(ohjaimet.begin(), ohjaimet.end(), [&](const Kytketty& k) { return k.tila.id == id; });
        if (laite != nullptr && uusi) {
            ohjaimet.push_back({laite, Ohjain{.id = id}});
        } else if (laite != nullptr) {
            SDL_GameControllerClose(laite);  // already open: SDL counts the opens
        }
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        std::erase_if(ohjaimet, [&](const Kytketty& k) {
            const bool pois = k.tila.id == e.cdevice.which;
            if (pois) {
                SDL_GameControllerClose(k.laite);
            }
            return pois;
        });
        ohjaimet_painavat();  // what it held is let go
        return true;
    }
    for (Kytketty& k : ohjaimet) {
        if (sdl_ohjain_muuttuu(k.tila, e)) {
            ohjaimet_painavat();
            return true;
        }
    }
    return false;
}

void ohjaimet_pois() {
    for (const Kytketty& k : ohjaimet) {
        SDL_GameControllerClose(k.laite);
    }
    ohjaimet.clear();
    ohjainten_nappaimet = 0;
}

bool avaa(const char* otsikko, int leveys, int korkeus) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Ctrl+C and kill end the program as they end any other; SDL would turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!sdl_video_kayntiin()) {
        return false;
    }
    ikkuna = SDL_CreateWindow(otsikko, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, leveys, korkeus,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (ikkuna == nullptr) {
        sdl_kerro_miksi();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Smaller than the picture, the window would shrink it until its text could not be read.
    SDL_SetWindowMinimumSize(ikkuna, leveys, korkeus);
    sdl_aseta_kuvake(ikkuna);
    SDL_StartTextInput();
    nappaimistolla = {};
    taustalla = false;
    x_yhteys = sdl_x_yhteys(ikkuna);
    koko_esitys = true;
    luettu = hiljaista = false;
    return true;
}

void sulje() {
    if (ikkuna != nullptr) {
        ohjaimet_pois();
        if (std::exchange(ohjaimet_kaynnissa, false)) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
        sdl_x_irti(x_yhteys);
        SDL_DestroyWindow(ikkuna);
        ikkuna = nullptr;
        esitetty = nullptr;
        esitetty_pinta = {};
        koko_esitys = true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void nayta(const Kartta& kuva, const RECT& muuttunut);

void vaihda_koko_naytto() {
    const Uint32 liput = SDL_GetWindowFlags(ikkuna);
    const bool koko = (liput & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(ikkuna, koko ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    luettu = false;
}

// SDL_QUIT is left alone: closing the window arrives as its own close event, which becomes WM_CLOSE.
void pumppaa() {
    // Without controllers the game plays with its keys alone; the ones plugged in arrive as events.
    if (!ohjaimet_kaynnissa && esitetty != nullptr) {
        ohjaimet_kaynnissa = true;
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        edellinen_kysely = 0;  // what it found is taken at once
    }
    const uint64_t nyt = SDL_GetTicks64();
    if (ikkuna == nullptr || nyt - edellinen_kysely < kKyselyvali || std::exchange(hiljaista, false)) {
        return;
    }
    edellinen_kysely = nyt;
    // The first poll reads all the display has sent; what the loop shows or resizes talks to it again.
    luettu = true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (ohjaimelta(e)) {
            continue;
        }
        const SdlTulkinta k = sdl_tulkitse(e);
        if (k.nappain >= 0) {
            nappaimistolta(k.nappain, k.alhaalla);
        }
        ydin_kirjoita(k.teksti);
        if (k.koko_naytto) {
            vaihda_koko_naytto();
        }
        if (k.suljettu) {
            ydin_sulje();
        }
        if (k.maalaa) {
            koko_esitys = true;
            ydin_maalaa();
        }
        if (k.leveys >= 0 && esitetty != nullptr) {
            koko_esitys = true;
            nayta(*esitetty, RECT{});
        }
    }
    const Uint32 liput = SDL_GetWindowFlags(ikkuna);
    taustalla = (liput & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0 || (liput & SDL_WINDOW_INPUT_FOCUS) == 0;
}

// Black around the picture: the four bands of the surface outside 'alue'.
void reunat(SDL_Surface* pinta, const Alue& alue) {
    const SDL_Rect bandit[] = {
        {0, 0, pinta->w, alue.y},
        {0, alue.y + alue.h, pinta->w, pinta->h - alue.y - alue.h},
        {0, alue.y, alue.x, alue.h},
        {alue.x + alue.w, alue.y, pinta->w - alue.x - alue.w, alue.h},
    };
    for (const SDL_Rect& r : bandit) {
        if (r.w > 0 && r.h > 0) {
            SDL_FillRect(pinta, &r, SDL_MapRGB(pinta->format, 0, 0, 0));
        }
    }
}

// The surface holds the picture in whatever format the display has; the picture's pixels are 0x00RRGGBB, SDL's
// RGB888, converted as they are copied. At a whole factor each picture pixel becomes a square of whole surface pixels;
// at any other the picture is scaled sharp. Only what changed is copied and sent to the display; the whole surface
// goes after the window was opened, resized or uncovered.
void nayta(const Kartta& kuva, const RECT& muuttunut) {
    SDL_Surface* pinta = ikkuna != nullptr ? SDL_GetWindowSurface(ikkuna) : nullptr;
    if (pinta == nullptr) {
        return;
    }
    esitetty = &kuva;
    const Sijoitus s = skaala_sijoita(kuva.leveys, kuva.korkeus, pinta->w, pinta->h);
    const bool kaikki = std::exchange(koko_esitys, false) || pinta->pixels != esitetty_pinta.pixels ||
                        pinta->w != esitetty_pinta.w || pinta->h != esitetty_pinta.h;
    esitetty_pinta = {pinta->pixels, pinta->w, pinta->h};
    SDL_Rect lahde{0, 0, kuva.leveys, kuva.korkeus};  // the part of the picture to copy
    if (!kaikki) {
        lahde = {muuttunut.left, muuttunut.top, muuttunut.right - muuttunut.left, muuttunut.bottom - muuttunut.top};
    }
    SDL_Rect kohde{0, 0, 0, 0};  // the part of the surface that changed
    const int tavua = pinta->format->BytesPerPixel;
    auto* pikselit = static_cast<uint8_t*>(pinta->pixels);
    if (kaikki) {
        reunat(pinta, s.alue);
    }
    if (s.alue.w <= 0 || s.alue.h <= 0) {
        // minimised to nothing: only the black
    } else if (s.kerroin == 1 && lahde.w > 0 && lahde.h > 0) {
        kohde = {s.alue.x + lahde.x, s.alue.y + lahde.y, lahde.w, lahde.h};
        SDL_ConvertPixels(lahde.w, lahde.h, SDL_PIXELFORMAT_RGB888,
                          kuva.pikselit.data() + static_cast<size_t>(lahde.y) * static_cast<size_t>(kuva.leveys) +
                              static_cast<size_t>(lahde.x),
                          kuva.leveys * 4, pinta->format->format, pikselit + kohde.y * pinta->pitch + kohde.x * tavua,
                          pinta->pitch);
    } else if (s.kerroin > 1 && lahde.w > 0 && lahde.h > 0) {
        SDL_Surface* kuvana =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(kuva.pikselit.data()), kuva.leveys, kuva.korkeus,
                                               32, kuva.leveys * 4, SDL_PIXELFORMAT_RGB888);
        if (kuvana != nullptr) {
            kohde = {s.alue.x + lahde.x * s.kerroin, s.alue.y + lahde.y * s.kerroin, lahde.w * s.kerroin,
                     lahde.h * s.kerroin};
            SDL_BlitScaled(kuvana, &lahde, pinta, &kohde);
            SDL_FreeSurface(kuvana);
        }
    } else if (s.kerroin == 0 && (kaikki || lahde.w > 0)) {
        Alue m = skaalain.skaalaa(kuva.pikselit.data(), kuva.leveys, kuva.korkeus, s.alue.w, s.alue.h);
        if (kaikki) {
            m = {0, 0, s.alue.w, s.alue.h};
        }
        if (m.w > 0 && m.h > 0) {
            kohde = {s.alue.x + m.x, s.alue.y + m.y, m.w, m.h};
            SDL_ConvertPixels(m.w, m.h, SDL_PIXELFORMAT_RGB888,
                              skaalain.tulos().data() + static_cast<size_t>(m.y) * static_cast<size_t>(s.alue.w) +
                                  static_cast<size_t>(m.x),
                              s.alue.w * 4, pinta->format->format, pikselit + kohde.y * pinta->pitch + kohde.x * tavua,
                              pinta->pitch);
        }
    }
    if (kaikki) {
        kohde = {0, 0, pinta->w, pinta->h};
    }
    if (kohde.w <= 0 || kohde.h <= 0) {
        return;  // nothing the display does not show already
    }
    if (!sdl_x_esita(x_yhteys, pinta, kohde)) {
        SDL_UpdateWindowSurfaceRects(ikkuna, &kohde, 1);
    }
    luettu = false;  // talking to the display may have read events that SDL has not taken
}

uint32_t kello() {
    return static_cast<uint32_t>(SDL_GetTicks64());
}

// In the background the sleep waits for an event instead, which ends it early: a key, the focus coming back.
// Never earlier than asked, though.
void nuku(uint32_t ms) {
    if (!taustalla || ikkuna == nullptr) {
        SDL_Delay(ms);
        return;
    }
    const uint64_t alku = SDL_GetTicks64();
    const int raja = static_cast<int>(std::max(ms, kTaustauni));
    bool herasi;
    if (x_yhteys.naytto != nullptr) {
        if (!std::exchange(luettu, true)) {
            SDL_PumpEvents();
        }
        herasi = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || sdl_x_odota(x_yhteys, raja);
        luettu = !herasi;
    } else {
        herasi = SDL_WaitEventTimeout(nullptr, raja) != 0;
    }
    hiljaista = !herasi;
    if (herasi) {
        edellinen_kysely = 0;  // what woke it is taken at the next poll, not 4 ms later
        const uint64_t kulunut = SDL_GetTicks64() - alku;
        if (kulunut < ms) {
            SDL_Delay(static_cast<uint32_t>(ms - kulunut));
        }
    }
}

// Waits on the display (its socket on X) until it sends something or the time is up. SDL reads the controllers
// only when asked for events, so with one plugged in the wait is short; without, it still ends now and then so that
// a controller plugged in is seen. Whatever ends it, the next poll asks for events at once.
void odota(uint32_t ms) {
    const uint32_t raja = std::min(ms, ohjaimet.empty() ? kKytkentavali : kOhjainvali);
    if (ikkuna == nullptr) {
        SDL_Delay(raja);
        return;
    }
    if (x_yhteys.naytto != nullptr) {
        if (!std::exchange(luettu, true)) {
            SDL_PumpEvents();
        }
        const bool herasi =
            SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || sdl_x_odota(x_yhteys, static_cast<int>(raja));
        luettu = !herasi;
    } else {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(raja));
    }
    hiljaista = false;
    edellinen_kysely = 0;
}

// The window surface holds what was last shown, in whatever format the display has, at the window's size.
bool kuvaa(Kartta& kuva) {
    SDL_Surface* pinta = ikkuna != nullptr ? SDL_GetWindowSurface(ikkuna) : nullptr;
    if (pinta == nullptr) {
        return false;
    }
    kuva.leveys = pinta->w;
    kuva.korkeus = pinta->h;
    kuva.pikselit.assign(static_cast<size_t>(pinta->w) * static_cast<size_t>(pinta->h), 0);
    return SDL_ConvertPixels(pinta->w, pinta->h, pinta->format->format, pinta->pixels, pinta->pitch,
                             SDL_PIXELFORMAT_RGB888, kuva.pikselit.data(), pinta->w * 4) == 0;
}

}  // namespace

extern const Takaosa sdl_takaosa = {
    .nimi = "sdl",
    .kuvaus = "a window of the desktop through SDL2, real time (the player's game)",
    .avaa = avaa,
    .sulje = sulje,
    .pumppaa = pumppaa,
    .nayta = nayta,
    .kuvaa = kuvaa,
    .kello = kello,
    .nuku = nuku,
    .odota = odota,
};
