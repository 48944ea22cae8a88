// The runs in PostgreSQL through libpq: a few connections shared by the server's threads, a broken one opened again
// once, every run committed before its answer goes out, and the secret of the day's seeds kept in the database.
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "palvelin/paivat.h"
#include "palvelin/varasto.h"

namespace {

// cpp-httplib serves on a pool of at least eight threads: one connection each at most.
constexpr size_t kYhteyksiaEnintaan = 8;
// How long a request waits for a free connection, and a connection for the database to answer its opening.
constexpr auto kVapaanOdotus = std::chrono::seconds(10);
constexpr const char* kAvauksenOdotus = "5";
// Taken while the tables are made, so that servers starting at once do not trip on each other's CREATE.
constexpr const char* kKaavionLukko = "SELECT pg_advisory_xact_lock(5938421759261731)";

constexpr const char* kKaavio = R"(
CREATE TABLE IF NOT EXISTS juoksut (
    jarjestys BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    tiiviste TEXT NOT NULL UNIQUE,
    paiva TEXT NOT NULL,
    muoto INTEGER NOT NULL,
    nimi TEXT NOT NULL,
    aika BIGINT NOT NULL,
    liputettu BOOLEAN NOT NULL,
    uusinta BYTEA NOT NULL,
    vastaus TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS juoksut_paivan_muoto ON juoksut (paiva, muoto, liputettu, nimi, aika, jarjestys);
CREATE TABLE IF NOT EXISTS parhaat (
    paiva TEXT NOT NULL,
    muoto INTEGER NOT NULL,
    nimi TEXT NOT NULL,
    aika BIGINT NOT NULL,
    jarjestys BIGINT NOT NULL,
    id TEXT NOT NULL,
    PRIMARY KEY (paiva, muoto, nimi)
);
CREATE INDEX IF NOT EXISTS parhaat_jarjestyksessa ON parhaat (paiva, muoto, aika, jarjestys);
CREATE TABLE IF NOT EXISTS salaisuus (
    yksi BOOLEAN PRIMARY KEY DEFAULT TRUE CHECK (yksi),
    arvo BYTEA NOT NULL
);
)";

// A database whose runs were kept before the list of each player's best: that list made once from the runs.
constexpr const char* kParhaatJuoksuista = R"(
INSERT INTO parhaat (paiva, muoto, nimi, aika, jarjestys, id)
SELECT paiva, muoto, nimi, aika, jarjestys, id FROM (
    SELECT paiva, muoto, nimi, aika, jarjestys, id,
           ROW_NUMBER() OVER (PARTITION BY paiva, muoto, nimi ORDER BY aika, jarjestys) AS oma
    FROM juoksut WHERE NOT liputettu) AS omat
WHERE oma = 1 AND NOT EXISTS (SELECT 1 FROM parhaat))";

constexpr const char* kJuoksunSarakkeet = "id, tiiviste, paiva, muoto, nimi, aika, liputettu, uusinta, vastaus";

// The connection went down under a statement: the caller may try once more on a new one.
struct Katkennut : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A statement's result, cleared at the end of its scope.
class Tulos {
  public:
    explicit Tulos(PGresult* tulos) : tulos_(tulos) {}
    PGresult* operator*() const { return tulos_; }
    ~Tulos() { PQclear(tulos_); }
    Tulos(Tulos&& toinen) noexcept : tulos_(std::exchange(toinen.tulos_, nullptr)) {}
    Tulos(const Tulos&) = delete;
    Tulos& operator=(const Tulos&) = delete;
    Tulos& operator=(Tulos&&) = delete;

    int riveja() const { return PQntuples(tulos_); }
    std::string teksti(int rivi, int sarake) const {
        return std::string(PQgetvalue(tulos_, rivi, sarake), static_cast<size_t>(PQgetlength(tulos_, rivi, sarake)));
    }
    int64_t luku(int rivi, int sarake) const { return std::stoll(teksti(rivi, sarake)); }
    // A bytea column as the server gives it in text: its bytes.
    std::string tavut(int rivi, int sarake) const {
        size_t pituus = 0;
        unsigned char* p =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(tulos_, rivi, sarake)), &pituus);
        if (p == nullptr) {
            throw std::runtime_error("cannot read bytes from the database");
        }
        std::string tavut(reinterpret_cast<const char*>(p), pituus);
        PQfreemem(p);
        return tavut;
    }

  private:
    PGresult* tulos_;
};

// One parameter of a statement: text, or bytes sent as they are.
struct Arvo {
    std::string sisalto;
    bool tavuina = false;
};

// Runs a statement (with no parameters, any number of them): its result, or Katkennut when the connection is down,
// or another error with the database's reason.
Tulos suorita(PGconn* yhteys, const char* sql, const std::vector<Arvo>& arvot = {}, int tulosmuoto = 0) {
    std::vector<const char*> osoittimet;
    std::vector<int> pituudet, muodot;
    for (const Arvo& a : arvot) {
        osoittimet.push_back(a.sisalto.data());
        pituudet.push_back(static_cast<int>(a.sisalto.size()));
        muodot.push_back(a.tavuina ? 1 : 0);
    }
    Tulos tulos(arvot.empty() && tulosmuoto == 0
                    ? PQexec(yhteys, sql)
                    : PQexecParams(yhteys, sql, static_cast<int>(arvot.size()), nullptr, osoittimet.data(),
                                   pituudet.data(), muodot.data(), tulosmuoto));
    const ExecStatusType tila = *tulos == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(*tulos);
    if (tila == PGRES_COMMAND_OK || tila == PGRES_TUPLES_OK) {
        return tulos;
    }
    const std::string syy = PQerrorMessage(yhteys);
    if (PQstatus(yhteys) == CONNECTION_BAD) {
        throw Katkennut("the connection to the database broke: " + syy);
    }
    throw std::runtime_error("the database refused: " + syy);
}

// A transaction on a connection, rolled back at the end of its scope unless committed.
class Tapahtuma {
  public:
    explicit Tapahtuma(PGconn* yhteys) : yhteys_(yhteys) { suorita(yhteys_, "BEGIN"); }
    ~Tapahtuma() {
        if (!valmis_ && PQstatus(yhteys_) == CONNECTION_OK) {
            PQclear(PQexec(yhteys_, "ROLLBACK"));
        }
    }
    Tapahtuma(const Tapahtuma&) = delete;
    Tapahtuma& operator=(const Tapahtuma&) = delete;
    void vahvista() {
        valmis_ = true;
        suorita(yhteys_, "COMMIT");
    }

  private:
    PGconn* yhteys_;
    bool valmis_ = false;
};

std::string heksana(const std::string& tavut) {
    std::string teksti;
    char pari[3];
    for (const char c : tavut) {
        std::snprintf(pari, sizeof pari, "%02x", static_cast<unsigned char>(c));
        teksti += pari;
    }
    return teksti;
}

Juoksu lue_juoksu(const Tulos& t) {
    Juoksu j;
    j.id = t.teksti(0, 0);
    j.tiiviste = t.teksti(0, 1);
    j.paiva = t.teksti(0, 2);
    j.muoto = static_cast<uint32_t>(t.luku(0, 3));
    j.nimi = t.teksti(0, 4);
    j.aika = static_cast<uint32_t>(t.luku(0, 5));
    j.liputettu = t.teksti(0, 6) == "t";
    j.uusinta = t.tavut(0, 7);
    j.vastaus = t.teksti(0, 8);
    return j;
}

std::optional<Juoksu> hae(PGconn* yhteys, const std::string& tiiviste) {
    const std::string sql = std::string("SELECT ") + kJuoksunSarakkeet + " FROM juoksut WHERE tiiviste = $1";
    const Tulos t = suorita(yhteys, sql.c_str(), {{tiiviste}});
    if (t.riveja() == 0) {
        return std::nullopt;
    }
    return lue_juoksu(t);
}

// Within the transaction: the run kept unless its fingerprint is (false), the list of each player's best brought up
// to date and the answer made from the run's place on it.
bool lisaa(PGconn* y, Juoksu& juoksu, const std::function<std::string(std::optional<uint32_t>)>& vastaus) {
    const std::string muoto = std::to_string(juoksu.muoto);
    const std::string aika = std::to_string(juoksu.aika);
    const Tulos lisatty = suorita(y,
                                  "INSERT INTO juoksut (id, tiiviste, paiva, muoto, nimi, aika, liputettu, uusinta, "
                                  "vastaus) VALUES ($1, $2, $3, $4::integer, $5, $6::bigint, $7::boolean, $8::bytea, "
                                  "'') ON CONFLICT DO NOTHING RETURNING jarjestys",
                                  {{juoksu.id},
                                   {juoksu.tiiviste},
                                   {juoksu.paiva},
                                   {muoto},
                                   {juoksu.nimi},
                                   {aika},
                                   {juoksu.liputettu ? "true" : "false"},
                                   {juoksu.uusinta, true}});
    if (lisatty.riveja() == 0) {
        return false;
    }
    const std::string jarjestys = lisatty.teksti(0, 0);
    std::optional<uint32_t> sija;
    if (!juoksu.liputettu) {
        // On the list when faster than the player's best so far; of equal times the earlier stays.
        const Tulos paras = suorita(y,
                                    "INSERT INTO parhaat AS p (paiva, muoto, nimi, aika, jarjestys, id) "
                                    "VALUES ($1, $2::integer, $3, $4::bigint, $5::bigint, $6) "
                                    "ON CONFLICT (paiva, muoto, nimi) DO UPDATE SET aika = excluded.aika, "
                                    "jarjestys = excluded.jarjestys, id = excluded.id WHERE excluded.aika < p.aika "
                                    "RETURNING 1",
                                    {{juoksu.paiva}, {muoto}, {juoksu.nimi}, {aika}, {jarjestys}, {juoksu.id}});
        if (paras.riveja() == 1) {
            const Tulos edella = suorita(y,
                                         "SELECT COUNT(*) FROM parhaat WHERE paiva = $1 AND muoto = $2::integer AND "
                                         "aika <= $3::bigint AND jarjestys < $4::bigint",
                                         {{juoksu.paiva}, {muoto}, {aika}, {jarjestys}});
            sija = static_cast<uint32_t>(edella.luku(0, 0) + 1);
        }
    }
    juoksu.vastaus = vastaus(sija);
    suorita(y, "UPDATE juoksut SET vastaus = $1 WHERE jarjestys = $2::bigint", {{juoksu.vastaus}, {jarjestys}});
    return true;
}

class PgVarasto : public KokoavaVarasto {
  public:
    explicit PgVarasto(std::string url) : url_(std::move(url)) {}
    ~PgVarasto() override {
        for (PGconn* y : vapaat_) {
            PQfinish(y);
        }
    }
    PgVarasto(const PgVarasto&) = delete;
    PgVarasto& operator=(const PgVarasto&) = delete;

    // Runs 'tehtava' on a connection of the pool; when the connection turns out broken, once again on a new one.
    template <class Tehtava>
    auto kayta(Tehtava&& tehtava) {
        for (int yritys = 0;; ++yritys) {
            Lainattu yhteys(*this);
            try {
                return tehtava(yhteys.yhteys);
            } catch (const Katkennut&) {
                yhteys.rikki = true;
                if (yritys > 0) {
                    throw;
                }
            }
        }
    }

    // The batch in one transaction, each run in a savepoint of its own. The runs of one day and mode are recorded
    // by one server at a time (an advisory lock, taken in one order), so that each one's place counts every run
    // recorded before it and equal times keep the order they were recorded in.
    void kirjoita_era(const std::vector<Kirjaus*>& era) override {
        kayta([&](PGconn* y) {
            std::vector<Kirjaus*> kaksoiset;  // kept before, or by another server meanwhile: read after the commit
            Tapahtuma tapahtuma(y);
            std::set<std::pair<std::string, uint32_t>> lukot;
            for (const Kirjaus* k : era) {
                lukot.emplace(k->juoksu->paiva, k->juoksu->muoto);
            }
            for (const auto& [paiva, muoto] : lukot) {
                suorita(y, "SELECT pg_advisory_xact_lock(hashtext($1::text), $2::integer)",
                        {{paiva}, {std::to_string(muoto)}});
            }
            for (Kirjaus* k : era) {
                k->virhe = nullptr;
                suorita(y, "SAVEPOINT juoksu");
                try {
                    k->uusi = lisaa(y, *k->juoksu, *k->vastaus);
                    suorita(y, "RELEASE SAVEPOINT juoksu");
                    if (!k->uusi) {
                        kaksoiset.push_back(k);
                    }
                } catch (const Katkennut&) {
                    throw;
                } catch (...) {
                    k->virhe = std::current_exception();
                    suorita(y, "ROLLBACK TO SAVEPOINT juoksu");
                }
            }
            tapahtuma.vahvista();
            for (Kirjaus* k : kaksoiset) {
                std::optional<Juoksu> ennen = hae(y, k->juoksu->tiiviste);
                if (!ennen) {
                    k->virhe = std::make_exception_ptr(
                        std::runtime_error("cannot record the run: its id " + k->juoksu->id + " is another run's"));
                    continue;
                }
                *k->juoksu = std::move(*ennen);
            }
        });
    }

    std::optional<Juoksu> hae_tiivisteella(const std::string& tiiviste) override {
        return kayta([&](PGconn* y) { return hae(y, tiiviste); });
    }

    std::vector<Sijoitus> tulostaulu(const std::string& paiva, uint32_t muoto) override {
        return kayta([&](PGconn* y) {
            const std::string sql =
                "SELECT id, nimi, aika FROM parhaat WHERE paiva = $1 AND muoto = $2::integer ORDER BY aika, jarjestys "
                "LIMIT " +
                std::to_string(kTaulunPituusEnintaan);
            const Tulos t = suorita(y, sql.c_str(), {{paiva}, {std::to_string(muoto)}});
            std::vector<Sijoitus> taulu;
            for (int i = 0; i < t.riveja(); ++i) {
                taulu.push_back({static_cast<uint32_t>(i + 1), t.teksti(i, 1), static_cast<uint32_t>(t.luku(i, 2)),
                                 t.teksti(i, 0)});
            }
            return taulu;
        });
    }

    uint64_t muutos() override {
        return kayta([&](PGconn* y) {
            return static_cast<uint64_t>(suorita(y, "SELECT COALESCE(MAX(jarjestys), 0) FROM juoksut").luku(0, 0));
        });
    }

    std::optional<std::string> uusinta(const std::string& id) override {
        return kayta([&](PGconn* y) -> std::optional<std::string> {
            const Tulos t = suorita(y, "SELECT uusinta FROM juoksut WHERE id = $1", {{id}}, 1);
            if (t.riveja() == 0) {
                return std::nullopt;
            }
            return t.teksti(0, 0);  // asked for in binary: the bytes as they are
        });
    }

  private:
    // A connection lent from the pool, given back at the end of its scope: a broken one is closed, and with it
    // every idle one, which most likely went down with it (the database restarted).
    struct Lainattu {
        explicit Lainattu(PgVarasto& v) : varasto(v), yhteys(v.lainaa()) {}
        ~Lainattu() { varasto.palauta(yhteys, rikki); }
        Lainattu(const Lainattu&) = delete;
        Lainattu& operator=(const Lainattu&) = delete;
        PgVarasto& varasto;
        PGconn* yhteys;
        bool rikki = false;
    };

    PGconn* lainaa() {
        std::unique_lock<std::mutex> lukko(lukko_);
        if (!vapaana_.wait_for(lukko, kVapaanOdotus,
                               [this] { return !vapaat_.empty() || avoinna_ < kYhteyksiaEnintaan; })) {
            throw std::runtime_error("no connection to the database came free");
        }
        if (!vapaat_.empty()) {
            PGconn* y = vapaat_.back();
            vapaat_.pop_back();
            return y;
        }
        ++avoinna_;
        lukko.unlock();
        const char* avaimet[] = {"dbname", "connect_timeout", "client_encoding", "application_name", nullptr};
        const char* arvot[] = {url_.c_str(), kAvauksenOdotus, "UTF8", "rimputin-palvelin", nullptr};
        PGconn* y = PQconnectdbParams(avaimet, arvot, 1);
        if (y == nullptr || PQstatus(y) != CONNECTION_OK) {
            const std::string syy = y == nullptr ? "out of memory" : PQerrorMessage(y);
            PQfinish(y);
            lukko.lock();
            --avoinna_;
            vapaana_.notify_one();
            throw std::runtime_error("cannot connect to the database: " + syy);
        }
        return y;
    }

    void palauta(PGconn* y, bool rikki) {
        if (!rikki && PQstatus(y) == CONNECTION_OK && PQtransactionStatus(y) != PQTRANS_IDLE) {
            PQclear(PQexec(y, "ROLLBACK"));
        }
        rikki = rikki || PQstatus(y) != CONNECTION_OK || PQtransactionStatus(y) != PQTRANS_IDLE;
        std::vector<PGconn*> suljettavat;
        {
            const std::lock_guard<std::mutex> lukko(lukko_);
            if (rikki) {
                suljettavat.swap(vapaat_);
                suljettavat.push_back(y);
                avoinna_ -= suljettavat.size();
            } else {
                vapaat_.push_back(y);
            }
        }
        vapaana_.notify_all();
        for (PGconn* s : suljettavat) {
            PQfinish(s);
        }
    }

    std::string url_;
    std::mutex lukko_;
    std::condition_variable vapaana_;
    std::vector<PGconn*> vapaat_;
    size_t avoinna_ = 0;  // connections open, lent or free
};

// 32 bytes from /dev/urandom, as hexadecimal.
bool satunnainen_salaisuus(std::string& heksa) {
    std::ifstream lahde("/dev/urandom", std::ios::binary);
    std::string tavut(kSalaisuudenPituus, '\0');
    if (!lahde.read(tavut.data(), static_cast<std::streamsize>(tavut.size()))) {
        return false;
    }
    heksa = heksana(tavut);
    return true;
}

}  // namespace

std::unique_ptr<Varasto> palvelin_postgresql(const std::string& url, std::string& salaisuus, std::string& virhe) {
    auto varasto = std::make_unique<PgVarasto>(url);
    std::string uusi;
    if (!satunnainen_salaisuus(uusi)) {
        virhe = "cannot read /dev/urandom";
        return nullptr;
    }
    try {
        varasto->kayta([&](PGconn* y) {
            Tapahtuma tapahtuma(y);
            suorita(y, kKaavionLukko);
            PQclear(PQexec(y, "SET LOCAL client_min_messages = warning"));  // no notices of tables already there
            suorita(y, kKaavio);
            suorita(y, kParhaatJuoksuista);
            // The first server on the database makes the secret; every other one reads it.
            suorita(y, "INSERT INTO salaisuus (arvo) VALUES (decode($1, 'hex')) ON CONFLICT DO NOTHING", {{uusi}});
            const Tulos t = suorita(y, "SELECT arvo FROM salaisuus", {}, 1);
            salaisuus = t.riveja() == 1 ? t.teksti(0, 0) : std::string();
            tapahtuma.vahvista();
        });
    } catch (const std::exception& e) {
        virhe = std::string("cannot set up the database: ") + e.what();
        return nullptr;
    }
    if (salaisuus.size() != kSalaisuudenPituus) {
        virhe = "the secret in the database is not " + std::to_string(kSalaisuudenPituus) + " bytes";
        return nullptr;
    }
    return varasto;
}
