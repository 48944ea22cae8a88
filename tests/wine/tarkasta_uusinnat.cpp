// A Windows console program that checks the replay files named on its command line by the game's own rules.
// For each file it prints the file's name, then the mode, the name and the time it proves (texts as the game keeps
// them, Windows-1252), or the file's name and why it is refused on standard error. Exit code: 0 when every file
// proves its record, 1 when one is refused, 3 when one cannot be read, 2 with no file named.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "results/tulos.h"
#include "tila/pelimuodot.h"
#include "uusinta/uusinta.h"

namespace {

constexpr int kHylatty = 1;
constexpr int kKaytto = 2;
constexpr int kLukuvirhe = 3;

// One file's check; its exit code.
int tarkasta_tiedosto(const char* tiedosto) {
    std::ifstream f(tiedosto, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot read the replay\n", tiedosto);
        return kLukuvirhe;
    }
    // One byte beyond the limit is enough to tell a file too large.
    std::string tavut;
    char pala[4096];
    while (tavut.size() <= kUusinnanKokoEnintaan && f.read(pala, sizeof pala).gcount() > 0) {
        tavut.append(pala, static_cast<size_t>(f.gcount()));
    }
    if (f.bad()) {
        std::fprintf(stderr, "%s: cannot read the replay\n", tiedosto);
        return kLukuvirhe;
    }
    const Tarkastus t = uusinta_tarkasta(tavut);
    if (!t.kelpaa) {
        std::fprintf(stderr, "%s: refused: %s\n", tiedosto, t.syy.c_str());
        return kHylatty;
    }
    std::printf("file: %s\nmode: %u %s\nname: %s\ntime: %u ms %s\n", tiedosto, t.muoto, kPelimuodot[t.muoto - 1].nimi,
                t.nimi.c_str(), t.aika, aika2string(t.aika).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarkasta_uusinnat FILE...\n");
        return kKaytto;
    }
    int koodi = 0;
    for (int i = 1; i < argc; ++i) {
        const int tulos = tarkasta_tiedosto(argv[i]);
        // A file that cannot be read outweighs a refused one.
        if (tulos > koodi) {
            koodi = tulos;
        }
    }
    std::fflush(stdout);
    return koodi;
}
