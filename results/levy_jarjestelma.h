// The system calls under the result files' folder, one set for Linux and one for Windows (levy_posix.cpp,
// levy_win32.cpp): levy.cpp builds the same lock, save and clean-up on both out of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/levy.h"

// What making and writing a file of its own gave.
enum class Uusi {
    kirjoitettu,  // made, written whole, pushed to the disk and closed
    kesken,       // made, but not all of it reached the disk: the file is there and must be removed
    varattu,      // something had the name already: nothing was made
    ei_tehty      // nothing can be made by that name (no folder, no permission): nothing was made
};

// What one try at a file's lock gave.
enum class Lukitus {
    saatu,    // the lock was had: the work ran holding it, and it is let go again
    varattu,  // another game holds it, or the file was just replaced: worth another try
    mahdoton  // no lock can be had there, however long one waits (no folder, something else by the name): why is
              // levy_virheen_syy's
};

// Tries once to take the exclusive lock of the result file polku, without waiting, never through a link; holding it,
// runs tee and lets the lock go before returning. On Linux the lock is the list's own (an empty list is made where
// there is none, as the save would make it), so no other file by another name can stand in the way; on Windows it is
// the lock file "<polku>.lock", which goes when its last holder lets it go.
Lukitus levy_lukitse(const std::string& polku, const std::function<void()>& tee);

// Why the last system call of this thread that failed did so, as the player is told it: a full disk or quota, a
// folder or file the player may not write, or anything else (an I/O error, something other than a file).
Syy levy_virheen_syy();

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

// Removes the file nimi; true when this call removed it (false when it was gone already, or cannot be removed).
bool levy_poista(const std::string& nimi);

// The names of the regular files in the folder kansio, without the folder; none when it cannot be listed.
std::vector<std::string> levy_kansion_tiedostot(const std::string& kansio);

// The folder alikansio of the player's own data for the game, with luo made for the player alone where it is missing:
// in
// "$XDG_DATA_HOME/rimputin" (by default "~/.local/share/rimputin") on Linux, in "rimputin" of the user's local
// application data on Windows, in the page's own store in the browser. Empty when there is none to be had, or when
// what stands there is not the player's own folder.
std::string levy_oma_kansio(const std::string& alikansio, bool luo);

// The working folder's whole path, so that a file in it can be found again from any other folder.
std::string levy_tyokansio();

// Removes the regular files beside polku, in its folder, whose names poistettava picks; a link, a folder or a device
// stays whatever its name. poistettava is given polku's own name and the file's, both without the folder, and picks
// only names that begin with polku's own name and a dot: Windows lists no others.
void levy_poista_kansiosta(const std::string& polku,
                           bool (*poistettava)(const std::string& oma, const std::string& nimi));
