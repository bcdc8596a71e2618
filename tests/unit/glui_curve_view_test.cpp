// The curve view without a window: its axes between pixels and times and
// values, what a press at a pixel picks, what a drag of a point reports, the
// wheel and `f` on its value axis, its line in the control map, and that
// setting what it shows already changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "glui.h"
#include "glui_control_map.h"

namespace {

TEST(CurveAxes, MapTimesAndValuesToPixelsInsetByAPointsReach) {
    GLUI_CurveAxes a;
    a.plot = GLUI_Rect{100, 50, 209, 109};  // 200 columns and 100 rows between the insets
    a.end = 4.0f;
    a.low = -10.0f;
    a.high = 40.0f;
    EXPECT_EQ(a.x_of(0), 104.0f);
    EXPECT_EQ(a.x_of(4), 304.0f);
    EXPECT_EQ(a.x_of(1), 154.0f);
    EXPECT_EQ(a.y_of(40), 54.0f);
    EXPECT_EQ(a.y_of(-10), 154.0f);
    EXPECT_EQ(a.y_of(0), 134.0f);
    for (float x : {104.0f, 117.0f, 304.0f}) EXPECT_FLOAT_EQ(a.x_of(a.time_at(x)), x);
    for (float y : {54.0f, 101.0f, 154.0f}) EXPECT_FLOAT_EQ(a.y_of(a.value_at(y)), y);
    EXPECT_FLOAT_EQ(a.seconds_per_pixel(), 0.02f);
    EXPECT_FLOAT_EQ(a.value_per_pixel(), 0.5f);
    // A sample per column from 0 to the end, the last at the end exactly.
    EXPECT_EQ(a.columns(), 201);
    EXPECT_EQ(a.column_time(0), 0.0f);
    EXPECT_FLOAT_EQ(a.column_time(50), 1.0f);
    EXPECT_EQ(a.column_time(200), 4.0f);
    // With end 0 the whole width is time 0.
    a.end = 0;
    EXPECT_EQ(a.x_of(0), 104.0f);
    EXPECT_EQ(a.time_at(250), 0.0f);
    EXPECT_EQ(a.column_time(200), 0.0f);
}

TEST(CurveAxes, ADraggedValueStepsByThePowerOfTenAPixelSpans) {
    const struct {
        double per_pixel, step;
    } cases[] = {{0.456, 0.1}, {1.0, 1.0}, {1.8, 1.0}, {0.00999, 0.001}, {0.005, 0.001}, {25.0, 10.0}, {0, 0}};
    for (const auto& c : cases) EXPECT_NEAR(glui_value_step(c.per_pixel), c.step, 1e-12) << c.per_pixel;
}

TEST(CurveAxes, ZoomKeepsTheAnchorAndFramingAddsAMargin) {
    float low = 0, high = 100;
    glui_zoom_range(low, high, 20, 1, 1, 1000);
    EXPECT_FLOAT_EQ(high - low, 80.0f);
    EXPECT_FLOAT_EQ((20 - low) / (high - low), 0.2f);  // the anchor stays where it was
    glui_zoom_range(low, high, 20, -1, 1, 1000);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 100.0f);
    glui_zoom_range(low, high, 50, 40, 1, 1000);  // held at the least span
    EXPECT_FLOAT_EQ(high - low, 1.0f);
    EXPECT_FLOAT_EQ(low, 49.5f);

    glui_frame_range(low, high, 10, 60, 1);
    EXPECT_FLOAT_EQ(low, 10 - 50 * GLUI_FRAME_MARGIN);
    EXPECT_FLOAT_EQ(high, 60 + 50 * GLUI_FRAME_MARGIN);
    glui_frame_range(low, high, 30, 30, 2);  // a flat curve
    EXPECT_FLOAT_EQ(low, 29 - 2 * GLUI_FRAME_MARGIN);
    EXPECT_FLOAT_EQ(high, 31 + 2 * GLUI_FRAME_MARGIN);
}

struct Received {
    int pick, key, steps, change;
    float time, value;
};
std::vector<Received> received;
GLUI_CurveView* reporting = nullptr;

void recordPick(int) {
    received.push_back({reporting->get_pick(), reporting->get_picked_key(), reporting->get_steps(),
                        reporting->get_last_change(), reporting->get_picked_time(), reporting->get_picked_value()});
}

// A knee-like curve, 0 .. 75, over 2 s, with keys at 0, 0.5, 1 and 2 s.
class CurveViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        received.clear();
        glui = GLUI_Master.create_glui(("curve view test " + std::to_string(++n)).c_str(), 0, 10, 20);
        view = reporting = glui->add_curve_view("Curves", 7, recordPick);
        view->set_curve("right knee", 0, 75, false);
        view->set_end(2.0f);
        view->set_keys(times, values, 4);
        int width, height;
        glui->measure(width, height);
        plot = view->hit_rect();
    }

    // Where a test finds a time and a value from the control map's
    // rectangle and the view's range: a point's reach in from each edge.
    float x(float t) const { return std::round(plot.x + 4 + t / 2.0f * (plot.w - 9)); }
    float y(float v) const {
        const float low = view->get_view_low(), high = view->get_view_high();
        return std::round(plot.y + 4 + (high - v) / (high - low) * (plot.h - 9));
    }
    float valuePerPixel() const { return (view->get_view_high() - view->get_view_low()) / (plot.h - 9); }
    float secondsPerPixel() const { return 2.0f / (plot.w - 9); }

    const float times[4] = {0.0f, 0.5f, 1.0f, 2.0f};
    const float values[4] = {0.0f, 60.0f, 10.0f, 40.0f};
    GLUI* glui = nullptr;
    GLUI_CurveView* view = nullptr;
    GLUI_Rect plot;
};

TEST_F(CurveViewTest, AtStartItShowsTheWholeRangeOfTheLimitsWithAMargin) {
    EXPECT_FLOAT_EQ(view->get_view_low(), -3.75f);
    EXPECT_FLOAT_EQ(view->get_view_high(), 78.75f);
    EXPECT_EQ(view->get_sample_count(), static_cast<int>(plot.w) - 8);
    EXPECT_EQ(view->get_sample_time(view->get_sample_count() - 1), 2.0f);
}

TEST_F(CurveViewTest, APressPicksTheNearestPointWithinReachAcrossAndUp) {
    const struct {
        const char* where;
        float x, y;
        int key;
    } cases[] = {
        {"on a point", x(0.5f), y(60), 1},
        {"4 px right and up", x(0.5f) + 4, y(60) - 4, 1},
        {"4 px left and down", x(1) - 4, y(10) + 4, 2},
        {"5 px right", x(0.5f) + 5, y(60), -1},
        {"5 px below", x(0.5f), y(60) + 5, -1},
        {"the first, at the left end", x(0), y(0), 0},
        {"the last, at the right end", x(2), y(40), 3},
        {"between points", x(1.5f), y(40), -1},
    };
    for (const auto& c : cases) {
        received.clear();
        view->user_press(c.x, c.y);
        view->user_release();
        if (c.key < 0) {
            EXPECT_TRUE(received.empty()) << c.where;
            continue;
        }
        ASSERT_EQ(received.size(), 1u) << c.where;
        EXPECT_EQ(received[0].pick, GLUI_CURVES_PICK_KEY) << c.where;
        EXPECT_EQ(received[0].key, c.key) << c.where;
        EXPECT_EQ(received[0].change, GLUI_CHANGE_NEW) << c.where;
        EXPECT_EQ(received[0].time, times[c.key]) << c.where;
        EXPECT_EQ(received[0].value, values[c.key]) << c.where;
    }
}

// A drag goes the way it starts: up and down it moves the value, by what
// the pointer moved, in plain steps, within the limits; across it moves the
// time, within 0 .. the end. The release drops the point where the last
// move left it.
TEST_F(CurveViewTest, ADragMovesThePointsValueOrTimeAsItStartsAndDropsIt) {
    const float step = static_cast<float>(glui_value_step(valuePerPixel()));
    ASSERT_GT(step, 0);
    const float px = x(1), py = y(10);
    view->user_press(px, py);
    view->user_move(px + 1, py - 2);    // under the drag threshold
    view->user_move(px + 2, py - 30);   // up: the value
    view->user_move(px + 40, py - 31);  // a value drag stays one
    view->user_move(px, py - 2000);     // beyond the top limit
    view->user_release();
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[1].pick, GLUI_CURVES_PICK_KEY_VALUE);
    EXPECT_EQ(received[1].change, GLUI_CHANGE_CONTINUED);
    EXPECT_NEAR(received[1].value, std::round((10 + 30 * valuePerPixel()) / step) * step, 1e-4);
    EXPECT_EQ(received[1].time, 1.0f);
    EXPECT_NEAR(received[2].value, std::round((10 + 31 * valuePerPixel()) / step) * step, 1e-4);
    EXPECT_EQ(received[3].value, 75.0f);
    EXPECT_EQ(received[4].pick, GLUI_CURVES_PICK_KEY_DROP);
    EXPECT_EQ(received[4].key, 2);
    EXPECT_EQ(received[4].value, 75.0f);
    // Each value a whole number of steps.
    for (const Received& r : received) EXPECT_NEAR(r.value / step, std::round(r.value / step), 1e-3);

    received.clear();
    view->user_press(x(0.5f), y(60));
    view->user_move(x(0.5f) + 20, y(60) + 3);  // across: the time
    view->user_move(x(0.5f) + 30, y(60) + 60);
    view->user_move(x(0.5f) - 500, y(60));
    view->user_release();
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[1].pick, GLUI_CURVES_PICK_KEY_TIME);
    EXPECT_NEAR(received[1].time, 0.5f + 20 * secondsPerPixel(), 1e-5);
    EXPECT_EQ(received[1].value, 60.0f);
    EXPECT_NEAR(received[2].time, 0.5f + 30 * secondsPerPixel(), 1e-5);
    EXPECT_EQ(received[3].time, 0.0f);
    EXPECT_EQ(received[4].pick, GLUI_CURVES_PICK_KEY_DROP);
    EXPECT_EQ(received[4].time, 0.0f);
}

TEST_F(CurveViewTest, EscapeCallsOffADragAndAClickDropsNothing) {
    view->user_press(x(2), y(40));
    view->user_move(x(2), y(40) + 20);
    view->user_escape();
    view->user_move(x(2), y(40) + 40);
    view->user_release();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].pick, GLUI_CURVES_PICK_KEY_CANCEL);
    EXPECT_EQ(received[2].key, 3);

    received.clear();
    view->user_press(x(2), y(40));
    view->user_escape();
    view->user_release();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].pick, GLUI_CURVES_PICK_KEY);
}

TEST_F(CurveViewTest, WhileAPointIsHeldTheTimeAxisKeepsItsEnd) {
    view->user_press(x(2), y(40));
    view->user_move(x(2) - 30, y(40));
    view->set_end(1.5f);
    view->user_move(x(2) - 40, y(40));
    EXPECT_NEAR(received.back().time, 2.0f - 40 * secondsPerPixel(), 1e-5);
    view->user_release();
    // Let go, it takes the end: key 1 stands where 0.5 s of 1.5 s does.
    view->user_press(std::round(plot.x + 4 + 0.5f / 1.5f * (plot.w - 9)), y(60));
    ASSERT_EQ(received.back().pick, GLUI_CURVES_PICK_KEY);
    EXPECT_EQ(received.back().key, 1);
    view->user_release();
}

TEST_F(CurveViewTest, TheWheelZoomsAboutThePointerFFramesTheCurveANewCurveShowsItsLimits) {
    const float anchor = y(30);
    view->user_wheel(anchor, 2);
    EXPECT_NEAR(view->get_view_high() - view->get_view_low(), 82.5f / 1.5625f, 1e-3);
    EXPECT_NEAR(y(30), anchor, 1.0f);
    const float samples[] = {0, 20, 65, 5};
    view->set_samples(samples, 4);
    view->user_frame();
    EXPECT_FLOAT_EQ(view->get_view_low(), 0 - 65 * GLUI_FRAME_MARGIN);
    EXPECT_FLOAT_EQ(view->get_view_high(), 65 + 65 * GLUI_FRAME_MARGIN);
    view->set_curve("left elbow", 0, 75, false);
    EXPECT_FLOAT_EQ(view->get_view_low(), -3.75f);
    view->user_step(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].pick, GLUI_CURVES_PICK_STEP);
    EXPECT_EQ(received[0].steps, 1);
}

TEST_F(CurveViewTest, SettingWhatItShowsAlreadyChangesNothing) {
    const float samples[] = {1, 2, 3};
    view->set_samples(samples, 3);
    view->set_selected(1);
    view->set_playhead(0.5f);
    const unsigned long before = glui->get_content_changes();
    view->set_curve("right knee", 0, 75, false);
    view->set_end(2.0f);
    view->set_keys(times, values, 4);
    view->set_samples(samples, 3);
    view->set_selected(1);
    view->set_playhead(0.5f);
    view->set_playhead(0.5001f);  // the same column and the same digits
    EXPECT_EQ(glui->get_content_changes(), before);
    const float other[] = {1, 2, 4};
    view->set_samples(other, 3);
    view->set_selected(2);
    EXPECT_EQ(glui->get_content_changes(), before + 2);
    // Moved to another column, the playhead repaints the one it left and
    // the one it enters; within its column nothing, while no control map
    // asks for its time.
    const float onColumn = 400 * secondsPerPixel();
    view->set_playhead(onColumn);
    EXPECT_EQ(glui->get_content_changes(), before + 4);
    view->set_playhead(onColumn + 0.3f * secondsPerPixel());
    EXPECT_EQ(glui->get_content_changes(), before + 4);
    view->set_playhead(onColumn + 5 * secondsPerPixel());  // near: one area for both
    EXPECT_EQ(glui->get_content_changes(), before + 5);
}

TEST_F(CurveViewTest, TheControlMapGivesItsKindLabelWhatItShowsAndThePlot) {
    view->set_selected(2);
    view->set_playhead(1.0f);
    const std::string lines = glui_control_map_lines(glui->get_name(), glui->get_controls(), 100, 200);
    char geometry[64];
    std::snprintf(geometry, sizeof geometry, "\t%d\t%d\t%d\t%d\n", static_cast<int>(plot.x) + 100,
                  static_cast<int>(plot.y) + 200, static_cast<int>(plot.w), static_cast<int>(plot.h));
    const std::string shown =
        "view -3.750 78.750 limits 0.000 75.000 keys 0.000:0.000,0.500:60.000,1.000:10.000,2.000:40.000 "
        "selected 2 playhead 1.000 end 2.000 curve right knee";
    EXPECT_EQ(lines, glui->get_name() + "\tcurves\tCurves\t" + shown + geometry);
}

}  // namespace
