// Drawing on the generator's pictures: colour mixing, pixels, filled and rounded rectangles.
#include "tools/taustat/kuva.h"

// Each channel moves from a's value toward b's by osa/kaikki, and integer division drops the
// fraction: red 0 toward 255 at 1/3 gives 85. The alpha is not mixed.
uint32_t sekoita(uint32_t a, uint32_t b, int osa, int kaikki) {
    auto kanava = [&](int x, int y) { return x + (y - x) * osa / kaikki; };
    return vari(kanava(punainen(a), punainen(b)), kanava(vihrea(a), vihrea(b)), kanava(sininen(a), sininen(b)));
}

Kuva uusi_kuva(int leveys, int korkeus) {
    return {leveys, korkeus, std::vector<uint32_t>(size_t(leveys * korkeus))};
}

void aseta(Kuva& k, int x, int y, uint32_t v) {
    if (x >= 0 && y >= 0 && x < k.leveys && y < k.korkeus) {
        // Pixels are stored row by row, so (3, 2) in an 800-wide picture is index 1603.
        k.pikselit[size_t(y * k.leveys + x)] = v;
    }
}

void tayta(Kuva& k, int x0, int y0, int x1, int y1, uint32_t v) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            aseta(k, x, y, v);
        }
    }
}

void pyorea_laatikko(Kuva& k, int x0, int y0, int x1, int y1, int r, uint32_t v) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // This is the distance from the nearest corner circle's centre, and zero in the middle
            // band. With x0 0, x1 100 and r 10, x 0 and x 99 both give 10.
            int dx = x < x0 + r ? x0 + r - x : (x >= x1 - r ? x - (x1 - r - 1) : 0);
            int dy = y < y0 + r ? y0 + r - y : (y >= y1 - r ? y - (y1 - r - 1) : 0);
            // The extreme corner pixel, with dx and dy both 10 and r 10, gives 200 > 100 and is
            // left out.
            if (dx * dx + dy * dy <= r * r) {
                aseta(k, x, y, v);
            }
        }
    }
}
