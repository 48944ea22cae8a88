// The system calls under the result files' folder, one set for Linux and one for Windows (levy_posix.cpp,
// levy_win32.cpp): levy.cpp builds the same save on both out of them.
#pragma once

#include <cstdint>
#include <string>

// What making and writing a file of its own gave.
enum class Uusi {
    kirjoitettu,  // made, written whole, pushed to the disk and closed
    kesken,       // made, but not all of it reached the disk: the file is there and must be removed
    varattu,      // something had the name already: nothing was made
    ei_tehty      // nothing can be made by that name (no folder, no permission): nothing was made
};

// The game's process id: two games running at once never put the same number in a temporary's name.
uint32_t levy_prosessi();

// Makes the file nimi where nothing is (never over anything, never through a link), writes tavut into it, pushes
// them to the disk and closes it. The file gets the bits oikeudet from the start (0: a new file's usual bits);
// Windows has no such bits and ignores them.
Uusi levy_kirjoita_uusi(const std::string& nimi, const std::string& tavut, uint32_t oikeudet);

// Puts the written file valiaikainen in paikka's place as one step, for good: over an existing file with korvaa,
// otherwise only where nothing is. Once true, paikka holds the bytes even if the machine goes down; on false
// valiaikainen is left to the caller.
bool levy_siirra(const std::string& valiaikainen, const std::string& paikka, bool korvaa);

// Removes the file nimi; what cannot be removed stays without a word.
void levy_poista(const std::string& nimi);
