// The result files' folder as the game may use it, the same rules on Linux and on Windows: only regular files are
// read or replaced, nothing blocks, another user's link is never followed, and saves into one file take turns.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/tulos.h"

// Far beyond any real list (a record takes some twenty bytes); a larger file is taken as one that cannot be read.
constexpr size_t kSuurinTulostiedosto = size_t{64} << 20;

// How long a save waits for another game's turn at the list. A save of even a long list is over well within this;
// past it the result is kept to be stored later rather than the game left waiting.
constexpr auto kLukonOdotus = std::chrono::milliseconds(2000);

// Called after a temporary has been written and flushed, before it is put in the target's place; returning false
// fails the save there. Tests set it to stand in for a crash or a full disk; the game leaves it empty.
extern bool (*tallennus_ennen_vaihtoa)(const std::string& valiaikainen, const std::string& kohde);

// What a name in the folder gave.
enum class Levytila {
    puuttuu,    // nothing by that name: a save may make the file
    luettu,     // a regular file, read whole
    koskematon  // something that must be left as it is: not a regular file, unreadable, too large, or (for a
                // save) not writable; it reads as no records and takes no save
};

// A file's bytes and its permission bits, which a save gives the file that replaces it (0: a new file, which gets
// the folder's usual bits), and whether it is the player's own: only such a file can be one of the player's backups.
struct Levylta {
    Levytila tila = Levytila::puuttuu;
    std::string tavut;
    uint32_t oikeudet = 0;
    bool oma = false;  // the player owns it (on Windows: its owner is the player, or the file system keeps no owners)
};

// Where the bytes named nimi really lie: the name itself, or the end of the player's own links to a file elsewhere.
// Empty when a link of another user lies on the way (such a link is never followed) or the links go round.
std::string levy_kohde(const std::string& nimi);

// What a name stands for, without reading the file: whether it is a regular file of the player's own (never a link
// or a folder), its permission bits and its length.
struct Levytiedot {
    bool oma_tiedosto = false;
    uint32_t oikeudet = 0;
    uint64_t koko = 0;
};
Levytiedot levy_tiedot(const std::string& polku);

// Reads a regular file whole, at most raja bytes, without ever waiting on what the name stands for. With
// kirjoitettava, a file the player may not write (a read-only one, root included) counts as koskematon.
Levylta levy_lue(const std::string& polku, bool kirjoitettava, size_t raja = kSuurinTulostiedosto);

// Whether a save could put a new file in polku's place now: the folder takes new files and lets the player replace
// what stands at polku (in a sticky folder only the player's own file, unless the folder is the player's; on
// Windows not a file that another program holds without letting it go). Asked before a backup is made, so that no
// backup is made of a list that cannot then be replaced.
bool levy_voi_korvata(const std::string& polku);

// What follows "<polku's own name>." in the names of polku's folder that begin so ("bak", "2.bak", "lock"...),
// whatever they stand for; on Windows the case of the letters aside.
std::vector<std::string> levy_jatkeet(const std::string& polku);

// Runs tee holding the exclusive lock of the result file polku and gives its answer. A lock not had within odotus
// means tee does not run (varattu), never a hang; a lock that cannot be had at all gives its reason at once.
Syy levy_lukittuna(const std::string& polku, std::chrono::milliseconds odotus, const std::function<Syy()>& tee);

// Writes sisalto into a temporary of its own beside paikka (made exclusively, never through a link), pushes it to
// the disk and then puts it in paikka's place: over an existing file with korvaa, otherwise only where nothing is.
// The file gets the bits oikeudet (0: a new file's usual bits). The temporary is gone afterwards; the reason when
// paikka did not get the bytes.
Syy levy_tallenna(const std::string& paikka, const std::string& sisalto, bool korvaa, uint32_t oikeudet);

// Removes the temporaries that a game killed in the middle of a save left beside polku or its backups. Called
// holding polku's lock: every save into polku holds it, so no temporary found then is still being written.
void levy_siivoa(const std::string& polku);

// Whether a name in polku's folder is one of the temporaries of polku's saves: "<polku>.tmp" of older games, or
// "<polku>.<process>-<n>.tmp" and the same for a backup, "<polku>.bak.<process>-<n>.tmp", "<polku>.<k>.bak.<...>".
bool levy_on_valiaikainen(const std::string& tiedostonimi, const std::string& nimi);
