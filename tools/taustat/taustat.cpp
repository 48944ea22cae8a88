// Draws the game's four background pictures (tausta1.bmp ... tausta4.bmp), the title of each translation
// (tausta1-en.bmp ...) and the game's icon at build time.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/portti/gdi_fontti.h"
#include "tools/taustat/kuva.h"
#include "tools/taustat/kuvake.h"
#include "tools/taustat/tiedostot.h"
#include "util/kieli.h"

namespace {

// The pictures are 800 x 600, as the game's window.
constexpr int kLeveys = 800;
constexpr int kKorkeus = 600;

void liukuvari(Kuva& k, uint32_t yla, uint32_t ala) {
    for (int y = 0; y < k.korkeus; ++y) {
        tayta(k, 0, y, k.leveys, y + 1, sekoita(yla, ala, y, k.korkeus - 1));
    }
}

// A light panel for black texts: a soft shadow, a thin light-blue border and a cream inside.
void paneeli(Kuva& k, int x0, int y0, int x1, int y1) {
    pyorea_laatikko(k, x0 + 5, y0 + 6, x1 + 5, y1 + 6, 10, kVarjo);
    pyorea_laatikko(k, x0, y0, x1, y1, 10, kKehys);
    pyorea_laatikko(k, x0 + 2, y0 + 2, x1 - 2, y1 - 2, 8, kKerma);
}

// The letters of the name, drawn from blocks like a maze's walls; rows 0-6 stand on the baseline, 7-8 descend.
struct Kirjain {
    int leveys;
    std::array<const char*, 9> rivit;
};
const std::array<Kirjain, 8> kNimi = {{
    {5, {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", ".....", "....."}},
    {1, {"#", ".", "#", "#", "#", "#", "#", ".", "."}},
    {5, {".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....", "....."}},
    {4, {"....", "....", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."}},
    {4, {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###", "....", "...."}},
    {4, {".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##", "....", "...."}},
    {1, {"#", ".", "#", "#", "#", "#", "#", ".", "."}},
    {4, {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#", "....", "...."}},
}};

// Width in blocks of "Rimputin" with one empty column between letters.
int nimen_leveys() {
    int leveys = -1;
    for (const Kirjain& k : kNimi) {
        leveys += k.leveys + 1;
    }
    return leveys;
}

// One block of a letter: lit from the top left, shaded to the bottom right, with a gap that keeps blocks apart.
void lohko(Kuva& k, int x, int y, int koko, uint32_t v) {
    int rako = koko >= 12 ? 2 : (koko >= 6 ? 1 : 0);
    int reuna = rako;
    tayta(k, x, y, x + koko - rako, y + koko - rako, sekoita(v, kSeina, 1, 3));
    tayta(k, x, y, x + koko - rako - reuna, y + koko - rako - reuna, sekoita(v, vari(255, 255, 255), 1, 3));
    tayta(k, x + reuna, y + reuna, x + koko - rako - reuna, y + koko - rako - reuna, v);
}

// A text in the game's own font (Windows-1252 bytes), centred on x with its top at y, each of the font's pixels
// koko x koko, over a shadow like the name's.
void teksti_keskelle(Kuva& k, int x, int y, int koko, const std::string& teksti, uint32_t v) {
    int leveys = 0;
    for (unsigned char c : teksti) {
        leveys += fontti_merkit[c].leveys * koko;
    }
    int varjo = koko / 2 + 1;
    for (int kerros = 0; kerros < 2; ++kerros) {
        int kyna = x - leveys / 2 + (kerros == 0 ? varjo : 0);
        int yla = y + (kerros == 0 ? varjo : 0);
        for (unsigned char c : teksti) {
            const FonttiMerkki& m = fontti_merkit[c];
            for (int r = 0; r < kFontinKorkeus; ++r) {
                for (int s = 0; s < m.leveys; ++s) {
                    if (m.rivit[r] >> (15 - s) & 1) {
                        int px = kyna + s * koko, py = yla + r * koko;
                        tayta(k, px, py, px + koko, py + koko, kerros == 0 ? kVarjo : v);
                    }
                }
            }
            kyna += m.leveys * koko;
        }
    }
}

// Draws "Rimputin" with its top-left block at (x, y), each block koko pixels, over a shadow.
void piirra_nimi(Kuva& k, int x, int y, int koko, uint32_t v) {
    int varjo = koko / 4 + 1;
    for (int kerros = 0; kerros < 2; ++kerros) {
        int vasen = x;
        for (const Kirjain& kirjain : kNimi) {
            for (int r = 0; r < 9; ++r) {
                for (int s = 0; s < kirjain.leveys; ++s) {
                    if (kirjain.rivit[size_t(r)][s] != '#') {
                        continue;
                    }
                    int px = vasen + s * koko, py = y + r * koko;
                    if (kerros == 0) {
                        tayta(k, px + varjo, py + varjo, px + koko + varjo - 1, py + koko + varjo - 1, kVarjo);
                    } else {
                        lohko(k, px, py, koko, v);
                    }
                }
            }
            vasen += (kirjain.leveys + 1) * koko;
        }
    }
}

// A maze grid of odd size, 1 wall and 0 open, carved by a depth-first walk from (1, 1) with a fixed
// pseudo-random sequence, so that every build draws the same pictures.
struct Ruudukko {
    int leveys;
    int korkeus;
    std::vector<uint8_t> solut;
    uint8_t& at(int x, int y) { return solut[size_t(y * leveys + x)]; }
};

Ruudukko tee_ruudukko(int leveys, int korkeus, uint32_t siemen) {
    Ruudukko g{leveys, korkeus, std::vector<uint8_t>(size_t(leveys * korkeus), 1)};
    std::vector<std::pair<int, int>> pino{{1, 1}};
    g.at(1, 1) = 0;
    const int dx[4] = {2, -2, 0, 0}, dy[4] = {0, 0, 2, -2};
    while (!pino.empty()) {
        auto [x, y] = pino.back();
        int vapaat[4], n = 0;
        for (int i = 0; i < 4; ++i) {
            int nx = x + dx[i], ny = y + dy[i];
            if (nx > 0 && ny > 0 && nx < leveys - 1 && ny < korkeus - 1 && g.at(nx, ny) == 1) {
                vapaat[n++] = i;
            }
        }
        if (n == 0) {
            pino.pop_back();
            continue;
        }
        siemen = siemen * 1664525u + 1013904223u;
        int i = vapaat[(siemen >> 16) % uint32_t(n)];
        g.at(x + dx[i] / 2, y + dy[i] / 2) = 0;
        g.at(x + dx[i], y + dy[i]) = 0;
        pino.push_back({x + dx[i], y + dy[i]});
    }
    return g;
}

// The open cells on the way from (1, 1) to (tx, ty), found breadth-first, as indexes from the start on.
std::vector<int> reitti(const Ruudukko& g, int tx, int ty) {
    std::vector<int> mista(g.solut.size(), -1);
    std::vector<int> jono{1 * g.leveys + 1};
    mista[size_t(jono[0])] = jono[0];
    for (size_t i = 0; i < jono.size(); ++i) {
        int p = jono[i];
        for (int naapuri : {p + 1, p - 1, p + g.leveys, p - g.leveys}) {
            if (g.solut[size_t(naapuri)] == 0 && mista[size_t(naapuri)] < 0) {
                mista[size_t(naapuri)] = p;
                jono.push_back(naapuri);
            }
        }
    }
    std::vector<int> tie;
    for (int p = ty * g.leveys + tx; mista[size_t(p)] >= 0; p = mista[size_t(p)]) {
        tie.push_back(p);
        if (mista[size_t(p)] == p) {
            break;
        }
    }
    std::reverse(tie.begin(), tie.end());
    return tie;
}

// Draws a grid with its top-left cell at (x0, y0): walls in one colour, the marked way in another, open cells
// left as they are.
void piirra_ruudukko(Kuva& k, Ruudukko& g, int x0, int y0, int koko, uint32_t seina, uint32_t reitti) {
    for (int y = 0; y < g.korkeus; ++y) {
        for (int x = 0; x < g.leveys; ++x) {
            if (g.at(x, y) == 1) {
                tayta(k, x0 + x * koko, y0 + y * koko, x0 + (x + 1) * koko, y0 + (y + 1) * koko, seina);
            } else if (g.at(x, y) == 2) {
                tayta(k, x0 + x * koko + 1, y0 + y * koko + 1, x0 + (x + 1) * koko - 1, y0 + (y + 1) * koko - 1,
                      reitti);
            }
        }
    }
}

// A faint maze over the whole picture, for the screens whose panels stand on it.
void taustasokkelo(Kuva& k, uint32_t siemen) {
    Ruudukko g = tee_ruudukko(41, 31, siemen);
    for (int y = 0; y < g.korkeus; ++y) {
        for (int x = 0; x < g.leveys; ++x) {
            if (g.at(x, y) == 1) {
                uint32_t alla = k.pikselit[size_t(std::min(y * 20, kKorkeus - 1) * kLeveys)];
                tayta(k, x * 20 - 10, y * 20 - 10, x * 20 + 10, y * 20 + 10, sekoita(alla, kVaaleansininen, 1, 22));
            }
        }
    }
}

// The title's line of the help key, in a colour of its own below the two keys that lead on.
constexpr uint32_t kOhjeenVari = vari(190, 206, 222);

// Title, its words in the language in use: the name large, the keys that lead on below it (Enter and Escape) and
// the key of the help, and a maze that a red marker has walked half-way along its trail to the goal. The band
// around (655, 242) stays plain night blue: the green version text stands there.
Kuva otsikko() {
    Kuva k = uusi_kuva(kLeveys, kKorkeus);
    liukuvari(k, kYoYla, kYoAla);
    int koko = 16;
    piirra_nimi(k, (kLeveys - nimen_leveys() * koko) / 2, 56, koko, kVaaleansininen);
    teksti_keskelle(k, kLeveys / 2, 222, 2, kieli_teksti("Paina Enteri\xE4"), kVaaleansininen);
    teksti_keskelle(k, kLeveys / 2, 266, 1, kieli_teksti("Esc ohittaa nimen"), kKehys);
    teksti_keskelle(k, kLeveys / 2, 286, 1, kieli_teksti("F1 n\xE4ytt\xE4\xE4 ohjeet"), kOhjeenVari);
    Ruudukko g = tee_ruudukko(37, 13, 2024);
    std::vector<int> tie = reitti(g, 35, 11);
    size_t puolivali = tie.size() / 2;
    for (size_t i = 0; i < puolivali; ++i) {
        g.solut[size_t(tie[i])] = 2;
    }
    int x0 = (kLeveys - 37 * 20) / 2, y0 = 312;
    tayta(k, x0 - 6, y0 - 6, x0 + 37 * 20 + 6, y0 + 13 * 20 + 6, kVarjo);
    tayta(k, x0, y0, x0 + 37 * 20, y0 + 13 * 20, kLattia);
    piirra_ruudukko(k, g, x0, y0, 20, kSeina, kJalki);
    auto ruutu = [&](int p, uint32_t v) {
        int x = x0 + p % g.leveys * 20, y = y0 + p / g.leveys * 20;
        tayta(k, x + 3, y + 3, x + 17, y + 17, v);
    };
    ruutu(tie.back(), kMaali);
    ruutu(tie[puolivali], kUkkeli);
    return k;
}

// Playing field: the top 30 rows are the heads-up strip, in the light blue that the game clears its fields with;
// the rest is the walls' colour, so the margins beside a smaller maze read as more wall.
Kuva pelikentta() {
    Kuva k = uusi_kuva(kLeveys, kKorkeus);
    tayta(k, 0, 0, kLeveys, kKorkeus, kSeina);
    tayta(k, 0, 0, kLeveys, 30, kVaaleansininen);
    return k;
}

// Menu: the choices' and instructions' panel on the left (the longest instruction line reaches x 414 in an
// 8-pixel font), the list's panel on the right (its longest time, "71582:47,295" at x 650, ends at 746) with
// the same margin to the picture's edge, and the green texts (the version at
// (155, 22), the player line at (500, 10)) on the dark top where green reads well, beside a small name.
Kuva valikko() {
    Kuva k = uusi_kuva(kLeveys, kKorkeus);
    liukuvari(k, kYoYla, kYoAla);
    taustasokkelo(k, 7);
    tayta(k, 0, 0, kLeveys, 50, kYoYla);
    tayta(k, 0, 50, kLeveys, 52, kKehys);
    piirra_nimi(k, 8, 6, 4, kVaaleansininen);
    paneeli(k, 38, 96, 424, 494);
    paneeli(k, 436, 96, kLeveys - 38, 500);
    return k;
}

// Name entry: one panel holding the prompt at (70, 90) and the name typed below it, the name small below.
Kuva nimensyotto() {
    Kuva k = uusi_kuva(kLeveys, kKorkeus);
    liukuvari(k, kYoYla, kYoAla);
    taustasokkelo(k, 11);
    paneeli(k, 46, 68, 430, 158);
    int koko = 10;
    piirra_nimi(k, (kLeveys - nimen_leveys() * koko) / 2, 330, koko, kVaaleansininen);
    return k;
}

// The title in each translation, named by its language (tausta1-en.bmp), and tausta1.bmp, the Finnish one.
std::vector<std::pair<std::string, Kuva>> otsikot() {
    std::vector<std::pair<std::string, Kuva>> kuvat;
    for (const std::string& koodi : kieli_kaannokset()) {
        kieli_aseta(koodi);
        kuvat.push_back({"tausta1-" + koodi + ".bmp", otsikko()});
    }
    kieli_aseta("fi");
    kuvat.push_back({"tausta1.bmp", otsikko()});
    return kuvat;
}

// Writes the four backgrounds, the translated titles, the same pictures as the table that the game builds in
// (kuvat_taulu.cpp), the icon file for Windows and the icon's PNG of every size into the folder, the PNGs as the
// desktop's icon theme lays them out (hicolor/16x16/apps/rimputin.png ...).
bool tallenna_kaikki(const std::string& kansio) {
    std::vector<std::pair<std::string, Kuva>> kuvat = otsikot();
    kuvat.push_back({"tausta2.bmp", pelikentta()});
    kuvat.push_back({"tausta3.bmp", valikko()});
    kuvat.push_back({"tausta4.bmp", nimensyotto()});
    bool ok = true;
    for (const auto& [nimi, kuva] : kuvat) {
        ok = ok && tallenna_bmp(kuva, kansio + nimi);
    }
    ok = ok && tallenna_kuvataulu(kuvat, kansio + "kuvat_taulu.cpp");
    std::vector<Kuva> kuvakkeet;
    for (int koko : kKuvakkeenKoot) {
        kuvakkeet.push_back(kuvake(koko));
        std::string hicolor = kansio + "hicolor/" + std::to_string(koko) + "x" + std::to_string(koko) + "/apps/";
        std::error_code virhe;
        std::filesystem::create_directories(hicolor, virhe);
        ok = ok && tallenna_png(kuvakkeet.back(), hicolor + "rimputin.png");
    }
    return ok && tallenna_ico(kuvakkeet, kansio + "rimputin.ico");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string tapa = argc == 3 ? argv[1] : "";
    if (tapa == "--taulu") {
        return tallenna_taulu(kuvake(kIkkunanKuvake), argv[2]) ? 0 : 1;
    }
    if (tapa == "--svg") {
        return tallenna_teksti(kuvake_svg(), argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: %s FOLDER            (writes tausta1.bmp ... tausta4.bmp, tausta1-LANG.bmp of each\n"
                     "                                  translation, the same as kuvat_taulu.cpp, rimputin.ico and\n"
                     "                                  hicolor/SIZExSIZE/apps/rimputin.png there)\n"
                     "       %s --taulu FILE.cpp  (the window's icon as a C++ table)\n"
                     "       %s --svg FILE.svg    (the icon as SVG, for the web page)\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    if (!tallenna_kaikki(std::string(argv[1]) + "/")) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
