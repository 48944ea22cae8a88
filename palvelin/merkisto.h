// The game's names are Windows-1252 bytes; the API speaks UTF-8. From UTF-8 here, strictly; the other way is the
// game's own merkit_utf8 (gfx/portti/merkit.h).
#pragma once

#include <string>
#include <string_view>

// False for text that is not UTF-8 or holds a character Windows-1252 has not.
bool palvelin_cp1252(std::string_view utf8, std::string& cp1252);
