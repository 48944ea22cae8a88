// Results: the record, its time text and checksum, the result files and the total-time merge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Tulos {
    std::string nimi;
    uint32_t aika = 0;
};

std::string aika2string(uint32_t ms);
std::string laskeTarkiste(Tulos tulos, std::string tiedosto, uint32_t muoto);
void kirjoitaTiedostoon(std::string tiedosto, uint32_t muoto, const std::vector<Tulos>& lista);
void lueTiedostosta(std::string tiedosto, uint32_t muoto, std::vector<Tulos>& lista);
void lueTiedostostaTaydentaen(std::string tiedosto, uint32_t muoto, std::vector<Tulos>& lista);

// Reads the file, lets muuta change its list and writes the list back, holding the file's lock all the while, so two
// games saving at once keep both results. False when nothing was stored: the name stands for something that must
// be left as it is (not a regular file, a file that cannot be read whole or written, another user's link), the lock
// was not had in time, or the writing failed; the file is then as it was.
bool paivitaTiedostoa(std::string tiedosto, uint32_t muoto, const std::function<void(std::vector<Tulos>&)>& muuta);
