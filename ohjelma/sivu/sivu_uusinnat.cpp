// The page's replay controls: the kept replay of the best record of the list the menu shows, to be saved as a file,
// and the check of a replay file the player picks. Both only read: nothing the game shows or stores changes.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "results/tulos.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/kieli.h"
#include "uusinta/tallessa.h"
#include "uusinta/uusinta.h"

namespace {

std::string paras_tavut;    // the replay the last sivu_paras_uusinta found
std::string paras_nimi;     // and its file name
std::string tarkastettava;  // the bytes of a picked file, written here by the page
std::string vastaus;        // the last check's line

}  // namespace

extern "C" {

// The kept replay of the best record of the list of the mode the menu shows: its size in bytes (its bytes at
// sivu_paras_tavut, its file name at sivu_paras_nimi), 0 when the menu shows no mode or the list keeps none.
EMSCRIPTEN_KEEPALIVE size_t sivu_paras_uusinta() {
    paras_tavut.clear();
    paras_nimi.clear();
    const Pelimuoto* muoto = pelimuoto(paa_valikko_valinta);
    if (muoto == nullptr) {
        return 0;
    }
    paras_tavut = uusinta_paras(muoto->tiedosto, paa_valikko_valinta);
    if (paras_tavut.empty()) {
        return 0;
    }
    // The file is named by the record it proves, the one the re-run gives.
    const Tarkastus t = uusinta_tarkasta(paras_tavut);
    paras_nimi = uusinta_tiedostonimi(muoto->tiedosto, paa_valikko_valinta, Tulos{t.nimi, t.aika});
    return paras_tavut.size();
}

EMSCRIPTEN_KEEPALIVE const char* sivu_paras_tavut() {
    return paras_tavut.data();
}

EMSCRIPTEN_KEEPALIVE const char* sivu_paras_nimi() {
    return paras_nimi.c_str();
}

// Room for a picked file of koko bytes, which the page writes there before sivu_tarkasta_uusinta; none (null)
// beyond the size a replay may have.
EMSCRIPTEN_KEEPALIVE char* sivu_tarkastettava(size_t koko) {
    if (koko > kUusinnanKokoEnintaan) {
        return nullptr;
    }
    tarkastettava.assign(koko, '\0');
    return tarkastettava.data();
}

// Checks the picked file: "1", the mode's number and its menu text, the player's name and the time ("1:05,432")
// when it proves its record, else "0" and the reason; tab-separated, in Windows-1252.
EMSCRIPTEN_KEEPALIVE const char* sivu_tarkasta_uusinta() {
    const Tarkastus t = uusinta_tarkasta(tarkastettava);
    if (t.kelpaa) {
        vastaus = "1\t" + std::to_string(t.muoto) + "\t" + kieli_teksti(kPelimuodot[t.muoto - 1].nimi) + "\t" + t.nimi +
                  "\t" + aika2string(t.aika);
    } else {
        vastaus = "0\t" + t.syy;
    }
    tarkastettava.clear();
    return vastaus.c_str();
}

}  // extern "C"
