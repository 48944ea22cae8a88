// The SDL backend's own window on SDL's offscreen video driver: the picture scaled onto a larger window and a
// fullscreen one, the keys that toggle fullscreen, and a game controller through SDL's virtual joystick. No
// display and no device needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "gfx/skaala/skaala.h"
#include "gfx/win32.h"
#include "tests/gfx/portti/kuvio.h"
#include "tests/tuki/viestit.h"

namespace {

constexpr int kLeveys = 64, kKorkeus = 48;

Saadut kasitellyt;  // the keys and characters the window procedure was given, in order

// Repaints as the game does: its own picture, at its own size.
LRESULT CALLBACK kirjaava(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam) {
    if (viesti == WM_KEYDOWN || viesti == WM_KEYUP || viesti == WM_CHAR) {
        kasitellyt.push_back({viesti, wParam});
    }
    if (viesti == WM_PAINT) {
        PAINTSTRUCT ps;
        piirra_kuvio(BeginPaint(ikkuna, &ps), kLeveys, kKorkeus);
        EndPaint(ikkuna, &ps);
        return 0;
    }
    return DefWindowProcA(ikkuna, viesti, wParam, lParam);
}

class SdlTakaosa : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // only SDL reads it
        headless_alkuun();
        ASSERT_TRUE(takaosa_valitse("sdl"));
        kasitellyt.clear();
        ASSERT_NE(rekisteroi_luokka("SdlTakaosa", kirjaava), 0);
        ikkuna_ = CreateWindowExA(0, "SdlTakaosa", "SdlTakaosa", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kLeveys,
                                  kKorkeus, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(ikkuna_, nullptr) << SDL_GetError();
        sdl_ = SDL_GetWindowFromID(1);
        for (Uint32 id = 2; sdl_ == nullptr && id < 1000; ++id) {
            sdl_ = SDL_GetWindowFromID(id);  // the one window there is; ids grow with each window made
        }
        ASSERT_NE(sdl_, nullptr);
    }

    void TearDown() override { headless_alkuun(); }

    void piirra() { piirra_kuvio(GetDC(ikkuna_), kLeveys, kKorkeus); }

    // Rounds of the game's loop with its sleep, until the window procedure has been given 'maara' keys and
    // characters or a bounded number of rounds has passed. Expecting none, every round runs: a key that should
    // not come has its chance to.
    static void kierra(size_t maara, int kierroksia = 200) {
        for (int kierros = 0; kierros < kierroksia && (maara == 0 || kasitellyt.size() < maara); ++kierros) {
            ::kierra();
            Sleep(1);
        }
    }

    // The window as shown, at least as large as the picture: the picture as large as fits, centred on black; at a
    // whole factor each picture pixel a square of surface pixels, at any other the picture scaled sharp.
    static void tarkista_kuva() {
        Kartta kuva;
        ASSERT_TRUE(takaosa()->kuvaa(kuva));
        const Sijoitus s = skaala_sijoita(kLeveys, kKorkeus, kuva.leveys, kuva.korkeus);
        ASSERT_GE(s.alue.w, kLeveys);
        std::vector<uint32_t> kuvio(static_cast<size_t>(kLeveys * kKorkeus));
        for (int y = 0; y < kKorkeus; ++y) {
            for (int x = 0; x < kLeveys; ++x) {
                kuvio[static_cast<size_t>(y * kLeveys + x)] = kuvion_vari(x, y);
            }
        }
        Skaalain skaalain;
        skaalain.skaalaa(kuvio.data(), kLeveys, kKorkeus, s.alue.w, s.alue.h);
        int virheita = 0;
        for (int y = 0; y < kuva.korkeus; ++y) {
            for (int x = 0; x < kuva.leveys; ++x) {
                const int px = x - s.alue.x, py = y - s.alue.y;
                const bool kuvassa = px >= 0 && py >= 0 && px < s.alue.w && py < s.alue.h;
                const uint32_t odotus = !kuvassa        ? 0
                                        : s.kerroin > 0 ? kuvion_vari(px / s.kerroin, py / s.kerroin)
                                                        : skaalain.tulos()[static_cast<size_t>(py * s.alue.w + px)];
                const uint32_t saatu = kuva.pikselit[static_cast<size_t>(y * kuva.leveys + x)];
                if (saatu != odotus && ++virheita <= 3) {
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << ": 0x" << saatu << ", not 0x" << odotus;
                }
            }
        }
        EXPECT_EQ(virheita, 0);
    }

    static void laita(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    static void nappain(Uint32 laji, SDL_Keycode koodi, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = laji;
        e.key.state = laji == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = koodi;
        e.key.keysym.mod = mod;
        laita(e);
    }

    HWND ikkuna_ = nullptr;
    SDL_Window* sdl_ = nullptr;
};

TEST_F(SdlTakaosa, ALargerWindowShowsThePictureAsLargeAsFitsCentredOnBlack) {
    for (const auto& [w, h] : {std::pair{128, 96}, {150, 100}, {131, 200}}) {  // twice; 2.08 times; 2.05 times
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        piirra();
        SDL_SetWindowSize(sdl_, w, h);
        kierra(1, 20);
        Kartta kuva;
        ASSERT_TRUE(takaosa()->kuvaa(kuva));
        ASSERT_EQ(kuva.leveys, w);
        ASSERT_EQ(kuva.korkeus, h);
        tarkista_kuva();
        RECT alue{};
        ASSERT_TRUE(GetClientRect(ikkuna_, &alue));
        EXPECT_EQ(alue.right, kLeveys) << "the game keeps its first client size";
        EXPECT_EQ(alue.bottom, kKorkeus);

        piirra();  // drawn again at the game's size, shown at the window's
        tarkista_kuva();
    }

    SDL_SetWindowSize(sdl_, 32, 48);  // smaller than the picture: the window stays as large as the picture
    kierra(1, 20);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_, &w, &h);
    EXPECT_EQ(w, kLeveys);
    EXPECT_EQ(h, kKorkeus);
    tarkista_kuva();
}

TEST_F(SdlTakaosa, F11AndAltEnterToggleFullscreenAndNeverReachTheGame) {
    piirra();
    nappain(SDL_KEYDOWN, SDLK_F11);
    nappain(SDL_KEYUP, SDLK_F11);
    kierra(1, 20);
    EXPECT_EQ(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    SDL_DisplayMode naytto{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &naytto), 0) << SDL_GetError();
    Kartta kuva;
    ASSERT_TRUE(takaosa()->kuvaa(kuva));
    ASSERT_EQ(kuva.leveys, naytto.w);
    ASSERT_EQ(kuva.korkeus, naytto.h);
    tarkista_kuva();

    // Alt+Enter, Alt let go before Enter: no Enter for the game, neither down, typed nor up.
    nappain(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    nappain(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    nappain(SDL_KEYUP, SDLK_LALT);
    nappain(SDL_KEYUP, SDLK_RETURN);
    kierra(1, 20);
    EXPECT_EQ(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN, 0u);
    tarkista_kuva();  // the offscreen driver keeps the fullscreen size; a desktop's window manager would not
    EXPECT_EQ(kasitellyt, Saadut{});

    nappain(SDL_KEYDOWN, SDLK_RETURN);  // Enter alone is the game's
    nappain(SDL_KEYUP, SDLK_RETURN);
    kierra(3);
    EXPECT_EQ(kasitellyt, (Saadut{{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_KEYUP, VK_RETURN}}));
}

// A virtual game controller plugged in while the game runs, and opened by the backend.
class SdlOhjaimella : public SdlTakaosa {
  protected:
    void SetUp() override {
        SdlTakaosa::SetUp();
        // SDL gives a controller's input only to a window with the keyboard, and the offscreen driver's never
        // has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc kuvaus{};
        kuvaus.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        kuvaus.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        kuvaus.naxes = SDL_CONTROLLER_AXIS_MAX;
        kuvaus.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        laite_ = SDL_JoystickAttachVirtualEx(&kuvaus);
        ASSERT_GE(laite_, 0) << SDL_GetError();
        ohjain_ = SDL_JoystickOpen(laite_);
        ASSERT_NE(ohjain_, nullptr) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(laite_)) << "a virtual controller is a game controller to SDL";
        kierra(1, 10);  // the backend opens it
    }

    void TearDown() override {
        if (ohjain_ != nullptr) {
            SDL_JoystickClose(ohjain_);
            SDL_JoystickDetachVirtual(laite_);
        }
        SdlTakaosa::TearDown();
    }

    void nappi(SDL_GameControllerButton mika, bool alas) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(ohjain_, mika, alas ? 1 : 0), 0) << SDL_GetError();
    }

    int laite_ = -1;
    SDL_Joystick* ohjain_ = nullptr;
};

TEST_F(SdlOhjaimella, AControllerPluggedInWhileTheGameRunsHoldsItsKeys) {
    const struct {
        const char* kuvaus;
        bool nappi;  // a button, or else the left stick's axis
        int mika, arvo;
        Saadut odotus;
    } kVaiheet[] = {
        {"A, a key of its own that types nothing", true, SDL_CONTROLLER_BUTTON_A, 1, {{WM_KEYDOWN, VK_GAMEPAD_A}}},
        {"A let go", true, SDL_CONTROLLER_BUTTON_A, 0, {{WM_KEYUP, VK_GAMEPAD_A}}},
        {"Back", true, SDL_CONTROLLER_BUTTON_BACK, 1, {{WM_KEYDOWN, VK_GAMEPAD_VIEW}}},
        {"Back let go", true, SDL_CONTROLLER_BUTTON_BACK, 0, {{WM_KEYUP, VK_GAMEPAD_VIEW}}},
        {"the right shoulder", true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, {{WM_KEYDOWN, VK_GAMEPAD_RIGHT_SHOULDER}}},
        {"let go", true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, {{WM_KEYUP, VK_GAMEPAD_RIGHT_SHOULDER}}},
        {"d-pad down", true, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, {{WM_KEYDOWN, VK_GAMEPAD_DPAD_DOWN}}},
        {"d-pad down let go", true, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, {{WM_KEYUP, VK_GAMEPAD_DPAD_DOWN}}},
        {"stick inside the dead zone", false, SDL_CONTROLLER_AXIS_LEFTX, -7000, {}},
        {"stick left", false, SDL_CONTROLLER_AXIS_LEFTX, -20000, {{WM_KEYDOWN, VK_GAMEPAD_LEFT_THUMBSTICK_LEFT}}},
        {"easing off, still held", false, SDL_CONTROLLER_AXIS_LEFTX, -10000, {}},
        {"back to the middle", false, SDL_CONTROLLER_AXIS_LEFTX, -1000, {{WM_KEYUP, VK_GAMEPAD_LEFT_THUMBSTICK_LEFT}}},
        {"d-pad up, then the controller pulled out",
         true,
         SDL_CONTROLLER_BUTTON_DPAD_UP,
         1,
         {{WM_KEYDOWN, VK_GAMEPAD_DPAD_UP}}},
    };
    for (const auto& v : kVaiheet) {
        SCOPED_TRACE(v.kuvaus);
        kasitellyt.clear();
        ASSERT_EQ(v.nappi ? SDL_JoystickSetVirtualButton(ohjain_, v.mika, static_cast<Uint8>(v.arvo))
                          : SDL_JoystickSetVirtualAxis(ohjain_, v.mika, static_cast<Sint16>(v.arvo)),
                  0)
            << SDL_GetError();
        kierra(v.odotus.size(), v.odotus.empty() ? 10 : 200);
        EXPECT_EQ(kasitellyt, v.odotus);
    }

    kasitellyt.clear();
    SDL_JoystickClose(std::exchange(ohjain_, nullptr));
    ASSERT_EQ(SDL_JoystickDetachVirtual(laite_), 0) << SDL_GetError();
    kierra(1);
    EXPECT_EQ(kasitellyt, (Saadut{{WM_KEYUP, VK_GAMEPAD_DPAD_UP}})) << "what it held is let go";
}

// The game decides what the d-pad's left means; the backend keeps it a key apart from the keyboard's left arrow.
TEST_F(SdlOhjaimella, TheKeyboardsArrowAndTheDpadAreKeysOfTheirOwn) {
    const struct {
        const char* kuvaus;
        bool nappaimisto;  // the keyboard's left arrow, or else the d-pad's left
        bool alas;
        Saadut odotus;
        bool nuoli, dpad;  // what the game's poll of held keys sees after it: the arrow, the d-pad's left
    } kVaiheet[] = {
        {"keyboard down", true, true, {{WM_KEYDOWN, VK_LEFT}}, true, false},
        {"d-pad down as well", false, true, {{WM_KEYDOWN, VK_GAMEPAD_DPAD_LEFT}}, true, true},
        {"keyboard let go", true, false, {{WM_KEYUP, VK_LEFT}}, false, true},
        {"keyboard down again", true, true, {{WM_KEYDOWN, VK_LEFT}}, true, true},
        {"d-pad let go", false, false, {{WM_KEYUP, VK_GAMEPAD_DPAD_LEFT}}, true, false},
        {"keyboard let go last", true, false, {{WM_KEYUP, VK_LEFT}}, false, false},
    };
    for (const auto& v : kVaiheet) {
        SCOPED_TRACE(v.kuvaus);
        kasitellyt.clear();
        if (v.nappaimisto) {
            nappain(v.alas ? SDL_KEYDOWN : SDL_KEYUP, SDLK_LEFT);
        } else {
            nappi(SDL_CONTROLLER_BUTTON_DPAD_LEFT, v.alas);
        }
        kierra(v.odotus.size(), v.odotus.empty() ? 10 : 200);
        EXPECT_EQ(kasitellyt, v.odotus);
        EXPECT_EQ(GetAsyncKeyState(VK_LEFT) != 0, v.nuoli);
        EXPECT_EQ(GetAsyncKeyState(VK_GAMEPAD_DPAD_LEFT) != 0, v.dpad);
    }
}

}  // namespace
