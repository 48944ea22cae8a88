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
        const std::string luku = i + 1 < sanat.size() ? sanat[i + 1] : "";
        if (luku.empty() || luku.size() > 10 || luku.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(luku) > UINT32_MAX) {
            return false;
        }
        arvoluku_alusta(static_cast<uint32_t>(std::stoull(luku)));
    }
    return true;
}
