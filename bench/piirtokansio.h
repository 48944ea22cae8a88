// A working folder for the benchmarks that draw the game's screens.
#pragma once

#include <string>

#include "gfx/portti/headless/headless.h"
#include "tests/tuki/tyokansio.h"
#include "tila/tila.h"

// Makes a fresh folder named after the benchmark, removed when the program ends, copies the four backgrounds into
// it, goes there and puts the game's globals (which load the backgrounds) and the headless backend at their start.
// Once per program.
inline void valmistele_piirtokansio(const std::string& nimi) {
    static const Tyokansio kansio(nimi + "-bench");
    kansio.tuo_taustat(RIMPUTIN_KUVAT);
    tila_alkuun();
    headless_alkuun();
}
