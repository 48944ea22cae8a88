// The check of a replay: the game played again on its own rules from the replay's keys and clock, without drawing
// or waiting, and the record it gives compared with the one claimed.
#include <utility>

#include "maze/askeleet.h"
#include "maze/sokkelo.h"
#include "results/tiedosto.h"
#include "results/tulos.h"
#include "tila/tila.h"
#include "uusinta/pelitalletus.h"
#include "uusinta/uusinta.h"

namespace {

constexpr uint32_t kVuorokausi = 86400000;     // ms in a day: a longer game is recorded modulo this
constexpr uint32_t kTaaksepain = 0x80000000u;  // a gap this large is the clock going back, not forward

bool sama_muoto(const Uusinta& u, const Pelimuoto& m) {
    return u.leveys == m.leveys && u.korkeus == m.korkeus && u.prosentti == m.prosentti && u.umpikujat == m.umpikujat &&
           u.tyyppi == m.tyyppi;
}

// The game of the replay played again: the maze from its state, then pass by pass under the loop's own pacing.
// Gives the time the game ends with, or a reason for refusing it.
bool pelaa_uudelleen(const Uusinta& u, const Pelimuoto& m, uint32_t& aika, std::string& syy) {
    PelaajanPaikka paikka = sokkelo_muodolle(m, u.siemen);
    uint64_t kulunut = 0;  // ms from the game's start to the pass now
    bool loppui = false;
    bool ensimmainen = true;
    for (const Kierrosjakso& j : u.jaksot) {
        if (j.vali >= kTaaksepain) {
            syy = "the clock runs backwards between passes";
            return false;
        }
        if (j.vali > kKierrostenValiEnintaan) {
            syy = "a gap of " + std::to_string(j.vali) + " ms between passes is longer than the game allows";
            return false;
        }
        if (j.vali < kKierrostenValiVahintaan && (!ensimmainen || j.kerrat > 1)) {
            syy = "passes " + std::to_string(j.vali) + " ms apart, closer than the game's loop runs them";
            return false;
        }
        ensimmainen = false;
        kulunut += static_cast<uint64_t>(j.vali) * j.kerrat;
        if (kulunut >= kVuorokausi) {
            syy = "the game lasts a day or more";
            return false;
        }
        for (uint32_t i = 0; i < j.kerrat; ++i) {
            if (loppui) {
                syy = "a pass after the end of the game";
                return false;
            }
            sokkelo_liiku(taulukko, paikka, j.nuolet);
            loppui = sokkelo_loppui(paikka.x, paikka.y);
        }
    }
    if (!loppui) {
        syy = "the game never ends";
        return false;
    }
    if (u.loppu > kLopunViiveEnintaan) {
        syy = "the end comes " + std::to_string(u.loppu) + " ms after its last pass, later than a pass lasts";
        return false;
    }
    if (kulunut + u.loppu >= kVuorokausi) {
        syy = "the game lasts a day or more";
        return false;
    }
    aika = uusinta_aika(u.alku, u.alku + static_cast<uint32_t>(kulunut) + u.loppu);
    return true;
}

// The same on the game's own globals and generator, put back as they were after it: a check run beside the game
// leaves the game as it was.
bool pelaa_sivussa(const Uusinta& u, const Pelimuoto& m, uint32_t& aika, std::string& syy) {
    const Pelitalletus talletus;
    const bool pelattu = pelaa_uudelleen(u, m, aika, syy);
    talletus.palauta();
    return pelattu;
}

}  // namespace

uint32_t uusinta_aika(uint32_t alku, uint32_t loppu) {
    return ((loppu - alku) + kVuorokausi) % kVuorokausi;
}

Tarkastus uusinta_tarkasta(std::string_view tavut) {
    Tarkastus t;
    Uusinta u;
    if (!uusinta_lue(tavut, u, t.syy)) {
        return t;
    }
    t.muoto = u.muoto;
    t.nimi = u.nimi;
    t.versio = u.versio;
    const Pelimuoto* m = pelimuoto(u.muoto);
    if (m == nullptr) {
        t.syy = "no game mode numbered " + std::to_string(u.muoto);
        return t;
    }
    if (!sama_muoto(u, *m)) {
        t.syy = "the mode's maze is not the one this build plays";
        return t;
    }
    if (!pelaa_sivussa(u, *m, t.aika, t.syy)) {
        return t;
    }
    const std::string tietue = muotoile_tietueet(m->tiedosto, u.muoto, {Tulos{u.nimi, t.aika}});
    if (tietue != u.tietue) {
        t.syy = "the claimed record is not the one the game gives (" + aika2string(t.aika) + ")";
        return t;
    }
    t.kelpaa = true;
    return t;
}
