// The parts of the record checksum: open to tests, so a wrong letter can be traced to its step, and to the
// readers, which take the file's part once per file instead of once per record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/tulos.h"

// The accumulator after the fourteen time steps alone.
uint32_t tarkiste_aikaosa(uint32_t aika);
// What the name adds.
uint32_t tarkiste_nimiosa(std::string_view nimi);
// What the file name and the mode's number add.
uint32_t tarkiste_tiedostoosa(const std::string& tiedosto, uint32_t muoto);
// The accumulator just before the letters are taken: time, name, file name and mode number.
uint32_t tarkiste_summa(const Tulos& tulos, const std::string& tiedosto, uint32_t muoto);

// The nine characters of the text for a final accumulator, held in place: no allocation per record.
struct Tarkisteteksti {
    char merkit[9];
    std::string_view teksti() const { return {merkit, sizeof merkit}; }  // a view into merkit
};
// The checksum text of a final accumulator: four letters, a dash, four letters.
Tarkisteteksti tarkiste_kirjaimet(uint32_t s);
