// The timeline without a window: what a click at a pixel of the track picks,
// the wheel's steps, what its callback reads, its line in the control map,
// and that setting what it shows already changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "glui.h"
#include "glui_control_map.h"

namespace {

struct Received {
    int id, pick, tick, steps;
    float time;
};
std::vector<Received> received;
GLUI_Timeline* reporting = nullptr;

void recordPick(int id) {
    received.push_back({id, reporting->get_pick(), reporting->get_picked_tick(), reporting->get_wheel_steps(),
                        reporting->get_picked_time()});
}

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        received.clear();
        glui = GLUI_Master.create_glui(("timeline test " + std::to_string(++n)).c_str(), 0, 10, 20);
        timeline = reporting = glui->add_timeline("Timeline", 12, recordPick);
        const float ticks[] = {1.0f, 4.0f, 6.5f};
        timeline->set_ticks(ticks, 3);
        timeline->set_end(10.0f);
        int width, height;
        glui->measure(width, height);
        track = timeline->hit_rect();
    }

    // The pixel column that shows time t, as a test computes it from the
    // control map: time 0 is a tick's reach in from the left edge, the end as
    // far in from the right edge.
    float column(float t) const { return first() + std::round(t / timeline->get_end() * span()); }
    // The time a pixel column of the track stands for.
    float timeAt(float x) const { return (x - first()) / span() * timeline->get_end(); }
    float first() const { return track.x + GLUI_Timeline::TICK_REACH; }
    float span() const { return track.w - 1 - 2 * GLUI_Timeline::TICK_REACH; }

    GLUI* glui = nullptr;
    GLUI_Timeline* timeline = nullptr;
    GLUI_Rect track;
};

TEST_F(TimelineTest, AClickPicksTheNearestTickWithinReachElseTheTimeThere) {
    struct {
        const char* where;
        float x;
        int pick, tick;
        float time;
    } cases[] = {
        {"left edge", column(0), GLUI_TIMELINE_PICK_TIME, -1, 0.0f},
        {"right edge", column(10), GLUI_TIMELINE_PICK_TIME, -1, 10.0f},
        {"on a tick", column(4), GLUI_TIMELINE_PICK_TICK, 1, 4.0f},
        {"4 px right of a tick", column(4) + 4, GLUI_TIMELINE_PICK_TICK, 1, 4.0f},
        {"4 px left of a tick", column(6.5f) - 4, GLUI_TIMELINE_PICK_TICK, 2, 6.5f},
        {"5 px from a tick", column(1) + 5, GLUI_TIMELINE_PICK_TIME, -1, timeAt(column(1) + 5)},
        {"between ticks", column(2.5f), GLUI_TIMELINE_PICK_TIME, -1, timeAt(column(2.5f))},
        {"left of the track", track.x - 30, GLUI_TIMELINE_PICK_TIME, -1, 0.0f},
        {"right of the track", track.x + track.w + 30, GLUI_TIMELINE_PICK_TIME, -1, 10.0f},
    };
    for (const auto& c : cases) {
        received.clear();
        timeline->user_click(c.x);
        ASSERT_EQ(received.size(), 1u) << c.where;
        EXPECT_EQ(received[0].id, 12) << c.where;
        EXPECT_EQ(received[0].pick, c.pick) << c.where;
        EXPECT_EQ(received[0].tick, c.tick) << c.where;
        EXPECT_EQ(received[0].steps, 0) << c.where;
        EXPECT_NEAR(received[0].time, c.time, 1e-4) << c.where;
    }
}

// The columns of the track from which a click picks a tick are found by
// clicking every one; a tick at either end must have as many as any other:
// its own and TICK_REACH on each side, all on the track.
TEST_F(TimelineTest, ATickAtEitherEndIsPickedFromItsWholeReach) {
    const float ticks[] = {0.0f, 4.0f, 10.0f};
    timeline->set_ticks(ticks, 3);
    struct {
        const char* which;
        int tick;
    } cases[] = {{"the first, at 0", 0}, {"the last, at the end", 2}};
    for (const auto& c : cases) {
        std::vector<float> reach;
        for (float x = track.x; x < track.x + track.w; ++x) {
            received.clear();
            timeline->user_click(x);
            if (received.size() == 1 && received[0].pick == GLUI_TIMELINE_PICK_TICK && received[0].tick == c.tick)
                reach.push_back(x);
        }
        ASSERT_FALSE(reach.empty()) << c.which;
        EXPECT_EQ(reach.size(), 2u * GLUI_Timeline::TICK_REACH + 1) << c.which;
        EXPECT_EQ(reach.back() - reach.front(), 2 * GLUI_Timeline::TICK_REACH) << c.which;
    }
}

TEST_F(TimelineTest, TwoTicksWithinReachGiveTheNearer) {
    const float pixel = 10.0f / span();
    const float close[] = {4.0f, 4.0f + 4 * pixel};
    timeline->set_ticks(close, 2);
    timeline->user_click(column(4) + 3);
    timeline->user_click(column(4) + 1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].tick, 1);
    EXPECT_EQ(received[1].tick, 0);
}

TEST_F(TimelineTest, WithEndZeroTheWholeTrackIsTimeZero) {
    const float only = 0.0f;
    timeline->set_ticks(&only, 1);
    timeline->set_end(0.0f);
    timeline->user_click(track.x + track.w - 1);
    timeline->user_click(track.x + track.w / 2);
    timeline->user_click(first() + GLUI_Timeline::TICK_REACH);
    ASSERT_EQ(received.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(received[i].pick, GLUI_TIMELINE_PICK_TIME) << i;
        EXPECT_EQ(received[i].time, 0.0f) << i;
    }
    EXPECT_EQ(received[2].pick, GLUI_TIMELINE_PICK_TICK);
    EXPECT_EQ(received[2].tick, 0);
    // An end below zero, or NaN, is zero too.
    timeline->set_end(-3.0f);
    EXPECT_EQ(timeline->get_end(), 0.0f);
    timeline->set_end(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(timeline->get_end(), 0.0f);
}

TEST_F(TimelineTest, TheWheelReportsStepsAsAPickOfItsOwn) {
    timeline->set_playhead(2.5f);
    timeline->user_wheel(1);
    timeline->user_wheel(-2);
    ASSERT_EQ(received.size(), 2u);
    for (const Received& r : received) {
        EXPECT_EQ(r.pick, GLUI_TIMELINE_PICK_WHEEL);
        EXPECT_EQ(r.tick, -1);
        EXPECT_EQ(r.time, 2.5f);
    }
    EXPECT_EQ(received[0].steps, 1);
    EXPECT_EQ(received[1].steps, -2);
}

TEST_F(TimelineTest, SettingWhatItShowsAlreadyChangesNothing) {
    const float ticks[] = {1.0f, 4.0f, 6.5f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    timeline->set_selected(1);
    timeline->set_playhead(nan);
    const unsigned long before = glui->get_content_changes();
    timeline->set_ticks(ticks, 3);
    timeline->set_end(10.0f);
    timeline->set_selected(1);
    timeline->set_playhead(nan);
    EXPECT_EQ(glui->get_content_changes(), before);

    // Each real change counts once.
    const float moved[] = {1.0f, 4.5f, 6.5f};
    timeline->set_ticks(moved, 3);
    timeline->set_ticks(moved, 2);
    timeline->set_end(12.0f);
    timeline->set_selected(-1);
    timeline->set_playhead(3.0f);
    EXPECT_EQ(glui->get_content_changes(), before + 5);
    // A pick shows nothing by itself: what it shows is the program's to set.
    timeline->user_click(column(3));
    timeline->user_wheel(1);
    EXPECT_EQ(glui->get_content_changes(), before + 5);
}

// Playback moves the playhead at every step; the window changes only when the
// line moves to another pixel column or the time the map gives changes.
TEST_F(TimelineTest, APlayheadMovedWithinItsColumnAndItsDigitsChangesNothing) {
    timeline->set_end(0.1f);  // a column is about 0.0005 s, less than the map's last digit
    timeline->set_playhead(0.05f);
    // Each step from the one before: its column (103 at 0.050 s) and the
    // map's text.
    struct {
        float time;
        bool changes;
    } steps[] = {
        {0.0502f, false},  // column 103, "0.050"
        {0.0498f, false},  // column 103, "0.050"
        {0.0506f, true},   // column 104, "0.051"
        {0.051f, true},    // column 105, "0.051"
        {0.0512f, false},  // column 105, "0.051"
        {0.06f, true},     // column 122, "0.060"
    };
    for (const auto& s : steps) {
        const unsigned long before = glui->get_content_changes();
        timeline->set_playhead(s.time);
        EXPECT_EQ(glui->get_content_changes() != before, s.changes) << s.time;
        EXPECT_EQ(timeline->get_playhead(), s.time);
    }
}

TEST_F(TimelineTest, TheControlMapGivesItsKindLabelWhatItShowsAndTheTrack) {
    timeline->set_selected(2);
    timeline->set_playhead(6.5f);
    std::string lines = glui_control_map_lines(glui->get_name(), glui->get_controls(), 100, 200);
    char geometry[64];
    std::snprintf(geometry, sizeof geometry, "\t%d\t%d\t%d\t%d\n", static_cast<int>(track.x) + 100,
                  static_cast<int>(track.y) + 200, static_cast<int>(track.w), static_cast<int>(track.h));
    const std::string shown = "ticks 1.000,4.000,6.500 selected 2 playhead 6.500 end 10.000";
    EXPECT_EQ(lines, glui->get_name() + "\ttimeline\tTimeline\t" + shown + geometry);
    int width, height;
    glui->measure(width, height);
    // Across the window, inside its padding.
    EXPECT_EQ(track.x + track.w, width - track.x);
}

// A drag that starts on a tick drags that tick: the press picks it as a
// click does, then each move gives the tick's time moved by as much time as
// the pointer moved, within the track; the release drops it there.
TEST_F(TimelineTest, ADragFromATickMovesThatTickByThePointersTime) {
    const float pixel = 10.0f / span();
    const float on = column(4) + 2;  // within reach, off the tick's column
    timeline->user_press(on);
    timeline->user_move(on + 2);  // under the drag threshold: still a click
    timeline->user_move(on + 20);
    timeline->user_move(on - 40);
    timeline->user_move(track.x + track.w + 50);  // beyond the track: its end
    timeline->user_release();
    struct {
        int pick;
        float time;
    } expected[] = {
        {GLUI_TIMELINE_PICK_TICK, 4.0f},
        {GLUI_TIMELINE_PICK_TICK_DRAG, 4.0f + 20 * pixel},
        {GLUI_TIMELINE_PICK_TICK_DRAG, 4.0f - 40 * pixel},
        {GLUI_TIMELINE_PICK_TICK_DRAG, 10.0f},
        {GLUI_TIMELINE_PICK_TICK_DROP, 10.0f},
    };
    ASSERT_EQ(received.size(), std::size(expected));
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].pick, expected[i].pick) << i;
        EXPECT_EQ(received[i].tick, 1) << i;
        EXPECT_NEAR(received[i].time, expected[i].time, 1e-4) << i;
    }

    // Dragged far left, the first tick stops at 0.
    received.clear();
    timeline->user_press(column(1));
    timeline->user_move(track.x - 40);
    timeline->user_release();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].time, 0.0f);
    EXPECT_EQ(received[2].pick, GLUI_TIMELINE_PICK_TICK_DROP);
}

TEST_F(TimelineTest, EscapeCallsOffATickDragAndTheRestOfItReportsNothing) {
    timeline->user_press(column(6.5f));
    timeline->user_move(column(6.5f) + 30);
    timeline->user_escape();
    timeline->user_move(column(6.5f) + 60);
    timeline->user_release();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].pick, GLUI_TIMELINE_PICK_TICK_DRAG);
    EXPECT_EQ(received[2].pick, GLUI_TIMELINE_PICK_TICK_CANCEL);
    EXPECT_EQ(received[2].tick, 2);
    // A click, and a drag from between the ticks, are as they were: no drop,
    // no call-off.
    received.clear();
    timeline->user_press(column(4));
    timeline->user_escape();
    timeline->user_release();
    timeline->user_press(column(2.5f));
    timeline->user_move(column(5));
    timeline->user_escape();
    timeline->user_release();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].pick, GLUI_TIMELINE_PICK_TICK);
    EXPECT_EQ(received[1].pick, GLUI_TIMELINE_PICK_TIME);
    EXPECT_EQ(received[2].pick, GLUI_TIMELINE_PICK_TIME);
    EXPECT_NEAR(received[2].time, timeAt(column(5)), 1e-4);
}

// The program moves the end with the last keyframe; were the track to
// follow at once, the time under a still pointer would change, and with it
// the tick.
TEST_F(TimelineTest, WhileATickIsHeldTheTrackKeepsItsEnd) {
    timeline->user_press(column(6.5f));
    timeline->user_move(column(6.5f) - 40);
    timeline->set_end(6.0f);
    EXPECT_EQ(timeline->get_end(), 10.0f);
    timeline->user_move(column(6.5f) - 50);
    EXPECT_NEAR(received.back().time, 6.5f - 50 * 10.0f / span(), 1e-4);
    timeline->user_release();
    EXPECT_EQ(timeline->get_end(), 6.0f);

    timeline->user_press(column(4));
    timeline->user_move(column(4) + 30);
    timeline->set_end(9.0f);
    timeline->user_escape();
    EXPECT_EQ(timeline->get_end(), 9.0f);
    timeline->user_release();
}

}  // namespace
