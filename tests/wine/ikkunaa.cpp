// Moves the game's window from the outside as the window system would: ikkunaa.exe max | palauta | LEVEYS KORKEUS.
// "max" maximises it, "palauta" restores it, and a size asks for a client area of that size, the window moved to the
// screen's top-left corner so that all of it is seen. Exit code 0 when the
// window was found and the call made; the client size it then has on standard output.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    HWND ikkuna = FindWindowA("Rimputin", "Rimputin");
    if (ikkuna == nullptr || argc < 2) {
        std::fputs("ikkunaa: no window of the game, or nothing asked\n", stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "max") == 0) {
        ShowWindow(ikkuna, SW_MAXIMIZE);
    } else if (std::strcmp(argv[1], "palauta") == 0) {
        ShowWindow(ikkuna, SW_RESTORE);
    } else if (argc == 3) {
        RECT ulko{0, 0, std::atoi(argv[1]), std::atoi(argv[2])};
        AdjustWindowRectEx(&ulko, static_cast<DWORD>(GetWindowLongPtrA(ikkuna, GWL_STYLE)), FALSE, 0);
        SetWindowPos(ikkuna, nullptr, 0, 0, ulko.right - ulko.left, ulko.bottom - ulko.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        return 1;
    }
    RECT alue{};
    GetClientRect(ikkuna, &alue);
    std::printf("%ldx%ld\n", static_cast<long>(alue.right), static_cast<long>(alue.bottom));
    return 0;
}
