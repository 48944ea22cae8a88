// The generator's picture in memory and the few ways it draws on one: shared by the backgrounds and the icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture being drawn: pixels 0xAARRGGBB, row by row from the top. The backgrounds are opaque; the icon
// leaves its corners transparent (alpha 0).
struct Kuva {
    int leveys;
    int korkeus;
    std::vector<uint32_t> pikselit;
};

// An opaque colour of the channels 0..255, and the channels and the alpha of a colour back.
constexpr uint32_t vari(int r, int g, int b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
inline int punainen(uint32_t v) {
    return int(v >> 16 & 0xFF);
}
inline int vihrea(uint32_t v) {
    return int(v >> 8 & 0xFF);
}
inline int sininen(uint32_t v) {
    return int(v & 0xFF);
}
inline int peitto(uint32_t v) {
    return int(v >> 24);
}

// The palette follows the game's own colours: walls 0x000014 (very dark blue), the heads-up fields' light blue
// (16, 223, 248), the trail's pale yellow, the red player and the green goal.
constexpr uint32_t kYoYla = vari(8, 16, 42);   // night blue at the top of the dark backgrounds
constexpr uint32_t kYoAla = vari(16, 38, 68);  // ... and at their bottom
constexpr uint32_t kSeina = vari(0, 0, 20);    // the maze walls' colour in play
constexpr uint32_t kVaaleansininen = vari(16, 223, 248);
constexpr uint32_t kKerma = vari(246, 243, 234);   // the light panels under black texts
constexpr uint32_t kKehys = vari(120, 200, 225);   // the panels' thin border
constexpr uint32_t kVarjo = vari(4, 8, 22);        // shadows under panels and letters
constexpr uint32_t kLattia = vari(250, 250, 246);  // the open floor of the drawn mazes
constexpr uint32_t kJalki = vari(255, 255, 100);
constexpr uint32_t kUkkeli = vari(255, 0, 0);
constexpr uint32_t kMaali = vari(0, 255, 0);

// a + (b - a) * osa / kaikki in each colour channel; the result is opaque.
uint32_t sekoita(uint32_t a, uint32_t b, int osa, int kaikki);
// A picture of the size, every pixel transparent black.
Kuva uusi_kuva(int leveys, int korkeus);
// Sets one pixel; outside the picture nothing happens.
void aseta(Kuva& k, int x, int y, uint32_t v);
// Fills x0 <= x < x1, y0 <= y < y1.
void tayta(Kuva& k, int x0, int y0, int x1, int y1, uint32_t v);
// A rectangle with its corners cut round by r pixels.
void pyorea_laatikko(Kuva& k, int x0, int y0, int x1, int y1, int r, uint32_t v);
