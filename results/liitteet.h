// Files kept beside a result list (the replays of its records), under the same folder rules as the lists: written
// through a temporary of their own, only ever replacing or removing a regular file of the player's, never a link.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// Holding the lock of the list tiedosto (as the game knows it, where the player's own links lead), hands tee the
// list's bytes, so that files beside it change in the same turn as its saves. False, and tee not run, when the list
// cannot be read whole or its lock is not had within odotus.
bool liite_listan_vuorossa(const std::string& tiedosto, std::chrono::milliseconds odotus,
                           const std::function<void(const std::string& listan_tavut)>& tee);

// Puts tavut at polku, called in its list's turn: where nothing is, through a temporary of its own, or over a regular
// file of the player's own that holds other bytes, keeping its bits. A file that already holds them is left as it is;
// anything else there (a folder, a link, another user's file, one that cannot be read or is over raja bytes) stays,
// and true only when polku holds tavut afterwards.
bool liite_kirjoita(const std::string& polku, const std::string& tavut, size_t raja);

// The bytes of the regular file polku, at most raja of them; false for anything else (a link, a folder, missing).
bool liite_lue(const std::string& polku, size_t raja, std::string& tavut);

// Removes, in the folder kansio ("" for the working folder, otherwise ending in its separator), the regular files of
// the player's own whose names poistettava picks; a link, a folder or another user's file stays whatever its name.
void liite_poista(const std::string& kansio, const std::function<bool(const std::string& nimi)>& poistettava);
