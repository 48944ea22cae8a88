// Crash-safe replacement, the same on Linux and on Windows: numbered backups, at most ten of one list, and an old one
// removed only when everything it holds is kept elsewhere.
#include "results/turvatallennus.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "results/levy.h"
#include "results/levy_jarjestelma.h"

namespace {

// The backups kept of one list. Enough for the damaged files of years of play; few enough that saves against a list
// damaged again and again, by mishap or by another user on purpose, take at most ten times the largest list read
// (640 MB) beside it instead of more with every game.
constexpr size_t kVarmuuskopioita = 10;

// Numbers tried past the newest backup for a new one, where other users' files or other things stand at the next.
constexpr uint64_t kNumeroitaYli = 100;

// The pieces of a backup compared with the others' when it could be removed: far more than the records of any real
// list. A backup of more pieces is kept.
constexpr size_t kPalojaEnintaan = size_t{1} << 20;

// The largest backup number read from a name; larger ones are not the game's.
constexpr uint64_t kSuurinNumero = 999999999;

constexpr uint32_t kMuidenKirjoitus = 0022;  // the permission bits that let the group and others write

// Whether a file at a backup's name is one of the player's backups, to be trusted with the player's records: a
// regular file of the player's own that no other user may write. Another user's copy of a damaged list may go at
// any moment, and a file others may write may be changed after it is read.
bool oma_varmuuskopio(const Levylta& tiedosto) {
    return tiedosto.tila == Levytila::luettu && tiedosto.oma && (tiedosto.oikeudet & kMuidenKirjoitus) == 0;
}

// Backup 1 is "<polku>.bak", backup n "<polku>.<n>.bak"; the higher the number, the newer the backup.
std::string nimi(const std::string& polku, uint64_t numero) {
    return polku + (numero == 1 ? std::string() : "." + std::to_string(numero)) + ".bak";
}

// The number of the backup whose name ends so after "<polku>.", or 0 when it is no backup's name.
uint64_t numero(std::string_view jatke) {
    if (jatke == "bak") {
        return 1;
    }
    const size_t pituus = jatke.size() - std::min(jatke.size(), std::string_view(".bak").size());
    if (pituus == 0 || pituus > 9 || jatke.substr(pituus) != ".bak" || jatke[0] == '0') {
        return 0;
    }
    uint64_t n = 0;
    for (const char merkki : jatke.substr(0, pituus)) {
        if (merkki < '0' || merkki > '9') {
            return 0;
        }
        n = n * 10 + static_cast<uint64_t>(merkki - '0');
    }
    return n >= 2 && n <= kSuurinNumero ? n : 0;
}

// The pieces a backup keeps, each a record as the game writes it: every three lines from the start with their line
// ends, and what is left after the last whole three. A record is kept elsewhere when the same piece is there.
std::vector<std::string_view> palat(std::string_view tavut) {
    std::vector<std::string_view> tulos;
    size_t alku = 0;
    while (alku < tavut.size()) {
        size_t loppu = alku;
        for (int rivi = 0; rivi < 3 && loppu < tavut.size(); ++rivi) {
            const size_t lf = tavut.find('\n', loppu);
            loppu = lf == std::string_view::npos ? tavut.size() : lf + 1;
        }
        tulos.push_back(tavut.substr(alku, loppu - alku));
        alku = loppu;
    }
    return tulos;
}

// One of the player's backups, as the save found it.
struct Varmuuskopio {
    uint64_t numero = 0;
    uint64_t koko = 0;               // its length when the folder was listed
    bool luotettu = false;           // no one else may write it: it may hold records that go elsewhere
    bool liikaa = false;             // more than kPalojaEnintaan pieces, or no longer readable: never removed
    std::vector<size_t> tiivisteet;  // its pieces' hashes, sorted, each once
};

// The hashes of the pieces of tavut, sorted, each once; false with more than kPalojaEnintaan pieces.
bool tiivista(std::string_view tavut, std::vector<size_t>& tiivisteet) {
    const std::vector<std::string_view> osat = palat(tavut);
    if (osat.size() > kPalojaEnintaan) {
        return false;
    }
    tiivisteet.clear();
    for (const std::string_view pala : osat) {
        tiivisteet.push_back(std::hash<std::string_view>{}(pala));
    }
    std::sort(tiivisteet.begin(), tiivisteet.end());
    tiivisteet.erase(std::unique(tiivisteet.begin(), tiivisteet.end()), tiivisteet.end());
    return true;
}

// Whether every piece of the backup omat[i] is in uusi (the list's bytes, about to be the newest backup) or in a
// newer backup of the player's that no one else may write. The hashes pick the backups worth comparing; the pieces
// themselves are then compared, so that a backup is removed only when its every byte is truly kept elsewhere.
bool katettu(const std::string& polku, const std::vector<Varmuuskopio>& omat, size_t i, const std::string& uusi,
             const std::vector<size_t>& uuden_tiivisteet) {
    if (omat[i].liikaa) {
        return false;
    }
    for (const size_t tiiviste : omat[i].tiivisteet) {
        const auto loytyy = [tiiviste](const std::vector<size_t>& t) {
            return std::binary_search(t.begin(), t.end(), tiiviste);
        };
        if (!loytyy(uuden_tiivisteet) &&
            std::none_of(omat.begin() + static_cast<std::ptrdiff_t>(i) + 1, omat.end(),
                         [&](const Varmuuskopio& v) { return v.luotettu && !v.liikaa && loytyy(v.tiivisteet); })) {
            return false;
        }
    }
    const Levylta vanha = levy_lue(nimi(polku, omat[i].numero), false);
    if (vanha.tila != Levytila::luettu) {
        return false;
    }
    std::unordered_set<std::string_view> puuttuvat;
    for (const std::string_view pala : palat(vanha.tavut)) {
        puuttuvat.insert(pala);
    }
    const auto poista_loytyvat = [&puuttuvat](std::string_view tavut) {
        for (const std::string_view pala : palat(tavut)) {
            puuttuvat.erase(pala);
        }
    };
    poista_loytyvat(uusi);
    for (size_t j = i + 1; j < omat.size() && !puuttuvat.empty(); ++j) {
        if (omat[j].luotettu && !omat[j].liikaa) {
            const Levylta uudempi = levy_lue(nimi(polku, omat[j].numero), false);
            if (oma_varmuuskopio(uudempi)) {
                poista_loytyvat(uudempi.tavut);
            }
        }
    }
    return puuttuvat.empty();
}

}  // namespace

// A backup gets the list's bits without the group's and others' write, so that it stays the player's alone.
Syy varmuuskopioi(const std::string& polku, const std::string& tavut, uint32_t oikeudet) {
    if (!levy_voi_korvata(polku)) {
        return Syy::kansio;  // the list would stay as it is: a backup of it would only take space
    }
    std::vector<uint64_t> numerot;  // every backup name in the folder, whoever's and whatever it stands for
    for (const std::string& jatke : levy_jatkeet(polku)) {
        if (const uint64_t n = numero(jatke)) {
            numerot.push_back(n);
        }
    }
    std::sort(numerot.begin(), numerot.end());
    // The player's own backups, oldest first.
    std::vector<Varmuuskopio> omat;
    for (const uint64_t n : numerot) {
        const Levytiedot t = levy_tiedot(nimi(polku, n));
        if (t.oma_tiedosto) {  // another user's file, a link or a folder is neither counted nor trusted nor removed
            omat.emplace_back();
            omat.back().numero = n;
            omat.back().koko = t.koko;
            omat.back().luotettu = (t.oikeudet & kMuidenKirjoitus) == 0;
        }
    }
    // Room is made for the new one within the bound: the oldest backups whose every piece is kept elsewhere go.
    const bool tehdaan_tilaa = omat.size() + 1 > kVarmuuskopioita;
    std::vector<size_t> uuden_tiivisteet;
    if (tehdaan_tilaa && !tiivista(tavut, uuden_tiivisteet)) {
        return Syy::tiedosto;
    }
    // One read of each: only a backup as long as the list can hold its bytes, and when room must be made the pieces'
    // hashes of every one are kept (the bytes of one at a time).
    for (size_t i = 0; i < omat.size(); ++i) {
        if (!tehdaan_tilaa && !(omat[i].luotettu && omat[i].koko == tavut.size())) {
            continue;
        }
        const Levylta vanha = levy_lue(nimi(polku, omat[i].numero), false);
        if (oma_varmuuskopio(vanha) && vanha.tavut == tavut) {
            return Syy::tallennettu;
        }
        omat[i].liikaa = vanha.tila != Levytila::luettu || !vanha.oma || !tiivista(vanha.tavut, omat[i].tiivisteet);
    }
    std::vector<uint64_t> poistettavat;
    if (tehdaan_tilaa) {
        const size_t tarve = omat.size() + 1 - kVarmuuskopioita;
        for (size_t i = 0; i < omat.size() && poistettavat.size() < tarve; ++i) {
            if (katettu(polku, omat, i, tavut, uuden_tiivisteet)) {
                poistettavat.push_back(omat[i].numero);
            }
        }
        if (poistettavat.size() < tarve) {
            return Syy::tiedosto;  // every backup holds something kept nowhere else
        }
    }
    // The new backup is newer than every one of the player's, at a free name.
    uint64_t uusi = (omat.empty() ? 0 : omat.back().numero) + 1;
    const uint64_t viimeinen = uusi + kNumeroitaYli;
    while (uusi < viimeinen && std::binary_search(numerot.begin(), numerot.end(), uusi)) {
        ++uusi;
    }
    if (uusi == viimeinen || uusi > kSuurinNumero) {
        return Syy::tiedosto;
    }
    const uint32_t bitit = oikeudet & ~kMuidenKirjoitus;
    if (const Syy syy = levy_tallenna(nimi(polku, uusi), tavut, false, bitit != 0 ? bitit : 0600);
        syy != Syy::tallennettu) {
        return syy;
    }
    // Only now, with the old list's bytes in the new backup: what the removed ones held is all there or newer.
    for (const uint64_t n : poistettavat) {
        levy_poista(nimi(polku, n));
    }
    return Syy::tallennettu;
}
