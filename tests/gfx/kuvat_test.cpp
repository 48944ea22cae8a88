// Tests of where the game finds its pictures: the working folder first, then beside the program, then the data
// folder, last the copies built in; the copies themselves against the generator's files; the line that tells.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gfx/kuvat.h"
#include "tests/tuki/bmp.h"
#include "tests/tuki/tyokansio.h"

namespace fs = std::filesystem;

namespace {

// The bitmap's pixels (0x00RRGGBB, rows from the top), copied through a 32-bit bitmap of the test's own.
Kuva lue(HBITMAP kartta, int leveys, int korkeus) {
    // The given bitmap is drawn by BitBlt into a 32-bit DIB section made here, so its pixels can
    // be read straight from memory whatever format the bitmap has; the caller keeps ownership of
    // 'kartta', and only the copy is deleted.
    BITMAPINFO tiedot{};
    tiedot.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    tiedot.bmiHeader.biWidth = leveys;
    // A negative height makes the rows run from the top, so pixel (x, y) lands at index y * leveys
    // + x, the order Kuva's pixels are compared in.
    tiedot.bmiHeader.biHeight = -korkeus;
    tiedot.bmiHeader.biPlanes = 1;
    tiedot.bmiHeader.biBitCount = 32;
    tiedot.bmiHeader.biCompression = BI_RGB;
    void* bitit = nullptr;
    HBITMAP kopio = CreateDIBSection(nullptr, &tiedot, DIB_RGB_COLORS, &bitit, nullptr, 0);
    HDC kohde = CreateCompatibleDC(nullptr), lahde = CreateCompatibleDC(nullptr);
    HGDIOBJ vanha_kohde = SelectObject(kohde, kopio), vanha_lahde = SelectObject(lahde, kartta);
    BitBlt(kohde, 0, 0, leveys, korkeus, lahde, 0, 0, SRCCOPY);
    // Pending GDI drawing is finished here, before the copy's memory is read through 'bitit'.
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bitit);
    Kuva kuva{leveys, korkeus, std::vector<uint32_t>(p, p + size_t(leveys) * size_t(korkeus))};
    for (uint32_t& pikseli : kuva.pikselit) {
        // In a 32-bit BI_RGB pixel the top byte is not part of the colour, so it is cleared and
        // only 0x00RRGGBB is compared.
        pikseli &= 0xFFFFFF;
    }
    // The DCs get back the objects they started with before they and the copy are deleted.
    SelectObject(kohde, vanha_kohde);
    SelectObject(lahde, vanha_lahde);
    DeleteDC(kohde);
    DeleteDC(lahde);
    DeleteObject(kopio);
    return kuva;
}

// The places searched go back to the program's own after each test.
class Kuvat : public ::testing::Test {
  protected:
    // The tests overwrite the places through the reference kuvat_paikat() returns, so a copy taken
    // first is put back in TearDown.
    void SetUp() override { alkuperaiset_ = kuvat_paikat(); }
    void TearDown() override { kuvat_paikat() = alkuperaiset_; }

  private:
    Kuvapaikat alkuperaiset_;
};

// These two values also sit in the colour fields, so the picture colours a, b and c must differ
// from 0 and 1.
constexpr uint32_t kPuuttuu = 0, kRikki = 1;  // no file, a file that is no picture; else a picture of that colour

TEST_F(Kuvat, EachPictureComesFromTheFirstPlaceThatHoldsOne) {
    struct Tapaus {
        const char* kuvaus;
        const char* nimi;
        uint32_t tyokansio, ohjelman_kansio, datakansio;
        bool sisaiset;
        Kuvapaikka odotettu;
    };
    // Three different colours let the pixels show which folder a picture was read from.
    const uint32_t a = 0x102030, b = 0x405060, c = 0x708090;
    const Tapaus tapaukset[] = {
        {"only in the working folder", "tausta3.bmp", a, kPuuttuu, kPuuttuu, true, Kuvapaikka::tyokansio},
        {"the working folder before the others", "tausta3.bmp", a, b, c, true, Kuvapaikka::tyokansio},
        {"beside the program before the data folder", "tausta3.bmp", kPuuttuu, b, c, true, Kuvapaikka::ohjelman_kansio},
        {"only in the data folder", "tausta3.bmp", kPuuttuu, kPuuttuu, c, true, Kuvapaikka::datakansio},
        {"a broken file is passed over", "tausta3.bmp", kRikki, kRikki, c, true, Kuvapaikka::datakansio},
        {"nowhere: the copy built in", "tausta3.bmp", kPuuttuu, kPuuttuu, kPuuttuu, true, Kuvapaikka::sisainen},
        {"broken everywhere: the copy built in", "tausta1.bmp", kRikki, kRikki, kRikki, true, Kuvapaikka::sisainen},
        {"nowhere, the copies built in left out", "tausta3.bmp", kPuuttuu, kPuuttuu, kPuuttuu, false,
         Kuvapaikka::ei_missaan},
        {"nowhere, and no copy by that name", "tausta9.bmp", kPuuttuu, kPuuttuu, kPuuttuu, true,
         Kuvapaikka::ei_missaan},
    };
    // Each case writes its own files under tyo.polku(), which stands as the working folder, with
    // the program and data folders beneath it.
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        Tyokansio tyo("kuvat");
        const fs::path ohjelma = tyo.polku() / "ohjelma", data = tyo.polku() / "data";
        fs::create_directories(ohjelma);
        fs::create_directories(data);
        // The fields are, in order, the program's folder, the data folder and whether the copies
        // built in may be used.
        kuvat_paikat() = {ohjelma.string(), data.string(), t.sisaiset};
        uint32_t odotettu_vari = 0;
        std::string odotettu_kansio;
        for (const auto& [kansio, vari, paikka] : {std::tuple{tyo.polku(), t.tyokansio, Kuvapaikka::tyokansio},
                                                   std::tuple{ohjelma, t.ohjelman_kansio, Kuvapaikka::ohjelman_kansio},
                                                   std::tuple{data, t.datakansio, Kuvapaikka::datakansio}}) {
            // A broken file starts with "BM" but holds no picture after it, so it is passed over
            // only if the header is checked beyond those two bytes.
            if (vari == kRikki) {
                std::ofstream(kansio / t.nimi, std::ios::binary) << "BM not a picture";
            } else if (vari != kPuuttuu) {
                ASSERT_TRUE(kirjoita_tasainen_bmp(kansio / t.nimi, 4, 3, vari));
            }
            // For example, in "beside the program before the data folder" the case expects
            // ohjelman_kansio, so the expected colour becomes b and the folder becomes the program
            // folder's path. When the case expects sisainen or ei_missaan, no place matches, and
            // the colour and folder stay 0 and empty.
            if (paikka == t.odotettu) {
                odotettu_vari = vari;
                // A picture from the working folder is reported with an empty folder, the others
                // with the folder's full path.
                odotettu_kansio = paikka == Kuvapaikka::tyokansio ? "" : kansio.string();
            }
        }

        const LoydettyKuva loydetty = kuvat_lataa(t.nimi);
        EXPECT_EQ(loydetty.paikka, t.odotettu);
        EXPECT_EQ(loydetty.kansio, odotettu_kansio);
        if (t.odotettu == Kuvapaikka::ei_missaan) {
            EXPECT_EQ(loydetty.kuva, nullptr);
        } else if (t.odotettu == Kuvapaikka::sisainen) {
            // A built-in copy is compared with the generator's file; the width is asserted first
            // so that reading 800 x 600 from the bitmap fits the file.
            const Kuva tiedosto = lue_bmp(fs::path(RIMPUTIN_KUVAT) / t.nimi);
            ASSERT_EQ(tiedosto.leveys, 800);
            EXPECT_TRUE(lue(loydetty.kuva, 800, 600).pikselit == tiedosto.pikselit);
        } else {
            // The flat 4 x 3 picture gives 12 pixels, each of the colour written in the expected
            // place.
            EXPECT_EQ(lue(loydetty.kuva, 4, 3).pikselit, std::vector<uint32_t>(12, odotettu_vari));
        }
        DeleteObject(loydetty.kuva);
    }
}

// Every picture that the generator draws for the game is built in, pixel for pixel the same as its file.
TEST_F(Kuvat, EveryBuiltInCopyIsTheGeneratorsPicture) {
    std::vector<std::string> nimet;
    // Only the tausta*.bmp files in the generator's folder are taken as the pictures that must be
    // built in.
    for (const auto& kohta : fs::directory_iterator(RIMPUTIN_KUVAT)) {
        if (const std::string nimi = kohta.path().filename().string();
            nimi.starts_with("tausta") && nimi.ends_with(".bmp")) {
            nimet.push_back(nimi);
        }
    }
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(nimet.empty());
    for (const std::string& nimi : nimet) {
        SCOPED_TRACE(nimi);
        const Kuva tiedosto = lue_bmp(fs::path(RIMPUTIN_KUVAT) / nimi);
        // kuvat_sisainen hands back a new bitmap, which the test deletes after comparing it.
        HBITMAP sisainen = kuvat_sisainen(nimi);
        ASSERT_NE(sisainen, nullptr);
        EXPECT_TRUE(lue(sisainen, tiedosto.leveys, tiedosto.korkeus).pikselit == tiedosto.pikselit);
        DeleteObject(sisainen);
    }
}

// A copy whose rows do not fill the picture exactly is not unpacked; one that does gives its pixels.
TEST(KuvatPura, TheRowsMustFillThePictureExactly) {
    struct Tapaus {
        const char* kuvaus;
        int leveys;
        std::vector<uint8_t> rivit;
        bool kelpaa;
    };
    // Index 0 is red and index 1 is green.
    const uint32_t paletti[] = {0xFF0000, 0x00FF00};
    const Tapaus tapaukset[] = {
        {"two runs, then the row again", 3, {2, 0, 2, 1, 1, 0}, true},
        {"a run longer than 127", 200, {2, 0, 0xC7, 0x01, 1, 1, 0}, true},
        {"a row too short", 3, {1, 0, 2, 0}, false},
        {"a row too long", 3, {2, 0, 2, 1, 2, 0}, false},
        {"a colour past the palette", 3, {2, 0, 2, 2, 1, 0}, false},
        {"the first row as the one above", 3, {0, 0}, false},
        {"cut in the middle of a run", 3, {2, 0, 2, 1}, false},
        {"a count that never ends", 3, {0x80, 0x80, 0x80, 0x80, 0x80}, false},
        {"bytes left over", 3, {2, 0, 2, 1, 1, 0, 0}, false},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        // Each case is a picture two rows high with a palette of two colours.
        const SisainenKuva kuva{"koe.bmp", t.leveys, 2, paletti, 2, t.rivit.data(), t.rivit.size()};
        // The buffer is filled with a colour that is in neither palette entry, so any pixel the
        // unpacker leaves unwritten shows against the expected rows.
        std::vector<uint32_t> pikselit(size_t(t.leveys) * 2, 0xABCDEF);
        EXPECT_EQ(kuvat_pura(kuva, pikselit.data()), t.kelpaa);
        if (t.kelpaa) {
            // Each valid case gives two equal rows, red with green last; at width 3 that is red,
            // red, green.
            std::vector<uint32_t> rivi(size_t(t.leveys), 0xFF0000);
            rivi.back() = 0x00FF00;
            EXPECT_EQ(std::vector<uint32_t>(pikselit.begin(), pikselit.begin() + t.leveys), rivi);
            EXPECT_EQ(std::vector<uint32_t>(pikselit.begin() + t.leveys, pikselit.end()), rivi);
        }
    }
}

// The line names the pictures not from the working folder by their place, the places in the order of their first
// picture; nothing when every one came from the working folder.
TEST(KuvatSelitys, NamesEachPlaceOnceWithItsPictures) {
    using P = Kuvapaikka;
    // The helper builds a found picture with no bitmap, only a place and a folder.
    auto k = [](P paikka, const char* kansio = "") { return LoydettyKuva{nullptr, paikka, kansio}; };
    struct Tapaus {
        std::vector<std::pair<std::string, LoydettyKuva>> kuvat;
        std::string rivi;
    };
    // In the third case the built-in group comes first because tausta1.bmp comes first,
    // tausta3.bmp joins that group, tausta4.bmp from the working folder is left out, and "; "
    // separates the groups.
    const Tapaus tapaukset[] = {
        {{{"tausta1.bmp", k(P::tyokansio)}, {"tausta2.bmp", k(P::tyokansio)}}, ""},
        {{{"tausta1.bmp", k(P::tyokansio)}, {"tausta2.bmp", k(P::ohjelman_kansio, "/opt/r")}},
         "rimputin: pictures not in the working folder: tausta2.bmp beside the program in /opt/r"},
        {{{"tausta1.bmp", k(P::sisainen)},
          {"tausta2.bmp", k(P::datakansio, "/usr/share/games/rimputin")},
          {"tausta3.bmp", k(P::sisainen)},
          {"tausta4.bmp", k(P::tyokansio)}},
         "rimputin: pictures not in the working folder: tausta1.bmp tausta3.bmp built in; tausta2.bmp from the data "
         "folder /usr/share/games/rimputin"},
    };
    for (const Tapaus& t : tapaukset) {
        EXPECT_EQ(kuvat_selitys(t.kuvat), t.rivi);
    }
}

}  // namespace
