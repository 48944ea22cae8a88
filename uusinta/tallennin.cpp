// The recording of a game as it runs: a few values at the start, one append per pass, the replay's bytes at the end.
#include "results/tiedosto.h"
#include "uusinta/uusinta.h"
#include "versio.h"

namespace {

struct Tallennus {
    bool kaynnissa = false;
    Uusinta uusinta;
    uint32_t edellinen = 0;  // the start tick of the last pass (of the game at first)
    uint32_t kierroksia = 0;
};

Tallennus nykyinen;
std::string viimeisin;

}  // namespace

void uusinta_aloita(uint32_t muoto, const Pelimuoto& pelattu, uint32_t siemen, const std::string& nimi, uint32_t alku) {
    nykyinen = Tallennus{};
    if (pelimuoto(muoto) == nullptr || nimi.size() > kNimenPituusEnintaan) {
        return;
    }
    Uusinta& u = nykyinen.uusinta;
    u.versio = RIMPUTIN_VERSIO;
    u.muoto = muoto;
    u.leveys = pelattu.leveys;
    u.korkeus = pelattu.korkeus;
    u.prosentti = pelattu.prosentti;
    u.umpikujat = pelattu.umpikujat;
    u.tyyppi = pelattu.tyyppi;
    u.siemen = siemen;
    u.nimi = nimi;
    u.alku = alku;
    u.jaksot.reserve(64);
    nykyinen.edellinen = alku;
    nykyinen.kaynnissa = true;
}

void uusinta_kierros(uint32_t hetki, unsigned nuolet) {
    if (!nykyinen.kaynnissa) {
        return;
    }
    // A game longer than a replay holds gives none.
    if (++nykyinen.kierroksia > kKierroksiaEnintaan) {
        nykyinen = Tallennus{};
        return;
    }
    const uint32_t vali = hetki - nykyinen.edellinen;
    nykyinen.edellinen = hetki;
    std::vector<Kierrosjakso>& jaksot = nykyinen.uusinta.jaksot;
    const uint8_t n = static_cast<uint8_t>(nuolet & 0x0F);
    if (!jaksot.empty() && jaksot.back().vali == vali && jaksot.back().nuolet == n) {
        ++jaksot.back().kerrat;
    } else {
        jaksot.push_back({vali, n, 1});
    }
}

void uusinta_loppu(uint32_t hetki, uint32_t aika) {
    if (!nykyinen.kaynnissa) {
        return;
    }
    Uusinta& u = nykyinen.uusinta;
    u.loppu = hetki - nykyinen.edellinen;
    u.tietue = muotoile_tietueet(kPelimuodot[u.muoto - 1].tiedosto, u.muoto, {Tulos{u.nimi, aika}});
    std::string tavut = uusinta_kirjoita(u);
    if (tavut.size() <= kUusinnanKokoEnintaan) {
        viimeisin = std::move(tavut);
    }
    nykyinen = Tallennus{};
}

const std::string& uusinta_viimeisin() {
    return viimeisin;
}
