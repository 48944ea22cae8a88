// The game start and the playing pass: the mode table, the maze on screen, steps, trail, blocks, the goal
// blink, the heads-up line and the end of a game, run as single passes on the headless backend.
#include <gtest/gtest.h>

#include "maze/askeleet.h"
#include "maze/sokkelo.h"
#include "tests/shell/pelaa_apu.h"
#include "util/teksti.h"

using namespace pelaa_apu;

namespace {

// The value the game start must leave in paa_valikko_valinta_vanha, whichever mode was chosen.
constexpr uint32_t kValikonVanhaPakotettu = 235235;

using PelinAloitus = PeliIkkuna;

TEST_F(PelinAloitus, EachModeBuildsItsMazeAndShowsItWhole) {
    struct Muoto {
        uint32_t valinta, leveys, korkeus, ruutu, prosentti;
        bool umpikujat;
        int32_t tyyppi;
    };
    // Played largest first, so a grid left over from an earlier game would show in the smaller ones.
    const Muoto muodot[] = {
        {3, 99, 67, 8, 100, false, kSokkelopeli}, {2, 49, 33, 16, 100, false, kSokkelopeli},
        {5, 49, 33, 16, 80, true, kPoimintapeli}, {1, 25, 17, 32, 100, false, kSokkelopeli},
        {4, 25, 17, 32, 80, true, kPoimintapeli},
    };
    for (const Muoto& m : muodot) {
        SCOPED_TRACE("choice " + std::to_string(m.valinta));
        // Sets the state of a menu pass in which Enter has been pressed on choice valinta.
        pelitilanne = kValikkotila;
        paa_valikko_valinta = m.valinta;
        valikossa_enteria_painettu = true;
        loppu = loppu2;  // as a blink may have left it
        // The clock value differs for each mode, so pelin_alku and vilkkumisaika can only match it
        // if this start set them.
        headless_aseta_kello(70000 + m.valinta);
        const uint64_t esityksia = headless_esityksia();
        EXPECT_FALSE(valikkokierros(s)) << "the loop sleeps after the game start's pass";

        EXPECT_EQ(pelitilanne, kPelitila);
        EXPECT_EQ(s.sokkelon_leveys, m.leveys);
        EXPECT_EQ(s.sokkelon_korkeus, m.korkeus);
        EXPECT_EQ(ruudun_koko, m.ruutu);
        EXPECT_EQ(seinaprosentti, m.prosentti);
        EXPECT_EQ(piirra_umpikujat, m.umpikujat);
        EXPECT_EQ(pelityyppi, m.tyyppi);
        EXPECT_FALSE(valikossa_enteria_painettu);
        EXPECT_EQ(paa_valikko_valinta_vanha, kValikonVanhaPakotettu);
        // The start resets the goal to its first colour, undoing the loppu2 set above.
        EXPECT_EQ(loppu, loppu1);
        EXPECT_EQ(s.pelin_alku, 70000 + m.valinta);
        EXPECT_EQ(s.vilkkumisaika, s.pelin_alku);
        // The start presents the whole maze exactly once.
        EXPECT_EQ(headless_esityksia(), esityksia + 1);
        ASSERT_EQ(taulukko.size(), m.leveys);
        ASSERT_EQ(taulukko[0].size(), m.korkeus);
        EXPECT_EQ(s.ukkeli_x, alku_x);
        EXPECT_EQ(s.ukkeli_y, alku_y);
        EXPECT_EQ(taulukko[alku_x][alku_y] % kKayntimerkki, kUkkeliruutu);

        // Counts the cells whose code, less the pass marks (modulo kKayntimerkki), is the goal
        // kind. The colour check compares each cell's centre pixel with the colour of that same
        // code.
        uint32_t kPalikoita = 0, vaarin = 0;
        for (uint32_t x = 0; x < m.leveys; ++x) {
            for (uint32_t y = 0; y < m.korkeus; ++y) {
                kPalikoita += taulukko[x][y] % kKayntimerkki == kMaaliruutu ? 1 : 0;
                vaarin += ruudun_vari(x, y) != koodin_vari(taulukko[x][y] % kKayntimerkki) ? 1 : 0;
            }
        }
        EXPECT_EQ(vaarin, 0u) << "cells shown in another colour than their code's";
        // In a picking game every goal-kind cell is a block, and the counter starts at their
        // number; a maze game's single goal sits at (loppu_x, loppu_y).
        if (m.tyyppi == kPoimintapeli) {
            EXPECT_GT(poiminta_pisteet, 0u);
            EXPECT_EQ(poiminta_pisteet, kPalikoita);
        } else {
            EXPECT_EQ(kPalikoita, 1u) << "a maze game has one goal";
            EXPECT_EQ(taulukko[loppu_x][loppu_y] % kKayntimerkki, kMaaliruutu);
        }
        // The strip above the maze and the band below it show the playing field's background.
        EXPECT_EQ(headless_pikseli(5, 2), kPelinTausta);
        EXPECT_EQ(headless_pikseli(5, 595), kPelinTausta);
    }
}

// A mode with a day's seed makes each of its games from it, the same maze again, as the check makes it from the
// replay's generator state; the other modes and the same mode once the seed is taken back make new mazes.
TEST_F(PelinAloitus, ADaysSeedMakesTheSameMazeForEachGameOfItsMode) {
    // Starts a game of mode valinta through one menu pass and returns the grid that pass built.
    auto aloita = [this](uint32_t valinta) {
        pelitilanne = kValikkotila;
        paa_valikko_valinta = valinta;
        valikossa_enteria_painettu = true;
        valikkokierros(s);
        return taulukko;
    };
    constexpr uint32_t kSiemen = 20261213;
    paivan_siemen_aseta(2, kSiemen);
    const auto ensimmainen = aloita(2);
    const auto muu_muoto = aloita(1);
    // Mode 2 is played again after a mode 1 game has drawn from the generator, so a match comes
    // from the seed, not from the generator's state.
    const auto toinen = aloita(2);
    paivan_siemen_aseta(2, std::nullopt);
    const auto ilman = aloita(2);

    EXPECT_EQ(ensimmainen, toinen);
    // With the seed taken back, mode 2 draws from the generator and makes another maze.
    EXPECT_NE(ilman, ensimmainen);
    EXPECT_FALSE(paivan_siemen(2).has_value());
    // Rebuilds the maze from the seed alone into taulukko; the size check uses the width it
    // returns.
    const PelaajanPaikka alku = sokkelo_muodolle(*pelimuoto(2), kSiemen);
    EXPECT_EQ(taulukko.size(), alku.leveys);
    EXPECT_EQ(taulukko, ensimmainen) << "the check makes the day's maze from the seed alone";
    // Mode 1 kept its own size of 25 columns while mode 2 had a seed.
    EXPECT_EQ(muu_muoto.size(), 25u);
}

// "--seed N" on the command line makes the first game from N; a word that is no seed changes nothing.
TEST_F(PelinAloitus, TheCommandLinesSeedMakesTheFirstMaze) {
    // Sets the generator state that each refused argument must leave at 99.
    satunnainen_siemen(99);
    // These are refused: a flag with no number, a non-number, a negative, 2^32 (past uint32) and
    // an empty quoted word.
    for (const char* huono : {"--seed", "--seed x", "--seed -1", "--seed 4294967296", "--seed \"\""}) {
        EXPECT_FALSE(siemen_komentorivilta(huono)) << huono;
        EXPECT_EQ(satunnainen_tila(), 99u) << huono;
    }
    // An absent command line is accepted and changes nothing.
    EXPECT_TRUE(siemen_komentorivilta(nullptr));
    // The flag is found after other words and even inside quotes, and 4242 becomes the seed.
    EXPECT_TRUE(siemen_komentorivilta("--kieli en \"--seed\" 4242"));
    pelitilanne = kValikkotila;
    paa_valikko_valinta = 1;
    valikossa_enteria_painettu = true;
    valikkokierros(s);
    const auto pelattu = taulukko;
    // Rebuilds mode 1's maze from 4242 into taulukko, so equality shows that the first game used
    // that seed.
    sokkelo_muodolle(*pelimuoto(1), 4242);
    EXPECT_EQ(pelattu, taulukko);
}

TEST_F(PelinAloitus, TotalTimesAndChangePlayerStartNoGame) {
    struct Tapaus {
        const char* kuvaus;
        uint32_t valinta;
        int32_t tila_jalkeen;
        bool heti;  // the loop goes on without its sleep
    };
    const Tapaus tapaukset[] = {
        {"Kokonaisajat: nothing at all", kKokonaisajat, kValikkotila, false},
        {"Vaihda pelaaja: to the name entry", kVaihdaPelaaja, kNimitila, true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        pelitilanne = kValikkotila;
        paa_valikko_valinta = t.valinta;
        valikossa_enteria_painettu = true;
        // Set to the choice itself, so the forced value would show up as a change.
        paa_valikko_valinta_vanha = t.valinta;
        // A 3 by 3 grid that any maze built by the pass would replace.
        taulukko = ruudukko_riveista({"###", "#@#", "###"});
        const uint64_t esityksia = headless_esityksia();
        EXPECT_EQ(valikkokierros(s), t.heti);
        EXPECT_EQ(pelitilanne, t.tila_jalkeen);
        EXPECT_TRUE(valikossa_enteria_painettu) << "the flag waits for the next key or the accepted name";
        EXPECT_EQ(paa_valikko_valinta_vanha, t.valinta);
        EXPECT_EQ(taulukko.size(), 3u) << "no maze was built";
        // Neither choice presents a frame.
        EXPECT_EQ(headless_esityksia(), esityksia);
    }
}

// A small field for the movement rules. Columns x = 0..8, rows y = 0..4.
const std::vector<std::string> kentta = {
    "#########",  //
    "#.......#",  //
    "#.#.#####",  //
    "#.#.....#",  //
    "#########",  //
};

using Liikkuminen = PeliIkkuna;

TEST_F(Liikkuminen, HeldKeysStepByTheRules) {
    struct Tapaus {
        const char* kuvaus;
        Ruutu alku;
        std::vector<std::string> nappaimet;
        std::vector<Ruutu> reitti;  // the cells left behind, in order; the last entry is where the player ends
    };
    // Horizontal keys are tried first, then vertical ones from the column reached. Opposite keys
    // on one axis cancel, whether they come from the keyboard, the d-pad or the stick. In "right
    // and down" from (1,1), the step right reaches (2,1), which has a wall below it, so down
    // fails.
    const Tapaus tapaukset[] = {
        {"left alone", {4, 3}, {"Left"}, {{4, 3}, {3, 3}}},
        {"left and right together move neither way", {4, 3}, {"Left", "Right"}, {{4, 3}}},
        {"up and down together move neither way", {3, 2}, {"Up", "Down"}, {{3, 2}}},
        {"left and up make two steps, up from the new column", {4, 3}, {"Left", "Up"}, {{4, 3}, {3, 3}, {3, 2}}},
        {"right and down: down is tried from the column reached", {1, 1}, {"Right", "Down"}, {{1, 1}, {2, 1}}},
        {"into a wall nothing changes", {5, 3}, {"Up"}, {{5, 3}}},
        {"up, down and left: only left", {4, 3}, {"Up", "Down", "Left"}, {{4, 3}, {3, 3}}},
        {"down along a corridor", {1, 1}, {"Down"}, {{1, 1}, {1, 2}}},
        {"right then into the wall below", {3, 3}, {"Right", "Down"}, {{3, 3}, {4, 3}}},
        // A gamepad's d-pad and left stick hold the arrows, with the keyboard's and with each other.
        {"the d-pad's left", {4, 3}, {"GamepadDpadLeft"}, {{4, 3}, {3, 3}}},
        {"the stick's left and up",
         {4, 3},
         {"GamepadLeftThumbstickLeft", "GamepadLeftThumbstickUp"},
         {{4, 3}, {3, 3}, {3, 2}}},
        {"the d-pad's down and the stick's right",
         {1, 1},
         {"GamepadDpadDown", "GamepadLeftThumbstickRight"},
         {{1, 1}, {2, 1}}},
        {"the keyboard's left and the d-pad's right cancel", {4, 3}, {"Left", "GamepadDpadRight"}, {{4, 3}}},
        {"the d-pad's up and the stick's down cancel",
         {3, 2},
         {"GamepadDpadUp", "GamepadLeftThumbstickDown"},
         {{3, 2}}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        std::vector<std::string> rivit = kentta;
        // The rows are indexed [y][x], the grid [x][y].
        rivit[t.alku.second][t.alku.first] = '@';
        rivit[1][7] = 'o';  // one block far away, so the picking game does not end
        aloita(rivit, kPoimintapeli);
        const Ruudukko ennen = taulukko;
        const uint64_t esityksia = headless_esityksia();
        kierros(t.nappaimet);

        const Ruutu loppuun = t.reitti.back();
        EXPECT_EQ(Ruutu(s.ukkeli_x, s.ukkeli_y), loppuun);
        Ruudukko odotettu = ennen;
        // Every cell of the route but the last becomes trail, both in the grid and as a solid
        // trail-coloured square; the last cell holds the player.
        for (size_t i = 0; i + 1 < t.reitti.size(); ++i) {
            odotettu[t.reitti[i].first][t.reitti[i].second] = kJalkiruutu;
            EXPECT_TRUE(ruutu_yhta_varia(t.reitti[i].first, t.reitti[i].second, jalki)) << "trail cell " << i;
        }
        odotettu[loppuun.first][loppuun.second] = kUkkeliruutu;
        EXPECT_EQ(taulukko, odotettu);
        EXPECT_TRUE(ruutu_yhta_varia(loppuun.first, loppuun.second, ukkeli));
        // Each step presents by itself, and the pass presents once more at its end.
        EXPECT_EQ(headless_esityksia(), esityksia + t.reitti.size());
        EXPECT_EQ(pelitilanne, kPelitila);
    }
}

// From (4,3) the player goes two steps right to (6,3) and one back to (5,3). The cell stepped off
// turns to trail, and the trail cell stepped onto holds the player again.
TEST_F(Liikkuminen, WalkingBackOverTheTrail) {
    std::vector<std::string> rivit = kentta;
    rivit[3][4] = '@';
    rivit[1][7] = 'o';
    aloita(rivit, kPoimintapeli);
    kierros({"Right"});
    kierros({"Right"});
    kierros({"Left"});
    EXPECT_EQ(Ruutu(s.ukkeli_x, s.ukkeli_y), Ruutu(5, 3));
    EXPECT_EQ(taulukko[4][3], kJalkiruutu);
    EXPECT_EQ(taulukko[5][3], kUkkeliruutu);
    EXPECT_EQ(taulukko[6][3], kJalkiruutu);
    EXPECT_TRUE(ruutu_yhta_varia(6, 3, jalki));
    EXPECT_TRUE(ruutu_yhta_varia(5, 3, ukkeli));
    EXPECT_TRUE(ruutu_yhta_varia(4, 3, jalki));
    EXPECT_TRUE(ruutu_yhta_varia(7, 3, tyhja)) << "a cell never entered keeps its colour";
}

// The headless clock moves only while a pass waits, so its advance is the wait: 35 ms less the
// time already passed since silmukan_alku, never below zero.
TEST_F(Liikkuminen, APassLastsAtLeast35MsFromTheTopOfTheLoop) {
    std::vector<std::string> rivit = kentta;
    rivit[1][1] = '@';
    rivit[1][7] = 'o';
    aloita(rivit, kPoimintapeli);
    struct Tapaus {
        const char* kuvaus;
        uint32_t jo_kulunut;  // ms between the top of the loop iteration and the pass
        uint32_t kesto;       // how far the clock moves in the pass
    };
    const Tapaus tapaukset[] = {
        {"a pass straight after the top", 0, 35}, {"messages took 20 ms", 20, 15}, {"messages took 34 ms", 34, 1},
        {"messages took 35 ms: no wait", 35, 0},  {"messages took longer", 90, 0},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const uint32_t ennen = GetTickCount();
        s.silmukan_alku = ennen - t.jo_kulunut;
        pelikierros(s, pelaajan_syote());
        EXPECT_EQ(GetTickCount() - ennen, t.kesto);
    }
    // Across the wrap of the tick count.
    headless_aseta_kello(0xFFFFFFF0u);
    s.silmukan_alku = GetTickCount();
    pelikierros(s, pelaajan_syote());
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u + 35u);
}

using Palikat = PeliIkkuna;

// The player starts at (1,1), with blocks at (2,1) and (4,1) and an open cell at (3,1) between
// them.
TEST_F(Palikat, EachBlockLowersTheCountAndTheLastEndsTheGame) {
    aloita({"#######",  //
            "#@o.o.#",  //
            "#######"},
           kPoimintapeli);
    ASSERT_EQ(poiminta_pisteet, 2u);
    // The label in the game's single-byte text, to be followed by the count.
    const std::string otsikko = "Palikoita ker\xE4\xE4m\xE4tt\xE4: ";
    kierros();
    // A pass with no keys still draws the heads-up line in black at (300, 5).
    EXPECT_TRUE(nakyy_teksti(300, 5, otsikko + "2", 0)) << "the count before any block";

    kierros({"Right"});
    EXPECT_EQ(poiminta_pisteet, 1u);
    EXPECT_EQ(pelitilanne, kPelitila);
    EXPECT_TRUE(nakyy_teksti(300, 5, otsikko + "1", 0));
    EXPECT_FALSE(nakyy_teksti(300, 5, otsikko + "2", 0)) << "the old count is cleared";

    kierros({"Right"});
    EXPECT_EQ(poiminta_pisteet, 1u) << "an open cell takes nothing";
    EXPECT_TRUE(ruutu_yhta_varia(4, 1, loppu1)) << "blocks keep the first goal colour";

    const uint32_t ennen = GetTickCount();
    kierros({"Right"});
    EXPECT_EQ(poiminta_pisteet, 0u);
    EXPECT_EQ(pelitilanne, kValikkotila) << "the last block ends the game in the same pass";
    EXPECT_EQ(GetTickCount() - ennen, 1500u) << "the end holds the time for 1.5 s";
}

// With no blocks the counter is already 0, so the first pass ends the game without a step.
TEST_F(Palikat, NoBlocksEndsOnTheFirstPass) {
    aloita({"#####", "#@..#", "#####"}, kPoimintapeli);
    ASSERT_EQ(poiminta_pisteet, 0u);
    kierros();
    EXPECT_EQ(pelitilanne, kValikkotila);
}

TEST_F(Palikat, NothingBlinksInAPickingGame) {
    aloita({"#######", "#@..o.#", "#######"}, kPoimintapeli);
    // The blink time lies far past the blink interval, yet a picking game leaves both the goal
    // colour and the blink time alone.
    s.vilkkumisaika = GetTickCount() - 100000;
    const uint32_t vilkkumisaika = s.vilkkumisaika;
    kierros();
    EXPECT_EQ(loppu, loppu1);
    EXPECT_EQ(s.vilkkumisaika, vilkkumisaika);
    EXPECT_TRUE(ruutu_yhta_varia(4, 1, loppu1));
}

using Maali = PeliIkkuna;

// The cases run in order on one game, so each colour follows from the one before: green, blue,
// blue, green, blue.
TEST_F(Maali, BlinksAfterMoreThanHalfASecondAndPresents) {
    aloita({"#######", "#@...o#", "#######"}, kSokkelopeli);
    struct Tapaus {
        const char* kuvaus;
        uint32_t edellisesta;  // ms since the last blink when the pass starts
        uint32_t vari;         // goal colour after the pass
        bool vilkkui;
    };
    const Tapaus tapaukset[] = {
        {"500 ms is not yet enough", 500, loppu1, false},
        {"501 ms turns it blue", 501, loppu2, true},
        {"just blinked", 0, loppu2, false},
        {"501 ms again turns it green", 501, loppu1, true},
        {"long after, one change only", 5000, loppu2, true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const uint32_t nyt = GetTickCount();
        s.vilkkumisaika = nyt - t.edellisesta;
        const uint64_t esityksia = headless_esityksia();
        kierros();
        EXPECT_EQ(loppu, t.vari);
        EXPECT_TRUE(ruutu_yhta_varia(loppu_x, loppu_y, t.vari));
        // A blink sets the blink time to now, and otherwise it stays where the case put it. Even
        // 5000 ms late, the colour changes once.
        EXPECT_EQ(s.vilkkumisaika, t.vilkkui ? nyt : nyt - t.edellisesta);
        // A blink presents one frame of its own on top of the pass's.
        EXPECT_EQ(headless_esityksia(), esityksia + (t.vilkkui ? 2 : 1));
    }
}

TEST_F(Maali, ReachingTheGoalEndsTheGameInThatPass) {
    // The goal is at (3,1): the step to (2,1) keeps the game going, and the next one lands on the
    // goal and ends it in that same pass.
    aloita({"#####", "#@.o#", "#####"}, kSokkelopeli);
    kierros({"Right"});
    EXPECT_EQ(pelitilanne, kPelitila);
    kierros({"Right"});
    EXPECT_EQ(pelitilanne, kValikkotila);
    EXPECT_EQ(Ruutu(s.ukkeli_x, s.ukkeli_y), Ruutu(3, 1));
}

using Tilarivi = PeliIkkuna;

// Every pixel of a field is light blue, except where the glyphs of the texts drawn over it lie black.
void kentta_tyhjennetty(int x0, int x1, const std::vector<std::pair<int, std::string>>& tekstit) {
    // Marks the glyph pixels of each text, drawn at x = tx and y = 5, in an 800 by 40 map of the
    // top strip.
    std::vector<std::vector<bool>> kirjain(800, std::vector<bool>(40, false));
    for (const auto& [tx, teksti] : tekstit) {
        for (const auto& [dx, dy] : tekstin_pisteet(teksti)) {
            // Glyph pixels past the map's edge are dropped.
            if (tx + dx < 800 && 5 + dy < 40) {
                kirjain[tx + dx][5 + dy] = true;
            }
        }
    }
    int vaarin = 0;
    for (int x = x0; x <= x1; ++x) {
        // Rows 5 through 24 of the field are checked.
        for (int y = 5; y <= 24; ++y) {
            // A glyph pixel must be black (COLORREF 0), and every other pixel the strip's light
            // blue.
            const uint32_t odotettu = kirjain[x][y] ? 0u : vaaleansininen2;
            vaarin += kuvan_vari(headless_pikseli(x, y)) != odotettu ? 1 : 0;
        }
    }
    EXPECT_EQ(vaarin, 0) << "pixels of the field " << x0 << ".." << x1;
}

TEST_F(Tilarivi, TextsStandAtTheirPlacesOverClearedFields) {
    struct Tapaus {
        const char* kuvaus;
        int32_t tyyppi;
        uint32_t kulunut;  // ms since the start at the pass
        const char* aika;
    };
    // Minutes are not rolled into hours: 3723004 ms is 62 min, 3 s and 4 ms, shown as 62:03,004.
    const Tapaus tapaukset[] = {
        {"maze game at its start", kSokkelopeli, 0, "0:00,000"},
        {"maze game after a while", kSokkelopeli, 65432, "1:05,432"},
        {"picking game, over an hour", kPoimintapeli, 3723004, "62:03,004"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        aloita({"#######", "#@..o.#", "#######"}, t.tyyppi);
        // A longer time drawn first must not show through the next one.
        s.pelin_alku = GetTickCount() - 88888888;
        kierros();
        s.pelin_alku = GetTickCount() - t.kulunut;
        kierros();
        EXPECT_TRUE(nakyy_teksti(50, 5, "Pelaaja: Testaaja", 0));
        EXPECT_TRUE(nakyy_teksti(500, 5, "Aikaa kulunut: ", 0));
        EXPECT_TRUE(nakyy_teksti(600, 5, t.aika, 0));
        const std::string maara = "Palikoita ker\xE4\xE4m\xE4tt\xE4: 1";
        // The time's field, 590..659, must be light blue wherever no glyph of the label or the
        // time lies, so nothing of the longer time drawn first remains.
        kentta_tyhjennetty(590, 659, {{500, "Aikaa kulunut: "}, {600, t.aika}});
        if (t.tyyppi == kPoimintapeli) {
            EXPECT_TRUE(nakyy_teksti(300, 5, maara, 0));
            // Between the count at 300 and the label at 500, the field 400..499 holds only their
            // glyphs.
            kentta_tyhjennetty(400, 499, {{300, maara}, {500, "Aikaa kulunut: "}});
        } else {
            // A maze game draws no count, so this field holds only glyphs reaching in from the
            // name and the label.
            kentta_tyhjennetty(400, 499, {{50, "Pelaaja: Testaaja"}, {500, "Aikaa kulunut: "}});
            EXPECT_FALSE(nakyy_teksti(300, 5, maara, 0));
        }
    }
}

TEST_F(Tilarivi, WholeTimeShownEvenPastADayAndAcrossTheWrap) {
    struct Tapaus {
        const char* kuvaus;
        uint32_t alku, nyt;
        const char* aika;
    };
    // 86404321 ms is 1440 min (86400000 ms) plus 4321 ms, shown as 1440:04,321. Across the wrap,
    // 0x200 - 0xFFFFF000 in 32 bits is 0x1200, which is 4608 ms.
    const Tapaus tapaukset[] = {
        {"a day and a bit", 50000, 50000 + 86404321, "1440:04,321"},
        {"the tick count wrapped", 0xFFFFF000u, 0x200, "0:04,608"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        aloita({"#######", "#@..o.#", "#######"}, kSokkelopeli);
        headless_aseta_kello(t.nyt);
        s.pelin_alku = t.alku;
        // The blink time is set to now, so no blink happens in the pass.
        s.vilkkumisaika = t.nyt;
        kierros();
        EXPECT_TRUE(nakyy_teksti(600, 5, t.aika, 0));
    }
}

}  // namespace
