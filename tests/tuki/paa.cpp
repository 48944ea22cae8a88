// The native test programs' start: the headless backend picked by name, as the game picks its own, and a data
// folder of the run's own for the player's kept results, so that no test reads or writes the real one; then the
// tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/portti/takaosa.h"
#include "tests/tuki/tyokansio.h"

int main(int argc, char** argv) {
    takaosa_valitse("headless");
    const Tyokansio omat("omat", false);
    setenv("XDG_DATA_HOME", omat.polku().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
