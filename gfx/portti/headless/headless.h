// The headless backend: no display, a virtual clock that only Sleep moves, and the window's last presented
// picture kept. Tests, the benchmarks and the scenario runner steer it through these, never the game: keys by
// name, typed text and the close box as a player gives them, moments on the virtual clock, and what the window
// shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gfx/portti/takaosa.h"

extern const Takaosa headless_takaosa;  // the backend's table, picked by the name "headless"

// Everything back to the start: the headless backend picked, clock 0, nothing scheduled, no hook, nothing
// shown, and the window half's queue, classes and keys forgotten. Tests call it before each game they run in
// one process.
void headless_alkuun();

// The virtual clock (GetTickCount). Sleep(ms) moves it one millisecond at a time, and at each millisecond
// runs what is due: the actions scheduled for that moment, then the per-millisecond hook.
void headless_aseta_kello(uint32_t ms);  // scheduled actions keep their absolute moments
uint32_t headless_kello();               // what GetTickCount gives now

// Runs 'toimi' when the clock reaches 'hetki' (absolute ms, compared with wrap-around) inside a Sleep;
// actions due at the same moment run in the order they were scheduled.
void headless_ajasta(uint32_t hetki, std::function<void()> toimi);
bool headless_ajastettua_jaljella();  // some scheduled action has not run yet
// Called after every millisecond the clock moves (tests steer the game from here). Empty to remove.
void headless_joka_ms(std::function<void()> kutsu);

// Keys by the names of the script language: Return, Escape, Up, Down, Left, Right, BackSpace, Tab, space,
// a-z, A-Z, 0-9, and a gamepad's buttons (GamepadA ..., see skripti.h). -1 for an unknown name.
int headless_nappain(const std::string& nimi);
// Press and release: WM_KEYDOWN, the WM_CHAR the key types (if any), WM_KEYUP, queued now. An unknown name
// does nothing, here and in the two below.
void headless_paina(const std::string& nimi);
void headless_pida(const std::string& nimi);         // key-down and its character; GetAsyncKeyState sees it held
void headless_paasta(const std::string& nimi);       // key-up
void headless_kirjoita(const std::string& utf8);     // one WM_CHAR per Windows-1252 byte, other characters dropped
void headless_sulje();                               // as the close box: WM_CLOSE
void headless_muuta_kokoa(int leveys, int korkeus);  // the user resizes the client area

// What the window shows now: its last presented picture, 0x00RRGGBB, rows top-down. The reference stays the
// backend's and changes with the next presented picture.
const Kartta& headless_kuva();
uint32_t headless_pikseli(int x, int y);  // 0x00RRGGBB, 0 outside
uint64_t headless_esityksia();            // how many times the picture was presented so far
RECT headless_muuttunut();                // the part of the picture the last present said had changed; empty for none
bool headless_tallenna(const std::string& tiedosto);  // 24-bit BMP of the client area; false when not written

const std::string& headless_otsikko();  // the open window's title; empty when none is open
bool headless_auki();                   // a window is open
