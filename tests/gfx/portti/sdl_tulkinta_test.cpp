// SDL events to what the window gets, with events built in the test: no display is opened.
#include "gfx/portti/sdl/sdl_tulkinta.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sets e.type and e.key.type alike. Any non-zero toisto marks an auto-repeat. The modifiers stay
// zero unless the caller adds them, as the alt lambda below does.
SDL_Event nappain(Uint32 laji, SDL_Keycode koodi, Uint8 toisto = 0) {
    SDL_Event e{};
    e.type = laji;
    e.key.type = laji;
    e.key.state = laji == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = toisto;
    e.key.keysym.sym = koodi;
    return e;
}

// data1 and data2 carry the new width and height for SDL_WINDOWEVENT_SIZE_CHANGED, and are zero
// otherwise.
SDL_Event ikkunassa(SDL_WindowEventID tapahtuma, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(tapahtuma);
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// -1 means the key has no virtual key. Letters map to the uppercase codes (SDLK_a to 0x41), and
// left Shift to the generic Shift code 0x10 rather than a left-side one.
TEST(SdlTulkinta, KeysGetTheVirtualKeyCodesWindowsUses) {
    const struct {
        const char* nimi;
        SDL_Keycode sdl;
        int vk;
    } kTapaukset[] = {
        {"Enter", SDLK_RETURN, 0x0D},
        {"keypad Enter", SDLK_KP_ENTER, 0x0D},
        {"Escape", SDLK_ESCAPE, 0x1B},
        {"Backspace", SDLK_BACKSPACE, 0x08},
        {"Tab", SDLK_TAB, 0x09},
        {"space", SDLK_SPACE, 0x20},
        {"Left", SDLK_LEFT, 0x25},
        {"Up", SDLK_UP, 0x26},
        {"Right", SDLK_RIGHT, 0x27},
        {"Down", SDLK_DOWN, 0x28},
        {"a", SDLK_a, 0x41},
        {"z", SDLK_z, 0x5A},
        {"q", SDLK_q, 0x51},
        {"0", SDLK_0, 0x30},
        {"9", SDLK_9, 0x39},
        {"F1", SDLK_F1, 0x70},
        {"left Shift", SDLK_LSHIFT, 0x10},
        {"Caps Lock", SDLK_CAPSLOCK, -1},
        {"a-umlaut key", 0xE4, -1},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.nimi);
        // The direct mapping and the full key-down interpretation must agree on every key.
        EXPECT_EQ(sdl_virtuaalinappain(t.sdl), t.vk);
        const SdlTulkinta k = sdl_tulkitse(nappain(SDL_KEYDOWN, t.sdl));
        EXPECT_EQ(k.nappain, t.vk);
        // A key-down never carries text; typed characters arrive only as SDL_TEXTINPUT.
        EXPECT_TRUE(k.teksti.empty());
    }
}

TEST(SdlTulkinta, KeyDownRepeatAndKeyUpSayWhetherTheKeyIsDown) {
    // The repeat bit of the key-down message comes from the held state in the core, as on Windows.
    const struct {
        const char* kuvaus;
        SDL_Event e;
        bool alhaalla;
    } kTapaukset[] = {
        {"first press", nappain(SDL_KEYDOWN, SDLK_UP), true},
        {"auto-repeat", nappain(SDL_KEYDOWN, SDLK_UP, 1), true},
        {"release", nappain(SDL_KEYUP, SDLK_UP), false},
    };
    // The first press and an auto-repeat both report the key down; the result does not tell them
    // apart.
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const SdlTulkinta k = sdl_tulkitse(t.e);
        EXPECT_EQ(k.nappain, 0x26);  // VK_UP
        EXPECT_EQ(k.alhaalla, t.alhaalla);
        EXPECT_FALSE(k.suljettu);
    }
}

// Only the first press toggles fullscreen. A held repeat and the release give neither a toggle nor
// a key (-1), so the game also never sees that key go up. Alt with other keys, such as Escape,
// still reaches the game.
TEST(SdlTulkinta, F11AndAltEnterToggleFullscreenAndAreNoKeysOfTheGame) {
    // Sets right Alt only, replacing any modifiers the event had.
    const auto alt = [](SDL_Event e) {
        e.key.keysym.mod = KMOD_RALT;
        return e;
    };
    const struct {
        const char* kuvaus;
        SDL_Event e;
        bool koko_naytto;
        int nappain;
    } kTapaukset[] = {
        {"F11", nappain(SDL_KEYDOWN, SDLK_F11), true, -1},
        {"F11 held", nappain(SDL_KEYDOWN, SDLK_F11, 1), false, -1},
        {"F11 let go", nappain(SDL_KEYUP, SDLK_F11), false, -1},
        {"Alt+Enter", alt(nappain(SDL_KEYDOWN, SDLK_RETURN)), true, -1},
        {"Alt+Enter held", alt(nappain(SDL_KEYDOWN, SDLK_RETURN, 1)), false, -1},
        {"Alt+Enter let go", alt(nappain(SDL_KEYUP, SDLK_RETURN)), false, -1},
        {"Alt and the keypad's Enter", alt(nappain(SDL_KEYDOWN, SDLK_KP_ENTER)), true, -1},
        {"Enter alone", nappain(SDL_KEYDOWN, SDLK_RETURN), false, 0x0D},
        {"Alt+Escape", alt(nappain(SDL_KEYDOWN, SDLK_ESCAPE)), false, 0x1B},
        {"F10", nappain(SDL_KEYDOWN, SDLK_F10), false, 0x79},
    };
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        const SdlTulkinta k = sdl_tulkitse(t.e);
        EXPECT_EQ(k.koko_naytto, t.koko_naytto);
        EXPECT_EQ(k.nappain, t.nappain);
    }
}

TEST(SdlTulkinta, TextInputIsPassedOnAsTyped) {
    // The core turns it into Windows-1252 characters, for every backend alike.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The seven bytes, terminator included, fit the fixed text buffer of the event.
    std::strcpy(e.text.text, "a\xC3\xA4\xE2\x82\xAC");  // a, a-umlaut, euro
    const SdlTulkinta k = sdl_tulkitse(e);
    EXPECT_EQ(k.teksti, "a\xC3\xA4\xE2\x82\xAC");
    // Text input is not a key press, so no virtual key comes with it.
    EXPECT_EQ(k.nappain, -1);
}

// k is reassigned from each event, so each check sees only the latest interpretation.
TEST(SdlTulkinta, WindowEventsCloseRepaintAndResize) {
    SdlTulkinta k = sdl_tulkitse(ikkunassa(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(k.suljettu);

    k = sdl_tulkitse(ikkunassa(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_TRUE(k.maalaa);
    EXPECT_FALSE(k.suljettu);

    k = sdl_tulkitse(ikkunassa(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 700));
    EXPECT_EQ(k.leveys, 1024);
    EXPECT_EQ(k.korkeus, 700);
    // A resize alone asks for no repaint; the new size is reported instead.
    EXPECT_FALSE(k.maalaa);

    SDL_Event lopetus{};
    lopetus.type = SDL_QUIT;  // follows the close event; closing is already on its way
    k = sdl_tulkitse(lopetus);
    EXPECT_FALSE(k.suljettu);
    // -1 is the width reported when an event carries no size.
    EXPECT_EQ(k.leveys, -1);
}

}  // namespace
