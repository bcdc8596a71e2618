/*
 * Checks how many rasterizer threads a view size and core count lead to, and that a value already
 * in LP_NUM_THREADS is kept.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "rasterizer_threads.h"

namespace {

TEST(RasterizerThreads, OnlyLargeViewsWithCoresToSpareGetThreads) {
    // From a million pixels on, the expected count is the cores less three, at most four, and 0
    // where that leaves fewer than two: 7 cores give 4, 5 give 2, 4 give 0.
    const struct {
        int width, height, cores, expected;
    } cases[] = {
        {640, 480, 15, 0},
        {1280, 720, 15, 0},  // under a megapixel
        {1000, 1000, 15, 4},
        {1920, 1080, 15, 4},
        {3840, 2160, 64, 4},
        {1920, 1080, 7, 4},
        {1920, 1080, 6, 3},
        {1920, 1080, 5, 2},
        {1920, 1080, 4, 0},
        {1920, 1080, 3, 0},
        {1920, 1080, 1, 0},  // one thread would only
                             // hand over
        {0, 1080, 15, 0},
        {-5, 1080, 15, 0},
        {16384, 16384, 15, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rasterizerThreads(c.width, c.height, c.cores), c.expected)
            << c.width << "x" << c.height << " on " << c.cores << " cores";
}

TEST(RasterizerThreads, AValueTheUserSetWins) {
    const char* before = getenv("LP_NUM_THREADS");
    // Copied because the setenv() below may invalidate the pointer from getenv().
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "7", 1);
    chooseRasterizerThreads(1920, 1080);
    EXPECT_STREQ(getenv("LP_NUM_THREADS"), "7");
    unsetenv("LP_NUM_THREADS");
    chooseRasterizerThreads(640, 480);
    EXPECT_STREQ(getenv("LP_NUM_THREADS"), "0");
    // An unset variable must end up unset again, not empty, or later tests would see a value.
    if (before) {
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

}  // namespace
