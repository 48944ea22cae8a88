// The name entry's letter row for a gamepad player: the letters of a name to pick with the d-pad and type with A.
#pragma once

#include <string>

// What A does on a cell of the row that types no letter: it deletes the last letter, or accepts the name.
inline constexpr int kKirjainriviPyyhi = -1;
inline constexpr int kKirjainriviValmis = -2;

// The name entry opens: the row shows at once when 'nakyy' (a gamepad opened it), else only once a gamepad key
// comes; the highlight starts on the first letter.
void kirjainrivi_alkuun(bool nakyy);
bool kirjainrivi_nakyy();
void kirjainrivi_nayta();
// Moves the highlight one cell along its row (dx -1 or 1) or to the nearest cell of the row above or below (dy),
// around at either end.
void kirjainrivi_siirra(int dx, int dy);
// The highlighted cell: the Windows-1252 byte it types, or kKirjainriviPyyhi or kKirjainriviValmis.
int kirjainrivi_valittu();
// The row on its own panel below the name, when it shows, into the game's buffer.
void piirra_kirjainrivi();
