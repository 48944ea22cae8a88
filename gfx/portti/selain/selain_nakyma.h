// The screen the game shows, told to the web page, which shapes its touch input by it (a text field for the name
// entry, the list's scroll on the menu). Elsewhere there is nothing to tell.
#pragma once

#include <cstdint>

#ifdef __EMSCRIPTEN__
void selain_nakyma(int32_t pelitilanne);  // the value of pelitilanne; the page hears only of changes
#else
inline void selain_nakyma(int32_t) {}
#endif
