// The daily maze's server under load on 127.0.0.1: the program itself, its runs in a fresh folder (SQLite), then in
// a PostgreSQL cluster of its own, the per-address limit lifted. First distinct true runs of the day's maze submitted
// over several connections at once, each checked by the server (the submissions a second, p50 and p99); then the
// day's list read by wrk (the reads a second, p50 and p99). A bounded run: so many runs, so many seconds.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/palvelin/pelaaja.h"
#include "tests/tuki/palvelinohjelma.h"
#include "tests/tuki/postgres.h"
#include "tests/tuki/tyokansio.h"

using Json = nlohmann::json;
using Kello = std::chrono::steady_clock;

namespace {

constexpr size_t kJuoksuja = 3000;  // runs submitted
constexpr size_t kYhteyksia = 8;    // connections submitting at once
constexpr int kLukuSekunteja = 5;   // wrk's run
constexpr int kLukuYhteyksia = 32;  // wrk's connections

double prosenttipiste(std::vector<double> ajat, double osuus) {
    std::sort(ajat.begin(), ajat.end());
    return ajat.empty() ? 0 : ajat[std::min(ajat.size() - 1, static_cast<size_t>(osuus * ajat.size()))];
}

// wrk's figures: the requests a second and the latency at 50 % and 99 %, as printed with --latency.
void lue_wrk(const std::string& tuloste, const char* nimi) {
    const size_t jakauma = tuloste.find("Latency Distribution");
    auto arvo = [&tuloste, jakauma](const std::string& avain) -> std::string {
        const size_t i = tuloste.find(avain, avain.back() == '%' && jakauma != std::string::npos ? jakauma : 0);
        if (i == std::string::npos) {
            return "?";
        }
        const size_t alku = tuloste.find_first_not_of(" \t", i + avain.size());
        return tuloste.substr(alku, tuloste.find_first_of(" \t\n", alku) - alku);
    };
    std::printf("%s: leaderboard reads (wrk, %d connections, %d s): %s/s, p50 %s, p99 %s; non-2xx %s\n", nimi,
                kLukuYhteyksia, kLukuSekunteja, arvo("Requests/sec:").c_str(), arvo("50%").c_str(), arvo("99%").c_str(),
                tuloste.find("Non-2xx") == std::string::npos ? "0" : arvo("responses:").c_str());
}

// One back end's run: the server started on it, the submissions, the reads. False when a run was refused or
// the server did not start.
bool kuormita(const char* nimi, std::vector<std::string> valinnat) {
    valinnat.insert(valinnat.end(), {"--runs-per-minute", "0"});
    Palvelinohjelma ohjelma(valinnat);
    if (ohjelma.portti() <= 0) {
        std::fprintf(stderr, "palvelin_kuorma: the server on %s did not start\n", nimi);
        return false;
    }
    httplib::Client asiakas("127.0.0.1", ohjelma.portti());
    const auto paiva = asiakas.Get("/api/v1/daily");
    if (!paiva || paiva->status != 200) {
        std::fprintf(stderr, "palvelin_kuorma: no day from the server\n");
        return false;
    }
    const Json paivan = Json::parse(paiva->body);
    const uint32_t siemen = paivan["modes"][0]["seed"];
    const std::string pvm = paivan["date"];

    // Distinct players on the day's maze of mode 1, at three paces.
    std::vector<std::string> juoksut;
    for (size_t i = 0; i < kJuoksuja; ++i) {
        juoksut.push_back(koepelaaja::pelaa(1, siemen, "Kuorma " + std::to_string(i), 1 + i % 3));
    }

    std::atomic<size_t> seuraava{0}, hylatyt{0};
    std::vector<std::vector<double>> ajat(kYhteyksia);
    const auto alku = Kello::now();
    std::vector<std::thread> lahettajat;
    for (size_t k = 0; k < kYhteyksia; ++k) {
        lahettajat.emplace_back([&, k] {
            httplib::Client yhteys("127.0.0.1", ohjelma.portti());
            yhteys.set_read_timeout(30, 0);
            yhteys.set_keep_alive(true);
            yhteys.set_tcp_nodelay(true);  // the body goes with its head, as a browser sends a small request
            for (size_t i; (i = seuraava++) < juoksut.size();) {
                const auto ennen = Kello::now();
                const auto res = yhteys.Post("/api/v1/runs", juoksut[i], "application/octet-stream");
                ajat[k].push_back(std::chrono::duration<double, std::milli>(Kello::now() - ennen).count());
                if (!res || res->status != 201) {
                    ++hylatyt;
                }
            }
        });
    }
    for (std::thread& t : lahettajat) {
        t.join();
    }
    const double kesto = std::chrono::duration<double>(Kello::now() - alku).count();
    std::vector<double> kaikki;
    for (const auto& a : ajat) {
        kaikki.insert(kaikki.end(), a.begin(), a.end());
    }
    std::printf("%s: verified submissions (%zu runs, %zu connections): %.0f/s, p50 %.2fms, p99 %.2fms; not 201: %zu\n",
                nimi, juoksut.size(), kYhteyksia, juoksut.size() / kesto, prosenttipiste(kaikki, 0.5),
                prosenttipiste(kaikki, 0.99), hylatyt.load());

    // wrk for a second first, unmeasured, then the run measured.
    auto lue = [&](int sekunteja) {
        const std::string komento = "wrk -t2 -c" + std::to_string(kLukuYhteyksia) + " -d" + std::to_string(sekunteja) +
                                    "s --latency 'http://127.0.0.1:" + std::to_string(ohjelma.portti()) +
                                    "/api/v1/leaderboard?date=" + pvm + "&mode=1'";
        std::string tuloste;
        if (FILE* wrk = popen(komento.c_str(), "r")) {
            char puskuri[4096];
            for (size_t n; (n = fread(puskuri, 1, sizeof puskuri, wrk)) > 0;) {
                tuloste.append(puskuri, n);
            }
            pclose(wrk);
        }
        return tuloste;
    };
    lue(1);
    lue_wrk(lue(kLukuSekunteja), nimi);
    const auto lista = asiakas.Get("/api/v1/leaderboard?date=" + pvm + "&mode=1");
    std::printf("%s: a list read is %zu bytes (%zu places)\n", nimi, lista ? lista->body.size() : 0,
                lista ? Json::parse(lista->body)["runs"].size() : 0);
    return hylatyt == 0;
}

}  // namespace

// Both back ends: SQLite in a fresh folder, then PostgreSQL in a cluster of its own that syncs every commit.
int main() {
    const Tyokansio kansio("palvelin-kuorma", false);
    bool kelpasi = kuormita("sqlite", {"--data", (kansio.polku() / "data").string()});
    const PostgresKlusteri pg({}, true);
    if (!pg.kaynnissa()) {
        std::fprintf(stderr, "palvelin_kuorma: PostgreSQL did not start: %s\n", pg.virhe().c_str());
        return 1;
    }
    kelpasi = kuormita("postgresql", {"--db", pg.url()}) && kelpasi;
    return kelpasi ? 0 : 1;
}
