// The backends' contract: the same cases against every backend, picked by name as the programs pick them. The
// SDL2 backend runs on SDL's offscreen video driver, asked for by name, so the backend players use is tested
// without a display. Only the way input is given differs: the headless backend takes it from its steering calls,
// the SDL2 backend from SDL's own event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gfx/portti/headless/headless.h"
#include "gfx/win32.h"
#include "tests/gfx/portti/kuvio.h"
#include "tests/tuki/viestit.h"

namespace {

// A key as each backend is given it: the script language's name, SDL's key code and the text it types.
struct Nappain {
    const char* nimi;
    SDL_Keycode sdl;
    const char* teksti;
};

// Input as a player gives it, per backend.
struct Syote {
    std::function<void(const Nappain&, bool alas)> nappain;
    std::function<void()> sulje;
};

void sdl_tapahtuma(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void sdl_nappain(const Nappain& n, bool alas) {
    SDL_Event e{};
    e.type = alas ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = alas ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = n.sdl;
    sdl_tapahtuma(e);
    if (alas && n.teksti[0] != '\0') {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        SDL_strlcpy(t.text.text, n.teksti, sizeof t.text.text);
        sdl_tapahtuma(t);
    }
}

void sdl_sulje() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    sdl_tapahtuma(e);
}

Syote syote(const std::string& takaosa) {
    if (takaosa == "sdl") {
        return {sdl_nappain, sdl_sulje};
    }
    return {[](const Nappain& n, bool alas) { alas ? headless_pida(n.nimi) : headless_paasta(n.nimi); },
            headless_sulje};
}

Saadut kasitellyt;  // what the window procedure was given, in order

LRESULT CALLBACK kirjaava(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam) {
    if (viesti == WM_KEYDOWN || viesti == WM_KEYUP || viesti == WM_CHAR || viesti == WM_CLOSE || viesti == WM_DESTROY) {
        kasitellyt.push_back({viesti, wParam});
    }
    return DefWindowProcA(ikkuna, viesti, wParam, lParam);
}

constexpr int kLeveys = 64, kKorkeus = 48;

class Takaosa : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // only SDL reads it
        headless_alkuun();
        ASSERT_TRUE(takaosa_valitse(GetParam()));
        kasitellyt.clear();
        ASSERT_NE(rekisteroi_luokka("Takaosa", kirjaava), 0);
        ikkuna_ = CreateWindowExA(0, "Takaosa", "Takaosa", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kLeveys, kKorkeus,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(ikkuna_, nullptr) << SDL_GetError();
        syote_ = syote(GetParam());
    }

    void TearDown() override { headless_alkuun(); }

    // Takes, translates and dispatches messages until the window procedure has been given 'maara' of the
    // messages it records, or a bounded number of rounds has passed (a real backend's input comes with its
    // next poll of the display).
    static void kierra(size_t maara) {
        for (int kierros = 0; kierros < 2000 && kasitellyt.size() < maara; ++kierros) {
            ::kierra();
            if (kasitellyt.size() < maara) {
                Sleep(1);
            }
        }
    }

    HWND ikkuna_ = nullptr;
    Syote syote_;
};

TEST_P(Takaosa, IsPickedByItsNameAndNoWindowOpensWithoutOne) {
    ASSERT_NE(takaosa(), nullptr);
    EXPECT_EQ(std::string(takaosa()->nimi), GetParam());
    ASSERT_TRUE(DestroyWindow(ikkuna_));
    EXPECT_FALSE(takaosa_valitse("ei-tallaista"));
    EXPECT_EQ(takaosa(), nullptr);
    EXPECT_EQ(CreateWindowExA(0, "Takaosa", "x", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    ASSERT_TRUE(takaosa_valitse(GetParam()));
    EXPECT_NE(CreateWindowExA(0, "Takaosa", "x", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_P(Takaosa, ShowsWhatIsDrawnOnTheWindow) {
    ASSERT_NE(takaosa()->kuvaa, nullptr) << "both backends can tell what their window shows";
    piirra_kuvio(GetDC(ikkuna_), kLeveys, kKorkeus);
    Kartta kuva;
    ASSERT_TRUE(takaosa()->kuvaa(kuva));
    ASSERT_EQ(kuva.leveys, kLeveys);
    ASSERT_EQ(kuva.korkeus, kKorkeus);
    int virheita = 0;
    for (int y = 0; y < kKorkeus; ++y) {
        for (int x = 0; x < kLeveys; ++x) {
            virheita += kuva.pikselit[static_cast<size_t>(y * kLeveys + x)] != kuvion_vari(x, y);
        }
    }
    EXPECT_EQ(virheita, 0);
}

TEST_P(Takaosa, KeysArriveAsKeyDownCharacterAndKeyUp) {
    const Nappain a{"a", SDLK_a, "a"}, enter{"Return", SDLK_RETURN, ""}, ylos{"Up", SDLK_UP, ""};
    for (const Nappain* n : {&a, &enter, &ylos}) {
        syote_.nappain(*n, true);
        syote_.nappain(*n, false);
    }
    const Saadut odotus{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},        {WM_KEYUP, 'A'},     {WM_KEYDOWN, VK_RETURN},
                        {WM_CHAR, 13},     {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}};
    kierra(odotus.size());
    EXPECT_EQ(kasitellyt, odotus);
}

TEST_P(Takaosa, AHeldKeyIsSeenUntilReleased) {
    const Nappain ylos{"Up", SDLK_UP, ""};
    syote_.nappain(ylos, true);
    kierra(1);
    EXPECT_NE(GetAsyncKeyState(VK_UP) & 0x8000, 0);
    syote_.nappain(ylos, false);
    kierra(2);
    EXPECT_EQ(GetAsyncKeyState(VK_UP) & 0x8000, 0);
    EXPECT_EQ(kasitellyt, (Saadut{{WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}}));
}

TEST_P(Takaosa, ClockNeverGoesBackAndASleepMovesItAtLeastSoFar) {
    DWORD edellinen = GetTickCount();
    for (DWORD ms : {0u, 1u, 3u, 10u}) {
        SCOPED_TRACE(ms);
        Sleep(ms);
        const DWORD nyt = GetTickCount();
        EXPECT_GE(nyt - edellinen, ms);
        EXPECT_LT(nyt - edellinen, 0x80000000u);  // forward, not a step back read as a wrap
        edellinen = nyt;
    }
}

TEST_P(Takaosa, CloseBoxClosesTheWindowAndTheBackendsWindow) {
    syote_.sulje();
    kierra(2);
    EXPECT_EQ(kasitellyt, (Saadut{{WM_CLOSE, 0}, {WM_DESTROY, 0}}));
    EXPECT_EQ(GetDC(ikkuna_), nullptr);
    Kartta kuva;
    EXPECT_FALSE(takaosa()->kuvaa(kuva));
}

INSTANTIATE_TEST_SUITE_P(Takaosat, Takaosa, ::testing::Values("headless", "sdl"),
                         [](const ::testing::TestParamInfo<const char*>& tieto) { return std::string(tieto.param); });

}  // namespace
