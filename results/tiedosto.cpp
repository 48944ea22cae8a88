// The result files: their byte format, the record parser, the reader and the writer that updates a file in turn.
#include "results/tiedosto.h"

#include <algorithm>
#include <string_view>

#include "results/levy.h"
#include "results/tarkiste.h"
#include "results/turvatallennus.h"
#include "util/teksti.h"

namespace {

// A read position in a file's bytes with the failed state of a text stream: once failed, nothing more is read.
struct Kohdistin {
    const std::string& tavut;
    size_t kohta = 0;
    bool epaonnistui = false;
};

// Reads up to the next LF and drops one CR standing right before it, so CR LF and LF files read alike.
// At the end of the bytes no line can be read: the reading fails and the line is empty.
bool lue_rivi(Kohdistin& k, std::string_view& rivi) {
    rivi = {};
    if (k.epaonnistui || k.kohta >= k.tavut.size()) {
        k.epaonnistui = true;
        return false;
    }
    const size_t lf = k.tavut.find('\n', k.kohta);
    size_t loppu = lf == std::string::npos ? k.tavut.size() : lf;
    if (lf != std::string::npos && loppu > k.kohta && k.tavut[loppu - 1] == '\r') {
        --loppu;
    }
    rivi = std::string_view(k.tavut).substr(k.kohta, loppu - k.kohta);
    k.kohta = lf == std::string::npos ? k.tavut.size() : lf + 1;
    return true;
}

// Reads an unsigned 32-bit decimal number the way a formatted extraction does: white space (empty lines too)
// skipped, an optional "+", the digits up to the first other byte, which stays unread. No digit, a "-", a value
// above 4294967295 or the end of the bytes fail the reading.
bool lue_aika(Kohdistin& k, uint32_t& aika) {
    while (k.kohta < k.tavut.size() && on_valilyonti(k.tavut[k.kohta])) {
        ++k.kohta;
    }
    if (k.kohta < k.tavut.size() && k.tavut[k.kohta] == '+') {
        ++k.kohta;
    }
    uint64_t arvo = 0;
    const size_t alku = k.kohta;
    for (; k.kohta < k.tavut.size() && k.tavut[k.kohta] >= '0' && k.tavut[k.kohta] <= '9'; ++k.kohta) {
        arvo = arvo * 10 + static_cast<uint64_t>(k.tavut[k.kohta] - '0');
        if (arvo > UINT32_MAX) {
            k.epaonnistui = true;
            return false;
        }
    }
    k.epaonnistui = k.kohta == alku;
    aika = static_cast<uint32_t>(arvo);
    return !k.epaonnistui;
}

// The checksum line is the first line that is not empty; normally the first one read is the time line's rest.
// It comes back trimmed of white space at both ends.
std::string_view lue_tarkisterivi(Kohdistin& k) {
    std::string_view rivi;
    while (lue_rivi(k, rivi) && rivi.empty()) {
    }
    return lyhenna_nakyma(rivi);
}

}  // namespace

bool lue_tavut(const std::string& tiedosto, std::string& tavut) {
    const std::string kohde = levy_kohde(tiedosto);
    Levylta luettu;
    if (!kohde.empty()) {
        luettu = levy_lue(kohde, false);
    }
    tavut = std::move(luettu.tavut);
    return luettu.tila == Levytila::luettu;
}

// The checksum is computed as laskeTarkiste does, with the file's part taken once for the whole file.
bool lue_tietueet(const std::string& tavut, const std::string& tiedosto, uint32_t muoto,
                  const std::function<void(std::string_view nimi, uint32_t aika)>& hyvaksy) {
    Kohdistin k{tavut};
    const uint32_t tiedostoosa = tarkiste_tiedostoosa(tiedosto, muoto);
    bool kokonaan = true;
    std::string_view nimi;
    uint32_t aika = 0;
    while (!k.epaonnistui) {
        if (!lue_rivi(k, nimi)) {
            return kokonaan;  // the end of the file where a record may begin
        }
        if (nimi.empty() || !lue_aika(k, aika)) {
            break;
        }
        const uint32_t s = tarkiste_aikaosa(aika) + tarkiste_nimiosa(nimi) + tiedostoosa;
        if (lue_tarkisterivi(k) != tarkiste_kirjaimet(s).teksti()) {
            kokonaan = false;
        } else if (hyvaksy) {
            hyvaksy(nimi, aika);
        }
    }
    return false;  // stopped short of the end: whatever follows is not in the list
}

std::string muotoile_tietueet(const std::string& tiedosto, uint32_t muoto, const std::vector<Tulos>& lista) {
    std::string tavut;
    for (const Tulos& tulos : lista) {
        tavut += tulos.nimi + "\r\n" + int2string(tulos.aika) + "\r\n" + laskeTarkiste(tulos, tiedosto, muoto) + "\r\n";
    }
    return tavut;
}

bool lisaa_tavuista(const std::string& tavut, const std::string& tiedosto, uint32_t muoto, std::vector<Tulos>& lista) {
    // Room for every record the bytes can hold: three lines each, at least 13 bytes each. Growing the list record
    // by record would copy it over and over for a large file.
    const size_t riveja = static_cast<size_t>(std::count(tavut.begin(), tavut.end(), '\n'));
    lista.reserve(lista.size() + std::min(riveja / 3, tavut.size() / 13) + 1);
    return lue_tietueet(tavut, tiedosto, muoto, [&lista](std::string_view nimi, uint32_t aika) {
        lista.push_back({std::string(nimi), aika});
    });
}

void lueTiedostosta(std::string tiedosto, uint32_t muoto, std::vector<Tulos>& lista) {
    std::string tavut;
    if (lue_tavut(tiedosto, tavut)) {
        lisaa_tavuista(tavut, tiedosto, muoto, lista);
    }
}

Syy lue_lukittuna(const std::string& kohde, const std::string& tiedosto, uint32_t muoto, std::vector<Tulos>& lista,
                  uint32_t& oikeudet) {
    levy_siivoa(kohde);
    const Levylta vanha = levy_lue(kohde, true);
    if (vanha.tila == Levytila::koskematon) {
        // Data the game cannot read or may not write is not data it may destroy.
        return levy_voi_korvata(kohde) ? Syy::tiedosto : Syy::kansio;
    }
    oikeudet = vanha.oikeudet;
    if (!lisaa_tavuista(vanha.tavut, tiedosto, muoto, lista)) {
        return varmuuskopioi(kohde, vanha.tavut, vanha.oikeudet);
    }
    return Syy::tallennettu;
}

Syy kirjoita_lukittuna(const std::string& kohde, const std::string& tiedosto, uint32_t muoto,
                       const std::vector<Tulos>& lista, uint32_t oikeudet) {
    return levy_tallenna(kohde, muotoile_tietueet(tiedosto, muoto, lista), true, oikeudet);
}

// The save goes where the player's own links lead, and the checksums keep the name the game knows the file by.
Syy paivita_tiedostoa(std::string tiedosto, uint32_t muoto, const std::function<void(std::vector<Tulos>&)>& muuta) {
    const std::string kohde = levy_kohde(tiedosto);
    if (kohde.empty()) {
        return Syy::tiedosto;
    }
    return levy_lukittuna(kohde, kLukonOdotus, [&] {
        std::vector<Tulos> lista;
        uint32_t oikeudet = 0;
        if (const Syy syy = lue_lukittuna(kohde, tiedosto, muoto, lista, oikeudet); syy != Syy::tallennettu) {
            return syy;
        }
        muuta(lista);
        return kirjoita_lukittuna(kohde, tiedosto, muoto, lista, oikeudet);
    });
}

void kirjoitaTiedostoon(std::string tiedosto, uint32_t muoto, const std::vector<Tulos>& lista) {
    paivita_tiedostoa(tiedosto, muoto, [&lista](std::vector<Tulos>& vanha) { vanha = lista; });
}
