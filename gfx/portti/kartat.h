// The objects of the own Win32 subset, at the bottom of it: bitmaps, brushes and device contexts, the memory
// their pixels live in, and telling a handle's object apart. GDI draws on these; the window owns some of them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/portti/win32_tyypit.h"

// Every GDI object starts with its kind, so a handle can be told apart without a table lookup.
enum class Laji : uint32_t { bittikartta = 0x42544d31, sivellin = 0x42525331, dc = 0x44433131 };

// The kind a deleted object is left with: handles are plain pointers, so a stale one must still read as
// an object of no kind rather than as freed memory.
constexpr Laji kPoistettu = static_cast<Laji>(0x44454144);

// Where pixels live. A large store is mapped from the system on its own and goes straight back when freed, so
// that a picture or file once freed leaves nothing resident behind. A screen-sized store goes on huge pages where
// the system offers them: a fresh 800 x 600 bitmap is then a single page fault instead of 470, and those faults
// were most of the time it took to load the pictures at start-up.
void* ydin_varaa_kuva(size_t tavua);            // throws std::bad_alloc when memory runs out
void ydin_vapauta_kuva(void* p, size_t tavua);  // gives back what ydin_varaa_kuva gave, told the same size
template <class T>
struct KuvaVaraaja {
    using value_type = T;
    KuvaVaraaja() = default;
    template <class U>
    KuvaVaraaja(const KuvaVaraaja<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(ydin_varaa_kuva(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { ydin_vapauta_kuva(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const KuvaVaraaja<U>&) const {
        return true;
    }
};
using Pikselit = std::vector<uint32_t, KuvaVaraaja<uint32_t>>;
using Indeksit = std::vector<uint8_t, KuvaVaraaja<uint8_t>>;

// Tells bitmaps apart over the program's whole run: a bitmap deleted and made again at the same address, or a copy
// of one, is another bitmap with another number. Never 0.
class KartanTunnus {
  public:
    KartanTunnus() : arvo_(seuraava()) {}
    KartanTunnus(const KartanTunnus&) : arvo_(seuraava()) {}
    KartanTunnus& operator=(const KartanTunnus&) {
        arvo_ = seuraava();
        return *this;
    }
    uint64_t arvo() const { return arvo_; }

  private:
    static uint64_t seuraava() {
        static uint64_t viimeisin = 0;
        return ++viimeisin;
    }
    uint64_t arvo_;
};

// A rectangle [vasen, oikea) x [yla, ala) of a bitmap's pixels; empty when vasen >= oikea or yla >= ala.
struct Kaista {
    int vasen = 0, yla = 0, oikea = 0, ala = 0;
    bool tyhja() const { return vasen >= oikea || yla >= ala; }
};

// A bitmap: 32-bit pixels 0x00RRGGBB, rows top-down, no padding. A picture of at most 256 colours read from a
// file is held a byte a pixel instead, a quarter of the memory: 'indeksit' into 'paletti', with 'pikselit' empty.
// Copies and GetPixel read its colours through the palette; drawing onto it makes it 32-bit first.
//
// A bitmap keeps the area drawn on since its picture was last copied whole onto a window's ('piirretty'), and the
// window's picture since then too, each naming the other ('pari'): while the two still name each other, they differ
// at most within what either has had drawn on it since, and the next such copy compares only that. The bits of a
// DIB section are written through a pointer, unseen: such a bitmap never takes part.
struct Kartta {
    Laji laji = Laji::bittikartta;
    int leveys = 0;
    int korkeus = 0;
    bool yksivarinen = false;    // the 1 x 1 default bitmap of a memory DC
    bool bitit_annettu = false;  // a DIB section: its pixels may change at any time
    Pikselit pikselit;
    Indeksit indeksit;
    std::vector<uint32_t> paletti;
    KartanTunnus tunnus;
    uint64_t pari = 0;  // the tunnus of the bitmap last copied whole onto or from this one, 0 for none
    Kaista piirretty;   // drawn on since then
};

// Adds the rectangle [vasen, oikea) x [yla, ala), clipped to the bitmap, to what has been drawn on it.
inline void kartta_piirretty(Kartta& kartta, int64_t vasen, int64_t yla, int64_t oikea, int64_t ala) {
    Kaista& p = kartta.piirretty;
    if (vasen >= p.vasen && yla >= p.yla && oikea <= p.oikea && ala <= p.ala)
        return;  // within what is kept already (or nothing at all): the common case of a fill drawn pixel by pixel
    const auto rajaa = [](int64_t arvo, int raja) { return static_cast<int>(std::clamp<int64_t>(arvo, 0, raja)); };
    const Kaista uusi{rajaa(vasen, kartta.leveys), rajaa(yla, kartta.korkeus), rajaa(oikea, kartta.leveys),
                      rajaa(ala, kartta.korkeus)};
    if (uusi.tyhja())
        return;
    p = p.tyhja() ? uusi
                  : Kaista{std::min(p.vasen, uusi.vasen), std::min(p.yla, uusi.yla), std::max(p.oikea, uusi.oikea),
                           std::max(p.ala, uusi.ala)};
}

inline bool kartta_paletilla(const Kartta& kartta) {
    return !kartta.indeksit.empty();
}

// Two runs of n pixels alike. In the page the C library's memcmp goes byte by byte, and the window's whole picture is
// compared at every present: eight bytes at a time take a fraction of the time there.
inline bool kartat_samat(const uint32_t* a, const uint32_t* b, size_t n) {
#ifdef __EMSCRIPTEN__
    size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    return i == n || a[i] == b[i];
#else
    return std::memcmp(a, b, n * sizeof(uint32_t)) == 0;
#endif
}

// The pixel at index i of the rows, 0x00RRGGBB, however the bitmap holds it.
inline uint32_t kartta_pikseli(const Kartta& kartta, size_t i) {
    return kartta_paletilla(kartta) ? kartta.paletti[kartta.indeksit[i]] : kartta.pikselit[i];
}

struct Sivellin {
    Laji laji = Laji::sivellin;
    COLORREF vari = 0;
};

// A device context: it draws into its selected bitmap. A window's DC draws into the window's picture and
// has 'esita' set, which GDI calls after every drawing call on it so that the picture is shown, told the rectangle
// of the picture that call may have changed (empty when it changed nothing).
struct Dc {
    Laji laji = Laji::dc;
    Kartta* kartta = nullptr;                                            // where drawing goes; never null
    Kartta oletus;                                                       // the default 1 x 1 bitmap of a memory DC
    void (*esita)(const Kartta& kuva, const RECT& muuttunut) = nullptr;  // null for a memory DC
    COLORREF tekstivari = 0;
    int taustatila = OPAQUE;
};

// Windows keeps the lowest 64 KiB unmapped, and small integers stand for system colours in some calls:
// such a "handle" is never one of our objects.
inline bool kartat_osoite_kelpaa(const void* olio) {
    return reinterpret_cast<uintptr_t>(olio) >= 0x10000;
}

// The kind an object's first bytes hold; only for an address that kartat_osoite_kelpaa accepts.
inline Laji kartat_laji(const void* olio) {
    Laji laji;
    std::memcpy(&laji, olio, sizeof laji);
    return laji;
}

// From a handle to the object; null for a null handle or an object of another kind. The DC lookup is on
// every drawing call's path: a pointer test and one compare.
inline Dc* ydin_dc(HDC dc) {
    if (!kartat_osoite_kelpaa(dc) || kartat_laji(dc) != Laji::dc)
        return nullptr;
    return reinterpret_cast<Dc*>(dc);
}

inline Kartta* ydin_kartta(HGDIOBJ olio) {
    if (!kartat_osoite_kelpaa(olio) || kartat_laji(olio) != Laji::bittikartta)
        return nullptr;
    return static_cast<Kartta*>(olio);
}

inline Sivellin* ydin_sivellin(HGDIOBJ olio) {
    if (!kartat_osoite_kelpaa(olio) || kartat_laji(olio) != Laji::sivellin)
        return nullptr;
    return static_cast<Sivellin*>(olio);
}

// A new 32-bit bitmap, all black; null for a negative or too large size or when memory runs out.
Kartta* kartta_uusi(int leveys, int korkeus);
// A new bitmap held by palette, all black (index 0 of a palette of one black); null as for kartta_uusi. The caller
// may write the indices and the palette, at most 256 colours.
Kartta* kartta_uusi_paletilla(int leveys, int korkeus);
// A bitmap held by palette back to 32-bit pixels, to be drawn on; false, and the bitmap as it was, when memory runs
// out. Any other bitmap is left alone.
bool kartta_auki(Kartta& kartta);
// A new memory DC holding its 1 x 1 monochrome default bitmap; null when memory runs out.
Dc* kartta_uusi_dc();
// Deletes a bitmap or a DC made by the two above (a DC leaves its selected bitmap alone); a bitmap's pixels are
// freed at once. Deleted objects wait to be reused: a stale handle reads as no object, or as a newer one, as Windows
// reuses handles too.
void kartta_poista(Kartta* kartta);
void kartta_poista_dc(Dc* dc);
