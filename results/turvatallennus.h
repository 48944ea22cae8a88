// Crash-safe replacement of a result file: the old bytes or the new ones are there at every moment, and a file
// whose reading would lose records is kept first in a backup of its own.
#pragma once

#include <cstdint>
#include <string>

// Keeps the bytes of a result file that is about to be replaced in a backup beside it: "<polku>.bak", then
// "<polku>.2.bak", "<polku>.3.bak" and so on, none ever replaced, so no damaged file's records are lost for good.
// Bytes that one of the player's own backups already holds get no new one; another user's file, or one that others
// may write, is never taken for such a backup. False when no backup could be written, or when polku could not then
// be replaced, which is asked first: then nothing is written.
bool varmuuskopioi(const std::string& polku, const std::string& tavut, uint32_t oikeudet);

// Called after a temporary has been written and flushed, before it is put in the target's place; returning false
// fails the save there. Tests set it to stand in for a crash or a full disk; the game leaves it empty.
extern bool (*tallennus_ennen_vaihtoa)(const std::string& valiaikainen, const std::string& kohde);
