// Tests of the background pictures' bound: a picture with a side longer than the bound is missing to the game, on
// the own subset and with Windows' own loader alike, and what is within it loads as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/puskuri.h"
#include "tests/tuki/bmp.h"
#include "tests/tuki/tyokansio.h"

namespace {

// A 24-bit picture's headers alone, of any size the fields can say: the file header's length field says what the
// pixels would need, or 'pituus' when given. With 'lyhyt', the oldest header of 12 bytes with 16-bit sides.
std::vector<uint8_t> otsakkeet(int64_t leveys, int64_t korkeus, uint32_t pituus = 0, bool lyhyt = false) {
    const uint32_t koko = lyhyt ? 12 : 40;
    std::vector<uint8_t> d(14 + koko, 0);
    d[0] = 'B';
    d[1] = 'M';
    const uint64_t rivi = (static_cast<uint64_t>(leveys) * 24 + 31) / 32 * 4;
    const uint64_t kaikki = 14 + koko + rivi * static_cast<uint64_t>(korkeus < 0 ? -korkeus : korkeus);
    bmp_kirjoita32(d, 2, pituus != 0 ? pituus : static_cast<uint32_t>(kaikki));
    bmp_kirjoita32(d, 10, 14 + koko);
    bmp_kirjoita32(d, 14, koko);
    if (lyhyt) {
        d[18] = static_cast<uint8_t>(leveys), d[19] = static_cast<uint8_t>(leveys >> 8);
        d[20] = static_cast<uint8_t>(korkeus), d[21] = static_cast<uint8_t>(korkeus >> 8);
        d[22] = 1, d[24] = 24;
    } else {
        bmp_kirjoita32(d, 18, static_cast<uint32_t>(leveys));
        bmp_kirjoita32(d, 22, static_cast<uint32_t>(korkeus));
        d[26] = 1, d[28] = 24;
    }
    return d;
}

std::vector<uint8_t> kuva(int leveys, int korkeus, bool ylhaalta = false) {
    return tee_bmp(leveys, korkeus, {24, ylhaalta, 40}, {}, [](int x, int y) { return RGB(x % 256, y % 256, 7); });
}

TEST(Taustakuva, APictureWithASideLongerThanTheBoundIsMissing) {
    struct Tapaus {
        const char* kuvaus;
        std::vector<uint8_t> sisalto;
        uint64_t pituus;  // the file made this long with a hole at its end (0: as it is)
        int leveys;       // the size loaded; 0 for no bitmap
        int korkeus;
    };
    const uint64_t suuri = 54 + uint64_t{16384} * 16384 * 3;  // a whole 24-bit picture of 16384 x 16384
    const Tapaus tapaukset[] = {
        {"the game's own size", kuva(800, 600), 0, 800, 600},
        {"as wide as the bound", kuva(4096, 1), 0, 4096, 1},
        {"a pixel wider", kuva(4097, 1), 0, 0, 0},
        {"as tall as the bound", kuva(1, 4096), 0, 1, 4096},
        {"a row taller", kuva(1, 4097), 0, 0, 0},
        {"as tall as the bound, rows top-down", kuva(1, 4096, true), 0, 1, 4096},
        {"a row taller, rows top-down", kuva(1, 4097, true), 0, 0, 0},
        {"16384 x 16384, whole and black", otsakkeet(16384, 16384), suuri, 0, 0},
        {"16384 x 16384, the headers alone", otsakkeet(16384, 16384), 0, 0, 0},
        {"16384 x 16384, the headers alone saying the file is 54 bytes", otsakkeet(16384, 16384, 54), 0, 0, 0},
        {"16384 x 16384 in the oldest header, alone", otsakkeet(16384, 16384, 0, true), 0, 0, 0},
        {"the largest sides the fields can say, alone", otsakkeet(0x7FFFFFFF, INT32_MIN, 54), 0, 0, 0},
        {"headers of 16 x 16 on a file as long as a 16384 x 16384 picture", kuva(16, 16), suuri, 16, 16},
    };
    const Tyokansio kansio("taustakuva", false);
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const std::filesystem::path polku = kansio.polku() / "tausta1.bmp";
        std::ofstream(polku, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(t.sisalto.data()), static_cast<std::streamsize>(t.sisalto.size()));
        if (t.pituus != 0) {
            std::filesystem::resize_file(polku, t.pituus);
        }
        HBITMAP ladattu = Lataa_kuva(polku.string().c_str());
        if (t.leveys == 0) {
            EXPECT_EQ(ladattu, nullptr);
            continue;
        }
        ASSERT_NE(ladattu, nullptr);
        BITMAP tiedot{};
        ASSERT_NE(GetObjectA(ladattu, sizeof tiedot, &tiedot), 0);
        EXPECT_EQ(tiedot.bmWidth, t.leveys);
        EXPECT_EQ(tiedot.bmHeight, t.korkeus);
        DeleteObject(ladattu);
    }
}

// The game's own pictures load through the same path, pixel for pixel as the files hold them (every fourth row,
// which GetPixel reads in a moment under Wine as well).
TEST(Taustakuva, TheGamesOwnBackgroundsLoadAsTheyAre) {
    for (int i = 1; i <= 4; ++i) {
        const std::string polku = std::string(RIMPUTIN_KUVAT) + "/tausta" + std::to_string(i) + ".bmp";
        SCOPED_TRACE(polku);
        const Kuva tiedosto = lue_bmp(polku);
        ASSERT_EQ(tiedosto.leveys, 800);
        ASSERT_EQ(tiedosto.korkeus, 600);
        HBITMAP ladattu = Lataa_kuva(polku.c_str());
        ASSERT_NE(ladattu, nullptr);
        BITMAP tiedot{};
        ASSERT_NE(GetObjectA(ladattu, sizeof tiedot, &tiedot), 0);
        EXPECT_EQ(tiedot.bmWidth, 800);
        EXPECT_EQ(tiedot.bmHeight, 600);
        HDC dc = CreateCompatibleDC(GetDC(nullptr));
        HGDIOBJ vanha = SelectObject(dc, ladattu);
        int eri = 0;
        for (int y = 0; y < 600; y += 4) {
            for (int x = 0; x < 800; ++x) {
                const uint32_t p = tiedosto(x, y);  // 0x00RRGGBB
                eri += GetPixel(dc, x, y) != RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF) ? 1 : 0;
            }
        }
        EXPECT_EQ(eri, 0) << "pixels that differ from the file's";
        SelectObject(dc, vanha);
        DeleteDC(dc);
        DeleteObject(ladattu);
    }
}

}  // namespace
