// The native test programs' start: the headless backend picked by name, as the game picks its own, then the
// tests.
#include <gtest/gtest.h>

#include "gfx/portti/takaosa.h"

int main(int argc, char** argv) {
    takaosa_valitse("headless");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
