// The SQL of the runs, written once for both databases: the tables, the list made from runs kept before it, and the
// statements that record, list and read the runs. Their parameters are $1, $2, ... as PostgreSQL numbers them; the
// SQLite store binds them by those names. Where the two differ, in the column types, each gives its Murre.
#pragma once

#include <string>
#include <string_view>
#include <utility>

// A database's column types where the two differ.
struct Murre {
    const char* jarjestys;  // the runs' order: a 64-bit key the database counts up
    const char* luku;       // a 64-bit integer
    const char* totuus;     // true or false
    const char* tavut;      // bytes
};

// The runs, and each player's best run of a day and mode that is not flagged or hidden: the list itself, kept up to
// date as runs come; the runs the operator hid. The players: their names now (pelaajat.avain, nimi_avain's key in
// UTF-8), each name a player holds (nimet: the one now, vapautuu NULL, and former ones until vapautuu), their devices
// (laitteet: each a token, kept as its SHA-256, peruttu set once revoked) and the pairing code each may have out
// (kept as its HMAC under the secret). The operator's actions (audit). Made when missing; times are seconds since
// 1970 UTC. The column types where the databases differ stand as {jarjestys}, {luku}, {totuus}
// and {tavut}.
constexpr const char* kKaavio = R"(
CREATE TABLE IF NOT EXISTS juoksut (
    jarjestys {jarjestys},
    id TEXT NOT NULL UNIQUE,
    tiiviste TEXT NOT NULL UNIQUE,
    paiva TEXT NOT NULL,
    muoto INTEGER NOT NULL,
    nimi TEXT NOT NULL,
    aika {luku} NOT NULL,
    liputettu {totuus} NOT NULL,
    uusinta {tavut} NOT NULL,
    vastaus TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS juoksut_paivan_muoto ON juoksut (paiva, muoto, liputettu, nimi, aika, jarjestys);
CREATE TABLE IF NOT EXISTS parhaat (
    paiva TEXT NOT NULL,
    muoto INTEGER NOT NULL,
    nimi TEXT NOT NULL,
    aika {luku} NOT NULL,
    jarjestys {luku} NOT NULL,
    id TEXT NOT NULL,
    PRIMARY KEY (paiva, muoto, nimi)
);
CREATE INDEX IF NOT EXISTS parhaat_jarjestyksessa ON parhaat (paiva, muoto, aika, jarjestys);
CREATE TABLE IF NOT EXISTS piilotetut (
    jarjestys {jarjestys},
    id TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS pelaajat (
    id TEXT PRIMARY KEY,
    nimi TEXT NOT NULL,
    avain TEXT NOT NULL UNIQUE,
    luotu {luku} NOT NULL,
    jaadytetty {luku}
);
CREATE TABLE IF NOT EXISTS nimet (
    avain TEXT PRIMARY KEY,
    pelaaja TEXT NOT NULL,
    vapautuu {luku}
);
CREATE TABLE IF NOT EXISTS laitteet (
    id TEXT PRIMARY KEY,
    pelaaja TEXT NOT NULL,
    tiiviste TEXT NOT NULL UNIQUE,
    luotu {luku} NOT NULL,
    kaytetty {luku} NOT NULL,
    peruttu {luku}
);
CREATE INDEX IF NOT EXISTS laitteet_pelaajan ON laitteet (pelaaja);
CREATE TABLE IF NOT EXISTS parituskoodit (
    tiiviste TEXT PRIMARY KEY,
    pelaaja TEXT NOT NULL UNIQUE,
    vanhenee {luku} NOT NULL
);
CREATE TABLE IF NOT EXISTS audit (
    jarjestys {jarjestys},
    hetki {luku} NOT NULL,
    toimi TEXT NOT NULL,
    kohde TEXT NOT NULL
);
)";

// kKaavio in a database's column types.
inline std::string varasto_kaavio(const Murre& m) {
    std::string kaavio = kKaavio;
    for (const auto& [kohta, tyyppi] : {std::pair{"{jarjestys}", m.jarjestys}, std::pair{"{luku}", m.luku},
                                        std::pair{"{totuus}", m.totuus}, std::pair{"{tavut}", m.tavut}}) {
        for (size_t i = kaavio.find(kohta); i != std::string::npos;
             i = kaavio.find(kohta, i + std::string_view(tyyppi).size())) {
            kaavio.replace(i, std::string_view(kohta).size(), tyyppi);
        }
    }
    return kaavio;
}

// A database whose runs were kept before the list of each player's best: that list made once from the runs.
constexpr const char* kParhaatJuoksuista = R"(
INSERT INTO parhaat (paiva, muoto, nimi, aika, jarjestys, id)
SELECT paiva, muoto, nimi, aika, jarjestys, id FROM (
    SELECT paiva, muoto, nimi, aika, jarjestys, id,
           ROW_NUMBER() OVER (PARTITION BY paiva, muoto, nimi ORDER BY aika, jarjestys) AS oma
    FROM juoksut WHERE NOT liputettu AND id NOT IN (SELECT id FROM piilotetut)) AS omat
WHERE oma = 1 AND NOT EXISTS (SELECT 1 FROM parhaat);
)";

// A new run, its answer still to come: $1 id, $2 fingerprint, $3 day, $4 mode, $5 name, $6 time, $7 flagged,
// $8 the replay's bytes.
constexpr const char* kLisaaJuoksu =
    "INSERT INTO juoksut (id, tiiviste, paiva, muoto, nimi, aika, liputettu, uusinta, vastaus) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, '')";
// The run on the list when faster than the player's best so far; of equal times the earlier stays. $1 day, $2 mode,
// $3 name, $4 time, $5 the run's order, $6 its id.
constexpr const char* kParasListalle =
    "INSERT INTO parhaat (paiva, muoto, nimi, aika, jarjestys, id) VALUES ($1, $2, $3, $4, $5, $6) "
    "ON CONFLICT (paiva, muoto, nimi) DO UPDATE SET aika = excluded.aika, jarjestys = excluded.jarjestys, "
    "id = excluded.id WHERE excluded.aika < parhaat.aika";
// The places ahead of a run on its list: $1 day, $2 mode, $3 its time, $4 its order.
constexpr const char* kEdellaListalla =
    "SELECT COUNT(*) FROM parhaat WHERE paiva = $1 AND muoto = $2 AND aika <= $3 AND jarjestys < $4";
// $1 the answer to the run of the order $2.
constexpr const char* kJuoksunVastaus = "UPDATE juoksut SET vastaus = $1 WHERE jarjestys = $2";
// The run of the fingerprint $1, its columns in the order of Juoksu's members.
constexpr const char* kJuoksuTiivisteella =
    "SELECT id, tiiviste, paiva, muoto, nimi, aika, liputettu, uusinta, vastaus FROM juoksut WHERE tiiviste = $1";
// The list of the day $1 and mode $2, at most $3 places: id, name, time.
constexpr const char* kListanParhaat =
    "SELECT id, nimi, aika FROM parhaat WHERE paiva = $1 AND muoto = $2 ORDER BY aika, jarjestys LIMIT $3";
// A number that grows whenever a list may change: the order of the last run recorded plus that of the last run
// hidden, 0 when there are none. Both only grow, so their sum changes with either.
constexpr const char* kViimeisinJarjestys =
    "SELECT COALESCE((SELECT MAX(jarjestys) FROM juoksut), 0) + COALESCE((SELECT MAX(jarjestys) FROM piilotetut), 0)";
// The replay of the run of the id $1.
constexpr const char* kUusintaIdlla = "SELECT uusinta FROM juoksut WHERE id = $1";

// The players' statements. Each is run in a transaction by varasto_pelaajat.cpp.

// A former name whose hold is over is free again: $1 key, $2 now.
constexpr const char* kVapautaNimi = "DELETE FROM nimet WHERE avain = $1 AND vapautuu <= $2";
// The key $1 for the player $2: free, or held by the same player (a former name taken back): the player's id; no row
// when another holds it.
constexpr const char* kVaraaNimi =
    "INSERT INTO nimet (avain, pelaaja, vapautuu) VALUES ($1, $2, NULL) "
    "ON CONFLICT (avain) DO UPDATE SET vapautuu = NULL WHERE nimet.pelaaja = excluded.pelaaja RETURNING pelaaja";
// When the player $1's new key $2 is not the one they have now, their former names other than $2 are let go: a
// player holds one former name, the one just left, so that renaming again and again holds no more names.
constexpr const char* kVapautaVanhat =
    "DELETE FROM nimet WHERE pelaaja = $1 AND vapautuu IS NOT NULL AND avain <> $2 "
    "AND NOT EXISTS (SELECT 1 FROM pelaajat WHERE id = $1 AND avain = $2)";
// The player $1's name now, unless its key is $2, becomes a former one held until $3.
constexpr const char* kPidaVanhaNimi =
    "UPDATE nimet SET vapautuu = $3 WHERE pelaaja = $1 AND vapautuu IS NULL AND avain <> $2";
// $1 id, $2 name, $3 key, $4 created.
constexpr const char* kLisaaPelaaja =
    "INSERT INTO pelaajat (id, nimi, avain, luotu, jaadytetty) VALUES ($1, $2, $3, $4, NULL)";
// The player $1 is called $2 of the key $3.
constexpr const char* kNimeaPelaaja = "UPDATE pelaajat SET nimi = $2, avain = $3 WHERE id = $1";
// $1 device id, $2 player, $3 the token's digest, $4 now.
constexpr const char* kLisaaLaite =
    "INSERT INTO laitteet (id, pelaaja, tiiviste, luotu, kaytetty, peruttu) VALUES ($1, $2, $3, $4, $4, NULL)";
// The device of the token's digest $1: device id, revoked (or NULL), player id, name, suspended (or NULL).
constexpr const char* kTunnuksella =
    "SELECT l.id, l.peruttu, p.id, p.nimi, p.jaadytetty FROM laitteet l "
    "JOIN pelaajat p ON p.id = l.pelaaja WHERE l.tiiviste = $1";
// The device $1 was used at $2.
constexpr const char* kLaiteKaytetty = "UPDATE laitteet SET kaytetty = $2 WHERE id = $1";
// The player $1's devices not revoked: id, created, last used.
constexpr const char* kPelaajanLaitteet =
    "SELECT id, luotu, kaytetty FROM laitteet WHERE pelaaja = $1 AND peruttu IS NULL ORDER BY luotu, id";
// The device $1 of the player $2 revoked at $3: its id, no row when the player has no such device.
constexpr const char* kPeruLaite =
    "UPDATE laitteet SET peruttu = $3 WHERE id = $1 AND pelaaja = $2 AND peruttu IS NULL RETURNING id";
// Codes past their time are gone: $1 now.
constexpr const char* kPoistaVanhatKoodit = "DELETE FROM parituskoodit WHERE vanhenee <= $1";
// A player's new pairing code replaces any earlier one: $1 its HMAC, $2 player, $3 when it expires.
constexpr const char* kUusiKoodi =
    "INSERT INTO parituskoodit (tiiviste, pelaaja, vanhenee) VALUES ($1, $2, $3) "
    "ON CONFLICT (pelaaja) DO UPDATE SET tiiviste = excluded.tiiviste, vanhenee = excluded.vanhenee";
// The code of the HMAC $1 used up: its player, when it expires.
constexpr const char* kKaytaKoodi = "DELETE FROM parituskoodit WHERE tiiviste = $1 RETURNING pelaaja, vanhenee";
// The player $1: name, suspended (or NULL).
constexpr const char* kPelaajaIdlla = "SELECT nimi, jaadytetty FROM pelaajat WHERE id = $1";

// The operator's statements.

// Every player: id, name, created, suspended (or NULL), devices not revoked.
constexpr const char* kKaikkiPelaajat =
    "SELECT p.id, p.nimi, p.luotu, p.jaadytetty, "
    "(SELECT COUNT(*) FROM laitteet l WHERE l.pelaaja = p.id AND l.peruttu IS NULL) FROM pelaajat p "
    "ORDER BY p.luotu, p.id";
// The player whose name now has the key $1: id, name, suspended (or NULL).
constexpr const char* kPelaajaAvaimella = "SELECT id, nimi, jaadytetty FROM pelaajat WHERE avain = $1";
// The player $1 suspended at $2: its id, no row when already suspended.
constexpr const char* kJaadyta =
    "UPDATE pelaajat SET jaadytetty = $2 WHERE id = $1 AND jaadytetty IS NULL RETURNING id";
// Runs as the operator sees them: id, day, mode, name, time, flagged (1/0), hidden (1/0). kJuoksutKaikki every run,
// kJuoksutLiputetut the flagged ones, both in the order they were recorded.
constexpr const char* kJuoksutKaikki =
    "SELECT id, paiva, muoto, nimi, aika, CASE WHEN liputettu THEN 1 ELSE 0 END, "
    "CASE WHEN id IN (SELECT id FROM piilotetut) THEN 1 ELSE 0 END FROM juoksut ORDER BY jarjestys";
constexpr const char* kJuoksutLiputetut =
    "SELECT id, paiva, muoto, nimi, aika, 1, "
    "CASE WHEN id IN (SELECT id FROM piilotetut) THEN 1 ELSE 0 END FROM juoksut WHERE liputettu ORDER BY jarjestys";
// The run $1: day, mode, name, hidden (1/0).
constexpr const char* kJuoksuIdlla =
    "SELECT paiva, muoto, nimi, CASE WHEN id IN (SELECT id FROM piilotetut) THEN 1 ELSE 0 END FROM juoksut "
    "WHERE id = $1";
// The run $1 hidden, and off its list: its place there, if it held one, goes to the player's best run left.
constexpr const char* kPiilota = "INSERT INTO piilotetut (id) VALUES ($1)";
constexpr const char* kPoistaListalta = "DELETE FROM parhaat WHERE id = $1 RETURNING id";
// The best run left of the day $1, mode $2 and name $3 back on the list (a run recorded meanwhile may be faster).
constexpr const char* kParasJaljella =
    "INSERT INTO parhaat (paiva, muoto, nimi, aika, jarjestys, id) "
    "SELECT paiva, muoto, nimi, aika, jarjestys, id FROM juoksut WHERE paiva = $1 AND muoto = $2 AND nimi = $3 "
    "AND NOT liputettu AND id NOT IN (SELECT id FROM piilotetut) ORDER BY aika, jarjestys LIMIT 1 "
    "ON CONFLICT (paiva, muoto, nimi) DO UPDATE SET aika = excluded.aika, jarjestys = excluded.jarjestys, "
    "id = excluded.id WHERE excluded.aika < parhaat.aika";
// An action of the operator: $1 when, $2 what, $3 on what. kAuditRivit lists them in order.
constexpr const char* kLisaaAudit = "INSERT INTO audit (hetki, toimi, kohde) VALUES ($1, $2, $3)";
constexpr const char* kAuditRivit = "SELECT hetki, toimi, kohde FROM audit ORDER BY jarjestys";
