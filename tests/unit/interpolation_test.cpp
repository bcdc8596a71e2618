#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "interpolation.h"
#include "keyframe.h"
#include "vector.h"

namespace {

// The one DOF the table cases animate; every other DOF stays 0 in the valid
// slots, so a result that mixes DOFs up shows as a non-zero elsewhere.
const int kDof = R_ELBOW;

// Slots past the animation hold this, so reading them shows in the result.
const float kJunkTime = 1e6f;
const float kJunkValue = 999.0f;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct Table {
    Keyframe slots[MAX_KEYFRAMES];
    int maxValid = 0;

    Table(const std::vector<float>& times, const std::vector<float>& values) {
        maxValid = static_cast<int>(times.size()) - 1;
        for (int k = 0; k < MAX_KEYFRAMES; k++) {
            slots[k].setID(k);
            if (k <= maxValid) {
                slots[k].setTime(times[k]);
                *slots[k].getDOFPtr(kDof) = values[k];
            } else {
                slots[k].setTime(kJunkTime);
                for (int d = 0; d < NUM_DOFS; d++) *slots[k].getDOFPtr(d) = kJunkValue;
            }
        }
    }
};

// IDs, times and DOFs of all slots, as bit patterns.
std::vector<unsigned> snapshot(const Table& table) {
    std::vector<unsigned> out;
    for (const Keyframe& k : table.slots) {
        const float time = k.getTime();
        unsigned word;
        out.push_back(static_cast<unsigned>(k.getID()));
        std::memcpy(&word, &time, sizeof word);
        out.push_back(word);
        const Vector dofs = k.getDOFVector();
        for (int d = 0; d < NUM_DOFS; d++) {
            std::memcpy(&word, &dofs[d], sizeof word);
            out.push_back(word);
        }
    }
    return out;
}

unsigned bitsOf(float x) {
    unsigned word;
    std::memcpy(&word, &x, sizeof word);
    return word;
}

// The cubic Hermite segment from its basis functions, evaluated apart from
// the power form the code uses.
float hermite(float p0, float p1, float m0, float m1, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * p0 + h10 * m0 + h01 * p1 + h11 * m1;
}

enum class Expect {
    Slot,     // exactly the pose of `slot`, in every DOF
    Value,    // exactly `value` in kDof
    Hermite,  // the segment ending at `slot`, with tangents m0 and m1
};

struct Case {
    const char* what;
    std::vector<float> times;
    std::vector<float> values;
    float time;
    Expect expect;
    int slot;
    float value;
    float m0, m1;
};

Case slotCase(const char* what, std::vector<float> times, std::vector<float> values, float time, int slot) {
    return {what, std::move(times), std::move(values), time, Expect::Slot, slot, 0, 0, 0};
}
Case valueCase(const char* what, std::vector<float> times, std::vector<float> values, float time, float value) {
    return {what, std::move(times), std::move(values), time, Expect::Value, 0, value, 0, 0};
}
Case hermiteCase(const char* what, std::vector<float> times, std::vector<float> values, float time, int segmentEnd,
                 float m0, float m1) {
    return {what, std::move(times), std::move(values), time, Expect::Hermite, segmentEnd, 0, m0, m1};
}

TEST(Interpolation, FollowsTheKeyframeTable) {
    const std::vector<float> t012 = {0, 1, 2};
    const std::vector<float> v0_10_0 = {0, 10, 0};
    const std::vector<float> t0123 = {0, 1, 2, 3};
    const std::vector<float> v0_10_30_20 = {0, 10, 30, 20};
    const std::vector<float> tUnordered = {0, 3, 1, 4};
    const std::vector<float> vUnordered = {0, 30, 10, 40};

    const Case cases[] = {
        valueCase("first segment of 0, 10, 0", t012, v0_10_0, 0.5f, 6.25f),
        valueCase("last segment of 0, 10, 0", t012, v0_10_0, 1.5f, 6.25f),
        valueCase("second segment twice as long", {0, 1, 3}, v0_10_0, 2.0f, 6.25f),
        valueCase("at t[1], end of the first segment", t012, v0_10_0, 1.0f, 10.0f),
        valueCase("at t[max], end of the last segment", t012, v0_10_0, 2.0f, 0.0f),

        slotCase("at t[0]", {0.5f, 1, 2}, {3, 10, 0}, 0.5f, 0),
        slotCase("before t[0]", {0.5f, 1, 2}, {3, 10, 0}, -4.0f, 0),
        slotCase("NaN time", {0.5f, 1, 2}, {3, 10, 0}, kNaN, 0),
        slotCase("minus infinity", {0.5f, 1, 2}, {3, 10, 0}, -kInf, 0),
        slotCase("just after t[max]", t012, {0, 10, 7}, 2.001f, 2),
        slotCase("far after t[max]", t012, {0, 10, 7}, 1e30f, 2),
        slotCase("plus infinity", t012, {0, 10, 7}, kInf, 2),
        slotCase("one keyframe, before it", {0.5f}, {7}, -1.0f, 0),
        slotCase("one keyframe, at it", {0.5f}, {7}, 0.5f, 0),
        slotCase("one keyframe, after it", {0.5f}, {7}, 3.0f, 0),

        // Two keyframes: the chord at both ends, whatever slot 2 holds.
        hermiteCase("two keyframes, a third of the way", {0, 3}, {1, 4}, 1.0f, 1, 3, 3),
        hermiteCase("two keyframes, near the end", {0, 3}, {1, 4}, 2.9f, 1, 3, 3),

        // Equal neighbouring times: that segment is never chosen.
        valueCase("at the doubled time", {0, 1, 1, 2}, {0, 10, 20, 30}, 1.0f, 10.0f),
        hermiteCase("after the doubled time", {0, 1, 1, 2}, {0, 10, 20, 30}, 1.5f, 3, 10, 10),
        slotCase("doubled first time", {0, 0, 1}, {5, 6, 9}, 0.0f, 0),
        hermiteCase("after the doubled first time", {0, 0, 1}, {5, 6, 9}, 0.5f, 2, 2, 3),

        // Times out of order: the first slot not below the query.
        hermiteCase("unordered, below t[1]", tUnordered, vUnordered, 2.0f, 1, 30, 5),
        hermiteCase("unordered, below t[1] and t[2]", tUnordered, vUnordered, 0.5f, 1, 30, 5),
        hermiteCase("unordered, past t[1]", tUnordered, vUnordered, 3.5f, 3, 5, 30),

        // Full chords at the two ends of the animation, half the neighbours'
        // difference inside.
        hermiteCase("first segment", t0123, v0_10_30_20, 0.25f, 1, 10, 15),
        hermiteCase("interior segment", t0123, v0_10_30_20, 1.5f, 2, 15, 5),
        hermiteCase("last segment", t0123, v0_10_30_20, 2.75f, 3, 5, -10),
        hermiteCase("last segment, uneven times", {0, 1, 2, 6}, v0_10_30_20, 5.0f, 3, 5, -10),
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.time));
        const Table table(c.times, c.values);
        const std::vector<unsigned> before = snapshot(table);

        const Vector pose = interpolateKeyframes(table.slots, table.maxValid, c.time);

        EXPECT_EQ(snapshot(table), before) << "the table was changed";
        ASSERT_EQ(pose.getDim(), NUM_DOFS);
        for (int d = 0; d < NUM_DOFS; d++) EXPECT_FALSE(std::isnan(pose[d])) << "DOF " << d;

        switch (c.expect) {
        case Expect::Slot: {
            const Vector expected = table.slots[c.slot].getDOFVector();
            for (int d = 0; d < NUM_DOFS; d++) EXPECT_EQ(bitsOf(pose[d]), bitsOf(expected[d])) << "DOF " << d;
            break;
        }
        case Expect::Value: EXPECT_EQ(pose[kDof], c.value); break;
        case Expect::Hermite: {
            const int i = c.slot;
            const float u = (c.time - c.times[i - 1]) / (c.times[i] - c.times[i - 1]);
            const float expected = hermite(c.values[i - 1], c.values[i], c.m0, c.m1, u);
            EXPECT_NEAR(pose[kDof], expected, 1e-4f * std::fmax(1.0f, std::fabs(expected)));
            break;
        }
        }
        if (c.expect != Expect::Slot) {
            for (int d = 0; d < NUM_DOFS; d++) EXPECT_TRUE(d == kDof || pose[d] == 0.0f) << "DOF " << d;
        }
    }
}

// The order of the float operations is fixed, so the result is the same to
// the bit on every run and every machine: the expected values follow that
// order step by step, in every DOF and in all three kinds of segment.
TEST(Interpolation, RepeatsTheFixedFloatOperationOrderToTheBit) {
    const float times[] = {0.0f, 0.7f, 1.9f, 3.1f};
    const int maxValid = 3;
    Keyframe table[MAX_KEYFRAMES];
    for (int k = 0; k <= maxValid; k++) {
        table[k].setTime(times[k]);
        for (int d = 0; d < NUM_DOFS; d++) *table[k].getDOFPtr(d) = std::sin(1.3f * k + 0.7f * d) * (d + 1);
    }
    auto K = [&](int k, int d) { return table[k].getDOF(d); };

    for (int step = 1; step < 64; step++) {
        const float time = times[maxValid] * step / 64;
        int i = 1;
        while (time > times[i]) i++;
        const float u = (time - times[i - 1]) / (times[i] - times[i - 1]);
        const Vector pose = interpolateKeyframes(table, maxValid, time);
        for (int d = 0; d < NUM_DOFS; d++) {
            const float p0 = K(i - 1, d);
            const float p1 = K(i, d);
            const float m0 = i == 1 ? p1 - p0 : (p1 - K(i - 2, d)) * 0.5f;
            const float m1 = i == maxValid ? p1 - p0 : (K(i + 1, d) - p0) * 0.5f;
            float c3 = p0 * 2.0f + p1 * -2.0f;
            c3 = c3 + m0;
            c3 = c3 + m1;
            float c2 = p0 * -3.0f + p1 * 3.0f;
            c2 = c2 + m0 * -2.0f;
            c2 = c2 + m1 * -1.0f;
            float r = c3 * u;
            r = r + c2;
            r = r * u;
            r = r + m0;
            r = r * u;
            r = r + p0;
            EXPECT_EQ(bitsOf(pose[d]), bitsOf(r)) << "time " << time << ", DOF " << d << ": " << pose[d] << " vs " << r;
        }
    }
}

}  // namespace
