// The replays kept beside the result files: their names, their save and removal under the list's lock, and the
// lookup of the best one.
#include "uusinta/tallessa.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "results/liitteet.h"
#include "results/tiedosto.h"
#include "uusinta/uusinta.h"

namespace {

constexpr std::string_view kPaate = ".rim";

// How long the end of a game waits for another game's turn at the list before it leaves the replay unkept: the
// record is already stored, so no longer than a moment.
constexpr auto kOdotus = std::chrono::milliseconds(500);

// The list's folder with its separator ("" for the working folder), and its name without the ending.
struct Listan {
    std::string kansio;
    std::string runko;
};

Listan osiin(const std::string& tiedosto) {
    const size_t erotin = tiedosto.find_last_of("/\\");
    Listan l;
    l.kansio = erotin == std::string::npos ? std::string() : tiedosto.substr(0, erotin + 1);
    l.runko = tiedosto.substr(l.kansio.size());
    if (const size_t piste = l.runko.rfind('.'); piste != std::string::npos && piste > 0) {
        l.runko.resize(piste);
    }
    return l;
}

// Whether a name in the list's folder is a replay's of that list: "<runko>-XXXX-XXXX.rim", X a capital letter.
bool uusinnan_nimi(const std::string& runko, std::string_view nimi) {
    if (nimi.size() != runko.size() + 1 + 9 + kPaate.size() || nimi.substr(0, runko.size()) != runko ||
        nimi[runko.size()] != '-' || nimi.substr(nimi.size() - kPaate.size()) != kPaate) {
        return false;
    }
    const std::string_view tarkiste = nimi.substr(runko.size() + 1, 9);
    for (size_t i = 0; i < tarkiste.size(); ++i) {
        if (i == 4 ? tarkiste[i] != '-' : (tarkiste[i] < 'A' || tarkiste[i] > 'Z')) {
            return false;
        }
    }
    return true;
}

// The replay bytes claim exactly the record tulos of the list.
bool vaittaa(const std::string& tavut, const std::string& tiedosto, uint32_t muoto, const Tulos& tulos) {
    Uusinta u;
    std::string syy;
    return uusinta_lue(tavut, u, syy) && u.muoto == muoto && u.tietue == muotoile_tietueet(tiedosto, muoto, {tulos});
}

}  // namespace

std::string uusinta_tiedostonimi(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos) {
    const Listan l = osiin(tiedosto);
    return l.kansio + l.runko + "-" + laskeTarkiste(tulos, tiedosto, muoto) + std::string(kPaate);
}

// The list is read again inside its lock, so the first ten are the ones the save has just left; another game's save
// waits for this one. Replays are removed only when the list read cleanly through, so a damaged list, whose reading
// stops short, takes no replay along.
bool uusinta_talleta(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos, const std::string& tavut) {
    if (tavut.size() > kUusinnanKokoEnintaan || !vaittaa(tavut, tiedosto, muoto, tulos)) {
        return false;
    }
    bool kirjoitettu = false;
    liite_listan_vuorossa(tiedosto, kOdotus, [&](const std::string& listan_tavut) {
        std::vector<Tulos> lista;
        const bool kokonaan = lisaa_tavuista(listan_tavut, tiedosto, muoto, lista);
        // A name two records share (the same name and time, or the same checksum by chance) is the better one's.
        const std::string oma = uusinta_tiedostonimi(tiedosto, muoto, tulos);
        std::vector<std::string> pidettavat;
        bool kuuluu = false;
        for (size_t i = 0; i < lista.size() && i < kTallessaEnintaan; ++i) {
            pidettavat.push_back(uusinta_tiedostonimi(tiedosto, muoto, lista[i]));
            if (pidettavat.back() == oma &&
                std::find(pidettavat.begin(), pidettavat.end() - 1, oma) == pidettavat.end() - 1) {
                kuuluu = lista[i].nimi == tulos.nimi && lista[i].aika == tulos.aika;
            }
        }
        kirjoitettu = kuuluu && liite_kirjoita(oma, tavut, kUusinnanKokoEnintaan);
        if (kokonaan) {
            const Listan l = osiin(tiedosto);
            liite_poista(l.kansio, [&](const std::string& nimi) {
                return uusinnan_nimi(l.runko, nimi) &&
                       std::find(pidettavat.begin(), pidettavat.end(), l.kansio + nimi) == pidettavat.end();
            });
        }
    });
    return kirjoitettu;
}

std::string uusinta_paras(const std::string& tiedosto, uint32_t muoto) {
    std::string listan;
    std::vector<Tulos> lista;
    if (!lue_tavut(tiedosto, listan)) {
        return std::string();
    }
    lisaa_tavuista(listan, tiedosto, muoto, lista);
    std::string tavut;
    for (const Tulos& tulos : lista) {
        if (liite_lue(uusinta_tiedostonimi(tiedosto, muoto, tulos), kUusinnanKokoEnintaan, tavut) &&
            vaittaa(tavut, tiedosto, muoto, tulos) && uusinta_tarkasta(tavut).kelpaa) {
            return tavut;
        }
    }
    return std::string();
}
