/*
 * Feeds frame times to a SwapSchedule and checks which frames it shows, and whether it is left
 * behind, meaning that the latest frame was not shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "swap_schedule.h"

namespace {

struct Drawn {
    double at;
    bool shown;
};

TEST(SwapSchedule, ShowsTheFirstFrameThenOneAnIntervalApart) {
    const struct {
        const char* name;
        std::vector<Drawn> frames;
        bool behindAfter;
    } cases[] = {
        {"nothing drawn", {}, false},
        {"one frame", {{0.0, true}}, false},
        {"fast frames", {{0.0, true}, {0.125, false}, {0.25, true}, {0.375, false}, {0.4375, false}}, true},
        {"just short of an interval", {{0.5, true}, {0.749, false}, {0.75, true}}, false},
        {"slow frames", {{0.0, true}, {1.0, true}, {2.0, true}}, false},
        {"the clock far from zero", {{1000.0, true}, {1000.001, false}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwapSchedule swaps(0.25);
        // Times go in ascending order, as each answer depends on the last frame shown: after 0.5,
        // 0.749 is 0.249 later and refused, 0.75 is accepted.
        for (const Drawn& frame : c.frames) EXPECT_EQ(swaps.show(frame.at), frame.shown) << "frame at " << frame.at;
        EXPECT_EQ(swaps.behind(), c.behindAfter);
    }
}

}  // namespace
