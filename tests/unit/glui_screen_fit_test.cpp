// Where a control window stands so that it is seen whole.

#include <gtest/gtest.h>

#include "glui_screen_fit.h"

namespace {

// When the window overruns an edge, the expected coordinate is the screen size less the window
// size, but not below zero: 1024 - 600 = 424, while 1280 - 1400 would be negative and gives 0. A
// screen size of 0 leaves the place as asked.
TEST(ScreenFit, KeepsTheAskedPlaceWhenItFitsElseMovesLeftAndUpJustEnough) {
    struct {
        const char* name;
        int x, y, w, h, screen_w, screen_h;
        int want_x, want_y;
    } cases[] = {
        {"fits", 652, 0, 300, 400, 1024, 768, 652, 0},
        {"touches both edges", 724, 368, 300, 400, 1024, 768, 724, 368},
        {"past the right edge", 652, 0, 600, 400, 1024, 768, 424, 0},
        {"past the bottom edge", 0, 544, 360, 260, 1024, 768, 0, 508},
        {"past both", 1292, 784, 600, 200, 1280, 800, 680, 600},
        {"wider than the screen", 100, 0, 1400, 200, 1280, 800, 0, 0},
        {"taller than the screen", 0, 100, 200, 900, 1280, 800, 0, 0},
        {"screen size unknown", 1292, 784, 600, 200, 0, 0, 1292, 784},
    };
    for (const auto& c : cases) {
        // The call changes x and y in place, so each const row is copied first.
        int x = c.x, y = c.y;
        glui_fit_on_screen(x, y, c.w, c.h, c.screen_w, c.screen_h);
        EXPECT_EQ(x, c.want_x) << c.name;
        EXPECT_EQ(y, c.want_y) << c.name;
    }
}

}  // namespace
