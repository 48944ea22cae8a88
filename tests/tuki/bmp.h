// BMP files in the tests: pictures read back through the project's BMP reader (shots, backgrounds), and files of
// every form the loader takes, made to order for the loader's tests and its fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "gfx/bmp/bmp.h"

// A picture, pixels 0x00RRGGBB, rows top-down.
struct Kuva {
    int leveys = 0;
    int korkeus = 0;
    std::vector<uint32_t> pikselit;
    uint32_t operator()(int x, int y) const {  // 0 outside
        if (x < 0 || y < 0 || x >= leveys || y >= korkeus) {
            return 0;
        }
        return pikselit[static_cast<size_t>(y) * static_cast<size_t>(leveys) + static_cast<size_t>(x)];
    }
};

// A BMP file such as a shot writes; an empty picture when the file is missing or is no picture we read.
inline Kuva lue_bmp(const std::filesystem::path& tiedosto) {
    std::ifstream virta(tiedosto, std::ios::binary);
    const std::vector<uint8_t> tavut{std::istreambuf_iterator<char>(virta), std::istreambuf_iterator<char>()};
    Kuva kuva;
    if (!bmp_mitat(tavut, kuva.leveys, kuva.korkeus)) {
        return Kuva{};
    }
    kuva.pikselit.resize(static_cast<size_t>(kuva.leveys) * static_cast<size_t>(kuva.korkeus));
    return bmp_pura(tavut, kuva.pikselit.data()) ? kuva : Kuva{};
}

// A picture of one colour (0x00RRGGBB) in the form the game writes, so that a screen whose background it is shows
// in a known colour; false when it cannot be written.
inline bool kirjoita_tasainen_bmp(const std::filesystem::path& tiedosto, int leveys, int korkeus, uint32_t vari) {
    const std::vector<uint32_t> pikselit(static_cast<size_t>(leveys) * static_cast<size_t>(korkeus), vari);
    return bmp_tallenna(tiedosto.string(), leveys, korkeus, pikselit.data());
}

// The form of a file to make: any of the depths, either row order, the three header sizes.
struct BmpMuoto {
    int bitit;
    bool ylhaalta;        // top-down rows (negative height)
    uint32_t otsake;      // 40, 108 or 124 bytes of info header
    bool maskit = false;  // 32 bits as bit fields with the masks in the header
};

inline void bmp_kirjoita32(std::vector<uint8_t>& d, size_t i, uint32_t arvo) {
    for (size_t k = 0; k < 4; ++k) {
        d[i + k] = static_cast<uint8_t>(arvo >> (8 * k));
    }
}

// A file of 'w' x 'h' pixels. The palette holds COLORREFs (0x00BBGGRR); 'arvo' gives a palette index for 1, 4
// and 8 bits and a COLORREF for 24 and 32 bits.
inline std::vector<uint8_t> tee_bmp(int w, int h, const BmpMuoto& muoto, const std::vector<uint32_t>& paletti,
                                    const std::function<uint32_t(int, int)>& arvo) {
    const auto bgr = [](uint32_t colorref) {  // the file's blue, green, red from the low byte up
        return (colorref >> 16 & 0xFF) | (colorref & 0xFF00) | (colorref & 0xFF) << 16;
    };
    const size_t rivi = (static_cast<size_t>(w) * static_cast<size_t>(muoto.bitit) + 31) / 32 * 4;
    const size_t alku = 14 + muoto.otsake + 4 * paletti.size();
    std::vector<uint8_t> d(alku + rivi * static_cast<size_t>(h), 0);
    d[0] = 'B';
    d[1] = 'M';
    bmp_kirjoita32(d, 2, static_cast<uint32_t>(d.size()));
    bmp_kirjoita32(d, 10, static_cast<uint32_t>(alku));
    bmp_kirjoita32(d, 14, muoto.otsake);
    bmp_kirjoita32(d, 18, static_cast<uint32_t>(w));
    bmp_kirjoita32(d, 22, static_cast<uint32_t>(muoto.ylhaalta ? -h : h));
    d[26] = 1;
    d[28] = static_cast<uint8_t>(muoto.bitit);
    bmp_kirjoita32(d, 14 + 20, static_cast<uint32_t>(rivi * static_cast<size_t>(h)));
    bmp_kirjoita32(d, 14 + 32, static_cast<uint32_t>(paletti.size()));
    if (muoto.maskit) {
        bmp_kirjoita32(d, 14 + 16, 3);  // BI_BITFIELDS
        bmp_kirjoita32(d, 14 + 40, 0x00FF0000);
        bmp_kirjoita32(d, 14 + 44, 0x0000FF00);
        bmp_kirjoita32(d, 14 + 48, 0x000000FF);
    }
    if (muoto.otsake >= 108) {
        bmp_kirjoita32(d, 14 + 56, 0x73524742);  // sRGB colour space
    }
    if (muoto.otsake >= 124) {
        bmp_kirjoita32(d, 14 + 108, 4);  // rendering intent: pictures
    }
    for (size_t i = 0; i < paletti.size(); ++i) {
        bmp_kirjoita32(d, 14 + muoto.otsake + 4 * i, bgr(paletti[i]));
    }
    for (int y = 0; y < h; ++y) {
        const size_t tiedoston_rivi = static_cast<size_t>(muoto.ylhaalta ? y : h - 1 - y);
        uint8_t* r = d.data() + alku + tiedoston_rivi * rivi;
        for (int x = 0; x < w; ++x) {
            const uint32_t a = arvo(x, y);
            const size_t bitti = static_cast<size_t>(x) * static_cast<size_t>(muoto.bitit);
            if (muoto.bitit < 8) {
                r[bitti / 8] |= static_cast<uint8_t>(a << (8 - muoto.bitit - bitti % 8));
            } else if (muoto.bitit == 8) {
                r[x] = static_cast<uint8_t>(a);
            } else {
                const uint32_t p = bgr(a);
                for (size_t k = 0; k < 3; ++k) {
                    r[bitti / 8 + k] = static_cast<uint8_t>(p >> (8 * k));
                }
            }
        }
    }
    return d;
}
