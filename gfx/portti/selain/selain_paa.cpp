// The page's program: the background pictures drawn into the game's folder before the game loads them, then
// the game's WinMain. "--seed N" (the page's ?seed=N) seeds the mazes as the scenario runner's option does; "--kieli X"
// picks the language.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "gfx/portti/takaosa.h"
#include "gfx/win32.h"
#include "util/kieli.h"
#include "util/satunnainen.h"

// tools/taustat's program, built into the page under this name: it draws the four backgrounds (and the icon)
// as the native build's generator draws them.
int taustat_paa(int argc, char** argv);

namespace {

// What the generator draws: the four backgrounds, the English title, and the icon as a Windows icon file and as PNGs.
const char* const kKuvat[] = {"tausta1.bmp",    "tausta2.bmp",  "tausta3.bmp", "tausta4.bmp",
                              "tausta1-en.bmp", "rimputin.ico", "hicolor"};

// The four pictures are 5.8 MB as files, more than ten times the whole page; drawn here they cost nothing to send
// and some 20 ms to draw. This runs before the game's globals load them: a constructor with a priority runs
// before every ordinary one.
__attribute__((constructor(101))) void piirra_taustat() {
    char ohjelma[] = "taustat";
    char kansio[] = ".";
    char* argv[] = {ohjelma, kansio, nullptr};
    taustat_paa(2, argv);
}

EM_JS(void, selain_peli_loppui, (int koodi), {
    if (Module['peliLoppui']) {
        Module['peliLoppui'](koodi);
    }
});

bool luku(const char* teksti, uint32_t& arvo) {
    char* loppu = nullptr;
    const unsigned long long n = std::strtoull(teksti, &loppu, 10);
    if (*teksti < '0' || *teksti > '9' || *loppu != '\0' || n > UINT32_MAX) {
        return false;
    }
    arvo = static_cast<uint32_t>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The pictures are loaded now. They are the program's own, not results: they must not go into the
    // browser's store with the result files when a save stores the folder.
    for (const char* kuva : kKuvat) {
        std::error_code virhe;
        std::filesystem::remove_all(kuva, virhe);
    }
    // The page hands over "--seed N" and "--kieli X" (its ?kieli=, else the browser's first language), in any order.
    for (int i = 1; i + 1 < argc; i += 2) {
        uint32_t siemen = 0;
        if (std::strcmp(argv[i], "--seed") == 0 && luku(argv[i + 1], siemen)) {
            arvoluku_alusta(siemen);
        } else if (std::strcmp(argv[i], "--kieli") == 0 && !kieli_aseta(argv[i + 1])) {
            kieli_aseta(kieli_ympariston(nullptr, nullptr, argv[i + 1]));  // a browser's tag: "fi-FI", "de"
        }
    }
    takaosa_valitse("selain");
    char komentorivi[] = "";
    const int koodi = WinMain(GetModuleHandleA(nullptr), nullptr, komentorivi, 10);
    selain_peli_loppui(koodi);
    return koodi;
}
