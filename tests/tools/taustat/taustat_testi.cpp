// The generated background pictures: their file format, readable texts where the screens write on them, panels
// whole inside the picture, and the title's words on its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "gfx/portti/gdi_fontti.h"
#endif

namespace {

// One picture as the game's files hold it, read without the game's own loader.
struct Bmp {
    std::vector<uint8_t> tavut;
    uint32_t luku(size_t kohta, int koko) const {
        uint32_t arvo = 0;
        for (int i = koko - 1; i >= 0; --i) {
            arvo = arvo << 8 | tavut[kohta + size_t(i)];
        }
        return arvo;
    }
    // 0xRRGGBB of (x, y) counted from the top left; the rows are stored bottom-up.
    uint32_t pikseli(int x, int y) const {
        size_t rivi = (800 * 3 + 3) / 4 * 4;
        return luku(luku(10, 4) + size_t(599 - y) * rivi + size_t(x) * 3, 3);
    }
};

Bmp lue(const std::string& nimi) {
    std::ifstream f(std::string(RIMPUTIN_KUVAT) + "/" + nimi, std::ios::binary | std::ios::ate);
    Bmp b;
    if (f) {
        b.tavut.resize(size_t(f.tellg()));
        f.seekg(0);
        f.read(reinterpret_cast<char*>(b.tavut.data()), std::streamsize(b.tavut.size()));
    }
    return b;
}

// Relative luminance and contrast ratio as the usual readability guidelines define them.
double luminanssi(uint32_t v) {
    static const std::vector<double> lineaarinen = [] {
        std::vector<double> t(256);
        for (size_t c = 0; c < 256; ++c) {
            double s = double(c) / 255.0;
            t[c] = s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return 0.2126 * lineaarinen[v >> 16 & 0xFF] + 0.7152 * lineaarinen[v >> 8 & 0xFF] + 0.0722 * lineaarinen[v & 0xFF];
}

double kontrasti(uint32_t a, uint32_t b) {
    double la = luminanssi(a) + 0.05, lb = luminanssi(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

TEST(Taustat, AreUncompressed24BitBottomUpPicturesOfTheWindowSize) {
    for (const char* nimi : {"tausta1.bmp", "tausta1-en.bmp", "tausta2.bmp", "tausta3.bmp", "tausta4.bmp"}) {
        SCOPED_TRACE(nimi);
        Bmp b = lue(nimi);
        ASSERT_GE(b.tavut.size(), 54u) << "missing or cut short";
        EXPECT_EQ(b.tavut[0], 'B');
        EXPECT_EQ(b.tavut[1], 'M');
        EXPECT_EQ(b.luku(2, 4), b.tavut.size());
        EXPECT_EQ(b.luku(14, 4), 40u);
        EXPECT_EQ(b.luku(18, 4), 800u);
        EXPECT_EQ(b.luku(22, 4), 600u) << "a positive height: rows stored bottom-up";
        EXPECT_EQ(b.luku(28, 2), 24u);
        EXPECT_EQ(b.luku(30, 4), 0u) << "uncompressed";
        EXPECT_EQ(b.tavut.size(), b.luku(10, 4) + 800u * 3u * 600u);
    }
}

// Every pixel of a text's area must leave the text in its colour readable (a contrast ratio of at least 4.5).
TEST(Taustat, TextsOfTheScreensStandOnCalmEnoughGround) {
    const uint32_t kMusta = 0x000000, kVihrea = 0x00FF00;
    struct Alue {
        const char* kuvaus;
        const char* kuva;
        int x0, y0, x1, y1;
        uint32_t tekstin_vari;
    };
    const Alue alueet[] = {
        {"title: green version text around (655, 242)", "tausta1.bmp", 640, 230, 730, 270, kVihrea},
        {"English title: the same", "tausta1-en.bmp", 640, 230, 730, 270, kVihrea},
        {"playing field: heads-up strip, top 30 rows", "tausta2.bmp", 0, 0, 800, 30, kMusta},
        {"menu: the choices and the instructions (up to 43 characters)", "tausta3.bmp", 60, 110, 416, 480, kMusta},
        {"menu: the result list, up to the longest time's end", "tausta3.bmp", 450, 110, 747, 485, kMusta},
        {"menu: green version text at (155, 22)", "tausta3.bmp", 155, 22, 215, 40, kVihrea},
        {"menu: green player line at (500, 10)", "tausta3.bmp", 500, 10, 800, 28, kVihrea},
        {"name entry: prompt and typed name", "tausta4.bmp", 70, 90, 400, 135, kMusta},
    };
    for (const Alue& a : alueet) {
        SCOPED_TRACE(a.kuvaus);
        Bmp b = lue(a.kuva);
        ASSERT_EQ(b.tavut.size(), 54u + 800u * 3u * 600u);
        double heikoin = 100;
        for (int y = a.y0; y < a.y1; ++y) {
            for (int x = a.x0; x < a.x1; ++x) {
                heikoin = std::min(heikoin, kontrasti(b.pikseli(x, y), a.tekstin_vari));
            }
        }
        EXPECT_GE(heikoin, 4.5);
    }
}

// The heads-up fields are cleared with light blue 0xF8DF10 (COLORREF) each frame; the strip is that colour, so a
// cleared field does not show as a patch.
TEST(Taustat, HeadsUpStripIsTheColourTheFieldsAreClearedWith) {
    Bmp b = lue("tausta2.bmp");
    ASSERT_EQ(b.tavut.size(), 54u + 800u * 3u * 600u);
    for (int y : {0, 15, 29}) {
        for (int x : {0, 400, 799}) {
            EXPECT_EQ(b.pikseli(x, y), 0x10DFF8u) << x << "," << y;
        }
    }
    EXPECT_NE(b.pikseli(400, 30), 0x10DFF8u) << "the strip ends where the maze begins";
}

// The light panels under the menu's and the name entry's texts lie whole inside the picture: every run of the
// panel's inside, along a row or a column, ends in the panel's border on both sides, never at the picture's edge.
TEST(Taustat, PanelsLieWhollyInsideThePictureWithTheirBorders) {
    const uint32_t kKerma = 0xF6F3EA, kKehys = 0x78C8E1;
    for (const char* nimi : {"tausta3.bmp", "tausta4.bmp"}) {
        SCOPED_TRACE(nimi);
        Bmp b = lue(nimi);
        ASSERT_EQ(b.tavut.size(), 54u + 800u * 3u * 600u);
        int sisalla = 0, reunattomia = 0;
        // Walks one line of pixels: p(i) for i = 0 .. n - 1.
        auto rivi = [&](int n, auto p) {
            for (int i = 0; i < n; ++i) {
                if (p(i) != kKerma) {
                    continue;
                }
                int loppu = i;
                while (loppu < n && p(loppu) == kKerma) {
                    ++loppu;
                }
                sisalla += loppu - i;
                reunattomia += (i == 0 || p(i - 1) != kKehys) + (loppu == n || p(loppu) != kKehys);
                i = loppu;
            }
        };
        for (int y = 0; y < 600; ++y) {
            rivi(800, [&](int x) { return b.pikseli(x, y); });
        }
        for (int x = 0; x < 800; ++x) {
            rivi(600, [&](int y) { return b.pikseli(x, y); });
        }
        EXPECT_GT(sisalla, 0) << "no panel";
        EXPECT_EQ(reunattomia, 0) << "ends of a panel's inside without a border";
    }
}

#ifndef _WIN32
// The title says which keys lead on, and which shows the help, in each language's own title picture: the three
// lines stand between the name and the maze, each exactly the glyphs of its text in the game's own font, enlarged,
// in a colour of its own.
TEST(Taustat, TitleTellsTheKeysThatLeadOnAndTheKeyOfTheHelp) {
    struct Rivi {
        const char* teksti;
        int koko;
        uint32_t vari;
    };
    const struct {
        const char* kuva;
        std::vector<Rivi> rivit;
    } kuvat[] = {
        {"tausta1.bmp",
         {{"Paina Enteri\xE4", 2, 0x10DFF8},
          {"Esc ohittaa nimen", 1, 0x78C8E1},
          {"F1 n\xE4ytt\xE4\xE4 ohjeet", 1, 0xBECEDE}}},
        {"tausta1-en.bmp",
         {{"Press Enter", 2, 0x10DFF8}, {"Esc skips the name", 1, 0x78C8E1}, {"F1 shows how to play", 1, 0xBECEDE}}},
    };
    const int yla = 200, ala = 305;  // below the name's blocks, above the maze's shadow
    for (const auto& kuva : kuvat) {
        Bmp b = lue(kuva.kuva);
        ASSERT_EQ(b.tavut.size(), 54u + 800u * 3u * 600u) << kuva.kuva;
        for (const Rivi& r : kuva.rivit) {
            SCOPED_TRACE(r.teksti);
            // The text as the game's font draws it, one flag per pixel, and the box around its lit pixels.
            std::vector<std::vector<bool>> maski(size_t(kFontinKorkeus * r.koko));
            for (unsigned char c : std::string(r.teksti)) {
                const FonttiMerkki& m = fontti_merkit[c];
                for (int y = 0; y < kFontinKorkeus * r.koko; ++y) {
                    for (int x = 0; x < m.leveys * r.koko; ++x) {
                        maski[size_t(y)].push_back(m.rivit[y / r.koko] >> (15 - x / r.koko) & 1);
                    }
                }
            }
            int mx0 = 1 << 20, my0 = 1 << 20, mx1 = -1, my1 = -1;
            for (int y = 0; y < int(maski.size()); ++y) {
                for (int x = 0; x < int(maski[size_t(y)].size()); ++x) {
                    if (maski[size_t(y)][size_t(x)]) {
                        mx0 = std::min(mx0, x), my0 = std::min(my0, y), mx1 = std::max(mx1, x), my1 = std::max(my1, y);
                    }
                }
            }
            int kx0 = 1 << 20, ky0 = 1 << 20, kx1 = -1, ky1 = -1;
            for (int y = yla; y < ala; ++y) {
                for (int x = 0; x < 800; ++x) {
                    if (b.pikseli(x, y) == r.vari) {
                        kx0 = std::min(kx0, x), ky0 = std::min(ky0, y), kx1 = std::max(kx1, x), ky1 = std::max(ky1, y);
                    }
                }
            }
            ASSERT_GE(kx1, 0) << "no pixel of the text's colour between the name and the maze";
            ASSERT_EQ(kx1 - kx0, mx1 - mx0);
            ASSERT_EQ(ky1 - ky0, my1 - my0);
            int vaarin = 0;
            for (int y = 0; y <= my1 - my0; ++y) {
                for (int x = 0; x <= mx1 - mx0; ++x) {
                    bool lit = maski[size_t(my0 + y)][size_t(mx0 + x)];
                    vaarin += lit != (b.pikseli(kx0 + x, ky0 + y) == r.vari);
                }
            }
            EXPECT_EQ(vaarin, 0) << "pixels that differ from the text drawn at (" << kx0 << ", " << ky0 << ")";
            EXPECT_LT(kx1, 640) << "clear of the version text at (655, 242)";
        }
    }
}
#endif

}  // namespace
