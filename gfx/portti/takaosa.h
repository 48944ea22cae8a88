// The backends of the own Win32 subset. The core (objects, GDI, the window and its queue) is the same
// everywhere; a backend supplies only what differs: the window on the screen, its input, the clock. Each lives
// in a folder of its own under gfx/portti/ and exports one Takaosa; a program picks one by name at start-up.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/portti/kartat.h"
#include "gfx/portti/win32_ikkuna.h"

struct Takaosa {
    const char* nimi;                                            // what a program asks for: "headless", "sdl"
    const char* kuvaus;                                          // one line for people
    bool (*avaa)(const char* otsikko, int leveys, int korkeus);  // a window of that client size; false when none opens
    void (*sulje)();                                             // closes the window avaa opened
    void (*pumppaa)();  // input that has come in, through the ydin_* calls below
    // Shows the window's picture now; 'kuva' stays the core's. Only 'muuttunut' differs from the picture the last
    // call gave (it is empty when nothing does); the first call after avaa tells of everything not black.
    void (*nayta)(const Kartta& kuva, const RECT& muuttunut);
    bool (*kuvaa)(Kartta& kuva);  // what the window shows, read back for tests; null where it cannot be
    uint32_t (*kello)();          // milliseconds, wrapping at 2^32
    void (*nuku)(uint32_t ms);    // Sleep: waits 'ms' milliseconds of that clock
    // MsgWaitForMultipleObjects: waits until input may have come or 'ms' pass (INFINITE: as long as the backend
    // likes); it may end early, the core asks again.
    void (*odota)(uint32_t ms);
    // What gfx/alusta.h asks of the backend, each null (left out of the table) where there is nothing to do: the
    // brackets around a save of the result files, and the screen the game shows.
    bool (*tallennus_alkaa)(uint32_t odotus_ms) = nullptr;
    void (*tallennus_loppui)() = nullptr;
    void (*nakyma)(int32_t pelitilanne) = nullptr;
};

// Picks the backend of that name among those the program links. False, and none picked, for any other name:
// without a backend no window opens.
bool takaosa_valitse(std::string_view nimi);
const Takaosa* takaosa();  // the one picked, or null

// For backends: input and window events reach the game through these, built alike for every backend. Keys
// go through keybd_event (key-down and key-up, the held state); typed text comes as its own characters.
void ydin_kirjoita(std::string_view utf8);     // one WM_CHAR per Windows-1252 byte, other characters dropped
void ydin_sulje();                             // the close box: WM_CLOSE
void ydin_maalaa();                            // exposure: a WM_PAINT is due
void ydin_uusi_koko(int leveys, int korkeus);  // the client area changed size

// The window's picture (client size), or null for no living window. It stays the window's and goes with it.
Kartta* ydin_ikkunan_kuva(HWND ikkuna);
// Forgets the window half's state: classes, the window, the queue, the quit request, held keys. For tests
// that run the game more than once in one process.
void ydin_alkuun();
