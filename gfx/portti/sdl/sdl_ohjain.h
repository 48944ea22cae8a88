// Game controllers as the game's keys: each button the game knows, and each of the left stick's directions, holds
// Windows' own key of that gamepad button (the game decides what they do). Pure bookkeeping over SDL's controller
// events, testable without a device.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "gfx/portti/win32_tyypit.h"

// The keys a controller can hold, as Windows numbers them; bit i of a mask stands for kOhjaimenNappaimet[i].
inline constexpr int kOhjaimenNappaimet[] = {
    VK_GAMEPAD_DPAD_LEFT,
    VK_GAMEPAD_DPAD_UP,
    VK_GAMEPAD_DPAD_RIGHT,
    VK_GAMEPAD_DPAD_DOWN,
    VK_GAMEPAD_A,
    VK_GAMEPAD_B,
    VK_GAMEPAD_X,
    VK_GAMEPAD_Y,
    VK_GAMEPAD_MENU,
    VK_GAMEPAD_VIEW,
    VK_GAMEPAD_LEFT_SHOULDER,
    VK_GAMEPAD_RIGHT_SHOULDER,
    VK_GAMEPAD_LEFT_THUMBSTICK_LEFT,
    VK_GAMEPAD_LEFT_THUMBSTICK_UP,
    VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT,
    VK_GAMEPAD_LEFT_THUMBSTICK_DOWN,
};

// The stick's dead zone, out of 32767: a direction takes hold beyond kTattiPainuu and lets go only inside
// kTattiVapautuu, so a stick resting near the edge of the dead zone does not flutter between the two.
inline constexpr int kTattiPainuu = 12000;
inline constexpr int kTattiVapautuu = 8000;

struct Ohjain {
    SDL_JoystickID id = -1;
    uint32_t napit = 0;  // the held buttons, bit by SDL_GameControllerButton
    int vaaka = 0;       // the stick's held direction across (-1 left, 1 right) and down (-1 up, 1 down)
    int pysty = 0;
};

// The direction a stick axis holds at 'arvo', having held 'suunta' (-1, 0, 1).
int sdl_tatin_suunta(int suunta, int arvo);
// A button or axis event of this controller into its state; false for any other event.
bool sdl_ohjain_muuttuu(Ohjain& ohjain, const SDL_Event& e);
// The keys that controller holds, as a mask over kOhjaimenNappaimet.
uint32_t sdl_ohjaimen_nappaimet(const Ohjain& ohjain);
