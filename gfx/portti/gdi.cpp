// GDI of the own Win32 subset: device contexts, bitmaps, stock brushes, fills, copies and pixels.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "gfx/portti/gdi_sisa.h"

namespace {

// The stock brushes by number. Function-local statics: the game creates DCs and loads bitmaps while its
// own globals are being initialised, before any global of this file would be. On the heap, never freed: in
// WebAssembly the program's own statics lie in the lowest 64 KiB, where no handle may point.
Sivellin* vakiosiveltimet() {
    static auto* siveltimet = new Sivellin[5]{{Laji::sivellin, RGB(0xFF, 0xFF, 0xFF)},
                                              {Laji::sivellin, RGB(0xC0, 0xC0, 0xC0)},
                                              {Laji::sivellin, RGB(0x80, 0x80, 0x80)},
                                              {Laji::sivellin, RGB(0x40, 0x40, 0x40)},
                                              {Laji::sivellin, RGB(0, 0, 0)}};
    return siveltimet;
}

bool on_vakio(const void* olio) {
    const Sivellin* s = vakiosiveltimet();
    return olio >= static_cast<const void*>(s) && olio < static_cast<const void*>(s + 5);
}

// The memory DCs alive now, each with the brush selected into it. A bitmap may only go into one of these.
std::unordered_map<const Dc*, HGDIOBJ>& muisti_dct() {
    static auto* dct = new std::unordered_map<const Dc*, HGDIOBJ>;  // never destroyed, as the objects' tables
    return *dct;
}

// Which memory DC holds each selected bitmap: a bitmap is in at most one DC and is not deleted there.
std::unordered_map<const Kartta*, const Dc*>& valinnat() {
    static auto* kartat = new std::unordered_map<const Kartta*, const Dc*>;
    return *kartat;
}

bool on_jonkin_oletus(const Kartta* kartta) {
    for (const auto& [dc, sivellin] : muisti_dct())
        if (&dc->oletus == kartta)
            return true;
    return false;
}

HGDIOBJ valitse_kartta(Dc& dc, Kartta* kartta) {
    auto loytyi = valinnat().find(kartta);
    if (loytyi != valinnat().end() && loytyi->second != &dc)
        return nullptr;  // held by another DC
    Kartta* edellinen = dc.kartta;
    valinnat().erase(edellinen);
    valinnat()[kartta] = &dc;
    dc.kartta = kartta;
    return edellinen;
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
    if (dc && !ydin_dc(dc))
        return nullptr;
    Dc* uusi = kartta_uusi_dc();
    if (!uusi)
        return nullptr;
    muisti_dct()[uusi] = GetStockObject(WHITE_BRUSH);
    valinnat()[&uusi->oletus] = uusi;
    return reinterpret_cast<HDC>(uusi);
}

BOOL DeleteDC(HDC dc) {
    Dc* d = ydin_dc(dc);
    if (!d || !muisti_dct().count(d))
        return FALSE;  // a window's DC belongs to the window
    valinnat().erase(d->kartta);
    muisti_dct().erase(d);
    kartta_poista_dc(d);
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int leveys, int korkeus) {
    if (!ydin_dc(dc))
        return nullptr;
    // A zero size gives the smallest bitmap there is, monochrome, as Windows does.
    if (leveys == 0 || korkeus == 0) {
        Kartta* pieni = kartta_uusi(1, 1);
        if (pieni)
            pieni->yksivarinen = true;
        return reinterpret_cast<HBITMAP>(pieni);
    }
    return reinterpret_cast<HBITMAP>(kartta_uusi(leveys, korkeus));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* tiedot, UINT kaytto, void** bitit, HANDLE osio, DWORD) {
    if (bitit != nullptr) {
        *bitit = nullptr;
    }
    if (tiedot == nullptr || bitit == nullptr || osio != nullptr || kaytto != DIB_RGB_COLORS || (dc && !ydin_dc(dc)))
        return nullptr;
    const BITMAPINFOHEADER& t = tiedot->bmiHeader;
    if (t.biSize < sizeof(BITMAPINFOHEADER) || t.biBitCount != 32 || t.biCompression != BI_RGB || t.biPlanes != 1 ||
        t.biWidth <= 0 || t.biHeight >= 0 || t.biHeight == INT32_MIN)
        return nullptr;
    Kartta* kartta = kartta_uusi(t.biWidth, -t.biHeight);
    if (kartta == nullptr)
        return nullptr;
    kartta->bitit_annettu = true;
    *bitit = kartta->pikselit.data();
    return reinterpret_cast<HBITMAP>(kartta);
}

BOOL GdiFlush() {
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ olio) {
    Dc* d = ydin_dc(dc);
    auto muisti = d ? muisti_dct().find(d) : muisti_dct().end();
    if (muisti == muisti_dct().end())
        return nullptr;  // only memory DCs take objects here
    if (Kartta* kartta = ydin_kartta(olio))
        return valitse_kartta(*d, kartta);
    if (ydin_sivellin(olio)) {
        HGDIOBJ edellinen = muisti->second;
        muisti->second = olio;
        return edellinen;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ olio) {
    if (on_vakio(olio))
        return TRUE;  // stock objects live for ever
    Kartta* kartta = ydin_kartta(olio);
    if (!kartta || valinnat().count(kartta) || on_jonkin_oletus(kartta))
        return FALSE;
    kartta_poista(kartta);
    return TRUE;
}

HGDIOBJ GetStockObject(int numero) {
    if (numero < WHITE_BRUSH || numero > BLACK_BRUSH)
        return nullptr;
    return &vakiosiveltimet()[numero];
}

int GetObjectA(HANDLE olio, int koko, LPVOID puskuri) {
    const Kartta* kartta = ydin_kartta(olio);
    if (!kartta)
        return 0;
    if (!puskuri)
        return sizeof(BITMAP);
    if (koko < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP tiedot{};
    tiedot.bmWidth = kartta->leveys;
    tiedot.bmHeight = kartta->korkeus;
    tiedot.bmPlanes = 1;
    tiedot.bmBitsPixel = kartta->yksivarinen ? 1 : 32;
    // Rows are counted in whole 16-bit words, as Windows reports them.
    tiedot.bmWidthBytes = (kartta->leveys * tiedot.bmBitsPixel + 15) / 16 * 2;
    std::memcpy(puskuri, &tiedot, sizeof tiedot);
    return sizeof(BITMAP);
}

int FillRect(HDC dc, const RECT* alue, HBRUSH sivellin_) {
    Dc* d = ydin_dc(dc);
    const Sivellin* s = ydin_sivellin(sivellin_);
    if (!d || !s || !alue || !kartta_auki(*d->kartta))
        return 0;
    Kartta& k = *d->kartta;
    int vasen = std::max(alue->left, 0), oikea = std::min(alue->right, k.leveys);
    int yla = std::max(alue->top, 0), ala = std::min(alue->bottom, k.korkeus);
    uint32_t arvo = gdi_tallennettava(k, s->vari);
    for (int y = yla; y < ala && vasen < oikea; ++y) {
        uint32_t* rivi = k.pikselit.data() + static_cast<size_t>(y) * static_cast<size_t>(k.leveys);
        std::fill(rivi + vasen, rivi + oikea, arvo);
    }
    gdi_piirretty(*d, vasen, yla, oikea, ala);
    return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF vari) {
    Dc* d = ydin_dc(dc);
    if (!d)
        return CLR_INVALID;
    Kartta& k = *d->kartta;
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(k.leveys) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(k.korkeus) || !kartta_auki(k))
        return CLR_INVALID;
    uint32_t arvo = gdi_tallennettava(k, vari);
    k.pikselit[static_cast<size_t>(y) * static_cast<size_t>(k.leveys) + static_cast<size_t>(x)] = arvo;
    gdi_piirretty(*d, x, y, x + 1, y + 1);
    return gdi_vaihda_rb(arvo);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    const Dc* d = ydin_dc(dc);
    if (!d)
        return CLR_INVALID;
    const Kartta& k = *d->kartta;
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(k.leveys) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(k.korkeus))
        return CLR_INVALID;
    return gdi_vaihda_rb(
        kartta_pikseli(k, static_cast<size_t>(y) * static_cast<size_t>(k.leveys) + static_cast<size_t>(x)));
}

COLORREF SetTextColor(HDC dc, COLORREF vari) {
    Dc* d = ydin_dc(dc);
    if (!d)
        return CLR_INVALID;
    COLORREF edellinen = d->tekstivari;
    d->tekstivari = vari;
    return edellinen;
}

int SetBkMode(HDC dc, int tila) {
    Dc* d = ydin_dc(dc);
    if (!d || (tila != TRANSPARENT && tila != OPAQUE))
        return 0;
    int edellinen = d->taustatila;
    d->taustatila = tila;
    return edellinen;
}
