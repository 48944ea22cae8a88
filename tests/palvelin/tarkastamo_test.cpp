// The check's workers: a replay's check comes back from one whole, a check that crashes, spins or stalls is a
// refusal within its limits while the caller goes on, and a kept worker goes on or is replaced; and the rule that
// flags inhumanly dense input.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "palvelin/tarkastamo.h"
#include "tests/palvelin/pelaaja.h"
#include "util/satunnainen.h"

namespace {

TEST(Tarkastamo, TheWorkerGivesTheGamesOwnVerdict) {
    const std::string hyva = koepelaaja::pelaa(1, 4242, "Pelaaja", 2);
    ASSERT_FALSE(hyva.empty());
    const Tarkastus suoraan = uusinta_tarkasta(hyva);
    ASSERT_TRUE(suoraan.kelpaa) << suoraan.syy;
    const Tarkastus erikseen = palvelin_tarkasta_erikseen(hyva, Tyorajat{});
    EXPECT_TRUE(erikseen.kelpaa) << erikseen.syy;
    EXPECT_EQ(erikseen.aika, suoraan.aika);
    EXPECT_EQ(erikseen.muoto, 1u);

    const Tarkastus huono = palvelin_tarkasta_erikseen(hyva.substr(0, hyva.size() - 3), Tyorajat{});
    EXPECT_FALSE(huono.kelpaa);
    EXPECT_NE(huono.syy.find("cut short"), std::string::npos) << huono.syy;

    // The check's globals stay the worker's: the generator here is where it was.
    satunnainen_siemen(77);
    palvelin_tarkasta_erikseen(hyva, Tyorajat{});
    EXPECT_EQ(satunnainen_tila(), 77u);
}

TEST(Tarkastamo, AWorkerThatCrashesSpinsOrStallsIsARefusal) {
    // The CPU's second is measured with a wall-clock limit well above it, as the machine may be busy.
    const Tyorajat rajat{1, uint64_t{1} << 30, 1500};
    const Tyorajat suoritinraja{1, uint64_t{1} << 30, 20000};
    const struct {
        const char* mika;
        Tyorajat rajat;
        Tarkastin tarkastin;
        const char* syy;
    } tapaukset[] = {
        {"aborts", rajat, [](std::string_view) -> Tarkastus { std::abort(); }, "failed without an answer"},
        {"killed by a signal", rajat,
         [](std::string_view) -> Tarkastus {
             std::raise(SIGKILL);
             return {};
         },
         "failed without an answer"},
        {"spins on the CPU", suoritinraja,
         [](std::string_view) -> Tarkastus {
             std::atomic<uint64_t> kierroksia{0};
             for (;;) {
                 kierroksia.fetch_add(1, std::memory_order_relaxed);
             }
         },
         "more than 1 s of CPU"},
        {"sleeps", rajat,
         [](std::string_view) -> Tarkastus {
             for (;;) {
                 pause();
             }
         },
         "longer than 1500 ms"},
    };
    for (const auto& t : tapaukset) {
        const auto alku = std::chrono::steady_clock::now();
        const Tarkastus tulos = palvelin_tarkasta_erikseen("RIMU", t.rajat, t.tarkastin);
        const auto kesti = std::chrono::steady_clock::now() - alku;
        EXPECT_FALSE(tulos.kelpaa) << t.mika;
        EXPECT_NE(tulos.syy.find(t.syy), std::string::npos) << t.mika << ": " << tulos.syy;
        EXPECT_LT(kesti, std::chrono::milliseconds(t.rajat.seinakello_ms + 3000)) << t.mika;
    }
}

// The server's workers are kept: one goes on from replay to replay, each with the CPU limit anew, and a worker that
// crashes or spins is replaced by a new one while the next replay is checked as usual; threads asking at once
// share the workers.
TEST(Tarkastamo, KeptWorkersGoOnAndAFailedOneIsReplaced) {
    // "polta": 0.7 s of CPU, "kaadu": abort, "pyori": spin; anything else at once. Each answer names its worker.
    const Tarkastin tarkastin = [](std::string_view tavut) -> Tarkastus {
        auto suoritinaika = [] {
            rusage k{};
            getrusage(RUSAGE_SELF, &k);
            return k.ru_utime.tv_sec + k.ru_stime.tv_sec + (k.ru_utime.tv_usec + k.ru_stime.tv_usec) / 1e6;
        };
        if (tavut == "kaadu") {
            std::abort();
        }
        const double alku = suoritinaika();
        while (tavut == "pyori" || (tavut == "polta" && suoritinaika() - alku < 0.7)) {
        }
        Tarkastus t;
        t.kelpaa = true;
        t.aika = static_cast<uint32_t>(getpid());
        return t;
    };
    Tarkastamo yksi(1, Tyorajat{1, uint64_t{1} << 30, 20000}, tarkastin);
    const Tarkastus eka = yksi.tarkasta("polta");
    const Tarkastus toka = yksi.tarkasta("polta");
    ASSERT_TRUE(eka.kelpaa && toka.kelpaa) << toka.syy;
    EXPECT_EQ(toka.aika, eka.aika) << "the same worker, past a second of CPU in all";
    EXPECT_NE(yksi.tarkasta("kaadu").syy.find("failed without an answer"), std::string::npos);
    const Tarkastus uusi = yksi.tarkasta("x");
    ASSERT_TRUE(uusi.kelpaa);
    EXPECT_NE(uusi.aika, eka.aika);
    EXPECT_NE(yksi.tarkasta("pyori").syy.find("more than 1 s of CPU"), std::string::npos);
    const Tarkastus kolmas = yksi.tarkasta("x");
    ASSERT_TRUE(kolmas.kelpaa);
    EXPECT_NE(kolmas.aika, uusi.aika);

    Tarkastamo kaksi(2, Tyorajat{}, tarkastin);
    std::vector<std::thread> kysyjat;
    std::mutex lukko;
    std::set<uint32_t> tyolaiset;
    std::atomic<int> kelpasi{0};
    for (int i = 0; i < 6; ++i) {
        kysyjat.emplace_back([&] {
            for (int j = 0; j < 5; ++j) {
                const Tarkastus t = kaksi.tarkasta("x");
                kelpasi += t.kelpaa ? 1 : 0;
                const std::lock_guard<std::mutex> l(lukko);
                tyolaiset.insert(t.aika);
            }
        });
    }
    for (std::thread& t : kysyjat) {
        t.join();
    }
    EXPECT_EQ(kelpasi, 30);
    EXPECT_LE(tyolaiset.size(), 2u);
}

// Passes of the given arrows, one each.
Uusinta kierroksista(const std::vector<uint8_t>& nuolet) {
    Uusinta u;
    for (const uint8_t n : nuolet) {
        if (!u.jaksot.empty() && u.jaksot.back().nuolet == n) {
            ++u.jaksot.back().kerrat;
        } else {
            u.jaksot.push_back({36, n, 1});
        }
    }
    return u;
}

// 'vaihtoja' changes of direction, each after 'vali' - 1 passes of the same or no arrows, the gaps 'tyhja'.
std::vector<uint8_t> vaihtoja(uint32_t vaihtoja, uint32_t vali, bool tyhja, uint32_t alussa = 100) {
    std::vector<uint8_t> k(alussa, kNuoliOikea);
    uint8_t suunta = kNuoliOikea;
    for (uint32_t i = 0; i < vaihtoja; ++i) {
        suunta = suunta == kNuoliOikea ? kNuoliAlas : kNuoliOikea;
        k.push_back(suunta);
        k.insert(k.end(), vali - 1, tyhja ? 0 : suunta);
    }
    k.insert(k.end(), 100, suunta);
    return k;
}

TEST(Tarkastamo, OnlyInhumanlyDenseTurnsAreFlagged) {
    std::vector<uint8_t> napautukset(200, 0);  // the same arrow tapped on every other pass
    for (size_t i = 0; i < napautukset.size(); i += 2) {
        napautukset[i] = kNuoliVasen;
    }
    std::vector<uint8_t> kaksi_kerrallaan;  // up and up-left, a roll of two fingers, then back
    for (int i = 0; i < 100; ++i) {
        kaksi_kerrallaan.push_back(i % 2 ? kNuoliYlos : kNuoliYlos | kNuoliVasen);
    }
    const struct {
        const char* mika;
        std::vector<uint8_t> nuolet;
        bool liputettu;
    } tapaukset[] = {
        {"a turn every pass", vaihtoja(40, 1, false), true},
        {"a turn every other pass, as a program takes a winding corridor", vaihtoja(40, 2, false), true},
        {"a turn every third pass, with the arrows let go between", vaihtoja(40, 3, true), false},
        {"21 turns on 57 passes", vaihtoja(21, 2, false), true},
        {"20 turns on 57 passes", vaihtoja(20, 2, false), false},
        {"one arrow tapped fast", napautukset, false},
        {"two arrows rolled on every pass", kaksi_kerrallaan, true},
        {"no arrows at all", std::vector<uint8_t>(500, 0), false},
    };
    for (const auto& t : tapaukset) {
        EXPECT_EQ(palvelin_epainhimillinen(kierroksista(t.nuolet)), t.liputettu) << t.mika;
    }
}

}  // namespace
