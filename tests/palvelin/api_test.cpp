// The API over real HTTP on 127.0.0.1, the server in this process on a clock the test sets: the day's seeds, runs
// made with the game's own code submitted, answered once and again, listed in order and fetched back, and every
// bad request and forged replay refused with its reason while nothing changes; each on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "palvelin/nimettomat.h"
#include "palvelin/paivat.h"
#include "palvelin/palvelin.h"
#include "palvelin/varasto.h"
#include "results/tiedosto.h"
#include "results/tulos.h"
#include "tests/palvelin/kaynnissa.h"
#include "tests/palvelin/pelaaja.h"
#include "tests/palvelin/tausta.h"
#include "tests/tuki/postgres.h"
#include "tests/tuki/tyokansio.h"

using Json = nlohmann::json;

namespace {

// Noon of 2026-12-13, UTC.
constexpr int64_t kPaiva = 20800;
constexpr int64_t kKeskipaiva = kPaiva * kVuorokausiSekunteina + 43200;

class Api : public ::testing::TestWithParam<Tausta> {
  protected:
    void SetUp() override {
        if (GetParam() == Tausta::postgresql) {
            pg_ = std::make_unique<PostgresKlusteri>(RIMPUTIN_PG_MALLI);
            ASSERT_TRUE(pg_->kaynnissa()) << pg_->virhe();
        }
        tee_sivu();
        kaynnista();
    }

    // The page's folder the server serves: its page, a few files and a folder, a folder named like the API's, and a
    // symbolic link out to the server's secret.
    void tee_sivu() {
        const std::filesystem::path sivu = kansio_.polku() / "sivu";
        std::filesystem::create_directories(sivu / "kuvat");
        std::filesystem::create_directories(sivu / "api/v1");
        const auto kirjoita = [](const std::filesystem::path& polku, const std::string& sisalto) {
            std::ofstream(polku, std::ios::binary) << sisalto;
        };
        kirjoita(sivu / "index.html", "<!doctype html><title>sivu</title>");
        kirjoita(sivu / "rimputin.js", "var Module;");
        kirjoita(sivu / "palvelija.js", "self;");
        kirjoita(sivu / "rimputin.wasm", std::string("\0asm\1\0\0\0", 8));
        kirjoita(sivu / "kuvat/kuvake.png", "\x89PNG");
        kirjoita(sivu / "api/v1/daily", "{}");
        kirjoita(kansio_.polku() / "vieras.txt", "outside");
        std::filesystem::create_symlink(kansio_.polku() / "data" / "salaisuus", sivu / "ulos.js");
        std::filesystem::create_symlink(kansio_.polku() / "vieras.txt", sivu / "vieras.txt");
    }

    void TearDown() override { sammuta(); }

    void kaynnista(Tarkastin tarkastin = {}) {
        Asetukset a;
        a.kansio = kansio_.polku() / "data";
        a.tietokanta = pg_ ? pg_->url() : "";
        a.sivu = kansio_.polku() / "sivu";
        a.kello = [this] { return nyt_.load(); };
        a.tarkastin = std::move(tarkastin);
        a.aikakatkaisu_s = aikakatkaisu_s_;
        a.lahetyksia_minuutissa = lahetyksia_minuutissa_;
        a.luota_valittajaan = luota_valittajaan_;
        palvelin_ = std::make_unique<Kaynnissa>(std::move(a));
        std::string virhe;
        ASSERT_TRUE(palvelin_->avaa(virhe)) << virhe;
        asiakas_ = palvelin_->asiakas();
    }

    void sammuta() {
        asiakas_ = nullptr;
        palvelin_.reset();
    }

    // The day's seed of the mode as the server tells it.
    uint32_t siemen(uint32_t muoto) {
        const auto res = asiakas_->Get("/api/v1/daily");
        EXPECT_TRUE(res);
        return Json::parse(res->body)["modes"][muoto - 1]["seed"].get<uint32_t>();
    }

    httplib::Result laheta(const std::string& tavut) {
        return asiakas_->Post("/api/v1/runs", tavut, "application/octet-stream");
    }

    Json taulu(const std::string& paiva, uint32_t muoto) {
        const auto res = asiakas_->Get("/api/v1/leaderboard?date=" + paiva + "&mode=" + std::to_string(muoto));
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        return Json::parse(res->body);
    }

    Tyokansio kansio_{"palvelin", false};
    std::unique_ptr<PostgresKlusteri> pg_;
    int aikakatkaisu_s_ = kAikakatkaisuSekunteina;
    uint32_t lahetyksia_minuutissa_ = kLahetyksiaMinuutissa;
    bool luota_valittajaan_ = false;
    std::atomic<int64_t> nyt_{kKeskipaiva};
    std::unique_ptr<Kaynnissa> palvelin_;
    httplib::Client* asiakas_ = nullptr;  // the running server's
};

TEST_P(Api, TheDayGivesFiveSeedsThatStayForTheDayAndChangeWithIt) {
    const auto res = asiakas_->Get("/api/v1/daily");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const Json paiva = Json::parse(res->body);
    EXPECT_EQ(paiva["date"], "2026-12-13");
    EXPECT_EQ(paiva["seconds_left"], 43200);
    ASSERT_EQ(paiva["modes"].size(), 5u);
    std::set<uint32_t> siemenet;
    // The secret is the data folder's, or the database's, where another server on it finds the same one.
    std::string salaisuus, virhe;
    if (pg_) {
        ASSERT_TRUE(palvelin_postgresql(pg_->url(), salaisuus, virhe)) << virhe;
    } else {
        ASSERT_TRUE(palvelin_salaisuus(kansio_.polku() / "data", salaisuus, virhe)) << virhe;
    }
    for (uint32_t m = 1; m <= 5; ++m) {
        EXPECT_EQ(paiva["modes"][m - 1]["mode"], m);
        const uint32_t s = paiva["modes"][m - 1]["seed"];
        EXPECT_EQ(s, palvelin_paivan_siemen(salaisuus, kPaiva, m));
        siemenet.insert(s);
    }
    EXPECT_EQ(siemenet.size(), 5u);

    nyt_ = kKeskipaiva + 43199;  // the day's last second
    EXPECT_EQ(siemen(3), paiva["modes"][2]["seed"]);
    nyt_ = kKeskipaiva + 43200;  // the next day
    const Json huomenna = Json::parse(asiakas_->Get("/api/v1/daily")->body);
    EXPECT_EQ(huomenna["date"], "2026-12-14");
    EXPECT_EQ(huomenna["seconds_left"], 86400);
    EXPECT_NE(huomenna["modes"][2]["seed"], paiva["modes"][2]["seed"]);

    // A server started again on the same folder keeps the secret and so the seeds.
    nyt_ = kKeskipaiva;
    sammuta();
    kaynnista();
    EXPECT_EQ(siemen(1), paiva["modes"][0]["seed"]);
}

TEST_P(Api, ARunIsRecordedOnceAndItsReplayComesBack) {
    const std::string tavut = koepelaaja::pelaa(1, siemen(1), "\xC4ij\xE4", 2);  // Äijä in Windows-1252
    ASSERT_FALSE(tavut.empty());
    const Tarkastus tarkastus = uusinta_tarkasta(tavut);
    ASSERT_TRUE(tarkastus.kelpaa) << tarkastus.syy;

    const auto eka = laheta(tavut);
    ASSERT_TRUE(eka);
    ASSERT_EQ(eka->status, 201) << eka->body;
    const Json vastaus = Json::parse(eka->body);
    EXPECT_EQ(vastaus["name"], "\xC3\x84ij\xC3\xA4");
    EXPECT_EQ(vastaus["mode"], 1);
    EXPECT_EQ(vastaus["date"], "2026-12-13");
    EXPECT_EQ(vastaus["time_ms"], tarkastus.aika);
    EXPECT_EQ(vastaus["rank"], 1);
    EXPECT_EQ(vastaus["status"], "ranked");
    const std::string id = vastaus["id"];
    EXPECT_EQ(id.size(), 16u);
    // The runs are one SQLite file of the data folder, written through its write-ahead log; with PostgreSQL the
    // server writes no folder at all.
    if (pg_) {
        EXPECT_FALSE(std::filesystem::exists(kansio_.polku() / "data"));
    } else {
        EXPECT_TRUE(std::filesystem::is_regular_file(kansio_.polku() / "data" / "rimputin.sqlite"));
        EXPECT_TRUE(std::filesystem::is_regular_file(kansio_.polku() / "data" / "rimputin.sqlite-wal"));
    }

    // The same bytes again, also after a restart: the first answer, word for word.
    const auto toka = laheta(tavut);
    ASSERT_TRUE(toka);
    EXPECT_EQ(toka->status, 200);
    EXPECT_EQ(toka->body, eka->body);
    sammuta();
    kaynnista();
    const auto kolmas = laheta(tavut);
    ASSERT_TRUE(kolmas);
    EXPECT_EQ(kolmas->status, 200);
    EXPECT_EQ(kolmas->body, eka->body);

    const auto uusinta = asiakas_->Get("/api/v1/runs/" + id + "/replay");
    ASSERT_TRUE(uusinta);
    EXPECT_EQ(uusinta->status, 200);
    EXPECT_EQ(uusinta->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(uusinta->body, tavut);
    EXPECT_EQ(taulu("2026-12-13", 1)["runs"].size(), 1u);
}

TEST_P(Api, TheListHoldsEachPlayersBestFastestFirstAndNoFlaggedRun) {
    const uint32_t s = siemen(1);
    // A pause of p passes after each step: the more, the slower. The same pace gives the same time.
    const struct {
        const char* nimi;
        uint32_t tauko;
        bool varina;
        Json sija;
        const char* tila;
    } lahetykset[] = {
        {"Bee", 2, false, 1, "ranked"},        {"Aaa", 3, false, 2, "ranked"},
        {"Aaa", 4, false, nullptr, "ranked"},  // slower than his own best: not on the list
        {"Cee", 5, false, 3, "ranked"},        {"Dee", 2, false, 2, "ranked"},  // as fast as Bee, later
        {"Kone", 0, true, nullptr, "flagged"},
    };
    std::vector<uint32_t> ajat;
    for (const auto& l : lahetykset) {
        const auto res = laheta(koepelaaja::pelaa(1, s, l.nimi, l.tauko, l.varina));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 201) << res->body;
        const Json vastaus = Json::parse(res->body);
        EXPECT_EQ(vastaus["rank"], l.sija) << l.nimi << " " << l.tauko;
        EXPECT_EQ(vastaus["status"], l.tila) << l.nimi;
        ajat.push_back(vastaus["time_ms"]);
    }
    EXPECT_LT(ajat[5], ajat[0]) << "the program is the fastest of all";

    const Json lista = taulu("2026-12-13", 1);
    EXPECT_EQ(lista["date"], "2026-12-13");
    EXPECT_EQ(lista["mode"], 1);
    const Json& rivit = lista["runs"];
    ASSERT_EQ(rivit.size(), 4u);
    const char* nimet[] = {"Bee", "Dee", "Aaa", "Cee"};
    const uint32_t odotetut[] = {ajat[0], ajat[4], ajat[1], ajat[3]};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rivit[i]["rank"], i + 1);
        EXPECT_EQ(rivit[i]["name"], nimet[i]);
        EXPECT_EQ(rivit[i]["time_ms"], odotetut[i]);
        const auto uusinta = asiakas_->Get("/api/v1/runs/" + rivit[i]["id"].get<std::string>() + "/replay");
        ASSERT_TRUE(uusinta);
        EXPECT_EQ(uusinta_tarkasta(uusinta->body).nimi, nimet[i]);
    }
    EXPECT_TRUE(taulu("2026-12-13", 2)["runs"].empty());
    EXPECT_TRUE(taulu("2026-12-12", 1)["runs"].empty());
}

TEST_P(Api, YesterdaysMazeIsTakenOnlyForItsGraceAfterMidnight) {
    const uint32_t eilinen = siemen(4);
    nyt_ = (kPaiva + 1) * kVuorokausiSekunteina + kArmonaikaSekunteina - 1;
    const auto ajoissa = laheta(koepelaaja::pelaa(4, eilinen, "Ajoissa", 1));
    ASSERT_TRUE(ajoissa);
    ASSERT_EQ(ajoissa->status, 201) << ajoissa->body;
    EXPECT_EQ(Json::parse(ajoissa->body)["date"], "2026-12-13");
    nyt_ = (kPaiva + 1) * kVuorokausiSekunteina + kArmonaikaSekunteina;
    const auto myohassa = laheta(koepelaaja::pelaa(4, eilinen, "Myohassa", 1));
    ASSERT_TRUE(myohassa);
    EXPECT_EQ(myohassa->status, 422) << myohassa->body;
    EXPECT_EQ(taulu("2026-12-13", 4)["runs"].size(), 1u);
}

TEST_P(Api, BadRequestsAreRefusedWithTheirReason) {
    const std::string iso(kUusinnanKokoEnintaan + 1, 'R');
    const struct {
        const char* menetelma;
        std::string polku;
        std::string runko;
        const char* tyyppi;
        int tila;
        const char* syy;
    } tapaukset[] = {
        {"GET", "/api/v1/leaderboard", "", "", 400, "needs date=YYYY-MM-DD and mode"},
        {"GET", "/api/v1/leaderboard?date=2026-12-13", "", "", 400, "needs date"},
        {"GET", "/api/v1/leaderboard?date=2026-13-01&mode=1", "", "", 400, "real date"},
        {"GET", "/api/v1/leaderboard?date=2026-02-29&mode=1", "", "", 400, "real date"},
        {"GET", "/api/v1/leaderboard?date=13.12.2026&mode=1", "", "", 400, "real date"},
        {"GET", "/api/v1/leaderboard?date=2026-12-13&mode=0", "", "", 400, "mode must be a number from 1 to 5"},
        {"GET", "/api/v1/leaderboard?date=2026-12-13&mode=6", "", "", 400, "mode must be"},
        {"GET", "/api/v1/leaderboard?date=2026-12-13&mode=-1", "", "", 400, "mode must be"},
        {"GET", "/api/v1/leaderboard?date=2026-12-13&mode=1x", "", "", 400, "mode must be"},
        {"GET", "/api/v1/leaderboard?date=2026-12-13&mode=99999999999999999999", "", "", 400, "mode must be"},
        {"POST", "/api/v1/runs", "{\"replay\": 1}", "application/json", 415, "Content-Type application/octet-stream"},
        {"POST", "/api/v1/runs", "", "application/octet-stream", 400, "holds no replay"},
        {"POST", "/api/v1/runs", "hello", "application/octet-stream", 400, "cannot read the replay: not a replay"},
        {"POST", "/api/v1/runs", iso, "application/octet-stream", 413, "larger than 1048576 bytes"},
        {"GET", "/api/v1/runs/0123456789ABCDEF/replay", "", "", 400, "16 hexadecimal digits"},
        {"GET", "/api/v1/runs/0123/replay", "", "", 400, "16 hexadecimal digits"},
        {"GET", "/api/v1/runs/%2E%2E%2Fsalaisuus/replay", "", "", 404, "no such resource"},
        {"GET", "/api/v1/runs/..%2F..%2Fdata%2Fsalaisuus/replay", "", "", 404, "no such resource"},
        {"GET", "/api/v1/runs/0123456789abcdef/replay", "", "", 404, "no run with the id 0123456789abcdef"},
        {"GET", "/api/v1/../../data/salaisuus", "", "", 404, "no such resource"},
        {"GET", "/salaisuus", "", "", 404, "no such resource"},
        {"GET", "/api/v1/runs", "", "", 404, "no such resource"},
        {"DELETE", "/api/v1/runs", "", "", 404, "no such resource"},
        // The page's folder gives its own files and nothing else.
        {"GET", "/../data/salaisuus", "", "", 404, "no such resource"},
        {"GET", "/%2e%2e/data/salaisuus", "", "", 404, "no such resource"},
        {"GET", "/%2E%2E%2Fdata%2Fsalaisuus", "", "", 404, "no such resource"},
        {"GET", "/kuvat/..%2F..%2Fvieras.txt", "", "", 404, "no such resource"},
        {"GET", "/kuvat%2fkuvake.png", "", "", 404, "no such resource"},
        {"GET", "/..\\vieras.txt", "", "", 404, "no such resource"},
        {"GET", "/kuvat\\kuvake.png", "", "", 404, "no such resource"},
        {"GET", "/ulos.js", "", "", 404, "no such resource"},
        {"GET", "/vieras.txt", "", "", 404, "no such resource"},
        {"GET", "//etc/passwd", "", "", 404, "no such resource"},
        {"GET", "/" + kansio_.polku().string() + "/vieras.txt", "", "", 404, "no such resource"},
        {"GET", "/kuvat", "", "", 404, "no such resource"},
        {"GET", "/kuvat/", "", "", 404, "no such resource"},
        {"GET", "/api/v1/daily/", "", "", 404, "no such resource"},
        {"GET", "/api/v1/", "", "", 404, "no such resource"},
        {"GET", "/.", "", "", 404, "no such resource"},
        {"POST", "/index.html", "x", "application/octet-stream", 404, "no such resource"},
        {"DELETE", "/index.html", "", "", 404, "no such resource"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::string(t.menetelma) + " " + t.polku);
        httplib::Result res = std::string(t.menetelma) == "GET"    ? asiakas_->Get(t.polku)
                              : std::string(t.menetelma) == "POST" ? asiakas_->Post(t.polku, t.runko, t.tyyppi)
                                                                   : asiakas_->Delete(t.polku);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, t.tila);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        const Json virhe = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(virhe.is_object()) << res->body;
        EXPECT_NE(virhe.value("error", "").find(t.syy), std::string::npos) << res->body;
    }
}

TEST_P(Api, ThePagesFilesComeWithTheirTypesBesideTheApi) {
    const struct {
        const char* polku;
        const char* tyyppi;
        std::string sisalto;
        bool tuore;  // asked for again each time: the page and its service worker
    } tapaukset[] = {
        {"/", "text/html; charset=utf-8", "<!doctype html><title>sivu</title>", true},
        {"/index.html?seed=5", "text/html; charset=utf-8", "<!doctype html><title>sivu</title>", true},
        {"/rimputin.js", "text/javascript; charset=utf-8", "var Module;", false},
        {"/palvelija.js", "text/javascript; charset=utf-8", "self;", true},
        {"/rimputin.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8), false},
        {"/kuvat/kuvake.png", "image/png", "\x89PNG", false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.polku);
        const auto res = asiakas_->Get(t.polku);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), t.tyyppi);
        EXPECT_EQ(res->body, t.sisalto);
        EXPECT_EQ(res->get_header_value("Cache-Control"), t.tuore ? "no-cache" : "");
        EXPECT_EQ(res->get_header_value("X-Rimputin-Api"), "/api/v1/");
        const auto paa = asiakas_->Head(t.polku);
        ASSERT_TRUE(paa);
        EXPECT_EQ(paa->status, 200);
        EXPECT_EQ(paa->get_header_value("Content-Type"), t.tyyppi);
        EXPECT_TRUE(paa->body.empty());
    }
    // The API's route comes first, though the folder holds a file of the same name.
    const auto paiva = asiakas_->Get("/api/v1/daily");
    ASSERT_TRUE(paiva);
    EXPECT_EQ(Json::parse(paiva->body)["modes"].size(), 5u);
}

TEST_P(Api, ForgedReplaysAreRefusedAndLeaveNothingBehind) {
    const uint32_t s = siemen(1);
    const std::string hyva = koepelaaja::pelaa(1, s, "Huijari", 2);
    Uusinta u;
    std::string syy;
    ASSERT_TRUE(uusinta_lue(hyva, u, syy)) << syy;
    const auto muutettu = [&u](auto muutos) {
        Uusinta v = u;
        muutos(v);
        return uusinta_kirjoita(v);
    };
    const uint32_t aika = uusinta_tarkasta(hyva).aika;
    nyt_ = kKeskipaiva - kVuorokausiSekunteina;
    const uint32_t eilinen = siemen(1);
    nyt_ = kKeskipaiva + kVuorokausiSekunteina;
    const uint32_t huominen = siemen(1);
    nyt_ = kKeskipaiva;
    const struct {
        const char* mika;
        std::string tavut;
        int tila;
        const char* syy;
    } tapaukset[] = {
        {"yesterday's maze at noon", koepelaaja::pelaa(1, eilinen, "Huijari", 2), 422, "not today's maze of mode 1"},
        {"tomorrow's maze", koepelaaja::pelaa(1, huominen, "Huijari", 2), 422, "not today's maze of mode 1"},
        {"another mode's seed", koepelaaja::pelaa(1, siemen(2), "Huijari", 2), 422, "not today's maze of mode 1"},
        {"a seed of no day", koepelaaja::pelaa(1, s ^ 1, "Huijari", 2), 422, "not today's maze"},
        {"the time edited", muutettu([&](Uusinta& v) {
             v.tietue = muotoile_tietueet("Sokkelo1.top", 1, {Tulos{v.nimi, aika - 500}});
         }),
         422, "does not prove its record: the claimed record is not the one the game gives"},
        {"the name edited", muutettu([](Uusinta& v) { v.nimi = "Mestari"; }), 422, "does not prove its record"},
        {"an arrow turned back", muutettu([](Uusinta& v) {
             size_t i = v.jaksot.size() / 2;
             while (v.jaksot[i].nuolet == 0) {
                 ++i;
             }
             const unsigned n = v.jaksot[i].nuolet;
             v.jaksot[i].nuolet = static_cast<uint8_t>(((n & 5u) << 1) | ((n & 10u) >> 1));
         }),
         422, "does not prove its record"},
        {"the last pass's arrow changed", muutettu([](Uusinta& v) { v.jaksot.back().nuolet ^= kNuoletKaikki; }), 422,
         "the game never ends"},
        {"passes squeezed", muutettu([](Uusinta& v) { v.jaksot[v.jaksot.size() / 2].vali = 20; }), 422,
         "closer than the game's loop runs them"},
        {"a mode that is none", muutettu([](Uusinta& v) { v.muoto = 9; }), 422, "no game mode numbered 9"},
        {"cut short", hyva.substr(0, hyva.size() - 4), 400, "cut short"},
        {"cut in the header", hyva.substr(0, 10), 400, "cut short"},
        {"a byte after the end", hyva + "!", 400, "bytes after the end"},
        {"another magic", "RIMX" + hyva.substr(4), 400, "not a replay"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.mika);
        ASSERT_FALSE(t.tavut.empty());
        const auto res = laheta(t.tavut);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, t.tila) << res->body;
        EXPECT_NE(Json::parse(res->body).value("error", "").find(t.syy), std::string::npos) << res->body;
    }
    EXPECT_TRUE(taulu("2026-12-13", 1)["runs"].empty());
    EXPECT_TRUE(taulu("2026-12-12", 1)["runs"].empty());
    // The good one still goes in: none of the refusals stood in its way.
    const auto res = laheta(hyva);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201) << res->body;
}

// A raw connection to the server, closed at the end of its scope.
class Yhteys {
  public:
    explicit Yhteys(int portti) : kahva_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in osoite{};
        osoite.sin_family = AF_INET;
        osoite.sin_port = htons(static_cast<uint16_t>(portti));
        osoite.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        yhdistetty_ = connect(kahva_, reinterpret_cast<sockaddr*>(&osoite), sizeof osoite) == 0;
    }
    ~Yhteys() { close(kahva_); }
    Yhteys(const Yhteys&) = delete;
    Yhteys& operator=(const Yhteys&) = delete;

    bool yhdistetty() const { return yhdistetty_; }
    void laheta(const std::string& tavut) {
        ASSERT_EQ(send(kahva_, tavut.data(), tavut.size(), MSG_NOSIGNAL), static_cast<ssize_t>(tavut.size()));
    }
    // Reads until the server closes the connection, for at most 'raja'; how long that took, or none.
    std::optional<std::chrono::milliseconds> suljettu(std::chrono::milliseconds raja) {
        const auto alku = std::chrono::steady_clock::now();
        char pala[512];
        for (;;) {
            const auto kulunut =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - alku);
            pollfd odotus{kahva_, POLLIN, 0};
            if (kulunut >= raja || poll(&odotus, 1, static_cast<int>((raja - kulunut).count())) <= 0) {
                return std::nullopt;
            }
            if (recv(kahva_, pala, sizeof pala, 0) <= 0) {
                return kulunut;
            }
        }
    }

  private:
    int kahva_;
    bool yhdistetty_ = false;
};

TEST_P(Api, ASlowClientIsCutOffAtTheTimeOutWhileOthersAreServed) {
    sammuta();
    aikakatkaisu_s_ = 1;
    kaynnista();
    const std::string alku = "POST /api/v1/runs HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const struct {
        const char* mika;
        std::string tavut;
    } tapaukset[] = {
        {"says nothing", ""},
        {"stops in the headers", alku},
        {"stops in the body", alku + "Content-Type: application/octet-stream\r\nContent-Length: 1000\r\n\r\nRIMU"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.mika);
        Yhteys hidas(palvelin_->portti());
        ASSERT_TRUE(hidas.yhdistetty());
        hidas.laheta(t.tavut);
        const auto paiva = asiakas_->Get("/api/v1/daily");  // meanwhile another client is answered
        ASSERT_TRUE(paiva);
        EXPECT_EQ(paiva->status, 200);
        const auto kesto = hidas.suljettu(std::chrono::milliseconds(8000));
        ASSERT_TRUE(kesto) << "the server kept the connection open";
        EXPECT_LT(kesto->count(), 4000);
    }
    EXPECT_TRUE(taulu("2026-12-13", 1)["runs"].empty());
}

TEST_P(Api, ACrashingCheckIsARefusalAndTheServerGoesOn) {
    sammuta();
    kaynnista([](std::string_view) -> Tarkastus { std::abort(); });
    const auto res = laheta(koepelaaja::pelaa(1, siemen(1), "Kaataja", 2));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 422);
    EXPECT_NE(res->body.find("the check failed without an answer"), std::string::npos) << res->body;
    const auto paiva = asiakas_->Get("/api/v1/daily");
    ASSERT_TRUE(paiva);
    EXPECT_EQ(paiva->status, 200);
    EXPECT_TRUE(taulu("2026-12-13", 1)["runs"].empty());
}

// An anonymous run is answered and listed without its name; its replay, given out under the stand-in name, still
// checks out and holds nothing of the real one; and the player's best counts once among their anonymous runs, apart
// from the same name's named runs.
TEST_P(Api, AnAnonymousRunKeepsNoNameAndCountsOnceForItsPlayer) {
    const uint32_t s = siemen(1);
    auto nimetta = [this](const std::string& tavut, const std::string& arvo = "1") {
        return asiakas_->Post("/api/v1/runs?anonymous=" + arvo, tavut, "application/octet-stream");
    };
    const std::string nopea = koepelaaja::pelaa(1, s, "Salainen", 2);
    const auto eka = nimetta(nopea);
    ASSERT_TRUE(eka);
    ASSERT_EQ(eka->status, 201) << eka->body;
    const Json vastaus = Json::parse(eka->body);
    EXPECT_TRUE(vastaus["name"].is_null());
    EXPECT_EQ(vastaus["rank"], 1);
    const auto hitaampi = nimetta(koepelaaja::pelaa(1, s, "Salainen", 4));
    ASSERT_EQ(hitaampi->status, 201) << hitaampi->body;
    EXPECT_TRUE(Json::parse(hitaampi->body)["rank"].is_null()) << "slower than the same player's anonymous best";
    ASSERT_EQ(nimetta(koepelaaja::pelaa(1, s, "Toinen", 3))->status, 201);
    ASSERT_EQ(laheta(koepelaaja::pelaa(1, s, "Salainen", 5))->status, 201);
    // The same bytes again, named this time: the first answer.
    EXPECT_EQ(nimetta(nopea, "0")->body, eka->body);
    for (const char* huono : {"yes", "", "2"}) {
        const auto res = nimetta(koepelaaja::pelaa(1, s, "Kolmas", 2), huono);
        EXPECT_EQ(res->status, 400) << huono;
        EXPECT_NE(res->body.find("anonymous must be 1"), std::string::npos) << res->body;
    }

    const Json rivit = taulu("2026-12-13", 1)["runs"];
    ASSERT_EQ(rivit.size(), 3u) << rivit.dump();
    EXPECT_TRUE(rivit[0]["name"].is_null());
    EXPECT_EQ(rivit[0]["id"], vastaus["id"]);
    EXPECT_TRUE(rivit[1]["name"].is_null());
    EXPECT_EQ(rivit[2]["name"], "Salainen");
    const auto uusinta = asiakas_->Get("/api/v1/runs/" + vastaus["id"].get<std::string>() + "/replay");
    ASSERT_EQ(uusinta->status, 200);
    EXPECT_EQ(uusinta->body.find("Salainen"), std::string::npos);
    const Tarkastus t = uusinta_tarkasta(uusinta->body);
    EXPECT_TRUE(t.kelpaa) << t.syy;
    EXPECT_EQ(t.nimi, kNimetonNimi);
    EXPECT_EQ(t.aika, vastaus["time_ms"]);
}

// Each address may send so many runs a minute for checking; one more waits, told how long. A run sent before is
// answered regardless, the bucket fills again with time, and behind a trusted proxy the address is its X-Real-IP.
TEST_P(Api, RunsFromOneAddressAreLimitedAMinute) {
    sammuta();
    lahetyksia_minuutissa_ = 3;
    kaynnista();
    const uint32_t s = siemen(2);
    const std::string eka = koepelaaja::pelaa(2, s, "Yksi", 1);
    ASSERT_EQ(laheta(eka)->status, 201);
    EXPECT_EQ(laheta("ei uusinta")->status, 400) << "a refused run counts too";
    ASSERT_EQ(laheta(koepelaaja::pelaa(2, s, "Kaksi", 1))->status, 201);
    const std::string neljas = koepelaaja::pelaa(2, s, "Nelja", 1);
    const auto liikaa = laheta(neljas);
    ASSERT_EQ(liikaa->status, 429) << liikaa->body;
    EXPECT_EQ(liikaa->get_header_value("Retry-After"), "20");
    EXPECT_NE(liikaa->body.find("too many runs from one address: 3 a minute; try again in 20 s"), std::string::npos)
        << liikaa->body;
    EXPECT_EQ(laheta(eka)->status, 200) << "a run sent before is answered";
    // Another X-Real-IP is the same address unless the server trusts a proxy in front of it.
    const httplib::Headers muualta = {{"X-Real-IP", "192.0.2.7"}};
    EXPECT_EQ(asiakas_->Post("/api/v1/runs", muualta, neljas, "application/octet-stream")->status, 429);
    nyt_ += 19;
    EXPECT_EQ(laheta(neljas)->status, 429);
    nyt_ += 1;
    EXPECT_EQ(laheta(neljas)->status, 201);
    EXPECT_EQ(taulu(palvelin_paiva_tekstina(kPaiva), 2)["runs"].size(), 3u);

    sammuta();
    luota_valittajaan_ = true;
    kaynnista();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(laheta("ei uusinta")->status, 400);
    }
    EXPECT_EQ(laheta("ei uusinta")->status, 429);
    EXPECT_EQ(asiakas_->Post("/api/v1/runs", muualta, "ei uusinta", "application/octet-stream")->status, 400)
        << "the proxy's client has a bucket of its own";
}

// Runs sent at the same time go to the disk together: each distinct one is recorded once with its place, copies of
// one replay sent at once all get the first answer, and the list read before, between and after follows them.
TEST_P(Api, RunsSentAtOnceAreRecordedOnceEachAndTheListFollows) {
    const uint32_t s = siemen(1);
    EXPECT_TRUE(taulu("2026-12-13", 1)["runs"].empty());
    std::vector<std::string> juoksut;
    for (int i = 0; i < 12; ++i) {
        juoksut.push_back(koepelaaja::pelaa(1, s, "Samaan " + std::to_string(i), 1 + i % 4));
    }
    for (int i = 0; i < 4; ++i) {
        juoksut.push_back(juoksut[0]);
    }
    std::vector<std::pair<int, std::string>> vastaukset(juoksut.size());
    std::vector<std::thread> lahettajat;
    for (size_t i = 0; i < juoksut.size(); ++i) {
        lahettajat.emplace_back([&, i] {
            httplib::Client oma("127.0.0.1", palvelin_->portti());
            oma.set_read_timeout(10, 0);
            const auto res = oma.Post("/api/v1/runs", juoksut[i], "application/octet-stream");
            vastaukset[i] = res ? std::make_pair(res->status, res->body) : std::make_pair(0, std::string());
        });
    }
    for (std::thread& t : lahettajat) {
        t.join();
    }
    std::map<std::string, std::string> ensimmaiset;  // id: the 201's body
    for (size_t i = 0; i < juoksut.size(); ++i) {
        ASSERT_TRUE(vastaukset[i].first == 201 || vastaukset[i].first == 200) << vastaukset[i].second;
        const Json j = Json::parse(vastaukset[i].second);
        EXPECT_FALSE(j["rank"].is_null()) << j.dump();
        if (vastaukset[i].first == 201) {
            EXPECT_TRUE(ensimmaiset.emplace(j["id"], vastaukset[i].second).second) << "one 201 a replay";
        }
    }
    ASSERT_EQ(ensimmaiset.size(), 12u);
    for (size_t i = 12; i < juoksut.size(); ++i) {
        EXPECT_EQ(vastaukset[i].second, ensimmaiset[Json::parse(vastaukset[i].second)["id"]]);
    }
    const Json rivit = taulu("2026-12-13", 1)["runs"];
    ASSERT_EQ(rivit.size(), 12u);
    for (size_t i = 1; i < rivit.size(); ++i) {
        EXPECT_LE(rivit[i - 1]["time_ms"], rivit[i]["time_ms"]);
        EXPECT_EQ(rivit[i]["rank"], i + 1);
    }
    // One more, the slowest of all: the list read again has it last.
    const auto hidas = laheta(koepelaaja::pelaa(1, s, "Viimeinen", 9));
    ASSERT_EQ(hidas->status, 201);
    EXPECT_EQ(Json::parse(hidas->body)["rank"], 13);
    EXPECT_EQ(taulu("2026-12-13", 1)["runs"].back()["name"], "Viimeinen");
}

// A data folder from before the list of each player's best was kept beside the runs gets that list made from its
// runs at the start, the same list as before.
TEST_P(Api, AnOlderFolderGetsItsListMadeFromItsRuns) {
    const uint32_t s = siemen(5);
    for (const auto& [nimi, tauko] : {std::pair{"Vanha", 2}, {"Vanha", 1}, {"Toinen", 3}}) {
        ASSERT_EQ(laheta(koepelaaja::pelaa(5, s, nimi, tauko))->status, 201);
    }
    const Json ennen = taulu("2026-12-13", 5);
    ASSERT_EQ(ennen["runs"].size(), 2u);
    sammuta();
    if (pg_) {
        PGconn* yhteys = PQconnectdb(pg_->url().c_str());
        PGresult* tulos = PQexec(yhteys, "DROP TABLE parhaat");
        EXPECT_EQ(PQresultStatus(tulos), PGRES_COMMAND_OK) << PQerrorMessage(yhteys);
        PQclear(tulos);
        PQfinish(yhteys);
    } else {
        sqlite3* yhteys = nullptr;
        ASSERT_EQ(sqlite3_open((kansio_.polku() / "data" / "rimputin.sqlite").c_str(), &yhteys), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(yhteys, "DROP TABLE parhaat", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(yhteys);
    }
    kaynnista();
    EXPECT_EQ(taulu("2026-12-13", 5), ennen);
}

// The fields of a process's /proc/PID/stat after its name: its state first, then its parent; empty when it is gone.
std::string tila_ja_vanhempi(pid_t pid) {
    std::ifstream tiedosto("/proc/" + std::to_string(pid) + "/stat");
    std::string rivi;
    std::getline(tiedosto, rivi);
    const size_t loppu = rivi.rfind(") ");
    return loppu == std::string::npos ? std::string() : rivi.substr(loppu + 2);
}

// The live processes this process forked from its own program: the server's replay workers (not PostgreSQL's).
std::vector<pid_t> tyolaiset() {
    std::vector<pid_t> pidit;
    const std::filesystem::path oma = std::filesystem::read_symlink("/proc/self/exe");
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string nimi = e.path().filename().string();
        if (nimi.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = std::stoi(nimi);
        std::istringstream kentat(tila_ja_vanhempi(pid));
        std::string tila;
        pid_t vanhempi = 0;
        std::error_code ec;
        if (kentat >> tila >> vanhempi && vanhempi == getpid() && tila != "Z" &&
            std::filesystem::read_symlink(e.path() / "exe", ec) == oma) {
            pidit.push_back(pid);
        }
    }
    return pidit;
}

// Whether the process has ended (a zombie its parent has not yet reaped, or gone).
bool kuollut(pid_t pid) {
    const std::string kentat = tila_ja_vanhempi(pid);
    return kentat.empty() || kentat[0] == 'Z' || kentat[0] == 'X';
}

// The health route answers ok while the database answers and the workers run, counts against no limit, and workers
// killed from outside are started again, so that no run is refused for them.
TEST_P(Api, HealthIsOkWhileTheDatabaseAnswersAndKilledWorkersAreReplaced) {
    sammuta();
    lahetyksia_minuutissa_ = 1;
    kaynnista();
    for (int i = 0; i < 3; ++i) {
        const auto res = asiakas_->Get("/healthz");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(Json::parse(res->body), Json({{"status", "ok"}}));
    }
    // Killed between two runs, and then again between two health checks.
    for (int kerta = 0; kerta < 2; ++kerta) {
        SCOPED_TRACE(kerta);
        const std::vector<pid_t> ennen = tyolaiset();
        ASSERT_FALSE(ennen.empty());
        for (const pid_t pid : ennen) {
            ASSERT_EQ(kill(pid, SIGKILL), 0);
        }
        for (const pid_t pid : ennen) {
            while (!kuollut(pid)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (kerta == 0) {
            const auto res = laheta(koepelaaja::pelaa(1, siemen(1), "Sitkea", 2));
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 201) << "the health checks used none of the address's runs, and a dead worker "
                                           "refuses no run: "
                                        << res->body;
        } else {
            const auto res = asiakas_->Get("/healthz");
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200) << res->body;
        }
        const std::vector<pid_t> jalkeen = tyolaiset();
        EXPECT_EQ(jalkeen.size(), ennen.size());
        for (const pid_t pid : jalkeen) {
            EXPECT_EQ(std::count(ennen.begin(), ennen.end(), pid), 0) << "a new worker in each place";
        }
    }
}

// PostgreSQL stopped under the server: a run and a list not kept are a 503 to try again after, the health route
// tells it, a list kept is still given unless the server itself recorded a run on it since; back up, everything is
// answered again and the run refused meanwhile goes in.
// A database the server reaches over the network: PostgreSQL only, as SQLite is a file of the server's own and never
// out of reach.
class ApiPostgresql : public Api {};

TEST_P(ApiPostgresql, ADatabaseDownIsA503WhileListsKeptAreStillGiven) {
    const uint32_t s1 = siemen(1), s3 = siemen(3);
    ASSERT_EQ(laheta(koepelaaja::pelaa(1, s1, "Ennen", 2))->status, 201);
    const Json kept = taulu("2026-12-13", 1);
    ASSERT_EQ(kept["runs"].size(), 1u);
    EXPECT_TRUE(taulu("2026-12-13", 3)["runs"].empty());
    ASSERT_EQ(laheta(koepelaaja::pelaa(3, s3, "Ennen", 2))->status, 201);  // the kept list of mode 3 is old now

    pg_->pysayta();
    const std::string myohemmin = koepelaaja::pelaa(1, s1, "Odottaja", 3);
    const auto lista = asiakas_->Get("/api/v1/leaderboard?date=2026-12-13&mode=1");
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->status, 200) << lista->body;
    EXPECT_EQ(Json::parse(lista->body), kept);
    const struct {
        const char* mika;
        std::function<httplib::Result()> pyynto;
    } poissa[] = {
        {"a run", [&] { return laheta(myohemmin); }},
        {"a list not kept", [&] { return asiakas_->Get("/api/v1/leaderboard?date=2026-12-13&mode=2"); }},
        {"a list a run was recorded on", [&] { return asiakas_->Get("/api/v1/leaderboard?date=2026-12-13&mode=3"); }},
        {"a replay",
         [&] { return asiakas_->Get("/api/v1/runs/" + kept["runs"][0]["id"].get<std::string>() + "/replay"); }},
        {"a registration",
         [&] { return asiakas_->Post("/api/v1/players", R"({"name": "Uusi"})", "application/json"); }},
    };
    for (const auto& p : poissa) {
        SCOPED_TRACE(p.mika);
        const auto res = p.pyynto();
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 503) << res->body;
        EXPECT_EQ(res->get_header_value("Retry-After"), std::to_string(kTietokannanOdotusSekunteina));
        EXPECT_EQ(Json::parse(res->body, nullptr, false).value("error", ""),
                  "the database cannot be reached; try again in 5 s")
            << res->body;
    }
    const auto terveys = asiakas_->Get("/healthz");
    ASSERT_TRUE(terveys);
    EXPECT_EQ(terveys->status, 503);
    EXPECT_EQ(Json::parse(terveys->body),
              Json({{"status", "unavailable"}, {"reason", "the database does not answer"}}));
    EXPECT_EQ(asiakas_->Get("/api/v1/daily")->status, 200) << "what needs no database is served";

    ASSERT_TRUE(pg_->kaynnista_uudelleen()) << pg_->virhe();
    EXPECT_EQ(asiakas_->Get("/healthz")->status, 200);
    const auto res = laheta(myohemmin);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201) << res->body;
    EXPECT_EQ(taulu("2026-12-13", 1)["runs"].size(), 2u);
    EXPECT_EQ(taulu("2026-12-13", 3)["runs"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, Api, ::testing::Values(Tausta::sqlite, Tausta::postgresql),
                         [](const auto& tieto) { return tausta_nimi(tieto.param); });
INSTANTIATE_TEST_SUITE_P(, ApiPostgresql, ::testing::Values(Tausta::postgresql),
                         [](const auto& tieto) { return tausta_nimi(tieto.param); });

}  // namespace
