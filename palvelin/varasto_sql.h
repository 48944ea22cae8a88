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

// The runs, and each player's best run of a day and mode that is not flagged: the list itself, kept up to date as
// runs come. Made when missing. The column types where the databases differ stand as {jarjestys}, {luku}, {totuus}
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
    FROM juoksut WHERE NOT liputettu) AS omat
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
// The order of the last run recorded, 0 when none is.
constexpr const char* kViimeisinJarjestys = "SELECT COALESCE(MAX(jarjestys), 0) FROM juoksut";
// The replay of the run of the id $1.
constexpr const char* kUusintaIdlla = "SELECT uusinta FROM juoksut WHERE id = $1";
