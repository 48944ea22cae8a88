// The game's icon: one source picture, and the same picture at the sizes that the systems ask for.
#pragma once

#include <array>
#include <string>

#include "tools/taustat/kuva.h"

// The sizes every icon file carries, smallest first: Windows' and the desktop's usual ones from 16 to 256 that
// are a multiple of 16, so that the cells and the margin of half a cell are whole pixels (at 24 every edge
// would blur; the systems scale 32 down instead).
constexpr std::array<int, 6> kKuvakkeenKoot = {16, 32, 48, 64, 128, 256};
// The size of the window's own icon.
constexpr int kIkkunanKuvake = 64;

// The source picture, 256 x 256: a small maze with the red marker on its trail and the green goal, on a
// transparent ground.
Kuva kuvake();
// The source picture at koko x koko: each pixel the area-weighted mean of the source pixels it covers.
Kuva kuvake(int koko);
// The source picture as SVG, drawn from the same cells and corners: the web page's icon at any size.
std::string kuvake_svg();
