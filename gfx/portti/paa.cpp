// The native program's entry: the SDL2 backend picked by name, then the game's WinMain, given the program's own
// instance as Windows would give it.
#include "gfx/portti/takaosa.h"
#include "gfx/win32.h"

int main() {
    takaosa_valitse("sdl");           // without it no window opens, and the game ends as Windows would end it
    char komentorivi[] = "";          // the game keeps no command line
    constexpr int kNaytaOletus = 10;  // SW_SHOWDEFAULT; the window shows itself through WS_VISIBLE anyway
    return WinMain(GetModuleHandleA(nullptr), nullptr, komentorivi, kNaytaOletus);
}
