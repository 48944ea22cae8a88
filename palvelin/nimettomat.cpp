// Anonymous runs: the stand-in name in their replays and the hash that keeps their players apart.
#include "palvelin/nimettomat.h"

#include "palvelin/tiiviste.h"
#include "results/tiedosto.h"
#include "results/tulos.h"

namespace {

constexpr const char* kEtuliite = "anon:";
constexpr size_t kAvaimenNumerot = 16;

}  // namespace

std::string palvelin_nimeton_uusinta(Uusinta uusinta, uint32_t aika) {
    uusinta.nimi = kNimetonNimi;
    uusinta.tietue =
        muotoile_tietueet(kPelimuodot[uusinta.muoto - 1].tiedosto, uusinta.muoto, {Tulos{uusinta.nimi, aika}});
    return uusinta_kirjoita(uusinta);
}

std::string palvelin_nimeton_avain(const std::string& salaisuus, const std::string& nimi) {
    // The key is the 5-character prefix and the first 16 hex digits, 21 characters in all, the
    // shape palvelin_on_nimeton looks for.
    return kEtuliite + palvelin_heksana(palvelin_hmac_sha256(salaisuus, "nimeton " + nimi)).substr(0, kAvaimenNumerot);
}

bool palvelin_on_nimeton(const std::string& nimi) {
    // Checks the shape only: any 21-character name that starts with "anon:" counts.
    return nimi.size() == std::string(kEtuliite).size() + kAvaimenNumerot && nimi.starts_with(kEtuliite);
}
