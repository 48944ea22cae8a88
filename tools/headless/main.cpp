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
#include "tools/headless/skripti.h"
#include "util/satunnainen.h"

namespace {

constexpr int kVirhe = 2;  // exit code for a bad command line or script

const char* const kKaytto = "usage: rimputin-headless [--seed N] [--clock MS] [SCRIPT]\n";
const char* const kOhje =
    "Runs the game with no window on a virtual clock in the current folder, playing SCRIPT (standard input\n"
    "when none is named): its keys, typed text, waits and screenshots, as the README's runner section tells.\n"
    "The result files are kept in the folder, as the game keeps them.\n"
    "\n"
    "  --seed N    the seed of the mazes (a number from 0 to 4294967295)\n"
    "  --clock MS  the tick count the run starts at\n"
    "  --help      show this text and end\n"
    "\n"
    "Exit codes: the game's own when the script ends it; 2 for a bad command line or script.\n";

// The script from the file, or from standard input when no file is named. Only a regular file is read: a folder,
// a FIFO or a device is refused as a faulty script is, and a FIFO is opened without waiting for a writer.
bool lue(const std::string& tiedosto, std::string& teksti, std::string& virhe) {
    if (tiedosto.empty()) {
        std::ostringstream sisalto;
        sisalto << std::cin.rdbuf();
        teksti = sisalto.str();
        return !std::cin.bad();
    }
    const int kahva = open(tiedosto.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat tiedot;
    if (kahva < 0 || fstat(kahva, &tiedot) != 0) {
        virhe = "cannot read the script";
    } else if (!S_ISREG(tiedot.st_mode)) {
        virhe = "the script is not a regular file:";
    }
    char pala[4096];
    ssize_t luettu = 0;
    while (virhe.empty() && (luettu = read(kahva, pala, sizeof pala)) != 0) {
        if (luettu < 0) {
            virhe = "cannot read the script";
        } else {
            teksti.append(pala, static_cast<size_t>(luettu));
        }
    }
    if (kahva >= 0) {
        close(kahva);
    }
    return virhe.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::string tiedosto;
    uint32_t kello = 0;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("%s%s", kKaytto, kOhje);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        uint32_t siemen = 0;
        if ((a == "--seed" || a == "--clock") && i + 1 < argc &&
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
    char komentorivi[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, komentorivi, 10);
}
