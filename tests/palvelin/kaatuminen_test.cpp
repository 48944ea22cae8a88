// The program rimputin-palvelin itself: runs submitted by four senders at once while it is killed with SIGKILL; started
// again on the same folder or database, every run it acknowledged is there, listed and fetchable. SIGTERM stops it
// cleanly.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/palvelin/pelaaja.h"
#include "tests/palvelin/tausta.h"
#include "tests/tuki/palvelinohjelma.h"
#include "tests/tuki/postgres.h"
#include "tests/tuki/tyokansio.h"

using Json = nlohmann::json;

namespace {

class Kaatuminen : public ::testing::TestWithParam<Tausta> {};

TEST_P(Kaatuminen, EveryAcknowledgedRunSurvivesSigkill) {
    const Tyokansio kansio("palvelin-kaatuminen", false);
    std::unique_ptr<PostgresKlusteri> pg;
    std::vector<std::string> valinnat = {"--data", (kansio.polku() / "data").string()};
    if (GetParam() == Tausta::postgresql) {
        pg = std::make_unique<PostgresKlusteri>(RIMPUTIN_PG_MALLI);
        ASSERT_TRUE(pg->kaynnissa()) << pg->virhe();
        valinnat = {"--db", pg->url()};
    }
    valinnat.insert(valinnat.end(), {"--runs-per-minute", "0"});  // all the senders share one address
    auto ohjelma = std::make_unique<Palvelinohjelma>(valinnat);
    ASSERT_GT(ohjelma->portti(), 0);
    httplib::Client asiakas("127.0.0.1", ohjelma->portti());
    const auto paiva = asiakas.Get("/api/v1/daily");
    ASSERT_TRUE(paiva);
    const uint32_t siemen = Json::parse(paiva->body)["modes"][0]["seed"];
    // Four senders at once, so that runs share their commits as under a real load.
    constexpr int kLahettajia = 4, kKullakin = 15;
    std::vector<std::string> uusinnat;
    for (int i = 0; i < kLahettajia * kKullakin; ++i) {
        uusinnat.push_back(koepelaaja::pelaa(1, siemen, "Pelaaja" + std::to_string(i), 2 + i % 3));
    }

    // Each sender submits its share one after another until the server is gone; the ids of the runs that got
    // their 201.
    std::mutex lukko;
    std::vector<std::pair<std::string, std::string>> kuitatut;  // (id, date)
    std::atomic<size_t> lahetetty{0};
    std::vector<std::thread> lahettajat;
    for (int l = 0; l < kLahettajia; ++l) {
        lahettajat.emplace_back([&, l] {
            httplib::Client lahetys("127.0.0.1", ohjelma->portti());
            lahetys.set_read_timeout(10, 0);
            for (int i = l; i < kLahettajia * kKullakin; i += kLahettajia) {
                const auto res = lahetys.Post("/api/v1/runs", uusinnat[i], "application/octet-stream");
                if (!res) {
                    return;
                }
                ++lahetetty;
                if (res->status == 201) {
                    const Json j = Json::parse(res->body);
                    const std::lock_guard<std::mutex> lk(lukko);
                    kuitatut.emplace_back(j["id"], j["date"]);
                }
            }
        });
    }
    const auto raja = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lahetetty < 20 && std::chrono::steady_clock::now() < raja) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const int tila = ohjelma->lopeta(SIGKILL);
    for (std::thread& t : lahettajat) {
        t.join();
    }
    EXPECT_TRUE(WIFSIGNALED(tila) && WTERMSIG(tila) == SIGKILL);
    ASSERT_GE(kuitatut.size(), 20u);
    ASSERT_LT(lahetetty.load(), uusinnat.size()) << "the server was killed in the middle of the submissions";

    ohjelma = std::make_unique<Palvelinohjelma>(valinnat);
    ASSERT_GT(ohjelma->portti(), 0);
    httplib::Client uusi("127.0.0.1", ohjelma->portti());
    std::set<std::string> listalla;
    for (const std::string& pvm : {kuitatut.front().second, kuitatut.back().second}) {
        const auto lista = uusi.Get("/api/v1/leaderboard?date=" + pvm + "&mode=1");
        ASSERT_TRUE(lista);
        const Json taulu = Json::parse(lista->body);
        for (const Json& r : taulu["runs"]) {
            listalla.insert(r["id"].get<std::string>());
        }
    }
    size_t tallessa = 0;
    for (const auto& [id, pvm] : kuitatut) {
        const auto res = uusi.Get("/api/v1/runs/" + id + "/replay");
        ASSERT_TRUE(res);
        const bool loytyi = res->status == 200 && uusinta_tarkasta(res->body).kelpaa && listalla.count(id) == 1;
        EXPECT_TRUE(loytyi) << id;
        tallessa += loytyi ? 1 : 0;
    }
    std::printf("acknowledged %zu, present after SIGKILL %zu\n", kuitatut.size(), tallessa);

    const int loppu = ohjelma->lopeta(SIGTERM);
    EXPECT_TRUE(WIFEXITED(loppu) && WEXITSTATUS(loppu) == 0) << "SIGTERM stops the server cleanly";
}

INSTANTIATE_TEST_SUITE_P(, Kaatuminen, ::testing::Values(Tausta::sqlite, Tausta::postgresql),
                         [](const auto& tieto) { return tausta_nimi(tieto.param); });

}  // namespace
