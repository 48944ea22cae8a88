// Crash-safe replacement, the same on Linux and on Windows: numbered backups.
#include "results/turvatallennus.h"

#include "results/levy.h"

bool (*tallennus_ennen_vaihtoa)(const std::string& valiaikainen, const std::string& kohde) = nullptr;

namespace {

constexpr int kVarmuuskopioita = 100;  // more damaged files than this and the result is not stored

constexpr uint32_t kMuidenKirjoitus = 0022;  // the permission bits that let the group and others write

// Whether a file at a backup's name is one of the player's backups, to be trusted with the player's records: a
// regular file of the player's own that no other user may write. Another user's copy of a damaged list may go at
// any moment, and a file others may write may be changed after it is read.
bool oma_varmuuskopio(const Levylta& tiedosto) {
    return tiedosto.tila == Levytila::luettu && tiedosto.oma && (tiedosto.oikeudet & kMuidenKirjoitus) == 0;
}

}  // namespace

// A backup gets the list's bits without the group's and others' write, so that it stays the player's alone.
bool varmuuskopioi(const std::string& polku, const std::string& tavut, uint32_t oikeudet) {
    if (!levy_voi_korvata(polku)) {
        return false;  // the list would stay as it is: a backup of it would only take space
    }
    for (int n = 1; n <= kVarmuuskopioita; ++n) {
        const std::string nimi = polku + (n == 1 ? std::string() : "." + std::to_string(n)) + ".bak";
        const Levylta vanha = levy_lue(nimi, false);
        if (oma_varmuuskopio(vanha) && vanha.tavut == tavut) {
            return true;
        }
        if (vanha.tila == Levytila::puuttuu) {
            const uint32_t bitit = oikeudet & ~kMuidenKirjoitus;
            return levy_tallenna(nimi, tavut, false, bitit != 0 ? bitit : 0600);
        }
    }
    return false;
}
