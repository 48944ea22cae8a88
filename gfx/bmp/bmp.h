// BMP files: checking and reading the forms the game takes as pictures, and writing the one form it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The largest side of a picture taken; wider or taller ones are refused as damaged.
constexpr int kBmpSuurinSivu = 16384;

// Whether a whole file is a picture we read: uncompressed, 1, 4, 8, 24 or 32 bits per pixel (32 bits also
// with bit fields in the ordinary byte order), a palette no longer than its depth allows, and every header
// field and all the pixels inside the file. Gives the picture's size when it is.
bool bmp_mitat(std::span<const uint8_t> tiedosto, int& leveys, int& korkeus);

// The pixels of a file bmp_mitat took, as 0x00RRGGBB rows top row first, into 'leveys' x 'korkeus' values.
// False when a palette picture uses a colour past the end of its palette; the pixels are then partly written.
bool bmp_pura(std::span<const uint8_t> tiedosto, uint32_t* pikselit);

// Pixels 0x00RRGGBB, rows top-down, as a 24-bit bottom-up BMP (rows of blue, green, red, padded to four
// bytes; 2835 pixels per metre, 72 dpi), over any file of that name. False when the file cannot be written whole.
bool bmp_tallenna(const std::string& tiedosto, int leveys, int korkeus, const uint32_t* pikselit);
