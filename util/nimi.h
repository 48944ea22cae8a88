// Players' names as the game shows them, on the game's Windows-1252 bytes: which names are refused, a name tidied
// for showing, and the key under which names that look the same are one name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The longest name, in bytes (characters of the code page): what the name entry lets a player type
// (kNimenPituus in shell/nappaimisto.cpp) and a replay holds (kNimenPituusEnintaan in uusinta/uusinta.h).
constexpr size_t kPisinNimi = 16;

// Why the name is refused, or none when it is fine: nothing left after nimi_siisti, longer than
// kPisinNimi after it, or a byte that shows nothing: a C0 control, DEL, a soft hyphen or one of the five
// C1 controls the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<std::string> nimi_virhe(std::string_view cp1252);

// The name without the spaces and no-break spaces (0xA0) before and after it.
std::string nimi_siisti(std::string_view cp1252);

// The key two names share when they look the same: nimi_siisti's name, a no-break space as a space, every letter in
// lower case and without its accent (Ä, å, à → a; Ø → o; ß → ss; Æ → ae; Œ → oe; Þ → th; Ð → d; ƒ → f), so that
// "Äijä", " äijä" and "AIJA" are one. Other bytes stay as they are.
std::string nimi_avain(std::string_view cp1252);
