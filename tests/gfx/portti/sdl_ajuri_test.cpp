// The SDL backend's choice of video driver: the drivers that show nothing only when asked for by name.
#include "gfx/portti/sdl/sdl_ajuri.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SdlAjuri, DriversThatShowNothingOnlyWhenNamed) {
    const struct {
        const char* kuvaus;
        const char* ajuri;
        const char* pyydetyt;  // SDL_VIDEODRIVER, null when unset
        bool kelpaa;
    } tapaukset[] = {
        {"a display's driver, nothing asked", "x11", nullptr, true},
        {"a display's driver other than the one asked", "wayland", "x11", true},
        {"offscreen as the fallback", "offscreen", nullptr, false},
        {"dummy as the fallback", "dummy", nullptr, false},
        {"offscreen when another was asked", "offscreen", "x11", false},
        {"offscreen asked by name", "offscreen", "offscreen", true},
        {"dummy in a list of names", "dummy", "x11,dummy", true},
        {"names compare without case", "offscreen", "OffScreen", true},
        {"a name only part of another does not count", "dummy", "dumm,dummyx", false},
        {"an empty list names nothing", "offscreen", "", false},
        {"no driver at all", nullptr, nullptr, false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        EXPECT_EQ(sdl_ajuri_kelpaa(t.ajuri, t.pyydetyt), t.kelpaa);
    }
}

// Only the displays the environment names are tried, so that no library of another says on standard error that
// its display is missing.
TEST(SdlAjuri, TheDriversTriedAreThoseOfTheDisplaysNamed) {
    const struct {
        const char *x, *wayland, *ajurit;
    } tapaukset[] = {
        {":0", nullptr, "x11"},       {nullptr, "wayland-0", "wayland"}, {":1", "wayland-0", "x11,wayland"},
        {"", "wayland-0", "wayland"}, {nullptr, nullptr, nullptr},       {"", "", nullptr},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(testing::Message() << (t.x ? t.x : "(unset)") << " " << (t.wayland ? t.wayland : "(unset)"));
        EXPECT_STREQ(sdl_ajurit_naytoille(t.x, t.wayland), t.ajurit);
    }
}

// What the tests of the backends do: the offscreen driver asked for by name starts.
TEST(SdlAjuri, OffscreenAskedForByNameStarts) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(sdl_video_kayntiin()) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
