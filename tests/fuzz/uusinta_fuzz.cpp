// Feeds arbitrary bytes to the replay reader and check: as a whole file, and as the passes and the rest after a
// well-formed start, so that the re-run of a game is reached too. What reads must write back to the same bytes, a
// replay that checks out must read, and a check must leave the game's generator as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/satunnainen.h"
#include "uusinta/uusinta.h"

namespace {

void tarkista(bool ehto, const char* viesti) {
    if (!ehto) {
        std::fprintf(stderr, "uusinta_fuzz: %s\n", viesti);
        std::abort();
    }
}

// A replay's start for the mode picked by 'valitsin', up to where its passes begin.
std::string alku(uint8_t valitsin) {
    const Pelimuoto& m = kPelimuodot[valitsin % kPelimuotoja];
    Uusinta u;
    u.versio = "1.0";
    u.muoto = valitsin % kPelimuotoja + 1;
    u.leveys = m.leveys;
    u.korkeus = m.korkeus;
    u.prosentti = m.prosentti;
    u.umpikujat = m.umpikujat;
    u.tyyppi = m.tyyppi;
    u.siemen = valitsin * 2654435761u;
    u.nimi = "Sumu";
    u.alku = 4294960000u + valitsin;
    const std::string tavut = uusinta_kirjoita(u);
    return tavut.substr(0, tavut.size() - 3);  // without the end token, its delay and the empty record's length
}

}  // namespace

// The first byte says how the rest is taken: even, as a whole file; odd, as what follows a well-formed start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t koko) {
    if (koko == 0) {
        return 0;
    }
    const std::string loput(reinterpret_cast<const char*>(data + 1), koko - 1);
    const std::string tavut = (data[0] & 1) == 0 ? loput : alku(data[0] >> 1) + loput;
    Uusinta u;
    std::string syy;
    const bool luettu = uusinta_lue(tavut, u, syy);
    tarkista(luettu == syy.empty(), "a reason given with a replay read, or none with one refused");
    if (luettu) {
        tarkista(uusinta_kirjoita(u) == tavut, "a replay read does not write back to its bytes");
        uint64_t kierroksia = 0;
        for (const Kierrosjakso& j : u.jaksot) {
            tarkista(j.kerrat > 0 && j.nuolet < 16, "an empty run or an arrow mask of more than four bits");
            kierroksia += j.kerrat;
        }
        tarkista(kierroksia <= kKierroksiaEnintaan, "more passes than the limit");
        tarkista(u.nimi.size() <= kNimenPituusEnintaan, "a name over the limit");
    }
    const uint32_t tila = satunnainen_tila();
    const Tarkastus t = uusinta_tarkasta(tavut);
    tarkista(satunnainen_tila() == tila, "the check changed the generator");
    tarkista(t.kelpaa == t.syy.empty(), "a check's verdict and its reason disagree");
    tarkista(!t.kelpaa || luettu, "a replay checked out that does not read");
    tarkista(t.syy.find('\n') == std::string::npos, "a reason of more than one line");
    return 0;
}
