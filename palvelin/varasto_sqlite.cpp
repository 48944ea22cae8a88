// The runs in SQLite: one connection, one statement at a time, each commit synced before the answers it holds go
// out; beside the runs each player's best of a day and mode, the list itself, kept up to date as runs come. The SQL
// is varasto_sql.h's.
#include <sqlite3.h>

#include <concepts>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "palvelin/varasto.h"
#include "palvelin/varasto_sql.h"

namespace {

// AUTOINCREMENT keeps rowids from being reused, so jarjestys only grows, as kViimeisinJarjestys
// needs. A truth is stored as INTEGER.
constexpr Murre kMurre{"INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER", "INTEGER", "BLOB"};

// A run's bytes, bound as a blob.
struct Tavut {
    const std::string& tavut;
};

// A prepared statement, finalized at the end of its scope.
class Lause {
  public:
    // On a failed prepare lause_ stays null, and kelpaa reports it; the error text then sits on
    // the connection for sqlite3_errmsg.
    Lause(sqlite3* yhteys, const std::string& sql) { sqlite3_prepare_v2(yhteys, sql.c_str(), -1, &lause_, nullptr); }
    // sqlite3_finalize on a null statement does nothing, so a statement that failed to compile is
    // still finished without harm.
    ~Lause() { sqlite3_finalize(lause_); }
    // Copying is deleted so that each prepared statement is finalized exactly once.
    Lause(const Lause&) = delete;
    Lause& operator=(const Lause&) = delete;
    sqlite3_stmt* operator*() const { return lause_; }
    bool kelpaa() const { return lause_ != nullptr; }
    // The values of $1, $2, ... in turn: text, an integer (a truth as 1 or 0), or Tavut.
    template <class... Arvot>
    void sido(const Arvot&... arvot) {
        // The comma fold runs left to right, so the first value goes to $1. For example,
        // sido(paiva, muoto, 100) binds $1 to paiva, $2 to muoto and $3 to 100.
        int i = 0;
        (sido_yksi(++i, arvot), ...);
    }
    // The same binding for a list built at run time, each Parametri binding whichever alternative
    // it holds.
    void sido(const std::vector<Parametri>& arvot) {
        for (size_t i = 0; i < arvot.size(); ++i) {
            std::visit([&](const auto& arvo) { sido_yksi(static_cast<int>(i + 1), arvo); }, arvot[i]);
        }
    }
    int askel() { return sqlite3_step(lause_); }
    // Reads through the blob accessor so that text and bytes both come back byte for byte,
    // including zero bytes; SQLite turns an integer column into its decimal text here. A NULL or
    // empty value gives an empty string.
    std::string sarake(int i) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(lause_, i));
        return p == nullptr ? std::string() : std::string(p, static_cast<size_t>(sqlite3_column_bytes(lause_, i)));
    }
    int64_t sarakeluku(int i) const { return sqlite3_column_int64(lause_, i); }

  private:
    // The place of $i in the statement; none (0) in one that did not compile.
    int paikka(int i) const {
        // Binds by name, not by position, because SQLite numbers parameters in the order they
        // first appear. In kNimeaPelaaja, $2 comes first and would get index 1; by name it gets
        // its own. In kLisaaLaite, both uses of $4 share one index.
        return lause_ == nullptr ? 0 : sqlite3_bind_parameter_index(lause_, ("$" + std::to_string(i)).c_str());
    }
    void sido_yksi(int i, const std::string& s) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string, or the string a Tavut
        // refers to, only has to live through this call.
        sqlite3_bind_text(lause_, paikka(i), s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void sido_yksi(int i, const Tavut& t) {
        sqlite3_bind_blob(lause_, paikka(i), t.tavut.data(), static_cast<int>(t.tavut.size()), SQLITE_TRANSIENT);
    }
    // Every integer type, bool included, is bound as a 64-bit value: a truth becomes 1 or 0,
    // matching the INTEGER columns kMurre gives.
    template <std::integral Luku>
    void sido_yksi(int i, Luku n) {
        sqlite3_bind_int64(lause_, paikka(i), static_cast<int64_t>(n));
    }

    sqlite3_stmt* lause_ = nullptr;
};

class SqliteVarasto : public KokoavaVarasto {
  public:
    explicit SqliteVarasto(sqlite3* yhteys) : yhteys_(yhteys) {}
    ~SqliteVarasto() override { sqlite3_close_v2(yhteys_); }

    // A cheap read on the schema table that throws with SQLite's message when no row comes back.
    void koettele() override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_, "SELECT COUNT(*) FROM sqlite_schema");
        if (lause.askel() != SQLITE_ROW) {
            throw std::runtime_error(std::string("the database does not answer: ") + sqlite3_errmsg(yhteys_));
        }
    }

    std::optional<Juoksu> hae_tiivisteella(const std::string& tiiviste) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        return hae(tiiviste);
    }

    std::vector<Listasija> tulostaulu(const std::string& paiva, uint32_t muoto) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_, kListanParhaat);
        // Ties in time are ordered by jarjestys, so the earlier run ranks higher. Places are
        // numbered from 1 in row order, and columns 0, 1 and 2 are id, name and time.
        lause.sido(paiva, muoto, kTaulunPituusEnintaan);
        std::vector<Listasija> taulu;
        while (lause.askel() == SQLITE_ROW) {
            taulu.push_back({static_cast<uint32_t>(taulu.size() + 1), lause.sarake(1),
                             static_cast<uint32_t>(lause.sarakeluku(2)), lause.sarake(0)});
        }
        return taulu;
    }

    uint64_t muutos() override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_, kViimeisinJarjestys);
        // 0 when the sum query yields no row.
        return lause.askel() == SQLITE_ROW ? static_cast<uint64_t>(lause.sarakeluku(0)) : 0;
    }

    std::optional<std::string> uusinta(const std::string& id) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        Lause lause(yhteys_, kUusintaIdlla);
        lause.sido(id);
        // An unknown id gives nullopt.
        if (lause.askel() != SQLITE_ROW) {
            return std::nullopt;
        }
        return lause.sarake(0);
    }

    void tapahtumassa(const std::function<void(Kysely&)>& tehtava) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        // IMMEDIATE takes the write lock at the start, so contention waits under the busy timeout
        // instead of failing partway through the task.
        if (!suorita("BEGIN IMMEDIATE")) {
            throw std::runtime_error(std::string("cannot begin a transaction: ") + sqlite3_errmsg(yhteys_));
        }
        try {
            SqliteKysely kysely(yhteys_);
            tehtava(kysely);
        } catch (...) {
            // Any exception from the task undoes its writes and then propagates unchanged.
            suorita("ROLLBACK");
            throw;
        }
        if (!suorita("COMMIT")) {
            // The message is read before ROLLBACK, which could replace it.
            const std::string syy = sqlite3_errmsg(yhteys_);
            suorita("ROLLBACK");
            throw std::runtime_error("cannot commit: " + syy);
        }
    }

  private:
    // Statements on the connection, each prepared as it comes.
    class SqliteKysely final : public Kysely {
      public:
        explicit SqliteKysely(sqlite3* yhteys) : yhteys_(yhteys) {}
        // Each column comes back as text, or as nullopt for NULL, integers included as decimal
        // text. A statement that fails to compile, or a step that ends other than in SQLITE_DONE,
        // such as on a constraint, throws, and tapahtumassa then rolls back the whole task.
        std::vector<Rivi> kysy(const char* sql, const std::vector<Parametri>& arvot) override {
            Lause lause(yhteys_, sql);
            if (!lause.kelpaa()) {
                throw std::runtime_error(std::string("the database refused: ") + sqlite3_errmsg(yhteys_));
            }
            lause.sido(arvot);
            std::vector<Rivi> rivit;
            int tulos = SQLITE_ROW;
            while ((tulos = lause.askel()) == SQLITE_ROW) {
                Rivi rivi;
                for (int i = 0; i < sqlite3_column_count(*lause); ++i) {
                    rivi.push_back(sqlite3_column_type(*lause, i) == SQLITE_NULL ? std::nullopt
                                                                                 : std::optional(lause.sarake(i)));
                }
                rivit.push_back(std::move(rivi));
            }
            if (tulos != SQLITE_DONE) {
                throw std::runtime_error(std::string("the database refused: ") + sqlite3_errmsg(yhteys_));
            }
            return rivit;
        }

      private:
        sqlite3* yhteys_;
    };

    // True only on SQLITE_OK. The error text is left on the connection for sqlite3_errmsg.
    bool suorita(const char* sql) { return sqlite3_exec(yhteys_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The runs in one transaction, each in a savepoint of its own, so that one that fails leaves the others.
    void kirjoita_era(const std::vector<Kirjaus*>& era) override {
        const std::lock_guard<std::mutex> lukko(lukko_);
        // When the batch cannot start, every Kirjaus in it gets the same error and nothing is
        // written.
        if (!suorita("BEGIN IMMEDIATE")) {
            const auto virhe = std::make_exception_ptr(
                std::runtime_error(std::string("cannot record the run: ") + sqlite3_errmsg(yhteys_)));
            for (Kirjaus* k : era) {
                k->virhe = virhe;
            }
            return;
        }
        for (Kirjaus* k : era) {
            // The savepoint name can be reused because each one is released before the next run
            // begins; ROLLBACK TO undoes only this run's writes.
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
        // A failed commit keeps none of the batch, so every Kirjaus, including those whose run
        // succeeded, gets this error.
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
        // A repeated fingerprint writes nothing: the stored run, with its stored answer, replaces
        // juoksu, and false is returned.
        if (std::optional<Juoksu> ennen = hae(juoksu.tiiviste)) {
            juoksu = *ennen;
            return false;
        }
        Lause lisays(yhteys_, kLisaaJuoksu);
        lisays.sido(juoksu.id, juoksu.tiiviste, juoksu.paiva, juoksu.muoto, juoksu.nimi, juoksu.aika, juoksu.liputettu,
                    Tavut{juoksu.uusinta});
        tehty(lisays.askel());
        // jarjestys is the rowid of the row just inserted, since an INTEGER PRIMARY KEY column is
        // the rowid.
        const int64_t jarjestys = sqlite3_last_insert_rowid(yhteys_);
        std::optional<uint32_t> sija;
        // Flagged runs never go on the list, so sija stays empty.
        if (!juoksu.liputettu) {
            Lause paras(yhteys_, kParasListalle);
            paras.sido(juoksu.paiva, juoksu.muoto, juoksu.nimi, juoksu.aika, jarjestys, juoksu.id);
            tehty(paras.askel());
            // 1 when the run was inserted or replaced a slower best; 0 when the ON CONFLICT WHERE
            // rejected it.
            if (sqlite3_changes(yhteys_) == 1) {
                Lause edella(yhteys_, kEdellaListalla);
                // The new run holds the largest jarjestys, so every other entry passes jarjestys <
                // $4 and the count is of entries no slower. For example, with entries at 50 and 60
                // and a new run at 60, the count is 2 and the place is 3.
                edella.sido(juoksu.paiva, juoksu.muoto, juoksu.aika, jarjestys);
                if (edella.askel() == SQLITE_ROW) {
                    sija = static_cast<uint32_t>(edella.sarakeluku(0) + 1);
                }
            }
        }
        // The answer is made and stored inside the transaction, so a later run with the same
        // fingerprint gets this same text back from hae.
        juoksu.vastaus = vastaus(sija);
        Lause paivitys(yhteys_, kJuoksunVastaus);
        paivitys.sido(juoksu.vastaus, jarjestys);
        tehty(paivitys.askel());
        return true;
    }

    // Throws unless the step finished, so a failed write ends lisaa and, in kirjoita_era, rolls
    // back that run's savepoint.
    void tehty(int tulos) const {
        if (tulos != SQLITE_DONE) {
            throw std::runtime_error(std::string("cannot record the run: ") + sqlite3_errmsg(yhteys_));
        }
    }

    // Reads columns by index in kJuoksuTiivisteella's order; muoto and aika are narrowed to 32
    // bits.
    std::optional<Juoksu> hae(const std::string& tiiviste) {
        Lause lause(yhteys_, kJuoksuTiivisteella);
        lause.sido(tiiviste);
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

    // Owned: closed in the destructor.
    sqlite3* yhteys_;
    std::mutex lukko_;  // the connection: one statement at a time
};

}  // namespace

std::unique_ptr<Varasto> palvelin_sqlite(const std::filesystem::path& tiedosto, std::string& virhe) {
    sqlite3* yhteys = nullptr;
    // FULLMUTEX serializes the connection inside SQLite as well; NOFOLLOW refuses a path that is a
    // symbolic link.
    if (sqlite3_open_v2(tiedosto.c_str(), &yhteys,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        virhe = "cannot open the database " + tiedosto.string() + ": " + sqlite3_errmsg(yhteys);
        // The handle may exist even when opening fails, so it is closed either way; closing null
        // does nothing.
        sqlite3_close_v2(yhteys);
        return nullptr;
    }
    // Waits up to 5000 ms on a locked database before a statement fails as busy.
    sqlite3_busy_timeout(yhteys, 5000);
    char* syy = nullptr;
    // WAL with synchronous FULL syncs each commit. The schema is made in SQLite's types, and the
    // best-run list is built from earlier runs; that step inserts nothing once parhaat has any
    // row, so it is run at every open.
    const std::string asetus =
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;" + varasto_kaavio(kMurre) + kParhaatJuoksuista;
    if (sqlite3_exec(yhteys, asetus.c_str(), nullptr, nullptr, &syy) != SQLITE_OK) {
        virhe = "cannot set up the database " + tiedosto.string() + ": " + (syy != nullptr ? syy : "?");
        // The message was allocated by SQLite and is released with sqlite3_free.
        sqlite3_free(syy);
        sqlite3_close_v2(yhteys);
        return nullptr;
    }
    return std::make_unique<SqliteVarasto>(yhteys);
}
