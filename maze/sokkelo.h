// The maze grid, its drawing and its generation.
#pragma once

#include <cstdint>

#include "gfx/win32.h"
#include "tila/tila.h"

// Draws the whole grid into dc, every cell with piirra_ruutu in the colour of its kind. The row count is column 0's;
// a shorter column draws the cells it has. Nothing else in dc changes.
void piirra_sokkelo(Ruudukko ruudukko, HDC dc);
// The colour a cell of the kind koodi is drawn in: its colour global as it is now (loppu for the goal and the
// blocks); kinds that never occur are drawn as open.
COLORREF koodin_vari(int32_t koodi);
// Cell (x, y) as the square of ruudun_koko pixels at (ruudun_koko * x, ylareuna + ruudun_koko * y), in one colour.
void piirra_ruutu(HDC dc, uint32_t x, uint32_t y, COLORREF vari);
// Makes a new maze of leveys x korkeus cells in ruudukko, replacing what it held: rooms at odd (x, y), walls on the
// border and between the rooms, the ways carved from a random start room (alku_x, alku_y), which holds the player.
// The room the final pass reached deepest is the goal (loppu_x, loppu_y), marked in a maze game; with
// piirra_umpikujat every dead end but the start room gets a block, added to poiminta_pisteet (the game start zeroes
// it first). Reads seinaprosentti and pelityyppi and draws from the game's random generator. An even size, or one below
// 3, changes nothing at all.
void teesokkelo(Ruudukko& ruudukko, uint32_t leveys, uint32_t korkeus);
// One carving pass from the room (x, y) at depth syvyys, as teesokkelo runs it, under the limit and flags it sets
// (rekursiotaso_johon_asti_mennaan, piirra_umpikujat_viimeinen_rekursio): tulosuunta is the way back to the room
// it came from (1 left, 2 up, 3 right, 4 down, 0 for none). The rooms keep their pass marks. For the tests.
void teesokkelo_rekursio(Ruudukko& ruudukko, uint32_t x, uint32_t y, uint32_t tulosuunta, uint32_t syvyys);
