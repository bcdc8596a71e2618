// How a spinner brings values within its limits, and its arrow step.

#include <gtest/gtest.h>

#include <cmath>

#include "glui.h"
#include "glui_limits.h"

namespace {

struct LimitCase {
    int mode;
    double value;
    double expected;
};

class LimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitsTest, BringsValueWithinMinus180To180) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(glui_apply_limits(c.value, -180.0, 180.0, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ClampAndWrap, LimitsTest,
    ::testing::Values(
        // clamp: the nearer limit
        LimitCase{GLUI_LIMIT_CLAMP, 0.0, 0.0}, LimitCase{GLUI_LIMIT_CLAMP, 180.0, 180.0},
        LimitCase{GLUI_LIMIT_CLAMP, -180.0, -180.0}, LimitCase{GLUI_LIMIT_CLAMP, 180.5, 180.0},
        LimitCase{GLUI_LIMIT_CLAMP, 1e30, 180.0}, LimitCase{GLUI_LIMIT_CLAMP, -200.0, -180.0},
        LimitCase{GLUI_LIMIT_CLAMP, NAN, -180.0},
        // wrap: above the high limit gives the low one and below the low the high one
        LimitCase{GLUI_LIMIT_WRAP, 180.0, 180.0}, LimitCase{GLUI_LIMIT_WRAP, -180.0, -180.0},
        LimitCase{GLUI_LIMIT_WRAP, 180.001, -180.0}, LimitCase{GLUI_LIMIT_WRAP, 200.0, -180.0},
        LimitCase{GLUI_LIMIT_WRAP, 900.0, -180.0}, LimitCase{GLUI_LIMIT_WRAP, -180.001, 180.0},
        LimitCase{GLUI_LIMIT_WRAP, -200.0, 180.0}, LimitCase{GLUI_LIMIT_WRAP, NAN, -180.0},
        // no limit mode: untouched
        LimitCase{GLUI_LIMIT_NONE, 500.0, 500.0}));

TEST(FloatStep, IsARoundNumberNearATenthOfTheRangeTimesTheSpeed) {
    struct {
        double range, speed, step;
    } cases[] = {{360, 0.1, 2}, {90, 0.1, 0.5}, {75, 0.1, 0.5}, {10, 0.1, 0.1},
                 {1, 0.1, 0.01}, {100, 1, 10}, {100, 0.1, 1}, {0, 0.1, 0.1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(glui_float_step(c.range, c.speed), c.step, c.step * 1e-9) << c.range << " " << c.speed;
    }
}

}  // namespace
