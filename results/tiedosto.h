// Inside the result files: whole-file bytes in and out, and the record parser both readers share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "results/tulos.h"

// The bytes of a result file as the lists read it: false (and nothing) when the name stands for no regular file that
// can be read whole, or for a link of another user.
bool lue_tavut(const std::string& tiedosto, std::string& tavut);
// lueTiedostosta on bytes already read: appends the valid records in the bytes of the file tiedosto of mode muoto to
// the list; true when they read cleanly through.
bool lisaa_tavuista(const std::string& tavut, const std::string& tiedosto, uint32_t muoto, std::vector<Tulos>& lista);
// The total-time merge of one more file's bytes: lueTiedostostaTaydentaen without the reading.
void taydenna_tavuista(const std::string& tavut, const std::string& tiedosto, uint32_t muoto,
                       std::vector<Tulos>& lista);
// Parses the bytes of the file named tiedosto of mode muoto (the checksums count both) and hands each
// record whose checksum matches to hyvaksy, if given, in file order. True when the file was read cleanly through:
// every record matched and the reading went on to the file's end.
bool lue_tietueet(const std::string& tavut, const std::string& tiedosto, uint32_t muoto,
                  const std::function<void(std::string_view nimi, uint32_t aika)>& hyvaksy);

// The two halves of a save into the result file tiedosto of mode muoto, whose bytes lie at kohde (where the player's
// own links lead), for a caller that holds kohde's lock (levy_lukittuna). The first reads the file again inside the
// lock, so a result another game stored a moment ago is in the list, and gives the file's bits. When the old bytes
// hold anything their reading would not keep (a record with a wrong checksum, or bytes after the point where reading
// stopped), they are first kept in a backup, so a damaged record cannot silently take the good ones after it along;
// if that backup cannot be made, the list must not be stored. The second writes the list in the file's place.
Syy lue_lukittuna(const std::string& kohde, const std::string& tiedosto, uint32_t muoto, std::vector<Tulos>& lista,
                  uint32_t& oikeudet);
Syy kirjoita_lukittuna(const std::string& kohde, const std::string& tiedosto, uint32_t muoto,
                       const std::vector<Tulos>& lista, uint32_t oikeudet);

// The bytes of the result file tiedosto of mode muoto holding lista: three CR LF lines per record, the name, the
// time and the checksum.
std::string muotoile_tietueet(const std::string& tiedosto, uint32_t muoto, const std::vector<Tulos>& lista);
