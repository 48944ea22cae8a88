// Windows-1252 and UTF-8, the one place that turns the game's bytes into Unicode and back: typed text into the
// window, names into the server's JSON and back, the runner's report. It needs nothing else and any layer may use it.
//
// The one rule: the code page's table as browsers decode windows-1252. Every byte has its character, and every such
// character its byte: 0x80-0x9F are the euro, the quotes and the other letters of the code page, and the five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same number. So a name
// read from a result file, whatever its bytes, comes back from UTF-8 byte for byte. What a person types or reads is
// another matter: merkisto_1252 drops every C1 control, those five included, as no text a person types holds one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Windows-1252 byte of a Unicode code point, or -1 when the table has none.
int merkisto_tavu(uint32_t koodi);

// Windows-1252 bytes as UTF-8, every byte by the table.
std::string merkisto_utf8(std::string_view cp1252);

// The bytes of UTF-8 text, strictly: none for text that is not UTF-8 (cut short, overlong, a surrogate, beyond
// U+10FFFF) or holds a character outside the table.
std::optional<std::string> merkisto_1252_tiukasti(std::string_view utf8);

// Text a person typed or is to read, leniently: every character the code page shows, as its byte; the C1 controls,
// characters the code page lacks and malformed bytes are dropped, and decoding picks up again at the next byte that
// can start a character.
std::string merkisto_1252(std::string_view utf8);
