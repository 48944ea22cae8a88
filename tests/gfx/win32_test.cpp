// Contract tests of the GDI services and the window size the game uses, written against the Win32 names alone:
// the same source runs against the own subset and, built with MinGW, against real Win32 under Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/win32.h"
#include "tests/tuki/bmp.h"
#include "tests/tuki/tyokansio.h"

namespace {

// A bitmap of the screen's kind selected into a memory DC of its own; puts the DC's default bitmap back
// and deletes both at the end.
struct Pinta {
    HDC dc = nullptr;
    HBITMAP kartta = nullptr;
    HGDIOBJ vanha = nullptr;
    int leveys;
    int korkeus;

    Pinta(int w, int h) : leveys(w), korkeus(h) {
        dc = CreateCompatibleDC(GetDC(nullptr));
        kartta = CreateCompatibleBitmap(GetDC(nullptr), w, h);
        vanha = SelectObject(dc, kartta);
    }
    ~Pinta() {
        SelectObject(dc, vanha);
        DeleteObject(kartta);
        DeleteDC(dc);
    }
    Pinta(const Pinta&) = delete;
    Pinta& operator=(const Pinta&) = delete;

    void tayta(COLORREF vari) {
        for (int y = 0; y < korkeus; ++y)
            for (int x = 0; x < leveys; ++x)
                SetPixel(dc, x, y, vari);
    }
    void piirra(const std::function<COLORREF(int, int)>& vari) {
        for (int y = 0; y < korkeus; ++y)
            for (int x = 0; x < leveys; ++x)
                SetPixel(dc, x, y, vari(x, y));
    }
    // Every pixel, row by row, as GetPixel reads it.
    std::vector<COLORREF> pikselit() const {
        std::vector<COLORREF> kaikki;
        for (int y = 0; y < korkeus; ++y)
            for (int x = 0; x < leveys; ++x)
                kaikki.push_back(GetPixel(dc, x, y));
        return kaikki;
    }
};

// Compares what a DC shows with a picture given per pixel; reports the first few wrong pixels.
void vertaa(HDC dc, int leveys, int korkeus, const std::function<COLORREF(int, int)>& odotettu) {
    int virheita = 0;
    for (int y = 0; y < korkeus; ++y)
        for (int x = 0; x < leveys; ++x)
            if (GetPixel(dc, x, y) != odotettu(x, y) && ++virheita <= 4)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << GetPixel(dc, x, y)
                              << ", expected " << odotettu(x, y);
    EXPECT_EQ(virheita, 0);
}

void vertaa(const Pinta& pinta, const std::function<COLORREF(int, int)>& odotettu) {
    vertaa(pinta.dc, pinta.leveys, pinta.korkeus, odotettu);
}

constexpr COLORREF kMusta = RGB(0, 0, 0);
constexpr COLORREF kValkoinen = RGB(255, 255, 255);

TEST(Bitmaps, CompatibleBitmapHasItsSizeAndStartsBlack) {
    HBITMAP kartta = CreateCompatibleBitmap(GetDC(nullptr), 7, 5);
    ASSERT_NE(kartta, nullptr);
    BITMAP tiedot{};
    ASSERT_EQ(GetObjectA(kartta, sizeof tiedot, &tiedot), static_cast<int>(sizeof tiedot));
    EXPECT_EQ(tiedot.bmWidth, 7);
    EXPECT_EQ(tiedot.bmHeight, 5);
    EXPECT_EQ(tiedot.bmBitsPixel, 32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ vanha = SelectObject(dc, kartta);
    EXPECT_EQ(GetPixel(dc, 0, 0), kMusta);
    EXPECT_EQ(GetPixel(dc, 6, 4), kMusta);
    SelectObject(dc, vanha);
    EXPECT_TRUE(DeleteObject(kartta));
    EXPECT_TRUE(DeleteDC(dc));
}

// A 32-bit top-down DIB section: its pixels are the program's to read and write, 0x00RRGGBB row after row, and what
// GDI draws into it is there once GDI is flushed.
TEST(Bitmaps, DibSectionPixelsAreTheProgramsToReadAndWrite) {
    BITMAPINFO tiedot{};
    tiedot.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    tiedot.bmiHeader.biWidth = 4;
    tiedot.bmiHeader.biHeight = -3;
    tiedot.bmiHeader.biPlanes = 1;
    tiedot.bmiHeader.biBitCount = 32;
    tiedot.bmiHeader.biCompression = BI_RGB;
    void* bitit = nullptr;
    HBITMAP kartta = CreateDIBSection(nullptr, &tiedot, DIB_RGB_COLORS, &bitit, nullptr, 0);
    ASSERT_NE(kartta, nullptr);
    ASSERT_NE(bitit, nullptr);
    auto* pikselit = static_cast<uint32_t*>(bitit);
    EXPECT_EQ(pikselit[11], 0u) << "a new one is black";
    pikselit[1 * 4 + 2] = 0x00123456;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ vanha = SelectObject(dc, kartta);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0x12, 0x34, 0x56));
    SetPixel(dc, 3, 2, RGB(1, 2, 3));
    GdiFlush();
    EXPECT_EQ(pikselit[2 * 4 + 3], 0x00010203u);
    SelectObject(dc, vanha);
    EXPECT_TRUE(DeleteObject(kartta));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Bitmaps, StockBrushesHaveTheirGreys) {
    struct Tapaus {
        int numero;
        COLORREF vari;
    } tapaukset[] = {{WHITE_BRUSH, RGB(0xFF, 0xFF, 0xFF)},
                     {LTGRAY_BRUSH, RGB(0xC0, 0xC0, 0xC0)},
                     {GRAY_BRUSH, RGB(0x80, 0x80, 0x80)},
                     {DKGRAY_BRUSH, RGB(0x40, 0x40, 0x40)},
                     {BLACK_BRUSH, RGB(0, 0, 0)}};
    Pinta pinta(2, 2);
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.numero);
        // Deleting a stock object is harmless: it lives on.
        DeleteObject(GetStockObject(t.numero));
        pinta.tayta(RGB(1, 2, 3));
        RECT kaikki{0, 0, 2, 2};
        ASSERT_NE(FillRect(pinta.dc, &kaikki, static_cast<HBRUSH>(GetStockObject(t.numero))), 0);
        vertaa(pinta, [&](int, int) { return t.vari; });
    }
}

TEST(FillRect, LeavesRightAndBottomEdgesOutAndClips) {
    struct Tapaus {
        const char* kuvaus;
        RECT alue;
    } tapaukset[] = {
        {"inside", {2, 1, 5, 4}},
        {"one pixel", {3, 3, 4, 4}},
        {"empty width", {3, 1, 3, 6}},
        {"empty height", {1, 4, 7, 4}},
        {"over the top-left corner", {-3, -2, 2, 3}},
        {"over the bottom-right corner", {6, 4, 20, 30}},
        {"whole bitmap and more", {-5, -5, 50, 50}},
        {"wholly outside", {12, 0, 15, 5}},
    };
    Pinta pinta(10, 7);
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        pinta.tayta(kMusta);
        EXPECT_NE(FillRect(pinta.dc, &t.alue, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH))), 0);
        vertaa(pinta, [&](int x, int y) {
            bool sisalla = x >= t.alue.left && x < t.alue.right && y >= t.alue.top && y < t.alue.bottom;
            return sisalla ? RGB(0xC0, 0xC0, 0xC0) : kMusta;
        });
    }
}

TEST(SetPixel, KeepsTheColourOrderAndRefusesOutside) {
    Pinta pinta(4, 3);
    const COLORREF varit[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(1, 2, 3), RGB(0xFE, 0x80, 0x01)};
    for (COLORREF vari : varit) {
        SCOPED_TRACE(vari);
        EXPECT_EQ(SetPixel(pinta.dc, 3, 2, vari), vari);
        EXPECT_EQ(GetPixel(pinta.dc, 3, 2), vari);
        EXPECT_EQ(GetRValue(GetPixel(pinta.dc, 3, 2)), GetRValue(vari));
    }
    struct Piste {
        int x, y;
    } ulkona[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {100000, 100000}};
    pinta.tayta(RGB(9, 9, 9));
    for (const auto& p : ulkona) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        const COLORREF asetettu = SetPixel(pinta.dc, p.x, p.y, kValkoinen);
#ifndef _WIN32
        // Outside the bitmap is outside the clipping region: documented as -1 (Wine 8 returns the colour).
        EXPECT_EQ(asetettu, CLR_INVALID);
#endif
        (void)asetettu;
        EXPECT_EQ(GetPixel(pinta.dc, p.x, p.y), CLR_INVALID);
    }
    vertaa(pinta, [](int, int) { return RGB(9, 9, 9); });
}

// Distinct colours per pixel, so a pixel taken from the wrong place shows.
COLORREF kuvio(int x, int y) {
    return RGB(16 * x + 1, 16 * y + 1, 0x5A);
}

TEST(BitBlt, RasterOperationsCombinePixels) {
    struct Tapaus {
        const char* kuvaus;
        DWORD rop;
        std::function<COLORREF(COLORREF, COLORREF)> tulos;
    } tapaukset[] = {
        {"SRCCOPY", SRCCOPY, [](COLORREF, COLORREF l) { return l; }},
        {"SRCAND", SRCAND, [](COLORREF k, COLORREF l) { return k & l; }},
        {"SRCPAINT", SRCPAINT, [](COLORREF k, COLORREF l) { return k | l; }},
    };
    auto kohteen = [](int x, int y) { return RGB(0xF0 - 8 * x, 0x3C + y, 0xC3); };
    auto lahteen = [](int x, int y) { return RGB(0x0F + 16 * y, 0xFF - x, 0x66); };
    Pinta lahde(5, 4), kohde(5, 4);
    lahde.piirra(lahteen);
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        kohde.piirra(kohteen);
        EXPECT_TRUE(BitBlt(kohde.dc, 0, 0, 5, 4, lahde.dc, 0, 0, t.rop));
        vertaa(kohde, [&](int x, int y) { return t.tulos(kohteen(x, y), lahteen(x, y)); });
    }
}

TEST(BitBlt, MaskThenImageShowsTheBackgroundThroughTheMask) {
    // The masked copy the frame buffer offers: (destination AND mask) OR image.
    Pinta tausta(3, 1), maski(3, 1), kuva(3, 1);
    tausta.piirra([](int x, int) { return RGB(40 * x, 200, 7); });
    maski.piirra([](int x, int) { return x == 1 ? kMusta : kValkoinen; });
    kuva.piirra([](int x, int) { return x == 1 ? RGB(250, 0, 9) : kMusta; });
    BitBlt(tausta.dc, 0, 0, 3, 1, maski.dc, 0, 0, SRCAND);
    BitBlt(tausta.dc, 0, 0, 3, 1, kuva.dc, 0, 0, SRCPAINT);
    vertaa(tausta, [](int x, int) { return x == 1 ? RGB(250, 0, 9) : RGB(40 * x, 200, 7); });
}

TEST(BitBlt, ClipsAtBothBitmapsEdges) {
    struct Tapaus {
        const char* kuvaus;
        int x, y, leveys, korkeus, lx, ly;
    } tapaukset[] = {
        {"inside both", 1, 2, 3, 2, 0, 1},
        {"destination before the top-left", -2, -1, 4, 4, 0, 0},
        {"destination past the bottom-right", 4, 5, 4, 4, 0, 0},
        {"source before the top-left", 1, 1, 4, 4, -2, -3},
        {"source past the bottom-right", 0, 0, 6, 7, 2, 1},
        {"larger than both", -1, -1, 20, 20, -1, 0},
        {"source wholly outside", 0, 0, 3, 3, 10, 0},
        {"zero size", 0, 0, 0, 4, 0, 0},
    };
    const int lahteen_leveys = 4, lahteen_korkeus = 4;
    const COLORREF merkki = RGB(0x11, 0x22, 0x33);
    Pinta lahde(lahteen_leveys, lahteen_korkeus), kohde(6, 7);
    lahde.piirra(kuvio);
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        kohde.tayta(merkki);
        BitBlt(kohde.dc, t.x, t.y, t.leveys, t.korkeus, lahde.dc, t.lx, t.ly, SRCCOPY);
        vertaa(kohde, [&](int x, int y) {
            int i = x - t.x, j = y - t.y, lx = t.lx + i, ly = t.ly + j;
            bool kopioitu = i >= 0 && i < t.leveys && j >= 0 && j < t.korkeus && lx >= 0 && lx < lahteen_leveys &&
                            ly >= 0 && ly < lahteen_korkeus;
            return kopioitu ? kuvio(lx, ly) : merkki;
        });
    }
}

TEST(BitBlt, CopyWithinOneBitmapReadsTheOldPixels) {
    Pinta pinta(6, 6);
    pinta.piirra(kuvio);
    BitBlt(pinta.dc, 1, 1, 5, 5, pinta.dc, 0, 0, SRCCOPY);
    vertaa(pinta, [](int x, int y) { return x >= 1 && y >= 1 ? kuvio(x - 1, y - 1) : kuvio(x, y); });
}

TEST(SelectObject, ReturnsThePreviousObjectOfItsKind) {
    HDC dc = CreateCompatibleDC(GetDC(nullptr));
    HBITMAP a = CreateCompatibleBitmap(GetDC(nullptr), 3, 3);
    HBITMAP b = CreateCompatibleBitmap(GetDC(nullptr), 2, 2);
    HGDIOBJ oletus = SelectObject(dc, a);
    ASSERT_NE(oletus, nullptr);
    BITMAP tiedot{};
    ASSERT_NE(GetObjectA(oletus, sizeof tiedot, &tiedot), 0);
    EXPECT_EQ(tiedot.bmWidth, 1);  // a new memory DC holds a 1 x 1 bitmap
    EXPECT_EQ(tiedot.bmHeight, 1);
    EXPECT_EQ(SelectObject(dc, b), a);

    // A null or foreign handle, or the DC itself, is refused and leaves b selected.
    HGDIOBJ vieraat[] = {nullptr, reinterpret_cast<HGDIOBJ>(uintptr_t{0x1234}), dc};
    for (HGDIOBJ vieras : vieraat) {
        EXPECT_EQ(SelectObject(dc, vieras), nullptr);
        EXPECT_EQ(SetPixel(dc, 1, 1, RGB(0, 0, 200)), RGB(0, 0, 200));
        EXPECT_EQ(GetPixel(dc, 2, 2), CLR_INVALID);  // still the 2 x 2 bitmap
    }
    EXPECT_EQ(SelectObject(nullptr, a), nullptr);

    // A brush is an object of its own kind: selecting one leaves the bitmap where it is.
    HGDIOBJ sivellin = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    EXPECT_EQ(sivellin, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(GRAY_BRUSH));
    EXPECT_EQ(SelectObject(dc, oletus), b);

    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(SelectObject, ABitmapLivesInOneDcAtATime) {
    HDC eka = CreateCompatibleDC(nullptr), toka = CreateCompatibleDC(nullptr);
    HBITMAP kartta = CreateCompatibleBitmap(GetDC(nullptr), 2, 2);
    HGDIOBJ vanha = SelectObject(eka, kartta);
    ASSERT_NE(vanha, nullptr);
    EXPECT_EQ(SelectObject(toka, kartta), nullptr);
#ifndef _WIN32
    // Documented to fail while selected; Wine 8 says yes and deletes the bitmap once it is deselected.
    EXPECT_FALSE(DeleteObject(kartta));
#endif
    EXPECT_EQ(SetPixel(eka, 1, 1, RGB(5, 6, 7)), RGB(5, 6, 7));
    EXPECT_EQ(GetPixel(eka, 1, 1), RGB(5, 6, 7));
    EXPECT_EQ(SelectObject(eka, vanha), kartta);
    EXPECT_NE(SelectObject(toka, kartta), nullptr);
    EXPECT_EQ(GetPixel(toka, 1, 1), RGB(5, 6, 7));
    DeleteDC(toka);
    DeleteDC(eka);
    EXPECT_TRUE(DeleteObject(kartta));
}

TEST(TextDrawingState, SettersReturnThePreviousValue) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), kMusta);
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    DeleteDC(dc);
}

// A line of text drawn onto a grey surface; the pixels come back for comparison.
std::vector<COLORREF> teksti(const char* tavut, int pituus, int tila, int x = 4, int y = 3) {
    Pinta pinta(160, 24);
    pinta.tayta(RGB(0x80, 0x80, 0x80));
    SetTextColor(pinta.dc, RGB(200, 0, 0));
    SetBkMode(pinta.dc, tila);
    EXPECT_TRUE(TextOutA(pinta.dc, x, y, tavut, pituus));
    return pinta.pikselit();
}

int varia(const std::vector<COLORREF>& pikselit, COLORREF vari) {
    int maara = 0;
    for (COLORREF p : pikselit)
        maara += p == vari;
    return maara;
}

TEST(TextOutA, DrawsExactlyTheCountOfBytesGiven) {
    const auto lyhyt = teksti("Ab", 2, TRANSPARENT);
    EXPECT_GT(varia(lyhyt, RGB(200, 0, 0)), 0);
    EXPECT_EQ(teksti("Ab\0Cd", 2, TRANSPARENT), lyhyt);
    EXPECT_EQ(teksti("AbCd", 2, TRANSPARENT), lyhyt);
    // Past an embedded NUL the count still rules: the letters after it are drawn.
    const auto kokonaan = teksti("Ab\0Cd", 5, TRANSPARENT);
    EXPECT_GT(varia(kokonaan, RGB(200, 0, 0)), varia(lyhyt, RGB(200, 0, 0)));
    EXPECT_EQ(teksti("Ab", 0, TRANSPARENT), teksti("", 0, TRANSPARENT));
    EXPECT_EQ(varia(teksti("Ab", 0, OPAQUE), RGB(0x80, 0x80, 0x80)), 160 * 24);
}

int muutettuja(const std::vector<COLORREF>& pikselit) {
    return static_cast<int>(pikselit.size()) - varia(pikselit, RGB(0x80, 0x80, 0x80));
}

TEST(TextOutA, TransparentModeDrawsOnlyTheGlyphs) {
    const char* rivi = "Rimputin \xE4\xF6";
    const auto kuva = teksti(rivi, 11, TRANSPARENT);
    EXPECT_GT(varia(kuva, RGB(200, 0, 0)), 20);
    EXPECT_EQ(varia(kuva, kValkoinen), 0);
    EXPECT_LT(muutettuja(kuva), muutettuja(teksti(rivi, 11, OPAQUE)));

    // The text's top-left corner is at the position given: nothing above or left of it changes.
    const auto siirretty = teksti("Rimputin", 8, TRANSPARENT, 30, 6);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 160; ++x)
            if (y < 6 || x < 30) {
                ASSERT_EQ(siirretty[static_cast<size_t>(y * 160 + x)], RGB(0x80, 0x80, 0x80));
            }
#ifndef _WIN32
    // With a font that is not smoothed (Wine smooths its own) every pixel is ink or background, and text
    // drawn twice in the same place looks as drawn once.
    EXPECT_EQ(varia(kuva, RGB(200, 0, 0)) + varia(kuva, RGB(0x80, 0x80, 0x80)), static_cast<int>(kuva.size()));
    Pinta pinta(160, 24);
    pinta.tayta(RGB(0x80, 0x80, 0x80));
    SetBkMode(pinta.dc, TRANSPARENT);
    SetTextColor(pinta.dc, RGB(200, 0, 0));
    TextOutA(pinta.dc, 4, 3, rivi, 11);
    TextOutA(pinta.dc, 4, 3, rivi, 11);
    EXPECT_EQ(pinta.pikselit(), kuva);
#endif
}

TEST(TextOutA, OpaqueModeFillsTheCellsWithWhite) {
    const auto kuva = teksti("Ab", 2, OPAQUE);
    EXPECT_GT(varia(kuva, RGB(200, 0, 0)), 0);
    EXPECT_GT(varia(kuva, kValkoinen), 0);
    const auto siirretty = teksti("Ab", 2, OPAQUE, 30, 6);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 160; ++x)
            if (y < 6 || x < 30) {
                ASSERT_EQ(siirretty[static_cast<size_t>(y * 160 + x)], RGB(0x80, 0x80, 0x80));
            }
#ifndef _WIN32
    EXPECT_EQ(varia(kuva, RGB(200, 0, 0)) + varia(kuva, kValkoinen) + varia(kuva, RGB(0x80, 0x80, 0x80)),
              static_cast<int>(kuva.size()));
#endif
}

// A folder of its own for each test's files, removed afterwards.
class LoadImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        tyo_ = std::make_unique<Tyokansio>("bmp", false);
        kansio_ = tyo_->polku();
    }
    void TearDown() override { tyo_.reset(); }
    std::string tiedosto(const std::string& nimi, const std::vector<uint8_t>& sisalto) {
        const std::string polku = (kansio_ / nimi).string();
        std::ofstream(polku, std::ios::binary)
            .write(reinterpret_cast<const char*>(sisalto.data()), static_cast<std::streamsize>(sisalto.size()));
        return polku;
    }
    static HBITMAP lataa(const std::string& polku) {
        return static_cast<HBITMAP>(LoadImageA(nullptr, polku.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }

    std::unique_ptr<Tyokansio> tyo_;
    std::filesystem::path kansio_;
};

std::vector<uint32_t> harmaat(int maara) {
    std::vector<uint32_t> paletti;
    for (int i = 0; i < maara; ++i)
        paletti.push_back(RGB(255 - 11 * i, 7 * i, 3 * i + 1));
    return paletti;
}

TEST_F(LoadImageFiles, ReadsEveryDepthAndRowOrder) {
    struct Tapaus {
        const char* kuvaus;
        int leveys, korkeus;
        BmpMuoto muoto;
        std::vector<uint32_t> paletti;
        std::function<uint32_t(int, int)> arvo;
    } tapaukset[] = {
        {"1 bit, white first", 9, 3, {1, false, 40}, {kValkoinen, kMusta}, [](int x, int y) { return (x + y) % 2; }},
        {"1 bit, top-down", 33, 2, {1, true, 40}, {kValkoinen, kMusta}, [](int x, int y) { return (x / 3 + y) & 1; }},
        {"4 bits", 5, 3, {4, false, 40}, harmaat(16), [](int x, int y) { return (x + 5 * y) % 16; }},
        {"4 bits, top-down, short palette", 7, 4, {4, true, 40}, harmaat(9), [](int x, int y) { return (x + y) % 9; }},
        {"8 bits, V4 header", 5, 3, {8, false, 108}, harmaat(20), [](int x, int y) { return (3 * x + y) % 20; }},
        {"8 bits, top-down", 6, 5, {8, true, 40}, harmaat(256), [](int x, int y) { return 40 * y + x; }},
        {"24 bits, padded rows", 5, 3, {24, false, 40}, {}, [](int x, int y) { return kuvio(x, y); }},
        {"24 bits, top-down, V5 header", 5, 4, {24, true, 124}, {}, [](int x, int y) { return kuvio(x, y); }},
        {"32 bits", 3, 2, {32, false, 40}, {}, [](int x, int y) { return kuvio(x, y); }},
        {"32 bits, top-down, V5 header", 4, 3, {32, true, 124}, {}, [](int x, int y) { return kuvio(x, y); }},
        {"32 bits, bit fields, V4 header", 3, 2, {32, false, 108, true}, {}, [](int x, int y) { return kuvio(x, y); }},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        HBITMAP kartta = lataa(tiedosto("kuva.bmp", tee_bmp(t.leveys, t.korkeus, t.muoto, t.paletti, t.arvo)));
        ASSERT_NE(kartta, nullptr);
        BITMAP tiedot{};
        ASSERT_NE(GetObjectA(kartta, sizeof tiedot, &tiedot), 0);
        EXPECT_EQ(tiedot.bmWidth, t.leveys);
        EXPECT_EQ(tiedot.bmHeight, t.korkeus);
        HDC dc = CreateCompatibleDC(GetDC(nullptr));
        HGDIOBJ vanha = SelectObject(dc, kartta);
        ASSERT_NE(vanha, nullptr);
#ifdef _WIN32
        if (t.muoto.ylhaalta) {
            // Wine 8 gives top-down files the right size but black pixels: only the size is compared there.
            SelectObject(dc, vanha);
            DeleteDC(dc);
            DeleteObject(kartta);
            continue;
        }
#endif
        vertaa(dc, t.leveys, t.korkeus,
               [&](int x, int y) { return t.muoto.bitit <= 8 ? t.paletti[t.arvo(x, y)] : t.arvo(x, y); });
        SelectObject(dc, vanha);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(kartta));
    }
}

// However many colours a picture has, what is copied from it and drawn onto it comes out alike: copies into another
// bitmap at each raster operation and offset, then drawing on the loaded picture itself and copying it again.
TEST_F(LoadImageFiles, LoadedPicturesCopyAndTakeDrawingAtAnyColourCount) {
    struct Tapaus {
        const char* kuvaus;
        int leveys, korkeus;
        std::function<COLORREF(int, int)> vari;
    } tapaukset[] = {
        {"three colours", 9, 7, [](int x, int y) { return RGB(0x30 + 0x60 * ((x + y) % 3), 0x11, 0xC0); }},
        {"256 colours", 16, 16, [](int x, int y) { return RGB(15 * x, 15 * y, 0x5A); }},
        {"272 colours", 17, 16, [](int x, int y) { return RGB(15 * x, 15 * y, 0x5A); }},
    };
    struct Kopio {
        const char* kuvaus;
        DWORD rop;
        int x, y, lx, ly;
        std::function<COLORREF(COLORREF, COLORREF)> tulos;
    } kopiot[] = {
        {"SRCCOPY", SRCCOPY, 0, 0, 0, 0, [](COLORREF, COLORREF l) { return l; }},
        {"SRCCOPY, moved and clipped", SRCCOPY, 3, -1, 1, 2, [](COLORREF, COLORREF l) { return l; }},
        {"SRCAND", SRCAND, 1, 1, 0, 0, [](COLORREF k, COLORREF l) { return k & l; }},
        {"SRCPAINT", SRCPAINT, 0, 2, 2, 0, [](COLORREF k, COLORREF l) { return k | l; }},
    };
    auto kohteen = [](int x, int y) { return RGB(0xF0 - 8 * x, 0x3C + y, 0xC3); };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        HBITMAP kartta = lataa(tiedosto("kuva.bmp", tee_bmp(t.leveys, t.korkeus, {24, false, 40}, {}, t.vari)));
        ASSERT_NE(kartta, nullptr);
        HDC dc = CreateCompatibleDC(GetDC(nullptr));
        HGDIOBJ vanha = SelectObject(dc, kartta);
        Pinta kohde(t.leveys + 2, t.korkeus + 1);
        for (const auto& k : kopiot) {
            SCOPED_TRACE(k.kuvaus);
            kohde.piirra(kohteen);
            EXPECT_TRUE(BitBlt(kohde.dc, k.x, k.y, t.leveys, t.korkeus, dc, k.lx, k.ly, k.rop));
            vertaa(kohde, [&](int x, int y) {
                const int lx = x - k.x + k.lx, ly = y - k.y + k.ly;
                const bool lahteesta = x >= k.x && y >= k.y && x < k.x + t.leveys && y < k.y + t.korkeus &&
                                       lx < t.leveys && ly < t.korkeus;
                return lahteesta ? k.tulos(kohteen(x, y), t.vari(lx, ly)) : kohteen(x, y);
            });
        }
        // Drawn onto: a pixel of a colour it did not have, and a row of stock grey.
        const COLORREF uusi = RGB(1, 2, 3);
        EXPECT_EQ(SetPixel(dc, 2, 1, uusi), uusi);
        const RECT rivi{0, 3, t.leveys, 4};
        EXPECT_NE(FillRect(dc, &rivi, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))), 0);
        auto piirretty = [&](int x, int y) {
            return y == 3 ? RGB(0x80, 0x80, 0x80) : x == 2 && y == 1 ? uusi : t.vari(x, y);
        };
        vertaa(dc, t.leveys, t.korkeus, piirretty);
        kohde.tayta(kMusta);
        EXPECT_TRUE(BitBlt(kohde.dc, 1, 0, t.leveys, t.korkeus, dc, 0, 0, SRCCOPY));
        vertaa(kohde,
               [&](int x, int y) { return x >= 1 && x <= t.leveys && y < t.korkeus ? piirretty(x - 1, y) : kMusta; });
        SelectObject(dc, vanha);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(kartta));
    }
}

// A good 24-bit file of 5 x 3 pixels and ways to damage it.
std::vector<uint8_t> hyva() {
    return tee_bmp(5, 3, {24, false, 40}, {}, kuvio);
}

std::vector<uint8_t> muutettu(size_t kohta, uint32_t arvo, size_t tavuja = 4) {
    auto d = hyva();
    for (size_t k = 0; k < tavuja; ++k)
        d[kohta + k] = static_cast<uint8_t>(arvo >> (8 * k));
    return d;
}

std::vector<uint8_t> alku(size_t tavuja) {
    auto d = hyva();
    d.resize(tavuja);
    return d;
}

std::vector<uint8_t> lyhennetty(size_t pois) {
    auto d = hyva();
    d.resize(d.size() - pois);
    return d;
}

TEST_F(LoadImageFiles, DamagedFilesGiveNull) {
    // Wine 8 also refuses the first group; of the second it makes what it can (a bitmap of the stated size,
    // partly or wholly black), which the subset does not imitate: a damaged file gives no bitmap.
    struct Tapaus {
        const char* kuvaus;
        bool winekin;
        std::vector<uint8_t> sisalto;
    } tapaukset[] = {
        {"empty", true, {}},
        {"signature only", true, {'B', 'M'}},
        {"truncated file header", true, alku(10)},
        {"not a BMP signature", true, muutettu(0, 'X', 1)},
        {"huge width", true, muutettu(18, 1u << 20)},
        {"huge height", true, muutettu(22, 1u << 20)},
        {"unknown header size", true, muutettu(14, 1000)},
        {"truncated info header", false, alku(30)},
        {"no pixels at all", false, alku(54)},
        {"half the pixels", false, lyhennetty(24)},
        {"zero width", false, muutettu(18, 0)},
        {"zero height", false, muutettu(22, 0)},
        {"huge negative height", false, muutettu(22, static_cast<uint32_t>(-(1 << 20)))},
        {"bit count 7", false, muutettu(28, 7, 2)},
        {"bit count 0", false, muutettu(28, 0, 2)},
        {"pixels past the end of the file", false, muutettu(10, 4000)},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
#ifdef _WIN32
        if (!t.winekin)
            continue;
#endif
        EXPECT_EQ(lataa(tiedosto("rikki.bmp", t.sisalto)), nullptr);
    }
    EXPECT_EQ(lataa((kansio_ / "puuttuu.bmp").string()), nullptr);
    EXPECT_EQ(lataa(kansio_.string()), nullptr);  // a folder is no picture
    HBITMAP ehja = lataa(tiedosto("ehja.bmp", hyva()));
    EXPECT_NE(ehja, nullptr);
    DeleteObject(ehja);
}

#ifndef _WIN32
// The subset's own font: 16 rows, 8 columns per byte, a glyph for every byte from 0x20 up.
TEST(TextOutA, EveryByteHasAGlyphInItsCell) {
    const COLORREF muste = RGB(200, 0, 0);
    std::vector<COLORREF> laatikko;
    for (int tavu = 0x20; tavu <= 0xFF; ++tavu) {
        SCOPED_TRACE(tavu);
        const char merkki = static_cast<char>(tavu);
        const auto kuva = teksti(&merkki, 1, TRANSPARENT, 8, 4);
        int sisalla = 0, ulkona = 0;
        std::vector<COLORREF> solu;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 160; ++x) {
                const bool solussa = x >= 8 && x < 16 && y >= 4 && y < 20;
                const COLORREF p = kuva[static_cast<size_t>(y * 160 + x)];
                if (p == muste)
                    ++(solussa ? sisalla : ulkona);
                if (solussa)
                    solu.push_back(p);
            }
        EXPECT_EQ(ulkona, 0);
        EXPECT_EQ(sisalla > 0, tavu != 0x20 && tavu != 0xA0);  // only the two spaces are blank
        // The five bytes Windows-1252 leaves undefined share one box; every character differs from it.
        const bool maaraamaton = tavu == 0x81 || tavu == 0x8D || tavu == 0x8F || tavu == 0x90 || tavu == 0x9D;
        if (tavu == 0x81)
            laatikko = solu;
        if (tavu > 0x81) {
            EXPECT_EQ(solu == laatikko, maaraamaton);
        }
    }
}

TEST(TextOutA, LettersOfTheGameLookApart) {
    // a / ä, o / ö and A / Ä must not share a glyph: the names typed by the players use them.
    EXPECT_NE(teksti("a", 1, TRANSPARENT), teksti("\xE4", 1, TRANSPARENT));
    EXPECT_NE(teksti("o", 1, TRANSPARENT), teksti("\xF6", 1, TRANSPARENT));
    EXPECT_NE(teksti("A", 1, TRANSPARENT), teksti("\xC4", 1, TRANSPARENT));
    EXPECT_NE(teksti("\x80", 1, TRANSPARENT), teksti("E", 1, TRANSPARENT));
}

// What this subset declines on purpose though Windows reads it: compressed pixels and palettes longer than
// the depth allows are taken as damage.
TEST_F(LoadImageFiles, CompressedOrOverlongPaletteGivesNull) {
    struct Tapaus {
        const char* kuvaus;
        BmpMuoto muoto;
        size_t kohta;  // the header field changed
        uint32_t arvo;
    } tapaukset[] = {
        {"run-length coded 8 bits", {8, false, 40}, 30, 1},
        {"run-length coded 4 bits", {4, false, 40}, 30, 2},
        {"17 colours for 4 bits", {4, false, 40}, 46, 17},
        {"300 colours for 8 bits", {8, false, 40}, 46, 300},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        auto d = tee_bmp(4, 2, t.muoto, harmaat(1 << t.muoto.bitit), [](int x, int) { return x; });
        HBITMAP ehja = lataa(tiedosto("ehja.bmp", d));
        ASSERT_NE(ehja, nullptr);  // the same file undamaged loads
        DeleteObject(ehja);
        bmp_kirjoita32(d, t.kohta, t.arvo);
        EXPECT_EQ(lataa(tiedosto("rikki.bmp", d)), nullptr);
    }
}
#endif

// The game's window: an outer size from AdjustWindowRectEx for the style gives exactly the client area asked
// for, whatever the frame and title bar take (none in the own subset, some under a real window system).
TEST(Ikkuna, AnAdjustedOuterSizeGivesTheClientAreaAskedFor) {
    WNDCLASSEXA luokka{};
    luokka.cbSize = sizeof(luokka);
    luokka.lpfnWndProc = DefWindowProcA;
    luokka.hInstance = GetModuleHandleA(nullptr);
    luokka.lpszClassName = "RimputinKoko";
    ASSERT_NE(RegisterClassExA(&luokka), 0);
    const DWORD tyyli = WS_OVERLAPPEDWINDOW;
    RECT ulko{0, 0, 800, 600};
    ASSERT_TRUE(AdjustWindowRectEx(&ulko, tyyli, FALSE, 0));
    EXPECT_LE(ulko.left, 0);
    EXPECT_LE(ulko.top, 0);
    EXPECT_GE(ulko.right, 800);
    EXPECT_GE(ulko.bottom, 600);
    HWND ikkuna =
        CreateWindowExA(0, "RimputinKoko", "Rimputin", tyyli, CW_USEDEFAULT, CW_USEDEFAULT, ulko.right - ulko.left,
                        ulko.bottom - ulko.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(ikkuna, nullptr);
    RECT asiakas{};
    EXPECT_TRUE(GetClientRect(ikkuna, &asiakas));
    EXPECT_EQ(asiakas.right - asiakas.left, 800);
    EXPECT_EQ(asiakas.bottom - asiakas.top, 600);
    DestroyWindow(ikkuna);
}

}  // namespace
