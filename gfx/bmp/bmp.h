// BMP files: checking and reading the forms the game takes as pictures, and writing the one form it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The longest side of a picture taken; a wider or taller one is taken as no picture. The game's pictures are 800 x
// 600: a picture of at most 4096 x 4096 takes at most 64 MB decoded and loads in a fraction of a second, so a
// mistaken or planted huge background cannot hold the start up for long or take the machine's memory.
constexpr int kBmpSuurinSivu = 4096;

// The longest start of a file that bmp_otsake looks at: the file header and the longest info header.
constexpr size_t kBmpOtsakkeenPituus = 14 + 124;

// What a picture's headers say of it.
struct BmpOtsake {
    int leveys = 0;
    int korkeus = 0;      // rows, whichever way they run
    uint64_t pituus = 0;  // bytes from the file's start to the end of its last row when the pixels are uncompressed
};

// The size of the picture whose file begins with alku (its first kBmpOtsakkeenPituus bytes, or all of a shorter
// file), from the headers Windows reads: the short one of 12 bytes with 16-bit sides, and those of 16 to 124
// bytes. False when alku begins no such header, or when a side is 0 or longer than kBmpSuurinSivu: only the
// headers are needed to refuse a picture too large to take.
bool bmp_otsake(std::span<const uint8_t> alku, BmpOtsake& otsake);

// Whether a whole file is a picture we read: uncompressed, 1, 4, 8, 24 or 32 bits per pixel (32 bits also
// with bit fields in the ordinary byte order), no side longer than kBmpSuurinSivu, a palette no longer than its
// depth allows, and every header field and all the pixels inside the file. Gives the picture's size when it is.
bool bmp_mitat(std::span<const uint8_t> tiedosto, int& leveys, int& korkeus);

// The pixels of a file bmp_mitat took, as 0x00RRGGBB rows top row first, into 'leveys' x 'korkeus' values.
// False when a palette picture uses a colour past the end of its palette; the pixels are then partly written.
bool bmp_pura(std::span<const uint8_t> tiedosto, uint32_t* pikselit);

// The same picture by palette, when it has at most 256 colours: each pixel's index into 'paletti' (0x00RRGGBB, the
// colours in the order they first come), rows as bmp_pura's, into 'leveys' x 'korkeus' bytes. False when it has
// more colours or bmp_pura would fail; 'paletti' is then left as it was and the indices partly written.
bool bmp_pura_paletiksi(std::span<const uint8_t> tiedosto, uint8_t* indeksit, std::vector<uint32_t>& paletti);

// Pixels 0x00RRGGBB, rows top-down, as a 24-bit bottom-up BMP (rows of blue, green, red, padded to four
// bytes; 2835 pixels per metre, 72 dpi), over any file of that name. False when the file cannot be written whole.
bool bmp_tallenna(const std::string& tiedosto, int leveys, int korkeus, const uint32_t* pikselit);
