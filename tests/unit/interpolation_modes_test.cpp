// The interpolation modes and the loop: values at sample times against ones
// worked out by hand, the keys passed through exactly, Smooth unchanged by
// its neighbours' modes, and a cycle whose velocity runs on through the
// restart.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interpolation.h"
#include "keyframe.h"

namespace {

using M = InterpolationMode;

// The one DOF the cases animate; the others stay 0.
const int kDof = L_HIP_PITCH;

struct Table {
    Keyframe slots[MAX_KEYFRAMES];
    int maxValid = 0;

    Table(const std::vector<float>& times, const std::vector<float>& values, const std::vector<M>& modes = {}) {
        maxValid = static_cast<int>(times.size()) - 1;
        for (int k = 0; k <= maxValid; k++) {
            slots[k].setID(k);
            slots[k].setTime(times[k]);
            *slots[k].getDOFPtr(kDof) = values[k];
            if (k < static_cast<int>(modes.size())) slots[k].setMode(modes[k]);
        }
    }
    float at(float time, bool loop = false) const { return interpolateKeyframes(slots, maxValid, time, loop)[kDof]; }
};

unsigned bitsOf(float x) {
    unsigned word;
    std::memcpy(&word, &x, sizeof word);
    return word;
}

TEST(InterpolationModes, EachModeRunsItsSegmentAsItSays) {
    const std::vector<float> t012 = {0, 1, 2};
    const std::vector<float> v0_10_30 = {0, 10, 30};
    // The walk quillo-render's tests render: a hip at 30, -30, 0 over one
    // second, which Smooth takes to -30.651 in frame 13 (13/24 s).
    const std::vector<float> tWalk = {0, 0.5f, 1};
    const std::vector<float> vWalk = {30, -30, 0};
    const float frame13 = 13.0f / 24.0f;
    const struct {
        const char* what;
        std::vector<float> times, values;
        std::vector<M> modes;
        float time;
        float expected;
        float tolerance;  // 0: exactly
    } cases[] = {
        {"linear, the midpoint", {0, 2}, {0, 10}, {M::Linear}, 1.0f, 5.0f, 0},
        {"linear, a quarter", {0, 2}, {-4, 4}, {M::Linear}, 0.5f, -2.0f, 0},
        {"linear, a neighbour's tangent no matter", t012, v0_10_30, {M::Smooth, M::Linear}, 1.5f, 20.0f, 0},
        {"constant, just after the key", {0, 1}, {3, 10}, {M::Constant}, 0.001f, 3.0f, 0},
        {"constant, just before the next key", {0, 1}, {3, 10}, {M::Constant}, 0.999f, 3.0f, 0},
        {"constant, at the next key", {0, 1}, {3, 10}, {M::Constant}, 1.0f, 10.0f, 0},
        {"ease, the midpoint", t012, v0_10_30, {M::Smooth, M::Ease}, 1.5f, 20.0f, 0},
        {"ease, a quarter: 3u^2 - 2u^3 of the chord", {0, 1}, {0, 10}, {M::Ease}, 0.25f, 1.5625f, 1e-5f},
        {"smooth overshoots the -30 key", tWalk, vWalk, {}, frame13, -30.651042f, 1e-4f},
        // The key at -30 has both neighbours above it: a zero tangent there,
        // the chord (30) at the end of the animation.
        {"no overshoot on the -30 case", tWalk, vWalk, {M::Smooth, M::SmoothNoOvershoot}, frame13, -29.600694f, 1e-4f},
        // 0, 0.1, 10: the tangent at 0.1 is 50 chords, so the limit scales
        // both by 3 / sqrt(1 + 2500).
        {"no overshoot, tangents scaled to the circle",
         t012,
         {0, 0.1f, 10},
         {M::SmoothNoOvershoot},
         0.5f,
         0.0132573f,
         1e-6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Table table(c.times, c.values, c.modes);
        const float value = table.at(c.time);
        if (c.tolerance == 0)
            EXPECT_EQ(value, c.expected);
        else
            EXPECT_NEAR(value, c.expected, c.tolerance);
    }
}

TEST(InterpolationModes, EaseHasZeroSlopeAtItsKeysAndNoOvershootStaysBetweenThem) {
    // Smooth's tangent at the middle key of 0, 10, 30 is 15 units a second;
    // an ease's difference quotient over h is 3 h chord / s, 0.06 at most.
    const Table ease({0, 1, 2}, {0, 10, 30}, {M::Ease, M::Ease});
    const float h = 1e-3f;
    for (float key : {0.0f, 1.0f}) {
        EXPECT_LT((ease.at(key + h) - ease.at(key)) / h, 0.1f) << "leaving " << key;
        EXPECT_LT((ease.at(key + 1) - ease.at(key + 1 - h)) / h, 0.1f) << "arriving at " << key + 1;
    }

    const struct {
        const char* what;
        std::vector<float> values;
    } overshooting[] = {
        {"the walk's hip", {30, -30, 0}},
        {"a small step before a large one", {0, 0.1f, 10}},
        {"a plateau after a rise", {0, 75, 75}},
        {"a zigzag", {5, -7, 9, -11}},
    };
    for (const auto& c : overshooting) {
        SCOPED_TRACE(c.what);
        std::vector<float> times;
        for (size_t k = 0; k < c.values.size(); k++) times.push_back(static_cast<float>(k));
        const Table smooth(times, c.values);
        Table limited(times, c.values);
        for (int k = 0; k <= limited.maxValid; k++) limited.slots[k].setMode(M::SmoothNoOvershoot);
        bool smoothLeaves = false;
        for (int k = 1; k <= limited.maxValid; k++) {
            const float lo = std::min(c.values[k - 1], c.values[k]), hi = std::max(c.values[k - 1], c.values[k]);
            for (int step = 0; step <= 96; step++) {
                const float t = static_cast<float>(k - 1) + step / 96.0f;
                const float v = limited.at(t);
                EXPECT_TRUE(v >= lo && v <= hi) << "at " << t << ": " << v << " outside " << lo << " .. " << hi;
                const float s = smooth.at(t);
                smoothLeaves = smoothLeaves || s < lo || s > hi;
            }
        }
        EXPECT_TRUE(smoothLeaves) << "a case Smooth does not overshoot shows nothing";
    }
}

// At each key's time every mode gives the key's value to the bit, whatever
// the values' rounding.
TEST(InterpolationModes, EveryModeEndsOnTheNextKeyExactly) {
    const std::vector<float> times = {0, 0.7f, 1.9f, 3.1f};
    const std::vector<float> values = {0.1f, -1.0f / 3, 7.77f, 1e-3f};
    for (const M mode : {M::SmoothNoOvershoot, M::Ease, M::Linear, M::Constant}) {
        SCOPED_TRACE(interpolationModeLabel(mode));
        const Table table(times, values, {mode, mode, mode, mode});
        for (int k = 0; k < 4; k++)
            for (bool loop : {false, true}) EXPECT_EQ(bitsOf(table.at(times[k], loop)), bitsOf(values[k])) << k;
    }
}

// Smooth is the curve it always was: its segments do not change when the
// keyframes around them take other modes, nor with Loop off.
TEST(InterpolationModes, SmoothIsUnchangedToTheBitByOtherModes) {
    const std::vector<float> times = {0, 0.7f, 1.9f, 3.1f, 4.0f};
    const std::vector<float> values = {0.3f, -12.5f, 40.25f, 1.0f / 7, -3.0f};
    const Table allSmooth(times, values);
    const Table mixed(times, values, {M::Linear, M::Smooth, M::Constant, M::Smooth, M::Ease});
    for (int step = 0; step <= 64; step++) {
        const float t = times.back() * step / 64;
        const bool inSmooth = (t > times[1] && t <= times[2]) || (t > times[3] && t <= times[4]);
        if (!inSmooth) continue;
        EXPECT_EQ(bitsOf(mixed.at(t)), bitsOf(allSmooth.at(t))) << "at " << t;
        EXPECT_EQ(bitsOf(mixed.at(t, false)), bitsOf(interpolateKeyframes(allSmooth.slots, 4, t)[kDof])) << t;
    }
}

// A cycle whose last keyframe repeats the first pose: with Loop, the slope
// leaving the first keyframe is the slope arriving at the last, so the
// motion runs on through the restart; without, they are the two chords.
TEST(InterpolationModes, ALoopHasTheSameSlopeAtTheStartAndTheEnd) {
    const Table cycle({0, 1, 2, 3}, {0, 10, 5, 0});
    const float h = 1e-4f;
    auto slopes = [&](bool loop) {
        return std::make_pair((cycle.at(h, loop) - cycle.at(0, loop)) / h,
                              (cycle.at(3, loop) - cycle.at(3 - h, loop)) / h);
    };
    const auto looped = slopes(true);
    EXPECT_NEAR(looped.first, looped.second, 0.02f);
    // Half the difference of the neighbours across the restart: (10 - 5) / 2.
    EXPECT_NEAR(looped.first, 2.5f, 0.02f);
    const auto open = slopes(false);
    EXPECT_NEAR(open.first, 10.0f, 0.02f);
    EXPECT_NEAR(open.second, -5.0f, 0.02f);
    // The inner segments and the keys themselves do not move.
    EXPECT_EQ(bitsOf(cycle.at(1.5f, true)), bitsOf(cycle.at(1.5f, false)));
    for (float key : {0.0f, 1.0f, 2.0f, 3.0f}) EXPECT_NEAR(cycle.at(key, true), cycle.at(key, false), 1e-5f);
}

}  // namespace
