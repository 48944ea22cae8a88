// The game's icon: a 7 x 7 maze on a grid of eight 32-pixel units (half a unit of transparent margin each side),
// so that at every size it is made in (multiples of 16) the cells and the margin are whole pixels, and the small
// sizes stay sharp.
#include "tools/taustat/kuvake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kLahde = 256;  // the source picture's side
constexpr int kRuutu = 32;   // one cell of the maze
constexpr int kReunus = 16;  // the transparent margin
constexpr int kKulma = 24;   // the rounding of the square's corners
// The maze: walls (#), the trail walked so far (t), the marker (P), open floor (.) and the goal (G). The way runs
// from the top-left corner down the left side and along the bottom; the right column is a dead end.
const char* const kSokkelo[7] = {"#######", "#ttt#.#", "###t#.#", "#.Pt#.#", "#.###.#", "#....G#", "#######"};
const uint32_t kVarit[] = {kSeina, kJalki, kUkkeli, kLattia, kMaali};  // of the cells "#tP.G", in that order

// Keeps only what lies inside the rounded square of the maze: the corners become transparent.
void pyorista(Kuva& k, int r) {
    Kuva maski = uusi_kuva(kLahde, kLahde);
    pyorea_laatikko(maski, kReunus, kReunus, kLahde - kReunus, kLahde - kReunus, r, vari(0, 0, 0));
    for (size_t i = 0; i < k.pikselit.size(); ++i) {
        if (peitto(maski.pikselit[i]) == 0) {
            k.pikselit[i] = 0;
        }
    }
}

}  // namespace

Kuva kuvake() {
    Kuva k = uusi_kuva(kLahde, kLahde);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            int px = kReunus + x * kRuutu, py = kReunus + y * kRuutu;
            char c = kSokkelo[y][x];
            // Whole cells in one colour each: the marker and the goal stay pure at 2 pixels a cell.
            tayta(k, px, py, px + kRuutu, py + kRuutu, kVarit[std::string_view("#tP.G").find(c)]);
        }
    }
    pyorista(k, kKulma);
    return k;
}

Kuva kuvake(int koko) {
    const Kuva lahde = kuvake();
    Kuva k = uusi_kuva(koko, koko);
    const double askel = double(kLahde) / koko;
    // How much of source column (or row) i lies under target pixel p.
    auto osuus = [&](int p, int i) {
        return std::max(0.0, std::min(p * askel + askel, i + 1.0) - std::max(p * askel, double(i)));
    };
    for (int y = 0; y < koko; ++y) {
        for (int x = 0; x < koko; ++x) {
            // Colours are weighed by their alpha too, so transparent pixels lend no colour to the edge.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = int(y * askel); sy < std::min(kLahde, int(std::ceil((y + 1) * askel))); ++sy) {
                for (int sx = int(x * askel); sx < std::min(kLahde, int(std::ceil((x + 1) * askel))); ++sx) {
                    uint32_t v = lahde.pikselit[size_t(sy * kLahde + sx)];
                    double w = osuus(x, sx) * osuus(y, sy) * peitto(v) / 255.0;
                    r += w * punainen(v);
                    g += w * vihrea(v);
                    b += w * sininen(v);
                    a += w;
                }
            }
            if (a > 0) {
                double ala = askel * askel;
                aseta(k, x, y,
                      uint32_t(std::lround(255 * a / ala)) << 24 | uint32_t(std::lround(r / a)) << 16 |
                          uint32_t(std::lround(g / a)) << 8 | uint32_t(std::lround(b / a)));
            }
        }
    }
    return k;
}

std::string kuvake_svg() {
    auto rgb = [](uint32_t v) {
        char heksa[8];
        std::snprintf(heksa, sizeof heksa, "#%06x", v & 0xFFFFFFu);
        return std::string(heksa);
    };
    const int sivu = kLahde - 2 * kReunus;
    // The wall colour fills the rounded square; the other cells are laid on it, clipped by the same corners.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(kLahde) + " " +
                      std::to_string(kLahde) + "\" shape-rendering=\"crispEdges\">";
    svg += "<clipPath id=\"k\"><rect x=\"" + std::to_string(kReunus) + "\" y=\"" + std::to_string(kReunus) +
           "\" width=\"" + std::to_string(sivu) + "\" height=\"" + std::to_string(sivu) + "\" rx=\"" +
           std::to_string(kKulma) + "\"/></clipPath><g clip-path=\"url(#k)\">";
    svg += "<rect x=\"" + std::to_string(kReunus) + "\" y=\"" + std::to_string(kReunus) + "\" width=\"" +
           std::to_string(sivu) + "\" height=\"" + std::to_string(sivu) + "\" fill=\"" + rgb(kSeina) + "\"/>";
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            char c = kSokkelo[y][x];
            if (c != '#') {
                svg += "<rect x=\"" + std::to_string(kReunus + x * kRuutu) + "\" y=\"" +
                       std::to_string(kReunus + y * kRuutu) + "\" width=\"" + std::to_string(kRuutu) + "\" height=\"" +
                       std::to_string(kRuutu) + "\" fill=\"" + rgb(kVarit[std::string_view("#tP.G").find(c)]) + "\"/>";
            }
        }
    }
    return svg + "</g></svg>\n";
}
