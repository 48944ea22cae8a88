// The game window's size on Windows: never smaller than the picture, fullscreen on its monitor by F11 and
// Alt+Enter, and the size a monitor of another density asks for. The subset's backends give their own windows
// these (the SDL window takes F11 and Alt+Enter before the game hears them), so elsewhere nothing is done here.
#include "gfx/win32.h"
#include "shell/peli.h"

namespace {

#ifdef _WIN32
const DWORD kIkkunanTyyli = WS_OVERLAPPEDWINDOW;
const int kKuvanLeveys = 800, kKuvanKorkeus = 600;

WINDOWPLACEMENT ikkunana{};  // where the framed window was before it went fullscreen
bool koko_naytolla = false;

// A framed window goes borderless over the whole monitor it is mostly on; a fullscreen one comes back where it was.
void vaihda_koko_naytto(HWND ikkuna) {
    const LONG_PTR tyyli = GetWindowLongPtrA(ikkuna, GWL_STYLE);
    if (!koko_naytolla) {
        MONITORINFO naytto{};
        naytto.cbSize = sizeof(naytto);
        ikkunana.length = sizeof(ikkunana);
        if (!GetWindowPlacement(ikkuna, &ikkunana) ||
            !GetMonitorInfoA(MonitorFromWindow(ikkuna, MONITOR_DEFAULTTONEAREST), &naytto)) {
            return;
        }
        SetWindowLongPtrA(ikkuna, GWL_STYLE, (tyyli & ~static_cast<LONG_PTR>(kIkkunanTyyli)) | WS_POPUP);
        const RECT& r = naytto.rcMonitor;
        SetWindowPos(ikkuna, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrA(ikkuna, GWL_STYLE, (tyyli & ~static_cast<LONG_PTR>(WS_POPUP)) | kIkkunanTyyli);
        SetWindowPlacement(ikkuna, &ikkunana);
        SetWindowPos(ikkuna, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    koko_naytolla = !koko_naytolla;
}

bool toistoa(LPARAM lParam) {
    return (lParam & (LPARAM{1} << 30)) != 0;  // the key was already down: an auto-repeat
}
#endif

}  // namespace

bool ikkunan_koko(HWND ikkuna, UINT viesti, WPARAM wParam, LPARAM lParam) {
#ifdef _WIN32
    switch (viesti) {
        case WM_GETMINMAXINFO: {
            RECT ulko{0, 0, kKuvanLeveys, kKuvanKorkeus};
            AdjustWindowRectEx(&ulko, kIkkunanTyyli, FALSE, 0);
            auto* rajat = reinterpret_cast<MINMAXINFO*>(lParam);
            rajat->ptMinTrackSize = POINT{ulko.right - ulko.left, ulko.bottom - ulko.top};
            return true;
        }
        case WM_DPICHANGED: {
            const RECT* uusi = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(ikkuna, nullptr, uusi->left, uusi->top, uusi->right - uusi->left, uusi->bottom - uusi->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return true;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (wParam == VK_F11 || (viesti == WM_SYSKEYDOWN && wParam == VK_RETURN)) {
                if (!toistoa(lParam)) {
                    vaihda_koko_naytto(ikkuna);
                }
                return true;
            }
            return false;
        case WM_SYSCHAR:
            return wParam == '\r';  // Alt+Enter's character would only beep
        default:
            return false;
    }
#else
    (void)ikkuna;
    (void)viesti;
    (void)wParam;
    (void)lParam;
    return false;
#endif
}
