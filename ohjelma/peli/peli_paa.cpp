// The native program's entry: --help and --version answered here, without a window; otherwise the language picked
// (the locale, --kieli over it), the SDL2 backend picked by name, then the game's WinMain, given the program's own
// instance and, as Windows would give them, the options it reads itself (--palvelin).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/portti/takaosa.h"
#include "gfx/win32.h"
#include "shell/peli.h"
#include "util/kieli.h"
#include "util/teksti.h"
#include "versio.h"

namespace {

const char* const kKaytto =
    "Usage: rimputin [--kieli fi|en] [--palvelin URL] [--seed N] | --help | --version\n"
    "Rimputin, a maze game against the clock. It opens its window and plays in the folder it is started in:\n"
    "the pictures tausta1.bmp ... tausta4.bmp are read there and the result files are kept there. A picture\n"
    "missing there is taken beside the program, else from the installed data folder, else built in.\n"
    "\n"
    "  --kieli fi|en  play in Finnish or in English; without it the locale (LC_ALL, LC_MESSAGES, LANG) picks\n"
    "  --palvelin URL the daily maze's server, http://host:port: P in the menu plays the day's mazes, and each\n"
    "                 day game's run is sent to it (kept in the folder lahettamatta until the server answers)\n"
    "  --seed N       the first game's maze made from N (0 ... 4294967295): the server's day seed of a mode\n"
    "                 plays that mode's day maze\n"
    "  --help         show this text and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Keys:\n"
    "  arrow keys      move in the maze; choose in the menu\n"
    "  Enter           go on from the title, accept the name, start the game chosen\n"
    "  Escape          leave a game or the title for the menu; in the menu, end the program\n"
    "  a, z            scroll the result list on the right of the menu\n"
    "  F11, Alt+Enter  fullscreen on and off\n"
    "  F1, H           how to play (on the title)\n"
    "A gamepad plays too: the d-pad or the left stick as the arrow keys, A or Start as Enter, B or Back as\n"
    "Escape, the shoulder buttons as a and z; on the name entry a letter row types the name.\n";

int virhe(const char* viesti, const char* argumentti) {
    std::fprintf(stderr, "rimputin: %s '%s'\n%s", viesti, argumentti, kKaytto);
    return 2;
}

// The exit code of an option answered here, or -1 when the game is to start with the language of the locale or of
// --kieli over it, and the server's option in 'komentorivi'. The usage and these errors are for the command line, in
// English whatever the language.
int valinnat(int argc, char** argv, std::string& komentorivi) {
    kieli_aseta(kieli_jarjestelman());
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        std::fputs(argv[1][2] == 'h' ? kKaytto : "rimputin " RIMPUTIN_VERSIO "\n", stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--palvelin") == 0) {
            if (i + 1 == argc) {
                return virhe("missing address after", argv[i]);
            }
            if (!palvelu_osoite_kelpaa(argv[++i])) {
                return virhe("not an http://host:port address:", argv[i]);
            }
            komentorivi += std::string(komentorivi.empty() ? "" : " ") + "--palvelin " + argv[i];
            continue;
        }
        if (std::strcmp(argv[i], "--seed") == 0) {
            if (i + 1 == argc) {
                return virhe("missing seed after", argv[i]);
            }
            const char* luku = argv[++i];
            if (!teksti_luku(luku)) {
                return virhe("not a seed from 0 to 4294967295:", luku);
            }
            komentorivi += std::string(komentorivi.empty() ? "" : " ") + "--seed " + luku;
            continue;
        }
        if (std::strcmp(argv[i], "--kieli") != 0) {
            return virhe("unexpected argument", argv[i]);
        }
        if (i + 1 == argc) {
            return virhe("missing language after", argv[i]);
        }
        if (!kieli_aseta(argv[++i])) {
            return virhe("unknown language", argv[i]);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string komentorivi;
    if (const int koodi = valinnat(argc, argv, komentorivi); koodi >= 0) {
        return koodi;
    }
    takaosa_valitse("sdl");           // without it no window opens, and the game ends as Windows would end it
    constexpr int kNaytaOletus = 10;  // SW_SHOWDEFAULT; the window shows itself through WS_VISIBLE anyway
    return WinMain(GetModuleHandleA(nullptr), nullptr, komentorivi.data(), kNaytaOletus);
}
