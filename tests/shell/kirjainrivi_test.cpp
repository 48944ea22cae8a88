// The name entry with a gamepad, run as a whole game: the letter row that a gamepad key brings up, typing a name
// with it, deleting and accepting, and the gamepad's keys elsewhere as the keyboard's.
#include <string>
#include <vector>

#include "tests/shell/peliajo.h"
#include "tila/tila.h"

namespace {

const COLORREF kMusta = 0x00000000;
const COLORREF kVihrea = 0x0000FF00;

// The row's cells in order: A-Z, Å Ä Ö and the digits thirteen to a row, then the three words.
const std::string kKirjaimet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC5\xC4\xD6"
    "0123456789";
const char* const kSanat[] = {"V\xE4lily\xF6nti", "Pyyhi", "Valmis"};
const int kValilyonti = 39, kPyyhi = 40, kValmis = 41;

int kirjain(char c) {
    return static_cast<int>(kKirjaimet.find(c));
}

// Today's name entry: the prompt and the name with its cursor on the panel of the background.
Kuva nimensyotto(const std::string& nimi) {
    Odotus odotus("tausta4.bmp");
    odotus.teksti(70, 90, "Anna nimesi: ", kMusta);
    odotus.teksti(70, 115, nimi + "_", kMusta);
    return odotus.kuva();
}

// The same with the letter row below it, on a copy of the name's panel 110 pixels lower, the cell 'valittu' framed.
Kuva rivin_kanssa(const std::string& nimi, int valittu) {
    Odotus odotus("tausta4.bmp");
    odotus.kopio(46, 178, 390, 97, 46, 68);
    odotus.teksti(70, 90, "Anna nimesi: ", kMusta);
    odotus.teksti(70, 115, nimi + "_", kMusta);
    for (int i = 0; i < static_cast<int>(kKirjaimet.size()); ++i) {
        const int x = 72 + i % 13 * 27, y = 185 + i / 13 * 20;
        odotus.teksti(x, y, std::string(1, kKirjaimet[static_cast<size_t>(i)]), kMusta);
        if (i == valittu) {
            odotus.kehys(x - 6, y - 2, 20, 20, 2, kMusta);
        }
    }
    for (int k = 0; k < 3; ++k) {
        const int x = 72 + k * 116, y = 245;
        odotus.teksti(x, y, kSanat[k], kMusta);
        if (kValilyonti + k == valittu) {
            odotus.kehys(x - 6, y - 2, 112, 20, 2, kMusta);
        }
    }
    return odotus.kuva();
}

using Kirjainrivi = Peliajo;

TEST_F(Kirjainrivi, AppearsOnlyOnceAGamepadKeyComesAndThatKeyOnlyBringsItUp) {
    Kuva nappaimistolla, ensimmaisen_jalkeen, toisen_jalkeen;
    paina(10, "Return");
    kirjoita(11, "Jo");
    paina(12, "Right");  // the keyboard's arrows do nothing here
    paina(13, "Down");
    kuvaa(20, nappaimistolla);
    paina(30, "GamepadDpadRight");
    kuvaa(40, ensimmaisen_jalkeen);
    paina(50, "GamepadDpadRight");
    kuvaa(60, toisen_jalkeen);
    sulje(70);
    EXPECT_EQ(aja(), 0);

    EXPECT_EQ(erot(nappaimistolla, nimensyotto("Jo"), 0, 0, 800, 600), 0);
    EXPECT_EQ(erot(ensimmaisen_jalkeen, rivin_kanssa("Jo", 0), 0, 0, 800, 600), 0);
    EXPECT_EQ(erot(toisen_jalkeen, rivin_kanssa("Jo", 1), 0, 0, 800, 600), 0);
}

// Opened with the gamepad's A, the row is up at once; each step is a key and what the screen shows after it.
TEST_F(Kirjainrivi, TypesDeletesAndAcceptsANameWithTheDpadAndA) {
    struct Askel {
        const char* nappain;
        const char* nimi;
        int valittu;
    };
    const std::vector<Askel> askeleet = {
        {"GamepadA", "", 0},  // on the title: the name entry opens
        {"GamepadDpadDown", "", kirjain('N')},
        {"GamepadLeftThumbstickDown", "", kirjain('\xC5')},
        {"GamepadDpadRight", "", kirjain('\xC4')},
        {"GamepadA", "\xC4", kirjain('\xC4')},
        {"GamepadDpadRight", "\xC4", kirjain('\xD6')},
        {"GamepadDpadRight", "\xC4", kirjain('0')},
        {"GamepadLeftThumbstickRight", "\xC4", kirjain('1')},
        {"GamepadA",
         "\xC4"
         "1",
         kirjain('1')},
        {"GamepadA",
         "\xC4"
         "11",
         kirjain('1')},
        {"GamepadB",
         "\xC4"
         "1",
         kirjain('1')},
        {"GamepadDpadDown",
         "\xC4"
         "1",
         kPyyhi},  // the nearest of the words below
        {"GamepadDpadLeft",
         "\xC4"
         "1",
         kValilyonti},
        {"GamepadA",
         "\xC4"
         "1 ",
         kValilyonti},
        {"GamepadDpadRight",
         "\xC4"
         "1 ",
         kPyyhi},
        {"GamepadA",
         "\xC4"
         "1",
         kPyyhi},
        {"GamepadDpadRight",
         "\xC4"
         "1",
         kValmis},
        {"GamepadDpadRight",
         "\xC4"
         "1",
         kValilyonti},  // around the row's end
        {"GamepadDpadUp",
         "\xC4"
         "1",
         kirjain('\xD6')},
        {"GamepadDpadUp",
         "\xC4"
         "1",
         kirjain('P')},
        {"GamepadLeftThumbstickUp",
         "\xC4"
         "1",
         kirjain('C')},
        {"GamepadDpadUp",
         "\xC4"
         "1",
         kValilyonti},  // around the top
    };
    std::vector<Kuva> kuvat(askeleet.size());
    std::vector<std::string> nimet(askeleet.size());
    for (size_t i = 0; i < askeleet.size(); ++i) {
        const uint32_t t = 10 + 10 * static_cast<uint32_t>(i);
        paina(t, askeleet[i].nappain);
        kuvaa(t + 5, kuvat[i]);
        kohdassa(t + 5, [&nimet, i] { nimet[i] = teksti; });
    }
    const uint32_t t = 20 + 10 * static_cast<uint32_t>(askeleet.size());
    paina(t, "GamepadDpadRight");
    paina(t + 1, "GamepadDpadRight");  // "Valmis"
    paina(t + 2, "GamepadA");
    int tila = -1;
    Kuva valikko;
    kohdassa(t + 20, [&] { tila = pelitilanne; });
    kuvaa(t + 20, valikko);
    sulje(t + 30);
    EXPECT_EQ(aja(), 0);

    for (size_t i = 0; i < askeleet.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + ": " + askeleet[i].nappain);
        EXPECT_EQ(nimet[i], askeleet[i].nimi);
        EXPECT_EQ(erot(kuvat[i], rivin_kanssa(askeleet[i].nimi, askeleet[i].valittu), 0, 0, 800, 600), 0);
    }
    EXPECT_EQ(tila, kValikkotila);
    EXPECT_EQ(pelaaja,
              "\xC4"
              "1");
    Odotus pelaajarivi("tausta3.bmp");
    pelaajarivi.teksti(500, 10,
                       "Nykyinen pelaaja: \xC4"
                       "1",
                       kVihrea);
    EXPECT_EQ(erot(valikko, pelaajarivi.kuva(), 500, 10, 800, 26), 0) << "the menu names the player";
}

TEST_F(Kirjainrivi, ANameHoldsSixteenCharactersFromTheRowToo) {
    paina(10, "GamepadA");
    for (uint32_t i = 0; i < 18; ++i) {
        paina(20 + i, "GamepadA");
    }
    std::string nimi;
    kohdassa(50, [&] { nimi = teksti; });
    sulje(60);
    EXPECT_EQ(aja(), 0);
    EXPECT_EQ(nimi, std::string(16, 'A'));
}

// Start and Back accept a name, B deletes, A and the d-pad work the menu, and B there ends the game as Escape does:
// a script of the scenario runner, a gamepad player from the title to the end.
TEST_F(Kirjainrivi, ElsewhereTheGamepadsKeysAreTheKeyboards) {
    int nimessa = -1, valikossa = -1, uudestaan = -1, lopussa = -1;
    std::string ensin, sitten;
    skripti(
        "wait 10\n"
        "key Return\n"
        "type Matti\n"
        "key GamepadMenu\n"  // only brings the row up
        "wait 10\n"
        "key GamepadMenu\n"
        "wait 20\n"
        "key GamepadDpadUp\n"
        "key GamepadA\n"  // "Vaihda pelaaja"
        "wait 20\n"
        "key GamepadB\n"
        "key GamepadView\n"
        "wait 20\n"
        "key GamepadB\n"
        "wait 30\n");
    kohdassa(15, [&] { nimessa = pelitilanne; });
    kohdassa(35, [&] {
        valikossa = pelitilanne;
        ensin = pelaaja;
    });
    kohdassa(55, [&] { uudestaan = pelitilanne; });
    kohdassa(75, [&] { sitten = pelaaja; });
    kohdassa(100, [&] { lopussa = pelitilanne; });
    EXPECT_EQ(aja(), 0);
    EXPECT_EQ(nimessa, kNimitila);
    EXPECT_EQ(valikossa, kValikkotila);
    EXPECT_EQ(ensin, "Matti");
    EXPECT_EQ(uudestaan, kNimitila);
    EXPECT_EQ(sitten, "Matt");
    EXPECT_EQ(lopussa, -1) << "B in the menu ended the game before the script did";
}

}  // namespace
