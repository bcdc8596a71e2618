/*
 * Pins the wording of durations, progress lines and render summaries, with fixed inputs and exact
 * strings.
 */
#include <gtest/gtest.h>

#include "render_progress.h"

namespace {

TEST(RenderProgress, LinesForAPerson) {
    EXPECT_EQ(formatDuration(1.94), "1.9 s");
    EXPECT_EQ(formatDuration(59.9), "59.9 s");
    // With one decimal this would round to 60.0 s, so it moves on to minutes.
    EXPECT_EQ(formatDuration(59.97), "1 min 00 s");
    EXPECT_EQ(formatDuration(187.4), "3 min 07 s");
    EXPECT_EQ(formatDuration(7500), "2 h 05 min");
    EXPECT_EQ(formatDuration(-1), "0.0 s");

    EXPECT_EQ(progressLine(0, 241, 0.0), "frame 0 of 241");
    // 60 frames in 0.5 s make 120 fps; the 181 still to come need 181 / 120 = 1.508 s.
    EXPECT_EQ(progressLine(60, 241, 0.5), "frame 60 of 241, 120 fps, 1.5 s left");
    EXPECT_EQ(progressLine(241, 241, 2.0), "frame 241 of 241, 120 fps, 0.0 s left");

    EXPECT_EQ(renderSummary(241, "", 640, 480, "", 1.94), "241 frames, 640x480, 1.9 s");
    EXPECT_EQ(renderSummary(1, "7-7 of 241", 641, 481, "padded to 642x482 for yuv420p", 0.04),
              "1 frame (7-7 of 241), 641x481 (padded to 642x482 for yuv420p), 0.0 s");
}

}  // namespace
