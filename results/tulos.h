// Results: the record, its time text and checksum, the result files and the total-time merge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Why a result did not go into its list, as the player is told it; tallennettu when it did.
enum class Syy {
    tallennettu,
    kansio,       // the folder takes no file from the player (no permission, read-only, missing), or will not let the
                  // player replace the list or a file of the list's
    levy_taynna,  // the disk, or the player's share of it, is full
    varattu,      // another game held the list for longer than a save waits
    tiedosto      // the list cannot be used as it is (something other than a file, unreadable, too large, damaged past
                  // what its backups may hold), or the disk failed
};

// One result: the player's name as typed (Windows-1252 bytes) and the game's time in milliseconds.
struct Tulos {
    std::string nimi;
    uint32_t aika = 0;
};

// Every file function below works on the result file named tiedosto (as the game knows it, relative to the working
// folder) of the mode numbered muoto (1..kPelimuotoja), and both go into the checksums of its records: a record
// counts only in the file, and under the number, it was written for.

// The time text of a record: minutes (as many digits as they take), seconds and milliseconds, as "1:05,432".
std::string aika2string(uint32_t ms);
// The record's checksum text, four capital letters, a dash and four more ("PCPC-AADA"). The file name's case does
// not count; any number is taken as muoto.
std::string laskeTarkiste(Tulos tulos, std::string tiedosto, uint32_t muoto);
// Replaces the file's records with lista, as paivita_tiedostoa does; a file that must be left as it is stays so,
// without a word.
void kirjoitaTiedostoon(std::string tiedosto, uint32_t muoto, const std::vector<Tulos>& lista);
// Appends the file's records whose checksums match to lista, in file order, up to where the reading stops (an empty
// name line, a time that is no number, the end); a missing or unreadable file adds nothing.
void lueTiedostosta(std::string tiedosto, uint32_t muoto, std::vector<Tulos>& lista);
// The total-time merge of one more file into lista: the first entry of each name adds the time of the name's first
// valid record in the file; every other entry goes (the names the file lacks, and later entries of a name), and the
// rest keep their order. Times wrap modulo 2^32.
void lueTiedostostaTaydentaen(std::string tiedosto, uint32_t muoto, std::vector<Tulos>& lista);

// Reads the file, lets muuta change its list and writes the list back, holding the file's lock all the while, so two
// games saving at once keep both results. The reason when nothing was stored: the name stands for something that
// must be left as it is (not a regular file, a file that cannot be read whole or written, another user's link), the
// lock was not had in time, or the writing failed; the file is then as it was.
Syy paivita_tiedostoa(std::string tiedosto, uint32_t muoto, const std::function<void(std::vector<Tulos>&)>& muuta);
