// The SDL backend's video driver: only one that shows the window to someone, and a word when there is none.
#pragma once

// Whether the window may go on the driver 'ajuri' that SDL started: any driver that shows a window, and the
// offscreen and dummy drivers (which show nothing) only when 'pyydetyt', SDL_VIDEODRIVER's comma-separated
// list of names (null when unset), names them.
bool sdl_ajuri_kelpaa(const char* ajuri, const char* pyydetyt);
// The drivers to try for the displays the environment names (DISPLAY, WAYLAND_DISPLAY; null or empty when
// unset), as SDL_VIDEODRIVER's list; null when it names none.
const char* sdl_ajurit_naytoille(const char* x, const char* wayland);
// Starts SDL's video subsystem on such a driver; false, having said why, when there is none.
bool sdl_video_kayntiin();
// Says on standard error why the window could not be opened, in SDL's words.
void sdl_kerro_miksi();
