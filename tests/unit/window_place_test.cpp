// The first free place offered to a window: seen whole and covering no
// other window, else the fallback.

#include "window_place.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlace, TheFirstCornerOnTheScreenClearOfTheOthersElseTheFallback) {
    // A 640x480 view with Joint Control right of it and two windows below,
    // and a 623x240 window to place under Joint Control or right of the row.
    const std::vector<ScreenRect> taken = {
        {0, 0, 640, 480}, {652, 0, 543, 290}, {0, 544, 511, 220}, {534, 544, 135, 242}};
    const std::vector<ScreenRect> corners = {{652, 302}, {681, 544}};
    const ScreenRect fallback{0, 292};
    const struct {
        const char* screen;
        int width, height, x, y;
    } cases[] = {
        {"1280x800: under Joint Control", 1280, 800, 652, 302},
        {"1274 wide: the first a pixel short, the second too", 1274, 800, 0, 292},
        {"1600x1200: the first still", 1600, 1200, 652, 302},
    };
    for (const auto& c : cases) {
        const ScreenRect r = firstFreePlace(623, 240, corners, taken, c.width, c.height, fallback);
        EXPECT_EQ(r.x, c.x) << c.screen;
        EXPECT_EQ(r.y, c.y) << c.screen;
        EXPECT_EQ(r.w, 623) << c.screen;
        EXPECT_EQ(r.h, 240) << c.screen;
    }
    // A window one pixel taller under Joint Control would reach the row
    // below it: the second corner, right of the row, on a screen wide enough.
    const ScreenRect taller = firstFreePlace(623, 243, corners, taken, 1400, 800, fallback);
    EXPECT_EQ(taller.x, 681);
    EXPECT_EQ(taller.y, 544);
    EXPECT_FALSE(overlap({0, 0, 10, 10}, {10, 0, 10, 10}));
    EXPECT_TRUE(overlap({0, 0, 10, 10}, {9, 9, 10, 10}));
}

}  // namespace
