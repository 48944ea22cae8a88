// The game's pictures found wherever it is started: the working folder, beside the program, the data folder, built in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/win32.h"

// A picture drawn into the program at build time: a palette (0x00RRGGBB) and the rows from the top, each the
// number of its runs (0: the same as the row above) and then each run as a palette index and its length, the
// counts in seven-bit groups, lowest first, the high bit on all but the last.
struct SisainenKuva {
    const char* nimi;  // the file it stands for, "tausta1.bmp"
    int leveys;
    int korkeus;
    const uint32_t* paletti;
    size_t varit;
    const uint8_t* rivit;
    size_t tavut;
};

// Where a picture was found.
enum class Kuvapaikka { tyokansio, ohjelman_kansio, datakansio, sisainen, ei_missaan };

// The places searched after the working folder. An empty folder is not searched.
struct Kuvapaikat {
    std::string ohjelman_kansio;  // the folder of the running program
    std::string datakansio;       // where an installed game keeps its pictures
    bool sisaiset = true;         // whether the copies built in are used last
};

// The places of the running program, found at the first call; a test may point them elsewhere.
Kuvapaikat& kuvat_paikat();

struct LoydettyKuva {
    HBITMAP kuva = nullptr;  // null when no place holds the picture
    Kuvapaikka paikka = Kuvapaikka::ei_missaan;
    std::string kansio;  // the folder it came from, "" for the working folder and the built-in copies
};

// The picture file 'nimi' from the first place that holds one that loads: the working folder, the program's
// folder, the data folder, and last the copy built in. On the web page only the working folder. The caller owns
// the bitmap.
LoydettyKuva kuvat_lataa(const std::string& nimi);
// The names of the picture files in every place, each once, in the order of the places (a folder's own order
// within it).
std::vector<std::string> kuvat_nimet();
// A copy built in as a 32-bit bitmap, or null when there is none by that name or it does not unpack.
HBITMAP kuvat_sisainen(const std::string& nimi);
// Unpacks a copy built in to 0x00RRGGBB pixels, leveys x korkeus from the top; false when its rows do not fill
// the picture exactly.
bool kuvat_pura(const SisainenKuva& kuva, uint32_t* pikselit);
// One line, "rimputin: ...", telling where the pictures named came from when not from the working folder; empty
// when every one came from there.
std::string kuvat_selitys(const std::vector<std::pair<std::string, LoydettyKuva>>& kuvat);

// The table that the picture generator writes (none on the web page).
extern const SisainenKuva kuvat_sisaiset[];
extern const size_t kuvat_sisaisia;
