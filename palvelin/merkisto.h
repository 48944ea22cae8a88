// The game's names are Windows-1252 bytes; the API speaks UTF-8. Both ways.
#pragma once

#include <string>
#include <string_view>

// Every byte has its character (0x81, 0x8D, 0x8F, 0x90 and 0x9D, unassigned in Windows-1252, as U+0081 ...).
std::string palvelin_utf8(std::string_view cp1252);
// False for text that is not UTF-8 or holds a character Windows-1252 has not.
bool palvelin_cp1252(std::string_view utf8, std::string& cp1252);
