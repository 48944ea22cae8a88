// What the game asks of whatever it runs on beyond the Win32 calls: a save of the result files bracketed, and the
// screen it shows told. Windows and the native backends need neither; the web page's backend takes both.
#pragma once

#include <cstdint>

#ifdef _WIN32
inline bool alusta_tallennus_alkaa(uint32_t) {
    return true;
}
inline void alusta_tallennus_loppui() {}
inline void alusta_nakyma(int32_t) {}
#else
// Before a save: waits up to odotus_ms for the turn at the result lists that other copies of the game running
// beside this one share (the page's other tabs), and takes in what they saved. False when the turn did not come:
// the lists may not be written, only the store of kept results. Each call is followed by one
// alusta_tallennus_loppui, whatever it answered.
bool alusta_tallennus_alkaa(uint32_t odotus_ms);
void alusta_tallennus_loppui();           // after the save: what it wrote goes out, and the turn is let go
void alusta_nakyma(int32_t pelitilanne);  // the screen shown (the value of pelitilanne), told in every pass
#endif
