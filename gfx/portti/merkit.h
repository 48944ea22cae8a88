// The game's characters and UTF-8: typed text (SDL's text input, the scenario scripts) to Windows-1252 bytes, and the
// game's bytes (names, the modes' texts) back to UTF-8 for a terminal or the network.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Windows-1252 byte of a Unicode code point, or -1 when the code page has no such character.
int merkki_1252(uint32_t koodi);

// Every character of 'utf8' that Windows-1252 has, as its byte; other characters and malformed bytes are
// dropped, and decoding picks up again at the next byte that can start a character.
std::string merkit_1252(std::string_view utf8);

// Windows-1252 bytes as UTF-8. Every byte has its character: the five the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) are taken as the control characters of the same number.
std::string merkit_utf8(std::string_view cp1252);
