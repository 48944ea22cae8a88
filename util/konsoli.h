// Console helpers for text programs; the game itself never calls them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// Asks for a number on standard input until one from alaraja to ylaraja, both included, is given; the prompt
// 'kehote' is shown before every try and an error line after a number outside the range. A line counts by the
// number at its start ("5 kpl" is 5). With 'oletus' an empty or blank line gives ylaraja. When the input ends
// without an accepted number the answer is alaraja.
uint32_t kysyluku(std::string kehote, uint32_t alaraja, uint32_t ylaraja, bool oletus = true);
void tyhjennaruutu();  // clears the console: "cls" on Windows, the terminal's clear sequence elsewhere
void tauko();          // waits for a key: "pause" on Windows; elsewhere for a line (Enter)
// The current local date and time as ctime gives it ("Wed Jun 30 21:49:08 1993\n", line break included), or
// empty when the time cannot be shown.
std::string haeAika();

// The same prompt on given streams (the tests use string streams).
uint32_t kysyluku(std::istream& sisaan, std::ostream& ulos, std::string kehote, uint32_t alaraja, uint32_t ylaraja,
                  bool oletus = true);
