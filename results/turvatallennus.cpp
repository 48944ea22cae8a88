// Crash-safe replacement, the same on Linux and on Windows: numbered backups.
#include "results/turvatallennus.h"

#include "results/levy.h"

bool (*tallennus_ennen_vaihtoa)(const std::string& valiaikainen, const std::string& kohde) = nullptr;

namespace {

constexpr int kVarmuuskopioita = 100;  // more damaged files than this and the result is not stored

}  // namespace

bool varmuuskopioi(const std::string& polku, const std::string& tavut, uint32_t oikeudet) {
    for (int n = 1; n <= kVarmuuskopioita; ++n) {
        const std::string nimi = polku + (n == 1 ? std::string() : "." + std::to_string(n)) + ".bak";
        const Levylta vanha = levy_lue(nimi, false);
        if (vanha.tila == Levytila::luettu && vanha.tavut == tavut) {
            return true;
        }
        if (vanha.tila == Levytila::puuttuu) {
            return levy_tallenna(nimi, tavut, false, oikeudet);
        }
    }
    return false;
}
