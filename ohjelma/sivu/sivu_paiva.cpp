// The page's side of a server's daily maze in the program: the day's seeds set in the game, the replay of a game
// of a day's maze handed out to be sent, the mode the menu shows, and a watch of a run fetched from the server.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "results/tulos.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/kieli.h"
#include "uusinta/uusinta.h"

namespace {

std::string katsottava;  // a run's bytes, written here by the page before sivu_katso
std::string annettu;     // the last text handed out

}  // namespace

extern "C" {

// The day's seed of a mode (1 ... 5) set, or with paalla 0 taken away: the mode's games are new mazes again.
EMSCRIPTEN_KEEPALIVE void sivu_paiva_aseta(uint32_t muoto, uint32_t siemen, int paalla) {
    paivan_siemen_aseta(muoto, paalla != 0 ? std::optional<uint32_t>(siemen) : std::nullopt);
}

// The replay of the last game played to its end when it played its mode's day's maze: its size (its bytes at
// sivu_paivan_tavut), else 0.
EMSCRIPTEN_KEEPALIVE size_t sivu_paivan_uusinta() {
    const std::string& tavut = uusinta_viimeisin();
    Uusinta u;
    std::string syy;
    if (tavut.empty() || !uusinta_lue(tavut, u, syy)) {
        return 0;
    }
    const std::optional<uint32_t> siemen = paivan_siemen(u.muoto);
    return siemen && *siemen == u.siemen ? tavut.size() : 0;
}

EMSCRIPTEN_KEEPALIVE const char* sivu_paivan_tavut() {
    return uusinta_viimeisin().data();
}

// The mode the menu shows, 0 on another screen or on a choice that is no mode.
EMSCRIPTEN_KEEPALIVE uint32_t sivu_valikon_muoto() {
    return pelitilanne == kValikkotila && pelimuoto(paa_valikko_valinta) != nullptr ? paa_valikko_valinta : 0;
}

// A mode's name as the menu shows it, in Windows-1252; empty for no mode.
EMSCRIPTEN_KEEPALIVE const char* sivu_muodon_nimi(uint32_t muoto) {
    annettu = pelimuoto(muoto) != nullptr ? kieli_teksti(kPelimuodot[muoto - 1].nimi) : "";
    return annettu.c_str();
}

// A time as the game shows it ("1:05,432").
EMSCRIPTEN_KEEPALIVE const char* sivu_aikateksti(uint32_t ms) {
    annettu = aika2string(ms);
    return annettu.c_str();
}

// Room for a run of koko bytes to watch, which the page writes there before sivu_katso; none (null) beyond the
// size a replay may have.
EMSCRIPTEN_KEEPALIVE char* sivu_katsottava(size_t koko) {
    if (koko > kUusinnanKokoEnintaan) {
        return nullptr;
    }
    katsottava.assign(koko, '\0');
    return katsottava.data();
}

// The written run watched in the game's window, from the menu only: 1 when asked for (the next menu pass starts
// it, as the menu's own key does, and a replay that does not prove its record starts nothing), 0 elsewhere.
EMSCRIPTEN_KEEPALIVE int sivu_katso() {
    if (pelitilanne != kValikkotila || katselu_kaynnissa()) {
        return 0;
    }
    katselu_pyyda_tavut(std::move(katsottava));
    katsottava.clear();
    return 1;
}

}  // extern "C"
