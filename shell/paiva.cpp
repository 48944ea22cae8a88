// The seeds of the mazes: the day's a game of each mode is made from while a server's daily maze is played, and
// the one the command line gives the first game.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "util/satunnainen.h"
#include "util/teksti.h"

namespace {

std::array<std::optional<uint32_t>, kPelimuotoja + 1> siemenet;  // by the mode's menu choice

}  // namespace

void paivan_siemen_aseta(uint32_t muoto, std::optional<uint32_t> siemen) {
    if (muoto < siemenet.size()) {
        siemenet[muoto] = siemen;
    }
}

std::optional<uint32_t> paivan_siemen(uint32_t muoto) {
    return muoto < siemenet.size() ? siemenet[muoto] : std::nullopt;
}

bool siemen_komentorivilta(const char* komentorivi) {
    const std::vector<std::string> sanat = komentorivin_sanat(komentorivi);
    for (size_t i = 0; i < sanat.size(); ++i) {
        if (sanat[i] != "--seed") {
            continue;
        }
        const std::optional<uint32_t> luku = teksti_luku(i + 1 < sanat.size() ? sanat[i + 1] : "");
        if (!luku) {
            return false;
        }
        arvoluku_alusta(*luku);
    }
    return true;
}
