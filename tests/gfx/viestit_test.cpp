// Contract tests of the window services the game uses, written against the Win32 names alone: the message
// queue's order, the quit request, the characters TranslateMessage gives, held keys and the close request. The
// same source runs against the own subset (headless backend) and, built with MinGW, against real Win32 under
// Wine; keys are pressed with keybd_event, as a program synthesizes them on Windows.
#include <gtest/gtest.h>

#include "tests/tuki/viestit.h"

namespace {

// The messages these tests are about. Windows sends a window many more of its own (activation, focus, sizes,
// the non-client area), which the two sides need not share.
bool seurattava(UINT viesti) {
    switch (viesti) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_PAINT:
        case WM_CLOSE:
        case WM_DESTROY:
        case WM_QUIT:
            return true;
        default:
            return viesti >= WM_USER && viesti < WM_USER + 16;
    }
}

Saadut kasitellyt;        // what the window procedure was given, in order
LPARAM viimeinen_lparam;  // the lParam of the last key message it was given

LRESULT CALLBACK kirjaava(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam) {
    if (seurattava(viesti)) {
        kasitellyt.push_back({viesti, wParam});
    }
    if (viesti == WM_KEYDOWN || viesti == WM_KEYUP) {
        viimeinen_lparam = lParam;
    }
    return DefWindowProcA(ikkuna, viesti, wParam, lParam);
}

constexpr const char* kLuokka = "Viestit";

class Viestit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NE(rekisteroi_luokka(kLuokka, kirjaava), 0); }

    void SetUp() override {
        ikkuna_ = CreateWindowExA(0, kLuokka, kLuokka, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(ikkuna_, nullptr);
#ifdef _WIN32
        SetForegroundWindow(ikkuna_);  // the keys go to the window in front
        SetFocus(ikkuna_);
#endif
        kierra();  // what the new window is given first
        kasitellyt.clear();
    }

    void TearDown() override {
        if (ikkuna_ != nullptr) {
            DestroyWindow(ikkuna_);
        }
        kierra();
    }

    static Saadut kierra() {
        return ::kierra(seurattava);
    }

    static void paina(BYTE vk) {
        keybd_event(vk, 0, 0, 0);
        keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
    }

    HWND ikkuna_ = nullptr;
};

TEST_F(Viestit, PostedMessagesComeInOrderAndPeekWithoutRemovingLeavesThem) {
    PostMessageA(ikkuna_, WM_USER, 1, 0);
    PostMessageA(ikkuna_, WM_USER + 1, 2, 0);
    PostMessageA(nullptr, WM_USER + 2, 3, 0);  // to the thread, no window
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(m.hwnd, ikkuna_);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // A range takes the first message inside it, past the ones before.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_EQ(kierra(), (Saadut{{WM_USER, 1}, {WM_USER + 2, 3}}));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Viestit, QuitComesAfterThePostedMessagesOnceWithItsCode) {
    PostQuitMessage(7);
    PostMessageA(ikkuna_, WM_USER, 1, 0);
    PostMessageA(nullptr, WM_USER + 1, 2, 0);
    EXPECT_EQ(kierra(), (Saadut{{WM_USER, 1}, {WM_USER + 1, 2}, {WM_QUIT, 7}}));
    EXPECT_TRUE(kierra().empty());  // taken once
}

TEST_F(Viestit, QuitComesBeforeADueRepaint) {
    InvalidateRect(ikkuna_, nullptr, TRUE);
    PostQuitMessage(0);
    EXPECT_EQ(kierra(), (Saadut{{WM_QUIT, 0}}));
    // The repaint is still due after it, and BeginPaint in the default handling settles it.
    EXPECT_EQ(kierra(), (Saadut{{WM_PAINT, 0}}));
    EXPECT_TRUE(kierra().empty());
}

TEST_F(Viestit, ControlKeysGiveTheirCharacterStraightAfterTheKeyDown) {
    const struct {
        const char* nimi;
        BYTE vk;
        int merkki;  // -1: none
    } kTapaukset[] = {
        {"Return", VK_RETURN, 13}, {"Escape", VK_ESCAPE, 27}, {"BackSpace", VK_BACK, 8}, {"Tab", VK_TAB, 9},
        {"Up", VK_UP, -1},         {"Down", VK_DOWN, -1},     {"Left", VK_LEFT, -1},     {"Right", VK_RIGHT, -1},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.nimi);
        paina(t.vk);
        Saadut odotus{{WM_KEYDOWN, t.vk}};
        if (t.merkki >= 0) {
            odotus.push_back({WM_CHAR, static_cast<WPARAM>(t.merkki)});
        }
        odotus.push_back({WM_KEYUP, t.vk});
        EXPECT_EQ(kierra(), odotus);
    }
}

TEST_F(Viestit, TranslatedCharacterComesBeforeLaterInput) {
    keybd_event(VK_RETURN, 0, 0, 0);
    paina(VK_ESCAPE);
    keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(kierra(), (Saadut{{WM_KEYDOWN, VK_RETURN},
                                {WM_CHAR, 13},
                                {WM_KEYDOWN, VK_ESCAPE},
                                {WM_CHAR, 27},
                                {WM_KEYUP, VK_ESCAPE},
                                {WM_KEYUP, VK_RETURN}}));
    EXPECT_EQ(kasitellyt, (Saadut{{WM_KEYDOWN, VK_RETURN},
                                  {WM_CHAR, 13},
                                  {WM_KEYDOWN, VK_ESCAPE},
                                  {WM_CHAR, 27},
                                  {WM_KEYUP, VK_ESCAPE},
                                  {WM_KEYUP, VK_RETURN}}));
}

TEST_F(Viestit, KeyMessagesCarryRepeatCountPreviousStateAndTransition) {
    const LPARAM kMaara = 0xFFFF, kEdellinen = LPARAM{1} << 30, kSiirtyma = LPARAM{1} << 31;
    const struct {
        const char* kuvaus;
        DWORD liput;
        UINT viesti;
        bool edellinen;  // bit 30: the key was down before
        bool ylos;       // bit 31: the key is going up
    } kTapaukset[] = {
        {"first press", 0, WM_KEYDOWN, false, false},
        {"auto-repeat while held", 0, WM_KEYDOWN, true, false},
        {"release", KEYEVENTF_KEYUP, WM_KEYUP, true, true},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        kasitellyt.clear();
        keybd_event(VK_DOWN, 0, t.liput, 0);
        EXPECT_EQ(kierra(), (Saadut{{t.viesti, VK_DOWN}}));
        EXPECT_EQ(viimeinen_lparam & kMaara, 1);
        EXPECT_EQ((viimeinen_lparam & kEdellinen) != 0, t.edellinen);
        EXPECT_EQ((viimeinen_lparam & kSiirtyma) != 0, t.ylos);
    }
}

TEST_F(Viestit, HeldKeyIsSeenAtOnceAndItsMessagesWaitInTheQueue) {
    EXPECT_EQ(GetAsyncKeyState(VK_UP) & 0x8000, 0);
    keybd_event(VK_UP, 0, 0, 0);
    EXPECT_NE(GetAsyncKeyState(VK_UP) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT) & 0x8000, 0);
    keybd_event(VK_UP, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_UP) & 0x8000, 0);
    EXPECT_TRUE(kasitellyt.empty());
    EXPECT_EQ(kierra(), (Saadut{{WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}}));
}

TEST_F(Viestit, CloseRequestDestroysTheWindowThroughTheDefaultHandling) {
    SendMessageA(ikkuna_, WM_CLOSE, 0, 0);
    EXPECT_EQ(kasitellyt, (Saadut{{WM_CLOSE, 0}, {WM_DESTROY, 0}}));
    EXPECT_EQ(GetDC(ikkuna_), nullptr);
    EXPECT_FALSE(DestroyWindow(ikkuna_));
    ikkuna_ = nullptr;
}

TEST_F(Viestit, ARepaintComesWhenTheQueueIsEmptyAndOnlyOnce) {
    InvalidateRect(ikkuna_, nullptr, TRUE);
    PostMessageA(ikkuna_, WM_USER, 1, 0);
    EXPECT_EQ(kierra(), (Saadut{{WM_USER, 1}, {WM_PAINT, 0}}));
    EXPECT_TRUE(kierra().empty());
}

}  // namespace
