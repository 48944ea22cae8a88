// What a controller holds: the SDL backend's arithmetic, without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "gfx/portti/sdl/sdl_ohjain.h"

namespace {

// sdl_tatin_suunta takes the direction already held (-1, 0 or 1) and one axis value, and gives the
// direction held after it. The cases show hysteresis. From rest a push must reach 12000 in either
// direction, so 11999 stays 0. Once held, the direction is let go only at 8000 or nearer the
// middle, so 9000 and -8001 keep it. A push the opposite way counts as if from rest: -20000 flips
// 1 to -1, while -9000 only lets go.
TEST(SdlOhjain, TheStickHoldsADirectionBeyondTheDeadZoneAndLetsGoInsideIt) {
    // suunta is the direction held before the call, arvo the stick axis value, and odotus the
    // direction expected back.
    const struct {
        const char* kuvaus;
        int suunta, arvo, odotus;
    } kTapaukset[] = {
        {"at rest", 0, 0, 0},
        {"inside the dead zone", 0, 11999, 0},
        {"beyond it", 0, 12000, 1},
        {"the other way", 0, -32768, -1},
        {"held, drifting back toward the middle", 1, 9000, 1},
        {"held, back inside the inner edge", 1, 8000, 0},
        {"held left, drifting back", -1, -8001, -1},
        {"held right, pushed hard left", 1, -20000, -1},
        {"held right, slightly left of the middle", 1, -9000, 0},
    };
    // Each case is its own call with its own held direction; nothing carries over from the case
    // before.
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        EXPECT_EQ(sdl_tatin_suunta(t.suunta, t.arvo), t.odotus);
    }
}

// Builds a controller button event. Only the type, the controller id and the button are set, and
// every other field is zero.
SDL_Event nappi(Uint32 laji, SDL_JoystickID id, int nappi) {
    SDL_Event e{};
    e.type = laji;
    // which is the controller id, which sdl_ohjain_muuttuu compares against the id of the Ohjain
    // it updates.
    e.cbutton.which = id;
    e.cbutton.button = static_cast<Uint8>(nappi);
    return e;
}

// The value is narrowed to Sint16, so callers must stay within -32768..32767; the cases use at
// most 32767.
SDL_Event akseli(SDL_JoystickID id, int akseli, int arvo) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = id;
    e.caxis.axis = static_cast<Uint8>(akseli);
    e.caxis.value = static_cast<Sint16>(arvo);
    return e;
}

// A mask over kOhjaimenNappaimet holding these Windows keys.
uint32_t pitaa(std::initializer_list<int> nappaimet) {
    // A key's bit is its index in kOhjaimenNappaimet: a key found at index 2 sets 1 << 2 = 4.
    uint32_t maski = 0;
    for (int n : nappaimet) {
        const auto* kohta = std::find(std::begin(kOhjaimenNappaimet), std::end(kOhjaimenNappaimet), n);
        // Streaming n names the offending key when the gamepad table does not list it.
        EXPECT_NE(kohta, std::end(kOhjaimenNappaimet)) << n;
        maski |= uint32_t{1} << (kohta - std::begin(kOhjaimenNappaimet));
    }
    return maski;
}

// One Ohjain is carried through all cases, so each expected mask is the held state after every
// event so far, not after that event alone. A negative LEFTY value is up, and a positive one is
// down. LEFTY 20000 while up is held switches straight to down, and LEFTY 100 lets down go.
TEST(SdlOhjain, ButtonsAndTheStickHoldTheGamepadsOwnKeys) {
    const struct {
        const char* kuvaus;
        SDL_Event e;
        uint32_t odotus;
    } kTapaukset[] = {
        {"d-pad left", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         pitaa({VK_GAMEPAD_DPAD_LEFT})},
        {"and up", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_UP),
         pitaa({VK_GAMEPAD_DPAD_LEFT, VK_GAMEPAD_DPAD_UP})},
        {"left let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_DPAD_LEFT), pitaa({VK_GAMEPAD_DPAD_UP})},
        {"up let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_DPAD_UP), 0},
        {"d-pad right", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
         pitaa({VK_GAMEPAD_DPAD_RIGHT})},
        {"d-pad right let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 0},
        {"d-pad down", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
         pitaa({VK_GAMEPAD_DPAD_DOWN})},
        {"d-pad down let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_DPAD_DOWN), 0},
        {"A", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_A), pitaa({VK_GAMEPAD_A})},
        {"and Start, Windows' Menu", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_START),
         pitaa({VK_GAMEPAD_A, VK_GAMEPAD_MENU})},
        {"A let go, Start held", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_A), pitaa({VK_GAMEPAD_MENU})},
        {"Start let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_START), 0},
        {"B", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_B), pitaa({VK_GAMEPAD_B})},
        {"B let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_B), 0},
        {"Back, Windows' View", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_BACK),
         pitaa({VK_GAMEPAD_VIEW})},
        {"Back let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_BACK), 0},
        {"the left shoulder", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
         pitaa({VK_GAMEPAD_LEFT_SHOULDER})},
        {"and the right", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
         pitaa({VK_GAMEPAD_LEFT_SHOULDER, VK_GAMEPAD_RIGHT_SHOULDER})},
        {"and X", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_X),
         pitaa({VK_GAMEPAD_LEFT_SHOULDER, VK_GAMEPAD_RIGHT_SHOULDER, VK_GAMEPAD_X})},
        {"the left shoulder let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
         pitaa({VK_GAMEPAD_RIGHT_SHOULDER, VK_GAMEPAD_X})},
        {"the right let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
         pitaa({VK_GAMEPAD_X})},
        {"X let go", nappi(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_X), 0},
        {"pressing the stick does nothing", nappi(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_LEFTSTICK), 0},
        {"another controller's A", nappi(SDL_CONTROLLERBUTTONDOWN, 8, SDL_CONTROLLER_BUTTON_A), 0},
        {"stick up-left", akseli(7, SDL_CONTROLLER_AXIS_LEFTX, -30000), pitaa({VK_GAMEPAD_LEFT_THUMBSTICK_LEFT})},
        {"", akseli(7, SDL_CONTROLLER_AXIS_LEFTY, -30000),
         pitaa({VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_GAMEPAD_LEFT_THUMBSTICK_UP})},
        {"stick down", akseli(7, SDL_CONTROLLER_AXIS_LEFTY, 20000),
         pitaa({VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_GAMEPAD_LEFT_THUMBSTICK_DOWN})},
        {"the right stick does nothing", akseli(7, SDL_CONTROLLER_AXIS_RIGHTX, 30000),
         pitaa({VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_GAMEPAD_LEFT_THUMBSTICK_DOWN})},
        {"stick back to the middle", akseli(7, SDL_CONTROLLER_AXIS_LEFTX, 0), pitaa({VK_GAMEPAD_LEFT_THUMBSTICK_DOWN})},
        {"stick right", akseli(7, SDL_CONTROLLER_AXIS_LEFTX, 32767),
         pitaa({VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT, VK_GAMEPAD_LEFT_THUMBSTICK_DOWN})},
        {"", akseli(7, SDL_CONTROLLER_AXIS_LEFTX, 0), pitaa({VK_GAMEPAD_LEFT_THUMBSTICK_DOWN})},
        {"", akseli(7, SDL_CONTROLLER_AXIS_LEFTY, 100), 0},
    };
    // Id 7 makes every event below for controller 7 apply to it, while the event for controller 8
    // is ignored. The fields not named start at their defaults, so nothing is held before the
    // first case.
    Ohjain ohjain{.id = 7};
    for (const auto& t : kTapaukset) {
        SCOPED_TRACE(t.kuvaus);
        // The return is true for every event of this controller, even ones that change no key,
        // such as pressing the stick or moving the right stick. Only another controller's event
        // gives false.
        EXPECT_EQ(sdl_ohjain_muuttuu(ohjain, t.e), std::string_view(t.kuvaus) != "another controller's A");
        EXPECT_EQ(sdl_ohjaimen_nappaimet(ohjain), t.odotus);
    }
}

}  // namespace
