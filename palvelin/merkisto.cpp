// Windows-1252 <-> UTF-8: the 32 characters of 0x80 ... 0x9F from a table, the rest as Latin-1.
#include "palvelin/merkisto.h"

#include <cstdint>

namespace {

constexpr uint16_t kVali[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// The byte of a code point, or -1 when Windows-1252 has none.
int tavuksi(uint32_t koodi) {
    // A linear search of the 32 entries: a match at index i gives the byte 0x80 + i, so the
    // table's order is the byte order. It runs before the Latin-1 test, so an entry there is found
    // here first.
    for (int i = 0; i < 32; ++i) {
        if (kVali[i] == koodi) {
            return 0x80 + i;
        }
    }
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte, so U+00E9 becomes 0xE9; the
    // code points 0x80 ... 0x9F are reached only through the table.
    if (koodi < 0x80 || (koodi >= 0xA0 && koodi <= 0xFF)) {
        return static_cast<int>(koodi);
    }
    return -1;
}

}  // namespace

bool palvelin_cp1252(std::string_view utf8, std::string& cp1252) {
    // Cleared first, so a false return leaves in it the bytes of the characters converted before
    // the bad one.
    cp1252.clear();
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        // The lead byte gives the length: 1 for ASCII, 2 for 110xxxxx, 3 for 1110xxxx.
        // Continuation bytes and four-byte leads give 0 and are refused, since no code point above
        // U+FFFF has a byte.
        const size_t pituus = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        if (pituus == 0 || i + pituus > utf8.size()) {
            return false;
        }
        uint32_t koodi = pituus == 1 ? b : pituus == 2 ? (b & 0x1Fu) : (b & 0x0Fu);
        for (size_t j = 1; j < pituus; ++j) {
            const uint8_t jatko = static_cast<uint8_t>(utf8[i + j]);
            if ((jatko & 0xC0) != 0x80) {
                return false;
            }
            // Six bits from each continuation byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            koodi = (koodi << 6) | (jatko & 0x3Fu);
        }
        // Overlong forms and surrogates are not UTF-8.
        if ((pituus == 2 && koodi < 0x80) || (pituus == 3 && (koodi < 0x800 || (koodi >= 0xD800 && koodi < 0xE000)))) {
            return false;
        }
        const int tavu = tavuksi(koodi);
        if (tavu < 0) {
            return false;
        }
        cp1252 += static_cast<char>(tavu);
        i += pituus;
    }
    return true;
}
