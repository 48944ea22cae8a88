// When the page's sleeps wake: the game's own loops run against a simulated page, whose wakes come a little
// after the moment asked (a short sleep 0.2 ms, a long one 0.6 ms, or more on a busy machine), on a simulated clock.
#include "gfx/portti/selain/selain_uni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class SelainUni : public ::testing::Test {
  protected:
    Uni uni;
    double nyt = 1000.3;  // the page's clock, performance.now()
    int herayksia = 0;
    double myohassa = 0.6;         // how late a sleep of more than 2 ms wakes
    std::vector<double> vaihtelu;  // if given, how late each wake comes in turn, whatever its length
    size_t vuoro = 0;

    uint32_t GetTickCount() { return static_cast<uint32_t>(nyt); }
    void Sleep(uint32_t ms) {
        const Herays h = uni_herays(uni, nyt, ms);
        ASSERT_GT(h.hetki, nyt) << "a sleep must give the page back to the browser";
        const double viive = !vaihtelu.empty()   ? vaihtelu[vuoro++ % vaihtelu.size()]
                             : h.hetki - nyt > 2 ? myohassa
                                                 : 0.2;
        nyt = h.hetki + viive;
        ++herayksia;
    }
    void katso() { uni_katsottu(uni, nyt); }  // PeekMessage or GetAsyncKeyState

    // One turn of the main loop in the playing state: input looked at, the pass drawn (the time on the
    // heads-up line changes every pass), the pass paced to 35 ms from the loop's top, then the loop's sleep.
    // Returns when the next turn starts.
    double pelikierros(uint32_t kesto = 34) {
        const uint32_t alku = GetTickCount();
        katso();
        for (int i = 0; i < 4; ++i) {
            katso();
        }
        nyt += 0.8;  // drawing
        uni_kuva_muuttui(uni, nyt);
        while (GetTickCount() - alku <= kesto) {
            Sleep(1);
        }
        Sleep(1);
        return nyt;
    }
};

TEST_F(SelainUni, APlayingPassKeepsItsPaceWithAFewWakesInsteadOfOneAMillisecond) {
    const struct {
        const char* kuvaus;
        std::vector<double> vaihtelu;
        double pisin;        // no pass longer
        double keskimaarin;  // nor longer on average
        int herayksia;       // wakes a pass on average, at most
    } kTapaukset[] = {
        {"wakes a little late", {}, 36.5, 36.3, 4},
        {"wakes late by anything up to 1.3 ms", {0.2, 0.9, 0.4, 1.3, 0.1, 0.7, 1.1, 0.3, 0.6}, 37.5, 36.8, 5},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        vaihtelu = t.vaihtelu;
        double alku = pelikierros();
        for (int i = 0; i < 3; ++i) {  // the first passes sleep tick by tick all through and learn the pace
            alku = pelikierros();
        }
        const int herayksia_alussa = herayksia;
        double summa = 0;
        const int n = 60;
        for (int i = 0; i < n; ++i) {
            const double loppu = pelikierros();
            EXPECT_GE(loppu - alku, 35.0);
            EXPECT_LT(loppu - alku, t.pisin);
            summa += loppu - alku;
            alku = loppu;
        }
        EXPECT_LT(summa / n, t.keskimaarin);
        EXPECT_LE(herayksia - herayksia_alussa, n * t.herayksia) << "a few wakes a pass, not 36";
    }
}

TEST_F(SelainUni, AStillPictureSleepsLongerTheLongerItStandsStill) {
    // The title's loop: look at the input, nothing to do, sleep 1 ms; the picture last changed at the start.
    uni_kuva_muuttui(uni, nyt);
    const double muuttui = nyt;
    struct Jakso {
        double alku;  // ms after the change
        double loppu;
        double uni;  // every sleep in between lasts at least this long, and little more
        bool nappaimesta;
    };
    const Jakso kJaksot[] = {
        {0, kPaikallaan, 1, false},
        {kPaikallaan + kJoutoUni, kLevossa, kJoutoUni, true},
        {kLevossa + kLepoUni, kLevossa + 2000, kLepoUni, true},
    };
    for (const Jakso& j : kJaksot) {
        SCOPED_TRACE(j.alku);
        while (nyt - muuttui < j.alku) {
            katso();
            Sleep(1);
        }
        while (nyt - muuttui < j.loppu) {
            katso();
            const double ennen = nyt;
            const Herays h = uni_herays(uni, nyt, 1);
            EXPECT_EQ(h.nappaimesta, j.nappaimesta);
            EXPECT_GE(h.hetki - ennen, j.uni - 1);
            EXPECT_LE(h.hetki - ennen, j.uni);
            nyt = h.hetki + 0.2;
        }
    }
}

TEST_F(SelainUni, AFlashEveryQuarterSecondIsSleptThroughInShortSleeps) {
    for (int vaihe = 0; vaihe < 8; ++vaihe) {
        uni_kuva_muuttui(uni, nyt);
        const uint32_t alku = GetTickCount();
        while (GetTickCount() - alku < 250) {
            const double ennen = nyt;
            Sleep(1);
            EXPECT_LE(nyt - ennen, kJoutoUni + 1.0);
        }
    }
}

TEST_F(SelainUni, APreciseSleepEndsWhenTheTickCountHasMovedOn) {
    const struct {
        double nyt;
        uint32_t ms;
        double hetki;
    } kTapaukset[] = {{2000.0, 1, 2001.0}, {2000.9, 1, 2001.0}, {2000.1, 3, 2003.0}};
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.nyt);
        nyt = t.nyt;
        uni_kuva_muuttui(uni, nyt);
        katso();
        const Herays h = uni_herays(uni, nyt, t.ms);
        EXPECT_TRUE(h.tarkka);
        EXPECT_DOUBLE_EQ(h.hetki, t.hetki);
    }
}

TEST_F(SelainUni, AShorterWaitThanTheLastIsOversleptOnceThenSleptPrecisely) {
    for (int i = 0; i < 5; ++i) {
        pelikierros();
    }
    // The game now waits for 10 ms a pass: the first such wait ends late, where the timer set for a 35 ms
    // wait wakes, and teaches that nothing is known; from the next on the waits end on time.
    const double ennen = nyt;
    double alku = pelikierros(9);
    EXPECT_GT(alku - ennen, 20);  // the first short wait ran long
    for (int i = 0; i < 3; ++i) {
        const double loppu = pelikierros(9);
        EXPECT_LT(loppu - alku, 11.5) << "pass " << i;
        alku = loppu;
    }
}

TEST_F(SelainUni, AShorterWaitIsLearntAlsoWhenEveryTimerWakesLate) {
    for (int i = 0; i < 5; ++i) {
        pelikierros();
    }
    myohassa = 1.5;  // every long timer wakes in a later tick than asked
    for (int i = 0; i < 4; ++i) {
        pelikierros(9);
    }
    const double alku = pelikierros(9);
    EXPECT_LT(pelikierros(9) - alku, 11.5);
}

TEST_F(SelainUni, TimersThatWakeLateLengthenThePassesByTheirLatenessAndNoMore) {
    for (int i = 0; i < 5; ++i) {
        pelikierros();
    }
    myohassa = 7;  // a busy machine: every timer wakes 7 ms late, past the precise sleeps' start
    double alku = pelikierros();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const double loppu = pelikierros();
        EXPECT_LT(loppu - alku, 36 + myohassa);
        alku = loppu;
    }
    myohassa = 0.6;
    pelikierros();
    alku = pelikierros();
    const double loppu = pelikierros();
    EXPECT_LT(loppu - alku, 36.5) << "the pace came back";
}

TEST_F(SelainUni, ALongWaitTeachesNothingForTheNextPass) {
    for (int i = 0; i < 5; ++i) {
        pelikierros();
    }
    // The end of a game: the time flashes for 1.5 s without a look at the input, the picture changing
    // every 250 ms, then the menu looks at its input and the next wait is a short one.
    const uint32_t alku = GetTickCount();
    katso();
    for (int vaihe = 1; vaihe <= 6; ++vaihe) {
        uni_kuva_muuttui(uni, nyt);
        while (GetTickCount() - alku <= 250u * vaihe - 1) {
            Sleep(1);
        }
    }
    const double ennen = pelikierros(4);
    const double jalkeen = pelikierros(4);
    EXPECT_LT(jalkeen - ennen, 6.5);
}

}  // namespace
