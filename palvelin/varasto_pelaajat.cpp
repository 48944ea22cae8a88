// The players' and the operator's storage, written once over a transaction of either database (Varasto::tapahtumassa)
// with varasto_sql.h's statements.
#include <stdexcept>

#include "palvelin/varasto.h"
#include "palvelin/varasto_sql.h"
#include "util/merkisto.h"
#include "util/nimi.h"

namespace {

const std::string& teksti(const Rivi& rivi, size_t i) {
    static const std::string kTyhja;
    // A NULL column reads as an empty string. at() throws out_of_range when the row has fewer
    // columns. The static empty string keeps the returned reference valid.
    return rivi.at(i) ? *rivi[i] : kTyhja;
}

int64_t luku(const Rivi& rivi, size_t i) {
    // NULL reads as 0. std::stoll throws on text that is not a number.
    return rivi.at(i) ? std::stoll(*rivi[i]) : 0;
}

std::optional<int64_t> ehka(const Rivi& rivi, size_t i) {
    // Keeps NULL apart from 0, as a suspension time needs.
    return rivi.at(i) ? std::optional<int64_t>(std::stoll(*rivi[i])) : std::nullopt;
}

Yllapidon juoksu_rivilta(const Rivi& r) {
    // Column order 0 id, 1 day, 2 mode, 3 name, 4 time, 5 flagged, 6 hidden, rearranged to
    // Yllapidon's field order. A nonzero flag column is true.
    return {teksti(r, 0),
            teksti(r, 1),
            teksti(r, 3),
            static_cast<uint32_t>(luku(r, 2)),
            static_cast<uint32_t>(luku(r, 4)),
            luku(r, 5) != 0,
            luku(r, 6) != 0};
}

// The key 'avain' for the player: a former name's hold that is over lets it go first. False when another holds it.
bool varaa(Kysely& k, const std::string& avain, const std::string& pelaaja, int64_t nyt) {
    // An expired hold is released first, in the same transaction, so a name whose former holder's
    // time has passed can be taken at once.
    k.kysy(kVapautaNimi, {avain, nyt});
    // Reserved only when the statement gives a row back; an empty result means another player
    // holds the key.
    return !k.kysy(kVaraaNimi, {avain, pelaaja}).empty();
}

// A player as the audit table names them: the name then and the id, which stays.
std::string kohde(const Pelaaja& p) {
    // For example "name (0123456789abcdef)": the id lets audit rows be followed across renames.
    return p.nimi + " (" + p.id + ")";
}

void kirjaa_audit(Kysely& k, int64_t nyt, const std::string& toimi, const std::string& kohde) {
    k.kysy(kLisaaAudit, {nyt, toimi, kohde});
}

}  // namespace

bool Varasto::rekisteroi(const Pelaaja& pelaaja, const std::string& avain, const Laite& laite,
                         const std::string& tunnuksen_tiiviste) {
    bool vapaa = false;
    // The player and device are inserted only after the key is reserved, all in one transaction,
    // so a failure in either insert also rolls back the reservation.
    tapahtumassa([&](Kysely& k) {
        // The player's creation time serves as "now" for releasing expired holds.
        vapaa = varaa(k, avain, pelaaja.id, pelaaja.luotu);
        if (!vapaa) {
            return;
        }
        k.kysy(kLisaaPelaaja, {pelaaja.id, pelaaja.nimi, avain, pelaaja.luotu});
        k.kysy(kLisaaLaite, {laite.id, pelaaja.id, tunnuksen_tiiviste, laite.luotu});
    });
    return vapaa;
}

bool Varasto::nimea(const std::string& pelaaja, const std::string& nimi, const std::string& avain, int64_t nyt,
                    int64_t vapautuu) {
    bool vapaa = false;
    tapahtumassa([&](Kysely& k) {
        vapaa = varaa(k, avain, pelaaja, nyt);
        if (!vapaa) {
            return;
        }
        // These three statements run only once the key is reserved, so a refused key changes
        // nothing about the player's names.
        k.kysy(kVapautaVanhat, {pelaaja, avain});
        k.kysy(kPidaVanhaNimi, {pelaaja, avain, vapautuu});
        k.kysy(kNimeaPelaaja, {pelaaja, nimi, avain});
    });
    return vapaa;
}

Tunnistus Varasto::tunnista(const std::string& tunnuksen_tiiviste, int64_t nyt) {
    Tunnistus t;
    tapahtumassa([&](Kysely& k) {
        // Reset on entry because the body may run a second time on a new connection after a broken
        // one. A partial result from the first try must not carry over.
        t = {};
        const std::vector<Rivi> rivit = k.kysy(kTunnuksella, {tunnuksen_tiiviste});
        if (rivit.empty()) {
            return;
        }
        const Rivi& r = rivit[0];
        // Column 1 (revoked) is checked before column 4 (suspended): a revoked device of a
        // suspended player reads as peruttu. Columns 0, 2 and 3 give the device, player and name.
        t = {r[1]   ? Tunnistus::Tila::peruttu
             : r[4] ? Tunnistus::Tila::jaadytetty
                    : Tunnistus::Tila::kelpaa,
             teksti(r, 0), teksti(r, 2), teksti(r, 3)};
        // Only a good token updates the device's last use; revoked or suspended ones leave it
        // unchanged.
        if (t.tila == Tunnistus::Tila::kelpaa) {
            k.kysy(kLaiteKaytetty, {t.laite, nyt});
        }
    });
    return t;
}

std::vector<Laite> Varasto::laitteet(const std::string& pelaaja) {
    std::vector<Laite> laitteet;
    tapahtumassa([&](Kysely& k) {
        laitteet.clear();
        for (const Rivi& r : k.kysy(kPelaajanLaitteet, {pelaaja})) {
            laitteet.push_back({teksti(r, 0), luku(r, 1), luku(r, 2)});
        }
    });
    return laitteet;
}

bool Varasto::peru_laite(const std::string& pelaaja, const std::string& laite, int64_t nyt) {
    bool peruttu = false;
    // The statement gives a row only when it revoked a device of that id belonging to that player.
    tapahtumassa([&](Kysely& k) { peruttu = !k.kysy(kPeruLaite, {laite, pelaaja, nyt}).empty(); });
    return peruttu;
}

void Varasto::uusi_koodi(const std::string& pelaaja, const std::string& koodin_tiiviste, int64_t nyt,
                         int64_t vanhenee) {
    tapahtumassa([&](Kysely& k) {
        // Each new code also clears old codes as of nyt, in the same transaction as the insert.
        k.kysy(kPoistaVanhatKoodit, {nyt});
        k.kysy(kUusiKoodi, {koodin_tiiviste, pelaaja, vanhenee});
    });
}

Tunnistus Varasto::paritu(const std::string& koodin_tiiviste, const Laite& laite, const std::string& tunnuksen_tiiviste,
                          int64_t nyt) {
    Tunnistus t;
    tapahtumassa([&](Kysely& k) {
        t = {};
        const std::vector<Rivi> koodi = k.kysy(kKaytaKoodi, {koodin_tiiviste});
        if (koodi.empty()) {
            // An unknown code leaves tila tuntematon, with no player.
            return;
        }
        t.pelaaja = teksti(koodi[0], 0);
        // Expiry is inclusive: with vanhenee 1000 and nyt 1000 the code is already vanhentunut.
        // The player's id is still returned.
        if (luku(koodi[0], 1) <= nyt) {
            t.tila = Tunnistus::Tila::vanhentunut;
            return;
        }
        const std::vector<Rivi> pelaaja = k.kysy(kPelaajaIdlla, {t.pelaaja});
        if (pelaaja.empty()) {
            // Throwing rolls the transaction back, so the code is not used up either.
            throw std::runtime_error("a pairing code of no player");
        }
        t.nimi = teksti(pelaaja[0], 0);
        // A non-null column 1 means the player is suspended: no device is added.
        if (pelaaja[0][1]) {
            t.tila = Tunnistus::Tila::jaadytetty;
            return;
        }
        k.kysy(kLisaaLaite, {laite.id, t.pelaaja, tunnuksen_tiiviste, laite.luotu});
        t.laite = laite.id;
        t.tila = Tunnistus::Tila::kelpaa;
    });
    return t;
}

std::vector<Pelaaja> Varasto::pelaajat(int64_t nyt) {
    std::vector<Pelaaja> pelaajat;
    tapahtumassa([&](Kysely& k) {
        pelaajat.clear();
        for (const Rivi& r : k.kysy(kKaikkiPelaajat)) {
            pelaajat.push_back({teksti(r, 0), teksti(r, 1), luku(r, 2), ehka(r, 3), static_cast<size_t>(luku(r, 4))});
        }
        // The audit row commits together with the read, so each listing the operator sees is
        // recorded.
        kirjaa_audit(k, nyt, "players", "");
    });
    return pelaajat;
}

std::optional<Pelaaja> Varasto::pelaajan_juoksut(const std::string& avain, int64_t nyt,
                                                 std::vector<Yllapidon>& juoksut) {
    std::optional<Pelaaja> pelaaja;
    tapahtumassa([&](Kysely& k) {
        juoksut.clear();
        pelaaja.reset();
        const std::vector<Rivi> p = k.kysy(kPelaajaAvaimella, {avain});
        if (p.empty()) {
            return;
        }
        // Creation time and device count are left 0, because this query does not give them.
        pelaaja = Pelaaja{teksti(p[0], 0), teksti(p[0], 1), 0, ehka(p[0], 2), 0};
        // Runs are kept by the name they were sent under: the ones whose name looks like the player's are theirs.
        for (const Rivi& r : k.kysy(kJuoksutKaikki)) {
            // Every kept run is read and matched here by the key of its name, so runs sent under
            // any spelling with the same key count as the player's.
            if (merkisto_utf8(nimi_avain(merkisto_1252(teksti(r, 3)))) == avain) {
                juoksut.push_back(juoksu_rivilta(r));
            }
        }
        kirjaa_audit(k, nyt, "runs", kohde(*pelaaja));
    });
    return pelaaja;
}

Varasto::Piilotus Varasto::piilota(const std::string& id, int64_t nyt) {
    Piilotus tulos = Piilotus::ei_ole;
    tapahtumassa([&](Kysely& k) {
        const std::vector<Rivi> j = k.kysy(kJuoksuIdlla, {id});
        if (j.empty()) {
            tulos = Piilotus::ei_ole;
            return;
        }
        // A nonzero column 3 means the run was hidden already: nothing is written and no audit row
        // is added.
        if (luku(j[0], 3) != 0) {
            tulos = Piilotus::oli_jo;
            return;
        }
        k.kysy(kPiilota, {id});
        // Only when the run held a place on the list is that place refilled from the best run that
        // remains, using the run's columns 0 to 2.
        if (!k.kysy(kPoistaListalta, {id}).empty()) {
            k.kysy(kParasJaljella, {teksti(j[0], 0), luku(j[0], 1), teksti(j[0], 2)});
        }
        kirjaa_audit(k, nyt, "hide", id);
        tulos = Piilotus::piilotettu;
    });
    return tulos;
}

std::optional<Pelaaja> Varasto::jaadyta(const std::string& avain, int64_t nyt) {
    std::optional<Pelaaja> pelaaja;
    tapahtumassa([&](Kysely& k) {
        pelaaja.reset();
        const std::vector<Rivi> p = k.kysy(kPelaajaAvaimella, {avain});
        if (p.empty()) {
            return;
        }
        pelaaja = Pelaaja{teksti(p[0], 0), teksti(p[0], 1), 0, ehka(p[0], 2), 0};
        // An already suspended player is returned with jaadytetty set, so the caller can tell it
        // was so before; no second audit row is written.
        if (!pelaaja->jaadytetty) {
            k.kysy(kJaadyta, {pelaaja->id, nyt});
            kirjaa_audit(k, nyt, "suspend", kohde(*pelaaja));
        }
    });
    return pelaaja;
}

std::vector<Yllapidon> Varasto::liputetut(int64_t nyt) {
    std::vector<Yllapidon> juoksut;
    tapahtumassa([&](Kysely& k) {
        juoksut.clear();
        for (const Rivi& r : k.kysy(kJuoksutLiputetut)) {
            juoksut.push_back(juoksu_rivilta(r));
        }
        kirjaa_audit(k, nyt, "flagged", "");
    });
    return juoksut;
}

std::vector<Auditrivi> Varasto::audit() {
    std::vector<Auditrivi> rivit;
    // Reading the audit table is not itself audited.
    tapahtumassa([&](Kysely& k) {
        rivit.clear();
        for (const Rivi& r : k.kysy(kAuditRivit)) {
            // Columns: time, action, target.
            rivit.push_back({luku(r, 0), teksti(r, 1), teksti(r, 2)});
        }
    });
    return rivit;
}
