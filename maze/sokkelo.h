// The maze grid, its drawing and its generation.
#pragma once

#include <cstdint>

#include "gfx/win32.h"
#include "tila/tila.h"

void piirra_sokkelo(Ruudukko ruudukko, HDC dc);
void teesokkelo(Ruudukko& ruudukko, uint32_t leveys, uint32_t korkeus);
void teesokkelo_rekursio(Ruudukko& ruudukko, uint32_t x, uint32_t y, uint32_t tulosuunta, uint32_t syvyys);
