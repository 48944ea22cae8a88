// Files kept beside a result list: the list's turn, the save through a temporary, the read and the removal.
#include "results/liitteet.h"

#include "results/levy.h"
#include "results/levy_jarjestelma.h"

bool liite_listan_vuorossa(const std::string& tiedosto, std::chrono::milliseconds odotus,
                           const std::function<void(const std::string& listan_tavut)>& tee) {
    const std::string kohde = levy_kohde(tiedosto);
    if (kohde.empty() || levy_lue(kohde, false, 0).tila == Levytila::puuttuu) {
        return false;  // not made here: taking the lock makes an empty list where there is none
    }
    return levy_lukittuna(kohde, odotus, [&] {
               const Levylta lista = levy_lue(kohde, false);
               if (lista.tila != Levytila::luettu) {
                   return Syy::tiedosto;
               }
               tee(lista.tavut);
               return Syy::tallennettu;
           }) == Syy::tallennettu;
}

// Temporaries a killed game left at polku are cleared first: every save here holds the list's lock, so none found is
// still being written.
bool liite_kirjoita(const std::string& polku, const std::string& tavut, size_t raja) {
    levy_siivoa(polku);
    const Levylta vanha = levy_lue(polku, false, raja);
    if (vanha.tila == Levytila::puuttuu) {
        return levy_tallenna(polku, tavut, false, 0) == Syy::tallennettu;
    }
    if (vanha.tila != Levytila::luettu || !vanha.oma || !levy_tiedot(polku).oma_tiedosto) {
        return false;
    }
    return vanha.tavut == tavut || levy_tallenna(polku, tavut, true, vanha.oikeudet) == Syy::tallennettu;
}

bool liite_lue(const std::string& polku, size_t raja, std::string& tavut) {
    Levylta luettu = levy_lue(polku, false, raja);
    tavut = std::move(luettu.tavut);
    return luettu.tila == Levytila::luettu;
}

void liite_poista(const std::string& kansio, const std::function<bool(const std::string& nimi)>& poistettava) {
    for (const std::string& nimi : levy_kansion_tiedostot(kansio.empty() ? std::string(".") : kansio)) {
        const std::string polku = kansio + nimi;
        if (poistettava(nimi) && levy_tiedot(polku).oma_tiedosto) {
            levy_poista(polku);
        }
    }
}
