// rimputin-headless: runs the real game on the headless backend in the current folder, playing a script.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tools/headless/skripti.h"
#include "util/merkisto.h"
#include "util/satunnainen.h"
#include "uusinta/uusinta.h"

namespace {

constexpr int kVirhe = 2;           // exit code for a bad command line or script
constexpr int kHylatty = 1;         // --verify: the replay is refused
constexpr int kLukuvirhe = 3;       // --verify: the file cannot be read, or is no regular file
constexpr int kTallennusvirhe = 4;  // --record: the replay cannot be written

const char* const kKaytto =
    "usage: rimputin-headless [--seed N] [--clock MS] [--record FILE] [--palvelin URL] [SCRIPT]\n"
    "       rimputin-headless --verify FILE\n";
const char* const kOhje =
    "Runs the game with no window on a virtual clock in the current folder, playing SCRIPT (standard input\n"
    "when none is named): its keys, typed text, waits and screenshots, as the README's runner section tells.\n"
    "The result files, and the replays of each list's first ten records beside them, are kept in the folder,\n"
    "as the game keeps them.\n"
    "\n"
    "  --seed N       the seed of the mazes (a number from 0 to 4294967295)\n"
    "  --clock MS     the tick count the run starts at\n"
    "  --palvelin URL the daily maze's server (http://host:port), as the game takes it\n"
    "  --record FILE  when the run ends, write the replay of the last game played to its end into FILE\n"
    "                 (nothing is written, and standard error says so, when no game ended)\n"
    "  --verify FILE  check the replay FILE by playing it again on the game's rules, without a window: prints\n"
    "                 the mode, the name and the time it proves, or a one-line reason on standard error\n"
    "  --help         show this text and end\n"
    "\n"
    "Exit codes: the game's own when the script ends it; 2 for a bad command line or script; 4 when the\n"
    "replay cannot be written. --verify: 0 for a replay that proves its record, 1 for one that is refused,\n"
    "3 for a file that cannot be read or is no regular file.\n";

// The script from the file, or from standard input when no file is named. Only a regular file is read: a folder,
// a FIFO or a device is refused as a faulty script is, and a FIFO is opened without waiting for a writer. With a
// limit, a file larger than it is refused once the limit is passed, without reading the rest.
bool lue(const std::string& tiedosto, std::string& teksti, std::string& virhe, const char* mika = "script",
         size_t raja = SIZE_MAX) {
    if (tiedosto.empty()) {
        std::ostringstream sisalto;
        sisalto << std::cin.rdbuf();
        teksti = sisalto.str();
        return !std::cin.bad();
    }
    const int kahva = open(tiedosto.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat tiedot;
    if (kahva < 0 || fstat(kahva, &tiedot) != 0) {
        virhe = std::string("cannot read the ") + mika;
    } else if (!S_ISREG(tiedot.st_mode)) {
        virhe = std::string("the ") + mika + " is not a regular file:";
    } else if (static_cast<uintmax_t>(tiedot.st_size) > raja) {
        virhe = "the file is larger than " + std::to_string(raja) + " bytes:";
    }
    char pala[4096];
    ssize_t luettu = 0;
    while (virhe.empty() && (luettu = read(kahva, pala, sizeof pala)) != 0) {
        if (luettu < 0) {
            virhe = std::string("cannot read the ") + mika;
        } else if (teksti.size() + static_cast<size_t>(luettu) > raja) {
            virhe = "the file is larger than " + std::to_string(raja) + " bytes:";
        } else {
            teksti.append(pala, static_cast<size_t>(luettu));
        }
    }
    if (kahva >= 0) {
        close(kahva);
    }
    return virhe.empty();
}

// --verify: the replay's check, its result on standard output or its reason on standard error.
int tarkasta(const std::string& tiedosto) {
    std::string tavut;
    std::string virhe;
    if (!lue(tiedosto, tavut, virhe, "replay", kUusinnanKokoEnintaan)) {
        std::fprintf(stderr, "rimputin-headless: %s %s\n", virhe.c_str(), tiedosto.c_str());
        return virhe.rfind("the file is larger", 0) == 0 ? kHylatty : kLukuvirhe;
    }
    const Tarkastus t = uusinta_tarkasta(tavut);
    if (!t.kelpaa) {
        std::fprintf(stderr, "rimputin-headless: %s: refused: %s\n", tiedosto.c_str(), t.syy.c_str());
        return kHylatty;
    }
    std::printf("mode: %u %s\nname: %s\ntime: %u ms %s\n", t.muoto,
                merkisto_utf8(kPelimuodot[t.muoto - 1].nimi).c_str(), merkisto_utf8(t.nimi).c_str(), t.aika,
                aika2string(t.aika).c_str());
    return 0;
}

// --record: the last finished game's replay into the file, when there was one.
int tallenna(const std::string& tiedosto, int koodi) {
    const std::string& tavut = uusinta_viimeisin();
    if (tavut.empty()) {
        std::fprintf(stderr, "rimputin-headless: no game ended, so no replay for %s\n", tiedosto.c_str());
        return koodi;
    }
    std::FILE* f = std::fopen(tiedosto.c_str(), "wb");
    const bool kirjoitettu = f != nullptr && std::fwrite(tavut.data(), 1, tavut.size(), f) == tavut.size();
    if ((f != nullptr && std::fclose(f) != 0) || !kirjoitettu) {
        std::fprintf(stderr, "rimputin-headless: cannot write the replay %s\n", tiedosto.c_str());
        return kTallennusvirhe;
    }
    return koodi;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tiedosto;
    uint32_t kello = 0;
    std::string uusinta;
    std::string komentorivi;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("%s%s", kKaytto, kOhje);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--verify") {
        return tarkasta(argv[2]);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        uint32_t siemen = 0;
        if (a == "--record" && i + 1 < argc && argv[i + 1][0] != '\0' && uusinta.empty()) {
            uusinta = argv[++i];
        } else if (a == "--palvelin" && i + 1 < argc && komentorivi.empty() && palvelu_osoite_kelpaa(argv[i + 1])) {
            komentorivi = std::string("--palvelin ") + argv[++i];
        } else if ((a == "--seed" || a == "--clock") && i + 1 < argc &&
                   skripti_luku(argv[i + 1], a == "--seed" ? siemen : kello)) {
            if (a == "--seed") {
                arvoluku_alusta(siemen);
            }
            ++i;
        } else if (a.empty() || a[0] == '-' || !tiedosto.empty()) {
            std::fprintf(stderr, "rimputin-headless: bad argument '%s'\n%s", a.c_str(), kKaytto);
            return kVirhe;
        } else {
            tiedosto = a;
        }
    }
    std::string teksti;
    std::vector<Askel> askeleet;
    std::string virhe;
    if (!lue(tiedosto, teksti, virhe)) {
        std::fprintf(stderr, "rimputin-headless: %s %s\n", virhe.c_str(), tiedosto.c_str());
        return kVirhe;
    }
    if (!skripti_jasenna(teksti, askeleet, virhe)) {
        std::fprintf(stderr, "rimputin-headless: %s: %s\n", tiedosto.empty() ? "stdin" : tiedosto.c_str(),
                     virhe.c_str());
        return kVirhe;
    }
    headless_alkuun();  // the headless backend, picked by name
    headless_aseta_kello(kello);
    skripti_ajasta(askeleet, kello);
    const int koodi = WinMain(GetModuleHandleA(nullptr), nullptr, komentorivi.data(), 10);
    return uusinta.empty() ? koodi : tallenna(uusinta, koodi);
}
