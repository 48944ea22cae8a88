// The project's own Win32 subset for systems without Windows: the types, numbers and calls the game uses,
// declared by their Win32 names and values.
#pragma once

#include "gfx/portti/win32_gdi.h"
#include "gfx/portti/win32_ikkuna.h"
#include "gfx/portti/win32_tyypit.h"
