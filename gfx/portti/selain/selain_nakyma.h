// The screen the game shows, told to the web page (the table's nakyma), which shapes its touch input by it (a text
// field for the name entry, the list's scroll on the menu).
#pragma once

#include <cstdint>

void selain_nakyma(int32_t pelitilanne);  // the value of pelitilanne; the page hears only of changes
