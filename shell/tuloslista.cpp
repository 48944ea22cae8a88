// The menu's result list: the selected mode's best times, or the summed times of all five, fifteen rows a page.
#include "shell/tuloslista.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/puskuri.h"
#include "results/jarjestys.h"
#include "results/tiedosto.h"
#include "results/tulos.h"
#include "shell/peli.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/teksti.h"

uint32_t tuloslista_koottu = 0;

namespace {

const int32_t kSivu = 15;               // rows on one page
const uint32_t kPunainen = 0x000000FF;  // the last recorded result
const uint32_t kMusta = 0x00000000;     // every other row

// The list last drawn, sorted, and what identifies the bytes it was built from: the choice and each file's length
// and hash. A redraw or a scroll while the files hold the same bytes draws it again without building and sorting
// the list anew; any change to a file's bytes, by this game, another one or the player, gives another key.
struct Valimuisti {
    bool kaytossa = false;
    uint32_t valinta = 0;
    std::vector<std::pair<size_t, size_t>> tunnisteet;
    std::vector<Tulos> lista;
};
Valimuisti valimuisti;

// The bytes of the files of a choice: one for a mode, all five for kKokonaisajat, none for the others.
std::vector<std::string> valinnan_tavut(uint32_t valinta) {
    uint32_t ensimmainen = 1, viimeinen = 0;
    if (pelimuoto(valinta) != nullptr) {
        ensimmainen = viimeinen = valinta;
    } else if (valinta == kKokonaisajat) {
        viimeinen = kPelimuotoja;
    }
    std::vector<std::string> tavut;
    for (uint32_t muoto = ensimmainen; muoto <= viimeinen; ++muoto) {
        tavut.emplace_back();
        lue_tavut(kPelimuodot[muoto - 1].tiedosto, tavut.back());  // a file that cannot be read gives no bytes
    }
    return tavut;
}

// The records of a choice from its files' bytes, in file order (for kKokonaisajat the summed list). A record's checksum
// counts its mode's number, so each file is read under its own.
std::vector<Tulos> kokoa(uint32_t valinta, const std::vector<std::string>& tavut) {
    std::vector<Tulos> lista;
    if (const Pelimuoto* muoto = pelimuoto(valinta)) {
        lisaa_tavuista(tavut[0], muoto->tiedosto, valinta, lista);
    } else if (valinta == kKokonaisajat) {
        lisaa_tavuista(tavut[0], kPelimuodot[0].tiedosto, 1, lista);
        for (uint32_t muoto = 2; muoto <= kPelimuotoja; ++muoto) {
            taydenna_tavuista(tavut[muoto - 1], kPelimuodot[muoto - 1].tiedosto, muoto, lista);
        }
    }
    return lista;
}

// The list of the selected choice in the exchange sort's order, from the kept one while its files are unchanged.
const std::vector<Tulos>& jarjestetty_lista() {
    const std::vector<std::string> tavut = valinnan_tavut(paa_valikko_valinta);
    std::vector<std::pair<size_t, size_t>> tunnisteet;
    for (const std::string& t : tavut) {
        tunnisteet.emplace_back(t.size(), std::hash<std::string_view>{}(t));
    }
    if (!valimuisti.kaytossa || valimuisti.valinta != paa_valikko_valinta || valimuisti.tunnisteet != tunnisteet) {
        valimuisti.kaytossa = true;
        valimuisti.valinta = paa_valikko_valinta;
        valimuisti.tunnisteet = std::move(tunnisteet);
        valimuisti.lista = kokoa(paa_valikko_valinta, tavut);
        vaihtojarjestys(valimuisti.lista);
        ++tuloslista_koottu;
    }
    return valimuisti.lista;
}

// A list shorter than a page always shows from its first row; a longer one never scrolls past its end.
void rajaa_vieritys(size_t koko) {
    const int64_t ylin = static_cast<int64_t>(koko) - kSivu;
    int64_t aloitus = top_aloitus;
    if (aloitus > ylin) {
        aloitus = ylin;
    }
    top_aloitus = static_cast<int32_t>(std::max<int64_t>(aloitus, 0));
}

bool on_viimeisin(const Tulos& tulos) {
    return tulos.aika == viimeisinPelattuAika && tulos.nimi == viimeisinPelaaja;
}

// Of adjacent records equal to the last result only the later one is red, also when it is off the page.
bool merkitty(const std::vector<Tulos>& lista, size_t i) {
    return on_viimeisin(lista[i]) && !(i + 1 < lista.size() && on_viimeisin(lista[i + 1]));
}

}  // namespace

std::vector<Tulos> lue_tuloslista() {
    return kokoa(paa_valikko_valinta, valinnan_tavut(paa_valikko_valinta));
}

void piirra_tuloslista() {
    const std::vector<Tulos>& lista = jarjestetty_lista();
    rajaa_vieritys(lista.size());
    const size_t alku = static_cast<size_t>(top_aloitus);
    for (size_t i = alku; i < lista.size() && i < alku + kSivu; ++i) {
        const int y = 110 + 25 * static_cast<int>(i - alku);
        const uint32_t vari = merkitty(lista, i) ? kPunainen : kMusta;
        // The place number counts in the whole list, so it goes on counting when the list is scrolled.
        tulosta(450, y, int2string(static_cast<uint32_t>(i + 1)) + ".", vari);
        tulosta(475, y, lista[i].nimi, vari);
        tulosta(650, y, aika2string(lista[i].aika), vari);
    }
}
