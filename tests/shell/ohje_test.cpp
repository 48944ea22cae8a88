// The help behind F1 (and H) on the title, in Finnish and in English: the whole help screen, any key back to the
// title as it was, and Enter leading on from the title afterwards; the English title's own picture, and the Finnish
// one in its place when the English file is missing.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/bmp/bmp.h"
#include "gfx/portti/headless/headless.h"
#include "shell/peli.h"
#include "tests/shell/peliajo.h"
#include "tila/tila.h"
#include "util/kieli.h"

namespace {

const COLORREF kVihrea = 0x0000FF00;
const COLORREF kMusta = 0x00000000;
const COLORREF kKeltainen = 0x0000FFFF;

struct Rivi {
    int x, y;
    const char* suomeksi;  // Windows-1252
    const char* englanniksi;
};

// Every line of the help, black on the menu's panels.
const Rivi kRivit[] = {
    {60, 110, "Pelin tavoite:", "The goal:"},
    {70, 135, "Sokkelo: kuljeta punainen merkki", "Maze: take the red marker"},
    {70, 160, "vilkkuvaan maaliin.", "to the blinking goal."},
    {70, 185, "Poiminta: k\xE4y jokaisessa umpikujassa", "Picking: visit every dead end"},
    {70, 210, "ja poimi sen palikka.", "and pick up its block."},
    {70, 235, "Aikasi menee pelimuodon parhaiden", "Your time goes to the mode's"},
    {70, 260, "aikojen listaan.", "list of best times."},
    {60, 300, "Peliohjain:", "Gamepad:"},
    {70, 325, "ristiohjain tai sauva liikkuu,", "d-pad or stick moves,"},
    {70, 350, "A tai Start on Enter,", "A or Start is Enter,"},
    {70, 375, "B tai Back on Esc,", "B or Back is Esc,"},
    {70, 400, "olkanapit vieritt\xE4v\xE4t listaa.", "shoulder buttons scroll the list."},
    {456, 110, "N\xE4pp\xE4imet:", "Keys:"},
    {466, 135, "nuolet: liiku, valitse", "arrows: move, choose"},
    {466, 160, "Enter: hyv\xE4ksy", "Enter: accept"},
    {466, 185, "Esc: takaisin tai pois", "Esc: back or quit"},
    {466, 210, "a ja z: vierit\xE4 listaa", "a and z: scroll the list"},
    {466, 235, "F1 tai H: n\xE4m\xE4 ohjeet", "F1 or H: this help"},
    {466, 260, "F11 tai Alt+Enter: koko n\xE4ytt\xF6", "F11 or Alt+Enter: full screen"},
};

struct Tapaus {
    const char* kieli;
    bool kaannetty_otsikko;  // tausta1-KIELI.bmp in the folder
    const char* otsikon_kuva;
    const char* nimi;  // the case's name among the tests
};

class Ohje : public Peliajo, public ::testing::WithParamInterface<Tapaus> {
  protected:
    void SetUp() override {
        Peliajo::SetUp();
        ASSERT_TRUE(kieli_aseta(GetParam().kieli));
        if (!GetParam().kaannetty_otsikko) {
            std::filesystem::remove(std::string("tausta1-") + GetParam().kieli + ".bmp");
            tila_alkuun();  // the pictures loaded again (those before let go), without the translated title
        }
    }
    void TearDown() override {
        kieli_aseta("fi");
        Peliajo::TearDown();
    }
};

void tallenna(const std::string& nimi, const Kuva& kuva) {
    if (const char* kansio = std::getenv("RIMPUTIN_KIELI_KUVAT"); kansio != nullptr && *kansio != '\0') {
        std::filesystem::create_directories(kansio);
        bmp_tallenna((std::filesystem::path(kansio) / nimi).string(), kuva.leveys, kuva.korkeus, kuva.pikselit.data());
    }
}

TEST_P(Ohje, F1ShowsTheHelpAndAnyKeyReturnsToTheTitleAsItWas) {
    const bool suomi = std::string(GetParam().kieli) == "fi";
    Kuva alussa, ohje, kirjaimen_jalkeen, ohje_h, enterin_jalkeen, nimi;
    int32_t tila_ohjeessa = -1, tila_enterin_jalkeen = -1, tila_lopuksi = -1;
    kuvaa(5, alussa);
    kohdassa(10, [] { headless_pida("F1"); });
    kohdassa(12, [] { headless_pida("F1"); });  // F1 held: its auto-repeat leaves the help open
    kohdassa(13, [] { headless_paasta("F1"); });
    kuvaa(15, ohje);
    kohdassa(15, [&] { tila_ohjeessa = pelitilanne; });
    paina(20, "x");  // a key that does nothing on the title closes the help, and types nothing
    kuvaa(25, kirjaimen_jalkeen);
    paina(30, "h");
    kuvaa(35, ohje_h);
    paina(40, "Return");  // Enter closes the help and only that
    kuvaa(45, enterin_jalkeen);
    kohdassa(45, [&] { tila_enterin_jalkeen = pelitilanne; });
    paina(50, "Return");
    kuvaa(55, nimi);
    kohdassa(55, [&] { tila_lopuksi = pelitilanne; });
    sulje(60);
    ASSERT_EQ(aja(), 0);
    const std::string loppu =
        std::string("_") + GetParam().kieli + (GetParam().kaannetty_otsikko ? "" : "_ilman") + ".bmp";
    tallenna("ohje" + loppu, ohje);
    tallenna("otsikko" + loppu, alussa);

    Odotus otsikko(GetParam().otsikon_kuva);
    otsikko.teksti(655, 242, "v. 1.0", kVihrea);
    EXPECT_EQ(erot(alussa, otsikko.kuva(), 0, 0, 800, 600), 0);

    Odotus odotus("tausta3.bmp");
    odotus.teksti(155, 22, "v. 1.0", kVihrea);
    odotus.teksti(500, 10, suomi ? "Ohjeet" : "How to play", kVihrea);
    for (const Rivi& r : kRivit) {
        odotus.teksti(r.x, r.y, suomi ? r.suomeksi : r.englanniksi, kMusta);
    }
    odotus.teksti(40, 520, suomi ? "Mik\xE4 tahansa n\xE4pp\xE4in palaa alkuun." : "Any key returns to the title.",
                  kKeltainen);
    EXPECT_EQ(erot(ohje, odotus.kuva(), 0, 0, 800, 600), 0);
    EXPECT_EQ(erot(ohje_h, ohje, 0, 0, 800, 600), 0) << "H shows the same help";
    EXPECT_EQ(tila_ohjeessa, kOtsikkotila);

    EXPECT_EQ(erot(kirjaimen_jalkeen, alussa, 0, 0, 800, 600), 0);
    EXPECT_EQ(erot(enterin_jalkeen, alussa, 0, 0, 800, 600), 0);
    EXPECT_EQ(tila_enterin_jalkeen, kOtsikkotila);
    EXPECT_EQ(tila_lopuksi, kNimitila) << "Enter on the title still leads to the name entry";
    Odotus nimen_odotus("tausta4.bmp");
    nimen_odotus.teksti(70, 90, suomi ? "Anna nimesi: " : "Enter your name: ", kMusta);
    nimen_odotus.teksti(70, 115, "_", kMusta);
    EXPECT_EQ(erot(nimi, nimen_odotus.kuva(), 0, 0, 800, 600), 0);
    EXPECT_EQ(teksti, "") << "no letter typed on the title or its help reaches the name";
}

INSTANTIATE_TEST_SUITE_P(Kielet, Ohje,
                         ::testing::Values(Tapaus{"fi", true, "tausta1.bmp", "fi"},
                                           Tapaus{"en", true, "tausta1-en.bmp", "en"},
                                           Tapaus{"en", false, "tausta1.bmp", "en_without_its_title_file"}),
                         [](const ::testing::TestParamInfo<Tapaus>& tieto) { return std::string(tieto.param.nimi); });

}  // namespace
