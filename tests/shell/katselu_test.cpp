// Watching a list's best run from the menu: a game is played to its end through WinMain on the headless backend,
// then its replay is watched (by the menu's key, or handed in as bytes); the tests check the watch's last picture
// against the game's, its pace and the fast one, Escape, that nothing is saved and the next game's maze is the one
// it would have been, and the lists that have nothing to watch.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "maze/sokkelo.h"
#include "shell/peli.h"
#include "tests/shell/pelaa_apu.h"
#include "tests/shell/peliajo.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/satunnainen.h"
#include "uusinta/uusinta.h"

namespace {

constexpr uint32_t kVihrea = 0x0000FF00;
const std::string kVihje = "K: katso listan paras peli";
constexpr uint32_t kValahdus = 1500;  // the end's flash, ms

bool nakyy(const Kuva& kuva, int x, int y, const std::string& teksti, uint32_t vari) {
    return pelaa_apu::nakyy_tekstina([&kuva](int px, int py) { return kuva(px, py); }, x, y, teksti, vari);
}

// The game's time in a replay: its passes' gaps and the end's delay.
uint32_t pelin_kesto(const std::string& tavut) {
    Uusinta u;
    std::string syy;
    EXPECT_TRUE(uusinta_lue(tavut, u, syy)) << syy;
    uint32_t kesto = u.loppu;
    for (const Kierrosjakso& j : u.jaksot) {
        kesto += j.vali * j.kerrat;
    }
    return kesto;
}

// A game of the first mode played from the title to its goal by a hook that holds the arrows along the way; what
// comes after it is the test's, from the menu shown again (ms after it).
class Katselu : public Peliajo {
  protected:
    void TearDown() override {
        headless_joka_ms(nullptr);
        Peliajo::TearDown();
    }

    void pelaa(const std::string& nimi = "Katsoja") {
        paina(10, "Return");
        kirjoita(20, nimi);
        paina(30, "Return");
        paina(200, "Return");
        headless_joka_ms([this] { ohjaa(); });
    }

    // Done at a moment after the first game's menu came back.
    void valikossa(uint32_t ms, std::function<void()> toimi) { tehtavat_.emplace(ms, std::move(toimi)); }
    // The same after the last watch ended.
    void katselun_jalkeen(uint32_t ms, std::function<void()> toimi) { jalkeen_.emplace(ms, std::move(toimi)); }

    uint32_t valikko_hetki = 0;            // when the game's menu came back
    Kuva pelin_lopussa, katselun_lopussa;  // the last picture of each one's flash
    std::vector<uint32_t> alut, loput;     // the ticks the watches began and ended at
    bool vilkkuu = false;                  // a watch is in its flash now
    std::function<void()> joka_ms;         // the test's own look at each millisecond

  private:
    void ohjaa() {
        const uint32_t nyt = headless_kello();
        const bool katsotaan = katselu_kaynnissa();
        if (katsotaan != katsottiin_) {
            (katsotaan ? alut : loput).push_back(nyt);
            katsottiin_ = katsotaan;
            if (!katsotaan) {
                jalkeen_alku_ = nyt;
            }
        }
        vilkkuu = katsotaan && !nappainten_painaminen_mahdollista;
        if (pelitilanne == kPelitila && !nappainten_painaminen_mahdollista && headless_esityksia() != esitykset_) {
            esitykset_ = headless_esityksia();
            (katsotaan ? katselun_lopussa : pelin_lopussa) = nykyinen_kuva();
        }
        if (pelitilanne == kPelitila && !katsotaan && nappainten_painaminen_mahdollista && valikko_hetki == 0) {
            const pelaa_apu::Ruutu paikka = pelaa_apu::pelaajan_ruutu(taulukko);
            const pelaa_apu::Ruutu seuraava = pelaa_apu::seuraava_askel(
                taulukko, [](uint32_t x, uint32_t y) { return x == loppu_x && y == loppu_y; });
            nuolet_.pida(seuraava == paikka ? "" : pelaa_apu::nuoli(paikka, seuraava));
        } else {
            nuolet_.paasta();
        }
        if (valikko_hetki == 0 && pelitilanne == kValikkotila && !pelin_lopussa.pikselit.empty()) {
            valikko_hetki = nyt;
        }
        if (valikko_hetki != 0) {
            pelaa_apu::toimi(tehtavat_, nyt - valikko_hetki);
        }
        if (!loput.empty() && jalkeen_alku_ == loput.back()) {
            pelaa_apu::toimi(jalkeen_, nyt - jalkeen_alku_);
        }
        if (joka_ms) {
            joka_ms();
        }
    }

    std::multimap<uint32_t, std::function<void()>> tehtavat_, jalkeen_;
    bool katsottiin_ = false;
    uint32_t jalkeen_alku_ = 0;
    uint64_t esitykset_ = 0;
    pelaa_apu::Nuolet nuolet_;
};

// The watch at the recorded pace ends on the very picture the game ended on, in the game's time and the flash's,
// and saves nothing: the result file, the last replay and the red mark are as the game left them.
TEST_F(Katselu, AWatchEndsOnThePictureTheGameEndedOnAtTheRecordedPace) {
    pelaa();
    std::string tiedosto, uusinta;
    uint32_t merkitty = 0;
    Kuva valikko;
    valikossa(500, [&] {
        tiedosto = pelaa_apu::tiedoston_tavut("Sokkelo1.top");
        uusinta = uusinta_viimeisin();
        merkitty = viimeisinPelattuAika;
        valikko = nykyinen_kuva();
        headless_paina("K");
    });
    katselun_jalkeen(300, [] { headless_sulje(); });
    EXPECT_EQ(aja(), 0);

    ASSERT_EQ(alut.size(), 1u);
    ASSERT_EQ(loput.size(), 1u);
    EXPECT_TRUE(nakyy(valikko, 500, 28, kVihje, kVihrea)) << "the menu tells of the key";
    EXPECT_TRUE(nakyy(katselun_lopussa, 50, 5, "Pelaaja: Katsoja", 0));
    EXPECT_EQ(erot(pelin_lopussa, katselun_lopussa, 0, 0, 800, 600), 0);
    const uint32_t kesto = pelin_kesto(uusinta);
    EXPECT_GT(kesto, 500u);
    EXPECT_NEAR(loput[0] - alut[0], kesto + kValahdus, 3);
    EXPECT_EQ(pelaa_apu::tiedoston_tavut("Sokkelo1.top"), tiedosto);
    EXPECT_EQ(uusinta_viimeisin(), uusinta);
    EXPECT_EQ(viimeisinPelattuAika, merkitty);
    EXPECT_EQ(erot(nykyinen_kuva(), valikko, 0, 0, 800, 600), 0) << "the menu is back as it was";
}

// A run handed in as bytes (the web page's, fetched from a server) is watched as the key watches the list's own,
// also from a list that has none: it ends on the game's picture and the menu comes back as it was.
TEST_F(Katselu, ARunHandedInAsBytesIsWatchedFromAnyList) {
    pelaa();
    Kuva valikko;
    valikossa(300, [] { headless_paina("Down"); });
    valikossa(500, [&] {
        valikko = nykyinen_kuva();
        katselu_pyyda_tavut(uusinta_viimeisin());
    });
    katselun_jalkeen(300, [] { headless_sulje(); });
    valikossa(60000, [] { headless_sulje(); });  // no watch began
    EXPECT_EQ(aja(), 0);

    ASSERT_EQ(alut.size(), 1u);
    ASSERT_EQ(loput.size(), 1u);
    EXPECT_FALSE(nakyy(valikko, 500, 28, kVihje, kVihrea)) << "the selected list has no run of its own";
    EXPECT_EQ(erot(pelin_lopussa, katselun_lopussa, 0, 0, 800, 600), 0);
    EXPECT_EQ(erot(nykyinen_kuva(), valikko, 0, 0, 800, 600), 0) << "the menu is back as it was";
}

// The gamepad's X starts a watch and its Y (Space) makes it four times as fast, the flash too; the end's picture
// is the same.
TEST_F(Katselu, TheFastPaceEndsTheWatchInAQuarterOfTheTime) {
    pelaa();
    std::string uusinta;
    valikossa(500, [&] {
        uusinta = uusinta_viimeisin();
        headless_paina("GamepadX");
    });
    valikossa(502, [] { headless_paina("GamepadY"); });
    katselun_jalkeen(300, [] { headless_sulje(); });
    EXPECT_EQ(aja(), 0);

    ASSERT_EQ(loput.size(), 1u);
    const double neljannes = (pelin_kesto(uusinta) + kValahdus) / 4.0;
    EXPECT_NEAR(loput[0] - alut[0], neljannes, 4);
    EXPECT_EQ(erot(pelin_lopussa, katselun_lopussa, 0, 0, 800, 600), 0);
}

// Escape stops a watch at once, among its passes and in its flash, and the menu shows what it showed before it;
// the result file is as it was.
TEST_F(Katselu, EscapeStopsTheWatchAtOnceAndTheMenuIsAsBefore) {
    pelaa();
    Kuva ennen, kesken;
    std::string tiedosto;
    struct Lopetus {
        const char* missa;
        bool katsottiin = false, katsotaan = true;
        Kuva jalkeen{};
    };
    Lopetus lopetukset[2] = {{"among the passes"}, {"in the flash"}};
    auto lopeta = [](Lopetus& l) {
        l.katsottiin = katselu_kaynnissa();
        headless_paina("Escape");
        headless_ajasta(headless_kello() + 1, [&l] {
            l.katsotaan = katselu_kaynnissa();
            l.jalkeen = nykyinen_kuva();
        });
    };
    valikossa(500, [&] {
        ennen = nykyinen_kuva();
        tiedosto = pelaa_apu::tiedoston_tavut("Sokkelo1.top");
        headless_paina("K");
    });
    valikossa(1000, [&] {
        kesken = nykyinen_kuva();
        lopeta(lopetukset[0]);
    });
    // The second watch, fast, is stopped at the first moment of its flash.
    valikossa(1100, [] { headless_paina("K"); });
    valikossa(1110, [] { headless_paina("space"); });
    joka_ms = [&] {
        if (vilkkuu && !lopetukset[1].katsottiin) {
            lopeta(lopetukset[1]);
            headless_ajasta(headless_kello() + 100, [] { headless_sulje(); });
        }
    };
    EXPECT_EQ(aja(), 0);

    EXPECT_GT(erot(kesken, ennen, 0, 0, 800, 600), 10000) << "the watch showed its maze";
    EXPECT_EQ(alut.size(), 2u);
    for (const Lopetus& l : lopetukset) {
        SCOPED_TRACE(l.missa);
        EXPECT_TRUE(l.katsottiin);
        EXPECT_FALSE(l.katsotaan);
        EXPECT_EQ(erot(l.jalkeen, ennen, 0, 0, 800, 600), 0);
    }
    EXPECT_EQ(pelitilanne, kValikkotila);
    EXPECT_EQ(pelaa_apu::tiedoston_tavut("Sokkelo1.top"), tiedosto);
}

// The game after a watch has the maze the generator's state before the watch makes: the one it would have had. A
// game left with Escape in between has moved the generator on from where the watched game's maze left it.
TEST_F(Katselu, TheNextGameAfterAWatchHasTheMazeItWouldHaveHad) {
    pelaa();
    uint32_t siemen = 0;
    bool alustettu = false;
    Ruudukko seuraava;
    valikossa(300, [] { headless_paina("Return"); });
    valikossa(400, [] { headless_paina("Escape"); });
    valikossa(500, [&] {
        siemen = satunnainen_tila();
        alustettu = arvoluku_onkoalustettu;
        headless_paina("K");
    });
    valikossa(510, [] { headless_paina("space"); });
    katselun_jalkeen(100, [] { headless_paina("Return"); });
    katselun_jalkeen(150, [&] {
        seuraava = taulukko;
        headless_sulje();
    });
    EXPECT_EQ(aja(), 0);

    ASSERT_EQ(loput.size(), 1u);
    ASSERT_TRUE(alustettu);
    satunnainen_siemen(siemen);
    Ruudukko odotettu;
    teesokkelo(odotettu, kPelimuodot[0].leveys, kPelimuodot[0].korkeus);
    ASSERT_FALSE(seuraava.empty());
    // The new game's player has taken at most a few steps: compare the walls.
    for (uint32_t x = 0; x < odotettu.size(); ++x) {
        for (uint32_t y = 0; y < odotettu[x].size(); ++y) {
            ASSERT_EQ(seuraava[x][y] % kKayntimerkki == kSeinaruutu, odotettu[x][y] % kKayntimerkki == kSeinaruutu)
                << x << "," << y;
        }
    }
}

// A list with no run of its own to watch shows no line about the key, and the key does nothing there: before any
// game, and after one on another mode's list and on the summed times. Replays that are no good, handed to the watch
// directly, start nothing and change nothing either.
TEST_F(Katselu, WithoutARunToWatchTheKeyDoesNothing) {
    struct Tapaus {
        const char* mika;
        uint32_t hetki;  // ms: from the start for the first, after the game's menu for the others
        Kuva ennen{}, jalkeen{};
        int tila = -1;
    };
    Tapaus tapaukset[] = {{"no game played", 100}, {"another mode", 600}, {"the summed times", 1000}};
    auto kokeile = [](Tapaus& t) {
        t.ennen = nykyinen_kuva();
        headless_paina("K");
        headless_ajasta(headless_kello() + 80, [&t] {
            t.jalkeen = nykyinen_kuva();
            t.tila = pelitilanne;
        });
    };
    pelaa();
    kohdassa(tapaukset[0].hetki, [&] { kokeile(tapaukset[0]); });
    valikossa(500, [] { headless_paina("Down"); });
    valikossa(tapaukset[1].hetki, [&] { kokeile(tapaukset[1]); });
    for (uint32_t k = 0; k < 4; ++k) {
        valikossa(800 + 10 * k, [] { headless_paina("Down"); });
    }
    valikossa(tapaukset[2].hetki, [&] { kokeile(tapaukset[2]); });

    struct Huono {
        const char* mika;
        std::string tavut;
        bool alkoi = true, muuttui = true;
    };
    std::vector<Huono> huonot;
    bool hyva_kelpaa = false;
    valikossa(1200, [&] {
        const std::string hyva = uusinta_viimeisin();
        hyva_kelpaa = uusinta_tarkasta(hyva).kelpaa;
        Uusinta u;
        std::string syy;
        ASSERT_TRUE(uusinta_lue(hyva, u, syy)) << syy;
        Uusinta toinen_siemen = u, paikallaan = u, toinen_muoto = u;
        ++toinen_siemen.siemen;
        for (Kierrosjakso& j : paikallaan.jaksot) {
            j.nuolet = 0;
        }
        toinen_muoto.muoto = 2;
        huonot = {{"no bytes", ""},
                  {"cut short", hyva.substr(0, hyva.size() / 2)},
                  {"another generator state", uusinta_kirjoita(toinen_siemen)},
                  {"no arrows held", uusinta_kirjoita(paikallaan)},
                  {"another mode", uusinta_kirjoita(toinen_muoto)}};
        for (Huono& h : huonot) {
            const Kuva ennen = nykyinen_kuva();
            const uint32_t siemen = satunnainen_tila();
            Silmukka s;
            h.alkoi = katselu_aloita(s, h.tavut) || katselu_kaynnissa();
            h.muuttui = pelitilanne != kValikkotila || satunnainen_tila() != siemen ||
                        erot(nykyinen_kuva(), ennen, 0, 0, 800, 600) != 0;
        }
        headless_sulje();
    });
    EXPECT_EQ(aja(), 0);

    EXPECT_TRUE(alut.empty()) << "no watch began";
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.mika);
        EXPECT_EQ(t.tila, kValikkotila);
        EXPECT_FALSE(nakyy(t.ennen, 500, 28, kVihje, kVihrea));
        EXPECT_EQ(erot(t.jalkeen, t.ennen, 0, 0, 800, 600), 0);
    }
    EXPECT_TRUE(hyva_kelpaa);
    ASSERT_EQ(huonot.size(), 5u);
    for (const Huono& h : huonot) {
        SCOPED_TRACE(h.mika);
        EXPECT_FALSE(h.alkoi);
        EXPECT_FALSE(h.muuttui);
    }
}

}  // namespace
