// The notice at the foot of the menu, below everything else on it, of results that could not be stored when their
// games ended: that a result was kept to be stored later and why, and later that kept results are now stored. A
// normal game never shows it.
#include <string>
#include <vector>

#include "gfx/puskuri.h"
#include "gfx/win32.h"
#include "results/sailo.h"
#include "shell/peli.h"
#include "util/kieli.h"

namespace {

constexpr uint32_t kKeltainen = 0x0000FFFF;  // a result kept
constexpr uint32_t kVihrea = 0x0000FF00;     // kept results stored

constexpr int kVasen = 40;
constexpr int kYla = 512;  // the first line; the menu's own texts end above 490
constexpr int kRivi = 25;

struct Rivi {
    std::string teksti;
    uint32_t vari;
};
std::vector<Rivi> rivit;

const char* syyn_teksti(Syy syy) {
    switch (syy) {
        case Syy::kansio:
            return kieli_teksti("kansioon ei voi tallentaa");
        case Syy::levy_taynna:
            return kieli_teksti("levy on t\xE4ynn\xE4");
        case Syy::varattu:
            return kieli_teksti("toinen peli pit\xE4\xE4 listaa varattuna");
        case Syy::tiedosto:
        case Syy::tallennettu:
            break;
    }
    return kieli_teksti("listatiedostoa ei voi nyt korvata");
}

}  // namespace

void ilmoita_tallennuksesta(const Tallennuskerta& kerta) {
    rivit.clear();
    if (kerta.syy != Syy::tallennettu) {
        rivit.push_back(
            {std::string(kieli_teksti("Tulosta ei voitu tallentaa listaan: ")) + syyn_teksti(kerta.syy) + ".",
             kKeltainen});
        rivit.push_back(
            {kieli_teksti(kerta.sailossa ? "Se on s\xE4il\xF6ss\xE4 ja tallennetaan my\xF6hemmin."
                                         : "Se on vain t\xE4m\xE4n pelin muistissa, kunnes se saadaan tallennettua."),
             kKeltainen});
    }
    if (kerta.siirretyt == 1) {
        rivit.push_back(
            {kieli_teksti("Aiemmin s\xE4il\xF6\xF6n j\xE4\xE4nyt tulos on nyt tallennettu listaansa."), kVihrea});
    } else if (kerta.siirretyt > 1) {
        rivit.push_back(
            {kieli_teksti("Aiemmin s\xE4il\xF6\xF6n j\xE4\xE4neet %s tulosta on nyt tallennettu listoihinsa.",
                          std::to_string(kerta.siirretyt)),
             kVihrea});
    }
}

void piirra_ilmoitus() {
    // The server's answer to the last day game goes under the results' lines.
    std::vector<Rivi> kaikki = rivit;
    uint32_t vari = 0;
    if (std::string palvelimen = palvelu_rivi(vari); !palvelimen.empty()) {
        kaikki.push_back({std::move(palvelimen), vari});
    }
    if (kaikki.empty()) {
        return;
    }
    const int ala = kYla + kRivi * static_cast<int>(kaikki.size()) - 4;
    Tyhjaa_ruutu(gBuffer.hdcPuskuri, RECT{kVasen - 10, kYla - 6, 800 - kVasen + 10, ala}, BLACK_BRUSH);
    for (size_t i = 0; i < kaikki.size(); ++i) {
        tulosta(kVasen, kYla + kRivi * static_cast<int>(i), kaikki[i].teksti, kaikki[i].vari);
    }
}
