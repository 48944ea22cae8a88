// Whole games played through WinMain on the headless backend: a hook reads the maze from the grid, finds the
// way and holds the arrow keys along it; the tests check the trail, the end, the result file, the time
// flash, the menu that follows, and games left by closing, played without a name, over a day or across the
// wrap of the tick count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "results/tulos.h"
#include "tests/shell/pelaa_apu.h"
#include "tests/shell/peliajo.h"
#include "tests/tuki/lyhin_tie.h"
#include "tila/pelimuodot.h"
#include "tila/tila.h"
#include "util/teksti.h"

namespace {

using pelaa_apu::Ruutu;

constexpr uint32_t punainen = 0x000000FF;
constexpr uint32_t kVuorokausi = 86400000;
const std::string kPalikoita = "Palikoita ker\xE4\xE4m\xE4tt\xE4: ";

bool tulostiedostoja() {
    for (const auto& t : std::filesystem::directory_iterator(".")) {
        if (t.path().extension() == ".top") {
            return true;
        }
    }
    return false;
}

// A player steered by the per-millisecond hook, and what it saw of the game.
class Peli : public Peliajo {
  protected:
    void TearDown() override {
        headless_joka_ms(nullptr);
        Peliajo::TearDown();
    }

    // From the clock's current tick: the title, the name typed (none: the title is left with Escape), the
    // menu's choice, Enter; the hook steers from then on.
    void pelaa(uint32_t valinta, const std::string& nimi = "Voittaja") {
        const uint32_t t0 = headless_kello();
        if (nimi.empty()) {
            headless_ajasta(t0 + 10, [] { headless_paina("Escape"); });
        } else {
            headless_ajasta(t0 + 10, [] { headless_paina("Return"); });
            headless_ajasta(t0 + 20, [nimi] { headless_kirjoita(nimi); });
            headless_ajasta(t0 + 30, [] { headless_paina("Return"); });
        }
        for (uint32_t k = 1; k < valinta; ++k) {
            headless_ajasta(t0 + 40 + 10 * k, [] { headless_paina("Down"); });
        }
        headless_ajasta(t0 + 200, [] { headless_paina("Return"); });
        headless_joka_ms([this] { ohjaa(); });
    }

    // Things the test wants done at a moment after the game's end or after its start (ms).
    // Several at one moment run in the order they were added.
    std::multimap<uint32_t, std::function<void()>> lopun_jalkeen;
    std::multimap<uint32_t, std::function<void()>> alun_jalkeen;

    // What the hook saw.
    bool alkoi = false, loppui = false;
    uint32_t alku = 0, loppuhetki = 0;  // pelin_alku and the tick at the end, from the outside
    std::vector<Ruutu> reitti;          // the player's cells in order
    std::vector<uint32_t> askelhetket;  // when the player entered each cell after the first
    std::vector<uint32_t> maarat;       // the block counts, in the order they were seen
    int vaaria_maaria = 0;              // counts the heads-up line did not show
    Kuva lopussa;                       // the window when the end was found

  private:
    void ohjaa() {
        const uint32_t nyt = headless_kello();
        if (pelitilanne == kPelitila && nappainten_painaminen_mahdollista) {
            if (!alkoi) {
                alkoi = true;
                alku = nyt - 1;  // the game start is followed by the loop's sleep of 1 ms
            }
            pelaa_apu::toimi(alun_jalkeen, nyt - alku);
            if (ohjaus_pois) {
                nuolet_.paasta();
                merkitse_paikka(nyt);
            } else {
                katso_pelia(nyt);
            }
            return;
        }
        if (alkoi && !loppui && !nappainten_painaminen_mahdollista) {
            loppui = true;
            loppuhetki = nyt - 1;  // the first drawing of the flash is followed by a sleep of 1 ms
            nuolet_.paasta();
            merkitse_paikka(nyt);  // the step that ended the game
            lopussa = nykyinen_kuva();
            if (pelityyppi == kPoimintapeli) {
                merkitse_maara();
            }
        }
        if (loppui) {
            pelaa_apu::toimi(lopun_jalkeen, nyt - loppuhetki);
        }
    }

    // One look per millisecond: note a move and a new count, and hold the key towards the next cell.
    void katso_pelia(uint32_t nyt) {
        const Ruutu paikka = merkitse_paikka(nyt);
        if (pelityyppi == kPoimintapeli && (maarat.empty() || maarat.back() != poiminta_pisteet)) {
            merkitse_maara();
        }
        const Ruutu seuraava = lyhin_tie::kohti_tavoitetta(taulukko, paikka);
        nuolet_.pida(seuraava == paikka ? "" : pelaa_apu::nuoli(paikka, seuraava));
    }

    Ruutu merkitse_paikka(uint32_t nyt) {
        const Ruutu paikka = pelaajan_ruutu();
        if (reitti.empty() || reitti.back() != paikka) {
            if (!reitti.empty()) {
                askelhetket.push_back(nyt);
            }
            reitti.push_back(paikka);
        }
        return paikka;
    }

    // The count has changed: the heads-up line already shows it, since the pass presents before it waits;
    // only the first count is seen before any pass has drawn the line.
    void merkitse_maara() {
        const bool ensimmainen = maarat.empty();
        maarat.push_back(poiminta_pisteet);
        if (ensimmainen) {
            return;
        }
        vaaria_maaria += pelaa_apu::nakyy_teksti(300, 5, kPalikoita + int2string(poiminta_pisteet), 0) ? 0 : 1;
    }

    // The player's cell, looked for next to where it was before the whole grid is searched.
    Ruutu pelaajan_ruutu() const {
        if (!reitti.empty()) {
            const auto [x, y] = reitti.back();
            const int siirrot[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& s : siirrot) {
                const uint32_t nx = x + s[0], ny = y + s[1];
                if (nx < taulukko.size() && ny < taulukko[nx].size() &&
                    taulukko[nx][ny] % kKayntimerkki == kUkkeliruutu) {
                    return {nx, ny};
                }
            }
        }
        return pelaa_apu::pelaajan_ruutu(taulukko);
    }

  protected:
    bool ohjaus_pois = false;  // the hook stops steering and lets go of the keys, but still notes the moves

  private:
    pelaa_apu::Nuolet nuolet_;
};

// The colour (COLORREF) of a cell's centre in a picture.
uint32_t ruudun_vari(const Kuva& kuva, Ruutu r) {
    const uint32_t puoli = ruudun_koko / 2;
    return pelaa_apu::kuvan_vari(
        kuva(static_cast<int>(ruudun_koko * r.first + puoli),
             static_cast<int>(static_cast<uint32_t>(ylareuna) + ruudun_koko * r.second + puoli)));
}

bool nakyy(const Kuva& kuva, int x, int y, const std::string& teksti, uint32_t vari) {
    return pelaa_apu::nakyy_tekstina([&kuva](int px, int py) { return kuva(px, py); }, x, y, teksti, vari);
}

TEST_F(Peli, AMazeGamePlayedToTheGoalIsRecordedFlashedAndListedInRed) {
    kirjoita_tulokset(1, {{"Nopea", 1000}, {"Hidas", 4000000}});
    pelaa(1);
    std::map<uint32_t, uint32_t> vilkku;  // ms after the end -> colour of a pixel of the time text
    Kuva kValikonTausta, valikko;
    int tila_jalkeen = -1;
    uint32_t valinta_jalkeen = 0;
    std::pair<int, int> kirjain{0, 0};
    lopun_jalkeen.emplace(1, [&] {
        kirjain = pelaa_apu::tekstin_pisteet(aika2string(loppuhetki - alku)).front();
        // Keys pressed during the flash must not reach the menu: Down would move the choice, Escape would end.
        headless_paina("Down");
        headless_paina("Escape");
    });
    for (uint32_t vaihe = 0; vaihe < 6; ++vaihe) {
        for (uint32_t ms : {250 * vaihe + 1, 250 * vaihe + 250}) {
            lopun_jalkeen.emplace(ms, [&, ms] {
                vilkku[ms] = pelaa_apu::kuvan_vari(headless_pikseli(600 + kirjain.first, 5 + kirjain.second));
            });
        }
    }
    lopun_jalkeen.emplace(1501, [&] { kValikonTausta = nykyinen_kuva(); });
    lopun_jalkeen.emplace(1600, [&] {
        valikko = nykyinen_kuva();
        tila_jalkeen = pelitilanne;
        valinta_jalkeen = paa_valikko_valinta;
        headless_sulje();
    });
    EXPECT_EQ(aja(), 0);

    ASSERT_TRUE(loppui);
    EXPECT_EQ(reitti.back(), Ruutu(loppu_x, loppu_y)) << "the game ends on the goal";
    EXPECT_EQ(reitti.front(), Ruutu(alku_x, alku_y));
    // The trail: every cell left is marked and painted, the goal holds the player.
    for (size_t i = 0; i + 1 < reitti.size(); ++i) {
        EXPECT_EQ(taulukko[reitti[i].first][reitti[i].second], kJalkiruutu) << "cell " << i;
        EXPECT_EQ(ruudun_vari(lopussa, reitti[i]), jalki) << "cell " << i;
    }
    EXPECT_EQ(ruudun_vari(lopussa, reitti.back()), ukkeli);
    for (size_t i = 1; i < askelhetket.size(); ++i) {
        EXPECT_GE(askelhetket[i] - askelhetket[i - 1], 35u) << "one cell per pass at most";
    }
    EXPECT_TRUE(nakyy(lopussa, 50, 5, "Pelaaja: Voittaja", 0));

    const uint32_t aika = loppuhetki - alku;
    EXPECT_EQ(pelaa_apu::nimet_ja_ajat(pelaa_apu::lue("Sokkelo1.top", 1)),
              (std::vector<std::pair<std::string, uint32_t>>{{"Nopea", 1000}, {"Voittaja", aika}, {"Hidas", 4000000}}));

    const uint32_t varit[2] = {punainen, 0};
    for (uint32_t vaihe = 0; vaihe < 6; ++vaihe) {
        SCOPED_TRACE("flash " + std::to_string(vaihe + 1));
        EXPECT_EQ(vilkku[250 * vaihe + 1], varit[vaihe % 2]);
        EXPECT_EQ(vilkku[250 * vaihe + 250], varit[vaihe % 2]);
    }
    EXPECT_EQ(erot(kValikonTausta, lue_bmp("tausta3.bmp"), 0, 0, 800, 600), 0) << "the menu background at 1.5 s";
    EXPECT_EQ(tila_jalkeen, kValikkotila);
    EXPECT_EQ(valinta_jalkeen, 1u) << "Down during the flash was dropped";
    // The new record is the second row, red; the rows around it are black.
    EXPECT_TRUE(nakyy(valikko, 475, 135, "Voittaja", punainen));
    EXPECT_TRUE(nakyy(valikko, 650, 135, aika2string(aika), punainen));
    EXPECT_TRUE(nakyy(valikko, 475, 110, "Nopea", 0));
    EXPECT_TRUE(nakyy(valikko, 475, 160, "Hidas", 0));
}

TEST_F(Peli, APickingGameTakesEveryBlockAndEndsOnTheLast) {
    pelaa(4);
    Ruudukko alussa;
    alun_jalkeen.emplace(1, [&] { alussa = taulukko; });
    lopun_jalkeen.emplace(1600, [] { headless_sulje(); });
    EXPECT_EQ(aja(), 0);

    ASSERT_TRUE(loppui);
    ASSERT_FALSE(alussa.empty());
    std::vector<Ruutu> palikat;
    for (uint32_t x = 0; x < alussa.size(); ++x) {
        for (uint32_t y = 0; y < alussa[x].size(); ++y) {
            if (alussa[x][y] % kKayntimerkki == kMaaliruutu) {
                palikat.emplace_back(x, y);
            }
        }
    }
    ASSERT_GT(palikat.size(), 1u);
    // The count starts at the number of blocks and falls by one with each, to 0; the heads-up line showed each.
    ASSERT_EQ(maarat.size(), palikat.size() + 1);
    for (size_t i = 0; i < maarat.size(); ++i) {
        EXPECT_EQ(maarat[i], palikat.size() - i);
    }
    EXPECT_EQ(vaaria_maaria, 0);
    for (const Ruutu& p : palikat) {
        EXPECT_NE(std::find(reitti.begin(), reitti.end(), p), reitti.end()) << p.first << "," << p.second;
        EXPECT_NE(taulukko[p.first][p.second] % kKayntimerkki, kMaaliruutu);
    }
    EXPECT_EQ(alussa[reitti.back().first][reitti.back().second] % kKayntimerkki, kMaaliruutu)
        << "the game ends on the last block";
    EXPECT_EQ(std::count(reitti.begin(), reitti.end(), reitti.back()), 1) << "...the first time it is entered";
    EXPECT_EQ(ruudun_vari(lopussa, palikat.front() == reitti.back() ? palikat.back() : palikat.front()), jalki);
    EXPECT_EQ(pelaa_apu::nimet_ja_ajat(pelaa_apu::lue("Poiminta1.top", 4)),
              (std::vector<std::pair<std::string, uint32_t>>{{"Voittaja", loppuhetki - alku}}));
}

TEST_F(Peli, WithoutANameTheGameFlashesButWritesNothing) {
    pelaa(1, "");
    std::map<uint32_t, uint32_t> vilkku;
    Kuva valikko;
    lopun_jalkeen.emplace(1, [&] {
        const auto kirjain = pelaa_apu::tekstin_pisteet(aika2string(loppuhetki - alku)).front();
        for (uint32_t ms : {1u, 251u, 501u}) {
            lopun_jalkeen.emplace(ms + 1, [&, kirjain, ms] {
                vilkku[ms] = pelaa_apu::kuvan_vari(headless_pikseli(600 + kirjain.first, 5 + kirjain.second));
            });
        }
    });
    lopun_jalkeen.emplace(1600, [&] {
        valikko = nykyinen_kuva();
        headless_sulje();
    });
    EXPECT_EQ(aja(), 0);

    ASSERT_TRUE(loppui);
    EXPECT_EQ(reitti.back(), Ruutu(loppu_x, loppu_y));
    EXPECT_TRUE(pelaaja.empty());
    EXPECT_FALSE(tulostiedostoja());
    EXPECT_EQ(viimeisinPelaaja, "");
    EXPECT_EQ(viimeisinPelattuAika, 0u);
    EXPECT_EQ(vilkku[1], punainen);
    EXPECT_EQ(vilkku[251], 0u);
    EXPECT_EQ(vilkku[501], punainen);
    EXPECT_EQ(vareja(valikko, rgb(punainen), 440, 100, 800, 500), 0) << "no list, no red row";
}

TEST_F(Peli, ClosingTheWindowDuringAGameRecordsNothing) {
    pelaa(1);
    int tila = -1;
    alun_jalkeen.emplace(1000, [&] {
        tila = pelitilanne;
        headless_sulje();
    });
    EXPECT_EQ(aja(), 0);
    EXPECT_EQ(tila, kPelitila);
    EXPECT_FALSE(loppui);
    EXPECT_GT(reitti.size(), 5u) << "the player was on the way";
    EXPECT_FALSE(tulostiedostoja());
}

TEST_F(Peli, EscapeWhileAKeyIsHeldDropsTheGame) {
    pelaa(2);
    int tila = -1;
    alun_jalkeen.emplace(700, [&] {
        headless_paina("Escape");
        headless_ajasta(headless_kello() + 300, [&] {
            tila = pelitilanne;
            headless_sulje();
        });
    });
    EXPECT_EQ(aja(), 0);
    EXPECT_EQ(tila, kValikkotila);
    EXPECT_FALSE(loppui);
    EXPECT_GT(reitti.size(), 5u);
    EXPECT_FALSE(tulostiedostoja());
}

// A tap that goes down and up between two passes still makes its one step, whatever its length and wherever it
// falls between the passes; a tap seen held by a pass makes no second step after it.
TEST_F(Peli, EveryTapMovesExactlyOneCell) {
    pelaa(4);
    ohjaus_pois = true;
    struct Napautus {
        uint32_t kesto;
        uint32_t hetki;  // ms after the game's start
        size_t askelia = 0;
        Ruutu odotettu{}, lopussa{};
    };
    std::vector<Napautus> napautukset;
    uint32_t hetki = 300;
    for (const uint32_t kesto : {5u, 10u, 20u, 34u}) {
        for (const uint32_t siirto : {0u, 9u, 17u, 26u}) {  // where in the 35 ms of a pass it starts
            napautukset.push_back({kesto, hetki + siirto});
            hetki += 200;
        }
    }
    for (Napautus& n : napautukset) {
        alun_jalkeen.emplace(n.hetki, [this, &n] {
            const Ruutu paikka = reitti.back();
            n.odotettu = pelaa_apu::seuraava_askel(
                taulukko, [](uint32_t x, uint32_t y) { return taulukko[x][y] % kKayntimerkki == kMaaliruutu; });
            n.askelia = reitti.size();
            const std::string nuoli = pelaa_apu::nuoli(paikka, n.odotettu);
            headless_pida(nuoli);
            headless_ajasta(headless_kello() + n.kesto, [nuoli] { headless_paasta(nuoli); });
        });
        alun_jalkeen.emplace(n.hetki + 150, [this, &n] {
            n.askelia = reitti.size() - n.askelia;
            n.lopussa = reitti.back();
        });
    }
    alun_jalkeen.emplace(hetki + 200, [] { headless_sulje(); });
    EXPECT_EQ(aja(), 0);
    for (const Napautus& n : napautukset) {
        SCOPED_TRACE(testing::Message() << n.kesto << " ms tap at " << n.hetki << " ms");
        EXPECT_EQ(n.askelia, 1u);
        EXPECT_EQ(n.lopussa, n.odotettu);
    }
}

// The game lasts a day and some seconds: the clock jumps forward a day soon after the start, as if the
// player had left the game alone.
TEST_F(Peli, AGameOverADayIsRecordedModuloADay) {
    pelaa(1);
    bool koko_aika_naytetty = false;
    alun_jalkeen.emplace(50, [] { headless_aseta_kello(headless_kello() + kVuorokausi); });
    alun_jalkeen.emplace(kVuorokausi + 200,
                         [&] { koko_aika_naytetty = pelaa_apu::nakyy_teksti(600, 5, "1440:00,", 0); });
    lopun_jalkeen.emplace(1600, [] { headless_sulje(); });
    EXPECT_EQ(aja(kVuorokausi + 120000), 0);

    ASSERT_TRUE(loppui);
    EXPECT_TRUE(koko_aika_naytetty) << "the heads-up line counts the whole time";
    const uint32_t kesto = loppuhetki - alku;
    ASSERT_GT(kesto, kVuorokausi);
    EXPECT_EQ(pelaa_apu::nimet_ja_ajat(pelaa_apu::lue("Sokkelo1.top", 1)),
              (std::vector<std::pair<std::string, uint32_t>>{{"Voittaja", kesto - kVuorokausi}}));
    EXPECT_EQ(viimeisinPelattuAika, kesto - kVuorokausi);
}

// The tick count wraps at 2^32 a second after the game starts.
TEST_F(Peli, TheTickCountWrappingDuringAGameGivesTheRightTime) {
    headless_aseta_kello(0xFFFFFFFFu - 1300);
    pelaa(1);
    lopun_jalkeen.emplace(1600, [] { headless_sulje(); });
    EXPECT_EQ(aja(), 0);

    ASSERT_TRUE(loppui);
    EXPECT_GT(alku, 0xF0000000u) << "started before the wrap";
    EXPECT_LT(loppuhetki, 0x10000000u) << "ended after it";
    const uint32_t kesto = loppuhetki - alku;
    EXPECT_LT(kesto, 600000u);
    EXPECT_EQ(pelaa_apu::nimet_ja_ajat(pelaa_apu::lue("Sokkelo1.top", 1)),
              (std::vector<std::pair<std::string, uint32_t>>{{"Voittaja", kesto}}));
}

// The pace of a game through the whole loop, on the ticks it has always had: a pass every 36 ms from the first one
// after the game start (35 ms of pass, then the loop's sleep), a held arrow stepping at each pass, a tap at the next
// one, and the goal's colour changing at the first pass more than 500 ms after the last change.
using Tahti = Peliajo;

TEST_F(Tahti, StepsAndBlinksComeOnTheTicksOfThePasses) {
    paina(10, "Escape");              // the title straight to the menu, whose first choice is a maze game
    paina(100, "Return");             // the game starts in the menu pass at 100, its first pass at 101
    constexpr uint32_t kKaytava = 6;  // open cells right of the start
    kohdassa(101, [] {
        for (uint32_t i = 1; i <= kKaytava; ++i) {
            ASSERT_FALSE(alku_x + i == loppu_x && alku_y == loppu_y) << "the corridor must not reach the goal";
            taulukko.at(alku_x + i).at(alku_y) = kAvoinRuutu;
        }
    });
    kohdassa(150, [] { headless_pida("Right"); });
    kohdassa(290, [] { headless_paasta("Right"); });
    paina(400, "Right");  // a tap between two passes
    std::vector<uint32_t> askeleet, vilkkeet;
    uint32_t x = 0, vari = 0;
    for (uint32_t ms = 101; ms <= 1300; ++ms) {
        kohdassa(ms, [&, ms] {
            const uint32_t uusi_x = pelaa_apu::pelaajan_ruutu(taulukko).first;
            const uint32_t uusi_vari = pelaa_apu::ruudun_vari(loppu_x, loppu_y);
            if (ms > 101 && uusi_x != x) {
                askeleet.push_back(ms);
            }
            if (ms > 101 && uusi_vari != vari) {
                vilkkeet.push_back(ms);
            }
            x = uusi_x;
            vari = uusi_vari;
        });
    }
    sulje(1310);
    EXPECT_EQ(aja(), 0);
    // The actions of a moment run before the loop's pass at that moment: a change shows one tick after its pass.
    EXPECT_EQ(askeleet, (std::vector<uint32_t>{173 + 1, 209 + 1, 245 + 1, 281 + 1, 425 + 1}));
    EXPECT_EQ(vilkkeet, (std::vector<uint32_t>{605 + 1, 1109 + 1}));
}

}  // namespace
