// The game in English: every screen with a text walked through once and drawn as the English texts would be, each
// text within its place. With RIMPUTIN_KIELI_KUVAT naming a folder the screens are also saved there to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gfx/bmp/bmp.h"
#include "results/sailo.h"
#include "shell/peli.h"
#include "tests/shell/pelaa_apu.h"
#include "tests/shell/peliajo.h"
#include "tila/tila.h"
#include "util/kieli.h"

namespace {

const COLORREF kVihrea = 0x0000FF00;
const COLORREF kMusta = 0x00000000;
const COLORREF kKeltainen = 0x0000FFFF;

// The rightmost column a text's glyphs reach, drawn at x.
int oikea_reuna(int x, const std::string& teksti) {
    int reuna = x;
    for (const auto& [dx, dy] : pelaa_apu::tekstin_pisteet(teksti)) {
        reuna = std::max(reuna, x + dx);
    }
    return reuna;
}

void tallenna(const char* nimi, const Kuva& kuva) {
    if (const char* kansio = std::getenv("RIMPUTIN_KIELI_KUVAT"); kansio != nullptr && *kansio != '\0') {
        std::filesystem::create_directories(kansio);
        bmp_tallenna((std::filesystem::path(kansio) / nimi).string(), kuva.leveys, kuva.korkeus, kuva.pikselit.data());
    }
}

class Englanniksi : public Peliajo {
  protected:
    void SetUp() override {
        Peliajo::SetUp();
        ASSERT_TRUE(kieli_aseta("en"));
    }
    void TearDown() override {
        kieli_aseta("fi");
        Peliajo::TearDown();
    }
};

TEST_F(Englanniksi, EveryScreenSpeaksEnglishWithinItsPlace) {
    kirjoita_tulokset(1, {{"Bea", 41000}, {"Cid", 52500}});
    Kuva otsikko, nimi, kirjainrivi, valikko, ilmoitus, peli;
    kuvaa(5, otsikko);
    paina(10, "Return");
    kuvaa(15, nimi);
    paina(16, "GamepadY");  // brings up the letter row
    kuvaa(18, kirjainrivi);
    kirjoita(20, "Ann");
    paina(21, "Return");
    kuvaa(30, valikko);
    kohdassa(35, [] {
        ilmoita_tallennuksesta(Tallennuskerta{Syy::tiedosto, true, 0});
        piirra_valikko();
    });
    kuvaa(36, ilmoitus);
    kohdassa(37, [] {
        ilmoita_tallennuksesta(Tallennuskerta{});
        paa_valikko_valinta = 4;  // a picking game, whose line counts the blocks
        piirra_valikko();
    });
    paina(40, "Return");
    kuvaa(200, peli);
    paina(210, "Escape");
    sulje(300);
    ASSERT_EQ(aja(), 0);
    tallenna("kieli_otsikko.bmp", otsikko);
    tallenna("kieli_nimi.bmp", nimi);
    tallenna("kieli_kirjainrivi.bmp", kirjainrivi);
    tallenna("kieli_valikko.bmp", valikko);
    tallenna("kieli_ilmoitus.bmp", ilmoitus);
    tallenna("kieli_peli.bmp", peli);

    Odotus nimen_odotus("tausta4.bmp");
    nimen_odotus.teksti(70, 90, "Enter your name: ", kMusta);
    nimen_odotus.teksti(70, 115, "_", kMusta);
    EXPECT_EQ(erot(nimi, nimen_odotus.kuva(), 0, 0, 800, 600), 0);
    // The letter row's words, each within its cell of 112 pixels from 6 left of the word.
    for (const auto& [sana, x] : {std::pair{"Space", 72}, {"Delete", 188}, {"Done", 304}}) {
        EXPECT_TRUE(pelaa_apu::nakyy_tekstina(kirjainrivi, x, 245, sana, kMusta)) << sana;
        EXPECT_LT(oikea_reuna(x, sana), x - 6 + 112 - 2) << sana;
    }

    // The menu left of its list, and its player line; the list itself has no words.
    const std::vector<std::pair<const char*, int>> vasen = {
        {"Maze, small", 135},
        {"Maze, large", 160},
        {"Maze, insane", 185},
        {"Picking, small", 210},
        {"Picking, large", 235},
        {"Total times", 270},
        {"Change player", 295},
        {"Move in the maze with the arrow keys.", 365},
        {"Esc takes you back to the menu", 390},
        {"or out of the game. You can scroll", 415},
        {"the list on the right with a and z", 440},
        {"if it does not fit on the screen.", 465},
    };
    Odotus odotus("tausta3.bmp");
    odotus.teksti(155, 22, "v. 1.0", kVihrea);
    odotus.kehys(60, 130, 200, 27, 3, kMusta);  // the selection's frame on the first choice
    odotus.teksti(60, 110, "Choose:", kMusta);
    odotus.teksti(60, 340, "Instructions:", kMusta);
    for (const auto& [teksti, y] : vasen) {
        odotus.teksti(70, y, teksti, kMusta);
        EXPECT_LT(oikea_reuna(70, teksti), 420) << teksti;
    }
    odotus.teksti(500, 10, "Current player: Ann", kVihrea);
    const Kuva odotettu = odotus.kuva();
    EXPECT_EQ(erot(valikko, odotettu, 0, 0, 450, 600), 0);
    EXPECT_EQ(erot(valikko, odotettu, 450, 0, 800, 35), 0);
    EXPECT_GT(erot(valikko, odotettu, 450, 35, 800, 490), 0) << "the list is shown";

    // The notice of a result kept, over the menu's foot, each line within the window.
    const std::string rivi1 = "The result could not be saved in its list: the list file cannot be replaced now.";
    const std::string rivi2 = "It is kept in store and will be saved later.";
    EXPECT_TRUE(pelaa_apu::nakyy_tekstina(ilmoitus, 40, 512, rivi1, kKeltainen));
    EXPECT_TRUE(pelaa_apu::nakyy_tekstina(ilmoitus, 40, 537, rivi2, kKeltainen));
    EXPECT_LT(oikea_reuna(40, rivi1), 760);
    EXPECT_LT(oikea_reuna(40, "The result could not be saved in its list: the folder cannot be written to."), 760);
    EXPECT_LT(oikea_reuna(40, "It is only in this game's memory until it can be saved."), 760);

    // The line above the maze: the labels end before the fields cleared for the count (x 400) and the time (x 590).
    EXPECT_TRUE(pelaa_apu::nakyy_tekstina(peli, 50, 5, "Player: Ann", kMusta));
    EXPECT_TRUE(pelaa_apu::nakyy_tekstina(peli, 500, 5, "Time used: ", kMusta));
    EXPECT_TRUE(pelaa_apu::nakyy_tekstina(peli, 300, 5, "Blocks left: ", kMusta));
    EXPECT_LT(oikea_reuna(500, "Time used: "), 590);
    EXPECT_LE(oikea_reuna(300, "Blocks left: 999"), 499);
    EXPECT_LT(oikea_reuna(50, "Player: WWWWWWWWWWWWWWWW"), 300) << "a name of sixteen wide letters";
}

}  // namespace
