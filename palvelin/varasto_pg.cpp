// The runs in PostgreSQL through libpq: a few connections shared by the server's threads, a broken one opened again
// once, every run committed before its answer goes out, and the secret of the day's seeds kept in the database.
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "palvelin/paivat.h"
#include "palvelin/varasto.h"
#include "palvelin/varasto_sql.h"

namespace {

// Connections a server opens at most. It serves 64 connections of its clients at once (kSaikeita in palvelin.cpp),
// but a database takes far fewer: a few servers on one stay well under PostgreSQL's max_connections (100 by
// default, 60 in the tests). A request that finds none free waits for one (kVapaanOdotus).
constexpr size_t kYhteyksiaEnintaan = 8;
// How long a request waits for a free connection, and a connection for the database to answer its opening.
constexpr auto kVapaanOdotus = std::chrono::seconds(10);
constexpr const char* kAvauksenOdotus = "5";
// Taken while the tables are made, so that servers starting at once do not trip on each other's CREATE.
constexpr const char* kKaavionLukko = "SELECT pg_advisory_xact_lock(5938421759261731)";

constexpr Murre kMurre{"BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY", "BIGINT", "BOOLEAN", "BYTEA"};
// Beside the runs, the secret of the day's seeds.
constexpr const char* kSalaisuudenTaulu = R"(CREATE TABLE IF NOT EXISTS salaisuus (
    yksi BOOLEAN PRIMARY KEY DEFAULT TRUE CHECK (yksi),
    arvo BYTEA NOT NULL
);
)";
// What PostgreSQL's statements add to the shared ones: a run whose fingerprint or id is kept already (by another
// server too) is left out, and each statement tells what it did.
const std::string kLisaaUusiJuoksu = std::string(kLisaaJuoksu) + " ON CONFLICT DO NOTHING RETURNING jarjestys";
const std::string kParasListalleKerro = std::string(kParasListalle) + " RETURNING 1";

// The connection went down under a statement: the caller may try once more on a new one, and when that one goes
// down too the database cannot be reached.
struct Katkennut : TietokantaPoissa {
    using TietokantaPoissa::TietokantaPoissa;
};

// A statement's result, cleared at the end of its scope.
class PgTulos {
  public:
    explicit PgTulos(PGresult* tulos) : tulos_(tulos) {}
    PGresult* operator*() const { return tulos_; }
    ~PgTulos() { PQclear(tulos_); }
    PgTulos(PgTulos&& toinen) noexcept : tulos_(std::exchange(toinen.tulos_, nullptr)) {}
    PgTulos(const PgTulos&) = delete;
    PgTulos& operator=(const PgTulos&) = delete;
    PgTulos& operator=(PgTulos&&) = delete;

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
PgTulos suorita(PGconn* yhteys, const char* sql, const std::vector<Arvo>& arvot = {}, int tulosmuoto = 0) {
    std::vector<const char*> osoittimet;
    std::vector<int> pituudet, muodot;
    for (const Arvo& a : arvot) {
        osoittimet.push_back(a.sisalto.data());
        pituudet.push_back(static_cast<int>(a.sisalto.size()));
        muodot.push_back(a.tavuina ? 1 : 0);
    }
    PgTulos tulos(arvot.empty() && tulosmuoto == 0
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

Juoksu lue_juoksu(const PgTulos& t) {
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
    const PgTulos t = suorita(yhteys, kJuoksuTiivisteella, {{tiiviste}});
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
    const PgTulos lisatty = suorita(y, kLisaaUusiJuoksu.c_str(),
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
        const PgTulos paras = suorita(y, kParasListalleKerro.c_str(),
                                      {{juoksu.paiva}, {muoto}, {juoksu.nimi}, {aika}, {jarjestys}, {juoksu.id}});
        if (paras.riveja() == 1) {
            const PgTulos edella = suorita(y, kEdellaListalla, {{juoksu.paiva}, {muoto}, {aika}, {jarjestys}});
            sija = static_cast<uint32_t>(edella.luku(0, 0) + 1);
        }
    }
    juoksu.vastaus = vastaus(sija);
    suorita(y, kJuoksunVastaus, {{juoksu.vastaus}, {jarjestys}});
    return true;
}

// Statements on a connection within its transaction, their parameters as text.
class PgKysely final : public Kysely {
  public:
    explicit PgKysely(PGconn* yhteys) : yhteys_(yhteys) {}
    std::vector<Rivi> kysy(const char* sql, const std::vector<Parametri>& arvot) override {
        std::vector<Arvo> tekstit;
        for (const Parametri& p : arvot) {
            tekstit.push_back(
                {std::holds_alternative<int64_t>(p) ? std::to_string(std::get<int64_t>(p)) : std::get<std::string>(p)});
        }
        const PgTulos t = suorita(yhteys_, sql, tekstit);
        std::vector<Rivi> rivit;
        for (int i = 0; i < t.riveja(); ++i) {
            Rivi rivi;
            for (int j = 0; j < PQnfields(*t); ++j) {
                rivi.push_back(PQgetisnull(*t, i, j) ? std::nullopt : std::optional(t.teksti(i, j)));
            }
            rivit.push_back(std::move(rivi));
        }
        return rivit;
    }

  private:
    PGconn* yhteys_;
};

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

    void koettele() override {
        kayta([](PGconn* y) { suorita(y, "SELECT 1"); });
    }

    std::optional<Juoksu> hae_tiivisteella(const std::string& tiiviste) override {
        return kayta([&](PGconn* y) { return hae(y, tiiviste); });
    }

    std::vector<Listasija> tulostaulu(const std::string& paiva, uint32_t muoto) override {
        return kayta([&](PGconn* y) {
            const PgTulos t =
                suorita(y, kListanParhaat, {{paiva}, {std::to_string(muoto)}, {std::to_string(kTaulunPituusEnintaan)}});
            std::vector<Listasija> taulu;
            for (int i = 0; i < t.riveja(); ++i) {
                taulu.push_back({static_cast<uint32_t>(i + 1), t.teksti(i, 1), static_cast<uint32_t>(t.luku(i, 2)),
                                 t.teksti(i, 0)});
            }
            return taulu;
        });
    }

    uint64_t muutos() override {
        return kayta([&](PGconn* y) { return static_cast<uint64_t>(suorita(y, kViimeisinJarjestys).luku(0, 0)); });
    }

    std::optional<std::string> uusinta(const std::string& id) override {
        return kayta([&](PGconn* y) -> std::optional<std::string> {
            const PgTulos t = suorita(y, kUusintaIdlla, {{id}}, 1);
            if (t.riveja() == 0) {
                return std::nullopt;
            }
            return t.teksti(0, 0);  // asked for in binary: the bytes as they are
        });
    }

    void tapahtumassa(const std::function<void(Kysely&)>& tehtava) override {
        kayta([&](PGconn* y) {
            Tapahtuma tapahtuma(y);
            PgKysely kysely(y);
            tehtava(kysely);
            tapahtuma.vahvista();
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
            throw TietokantaPoissa("cannot connect to the database: " + syy);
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

// Why the URL cannot be taken, or empty: it must be one libpq reads, and hold no password, which every user of the
// machine would read in the process list; libpq takes the password from PGPASSWORD, ~/.pgpass or PGPASSFILE.
std::string url_kelpaa(const std::string& url) {
    char* syy = nullptr;
    PQconninfoOption* valinnat = PQconninfoParse(url.c_str(), &syy);
    if (valinnat == nullptr) {
        const std::string teksti = syy != nullptr ? syy : "out of memory";
        PQfreemem(syy);
        return "cannot read the database URL: " + teksti;
    }
    bool salasana = false;
    for (const PQconninfoOption* v = valinnat; v->keyword != nullptr; ++v) {
        salasana = salasana || (std::string_view(v->keyword) == "password" && v->val != nullptr && *v->val != '\0');
    }
    PQconninfoFree(valinnat);
    return salasana ? "the database URL holds a password, which every user of the machine can read in the process "
                      "list: leave it out and give it in PGPASSWORD, ~/.pgpass or the file PGPASSFILE names"
                    : "";
}

}  // namespace

std::unique_ptr<Varasto> palvelin_postgresql(const std::string& url, std::string& salaisuus, std::string& virhe) {
    virhe = url_kelpaa(url);
    if (!virhe.empty()) {
        return nullptr;
    }
    auto varasto = std::make_unique<PgVarasto>(url);
    std::string uusi;
    if (!palvelin_uusi_salaisuus(uusi, virhe)) {
        return nullptr;
    }
    try {
        varasto->kayta([&](PGconn* y) {
            Tapahtuma tapahtuma(y);
            suorita(y, kKaavionLukko);
            PQclear(PQexec(y, "SET LOCAL client_min_messages = warning"));  // no notices of tables already there
            suorita(y, (varasto_kaavio(kMurre) + kSalaisuudenTaulu).c_str());
            suorita(y, kParhaatJuoksuista);
            // The first server on the database makes the secret; every other one reads it.
            suorita(y, "INSERT INTO salaisuus (arvo) VALUES ($1) ON CONFLICT DO NOTHING", {{uusi, true}});
            const PgTulos t = suorita(y, "SELECT arvo FROM salaisuus", {}, 1);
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
