// Crash-safe replacement, the same on Linux and on Windows: numbered backups and the names of the temporaries.
#include "results/turvatallennus.h"

#include <string_view>

#include "results/levy.h"

bool (*tallennus_ennen_vaihtoa)(const std::string& valiaikainen, const std::string& kohde) = nullptr;

namespace {

constexpr int kVarmuuskopioita = 100;  // more damaged files than this and the result is not stored

// Takes the digits at the front of teksti; false when there are none.
bool ohita_numerot(std::string_view& teksti) {
    size_t n = 0;
    while (n < teksti.size() && teksti[n] >= '0' && teksti[n] <= '9') {
        ++n;
    }
    teksti.remove_prefix(n);
    return n > 0;
}

// Takes etuliite at the front of teksti if it is there.
bool ohita(std::string_view& teksti, std::string_view etuliite) {
    if (teksti.substr(0, etuliite.size()) != etuliite) {
        return false;
    }
    teksti.remove_prefix(etuliite.size());
    return true;
}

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

bool levy_on_valiaikainen(const std::string& tiedostonimi, const std::string& nimi) {
    std::string_view loput = nimi;
    if (!ohita(loput, tiedostonimi) || !ohita(loput, ".")) {
        return false;
    }
    if (loput == "tmp") {
        return true;  // the one temporary name of older games
    }
    std::string_view varmuuskopion = loput;
    if (ohita(varmuuskopion, "bak.") || (ohita_numerot(varmuuskopion) && ohita(varmuuskopion, ".bak."))) {
        loput = varmuuskopion;
    }
    return ohita_numerot(loput) && ohita(loput, "-") && ohita_numerot(loput) && loput == ".tmp";
}
