// The one door to WinHTTP: the system's <winhttp.h> on Windows, the project's own over POSIX sockets elsewhere.
// The web page has neither.
#pragma once

#ifdef _WIN32
#include "gfx/win32.h"
// windows.h first: winhttp.h needs its types.
#include <winhttp.h>
#else
#include "gfx/portti/win32_winhttp.h"
#endif
