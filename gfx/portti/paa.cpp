// The native program's entry: --help and --version answered here, without a window; otherwise the SDL2 backend
// picked by name, then the game's WinMain, given the program's own instance as Windows would give it.
#include <cstdio>
#include <cstring>

#include "gfx/portti/takaosa.h"
#include "gfx/win32.h"
#include "versio.h"

namespace {

const char* const kKaytto =
    "Usage: rimputin [--help | --version]\n"
    "Rimputin, a maze game against the clock. It opens its window and plays in the folder it is started in:\n"
    "the pictures tausta1.bmp ... tausta4.bmp are read there and the result files are kept there.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n";

// The exit code of an option answered here, or -1 when the game is to start.
int valinnat(int argc, char** argv) {
    if (argc < 2) {
        return -1;
    }
    const bool ohje = std::strcmp(argv[1], "--help") == 0, versio = std::strcmp(argv[1], "--version") == 0;
    if (argc > 2 || !(ohje || versio)) {
        std::fprintf(stderr, "rimputin: unexpected argument '%s'\n%s", argv[ohje || versio ? 2 : 1], kKaytto);
        return 2;
    }
    std::fputs(ohje ? kKaytto : "rimputin " RIMPUTIN_VERSIO "\n", stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int koodi = valinnat(argc, argv); koodi >= 0) {
        return koodi;
    }
    takaosa_valitse("sdl");           // without it no window opens, and the game ends as Windows would end it
    char komentorivi[] = "";          // the game keeps no command line
    constexpr int kNaytaOletus = 10;  // SW_SHOWDEFAULT; the window shows itself through WS_VISIBLE anyway
    return WinMain(GetModuleHandleA(nullptr), nullptr, komentorivi, kNaytaOletus);
}
