// The menu's choices and the five game modes among them: the menu's text, the result file and what a game of the
// mode is played on. The one table of the game: the maze, the results, the shell, the tests and the benchmarks all
// read it here.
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
    int32_t tyyppi;        // kSokkelopeli or kPoimintapeli
};

// The game types, the values of Pelimuoto::tyyppi and of pelityyppi.
constexpr int32_t kSokkelopeli = 0;   // a maze game: reach the blinking goal
constexpr int32_t kPoimintapeli = 1;  // a picking game: collect the block of every dead end

// The menu's choices, the values of paa_valikko_valinta: the modes first, then the two that start no game.
constexpr uint32_t kPelimuotoja = 5;                   // the game modes, choices 1..kPelimuotoja
constexpr uint32_t kKokonaisajat = kPelimuotoja + 1;   // "Kokonaisajat": the summed times of all the modes
constexpr uint32_t kVaihdaPelaaja = kPelimuotoja + 2;  // "Vaihda pelaaja": to the name entry; the last choice
constexpr uint32_t kValintoja = kVaihdaPelaaja;        // the choices, 1..kValintoja

// Indexed by menu choice - 1. A mode's number (its choice) also goes into its records' checksums, so the order is
// part of the result files.
inline constexpr Pelimuoto kPelimuodot[kPelimuotoja] = {
    {"Sokkelo, pieni", "Sokkelo1.top", 25, 17, 32, 100, false, kSokkelopeli},
    {"Sokkelo, iso", "Sokkelo2.top", 49, 33, 16, 100, false, kSokkelopeli},
    {"Sokkelo, \xE4lyt\xF6n", "Sokkelo3.top", 99, 67, 8, 100, false, kSokkelopeli},
    {"Poiminta, pieni", "Poiminta1.top", 25, 17, 32, 80, true, kPoimintapeli},
    {"Poiminta, iso", "Poiminta2.top", 49, 33, 16, 80, true, kPoimintapeli},
};

// The mode of a menu choice; none for kKokonaisajat, kVaihdaPelaaja and any other number.
inline const Pelimuoto* pelimuoto(uint32_t valinta) {
    return valinta >= 1 && valinta <= kPelimuotoja ? &kPelimuodot[valinta - 1] : nullptr;
}
