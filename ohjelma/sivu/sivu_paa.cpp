// The page's program: the game's WinMain. "--seed N" (the page's ?seed=N) seeds the mazes as the scenario runner's
// option does; "--kieli X" picks the language. Its pictures are the copies built into the program (as BMP files they
// would be 7 MB).
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "gfx/portti/takaosa.h"
#include "gfx/win32.h"
#include "util/kieli.h"
#include "util/satunnainen.h"

namespace {

EM_JS(void, sivu_peli_loppui, (int koodi), {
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
    sivu_peli_loppui(koodi);
    return koodi;
}
