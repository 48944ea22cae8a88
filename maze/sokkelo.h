// The maze grid, its drawing and its generation.
#pragma once

#include <cstdint>

#include "gfx/win32.h"
#include "tila/tila.h"

void piirra_sokkelo(Ruudukko ruudukko, HDC dc);
// The colour a cell of the kind koodi is drawn in: its colour global as it is now (loppu for the goal and the
// blocks); kinds that never occur are drawn as open.
COLORREF koodin_vari(int32_t koodi);
// Cell (x, y) as the square of ruudun_koko pixels at (ruudun_koko * x, ylareuna + ruudun_koko * y), in one colour.
void piirra_ruutu(HDC dc, uint32_t x, uint32_t y, COLORREF vari);
void teesokkelo(Ruudukko& ruudukko, uint32_t leveys, uint32_t korkeus);
void teesokkelo_rekursio(Ruudukko& ruudukko, uint32_t x, uint32_t y, uint32_t tulosuunta, uint32_t syvyys);
