// Two rimputin-palvelin programs on one PostgreSQL database: the same day's seeds from both, one run for a replay
// sent to both at once with the same answer from each, connections that break opened again and a database that is
// down an error answer; and both behind nginx with the project's own configuration,
// runs spread over the two landing on one list that each server and nginx give alike.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/palvelin/pelaaja.h"
#include "tests/tuki/palvelinohjelma.h"
#include "tests/tuki/postgres.h"
#include "tests/tuki/tyokansio.h"
#include "tests/tuki/vapaa_portti.h"

using Json = nlohmann::json;

namespace {

struct Vastaus {
    int tila = -1;  // -1: no answer
    std::string runko;
    std::string palvelin;  // which server nginx gave it to
};

Vastaus hae(int portti, const std::string& polku) {
    httplib::Client asiakas("127.0.0.1", portti);
    asiakas.set_read_timeout(20, 0);
    const auto res = asiakas.Get(polku);
    return res ? Vastaus{res->status, res->body, res->get_header_value("X-Rimputin-Palvelin")} : Vastaus{};
}

Vastaus laheta(int portti, const std::string& tavut) {
    httplib::Client asiakas("127.0.0.1", portti);
    asiakas.set_read_timeout(20, 0);
    const auto res = asiakas.Post("/api/v1/runs", tavut, "application/octet-stream");
    return res ? Vastaus{res->status, res->body, res->get_header_value("X-Rimputin-Palvelin")} : Vastaus{};
}

// The day's date and seeds as the server at the port tells them (not the seconds left, which move on).
Json paiva(int portti) {
    const Vastaus v = hae(portti, "/api/v1/daily");
    EXPECT_EQ(v.tila, 200) << v.runko;
    Json j = Json::parse(v.runko, nullptr, false);
    if (j.is_object()) {
        j.erase("seconds_left");
    }
    return j;
}

Json lista(int portti, const std::string& pvm) {
    const Vastaus v = hae(portti, "/api/v1/leaderboard?date=" + pvm + "&mode=1");
    EXPECT_EQ(v.tila, 200) << v.runko;
    return Json::parse(v.runko, nullptr, false);
}

// A PostgreSQL cluster and two servers on it, started at once on the fresh database: one makes the tables and the
// secret while the other waits for it and reads them.
class KaksiPalvelinta : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pg_.kaynnissa()) << pg_.virhe();
        // The same database under both of its URL schemes.
        const std::string url = pg_.url();
        ASSERT_EQ(url.rfind("postgresql://", 0), 0u) << url;
        a_ = std::make_unique<Palvelinohjelma>(std::vector<std::string>{"--db", url});
        b_ = std::make_unique<Palvelinohjelma>(std::vector<std::string>{"--db", "postgres://" + url.substr(13)});
        ASSERT_GT(a_->portti(), 0);
        ASSERT_GT(b_->portti(), 0);
        const Json paiva_a = paiva(a_->portti());
        ASSERT_TRUE(paiva_a.contains("modes")) << paiva_a;
        EXPECT_EQ(paiva_a, paiva(b_->portti()));
        pvm_ = paiva_a["date"];
        siemen_ = paiva_a["modes"][0]["seed"];
    }

    PostgresKlusteri pg_{RIMPUTIN_PG_MALLI};
    std::unique_ptr<Palvelinohjelma> a_, b_;
    std::string pvm_;
    uint32_t siemen_ = 0;
};

TEST_F(KaksiPalvelinta, AReplaySentToBothAtOnceIsOneRunWithOneAnswer) {
    std::set<std::string> idt;
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string tavut = koepelaaja::pelaa(1, siemen_, "Kaksoset" + std::to_string(i), 2 + i);
        ASSERT_FALSE(tavut.empty());
        Vastaus a, b;
        std::atomic<bool> lahto{false};
        std::thread toinen([&] {
            while (!lahto) {
            }
            b = laheta(b_->portti(), tavut);
        });
        lahto = true;
        a = laheta(a_->portti(), tavut);
        toinen.join();
        EXPECT_EQ(std::multiset<int>({a.tila, b.tila}), std::multiset<int>({200, 201})) << a.runko << "\n" << b.runko;
        EXPECT_EQ(a.runko, b.runko);
        idt.insert(Json::parse(a.runko).value("id", ""));
    }
    const Json taulu = lista(a_->portti(), pvm_);
    EXPECT_EQ(taulu, lista(b_->portti(), pvm_));
    std::set<std::string> listalla;
    for (const Json& r : taulu["runs"]) {
        listalla.insert(r["id"].get<std::string>());
    }
    EXPECT_EQ(listalla, idt);
    EXPECT_EQ(taulu["runs"].size(), 4u);
}

TEST_F(KaksiPalvelinta, ABrokenConnectionIsOpenedAgainAndADatabaseDownIsAnErrorAnswer) {
    ASSERT_EQ(lista(a_->portti(), pvm_)["runs"].size(), 0u);
    ASSERT_EQ(lista(b_->portti(), pvm_)["runs"].size(), 0u);
    // The database ends the servers' connections: the next request opens another one.
    PGconn* yhteys = PQconnectdb(pg_.url().c_str());
    PGresult* tulos = PQexec(yhteys,
                             "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                             "WHERE application_name = 'rimputin-palvelin'");
    ASSERT_EQ(PQresultStatus(tulos), PGRES_TUPLES_OK) << PQerrorMessage(yhteys);
    EXPECT_GE(std::stoi(PQgetvalue(tulos, 0, 0)), 2);
    PQclear(tulos);
    PQfinish(yhteys);
    const Vastaus eka = laheta(a_->portti(), koepelaaja::pelaa(1, siemen_, "Sitkea", 2));
    EXPECT_EQ(eka.tila, 201) << eka.runko;
    EXPECT_EQ(lista(b_->portti(), pvm_)["runs"].size(), 1u);

    // The database down: an answer to try again, also for the list, which changed since this server made it, and
    // what needs no database is still served.
    pg_.pysayta();
    const std::string toinen = koepelaaja::pelaa(1, siemen_, "Sinnikas", 3);
    for (const Vastaus& v :
         {laheta(a_->portti(), toinen), hae(a_->portti(), "/api/v1/leaderboard?date=" + pvm_ + "&mode=1")}) {
        EXPECT_EQ(v.tila, 503);
        EXPECT_EQ(Json::parse(v.runko, nullptr, false).value("error", ""),
                  "the database cannot be reached; try again in 5 s")
            << v.runko;
    }
    EXPECT_EQ(paiva(a_->portti())["date"], pvm_);

    // Up again: the second server, whose connections all broke meanwhile unused, answers at once too.
    ASSERT_TRUE(pg_.kaynnista_uudelleen()) << pg_.virhe();
    const Json taulu = lista(b_->portti(), pvm_);
    EXPECT_EQ(taulu["runs"].size(), 1u) << taulu;
    const Vastaus uusi = laheta(b_->portti(), toinen);
    EXPECT_EQ(uusi.tila, 201) << uusi.runko;
    EXPECT_EQ(lista(a_->portti(), pvm_)["runs"].size(), 2u);
}

bool kuuntelee(int portti) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in o{};
    o.sin_family = AF_INET;
    o.sin_port = htons(static_cast<uint16_t>(portti));
    o.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool yhdistyi = connect(s, reinterpret_cast<sockaddr*>(&o), sizeof o) == 0;
    close(s);
    return yhdistyi;
}

// nginx in front of the two servers: palvelin/nginx.conf inside a main configuration of its own folder (its pid,
// its error log, its temporary files), on a free port of 127.0.0.1, each answer telling which server gave it. One
// process, no workers, so that it dies with the test whatever kills the test.
class Nginx {
  public:
    Nginx(const std::filesystem::path& kansio, int portti_a, int portti_b) : kansio_(kansio) {
        std::ifstream lahde(RIMPUTIN_NGINX_ASETUKSET);
        std::stringstream s;
        s << lahde.rdbuf();
        std::string palvelimet = s.str();
        const struct {
            std::string mika, miksi;
        } vaihdot[] = {
            {"server 127.0.0.1:8081 ", "server 127.0.0.1:" + std::to_string(portti_a) + " "},
            {"server 127.0.0.1:8082 ", "server 127.0.0.1:" + std::to_string(portti_b) + " "},
            {"proxy_pass http://rimputin;",
             "proxy_pass http://rimputin;\n        add_header X-Rimputin-Palvelin $upstream_addr always;"},
        };
        for (const auto& v : vaihdot) {
            const size_t i = palvelimet.find(v.mika);
            if (i == std::string::npos) {
                virhe_ = "palvelin/nginx.conf has no '" + v.mika + "'";
                return;
            }
            palvelimet.replace(i, v.mika.size(), v.miksi);
        }
        const std::string k = kansio_.string();
        for (int yritys = 0; yritys < 3 && pid_ < 0; ++yritys) {
            portti_ = vapaa_portti();
            std::string omat = palvelimet;
            const size_t i = omat.find("listen 80;");
            if (i == std::string::npos) {
                virhe_ = "palvelin/nginx.conf has no 'listen 80;'";
                return;
            }
            omat.replace(i, 10, "listen 127.0.0.1:" + std::to_string(portti_) + ";");
            std::ofstream(kansio_ / "nginx.conf")
                << "daemon off;\nmaster_process off;\npid " << k << "/nginx.pid;\nerror_log " << k
                << "/error.log warn;\nevents { worker_connections 64; }\nhttp {\n    access_log off;\n"
                << "    client_body_temp_path " << k << "/body;\n    proxy_temp_path " << k << "/proxy;\n"
                << "    fastcgi_temp_path " << k << "/fastcgi;\n    uwsgi_temp_path " << k << "/uwsgi;\n"
                << "    scgi_temp_path " << k << "/scgi;\n"
                << omat << "}\n";
            kaynnista();
        }
    }
    ~Nginx() {
        if (pid_ > 0) {
            kill(pid_, SIGQUIT);
            if (odota(std::chrono::seconds(10)) < 0) {
                kill(pid_, SIGKILL);
                odota(std::chrono::seconds(10));
            }
        }
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    int portti() const { return pid_ > 0 ? portti_ : -1; }
    std::string virhe() const {
        std::ifstream loki(kansio_ / "error.log");
        std::stringstream s;
        s << loki.rdbuf();
        return virhe_ + "\n" + s.str();
    }

  private:
    void kaynnista() {
        const std::string ohjelma = std::filesystem::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
        const std::string prefix = kansio_.string() + "/", asetukset = (kansio_ / "nginx.conf").string(),
                          loki = (kansio_ / "error.log").string();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execlp(ohjelma.c_str(), "nginx", "-p", prefix.c_str(), "-c", asetukset.c_str(), "-e", loki.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto raja = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < raja) {
            if (odota(std::chrono::milliseconds(0)) >= 0) {
                virhe_ = "nginx ended";  // most likely its port was taken meanwhile: another one
                return;
            }
            if (kuuntelee(portti_)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        virhe_ = "nginx did not listen in 10 s";
    }

    // The wait status once nginx has ended within 'raja', else -1.
    int odota(std::chrono::milliseconds raja) {
        const auto loppu = std::chrono::steady_clock::now() + raja;
        int tila = 0;
        for (;;) {
            if (waitpid(pid_, &tila, WNOHANG) == pid_) {
                pid_ = -1;
                return tila;
            }
            if (std::chrono::steady_clock::now() >= loppu) {
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::filesystem::path kansio_;
    pid_t pid_ = -1;
    int portti_ = -1;
    std::string virhe_;
};

TEST_F(KaksiPalvelinta, BehindNginxRunsLandOnBothServersAndOneList) {
    const Tyokansio kansio("nginx", false);
    const Nginx nginx(kansio.polku(), a_->portti(), b_->portti());
    ASSERT_GT(nginx.portti(), 0) << nginx.virhe();
    const std::string osoite_a = "127.0.0.1:" + std::to_string(a_->portti()),
                      osoite_b = "127.0.0.1:" + std::to_string(b_->portti());
    EXPECT_EQ(paiva(nginx.portti()), paiva(a_->portti()));

    // Six players through nginx, which takes turns between the servers.
    std::vector<std::string> tavut;
    std::vector<Vastaus> vastaukset;
    std::set<std::string> palvelimet, idt;
    for (uint32_t i = 0; i < 6; ++i) {
        tavut.push_back(koepelaaja::pelaa(1, siemen_, "Nginx" + std::to_string(i), 2 + i % 3));
        vastaukset.push_back(laheta(nginx.portti(), tavut.back()));
        const Vastaus& v = vastaukset.back();
        ASSERT_EQ(v.tila, 201) << v.runko << nginx.virhe();
        palvelimet.insert(v.palvelin);
        idt.insert(Json::parse(v.runko)["id"].get<std::string>());
    }
    EXPECT_EQ(palvelimet, std::set<std::string>({osoite_a, osoite_b}));

    // One list, the same from each server and through nginx, with every run on it.
    const Json taulu = lista(nginx.portti(), pvm_);
    EXPECT_EQ(taulu, lista(a_->portti(), pvm_));
    EXPECT_EQ(taulu, lista(b_->portti(), pvm_));
    std::set<std::string> listalla;
    for (const Json& r : taulu["runs"]) {
        listalla.insert(r["id"].get<std::string>());
    }
    EXPECT_EQ(listalla, idt);

    // A client that did not see its answer sends again: whichever server gets it, the first answer.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int toinen = vastaukset[i].palvelin == osoite_a ? b_->portti() : a_->portti();
        const Vastaus suoraan = laheta(toinen, tavut[i]);
        EXPECT_EQ(suoraan.tila, 200);
        EXPECT_EQ(suoraan.runko, vastaukset[i].runko);
        const Vastaus uudelleen = laheta(nginx.portti(), tavut[i]);
        EXPECT_EQ(uudelleen.tila, 200);
        EXPECT_EQ(uudelleen.runko, vastaukset[i].runko);
    }

    // nginx lets a body of 1 MiB through to the server, which reads it as no replay, and refuses one byte more
    // itself, in the servers' words.
    const Vastaus mahtuu = laheta(nginx.portti(), std::string(1048576, 'R'));
    EXPECT_EQ(mahtuu.tila, 400) << mahtuu.runko;
    EXPECT_NE(mahtuu.runko.find("cannot read the replay"), std::string::npos) << mahtuu.runko;
    const Vastaus liikaa = laheta(nginx.portti(), std::string(1048577, 'R'));
    EXPECT_EQ(liikaa.tila, 413) << liikaa.runko;
    EXPECT_EQ(Json::parse(liikaa.runko, nullptr, false).value("error", ""), "the body is larger than 1048576 bytes")
        << liikaa.runko;
}

}  // namespace
