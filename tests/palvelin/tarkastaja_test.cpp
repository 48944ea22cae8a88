// The check's worker: a replay's check comes back from it whole, and a check that crashes, spins or stalls is a
// refusal within its limits while the caller goes on; and the rule that flags inhumanly dense input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "palvelin/tarkastaja.h"
#include "tests/palvelin/pelaaja.h"
#include "util/satunnainen.h"

namespace {

TEST(Tarkastaja, TheWorkerGivesTheGamesOwnVerdict) {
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

TEST(Tarkastaja, AWorkerThatCrashesSpinsOrStallsIsARefusal) {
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

TEST(Tarkastaja, OnlyInhumanlyDenseTurnsAreFlagged) {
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
