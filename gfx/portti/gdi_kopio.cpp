// BitBlt in the own Win32 subset: copies between bitmaps with three raster operations, clipped at both ends.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/portti/gdi_sisa.h"

namespace {

// The part of a copy that lies inside both bitmaps, as offsets [alku, loppu) into the requested span.
struct Vali {
    int64_t alku;
    int64_t loppu;
};

Vali leikkaa(int kohde, int lahde, int pituus, int kohteen_koko, int lahteen_koko) {
    int64_t alku = std::max<int64_t>({0, -int64_t{kohde}, -int64_t{lahde}});
    int64_t loppu = std::min<int64_t>({int64_t{pituus}, int64_t{kohteen_koko} - kohde, int64_t{lahteen_koko} - lahde});
    return {alku, std::max(alku, loppu)};
}

// How a source pixel reads in the destination. A monochrome source takes the destination's text colour
// for black and its background colour (white) for white; a monochrome destination keeps white as white.
struct Muunnos {
    bool lahde_yksi;
    bool kohde_yksi;
    uint32_t etuvari;
    uint32_t operator()(uint32_t p) const {
        if (lahde_yksi && !kohde_yksi)
            return p == 0 ? etuvari : 0xFFFFFFu;
        if (kohde_yksi && !lahde_yksi)
            return p == 0xFFFFFFu ? 0xFFFFFFu : 0u;
        return p;
    }
};

void yhdista_rivi(uint32_t* kohde, const uint32_t* lahde, int64_t maara, DWORD rop, Muunnos muunna) {
    for (int64_t i = 0; i < maara; ++i) {
        uint32_t p = muunna(lahde[i]);
        kohde[i] = rop == SRCCOPY ? p : rop == SRCAND ? (kohde[i] & p) : (kohde[i] | p);
    }
}

// A rectangle [vasen, oikea) x [yla, ala) of a bitmap; empty when nothing changed.
struct Muutos {
    int64_t vasen, yla, oikea, ala;
};

// A plain copy of maara x rivit pixels to (x, y) of k, row by row, writing only where a row differs from what k
// holds; returns the rectangle that changed.
Muutos kopioi_muuttuneet(Kartta& k, int64_t x, int64_t y, const uint32_t* lahde, int64_t lx, int64_t ly,
                         int64_t lahteen_rivi, int64_t maara, int64_t rivit) {
    Muutos m{maara, rivit, -1, -1};
    for (int64_t j = 0; j < rivit; ++j) {
        uint32_t* kr = k.pikselit.data() + (y + j) * int64_t{k.leveys} + x;
        const uint32_t* lr = lahde + (ly + j) * lahteen_rivi + lx;
        if (kartat_samat(kr, lr, static_cast<size_t>(maara)))
            continue;
        int64_t a = 0, b = maara - 1;
        while (kr[a] == lr[a])
            ++a;
        while (kr[b] == lr[b])
            --b;
        std::memcpy(kr + a, lr + a, static_cast<size_t>(b - a + 1) * sizeof(uint32_t));
        m = {std::min(m.vasen, a), std::min(m.yla, j), std::max(m.oikea, b + 1), j + 1};
    }
    if (m.oikea < 0)
        return {0, 0, 0, 0};
    return {x + m.vasen, y + m.yla, x + m.oikea, y + m.ala};
}

// Whether a copy takes the whole of bitmap l onto the whole of k, of the same size, two distinct bitmaps whose pixels
// only GDI writes.
bool koko_kuva(const Kartta& k, const Kartta& l, int x, int y, int leveys, int korkeus, int lx, int ly) {
    return &k != &l && !k.bitit_annettu && !l.bitit_annettu && x == 0 && y == 0 && lx == 0 && ly == 0 &&
           k.leveys == l.leveys && k.korkeus == l.korkeus && leveys >= k.leveys && korkeus >= k.korkeus;
}

// The whole of bitmap l onto the window's picture of the same size. When the last such copy onto it was from l,
// the two can differ only where either has been drawn on since: only that is compared. Then each names the other.
void kopioi_koko_kuva(const Dc& ikkuna, Kartta& l) {
    Kartta& k = *ikkuna.kartta;
    Kaista alue{0, 0, k.leveys, k.korkeus};
    if (k.pari == l.tunnus.arvo() && l.pari == k.tunnus.arvo()) {
        const Kaista& a = k.piirretty;
        const Kaista& b = l.piirretty;
        alue = a.tyhja()   ? b
               : b.tyhja() ? a
                           : Kaista{std::min(a.vasen, b.vasen), std::min(a.yla, b.yla), std::max(a.oikea, b.oikea),
                                    std::max(a.ala, b.ala)};
    }
    Muutos muutos{0, 0, 0, 0};
    if (!alue.tyhja())
        muutos = kopioi_muuttuneet(k, alue.vasen, alue.yla, l.pikselit.data(), alue.vasen, alue.yla, l.leveys,
                                   alue.oikea - alue.vasen, alue.ala - alue.yla);
    gdi_piirretty(ikkuna, muutos.vasen, muutos.yla, muutos.oikea, muutos.ala);
    k.pari = l.tunnus.arvo();
    l.pari = k.tunnus.arvo();
    k.piirretty = Kaista{};
    l.piirretty = Kaista{};
}

}  // namespace

BOOL BitBlt(HDC kohde, int x, int y, int leveys, int korkeus, HDC lahde, int lx, int ly, DWORD rop) {
    Dc* kd = ydin_dc(kohde);
    const Dc* ld = ydin_dc(lahde);
    if (!kd || !ld || (rop != SRCCOPY && rop != SRCAND && rop != SRCPAINT))
        return FALSE;
    Kartta& k = *kd->kartta;
    Kartta& l = *ld->kartta;
    Vali sarakkeet = leikkaa(x, lx, leveys, k.leveys, l.leveys);
    Vali rivit = leikkaa(y, ly, korkeus, k.korkeus, l.korkeus);
    int64_t maara = sarakkeet.loppu - sarakkeet.alku;
    if (maara == 0 || rivit.alku == rivit.loppu)
        return TRUE;
    if (!kartta_auki(k))
        return FALSE;

    // A copy within one bitmap reads a snapshot, so overlapping areas come out as they were.
    const uint32_t* lahteen_alku = l.pikselit.data();
    int64_t lahteen_rivi = l.leveys;
    Pikselit kopio;
    if (&k == &l) {
        kopio = l.pikselit;
        lahteen_alku = kopio.data();
    }
    Muunnos muunna{l.yksivarinen, k.yksivarinen, gdi_vaihda_rb(kd->tekstivari & 0xFFFFFFu)};
    bool suora = rop == SRCCOPY && l.yksivarinen == k.yksivarinen;
    // A source held by palette gives its colours a row at a time.
    const bool paletilla = kartta_paletilla(l);
    // The window is told only of the part that changed: a plain copy onto it writes only the rows that differ.
    Muutos muutos{x + sarakkeet.alku, y + rivit.alku, x + sarakkeet.loppu, y + rivit.loppu};
    if (kd->esita && suora && !paletilla) {
        if (koko_kuva(k, l, x, y, leveys, korkeus, lx, ly)) {
            kopioi_koko_kuva(*kd, l);
            return TRUE;
        }
        muutos = kopioi_muuttuneet(k, x + sarakkeet.alku, y + rivit.alku, lahteen_alku, lx + sarakkeet.alku,
                                   ly + rivit.alku, lahteen_rivi, maara, rivit.loppu - rivit.alku);
        gdi_piirretty(*kd, muutos.vasen, muutos.yla, muutos.oikea, muutos.ala);
        return TRUE;
    }
    std::vector<uint32_t> rivi(paletilla && !suora ? static_cast<size_t>(maara) : 0);
    for (int64_t j = rivit.alku; j < rivit.loppu; ++j) {
        uint32_t* kr = k.pikselit.data() + (y + j) * int64_t{k.leveys} + x + sarakkeet.alku;
        const int64_t alku = (ly + j) * lahteen_rivi + lx + sarakkeet.alku;
        if (paletilla) {
            const uint8_t* ir = l.indeksit.data() + alku;
            const uint32_t* paletti = l.paletti.data();
            uint32_t* kohderivi = suora ? kr : rivi.data();
            for (int64_t i = 0; i < maara; ++i)
                kohderivi[i] = paletti[ir[i]];
            if (!suora)
                yhdista_rivi(kr, rivi.data(), maara, rop, muunna);
            continue;
        }
        const uint32_t* lr = lahteen_alku + alku;
        if (suora)
            std::memcpy(kr, lr, static_cast<size_t>(maara) * sizeof(uint32_t));
        else
            yhdista_rivi(kr, lr, maara, rop, muunna);
    }
    gdi_piirretty(*kd, muutos.vasen, muutos.yla, muutos.oikea, muutos.ala);
    return TRUE;
}
