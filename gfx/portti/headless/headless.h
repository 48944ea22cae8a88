// The headless backend: no display, a virtual clock that only Sleep moves, and the window's last presented
// picture kept. Tests and the scenario runner steer it through the test support (gfx/koetuki), which reads
// and sets it through these.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/portti/takaosa.h"

extern const Takaosa headless_takaosa;

// The virtual clock (GetTickCount). Sleep(ms) moves it one millisecond at a time and calls the hook after each.
uint32_t headless_kello();
void headless_aseta_kello(uint32_t ms);
void headless_joka_ms(void (*kutsu)());  // null for none

const Kartta& headless_kuva();          // what the window shows now: its last presented picture
uint64_t headless_esityksia();          // how many times a picture was presented so far
const std::string& headless_otsikko();  // the open window's title; empty when none is open
bool headless_auki();                   // a window is open

// Back to the start: clock 0, no hook, nothing shown, no window.
void headless_alkuun();
