// Crash-safe replacement of a result file: the old bytes or the new ones are there at every moment, and a file
// whose reading would lose records is kept first in a backup of its own.
#pragma once

#include <cstdint>
#include <string>

#include "results/tulos.h"

// Keeps the bytes of a result file that is about to be replaced in a backup beside it: "<polku>.bak", "<polku>.2.bak"
// and so on, each new one numbered above the player's others and none ever replaced, so no damaged file's records are
// lost for good. Bytes that one of the player's own backups already holds get no new one; another user's file, or
// one that others may write, is never taken for such a backup. At most ten of the player's backups are kept: to make
// room, the oldest whose every record is also in tavut or in a newer backup goes, once the new one is written. The
// reason when no backup was written: polku could not then be replaced (asked first), there was no room within the
// bound (every backup holds records kept nowhere else), or the writing failed.
Syy varmuuskopioi(const std::string& polku, const std::string& tavut, uint32_t oikeudet);
