// How a spinner brings values within its limits, and its arrow step.

#include <gtest/gtest.h>

#include <cmath>

#include "glui.h"
#include "glui_limits.h"

namespace {

TEST(Limits, BringValuesWithinMinus180To180) {
    const struct {
        int mode;
        double value, expected;
    } cases[] = {
        // clamp: the nearer limit
        {GLUI_LIMIT_CLAMP, 0.0, 0.0},
        {GLUI_LIMIT_CLAMP, 180.0, 180.0},
        {GLUI_LIMIT_CLAMP, -180.0, -180.0},
        {GLUI_LIMIT_CLAMP, 180.5, 180.0},
        {GLUI_LIMIT_CLAMP, 1e30, 180.0},
        {GLUI_LIMIT_CLAMP, -200.0, -180.0},
        {GLUI_LIMIT_CLAMP, NAN, -180.0},
        // wrap: above the high limit gives the low one and below the low the high one
        {GLUI_LIMIT_WRAP, 180.0, 180.0},
        {GLUI_LIMIT_WRAP, -180.0, -180.0},
        {GLUI_LIMIT_WRAP, 180.001, -180.0},
        {GLUI_LIMIT_WRAP, 200.0, -180.0},
        {GLUI_LIMIT_WRAP, 900.0, -180.0},
        {GLUI_LIMIT_WRAP, -180.001, 180.0},
        {GLUI_LIMIT_WRAP, -200.0, 180.0},
        {GLUI_LIMIT_WRAP, NAN, -180.0},
        // no limit mode: untouched
        {GLUI_LIMIT_NONE, 500.0, 500.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(glui_apply_limits(c.value, -180.0, 180.0, c.mode), c.expected)
            << "mode " << c.mode << ", value " << c.value;
    }
}

TEST(FloatStep, IsARoundNumberNearATenthOfTheRangeTimesTheSpeed) {
    struct {
        double range, speed, step;
    } cases[] = {{360, 0.1, 2},  {90, 0.1, 0.5}, {75, 0.1, 0.5}, {10, 0.1, 0.1},
                 {1, 0.1, 0.01}, {100, 1, 10},   {100, 0.1, 1},  {0, 0.1, 0.1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(glui_float_step(c.range, c.speed), c.step, c.step * 1e-9) << c.range << " " << c.speed;
    }
}

}  // namespace
