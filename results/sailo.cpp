// The store of kept results: one small file for each, written as the lists are (a temporary of its own, pushed to the
// disk, then put in place), and moved into its list in one turn of the list's lock.
//
// Exactly once: before a kept result goes into a list, its file is rewritten to say how many records equal to it
// (the same name and time) the list held then. Once the list is written, the file goes. A game that finds a file
// saying so (the one before it stopped between the two steps) counts the equal records again: more than the file
// says, and the result is in the list; otherwise it is not, and goes in now. Every step runs holding the list's
// lock, so two games moving the same results take turns, and the second finds the files gone.
#include "results/sailo.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "results/levy.h"
#include "results/levy_jarjestelma.h"
#include "results/tiedosto.h"
#include "util/teksti.h"

namespace {

constexpr const char* kAlikansio = "odottavat";
constexpr std::string_view kOtsake = "rimputin odottava 1";
constexpr std::string_view kPaate = ".tulos";
constexpr int kNimia = 100;  // names tried for a new file before the store is given up

// One kept result.
struct Odottava {
    std::string polku;     // its file in the store; empty for one kept in this game's memory only
    std::string kansio;    // the whole path of the folder its list lies in
    std::string tiedosto;  // the list's name as the game knows it (its checksums count it)
    uint32_t muoto = 0;
    Tulos tulos;
    int64_t ennen = -1;  // on its way into the list: the equal records the list held before; -1 when not yet
};

// Results that the store too failed to take, tried again with every save of this game.
std::vector<Odottava> muistissa;

// A field on a line of its own: '%', CR, LF and the other control bytes as "%XX".
std::string koodaa(const std::string& teksti) {
    static const char kHeksat[] = "0123456789ABCDEF";
    std::string tulos;
    for (const char merkki : teksti) {
        const auto tavu = static_cast<unsigned char>(merkki);
        if (tavu < 0x20 || tavu == '%' || tavu == 0x7F) {
            tulos += '%';
            tulos += kHeksat[tavu >> 4];
            tulos += kHeksat[tavu & 15];
        } else {
            tulos += merkki;
        }
    }
    return tulos;
}

int heksa(char merkki) {
    if (merkki >= '0' && merkki <= '9') {
        return merkki - '0';
    }
    return merkki >= 'A' && merkki <= 'F' ? merkki - 'A' + 10 : -1;
}

bool pura(std::string_view koodattu, std::string& teksti) {
    teksti.clear();
    for (size_t i = 0; i < koodattu.size(); ++i) {
        if (koodattu[i] != '%') {
            teksti += koodattu[i];
            continue;
        }
        if (i + 2 >= koodattu.size() || heksa(koodattu[i + 1]) < 0 || heksa(koodattu[i + 2]) < 0) {
            return false;
        }
        teksti += static_cast<char>(heksa(koodattu[i + 1]) * 16 + heksa(koodattu[i + 2]));
        i += 2;
    }
    return true;
}

// The file's lines: the heading, the folder, the list's name, the mode, the name, the time and the count of equal
// records before it went in ("-" while it has not started to).
std::string muotoile(const Odottava& o) {
    return std::string(kOtsake) + "\n" + koodaa(o.kansio) + "\n" + koodaa(o.tiedosto) + "\n" + int2string(o.muoto) +
           "\n" + koodaa(o.tulos.nimi) + "\n" + int2string(o.tulos.aika) + "\n" +
           (o.ennen < 0 ? std::string("-") : std::to_string(o.ennen)) + "\n";
}

bool luku(std::string_view teksti, uint64_t raja, uint64_t& arvo) {
    if (teksti.empty() || teksti.size() > 10) {
        return false;
    }
    arvo = 0;
    for (const char merkki : teksti) {
        if (merkki < '0' || merkki > '9') {
            return false;
        }
        arvo = arvo * 10 + static_cast<uint64_t>(merkki - '0');
    }
    return arvo <= raja;
}

// A file of the store read back; false for anything that is not one whole, as written above.
bool jasenna(const std::string& tavut, Odottava& o) {
    std::vector<std::string_view> rivit;
    size_t alku = 0;
    while (alku < tavut.size()) {
        const size_t lf = tavut.find('\n', alku);
        if (lf == std::string::npos) {
            return false;  // every line ends in LF
        }
        rivit.push_back(std::string_view(tavut).substr(alku, lf - alku));
        alku = lf + 1;
    }
    uint64_t muoto = 0, aika = 0, ennen = 0;
    if (rivit.size() != 7 || rivit[0] != kOtsake || !pura(rivit[1], o.kansio) || !pura(rivit[2], o.tiedosto) ||
        !luku(rivit[3], 1000, muoto) || !pura(rivit[4], o.tulos.nimi) || !luku(rivit[5], UINT32_MAX, aika) ||
        o.kansio.empty() || o.tiedosto.empty() || o.tulos.nimi.empty()) {
        return false;
    }
    if (rivit[6] == "-") {
        o.ennen = -1;
    } else if (luku(rivit[6], UINT32_MAX, ennen)) {
        o.ennen = static_cast<int64_t>(ennen);
    } else {
        return false;
    }
    o.muoto = static_cast<uint32_t>(muoto);
    o.tulos.aika = static_cast<uint32_t>(aika);
    return true;
}

// The kept results in the store, oldest first (the names begin with the moment they were kept). A file the game
// cannot read as one of its own stays where it is, untouched.
std::vector<Odottava> lue_sailo() {
    std::vector<Odottava> tulos;
    const std::string kansio = levy_oma_kansio(kAlikansio, false);
    if (kansio.empty()) {
        return tulos;
    }
    std::vector<std::string> nimet = levy_kansion_tiedostot(kansio);
    std::sort(nimet.begin(), nimet.end());
    for (const std::string& nimi : nimet) {
        if (nimi.size() <= kPaate.size() || nimi.compare(nimi.size() - kPaate.size(), kPaate.size(), kPaate) != 0) {
            continue;
        }
        Odottava o;
        o.polku = kansio + "/" + nimi;
        const Levylta tiedosto = levy_lue(o.polku, false);
        if (tiedosto.tila == Levytila::luettu && tiedosto.oma && jasenna(tiedosto.tavut, o)) {
            tulos.push_back(std::move(o));
        }
    }
    return tulos;
}

// A new file in the store for o, at a name of its own: "<moment in ms, 16 digits>-<process>-<n>.tulos".
Syy kirjoita_uusi(Odottava& o) {
    const std::string kansio = levy_oma_kansio(kAlikansio, true);
    if (kansio.empty()) {
        return Syy::kansio;
    }
    static uint32_t laskuri = 0;
    const auto hetki =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string aika = std::to_string(hetki < 0 ? 0 : hetki);
    aika.insert(0, aika.size() < 16 ? 16 - aika.size() : 0, '0');
    Syy syy = Syy::tiedosto;
    for (int yritys = 0; yritys < kNimia; ++yritys) {
        o.polku = kansio + "/" + aika + "-" + std::to_string(levy_prosessi()) + "-" + std::to_string(++laskuri) +
                  std::string(kPaate);
        syy = levy_tallenna(o.polku, muotoile(o), false, 0600);
        if (syy == Syy::tallennettu || levy_lue(o.polku, false, 0).tila == Levytila::puuttuu) {
            break;  // written, or failed for a reason other than the name being taken
        }
    }
    return syy;
}

size_t yhtasuuria(const std::vector<Tulos>& lista, const Tulos& tulos) {
    return static_cast<size_t>(std::count_if(
        lista.begin(), lista.end(), [&tulos](const Tulos& t) { return t.aika == tulos.aika && t.nimi == tulos.nimi; }));
}

// The new record goes after every record with an equal or smaller time, so equal times keep the order in which
// they were played and the newest stands last of them.
void lisaa_tulos(std::vector<Tulos>& lista, const Tulos& uusi) {
    size_t paikka = 0;
    while (paikka < lista.size() && lista[paikka].aika <= uusi.aika) {
        ++paikka;
    }
    lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(paikka), uusi);
}

// A list by its folder, its name and its mode, with the files of its kept results in the store.
struct Lista {
    std::string kansio;
    std::string tiedosto;
    uint32_t muoto = 0;
    std::vector<std::string> tiedostot;
};

bool sama(const Lista& a, const Lista& b) {
    return a.kansio == b.kansio && a.tiedosto == b.tiedosto && a.muoto == b.muoto;
}

bool listalle(const Odottava& o, const Lista& l) {
    return o.kansio == l.kansio && o.tiedosto == l.tiedosto && o.muoto == l.muoto;
}

// The lists that kept results wait for, in the store or in memory: the store read once.
std::vector<Lista> listoittain() {
    std::vector<Lista> listat;
    const auto lista = [&listat](const Odottava& o) -> Lista& {
        for (Lista& l : listat) {
            if (listalle(o, l)) {
                return l;
            }
        }
        listat.push_back({o.kansio, o.tiedosto, o.muoto, {}});
        return listat.back();
    };
    for (const Odottava& o : lue_sailo()) {
        lista(o).tiedostot.push_back(o.polku);
    }
    for (const Odottava& o : muistissa) {
        lista(o);
    }
    return listat;
}

// The list l: its kept results (in the store or in memory), and the new result if there is one, go in together in
// one turn of the list's lock. What was stored is counted in siirretyt and leaves the store and the memory; the
// reason when the list was not written.
Syy siirra_listaan(const Lista& l, const Tulos* uusi, std::chrono::milliseconds odotus, size_t& siirretyt) {
    if (l.kansio.empty()) {
        return Syy::kansio;  // the working folder had no path to be found by
    }
    const std::string kohde = levy_kohde(l.kansio + "/" + l.tiedosto);
    if (kohde.empty()) {
        return Syy::tiedosto;
    }
    return levy_lukittuna(kohde, odotus, [&] {
        std::vector<Tulos> lista;
        uint32_t oikeudet = 0;
        if (const Syy syy = lue_lukittuna(kohde, l.tiedosto, l.muoto, lista, oikeudet); syy != Syy::tallennettu) {
            return syy;
        }
        // The files again, now that no other game moves them: one moved a moment ago is gone.
        std::vector<Odottava> odottavat;
        for (const std::string& polku : l.tiedostot) {
            Odottava o;
            const Levylta luettu = levy_lue(polku, false);
            if (luettu.tila == Levytila::luettu && luettu.oma && jasenna(luettu.tavut, o) && listalle(o, l)) {
                o.polku = polku;
                odottavat.push_back(std::move(o));
            }
        }
        for (const Odottava& o : muistissa) {
            if (listalle(o, l)) {
                odottavat.push_back(o);
            }
        }
        // Those a stopped game had put in already, counted on the list as read.
        std::vector<std::string> valmiit;
        std::vector<Odottava*> lisattavat;
        for (Odottava& o : odottavat) {
            if (o.ennen >= 0 && yhtasuuria(lista, o.tulos) > static_cast<size_t>(o.ennen)) {
                valmiit.push_back(o.polku);
            } else {
                lisattavat.push_back(&o);
            }
        }
        // Each file says what the list held before its result goes in, before the list is written.
        std::vector<Odottava*> lisatyt;
        for (Odottava* o : lisattavat) {
            o->ennen = static_cast<int64_t>(yhtasuuria(lista, o->tulos));
            if (o->polku.empty() || levy_tallenna(o->polku, muotoile(*o), true, 0600) == Syy::tallennettu) {
                lisaa_tulos(lista, o->tulos);
                lisatyt.push_back(o);
            }
        }
        if (uusi != nullptr) {
            lisaa_tulos(lista, *uusi);
        }
        if (uusi != nullptr || !lisatyt.empty()) {
            if (const Syy syy = kirjoita_lukittuna(kohde, l.tiedosto, l.muoto, lista, oikeudet);
                syy != Syy::tallennettu) {
                return syy;  // the files say what the list held: a later turn finds the results not in it
            }
        }
        for (const Odottava* o : lisatyt) {
            if (!o->polku.empty()) {
                valmiit.push_back(o->polku);
                continue;
            }
            muistissa.erase(std::find_if(muistissa.begin(), muistissa.end(), [o, &l](const Odottava& m) {
                return listalle(m, l) && m.tulos.nimi == o->tulos.nimi && m.tulos.aika == o->tulos.aika;
            }));
            ++siirretyt;
        }
        // Counted by the game that removes the file: another game may take the list's new file before this one is
        // done with the files, find them stored, and remove them too.
        for (const std::string& polku : valmiit) {
            siirretyt += levy_poista(polku) ? 1 : 0;
        }
        return Syy::tallennettu;
    });
}

// The kept results of every list but the one skipped (none: all), list by list, each tried once without waiting.
size_t siirra_muut(const std::vector<Lista>& listat, const Lista* ohitettava) {
    size_t siirretyt = 0;
    for (const Lista& l : listat) {
        if (ohitettava == nullptr || !sama(l, *ohitettava)) {
            siirra_listaan(l, nullptr, std::chrono::milliseconds(0), siirretyt);
        }
    }
    return siirretyt;
}

}  // namespace

Tallennuskerta sailo_tallenna(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos) {
    Tallennuskerta kerta;
    const std::vector<Lista> listat = listoittain();
    Lista oma{levy_tyokansio(), tiedosto, muoto, {}};
    for (const Lista& l : listat) {
        if (sama(l, oma)) {
            oma.tiedostot = l.tiedostot;
        }
    }
    kerta.syy = siirra_listaan(oma, &tulos, kLukonOdotus, kerta.siirretyt);
    if (kerta.syy != Syy::tallennettu) {
        kerta = sailo_pida(tiedosto, muoto, tulos, kerta.syy);
    }
    kerta.siirretyt += siirra_muut(listat, &oma);
    return kerta;
}

Tallennuskerta sailo_pida(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos, Syy syy) {
    Tallennuskerta kerta;
    kerta.syy = syy;
    Odottava o;
    o.kansio = levy_tyokansio();
    o.tiedosto = tiedosto;
    o.muoto = muoto;
    o.tulos = tulos;
    kerta.sailossa = !o.kansio.empty() && kirjoita_uusi(o) == Syy::tallennettu;
    if (!kerta.sailossa) {
        o.polku.clear();
        muistissa.push_back(std::move(o));
    }
    return kerta;
}

Tallennuskerta sailo_siirra() {
    Tallennuskerta kerta;
    kerta.siirretyt = siirra_muut(listoittain(), nullptr);
    return kerta;
}

std::string sailo_kansio() {
    return levy_oma_kansio(kAlikansio, false);
}
