// Where the picture goes on a window and its sharp scaling.
#include "gfx/skaala/skaala.h"

#include <algorithm>
#include <cstring>

// An empty picture gets an area of size zero at the surface's centre, so nothing is drawn; a
// negative surface size counts as zero.
Sijoitus skaala_sijoita(int kuva_w, int kuva_h, int pinta_w, int pinta_h) {
    pinta_w = std::max(pinta_w, 0);
    pinta_h = std::max(pinta_h, 0);
    if (kuva_w <= 0 || kuva_h <= 0) {
        return {0, {pinta_w / 2, pinta_h / 2, 0, 0}};
    }
    // The narrower of the two ratios decides; 64-bit so that no size overflows.
    int w = pinta_w;
    int h = pinta_h;
    // Cross-multiplying compares pinta_w / kuva_w with pinta_h / kuva_h without rounding. On a tie
    // the width decides and h comes out exact. The other side is truncated, so it may fall a pixel
    // short of the surface.
    if (int64_t{pinta_w} * kuva_h <= int64_t{pinta_h} * kuva_w) {
        h = static_cast<int>(int64_t{kuva_h} * pinta_w / kuva_w);
    } else {
        w = static_cast<int>(int64_t{kuva_w} * pinta_h / kuva_h);
    }
    // For example, an 800 x 600 picture on 1600 x 1200 gives w = 1600 and h = 1200. Then 1600 %
    // 800 is 0 and 1200 = 2 * 600, so kerroin is 2 and the area starts at (0, 0).
    const int kerroin = w % kuva_w == 0 && h == w / kuva_w * kuva_h ? w / kuva_w : 0;
    return {kerroin, {(pinta_w - w) / 2, (pinta_h - h) / 2, w, h}};
}

// Worked case: lahde 5, kohde 9 (1.8 times). Result pixel 0 spans [0, 5) and takes picture pixel 0
// with weight 5. Result pixel 1 spans [5, 10) and takes pixel 0 with weight 4 and pixel 1 with
// weight 1. Each result pixel's weights add up to summa = 5.
void Skaalain::Akseli::laske(int lahde, int kohde) {
    alku.assign(static_cast<size_t>(kohde), 0);
    maara.assign(static_cast<size_t>(kohde), 0);
    painokohta.assign(static_cast<size_t>(kohde), 0);
    painot.clear();
    summa = static_cast<uint32_t>(lahde);
    // Result pixel i covers [i * lahde, (i + 1) * lahde) and picture pixel j [j * kohde, (j + 1) * kohde), both in
    // units of 1 / kohde picture pixels.
    for (int i = 0; i < kohde; ++i) {
        const int64_t a = int64_t{i} * lahde, b = a + lahde;
        const int ensimmainen = static_cast<int>(a / kohde);
        // b - 1 keeps out the next picture pixel when a result pixel ends exactly on a boundary;
        // otherwise it would get a weight of 0.
        const int viimeinen = static_cast<int>((b - 1) / kohde);
        alku[static_cast<size_t>(i)] = ensimmainen;
        maara[static_cast<size_t>(i)] = viimeinen - ensimmainen + 1;
        painokohta[static_cast<size_t>(i)] = static_cast<int>(painot.size());
        for (int j = ensimmainen; j <= viimeinen; ++j) {
            const int64_t alkaa = std::max(a, int64_t{j} * kohde), loppuu = std::min(b, int64_t{j + 1} * kohde);
            painot.push_back(static_cast<uint32_t>(loppuu - alkaa));
        }
    }
}

// Both scans rely on alku and alku + maara never decreasing along the axis, as laske builds them.
// a is the first result pixel reaching ensimmainen; b is the first starting past viimeinen.
void Skaalain::Akseli::kattavat(int ensimmainen, int viimeinen, int& a, int& b) const {
    const int n = static_cast<int>(alku.size());
    a = 0;
    while (a < n && alku[static_cast<size_t>(a)] + maara[static_cast<size_t>(a)] <= ensimmainen) {
        ++a;
    }
    b = a;
    while (b < n && alku[static_cast<size_t>(b)] <= viimeinen) {
        ++b;
    }
}

Alue Skaalain::skaalaa(const uint32_t* kuva, int leveys, int korkeus, int kohde_w, int kohde_h) {
    leveys = std::max(leveys, 0);
    korkeus = std::max(korkeus, 0);
    kohde_w = std::max(kohde_w, 0);
    kohde_h = std::max(kohde_h, 0);
    const size_t pikseleita = static_cast<size_t>(leveys) * static_cast<size_t>(korkeus);
    // Zeroing the remembered sizes makes the next non-empty call rebuild the axes rather than
    // compare against the cleared edellinen_.
    if (leveys == 0 || korkeus == 0 || kohde_w == 0 || kohde_h == 0) {
        tulos_.assign(static_cast<size_t>(kohde_w) * static_cast<size_t>(kohde_h), 0);
        edellinen_.clear();
        leveys_ = korkeus_ = kohde_w_ = kohde_h_ = 0;
        return {0, 0, kohde_w, kohde_h};
    }
    Alue muuttunut{0, 0, kohde_w, kohde_h};
    // A new size rebuilds both axes and rescales the whole result; edellinen_ is not compared
    // then.
    if (leveys != leveys_ || korkeus != korkeus_ || kohde_w != kohde_w_ || kohde_h != kohde_h_) {
        leveys_ = leveys;
        korkeus_ = korkeus;
        kohde_w_ = kohde_w;
        kohde_h_ = kohde_h;
        x_.laske(leveys, kohde_w);
        y_.laske(korkeus, kohde_h);
        tulos_.assign(static_cast<size_t>(kohde_w) * static_cast<size_t>(kohde_h), 0);
    } else {
        // The rows and columns where the picture changed since the last one.
        int y0 = korkeus, y1 = -1, x0 = leveys, x1 = -1;
        // The sizes match the last call, so edellinen_ holds exactly leveys * korkeus pixels to
        // compare against.
        for (int y = 0; y < korkeus; ++y) {
            const uint32_t* uusi = kuva + static_cast<size_t>(y) * static_cast<size_t>(leveys);
            const uint32_t* vanha = edellinen_.data() + static_cast<size_t>(y) * static_cast<size_t>(leveys);
            if (std::memcmp(uusi, vanha, static_cast<size_t>(leveys) * sizeof(uint32_t)) == 0) {
                continue;
            }
            y0 = std::min(y0, y);
            y1 = y;
            int a = 0, b = leveys - 1;
            // memcmp found a difference in this row, so both scans stop inside it.
            while (uusi[a] == vanha[a]) {
                ++a;
            }
            while (uusi[b] == vanha[b]) {
                --b;
            }
            x0 = std::min(x0, a);
            x1 = std::max(x1, b);
        }
        // An unchanged picture returns an empty rectangle, and the caller copies no rows.
        if (y1 < 0) {
            return {};
        }
        int a = 0, b = 0;
        // The changed pixels form one bounding box, so unchanged pixels lying between two changes
        // are rescaled too.
        x_.kattavat(x0, x1, a, b);
        muuttunut.x = a;
        muuttunut.w = b - a;
        y_.kattavat(y0, y1, a, b);
        muuttunut.y = a;
        muuttunut.h = b - a;
    }
    // The picture is stored before scaling, so the next call compares against this one.
    edellinen_.assign(kuva, kuva + pikseleita);
    skaalaa_alue(kuva, leveys, muuttunut);
    return muuttunut;
}

void Skaalain::skaalaa_alue(const uint32_t* kuva, int leveys, const Alue& alue) {
    const uint32_t kaikki = x_.summa * y_.summa;  // at most 2^16 * 2^16 / 2: the sizes a window takes
    for (int ky = alue.y; ky < alue.y + alue.h; ++ky) {
        const size_t iy = static_cast<size_t>(ky);
        uint32_t* rivi = tulos_.data() + iy * static_cast<size_t>(kohde_w_);
        for (int kx = alue.x; kx < alue.x + alue.w; ++kx) {
            const size_t ix = static_cast<size_t>(kx);
            uint64_t r = 0, g = 0, b = 0;
            // Each channel sums the picture pixels times the product of their row and column
            // weights. For every result pixel these products add up to kaikki.
            for (int j = 0; j < y_.maara[iy]; ++j) {
                const uint64_t py = y_.painot[static_cast<size_t>(y_.painokohta[iy] + j)];
                const uint32_t* lahde = kuva + static_cast<size_t>(y_.alku[iy] + j) * static_cast<size_t>(leveys);
                for (int i = 0; i < x_.maara[ix]; ++i) {
                    const uint64_t p = py * x_.painot[static_cast<size_t>(x_.painokohta[ix] + i)];
                    const uint32_t v = lahde[x_.alku[ix] + i];
                    r += p * (v >> 16 & 0xFF);
                    g += p * (v >> 8 & 0xFF);
                    b += p * (v & 0xFF);
                }
            }
            // Adding half before dividing rounds to the nearest value. With kaikki 25, a sum of
            // 2013 gives (2013 + 12) / 25 = 81 instead of the truncated 80.
            const uint64_t puoli = kaikki / 2;
            rivi[kx] =
                static_cast<uint32_t>((r + puoli) / kaikki << 16 | (g + puoli) / kaikki << 8 | (b + puoli) / kaikki);
        }
    }
}
