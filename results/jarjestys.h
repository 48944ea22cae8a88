// The order of the menu's exchange sort, found without its quadratic work.
#pragma once

#include <vector>

#include "results/tulos.h"

// Puts the list in exactly the order this exchange sort leaves it in, ascending by time (unsigned):
//     for i from 0, for j from i + 1: if aika of j < aika of i, exchange records i and j.
// Equal times keep the order that sort gives them, which in an unordered list is not their file order
// (P 5, Q 5, R 3 gives R, Q, P). Takes O(n log n) time instead of the sort's O(n^2).
void vaihtojarjestys(std::vector<Tulos>& lista);
