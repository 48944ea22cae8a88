// A save of a result file, bracketed for the browser: another tab of the game may have saved since this one
// read the files, so the save reads them in again under a lock that every tab of the game takes, and its
// files go out to the browser's store before the lock is let go. Elsewhere the files are the disk's own.
#pragma once

#ifdef __EMSCRIPTEN__
void selain_tallennus_alkaa();   // waits for the lock, then takes in the files other tabs have saved
void selain_tallennus_loppui();  // puts the files into the browser's store, then lets the lock go
#else
inline void selain_tallennus_alkaa() {}
inline void selain_tallennus_loppui() {}
#endif
