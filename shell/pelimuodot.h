// The five game modes, menu choices 1..5: the menu's text, the result file and what a game of the mode is played
// on. The menu, the game start, the recording and the result list all read them here.
#pragma once

#include <cstdint>

struct Pelimuoto {
    const char* nimi;      // the menu's text
    const char* tiedosto;  // the result file, in the working folder
    uint32_t leveys;       // grid width in cells
    uint32_t korkeus;      // grid height in cells
    uint32_t ruutu;        // cell side in pixels
    uint32_t prosentti;    // wall percentage of the carving
    bool umpikujat;        // blocks in the dead ends
    int32_t tyyppi;        // 0 maze (reach the goal), 1 picking (collect every block)
};

constexpr uint32_t kPelimuotoja = 5;

// Indexed by menu choice - 1.
inline constexpr Pelimuoto pelimuodot[kPelimuotoja] = {
    {"Sokkelo, pieni", "Sokkelo1.top", 25, 17, 32, 100, false, 0},
    {"Sokkelo, iso", "Sokkelo2.top", 49, 33, 16, 100, false, 0},
    {"Sokkelo, \xE4lyt\xF6n", "Sokkelo3.top", 99, 67, 8, 100, false, 0},
    {"Poiminta, pieni", "Poiminta1.top", 25, 17, 32, 80, true, 1},
    {"Poiminta, iso", "Poiminta2.top", 49, 33, 16, 80, true, 1},
};

// The mode of a menu choice; none for "Kokonaisajat" (6), "Vaihda pelaaja" (7) and any other number.
inline const Pelimuoto* pelimuoto(uint32_t valinta) {
    return valinta >= 1 && valinta <= kPelimuotoja ? &pelimuodot[valinta - 1] : nullptr;
}
