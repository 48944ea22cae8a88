// The game's picture on a window of any size: where it goes (as large as fits, centred) and the scaling that keeps
// its pixels sharp at any factor, for every build that shows the picture in a window of its own.
#pragma once

#include <cstdint>
#include <vector>

struct Alue {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sijoitus {
    int kerroin = 0;  // the whole factor the picture is shown at; 0 where the factor is not whole
    Alue alue;        // where the picture goes on the surface; the rest is black
};

// For a picture of kuva_w x kuva_h on a surface of pinta_w x pinta_h pixels: as large as fits with its shape kept,
// centred. 1920 x 1080 shows an 800 x 600 picture at 1.8 times, 1440 x 1080.
Sijoitus skaala_sijoita(int kuva_w, int kuva_h, int pinta_w, int pinta_h);

// Scales pictures of one size to another, pixel art kept sharp: each pixel of the result is the picture's average
// over the area the pixel covers, as if the picture were first enlarged by the next whole factor, pixel by pixel,
// and then smoothed down. At a whole factor that is the plain enlargement; at 1.8 times every picture pixel still
// has the same width and height, and only a line of pixels along its edges blends with its neighbour. The result
// of the last picture is kept, and only the part where a new picture differs is scaled again.
class Skaalain {
  public:
    // Scales kuva (leveys x korkeus pixels, 0x00RRGGBB, row after row) to kohde_w x kohde_h; returns the rectangle
    // of the result that changed: the whole of it the first time and after a change of either size.
    Alue skaalaa(const uint32_t* kuva, int leveys, int korkeus, int kohde_w, int kohde_h);
    // The result, kohde_w x kohde_h pixels, 0x00RRGGBB, row after row.
    const std::vector<uint32_t>& tulos() const { return tulos_; }

  private:
    // For each result pixel along one axis: the first picture pixel it covers, how many, and their weights; a
    // picture pixel weighs the length it shares with the result pixel, and the weights of one add up to the
    // picture's length along the axis.
    struct Akseli {
        std::vector<int> alku, maara, painokohta;
        std::vector<uint32_t> painot;
        uint32_t summa = 0;
        void laske(int lahde, int kohde);
        // The result pixels [a, b) whose picture pixels meet [ensimmainen, viimeinen].
        void kattavat(int ensimmainen, int viimeinen, int& a, int& b) const;
    };
    void skaalaa_alue(const uint32_t* kuva, int leveys, const Alue& alue);

    std::vector<uint32_t> edellinen_, tulos_;
    int leveys_ = 0, korkeus_ = 0, kohde_w_ = 0, kohde_h_ = 0;
    Akseli x_, y_;
};
