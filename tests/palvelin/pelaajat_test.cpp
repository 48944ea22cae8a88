// Players over real HTTP on 127.0.0.1, the server in this process on a clock the test sets, and the operator's
// commands run by the program itself on the same data: names taken once however they are written, tokens kept only
// as digests, pairing and revoking devices, a rename holding the old name, the limits, and hidden runs leaving the
// list; each on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "palvelin/paivat.h"
#include "palvelin/palvelin.h"
#include "palvelin/tiiviste.h"
#include "tests/palvelin/kaynnissa.h"
#include "tests/palvelin/pelaaja.h"
#include "tests/palvelin/tausta.h"
#include "tests/tuki/postgres.h"
#include "tests/tuki/tyokansio.h"

using Json = nlohmann::json;

namespace {

constexpr int64_t kKeskipaiva = 20800 * kVuorokausiSekunteina + 43200;  // noon of 2026-12-13, UTC

// What the program printed and how it ended.
struct Tuloste {
    int tila = -1;
    std::string ulos, virheet;
};

class Pelaajat : public ::testing::TestWithParam<Tausta> {
  protected:
    void SetUp() override {
        if (GetParam() == Tausta::postgresql) {
            pg_ = std::make_unique<PostgresKlusteri>(RIMPUTIN_PG_MALLI);
            ASSERT_TRUE(pg_->kaynnissa()) << pg_->virhe();
        }
        kaynnista();
    }

    void TearDown() override { sammuta(); }

    void kaynnista() {
        Asetukset a;
        a.kansio = kansio_.polku() / "data";
        a.tietokanta = pg_ ? pg_->url() : "";
        a.kello = [this] { return nyt_.load(); };
        a.rekisterointeja_minuutissa = rekisterointeja_;
        a.parituksia_minuutissa = parituksia_;
        palvelin_ = std::make_unique<Kaynnissa>(std::move(a));
        std::string virhe;
        ASSERT_TRUE(palvelin_->avaa(virhe)) << virhe;
        asiakas_ = palvelin_->asiakas();
    }

    void sammuta() {
        asiakas_ = nullptr;
        palvelin_.reset();
    }

    httplib::Result rekisteroi(const std::string& nimi) {
        return asiakas_->Post("/api/v1/players", Json{{"name", nimi}}.dump(), "application/json");
    }
    // A new player's answer; the test stops when the name is not taken.
    Json pelaaja(const std::string& nimi) {
        const auto res = rekisteroi(nimi);
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 201) << res->body;
        return Json::parse(res->body);
    }
    static httplib::Headers tunnus(const std::string& t) { return {{"Authorization", "Bearer " + t}}; }
    httplib::Result mina(const std::string& t) { return asiakas_->Get("/api/v1/players/me", tunnus(t)); }
    httplib::Result koodi(const std::string& t) {
        return asiakas_->Post("/api/v1/players/me/devices", tunnus(t), "", "application/json");
    }
    httplib::Result paritu(const std::string& koodi) {
        return asiakas_->Post("/api/v1/players/pair", Json{{"code", koodi}}.dump(), "application/json");
    }
    httplib::Result nimea(const std::string& t, const std::string& nimi) {
        return asiakas_->Put("/api/v1/players/me/name", tunnus(t), Json{{"name", nimi}}.dump(), "application/json");
    }
    static std::string virhe(const httplib::Result& res) {
        const Json j = Json::parse(res->body, nullptr, false);
        return j.is_object() ? j.value("error", "") : "";
    }

    // rimputin-palvelin --data DIR (or --db URL) admin ARGS..., run to its end.
    Tuloste yllapito(const std::vector<std::string>& komento) {
        std::vector<std::string> argv = {RIMPUTIN_PALVELIN_OHJELMA};
        if (pg_) {
            argv.insert(argv.end(), {"--db", pg_->url()});
        } else {
            argv.insert(argv.end(), {"--data", (kansio_.polku() / "data").string()});
        }
        argv.push_back("admin");
        argv.insert(argv.end(), komento.begin(), komento.end());
        std::vector<char*> osoittimet;
        for (std::string& s : argv) {
            osoittimet.push_back(s.data());
        }
        osoittimet.push_back(nullptr);
        const std::string ulos = (kansio_.polku() / "ulos").string(), virheet = (kansio_.polku() / "virheet").string();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(open(ulos.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            dup2(open(virheet.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            execv(osoittimet[0], osoittimet.data());
            _exit(127);
        }
        Tuloste t;
        int tila = 0;
        waitpid(pid, &tila, 0);
        t.tila = WIFEXITED(tila) ? WEXITSTATUS(tila) : -1;
        const auto lue = [](const std::string& polku) {
            std::ostringstream s;
            s << std::ifstream(polku).rdbuf();
            return s.str();
        };
        t.ulos = lue(ulos);
        t.virheet = lue(virheet);
        return t;
    }

    // The first column of a query's rows, read from the database itself.
    std::vector<std::string> sarake(const std::string& kysely) {
        std::vector<std::string> arvot;
        if (pg_) {
            PGconn* yhteys = PQconnectdb(pg_->url().c_str());
            PGresult* tulos = PQexec(yhteys, kysely.c_str());
            EXPECT_EQ(PQresultStatus(tulos), PGRES_TUPLES_OK) << PQerrorMessage(yhteys);
            for (int i = 0; i < PQntuples(tulos); ++i) {
                arvot.push_back(PQgetvalue(tulos, i, 0));
            }
            PQclear(tulos);
            PQfinish(yhteys);
            return arvot;
        }
        sqlite3* yhteys = nullptr;
        EXPECT_EQ(sqlite3_open((kansio_.polku() / "data" / "rimputin.sqlite").c_str(), &yhteys), SQLITE_OK);
        sqlite3_stmt* lause = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(yhteys, kysely.c_str(), -1, &lause, nullptr), SQLITE_OK) << sqlite3_errmsg(yhteys);
        while (sqlite3_step(lause) == SQLITE_ROW) {
            arvot.push_back(reinterpret_cast<const char*>(sqlite3_column_text(lause, 0)));
        }
        sqlite3_finalize(lause);
        sqlite3_close(yhteys);
        return arvot;
    }

    Tyokansio kansio_{"pelaajat", false};
    std::unique_ptr<PostgresKlusteri> pg_;
    uint32_t rekisterointeja_ = 0, parituksia_ = 0;  // no limits unless a test sets them
    std::atomic<int64_t> nyt_{kKeskipaiva};
    std::unique_ptr<Kaynnissa> palvelin_;
    httplib::Client* asiakas_ = nullptr;  // the running server's
};

// One name a player, however it is written: case, accents and the spaces around it make no other name. Names that
// do not show, or that the game cannot write, are refused with the reason; the token is shown once and kept only as
// its SHA-256.
TEST_P(Pelaajat, ANameIsTakenOnceHoweverItIsWritten) {
    const struct {
        const char* kuvaus;
        std::string runko;
        int tila;
        const char* syy;  // a part of the error, or for a 201 the name as shown
    } kTapaukset[] = {
        {"fine", R"({"name": "\u00c4ij\u00e4"})", 201, "\xC3\x84ij\xC3\xA4"},
        {"in lower case", R"({"name": "\u00e4ij\u00e4"})", 409, "the name \xC3\xA4ij\xC3\xA4 is taken"},
        {"in capitals without accents", R"({"name": "AIJA"})", 409, "the name AIJA is taken"},
        {"a space before", R"({"name": " \u00c4ij\u00e4"})", 409, "the name \xC3\x84ij\xC3\xA4 is taken"},
        {"a no-break space after", R"({"name": "\u00c4ij\u00e4\u00a0"})", 409, "is taken"},
        {"other accents", R"({"name": "\u00c0\u00cfj\u00e5"})", 409, "is taken"},
        {"a soft hyphen inside", R"({"name": "\u00c4i\u00adj\u00e4"})", 422, "soft hyphen"},
        {"DEL", R"({"name": "\u00c4ij\u00e4\u007f"})", 422, "control character (0x7F)"},
        {"the C1 control 0x81", R"({"name": "\u00c4ij\u0081\u00e4"})", 422, "control character (0x81)"},
        {"the C1 control 0x9D", R"({"name": "\u009d\u00c4ij\u00e4"})", 422, "control character (0x9D)"},
        {"a tab", R"({"name": "\u00c4ij\t\u00e4"})", 422, "control character (0x09)"},
        {"empty", R"({"name": ""})", 422, "the name is empty"},
        {"only spaces", R"({"name": " \u00a0 "})", 422, "the name is empty"},
        {"17 characters", R"({"name": "Seitsem\u00e4ntoista!!"})", 422, "longer than 16 characters"},
        {"16 characters with spaces around", R"({"name": "  Kuusitoista_mer "})", 201, "Kuusitoista_mer"},
        {"not in Windows-1252", R"({"name": "\u0100ija"})", 422, "cannot show"},
        {"an emoji", R"({"name": "x\ud83d\ude00"})", 422, "cannot show"},
        {"not JSON", "name=Aija", 400, "{\"name\": \"...\"}"},
        {"a number for a name", R"({"name": 5})", 400, "{\"name\": \"...\"}"},
    };
    std::vector<std::string> tunnukset;
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const auto res = asiakas_->Post("/api/v1/players", t.runko, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, t.tila) << res->body;
        const Json j = Json::parse(res->body);
        if (t.tila != 201) {
            EXPECT_NE(virhe(res).find(t.syy), std::string::npos) << res->body;
            continue;
        }
        EXPECT_EQ(j["name"], t.syy);
        const std::string tunnus = j["token"];
        EXPECT_EQ(tunnus.size(), 64u);
        EXPECT_EQ(tunnus.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(j["player"].get<std::string>().size(), 16u);
        const auto oma = mina(tunnus);
        ASSERT_EQ(oma->status, 200) << oma->body;
        EXPECT_EQ(Json::parse(oma->body)["name"], t.syy);
        EXPECT_EQ(Json::parse(oma->body)["player"], j["player"]);
        tunnukset.push_back(tunnus);
    }
    ASSERT_EQ(tunnukset.size(), 2u);
    // Two players, each with one device: the server holds the tokens' digests and not the tokens.
    EXPECT_EQ(sarake("SELECT nimi FROM pelaajat ORDER BY luotu").size(), 2u);
    const std::vector<std::string> tiivisteet = sarake("SELECT tiiviste FROM laitteet");
    ASSERT_EQ(tiivisteet.size(), 2u);
    for (const std::string& tunnus : tunnukset) {
        EXPECT_NE(std::find(tiivisteet.begin(), tiivisteet.end(), palvelin_heksana(palvelin_sha256(tunnus))),
                  tiivisteet.end());
        EXPECT_EQ(std::find(tiivisteet.begin(), tiivisteet.end(), tunnus), tiivisteet.end());
    }
}

// A pairing code makes a second device's token once, within its time; each device's token can be revoked, the own
// one too, and a token missing, unknown or revoked is refused.
TEST_P(Pelaajat, APairingCodeGivesASecondDeviceOnceAndDevicesAreRevoked) {
    const Json eka = pelaaja("Pari");
    const std::string a = eka["token"];
    const auto koodi1 = koodi(a);
    ASSERT_EQ(koodi1->status, 201) << koodi1->body;
    const std::string k1 = Json::parse(koodi1->body)["code"];
    EXPECT_EQ(k1.size(), 8u);
    EXPECT_EQ(k1.find_first_not_of("23456789ABCDEFGHJKLMNPQRSTUVWXYZ"), std::string::npos) << k1;
    EXPECT_EQ(Json::parse(koodi1->body)["expires_in"], kKoodinAikaSekunteina);

    nyt_ += 5;
    std::string pieni = k1;
    for (char& c : pieni) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto pari = paritu(pieni);  // typed in lower case
    ASSERT_EQ(pari->status, 201) << pari->body;
    const Json toinen = Json::parse(pari->body);
    EXPECT_EQ(toinen["player"], eka["player"]);
    EXPECT_EQ(toinen["name"], "Pari");
    const std::string b = toinen["token"];
    EXPECT_NE(b, a);
    const auto mina_b = mina(b);
    ASSERT_EQ(mina_b->status, 200);
    const Json laitteet = Json::parse(mina_b->body)["devices"];
    ASSERT_EQ(laitteet.size(), 2u);
    EXPECT_EQ(Json::parse(mina_b->body)["device"], toinen["device"]);
    EXPECT_EQ(laitteet[0]["id"], eka["device"]);
    EXPECT_EQ(laitteet[1]["id"], toinen["device"]);
    EXPECT_EQ(laitteet[0]["created"], kKeskipaiva);
    EXPECT_EQ(laitteet[0]["last_used"], kKeskipaiva);
    EXPECT_EQ(laitteet[1]["created"], kKeskipaiva + 5);
    EXPECT_EQ(laitteet[1]["last_used"], kKeskipaiva + 5);

    const auto uudestaan = paritu(k1);
    EXPECT_EQ(uudestaan->status, 401);
    EXPECT_EQ(virhe(uudestaan), "no such pairing code (each is used once)");
    // A new code replaces the one before it; a code is good until its time is up.
    const std::string k2 = Json::parse(koodi(a)->body)["code"];
    const std::string k3 = Json::parse(koodi(a)->body)["code"];
    EXPECT_EQ(paritu(k2)->status, 401);
    nyt_ += kKoodinAikaSekunteina;
    const auto vanha = paritu(k3);
    EXPECT_EQ(vanha->status, 401);
    EXPECT_EQ(virhe(vanha), "the pairing code has expired: make a new one");
    const std::string k4 = Json::parse(koodi(a)->body)["code"];
    nyt_ += kKoodinAikaSekunteina - 1;
    const auto ajoissa = paritu(k4);
    ASSERT_EQ(ajoissa->status, 201);
    const std::string c = Json::parse(ajoissa->body)["token"];
    EXPECT_EQ(paritu("ABC")->status, 400);
    EXPECT_EQ(paritu("00000000")->status, 400) << "0 is no code's character";

    // B revoked from A: B is refused, A and C go on; then A revokes itself.
    const std::string polku = "/api/v1/players/me/devices/";
    const auto peru = asiakas_->Delete(polku + toinen["device"].get<std::string>(), tunnus(a));
    ASSERT_EQ(peru->status, 200) << peru->body;
    const auto peruttu = mina(b);
    EXPECT_EQ(peruttu->status, 401);
    EXPECT_EQ(virhe(peruttu), "the token's device was revoked");
    EXPECT_EQ(peruttu->get_header_value("WWW-Authenticate"), "Bearer");
    EXPECT_EQ(asiakas_->Delete(polku + toinen["device"].get<std::string>(), tunnus(a))->status, 404);
    EXPECT_EQ(Json::parse(mina(c)->body)["devices"].size(), 2u);
    EXPECT_EQ(asiakas_->Delete(polku + eka["device"].get<std::string>(), tunnus(a))->status, 200);
    EXPECT_EQ(mina(a)->status, 401);
    EXPECT_EQ(mina(c)->status, 200);
    // Another player's device is not one's own to revoke.
    const Json vieras = pelaaja("Vieras");
    EXPECT_EQ(asiakas_->Delete(polku + vieras["device"].get<std::string>(), tunnus(c))->status, 404);
    EXPECT_EQ(mina(vieras["token"])->status, 200);

    const auto ilman = asiakas_->Get("/api/v1/players/me");
    EXPECT_EQ(ilman->status, 401);
    EXPECT_NE(virhe(ilman).find("Authorization: Bearer"), std::string::npos);
    EXPECT_EQ(virhe(mina(std::string(64, '0'))), "unknown token");
    EXPECT_EQ(mina(c.substr(1))->status, 401) << "a token cut short";
    EXPECT_EQ(asiakas_->Get("/api/v1/players/me", {{"Authorization", "BEARER " + c}})->status, 200)
        << "the scheme's name in any case";
    EXPECT_EQ(asiakas_->Get("/api/v1/players/me", {{"Authorization", "Basic " + c}})->status, 401);
}

// A rename keeps the old name the player's for its hold: no one else takes it meanwhile, the player may take it
// back, and after the hold (or the player's next rename) it is free.
TEST_P(Pelaajat, ARenameHoldsTheOldNameForItsPlayer) {
    const std::string a = pelaaja("Vanha")["token"];
    const auto uusi = nimea(a, " Uusi ");
    ASSERT_EQ(uusi->status, 200) << uusi->body;
    EXPECT_EQ(Json::parse(uusi->body)["name"], "Uusi");
    EXPECT_EQ(Json::parse(mina(a)->body)["name"], "Uusi");
    EXPECT_EQ(rekisteroi("uusi")->status, 409);
    EXPECT_EQ(rekisteroi("VANHA")->status, 409) << "held for its player";
    const std::string b = pelaaja("Toinen")["token"];
    EXPECT_EQ(nimea(b, "v\xC3\xA4nha")->status, 409);  // vänha
    const auto huono = nimea(a, "Uu\xC2\xADsi");
    EXPECT_EQ(huono->status, 422);
    EXPECT_NE(virhe(huono).find("soft hyphen"), std::string::npos);
    EXPECT_EQ(Json::parse(mina(a)->body)["name"], "Uusi") << "a refused name changes nothing";
    EXPECT_EQ(nimea(a, "UUSI")->status, 200) << "one's own name in other letters";
    EXPECT_EQ(Json::parse(mina(a)->body)["name"], "UUSI");

    nyt_ += kVanhanNimenPidatysSekunteina - 1;
    EXPECT_EQ(rekisteroi("Vanha")->status, 409);
    nyt_ += 1;
    EXPECT_EQ(rekisteroi("Vanha")->status, 201) << "the hold is over";

    // Within its hold the player takes the old name back.
    const std::string c = pelaaja("Kolmas")["token"];
    ASSERT_EQ(nimea(c, "Neljas")->status, 200);
    nyt_ += kVanhanNimenPidatysSekunteina - 1;
    EXPECT_EQ(nimea(c, "kolmas")->status, 200);
    EXPECT_EQ(rekisteroi("Neljas")->status, 409) << "the name given up is held in turn";

    // A player holds one former name, the last one left: renaming on and on squats no names.
    const std::string d = pelaaja("Eka")["token"];
    ASSERT_EQ(nimea(d, "Toka")->status, 200);
    ASSERT_EQ(nimea(d, "Kolmos")->status, 200);
    EXPECT_EQ(rekisteroi("Toka")->status, 409);
    EXPECT_EQ(rekisteroi("Eka")->status, 201);
    const auto ilman = asiakas_->Put("/api/v1/players/me/name", Json{{"name", "X"}}.dump(), "application/json");
    EXPECT_EQ(ilman->status, 401);
}

// Registrations and pairing attempts each have their own bucket an address; a refused one counts too.
TEST_P(Pelaajat, RegistrationsAndPairingAttemptsAreLimitedAMinute) {
    sammuta();
    rekisterointeja_ = 2;
    parituksia_ = 3;
    kaynnista();
    const std::string a = pelaaja("Raja")["token"];
    EXPECT_EQ(rekisteroi("")->status, 422);
    const auto liikaa = rekisteroi("Kolmas");
    ASSERT_EQ(liikaa->status, 429) << liikaa->body;
    EXPECT_EQ(liikaa->get_header_value("Retry-After"), "30");
    EXPECT_EQ(virhe(liikaa), "too many registrations from one address: 2 a minute; try again in 30 s");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(paritu("22222222")->status, 401);
    }
    const std::string k = Json::parse(koodi(a)->body)["code"];
    const auto arvaus = paritu(k);
    EXPECT_EQ(arvaus->status, 429);
    EXPECT_EQ(arvaus->get_header_value("Retry-After"), "20");
    nyt_ += 30;
    EXPECT_EQ(rekisteroi("Kolmas")->status, 201);
    EXPECT_EQ(paritu(k)->status, 201) << "the refused attempt did not use the code";
}

// The operator's commands on the data the server runs on: a player's runs by the name's key, a hidden run gone from
// the list (its player's next best in its place), a suspended player's tokens refused, the flagged runs, and each
// action in the audit table.
TEST_P(Pelaajat, TheOperatorHidesRunsSuspendsPlayersAndEachActionIsAudited) {
    const Json aija = pelaaja("\xC3\x84ij\xC3\xA4");  // Äijä
    const std::string tunnus = aija["token"];
    pelaaja("Muu");
    const auto paiva = asiakas_->Get("/api/v1/daily");
    const uint32_t s = Json::parse(paiva->body)["modes"][0]["seed"];
    std::vector<std::string> idt;
    const struct {
        const char* nimi;  // Windows-1252
        uint32_t tauko;
        bool varina;
    } kJuoksut[] = {
        {"\xC4ij\xE4", 2, false}, {"AIJA", 3, false}, {"Muu", 4, false}, {"Muu", 5, false}, {"Kone", 0, true}};
    for (const auto& j : kJuoksut) {
        const auto res = asiakas_->Post("/api/v1/runs", koepelaaja::pelaa(1, s, j.nimi, j.tauko, j.varina),
                                        "application/octet-stream");
        ASSERT_EQ(res->status, 201) << res->body;
        idt.push_back(Json::parse(res->body)["id"]);
    }
    const auto lista = [&] {
        std::vector<std::string> rivit;
        const Json taulu = Json::parse(asiakas_->Get("/api/v1/leaderboard?date=2026-12-13&mode=1")->body);
        for (const Json& r : taulu["runs"]) {
            rivit.push_back(r["id"]);
        }
        return rivit;
    };
    ASSERT_EQ(lista(), (std::vector<std::string>{idt[0], idt[1], idt[2]}));

    const Tuloste juoksut = yllapito({"runs", "aija"});
    EXPECT_EQ(juoksut.tila, 0) << juoksut.virheet;
    EXPECT_EQ(juoksut.ulos.rfind("player " + aija["player"].get<std::string>() + "\t\xC3\x84ij\xC3\xA4\n", 0), 0u)
        << juoksut.ulos;
    EXPECT_NE(juoksut.ulos.find(idt[0]), std::string::npos);
    EXPECT_NE(juoksut.ulos.find(idt[1]), std::string::npos) << "AIJA is Äijä's name as shown";
    EXPECT_EQ(juoksut.ulos.find(idt[2]), std::string::npos);
    EXPECT_EQ(yllapito({"runs", "Nobody"}).tila, 1);

    // The list was read just now, so it is kept made: hiding a run must still take it off.
    const Tuloste piilota = yllapito({"hide", idt[0]});
    EXPECT_EQ(piilota.tila, 0) << piilota.virheet;
    const Tuloste piilota_muu = yllapito({"hide", idt[2]});
    EXPECT_EQ(piilota_muu.tila, 0) << piilota_muu.virheet;
    EXPECT_EQ(lista(), (std::vector<std::string>{idt[1], idt[3]})) << "Muu's slower run takes his place";
    EXPECT_EQ(yllapito({"hide", idt[0]}).ulos, idt[0] + " was hidden already\n");
    const Tuloste ei_ole = yllapito({"hide", "0123456789abcdef"});
    EXPECT_EQ(ei_ole.tila, 1);
    EXPECT_EQ(ei_ole.virheet, "no run with the id 0123456789abcdef\n");
    EXPECT_EQ(yllapito({"hide", "x"}).tila, 1);
    EXPECT_EQ(asiakas_->Get("/api/v1/runs/" + idt[0] + "/replay")->status, 200) << "hidden from the lists only";
    // A faster run sent after the hiding goes on the list as usual.
    const auto nopea = asiakas_->Post("/api/v1/runs", koepelaaja::pelaa(1, s, "Muu", 1), "application/octet-stream");
    ASSERT_EQ(nopea->status, 201);
    EXPECT_EQ(Json::parse(nopea->body)["rank"], 1);

    EXPECT_EQ(mina(tunnus)->status, 200);
    const Tuloste jaadyta = yllapito({"suspend", "\xC3\xA4ij\xC3\xA4"});
    EXPECT_EQ(jaadyta.tila, 0) << jaadyta.virheet;
    const auto jaadytetty = mina(tunnus);
    EXPECT_EQ(jaadytetty->status, 403);
    EXPECT_EQ(virhe(jaadytetty), "the player is suspended");
    EXPECT_EQ(nimea(tunnus, "Karkuri")->status, 403);
    EXPECT_EQ(yllapito({"suspend", "Nobody"}).tila, 1);

    const Tuloste liputetut = yllapito({"flagged"});
    EXPECT_EQ(liputetut.tila, 0);
    EXPECT_EQ(liputetut.ulos.rfind(idt[4] + "\t2026-12-13\t1\tKone\t", 0), 0u) << liputetut.ulos;
    EXPECT_EQ(std::count(liputetut.ulos.begin(), liputetut.ulos.end(), '\n'), 1);
    const Tuloste pelaajat = yllapito({"players"});
    EXPECT_NE(pelaajat.ulos.find("\t\xC3\x84ij\xC3\xA4\t"), std::string::npos);
    EXPECT_NE(pelaajat.ulos.find("suspended"), std::string::npos);
    EXPECT_EQ(std::count(pelaajat.ulos.begin(), pelaajat.ulos.end(), '\n'), 2);
    EXPECT_EQ(yllapito({"unhide", idt[0]}).tila, 2);

    // Every action above that was done, in order, and none that was refused.
    const Tuloste audit = yllapito({"audit"});
    ASSERT_EQ(audit.tila, 0);
    std::istringstream rivit(audit.ulos);
    std::vector<std::string> toimet;
    for (std::string rivi; std::getline(rivit, rivi);) {
        const size_t alku = rivi.find('\t') + 1;
        toimet.push_back(rivi.substr(alku));
    }
    const std::string kohde = "\xC3\x84ij\xC3\xA4 (" + aija["player"].get<std::string>() + ")";
    EXPECT_EQ(toimet, (std::vector<std::string>{"runs\t" + kohde, "hide\t" + idt[0], "hide\t" + idt[2],
                                                "suspend\t" + kohde, "flagged\t", "players\t"}));
}

INSTANTIATE_TEST_SUITE_P(, Pelaajat, ::testing::Values(Tausta::sqlite, Tausta::postgresql),
                         [](const auto& tieto) { return tausta_nimi(tieto.param); });

}  // namespace
