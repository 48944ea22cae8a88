// A finished game's result into its list, or, where that cannot be done now, into the store of results that could not
// go into their lists when their games ended, kept in the player's own folder until they can,
// each stored exactly once: a crash between the two steps, or two games moving the same ones at once, neither loses
// one nor stores one twice. None is ever dropped for its age or for how many there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "results/tulos.h"

// What one save or one start did with the results, for the player's notice.
struct Tallennuskerta {
    Syy syy = Syy::tallennettu;  // why the game's own result did not go into its list (tallennettu: it did, or none)
    bool sailossa = false;       // then: it is kept in the store to be stored later (otherwise in this game's memory)
    size_t siirretyt = 0;        // results from before now stored in their lists
};

// The end of a game: the result goes into the list tiedosto (as the game knows it, in the working folder) of mode
// muoto, together with the kept results of that list, in one turn of its lock; where that cannot be done now, it is
// kept in the store instead (or, where even the store takes nothing, in this game's memory until a later save). Then
// the kept results of the other lists are tried, each without waiting.
Tallennuskerta sailo_tallenna(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos);

// Keeps the result of the list tiedosto of mode muoto in the store without trying the list: where the lists cannot be
// reached at all now (in the browser, when another tab holds them), for the reason syy.
Tallennuskerta sailo_pida(const std::string& tiedosto, uint32_t muoto, const Tulos& tulos, Syy syy);

// The start of the game, and any later moment: every kept result whose list takes it now is stored, none waiting
// long for another game's turn.
Tallennuskerta sailo_siirra();

// The folder of the store: "odottavat" in the player's own data folder for the game; empty when there is none.
std::string sailo_kansio();
