// The day's seeds a game of each mode is made from, while a server's daily maze is being played.
#include <array>

#include "shell/peli.h"
#include "tila/pelimuodot.h"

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
