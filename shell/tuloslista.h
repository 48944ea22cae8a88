// The menu's result list, for the tests that look into it.
#pragma once

#include <cstdint>

// How many times a result list has been built from its files' records and sorted. A redraw or a scroll over files
// that have not changed since the last drawing takes the sorted list kept from then and does not count here.
extern uint32_t tuloslista_koottu;
