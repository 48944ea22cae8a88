// The system calls under the result files' folder, one set for Linux and one for Windows (levy_posix.cpp,
// levy_win32.cpp): levy.cpp builds the same lock, save and clean-up on both out of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What making and writing a file of its own gave.
enum class Uusi {
    kirjoitettu,  // made, written whole, pushed to the disk and closed
    kesken,       // made, but not all of it reached the disk: the file is there and must be removed
    varattu,      // something had the name already: nothing was made
    ei_tehty      // nothing can be made by that name (no folder, no permission): nothing was made
};

// What one try at a lock file gave.
enum class Lukitus {
    saatu,    // the lock was had: the work ran holding it, and it is let go again
    varattu,  // another game holds it, or is making or removing the lock file just now: worth another try
    mahdoton  // no lock can be had there, however long one waits (no folder, something else by the name)
};

// Tries once to take the lock file lukko, without waiting: it is made where there is none, never through a link.
// Holding the lock, runs tee and puts its answer in tehty, and lets the lock go before returning.
Lukitus levy_lukitse(const std::string& lukko, const std::function<bool()>& tee, bool& tehty);

// The game's process id: two games running at once never put the same number in a temporary's name.
uint32_t levy_prosessi();

// Makes the file nimi where nothing is (never over anything, never through a link), writes tavut into it, pushes
// them to the disk and closes it. The file has the bits oikeudet before its first byte (0: a new file's usual bits);
// Windows has no such bits and ignores them.
Uusi levy_kirjoita_uusi(const std::string& nimi, const std::string& tavut, uint32_t oikeudet);

// Puts the written file valiaikainen in paikka's place, so that paikka holds its old bytes or all the new ones at every
// moment: over an existing file with korvaa, otherwise only where nothing is. The new name is pushed to the disk as
// well. False when valiaikainen did not move; it is then the caller's to remove.
bool levy_siirra(const std::string& valiaikainen, const std::string& paikka, bool korvaa);

// Removes the file nimi; what cannot be removed stays without a word.
void levy_poista(const std::string& nimi);

// Removes the regular files beside polku, in its folder, whose names poistettava picks; a link, a folder or a device
// stays whatever its name. poistettava is given polku's own name and the file's, both without the folder, and picks
// only names that begin with polku's own name and a dot: Windows lists no others.
void levy_poista_kansiosta(const std::string& polku,
                           bool (*poistettava)(const std::string& oma, const std::string& nimi));
