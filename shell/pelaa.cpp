// Playing a maze: the game start, the playing pass with its steps, blink and heads-up line, and the player's own
// input, which a watch's stands in for.
#include <string>

#include "gfx/puskuri.h"
#include "maze/askeleet.h"
#include "maze/sokkelo.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/kieli.h"
#include "util/satunnainen.h"
#include "util/teksti.h"
#include "uusinta/uusinta.h"

namespace {

constexpr uint32_t kVilkkumisvali = 500;       // ms between goal colour changes
constexpr uint32_t kKierroksenKesto = 34;      // a pass waits until more than this has gone by
constexpr uint32_t kMustaTeksti = 0x00000000;  // every heads-up text

// The player's game: the tick count, the keys, the loop's pacing and the replay recorded.
class PelaajanSyote final : public Syote {
  public:
    uint32_t kello() const override { return GetTickCount(); }
    bool vuoro(Silmukka&) override { return true; }
    unsigned nuolet() override { return nappaimet_nuolet(); }
    bool tallentaa() const override { return true; }
    uint32_t loppuhetki() override { return GetTickCount(); }

    // Paced from the top of the loop iteration, so a held key moves at most one cell per 35 ms. The wait is one
    // sleep to the first tick past the pass's length, and the loop's own sleep after it goes in the same one.
    void kierroksen_jalkeen(const Silmukka& s, uint32_t perassa) override {
        uint32_t kulunut = GetTickCount() - s.silmukan_alku;
        Sleep((kulunut <= kKierroksenKesto ? kKierroksenKesto + 1 - kulunut : 0) + perassa);
        while ((kulunut = GetTickCount() - s.silmukan_alku) <= kKierroksenKesto) {
            Sleep(kKierroksenKesto + 1 - kulunut);  // a clock that sleeps short
        }
    }

    // Keys pressed meanwhile wait in the queue, and the key gate drops them when the menu takes them.
    bool odota(uint32_t loppuhetki, uint32_t raja) override {
        for (uint32_t kulunut; (kulunut = GetTickCount() - loppuhetki) <= raja;) {
            Sleep(raja + 1 - kulunut);
        }
        return true;
    }

    // The menu's background at once; the next menu pass draws the menu over it.
    void peli_loppui(Silmukka&) override {
        pelitilanne = kValikkotila;
        Nayta_kuva(gBuffer, tausta3, 0, 0);
        Kaanna(gBuffer, 0);
    }
};
PelaajanSyote pelaajalta;

// The pass's steps by the maze's rules, each drawn (trail behind, player ahead) and presented at once; the pass's
// start and its arrows go into the game's replay (not a watched one's).
void liiku(Silmukka& s, Syote& syote) {
    const unsigned nuolet = syote.nuolet();
    if (syote.tallentaa()) {
        uusinta_kierros(s.silmukan_alku, nuolet);
    }
    PelaajanPaikka paikka{s.ukkeli_x, s.ukkeli_y, s.sokkelon_leveys, s.sokkelon_korkeus};
    const Siirrot siirrot = sokkelo_liiku(taulukko, paikka, nuolet);
    s.ukkeli_x = paikka.x;
    s.ukkeli_y = paikka.y;
    for (unsigned i = 0; i < siirrot.maara; ++i) {
        const Siirrot::Siirto& siirto = siirrot.siirto[i];
        piirra_ruutu(gBuffer.hdcPuskuri, siirto.x, siirto.y, jalki);
        piirra_ruutu(gBuffer.hdcPuskuri, siirto.uusi_x, siirto.uusi_y, ukkeli);
        Kaanna(gBuffer, 0);
    }
}

// The goal alternates between its two colours, each phase a little over half a second.
void vilkuta_maalia(Silmukka& s, const Syote& syote) {
    if (syote.kello() - s.vilkkumisaika <= kVilkkumisvali) {
        return;
    }
    s.vilkkumisaika = syote.kello();
    loppu = (loppu == loppu2) ? loppu1 : loppu2;
    piirra_ruutu(gBuffer.hdcPuskuri, loppu_x, loppu_y, loppu);
    Kaanna(gBuffer, 0);
}

// The line above the maze. The labels are drawn over themselves each pass; only the fields under the
// changing values (block count, time) are cleared first.
void piirra_tilarivi(const Silmukka& s, const Syote& syote) {
    Tayta_alue(gBuffer.hdcPuskuri, 400, 5, 499, 24, vaaleansininen2);
    Tayta_alue(gBuffer.hdcPuskuri, 590, 5, 659, 24, vaaleansininen2);
    struct Teksti {
        std::string teksti;
        int x;
    };
    const Teksti tekstit[] = {
        {kieli_teksti("Pelaaja: ") + pelaaja, 50},
        {kieli_teksti("Aikaa kulunut: "), 500},
        {aika2string(syote.kello() - s.pelin_alku), 600},
        {kieli_teksti("Palikoita ker\xE4\xE4m\xE4tt\xE4: ") + int2string(poiminta_pisteet), 300},
    };
    const size_t rivit = (pelityyppi == kPoimintapeli) ? 4 : 3;  // the count only in the picking modes
    for (size_t i = 0; i < rivit; ++i) {
        tulosta(tekstit[i].x, 5, tekstit[i].teksti, kMustaTeksti);
    }
}

void ota_pelimuoto(Silmukka& s, const Pelimuoto& muoto) {
    s.sokkelon_leveys = muoto.leveys;
    s.sokkelon_korkeus = muoto.korkeus;
    tila_ota_pelimuoto(muoto);
}

}  // namespace

Syote& pelaajan_syote() {
    return pelaajalta;
}

void pelin_aloitus(Silmukka& s, Syote& syote, const Pelimuoto& muoto) {
    pelitilanne = kPelitila;
    ota_pelimuoto(s, muoto);
    valikossa_enteria_painettu = false;
    paa_valikko_valinta_vanha = kKokoValikkoPelinJalkeen;
    taulukko.clear();
    nappaimet_unohda_nuolet();
    poiminta_pisteet = 0;
    if (const std::optional<uint32_t> paivan = paivan_siemen(paa_valikko_valinta); paivan && syote.tallentaa()) {
        arvoluku_alusta(*paivan);  // the day's maze of the mode
    }
    const uint32_t siemen = arvoluku_tila();  // the maze is made from this state: the replay makes it again
    teesokkelo(taulukko, s.sokkelon_leveys, s.sokkelon_korkeus);
    s.ukkeli_x = alku_x;
    s.ukkeli_y = alku_y;
    Nayta_kuva(gBuffer, tausta2, 0, 0);
    loppu = loppu1;
    piirra_sokkelo(taulukko, gBuffer.hdcPuskuri);
    Kaanna(gBuffer, 0);
    s.pelin_alku = syote.kello();
    s.vilkkumisaika = s.pelin_alku;
    if (syote.tallentaa()) {
        uusinta_aloita(paa_valikko_valinta, muoto, siemen, pelaaja, s.pelin_alku);
    }
}

void pelikierros(Silmukka& s, Syote& syote, uint32_t perassa) {
    if (!syote.vuoro(s)) {
        return;
    }
    liiku(s, syote);
    if (pelityyppi == kSokkelopeli) {
        vilkuta_maalia(s, syote);
    }
    piirra_tilarivi(s, syote);
    if (sokkelo_loppui(s.ukkeli_x, s.ukkeli_y)) {
        pelin_loppu(s, syote, syote.tallentaa());
        return;
    }
    Kaanna(gBuffer, 0);
    syote.kierroksen_jalkeen(s, perassa);
}
