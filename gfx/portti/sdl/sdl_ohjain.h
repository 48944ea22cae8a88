// Game controllers as the game's keys: the d-pad and the left stick hold the arrow keys, A and Start are Enter,
// B and Back are Escape. Pure bookkeeping over SDL's controller events, testable without a device.
#pragma once

#include <SDL.h>

#include <cstdint>

// The keys a controller can hold, as Windows numbers them; bit i of a mask stands for kOhjaimenNappaimet[i].
inline constexpr int kOhjaimenNappaimet[] = {0x25, 0x26, 0x27, 0x28, 0x0D, 0x1B};  // arrows, Enter, Escape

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
