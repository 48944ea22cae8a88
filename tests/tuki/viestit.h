// The window's messages in the tests: what a window procedure or the loop was given, a window class, and the
// game's loop without its passes. Win32 names only, so the same helpers serve the subset and real Win32.
#pragma once

#include <ostream>
#include <vector>

#include "gfx/win32.h"

struct Saatu {
    UINT viesti;
    WPARAM wParam;
    bool operator==(const Saatu&) const = default;
};

inline void PrintTo(const Saatu& s, std::ostream* os) {
    *os << "{0x" << std::hex << s.viesti << ", 0x" << s.wParam << "}";
}

using Saadut = std::vector<Saatu>;

// A window class of the game's kind (its own DC) with the procedure and a stock brush for its background.
inline ATOM rekisteroi_luokka(const char* nimi, WNDPROC proseduuri, int sivellin = BLACK_BRUSH) {
    WNDCLASSEXA luokka{};
    luokka.cbSize = sizeof luokka;
    luokka.style = CS_OWNDC;
    luokka.lpfnWndProc = proseduuri;
    luokka.hInstance = GetModuleHandleA(nullptr);
    luokka.hbrBackground = static_cast<HBRUSH>(GetStockObject(sivellin));
    luokka.lpszClassName = nimi;
    return RegisterClassExA(&luokka);
}

// Takes, translates and dispatches until the queue is empty or WM_QUIT comes, as the game's loop does without
// its passes; returns what it took, of the messages 'seurattava' picks (all of them without one).
inline Saadut kierra(bool (*seurattava)(UINT) = nullptr) {
    Saadut otetut;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (seurattava == nullptr || seurattava(m.message)) {
            otetut.push_back({m.message, m.wParam});
        }
        if (m.message == WM_QUIT) {
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return otetut;
}
