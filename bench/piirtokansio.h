// A working folder for the benchmarks that draw the game's screens.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "gfx/koetuki/tyhjo.h"
#include "shell/tila.h"

// Makes a fresh folder named after the benchmark and the process, copies the four backgrounds into it, goes there
// and puts the game's globals (which load the backgrounds) and the headless backend at their start.
inline void valmistele_piirtokansio(const std::string& nimi) {
    namespace fs = std::filesystem;
    const fs::path kansio = fs::temp_directory_path() / ("rimputin-" + nimi + "-bench-" + std::to_string(getpid()));
    fs::create_directories(kansio);
    for (int i = 1; i <= 4; ++i) {
        const std::string kuva = "tausta" + std::to_string(i) + ".bmp";
        fs::copy_file(fs::path(RIMPUTIN_KUVAT) / kuva, kansio / kuva, fs::copy_options::overwrite_existing);
    }
    fs::current_path(kansio);
    tila_alkuun();
    tyhjo_alkuun();
}
