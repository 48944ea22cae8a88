// A save of a result file, bracketed for the browser (the table's tallennus_alkaa and tallennus_loppui): another tab
// of the game may have saved since this one read the files, so the save reads them in again under a lock that every
// tab of the game takes, and its files go out to the browser's store before the lock is let go.
#pragma once

#include <cstdint>

// Waits up to odotus_ms for the lock, then takes in the files other tabs have saved; false when another tab held the
// lock all the while, and only the store of kept results is taken in, under a lock of its own.
bool selain_tallennus_alkaa(uint32_t odotus_ms);
void selain_tallennus_loppui();  // puts the files into the browser's store, then lets the locks go
