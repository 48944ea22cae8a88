// The GDI half of the own subset where it meets the rest: drawing onto the window's DC shows the picture,
// objects made while the game's globals are initialised work, and a copy from a DC left with its default
// bitmap (a background file that failed to load) touches one pixel only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "gfx/win32.h"
#include "tests/tuki/viestit.h"

namespace {

// Made during static initialisation, as the game makes its bitmaps and DCs: nothing of the core may wait
// for globals of its own.
HDC alussa_dc = CreateCompatibleDC(nullptr);
HBITMAP alussa_kartta = CreateCompatibleBitmap(GetDC(nullptr), 3, 2);
HANDLE alussa_puuttuva = LoadImageA(nullptr, "ei-ole-tata.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);

TEST(GdiAlussa, ObjectsMadeBeforeMainWork) {
    ASSERT_NE(alussa_dc, nullptr);
    ASSERT_NE(alussa_kartta, nullptr);
    EXPECT_EQ(alussa_puuttuva, nullptr);
    HGDIOBJ vanha = SelectObject(alussa_dc, alussa_kartta);
    ASSERT_NE(vanha, nullptr);
    EXPECT_EQ(SetPixel(alussa_dc, 2, 1, RGB(9, 8, 7)), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(alussa_dc, 2, 1), RGB(9, 8, 7));
    SelectObject(alussa_dc, vanha);
}

LRESULT CALLBACK proseduuri(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(ikkuna, viesti, wParam, lParam);
}

class IkkunanDc : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_alkuun();
        ASSERT_NE(rekisteroi_luokka("GdiTesti", proseduuri), 0);
        ikkuna_ = CreateWindowExA(0, "GdiTesti", "GdiTesti", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(ikkuna_, nullptr);
        dc_ = GetDC(ikkuna_);
        ASSERT_NE(dc_, nullptr);
    }
    void TearDown() override { headless_alkuun(); }

    HWND ikkuna_ = nullptr;
    HDC dc_ = nullptr;
};

// Each call tells the window which part of its picture may have changed, so that only that part goes to the
// screen: a copy only what really differs, the other calls what they drew over.
TEST_F(IkkunanDc, EveryDrawingCallShowsThePictureAndWhereItChanged) {
    HDC muisti = CreateCompatibleDC(dc_);
    HBITMAP kartta = CreateCompatibleBitmap(dc_, 4, 4);
    HGDIOBJ vanha = SelectObject(muisti, kartta);
    SetPixel(muisti, 0, 0, RGB(0, 0, 255));
    const RECT alue{10, 10, 12, 12};
    struct Tapaus {
        const char* kuvaus;
        std::function<void()> piirra;
        int x, y;
        uint32_t rgb;    // what the window shows there afterwards, 0x00RRGGBB
        RECT muuttunut;  // what the present is told changed; a right edge of -1: any, past the left one
    } tapaukset[] = {
        {"SetPixel", [&] { SetPixel(dc_, 5, 6, RGB(255, 0, 0)); }, 5, 6, 0xFF0000, {5, 6, 6, 7}},
        {"FillRect",
         [&] { FillRect(dc_, &alue, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH))); },
         11,
         11,
         0xC0C0C0,
         {10, 10, 12, 12}},
        // Only the source's blue corner differs from the black window.
        {"BitBlt", [&] { BitBlt(dc_, 20, 20, 4, 4, muisti, 0, 0, SRCCOPY); }, 20, 20, 0x0000FF, {20, 20, 21, 21}},
        {"BitBlt of what the window shows already",
         [&] { BitBlt(dc_, 20, 20, 4, 4, muisti, 0, 0, SRCCOPY); },
         20,
         20,
         0x0000FF,
         {0, 0, 0, 0}},
        {"BitBlt cut by the window's edge",
         [&] { BitBlt(dc_, 799, 599, 4, 4, muisti, 0, 0, SRCCOPY); },
         799,
         599,
         0x0000FF,
         {799, 599, 800, 600}},
        {"TextOutA",
         [&] { SetBkMode(dc_, OPAQUE), TextOutA(dc_, 40, 40, " ", 1); },
         41,
         41,
         0xFFFFFF,
         {40, 40, -1, 56}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const uint64_t ennen = headless_esityksia();
        t.piirra();
        EXPECT_GT(headless_esityksia(), ennen);
        EXPECT_EQ(headless_pikseli(t.x, t.y), t.rgb);
        const RECT m = headless_muuttunut();
        EXPECT_EQ(m.left, t.muuttunut.left);
        EXPECT_EQ(m.top, t.muuttunut.top);
        EXPECT_EQ(m.bottom, t.muuttunut.bottom);
        if (t.muuttunut.right >= 0) {
            EXPECT_EQ(m.right, t.muuttunut.right);
        } else {
            EXPECT_GT(m.right, m.left);
        }
    }
    SelectObject(muisti, vanha);
    DeleteObject(kartta);
    DeleteDC(muisti);
}

// The game presents by copying its whole frame buffer onto the window. Whatever was drawn on either in between, and
// however, the window then shows the buffer exactly, and is told of exactly the part that differed.
TEST_F(IkkunanDc, AWholeFrameCopiedOntoTheWindowShowsItExactlyWhateverWasDrawnInBetween) {
    struct Muisti {
        HDC dc;
        HBITMAP kartta;
        HGDIOBJ vanha;
    };
    const auto uusi = [&](int leveys, int korkeus, int sivellin) {
        Muisti m{CreateCompatibleDC(dc_), CreateCompatibleBitmap(dc_, leveys, korkeus), nullptr};
        m.vanha = SelectObject(m.dc, m.kartta);
        const RECT kaikki{0, 0, leveys, korkeus};
        FillRect(m.dc, &kaikki, static_cast<HBRUSH>(GetStockObject(sivellin)));
        for (int x = 0; x < leveys; x += 7)
            SetPixel(m.dc, x, (x * 3) % korkeus, RGB(x & 0xFF, 0, 0x80));
        return m;
    };
    Muisti puskuri = uusi(800, 600, LTGRAY_BRUSH), toinen = uusi(800, 600, DKGRAY_BRUSH),
           pieni = uusi(4, 4, WHITE_BRUSH);
    BITMAPINFO tiedot{};
    tiedot.bmiHeader = {sizeof(BITMAPINFOHEADER), 800, -600, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bitit_ = nullptr;
    Muisti dib{CreateCompatibleDC(dc_), CreateDIBSection(nullptr, &tiedot, DIB_RGB_COLORS, &bitit_, nullptr, 0),
               nullptr};
    ASSERT_NE(dib.kartta, nullptr);
    dib.vanha = SelectObject(dib.dc, dib.kartta);
    auto* bitit = static_cast<uint32_t*>(bitit_);
    const HBRUSH harmaa = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));

    const Muisti* lahde = &puskuri;  // what each step's copy takes
    const struct {
        const char* kuvaus;
        std::function<void()> piirra;
    } kVaiheet[] = {
        {"the first copy", [] {}},
        {"the same copy again", [] {}},
        {"a pixel on the buffer", [&] { SetPixel(puskuri.dc, 5, 500, RGB(0xFF, 0, 0)); }},
        {"a fill on the buffer",
         [&] {
             const RECT alue{100, 100, 300, 120};
             FillRect(puskuri.dc, &alue, harmaa);
         }},
        {"text on the buffer", [&] { TextOutA(puskuri.dc, 600, 5, "12:34,567", 9); }},
        {"a picture copied onto the buffer", [&] { BitBlt(puskuri.dc, 700, 400, 4, 4, pieni.dc, 0, 0, SRCCOPY); }},
        {"the buffer copied onto itself, shifted",
         [&] { BitBlt(puskuri.dc, 0, 1, 800, 600, puskuri.dc, 0, 0, SRCCOPY); }},
        {"drawn on the window itself",
         [&] {
             SetPixel(dc_, 790, 590, RGB(0, 0, 0xFF));
             const RECT alue{0, 200, 800, 210};
             FillRect(dc_, &alue, harmaa);
         }},
        {"drawn on both",
         [&] {
             SetPixel(dc_, 1, 1, RGB(0, 0, 0xFF));
             SetPixel(puskuri.dc, 798, 598, RGB(0, 0, 0xFF));
         }},
        {"another buffer copied onto the window in between",
         [&] {
             BitBlt(dc_, 0, 0, 800, 600, toinen.dc, 0, 0, SRCCOPY);
             SetPixel(toinen.dc, 400, 300, RGB(1, 2, 3));
         }},
        {"that other buffer", [&] { lahde = &toinen; }},
        {"the first buffer again", [&] { lahde = &puskuri; }},
        {"the window made smaller and back",
         [] {
             headless_muuta_kokoa(400, 300);
             headless_muuta_kokoa(800, 600);
         }},
        {"the buffer deleted and a new one made, perhaps in its place",
         [&] {
             SelectObject(puskuri.dc, puskuri.vanha);
             DeleteObject(puskuri.kartta);
             puskuri.kartta = CreateCompatibleBitmap(dc_, 800, 600);
             SelectObject(puskuri.dc, puskuri.kartta);
         }},
        {"a DIB section", [&] { lahde = &dib; }},
        {"the DIB section written through its bits",
         [&] {
             bitit[123 * 800 + 456] = 0x00ABCDEF;
             bitit[599 * 800] = 0x00FEDCBA;
         }},
        {"the DIB section written again", [&] { bitit[0] = 0x00010101; }},
    };
    for (const auto& v : kVaiheet) {
        SCOPED_TRACE(v.kuvaus);
        v.piirra();
        const Kartta& ikkunan = *ydin_ikkunan_kuva(ikkuna_);
        const Kartta& lahteen = *ydin_kartta(lahde->kartta);
        ASSERT_EQ(ikkunan.leveys, 800);
        ASSERT_EQ(ikkunan.korkeus, 600);
        // Where the window differs from what the copy brings.
        RECT odotettu{800, 600, 0, 0};
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (ikkunan.pikselit[y * 800 + x] != lahteen.pikselit[y * 800 + x])
                    odotettu = {std::min<LONG>(odotettu.left, x), std::min<LONG>(odotettu.top, y),
                                std::max<LONG>(odotettu.right, x + 1), std::max<LONG>(odotettu.bottom, y + 1)};
        if (odotettu.right == 0)
            odotettu = RECT{};
        ASSERT_TRUE(BitBlt(dc_, 0, 0, 800, 600, lahde->dc, 0, 0, SRCCOPY));
        EXPECT_TRUE(ikkunan.pikselit == lahteen.pikselit);
        EXPECT_TRUE(headless_kuva().pikselit == lahteen.pikselit);
        const RECT m = headless_muuttunut();
        EXPECT_EQ((std::vector<LONG>{m.left, m.top, m.right, m.bottom}),
                  (std::vector<LONG>{odotettu.left, odotettu.top, odotettu.right, odotettu.bottom}));
    }
    for (const Muisti& m : {puskuri, toinen, pieni, dib}) {
        SelectObject(m.dc, m.vanha);
        DeleteObject(m.kartta);
        DeleteDC(m.dc);
    }
}

TEST_F(IkkunanDc, DrawingOnAMemoryDcShowsNothing) {
    HDC muisti = CreateCompatibleDC(dc_);
    HBITMAP kartta = CreateCompatibleBitmap(dc_, 8, 8);
    HGDIOBJ vanha = SelectObject(muisti, kartta);
    const uint64_t ennen = headless_esityksia();
    SetPixel(muisti, 1, 1, RGB(1, 1, 1));
    const RECT alue{0, 0, 8, 8};
    FillRect(muisti, &alue, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutA(muisti, 0, 0, "x", 1);
    EXPECT_EQ(headless_esityksia(), ennen);
    SelectObject(muisti, vanha);
    DeleteObject(kartta);
    DeleteDC(muisti);
}

TEST(GdiOletuskartta, CopyFromTheDefaultBitmapTouchesOnePixel) {
    // The frame buffer copies a client-sized area from a DC whose bitmap failed to load: the DC still holds
    // its 1 x 1 monochrome default, whose black pixel reads as the destination's text colour.
    HDC puskuri = CreateCompatibleDC(nullptr), kuva = CreateCompatibleDC(nullptr);
    HBITMAP kartta = CreateCompatibleBitmap(GetDC(nullptr), 5, 4);
    HGDIOBJ vanha = SelectObject(puskuri, kartta);
    const RECT alue{0, 0, 5, 4};
    FillRect(puskuri, &alue, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SetTextColor(puskuri, RGB(0, 200, 0));
    EXPECT_EQ(SelectObject(kuva, nullptr), nullptr);
    EXPECT_TRUE(BitBlt(puskuri, 0, 0, 5, 4, kuva, 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(GetPixel(puskuri, x, y), x == 0 && y == 0 ? RGB(0, 200, 0) : RGB(0x80, 0x80, 0x80));
        }
    SelectObject(puskuri, vanha);
    DeleteObject(kartta);
    DeleteDC(puskuri);
    DeleteDC(kuva);
}

// The rightmost inked column of a black text drawn at x on a white 800 x 20 bitmap; -1 when nothing is inked.
int oikein_muste(int x, const std::string& teksti) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP kartta = CreateCompatibleBitmap(GetDC(nullptr), 800, 20);
    HGDIOBJ vanha = SelectObject(dc, kartta);
    RECT kaikki{0, 0, 800, 20};
    FillRect(dc, &kaikki, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, x, 0, teksti.c_str(), static_cast<int>(teksti.size()));
    int oikein = -1;
    for (int px = 0; px < 800; ++px)
        for (int py = 0; py < 20; ++py)
            if (GetPixel(dc, px, py) == RGB(0, 0, 0))
                oikein = px;
    SelectObject(dc, vanha);
    DeleteObject(kartta);
    DeleteDC(dc);
    return oikein;
}

// The heads-up line puts its texts at fixed places: the label must end before the time at x 600, and a
// time of up to 99 minutes must stay inside the field cleared at x 590-659 every pass, or older times
// would show through; likewise the block count at the end of its label stays inside the field at x 400-499.
TEST(GdiFontti, HeadsUpTextsFitTheirPlaces) {
    EXPECT_LT(oikein_muste(500, "Aikaa kulunut: "), 600);
    EXPECT_LE(oikein_muste(600, "99:59,999"), 659);
    EXPECT_LE(oikein_muste(600, "0:00,000"), 659);
    EXPECT_LE(oikein_muste(300, "Palikoita ker\xE4\xE4m\xE4tt\xE4: 999"), 499);
}

}  // namespace
