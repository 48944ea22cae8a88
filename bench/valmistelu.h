// The benchmarks' set-up: a working folder of their own, made once per program, with what they measure on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tests/tuki/tyokansio.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"

// At the first call only: a fresh folder named after the benchmark, the working folder until the program ends
// and removed then, where 'tayta' puts what the measurements read. Later calls do nothing, so that every
// benchmark of the program can begin with it.
inline void valmistele_kansio(const std::string& nimi, const std::function<void(const Tyokansio&)>& tayta) {
    static bool valmis = false;
    if (valmis) {
        return;
    }
    valmis = true;
    static const Tyokansio kansio(nimi + "-bench");
    tayta(kansio);
}

// The same for the benchmarks that draw the game's screens: the four backgrounds copied into the folder, the
// game's globals (which load them) and the headless backend put at their start, then 'tayta' (result files, a
// seed), then the game's window and its frame buffer opened.
inline void valmistele_piirtokansio(const std::string& nimi, const std::function<void()>& tayta) {
    valmistele_kansio(nimi, [&](const Tyokansio& kansio) {
        kansio.tuo_taustat(RIMPUTIN_KUVAT);
        tila_alkuun();
        headless_alkuun();
        tayta();
        avaa_ikkuna(GetModuleHandleA(nullptr));
    });
}

// Every mode's result file in the working folder, as the game writes them: mode m's records (m = 1..5) from
// 'tulokset', each file under its own mode number, which the checksum takes.
inline void kirjoita_muotojen_tiedostot(const std::function<std::vector<Tulos>(uint32_t)>& tulokset) {
    for (uint32_t muoto = 1; muoto <= kPelimuotoja; ++muoto) {
        kirjoitaTiedostoon(kPelimuodot[muoto - 1].tiedosto, muoto, tulokset(muoto));
    }
}
