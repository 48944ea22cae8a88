// The runs in SQLite: one connection, one statement at a time, each commit synced before the answer goes out.
#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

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
)";

// Each player's best run of the day and mode, ranked; ?1 the day, ?2 the mode.
constexpr const char* kParhaat = R"(
SELECT id, nimi, aika, ROW_NUMBER() OVER (ORDER BY aika, jarjestys) AS sija FROM (
    SELECT id, nimi, aika, jarjestys, ROW_NUMBER() OVER (PARTITION BY nimi ORDER BY aika, jarjestys) AS oma
    FROM juoksut WHERE paiva = ?1 AND muoto = ?2 AND liputettu = 0)
WHERE oma = 1)";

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

class SqliteVarasto : public Varasto {
  public:
    explicit SqliteVarasto(sqlite3* yhteys) : yhteys_(yhteys) {}
    ~SqliteVarasto() override { sqlite3_close_v2(yhteys_); }

    bool kirjaa(Juoksu& juoksu, const std::function<std::string(std::optional<uint32_t>)>& vastaus) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        if (std::optional<Juoksu> ennen = hae(juoksu.tiiviste)) {
            juoksu = *ennen;
            return false;
        }
        suorita("BEGIN IMMEDIATE");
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
        if (lisays.askel() != SQLITE_DONE) {
            const std::string syy = sqlite3_errmsg(yhteys_);
            suorita("ROLLBACK");
            throw std::runtime_error("cannot record the run: " + syy);
        }
        std::optional<uint32_t> sija;
        Lause paikka(yhteys_, std::string("SELECT sija FROM (") + kParhaat + ") WHERE id = ?3");
        paikka.teksti(1, juoksu.paiva);
        paikka.luku(2, juoksu.muoto);
        paikka.teksti(3, juoksu.id);
        if (paikka.askel() == SQLITE_ROW) {
            sija = static_cast<uint32_t>(paikka.sarakeluku(0));
        }
        juoksu.vastaus = vastaus(sija);
        Lause paivitys(yhteys_, "UPDATE juoksut SET vastaus = ?1 WHERE id = ?2");
        paivitys.teksti(1, juoksu.vastaus);
        paivitys.teksti(2, juoksu.id);
        if (paivitys.askel() != SQLITE_DONE || !suorita("COMMIT")) {
            const std::string syy = sqlite3_errmsg(yhteys_);
            suorita("ROLLBACK");
            throw std::runtime_error("cannot record the run: " + syy);
        }
        return true;
    }

    std::optional<Juoksu> hae_tiivisteella(const std::string& tiiviste) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        return hae(tiiviste);
    }

    std::vector<Sijoitus> tulostaulu(const std::string& paiva, uint32_t muoto) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_, std::string(kParhaat) + " ORDER BY sija LIMIT " + std::to_string(kTaulunPituusEnintaan));
        lause.teksti(1, paiva);
        lause.luku(2, muoto);
        std::vector<Sijoitus> taulu;
        while (lause.askel() == SQLITE_ROW) {
            taulu.push_back({static_cast<uint32_t>(lause.sarakeluku(3)), lause.sarake(1),
                             static_cast<uint32_t>(lause.sarakeluku(2)), lause.sarake(0)});
        }
        return taulu;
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
    std::mutex lukko_;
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
    const std::string asetus = std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;") + kKaavio;
    if (sqlite3_exec(yhteys, asetus.c_str(), nullptr, nullptr, &syy) != SQLITE_OK) {
        virhe = "cannot set up the database " + tiedosto.string() + ": " + (syy != nullptr ? syy : "?");
        sqlite3_free(syy);
        sqlite3_close_v2(yhteys);
        return nullptr;
    }
    return std::make_unique<SqliteVarasto>(yhteys);
}
