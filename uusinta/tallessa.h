// The replays kept beside the result files: one for each of the first ten records of a list, in the working folder
// with the lists, written at the end of a game in the same turn of the list's lock as its save, and found again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "results/tulos.h"

// The records of a list, counted from its start, that keep their replays.
constexpr size_t kTallessaEnintaan = 10;

// The name of the replay file of the record tulos of the list tiedosto of mode muoto: the list's name without its
// ending, a dash, the record's checksum and ".rim", in the list's folder ("Sokkelo1.top", "PCPC-AADA" ->
// "Sokkelo1-PCPC-AADA.rim"). Two records of one list share a name only when they are equal (or, rarely, their
// checksums are), and a replay is taken for a record only when it claims exactly that record.
std::string uusinta_tiedostonimi(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos);

// The end of a game whose record tulos has just been stored in the list tiedosto of mode muoto, in the same turn:
// holding the list's lock, the replay tavut (which must claim exactly that record) is written beside the list when
// the record is among the list's first ten, and the list's replay files whose records are no longer among them are
// removed. Only regular files of the player's own are replaced or removed, never a link or a folder; whatever fails
// leaves the rest as it was, and the list itself is only read. True when the replay is beside the list afterwards.
bool uusinta_talleta(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos, const std::string& tavut);

// The kept replay of the best record of the list tiedosto of mode muoto that has one: the first record in list order
// whose replay file is a regular file of at most kUusinnanKokoEnintaan bytes that checks out to exactly that record.
// Empty when no record has one.
std::string uusinta_paras(const std::string& tiedosto, uint32_t muoto);
