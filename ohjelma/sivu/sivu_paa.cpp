// The page's program: the game's WinMain. "--seed N" (the page's ?seed=N) seeds the mazes as the scenario runner's
// option does; "--kieli X" picks the language. Its pictures are the copies built into the program (as BMP files they
// would be 7 MB).
#include <emscripten.h>

#include <cstring>
#include <optional>

#include "gfx/portti/takaosa.h"
#include "gfx/win32.h"
#include "util/kieli.h"
#include "util/satunnainen.h"
#include "util/teksti.h"

namespace {

EM_JS(void, sivu_peli_loppui, (int koodi), {
    if (Module['peliLoppui']) {
        Module['peliLoppui'](koodi);
    }
});

}  // namespace

int main(int argc, char** argv) {
    // The page hands over "--seed N" and "--kieli X" (its ?kieli=, else the browser's first language), in any order.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::optional<uint32_t> siemen = teksti_luku(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0 && siemen) {
            arvoluku_alusta(*siemen);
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
