// The off-screen frame buffer: creating it for the window, copying pictures into it, presenting it, text.
#include "gfx/puskuri.h"

#include <cstring>

#include "gfx/skaala/skaala.h"

#ifdef _WIN32
#include <cstdint>

#include "gfx/bmp/bmp.h"
#endif

BUFFER gBuffer{};  // all zero until WinMain fills it with Luo2Buffer

namespace {

// A 32-bit bitmap whose pixels the game reads and writes itself (0x00RRGGBB, rows from the top down), in a memory
// DC of its own.
struct Pikselikartta {
    HDC dc = nullptr;
    HBITMAP kartta = nullptr;
    HGDIOBJ vanha = nullptr;
    uint32_t* pikselit = nullptr;
    int leveys = 0, korkeus = 0;

    bool koko(HDC malli, int w, int h) {
        if (kartta != nullptr && w == leveys && h == korkeus) {
            return true;
        }
        vapauta();
        BITMAPINFO tiedot{};
        tiedot.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        tiedot.bmiHeader.biWidth = w;
        tiedot.bmiHeader.biHeight = -h;
        tiedot.bmiHeader.biPlanes = 1;
        tiedot.bmiHeader.biBitCount = 32;
        tiedot.bmiHeader.biCompression = BI_RGB;
        void* bitit = nullptr;
        dc = CreateCompatibleDC(malli);
        kartta = dc != nullptr ? CreateDIBSection(dc, &tiedot, DIB_RGB_COLORS, &bitit, nullptr, 0) : nullptr;
        if (kartta == nullptr) {
            vapauta();
            return false;
        }
        vanha = SelectObject(dc, kartta);
        pikselit = static_cast<uint32_t*>(bitit);
        leveys = w;
        korkeus = h;
        return true;
    }
    void vapauta() {
        if (kartta != nullptr) {
            SelectObject(dc, vanha);
            DeleteObject(kartta);
        }
        if (dc != nullptr) {
            DeleteDC(dc);
        }
        *this = Pikselikartta{};
    }
};

// The picture on a window of another size than the buffer: a copy of the buffer that the game can read, and the
// window's whole client area, black around the picture scaled sharp to the largest size that fits.
struct Skaalattu {
    Pikselikartta kuva, ikkuna;
    Skaalain skaalain;
    Alue alue;  // where the picture went last
};
Skaalattu skaalattu;

void esita_skaalattuna(BUFFER& puskuri, int leveys, int korkeus) {
    const int kuva_w = puskuri.rcAlue.right, kuva_h = puskuri.rcAlue.bottom;
    const Sijoitus s = skaala_sijoita(kuva_w, kuva_h, leveys, korkeus);
    Skaalattu& k = skaalattu;
    if (s.alue.w <= 0 || s.alue.h <= 0 || !k.kuva.koko(puskuri.hdcIkkuna, kuva_w, kuva_h)) {
        return;  // minimised: nothing shows
    }
    const bool uusi = k.ikkuna.pikselit == nullptr || k.ikkuna.leveys != leveys || k.ikkuna.korkeus != korkeus;
    if (!k.ikkuna.koko(puskuri.hdcIkkuna, leveys, korkeus)) {
        return;
    }
    BitBlt(k.kuva.dc, 0, 0, kuva_w, kuva_h, puskuri.hdcPuskuri, 0, 0, SRCCOPY);
    GdiFlush();
    Alue muuttunut = k.skaalain.skaalaa(k.kuva.pikselit, kuva_w, kuva_h, s.alue.w, s.alue.h);
    if (uusi || s.alue.x != k.alue.x || s.alue.y != k.alue.y) {
        RECT kaikki{0, 0, leveys, korkeus};
        FillRect(k.ikkuna.dc, &kaikki, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        GdiFlush();
        muuttunut = {0, 0, s.alue.w, s.alue.h};
        k.alue = s.alue;
    }
    const uint32_t* tulos = k.skaalain.tulos().data();
    for (int y = muuttunut.y; y < muuttunut.y + muuttunut.h; ++y) {
        std::memcpy(k.ikkuna.pikselit + static_cast<size_t>(s.alue.y + y) * static_cast<size_t>(leveys) + s.alue.x +
                        muuttunut.x,
                    tulos + static_cast<size_t>(y) * static_cast<size_t>(s.alue.w) + muuttunut.x,
                    static_cast<size_t>(muuttunut.w) * sizeof(uint32_t));
    }
    BitBlt(puskuri.hdcIkkuna, 0, 0, leveys, korkeus, k.ikkuna.dc, 0, 0, SRCCOPY);
}

}  // namespace

#ifdef _WIN32
namespace {

// Whether the picture file's headers give a picture the game takes: no side longer than kBmpSuurinSivu. Only the
// headers are read, and only from a file on the disk: a device or a pipe by that name is refused without a read
// that could wait. Windows' own loader would read a huge picture whole before anything could refuse it; the
// game's own subset elsewhere makes the same check itself before it reads the file.
bool kuva_kelpaa(const char* tiedosto) {
    HANDLE kahva = CreateFileA(tiedosto, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (kahva == INVALID_HANDLE_VALUE) {
        return false;
    }
    uint8_t alku[kBmpOtsakkeenPituus];
    DWORD luettu = 0;
    DWORD pala = 0;
    bool kunnossa = GetFileType(kahva) == FILE_TYPE_DISK;
    while (kunnossa && luettu < sizeof alku) {
        kunnossa = ReadFile(kahva, alku + luettu, sizeof alku - luettu, &pala, nullptr) != 0;
        if (pala == 0) {
            break;
        }
        luettu += pala;
    }
    CloseHandle(kahva);
    BmpOtsake otsake;
    return kunnossa && bmp_otsake(std::span<const uint8_t>(alku, luettu), otsake);
}

}  // namespace
#endif

void Luo2Buffer(BUFFER& puskuri, HWND ikkuna) {
    puskuri.hwndIkkuna = ikkuna;
    GetClientRect(ikkuna, &puskuri.rcAlue);
    puskuri.hdcIkkuna = GetDC(ikkuna);
    puskuri.hdcPuskuri = CreateCompatibleDC(puskuri.hdcIkkuna);
    puskuri.hdcKuva = CreateCompatibleDC(puskuri.hdcIkkuna);
    puskuri.hbmPuskuri = CreateCompatibleBitmap(puskuri.hdcIkkuna, puskuri.rcAlue.right, puskuri.rcAlue.bottom);
    puskuri.hbmPuskuriVanha = SelectObject(puskuri.hdcPuskuri, puskuri.hbmPuskuri);
}

// A picture too large to take is missing, as a file that is not there: natively the subset's LoadImageA refuses
// it by its headers, on Windows the game reads the headers first.
HBITMAP Lataa_kuva(const char* tiedosto) {
#ifdef _WIN32
    if (!kuva_kelpaa(tiedosto)) {
        return nullptr;
    }
#endif
    return static_cast<HBITMAP>(LoadImageA(nullptr, tiedosto, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// A missing background file gives a null bitmap. Copying "nothing" would fill the screen with whatever the
// empty source yields (black on Windows) and hide the black texts drawn over it, so the buffer is left as it
// was instead: the screen keeps what was under it and stays readable.
void Nayta_kuva(BUFFER& puskuri, HBITMAP kuva, int x, int y) {
    if (kuva == nullptr) {
        return;
    }
    puskuri.hbmKuvaVanha = SelectObject(puskuri.hdcKuva, kuva);
    BitBlt(puskuri.hdcPuskuri, x, y, puskuri.rcAlue.right, puskuri.rcAlue.bottom, puskuri.hdcKuva, 0, 0, SRCCOPY);
    SelectObject(puskuri.hdcKuva, puskuri.hbmKuvaVanha);
}

// Each pixel becomes (buffer AND mask) OR image: black mask pixels take the image, white ones keep the buffer.
void Nayta_kuva2(BUFFER& puskuri, HBITMAP kuva, HBITMAP maski, int x, int y) {
    const int leveys = puskuri.rcAlue.right;
    const int korkeus = puskuri.rcAlue.bottom;
    puskuri.hbmKuvaVanha = SelectObject(puskuri.hdcKuva, maski);
    BitBlt(puskuri.hdcPuskuri, x, y, leveys, korkeus, puskuri.hdcKuva, 0, 0, SRCAND);
    SelectObject(puskuri.hdcKuva, puskuri.hbmKuvaVanha);
    puskuri.hbmKuvaVanha = SelectObject(puskuri.hdcKuva, kuva);
    BitBlt(puskuri.hdcPuskuri, x, y, leveys, korkeus, puskuri.hdcKuva, 0, 0, SRCPAINT);
    SelectObject(puskuri.hdcKuva, puskuri.hbmKuvaVanha);
}

void Tyhjaa_ruutu(HDC dc, RECT alue, int numero) {
    FillRect(dc, &alue, static_cast<HBRUSH>(GetStockObject(numero)));
}

void Tayta_alue(HDC dc, int x0, int y0, int x1, int y1, COLORREF vari) {
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            SetPixel(dc, x, y, vari);
        }
    }
}

void Kaanna(BUFFER& puskuri, int tyhjenna) {
    RECT ikkuna{};
    if (GetClientRect(puskuri.hwndIkkuna, &ikkuna) &&
        (ikkuna.right != puskuri.rcAlue.right || ikkuna.bottom != puskuri.rcAlue.bottom)) {
        esita_skaalattuna(puskuri, ikkuna.right, ikkuna.bottom);
    } else {
        BitBlt(puskuri.hdcIkkuna, puskuri.rcAlue.left, puskuri.rcAlue.top, puskuri.rcAlue.right, puskuri.rcAlue.bottom,
               puskuri.hdcPuskuri, 0, 0, SRCCOPY);
    }
    if (tyhjenna != 0) {
        Tyhjaa_ruutu(puskuri.hdcPuskuri, puskuri.rcAlue, WHITE_BRUSH);
    }
}

// The old picture is lost with the old bitmap; the caller redraws everything.
void Nayton_koko(BUFFER& puskuri) {
    GetClientRect(puskuri.hwndIkkuna, &puskuri.rcAlue);
    SelectObject(puskuri.hdcPuskuri, puskuri.hbmPuskuriVanha);
    DeleteObject(puskuri.hbmPuskuri);
    puskuri.hbmPuskuri = CreateCompatibleBitmap(puskuri.hdcIkkuna, puskuri.rcAlue.right, puskuri.rcAlue.bottom);
    puskuri.hbmPuskuriVanha = SelectObject(puskuri.hdcPuskuri, puskuri.hbmPuskuri);
}

// The count stops at the first NUL byte, as a C string would end there.
void tulosta(int x, int y, const std::string& teksti, uint32_t vari) {
    SetTextColor(gBuffer.hdcPuskuri, vari);
    SetBkMode(gBuffer.hdcPuskuri, TRANSPARENT);
    const char* merkit = teksti.c_str();
    TextOutA(gBuffer.hdcPuskuri, x, y, merkit, static_cast<int>(std::char_traits<char>::length(merkit)));
}
