// The window half's services that keep no state: the frame around a client area, the icon sizes, message boxes.
#include <cstdio>

#include "gfx/portti/win32_ikkuna.h"

// The subset's windows have no frame of their own: the backend's window system draws it outside the picture,
// so a window's outer size is its client size and the rectangle stays as it is.
BOOL AdjustWindowRectEx(RECT* alue, DWORD, BOOL, DWORD) {
    return alue != nullptr;
}

// The icon sizes of a display at 96 dots per inch; everything else is 0, as for an unknown index.
int GetSystemMetrics(int mika) {
    switch (mika) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        default:
            return 0;
    }
}

// There are no dialogs here: the box is one line on standard error, caption first, and it is answered at once.
int MessageBoxA(HWND, LPCSTR teksti, LPCSTR otsikko, UINT) {
    std::fprintf(stderr, "%s: %s\n", otsikko != nullptr ? otsikko : "Error", teksti != nullptr ? teksti : "");
    std::fflush(stderr);
    return IDOK;
}
