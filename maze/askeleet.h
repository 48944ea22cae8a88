// The rules of moving in a maze: the steps of one playing pass and the end of a game, shared by the game and the
// replay check so that both move alike.
#pragma once

#include <cstdint>

#include "tila/pelimuodot.h"
#include "tila/tila.h"

// The arrows a pass sees held, one bit each (held now, or tapped since the last step).
constexpr unsigned kNuoliVasen = 1u;
constexpr unsigned kNuoliOikea = 2u;
constexpr unsigned kNuoliYlos = 4u;
constexpr unsigned kNuoliAlas = 8u;
constexpr unsigned kNuoletKaikki = 15u;

// The player's cell and the size the pass keeps it within (the mode's width and height in cells).
struct PelaajanPaikka {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t leveys = 0;
    uint32_t korkeus = 0;
};

// The steps one pass took, in order: each from a cell (now trail) to its neighbour (now the player).
struct Siirrot {
    struct Siirto {
        uint32_t x, y;            // the cell left, trail now
        uint32_t uusi_x, uusi_y;  // the cell entered, the player now
    };
    Siirto siirto[2] = {};
    unsigned maara = 0;
};

// The maze of a game of mode m made from the random generator's state siemen, as the game's start makes it: the
// mode's settings in the game's globals, the grid made anew, no block taken yet; gives the player's place at the start.
PelaajanPaikka sokkelo_muodolle(const Pelimuoto& m, uint32_t siemen);

// One pass's steps on the grid: left, right, up, down in this order, opposite arrows cancelling each other, so at
// most one horizontal and one vertical step, the vertical one from the column the horizontal one reached. A step
// into a wall (or off the grid) is not taken; a step leaves trail behind and puts the player ahead, and entering a
// block takes one from poiminta_pisteet.
Siirrot sokkelo_liiku(Ruudukko& ruudukko, PelaajanPaikka& paikka, unsigned nuolet);

// The game is won with the player on (x, y): on the goal in a maze game, with no block left in a picking game
// (pelityyppi, loppu_x, loppu_y and poiminta_pisteet as the maze's generation left them).
bool sokkelo_loppui(uint32_t x, uint32_t y);
