// The runs in SQLite: one connection, one statement at a time, each commit synced before the answers it holds go
// out; beside the runs each player's best of a day and mode, the list itself, kept up to date as runs come.
#include <sqlite3.h>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "palvelin/varasto.h"

namespace {

constexpr const char* kKaavio = R"(
CREATE TABLE IF NOT EXISTS juoksut (
    jarjestys INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    tiiviste TEXT NOT NULL UNIQUE,
    paiva TEXT NOT NULL,
    muoto INTEGER NOT NULL,
    nimi TEXT NOT NULL,
    aika INTEGER NOT NULL,
    liputettu INTEGER NOT NULL,
    uusinta BLOB NOT NULL,
    vastaus TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS juoksut_paivan_muoto ON juoksut (paiva, muoto, liputettu, nimi, aika, jarjestys);
CREATE TABLE IF NOT EXISTS parhaat (
    paiva TEXT NOT NULL,
    muoto INTEGER NOT NULL,
    nimi TEXT NOT NULL,
    aika INTEGER NOT NULL,
    jarjestys INTEGER NOT NULL,
    id TEXT NOT NULL,
    PRIMARY KEY (paiva, muoto, nimi)
);
CREATE INDEX IF NOT EXISTS parhaat_jarjestyksessa ON parhaat (paiva, muoto, aika, jarjestys);
)";

// A folder whose runs were kept before the list of each player's best: that list made once from the runs.
constexpr const char* kParhaatJuoksuista = R"(
INSERT INTO parhaat (paiva, muoto, nimi, aika, jarjestys, id)
SELECT paiva, muoto, nimi, aika, jarjestys, id FROM (
    SELECT paiva, muoto, nimi, aika, jarjestys, id,
           ROW_NUMBER() OVER (PARTITION BY paiva, muoto, nimi ORDER BY aika, jarjestys) AS oma
    FROM juoksut WHERE liputettu = 0)
WHERE oma = 1 AND NOT EXISTS (SELECT 1 FROM parhaat);
)";

// A prepared statement, finalized at the end of its scope.
class Lause {
  public:
    Lause(sqlite3* yhteys, const std::string& sql) { sqlite3_prepare_v2(yhteys, sql.c_str(), -1, &lause_, nullptr); }
    ~Lause() { sqlite3_finalize(lause_); }
    Lause(const Lause&) = delete;
    Lause& operator=(const Lause&) = delete;
    sqlite3_stmt* operator*() const { return lause_; }
    bool kelpaa() const { return lause_ != nullptr; }
    void teksti(int i, const std::string& s) {
        sqlite3_bind_text(lause_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void luku(int i, int64_t n) { sqlite3_bind_int64(lause_, i, n); }
    void tavut(int i, const std::string& s) {
        sqlite3_bind_blob(lause_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    int askel() { return sqlite3_step(lause_); }
    std::string sarake(int i) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(lause_, i));
        return p == nullptr ? std::string() : std::string(p, static_cast<size_t>(sqlite3_column_bytes(lause_, i)));
    }
    int64_t sarakeluku(int i) const { return sqlite3_column_int64(lause_, i); }

  private:
    sqlite3_stmt* lause_ = nullptr;
};

class SqliteVarasto : public KokoavaVarasto {
  public:
    explicit SqliteVarasto(sqlite3* yhteys) : yhteys_(yhteys) {}
    ~SqliteVarasto() override { sqlite3_close_v2(yhteys_); }

    std::optional<Juoksu> hae_tiivisteella(const std::string& tiiviste) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        return hae(tiiviste);
    }

    std::vector<Sijoitus> tulostaulu(const std::string& paiva, uint32_t muoto) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_,
                    "SELECT id, nimi, aika FROM parhaat WHERE paiva = ?1 AND muoto = ?2 ORDER BY aika, jarjestys "
                    "LIMIT " +
                        std::to_string(kTaulunPituusEnintaan));
        lause.teksti(1, paiva);
        lause.luku(2, muoto);
        std::vector<Sijoitus> taulu;
        while (lause.askel() == SQLITE_ROW) {
            taulu.push_back({static_cast<uint32_t>(taulu.size() + 1), lause.sarake(1),
                             static_cast<uint32_t>(lause.sarakeluku(2)), lause.sarake(0)});
        }
        return taulu;
    }

    uint64_t muutos() override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_, "SELECT MAX(jarjestys) FROM juoksut");
        return lause.askel() == SQLITE_ROW ? static_cast<uint64_t>(lause.sarakeluku(0)) : 0;
    }

    std::optional<std::string> uusinta(const std::string& id) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_, "SELECT uusinta FROM juoksut WHERE id = ?1");
        lause.teksti(1, id);
        if (lause.askel() != SQLITE_ROW) {
            return std::nullopt;
        }
        return lause.sarake(0);
    }

  private:
    bool suorita(const char* sql) { return sqlite3_exec(yhteys_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The runs in one transaction, each in a savepoint of its own, so that one that fails leaves the others.
    void kirjoita_era(const std::vector<Kirjaus*>& era) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        if (!suorita("BEGIN IMMEDIATE")) {
            const auto virhe = std::make_exception_ptr(
                std::runtime_error(std::string("cannot record the run: ") + sqlite3_errmsg(yhteys_)));
            for (Kirjaus* k : era) {
                k->virhe = virhe;
            }
            return;
        }
        for (Kirjaus* k : era) {
            suorita("SAVEPOINT juoksu");
            try {
                k->uusi = lisaa(*k->juoksu, *k->vastaus);
                suorita("RELEASE juoksu");
            } catch (...) {
                k->virhe = std::current_exception();
                suorita("ROLLBACK TO juoksu");
                suorita("RELEASE juoksu");
            }
        }
        if (!suorita("COMMIT")) {
            const auto virhe = std::make_exception_ptr(
                std::runtime_error(std::string("cannot record the run: ") + sqlite3_errmsg(yhteys_)));
            suorita("ROLLBACK");
            for (Kirjaus* k : era) {
                k->virhe = virhe;
            }
        }
    }

    // Within the transaction: the run kept unless its fingerprint is (then 'juoksu' becomes that one), the list of
    // each player's best brought up to date and the answer made from the run's place on it.
    bool lisaa(Juoksu& juoksu, const std::function<std::string(std::optional<uint32_t>)>& vastaus) {
        if (std::optional<Juoksu> ennen = hae(juoksu.tiiviste)) {
            juoksu = *ennen;
            return false;
        }
        Lause lisays(yhteys_,
                     "INSERT INTO juoksut (id, tiiviste, paiva, muoto, nimi, aika, liputettu, uusinta, vastaus) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, '')");
        lisays.teksti(1, juoksu.id);
        lisays.teksti(2, juoksu.tiiviste);
        lisays.teksti(3, juoksu.paiva);
        lisays.luku(4, juoksu.muoto);
        lisays.teksti(5, juoksu.nimi);
        lisays.luku(6, juoksu.aika);
        lisays.luku(7, juoksu.liputettu ? 1 : 0);
        lisays.tavut(8, juoksu.uusinta);
        tehty(lisays.askel());
        const int64_t jarjestys = sqlite3_last_insert_rowid(yhteys_);
        std::optional<uint32_t> sija;
        if (!juoksu.liputettu) {
            // On the list when faster than the player's best so far; of equal times the earlier stays.
            Lause paras(yhteys_,
                        "INSERT INTO parhaat (paiva, muoto, nimi, aika, jarjestys, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                        "ON CONFLICT (paiva, muoto, nimi) DO UPDATE SET aika = excluded.aika, "
                        "jarjestys = excluded.jarjestys, id = excluded.id WHERE excluded.aika < parhaat.aika");
            paras.teksti(1, juoksu.paiva);
            paras.luku(2, juoksu.muoto);
            paras.teksti(3, juoksu.nimi);
            paras.luku(4, juoksu.aika);
            paras.luku(5, jarjestys);
            paras.teksti(6, juoksu.id);
            tehty(paras.askel());
            if (sqlite3_changes(yhteys_) == 1) {
                Lause edella(yhteys_,
                             "SELECT COUNT(*) FROM parhaat WHERE paiva = ?1 AND muoto = ?2 AND aika <= ?3 AND "
                             "jarjestys < ?4");
                edella.teksti(1, juoksu.paiva);
                edella.luku(2, juoksu.muoto);
                edella.luku(3, juoksu.aika);
                edella.luku(4, jarjestys);
                if (edella.askel() == SQLITE_ROW) {
                    sija = static_cast<uint32_t>(edella.sarakeluku(0) + 1);
                }
            }
        }
        juoksu.vastaus = vastaus(sija);
        Lause paivitys(yhteys_, "UPDATE juoksut SET vastaus = ?1 WHERE jarjestys = ?2");
        paivitys.teksti(1, juoksu.vastaus);
        paivitys.luku(2, jarjestys);
        tehty(paivitys.askel());
        return true;
    }

    void tehty(int tulos) const {
        if (tulos != SQLITE_DONE) {
            throw std::runtime_error(std::string("cannot record the run: ") + sqlite3_errmsg(yhteys_));
        }
    }

    std::optional<Juoksu> hae(const std::string& tiiviste) {
        Lause lause(yhteys_,
                    "SELECT id, tiiviste, paiva, muoto, nimi, aika, liputettu, uusinta, vastaus FROM juoksut "
                    "WHERE tiiviste = ?1");
        lause.teksti(1, tiiviste);
        if (lause.askel() != SQLITE_ROW) {
            return std::nullopt;
        }
        Juoksu j;
        j.id = lause.sarake(0);
        j.tiiviste = lause.sarake(1);
        j.paiva = lause.sarake(2);
        j.muoto = static_cast<uint32_t>(lause.sarakeluku(3));
        j.nimi = lause.sarake(4);
        j.aika = static_cast<uint32_t>(lause.sarakeluku(5));
        j.liputettu = lause.sarakeluku(6) != 0;
        j.uusinta = lause.sarake(7);
        j.vastaus = lause.sarake(8);
        return j;
    }

    sqlite3* yhteys_;
    std::mutex lukko_;  // the connection: one statement at a time
};

}  // namespace

std::unique_ptr<Varasto> palvelin_sqlite(const std::filesystem::path& tiedosto, std::string& virhe) {
    sqlite3* yhteys = nullptr;
    if (sqlite3_open_v2(tiedosto.c_str(), &yhteys,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        virhe = "cannot open the database " + tiedosto.string() + ": " + sqlite3_errmsg(yhteys);
        sqlite3_close_v2(yhteys);
        return nullptr;
    }
    sqlite3_busy_timeout(yhteys, 5000);
    char* syy = nullptr;
    const std::string asetus =
        std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;") + kKaavio + kParhaatJuoksuista;
    if (sqlite3_exec(yhteys, asetus.c_str(), nullptr, nullptr, &syy) != SQLITE_OK) {
        virhe = "cannot set up the database " + tiedosto.string() + ": " + (syy != nullptr ? syy : "?");
        sqlite3_free(syy);
        sqlite3_close_v2(yhteys);
        return nullptr;
    }
    return std::make_unique<SqliteVarasto>(yhteys);
}
