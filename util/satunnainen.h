// Random numbers: the game's own process-wide generator (0 ... 32767, the same sequence everywhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The generator itself, as srand/rand of the run-time library would be.
void satunnainen_siemen(uint32_t siemen);  // the sequence anew; arvoluku still seeds it on its first call
uint32_t satunnainen_seuraava();           // 0 ... 32767

// A number from a to b, both included, given in either order. One draw of the generator is scaled to the range,
// so in a range of more than 32768 numbers only some can come, evenly spaced. Unless arvoluku_alusta has seeded
// the generator, the first call seeds it from the calendar time.
uint32_t arvoluku(uint32_t a, uint32_t b);
int32_t arvointluku(int32_t a, int32_t b);  // the same for signed numbers, both ends included, either order

// Shuffles a list uniformly, drawing from the same generator.
void sekoita(std::vector<uint32_t>& lista);
void sekoita(uint32_t* lista, size_t pituus);  // the same on a plain array (the carving's few candidates)

// The generator's state: the next draw comes from it. satunnainen_tila reads it as it is; arvoluku_tila is the state
// the next arvoluku draws from, so it first seeds the generator from the calendar time, as arvoluku would, when
// nothing has seeded it yet.
uint32_t satunnainen_tila();
uint32_t arvoluku_tila();

// Seeds the generator with a fixed number and marks it seeded (scenario runner, tests).
void arvoluku_alusta(uint32_t siemen);
// The generator has been seeded: the first arvoluku seeds it from the calendar time unless this is set.
extern bool arvoluku_onkoalustettu;
