// The picture on a window of any size: its place, and scaling that keeps pixel art sharp and even at any factor.
#include "gfx/skaala/skaala.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The 800 x 600 picture is scaled to fit and centred. At 1920 x 1080 the height decides: 1080 /
// 600 = 1.8, so the width is 800 × 1.8 = 1440 and x = (1920 − 1440) / 2 = 240. At 1366 x 768 the
// factor is 1.28, giving a width of 1024 and x = 171. At 1599 x 1200 the width decides: 600 × 1599
// / 800 = 1199.25, which becomes a height of 1199, and y = 0.
TEST(SkaalaSijoita, AsLargeAsFitsWithItsShapeKeptCentred) {
    const struct {
        const char* kuvaus;
        int pinta_w, pinta_h;
        // 'kerroin' is the whole factor when the scale is one, and 0 otherwise, as in the 1.28 and
        // 1.8 cases.
        int kerroin, x, y, w, h;
    } kTapaukset[] = {
        {"the picture's own size", 800, 600, 1, 0, 0, 800, 600},
        {"1024 x 768: 1.28 times", 1024, 768, 0, 0, 0, 1024, 768},
        {"1920 x 1080: 1.8 times, the height decides", 1920, 1080, 0, 240, 0, 1440, 1080},
        {"1366 x 768", 1366, 768, 0, 171, 0, 1024, 768},
        {"exactly twice", 1600, 1200, 2, 0, 0, 1600, 1200},
        {"twice, wider than the shape", 1700, 1200, 2, 50, 0, 1600, 1200},
        {"3840 x 2160: 3.6 times", 3840, 2160, 0, 480, 0, 2880, 2160},
        {"the width decides", 1000, 1000, 0, 0, 125, 1000, 750},
        {"one pixel short of twice", 1599, 1200, 0, 0, 0, 1599, 1199},
        {"smaller than the picture: shrunk, same shape", 400, 300, 0, 0, 0, 400, 300},
        {"narrow and small", 400, 500, 0, 0, 100, 400, 300},
        {"nothing to show on", 0, 0, 0, 0, 0, 0, 0},
        {"a negative size is none", -5, 600, 0, 0, 300, 0, 0},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const Sijoitus s = skaala_sijoita(800, 600, t.pinta_w, t.pinta_h);
        EXPECT_EQ(s.kerroin, t.kerroin);
        EXPECT_EQ(s.alue.x, t.x);
        EXPECT_EQ(s.alue.y, t.y);
        EXPECT_EQ(s.alue.w, t.w);
        EXPECT_EQ(s.alue.h, t.h);
    }
}

// The seed makes each picture repeatable; the mask keeps the top byte zero, so pixels are
// 0x00RRGGBB.
std::vector<uint32_t> satunnainen(int w, int h, unsigned siemen) {
    std::mt19937 arpa(siemen);
    std::vector<uint32_t> kuva(static_cast<size_t>(w * h));
    for (uint32_t& p : kuva) {
        p = arpa() & 0x00FFFFFF;
    }
    return kuva;
}

// Channel 0 is the low byte, channel 2 the third byte.
uint32_t kanava(uint32_t v, int i) {
    return v >> (8 * i) & 0xFF;
}

TEST(Skaalain, AtAWholeFactorEachPixelBecomesASquareAndHalvingAveragesFour) {
    const std::vector<uint32_t> kuva = satunnainen(7, 5, 1);
    Skaalain kahdesti;
    kahdesti.skaalaa(kuva.data(), 7, 5, 14, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 14; ++x) {
            // At twice the size, output (x, y) is input (x / 2, y / 2); for example, (13, 9) comes
            // from (6, 4).
            ASSERT_EQ(kahdesti.tulos()[static_cast<size_t>(y * 14 + x)], kuva[static_cast<size_t>(y / 2 * 7 + x / 2)]);
        }
    }
    const std::vector<uint32_t> iso = satunnainen(8, 6, 2);
    Skaalain puoleen;
    puoleen.skaalaa(iso.data(), 8, 6, 4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            for (int i = 0; i < 3; ++i) {
                uint32_t summa = 0;
                for (int n = 0; n < 4; ++n) {
                    summa += kanava(iso[static_cast<size_t>((2 * y + n / 2) * 8 + 2 * x + n % 2)], i);
                }
                // Each channel is the mean of a 2 x 2 block, rounded to the nearest value: a sum
                // of 7 gives (7 + 2) / 4 = 2, that is, 1.75 rounded up.
                EXPECT_EQ(kanava(puoleen.tulos()[static_cast<size_t>(y * 4 + x)], i), (summa + 2) / 4);
            }
        }
    }
}

// At 1.8 times, taking the nearest pixel would draw some pixels two wide and others one; here every pixel
// keeps its whole share, 1.8 of a pixel across, wherever it stands, and a plain area keeps its colour exactly.
TEST(Skaalain, AtAFactorThatIsNotWholeEveryPixelKeepsItsShareAndPlainAreasStayPlain) {
    for (int paikka = 0; paikka < 10; ++paikka) {
        SCOPED_TRACE(paikka);
        std::vector<uint32_t> rivi(10, 0);
        rivi[static_cast<size_t>(paikka)] = 0x00FFFFFF;
        Skaalain s;
        // Ten pixels become 18, so each one spreads over 1.8 result pixels. A lone white pixel's
        // channel 0 then sums to about 459, within 1.
        s.skaalaa(rivi.data(), 10, 1, 18, 1);
        int summa = 0, taysia = 0;
        for (const uint32_t v : s.tulos()) {
            summa += static_cast<int>(kanava(v, 0));
            taysia += v == 0x00FFFFFF ? 1 : 0;
            EXPECT_EQ(kanava(v, 0), kanava(v, 2)) << "the channels stay together";
        }
        EXPECT_NEAR(summa, 1.8 * 255, 1.0);
        EXPECT_EQ(taysia, 1) << "one pixel of the result is wholly this pixel's";
    }
    // A plain picture at the same 1.8 times must come out with no rounding drift in any pixel.
    const std::vector<uint32_t> tasainen(800 * 600, 0x00123456);
    Skaalain s;
    s.skaalaa(tasainen.data(), 800, 600, 1440, 1080);
    for (const uint32_t v : s.tulos()) {
        ASSERT_EQ(v, 0x00123456u);
    }
}

// Only where a picture differs from the last is the result made again, and it is the same as made afresh.
TEST(Skaalain, APictureThatChangedInPlacesGivesTheSameResultAsAFreshOne) {
    std::vector<uint32_t> kuva = satunnainen(80, 60, 3);
    Skaalain s;
    // The returned area is the part of the result that was made again.
    Alue muuttunut = s.skaalaa(kuva.data(), 80, 60, 144, 108);
    EXPECT_EQ(muuttunut.w * muuttunut.h, 144 * 108) << "all of it the first time";
    muuttunut = s.skaalaa(kuva.data(), 80, 60, 144, 108);
    EXPECT_EQ(muuttunut.w * muuttunut.h, 0) << "nothing when nothing changed";
    // Input columns 40–44 and rows 20–22 change. At 1.8 times they cover x 72 to 81 and y 36 to
    // 41.4, so the area reaches at least y 42.
    for (int y = 20; y < 23; ++y) {
        for (int x = 40; x < 45; ++x) {
            kuva[static_cast<size_t>(y * 80 + x)] ^= 0x00808080;
        }
    }
    muuttunut = s.skaalaa(kuva.data(), 80, 60, 144, 108);
    EXPECT_LE(muuttunut.x, 72);
    EXPECT_GE(muuttunut.x + muuttunut.w, 81);
    EXPECT_LE(muuttunut.y, 36);
    EXPECT_GE(muuttunut.y + muuttunut.h, 42);
    EXPECT_LT(muuttunut.w * muuttunut.h, 144 * 108 / 10) << "only around the change";
    Skaalain uusi;
    uusi.skaalaa(kuva.data(), 80, 60, 144, 108);
    EXPECT_EQ(s.tulos(), uusi.tulos());

    // A new output size must remake the whole result rather than reuse the old one.
    s.skaalaa(kuva.data(), 80, 60, 100, 75);  // a new size: all of it again
    uusi.skaalaa(kuva.data(), 80, 60, 100, 75);
    EXPECT_EQ(s.tulos(), uusi.tulos());
}

}  // namespace
