// The end of a game: its time, the record put in its place in the mode's file, the time flash, the menu.
#include <string>
#include <vector>

#include "gfx/alusta.h"
#include "gfx/puskuri.h"
#include "results/sailo.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "uusinta/tallessa.h"
#include "uusinta/uusinta.h"

namespace {

constexpr uint32_t kSelaimenOdotus = 2000;  // ms the page waits for another tab's turn at the lists

// One drawing of the time flash: its colour and the time after the end it is held until.
struct Valahdus {
    uint32_t vari;
    uint32_t raja;  // wait until more than this many ms have gone by since the end
};

// Red and black in turn, a quarter second each; the last wait is the hold before the menu.
constexpr Valahdus kValahdukset[6] = {
    {0x000000FF, 249}, {0x00000000, 499}, {0x000000FF, 749}, {0x00000000, 999}, {0x000000FF, 1249}, {0x00000000, 1499},
};

// A game without a player name is not recorded, and the last-result marks stay as they were.
void tallenna_tulos(uint32_t aika) {
    const uint32_t numero = paa_valikko_valinta;  // the mode just played: its choice is still the selected one
    const Pelimuoto* muoto = pelimuoto(numero);
    if (muoto == nullptr || pelaaja.empty()) {
        return;
    }
    // Read, insert and write in one turn of the file's lock: a result another game stores meanwhile is not lost. A
    // result that cannot be stored now is kept to be stored later, and the menu says so; the marks are set all the
    // same. In the browser the turn also takes in what other tabs saved before it, and stores the files after it.
    // A record that went into its list keeps its replay beside the list in the same turn, when it is among the
    // list's first ten; a replay that cannot be kept changes nothing of the save or of what the player is told. A
    // result kept in the store gets none: what kept it out of its list (another game's turn, the folder, the disk)
    // would keep its replay out as well, and by the time it goes in this game's replay is another's.
    const Tulos tulos{pelaaja, aika};
    const bool vuorossa = alusta_tallennus_alkaa(kSelaimenOdotus);
    const Tallennuskerta kerta = vuorossa ? sailo_tallenna(muoto->tiedosto, numero, tulos)
                                          : sailo_pida(muoto->tiedosto, numero, tulos, Syy::varattu);
    if (vuorossa && kerta.syy == Syy::tallennettu) {
        uusinta_talleta(muoto->tiedosto, numero, tulos, uusinta_viimeisin());
    }
    ilmoita_tallennuksesta(kerta);
    alusta_tallennus_loppui();
    viimeisinPelattuAika = aika;
    viimeisinPelaaja = pelaaja;
}

// Six drawings of the time over the heads-up time, each held until its threshold after the end on the source's
// clock (a watch's, which Escape stops).
void valauta_aika(Syote& syote, uint32_t loppuhetki, uint32_t aika) {
    for (const Valahdus& v : kValahdukset) {
        tulosta(600, 5, aika2string(aika), v.vari);
        Kaanna(gBuffer, 0);
        if (!syote.odota(loppuhetki, v.raja)) {
            return;
        }
    }
}

}  // namespace

void pelin_loppu(Silmukka& s, Syote& syote, bool tallenna) {
    // A watched game ends at its recorded end tick, and nothing of it is saved or recorded (its 'tallenna' is false).
    const uint32_t loppuhetki = syote.loppuhetki();
    const uint32_t aika = uusinta_aika(s.pelin_alku, loppuhetki);
    if (tallenna) {
        uusinta_loppu(loppuhetki, aika);
        tallenna_tulos(aika);
        palvelu_pelin_jalkeen();  // a day game goes to the server meanwhile the time flashes
    }
    // Keys pressed during the flash queue up and must not act on the menu; the next menu pass opens the gate.
    nappainten_painaminen_mahdollista = false;
    valauta_aika(syote, loppuhetki, aika);
    syote.peli_loppui(s);
}
