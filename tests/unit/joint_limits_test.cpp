#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "interpolation.h"
#include "joint_limits.h"
#include "keyframe.h"
#include "vector.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each row checked by its DOF's name, so a row out of the enum's order fails.
TEST(JointLimits, EveryDofHasTheLimitsOfItsSpinner) {
    struct Row {
        int dof;
        float low, high;
        bool wraps;
    };
    const Row rows[] = {
        {ROOT_TRANSLATE_X, -5, 5, false},
        {ROOT_TRANSLATE_Y, -5, 5, false},
        {ROOT_TRANSLATE_Z, -5, 5, false},
        {ROOT_ROTATE_X, -180, 180, true},
        {ROOT_ROTATE_Y, -180, 180, true},
        {ROOT_ROTATE_Z, -180, 180, true},
        {HEAD, -180, 180, false},
        {BEAK, 0, 1, false},
        {R_SHOULDER_PITCH, -45, 45, false},
        {R_SHOULDER_YAW, -45, 45, false},
        {R_SHOULDER_ROLL, -45, 45, false},
        {L_SHOULDER_PITCH, -45, 45, false},
        {L_SHOULDER_YAW, -45, 45, false},
        {L_SHOULDER_ROLL, -45, 45, false},
        {R_HIP_PITCH, -45, 45, false},
        {R_HIP_YAW, -45, 45, false},
        {R_HIP_ROLL, -45, 45, false},
        {L_HIP_PITCH, -45, 45, false},
        {L_HIP_YAW, -45, 45, false},
        {L_HIP_ROLL, -45, 45, false},
        {R_ELBOW, 0, 75, false},
        {L_ELBOW, 0, 75, false},
        {R_KNEE, 0, 75, false},
        {L_KNEE, 0, 75, false},
    };
    ASSERT_EQ(sizeof rows / sizeof rows[0], static_cast<size_t>(NUM_DOFS));
    bool seen[NUM_DOFS] = {};
    for (const Row& row : rows) {
        SCOPED_TRACE(keyframeValueName(row.dof));
        EXPECT_FALSE(seen[row.dof]);
        seen[row.dof] = true;
        EXPECT_EQ(JOINT_LIMITS[row.dof].low, row.low);
        EXPECT_EQ(JOINT_LIMITS[row.dof].high, row.high);
        EXPECT_EQ(JOINT_LIMITS[row.dof].wraps, row.wraps);
    }
    EXPECT_EQ(TIME_MIN, 0.0f);
    EXPECT_EQ(TIME_MAX, 10.0f);
}

struct Case {
    int dof;
    float in;
    float out;
};

// One DOF set to `in` among DOFs at 0 gives `out` there, compared by bits,
// and leaves the other DOFs at 0.
void expectCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << keyframeValueName(c.dof) << " = " << c.in);
        Vector pose(NUM_DOFS);
        pose[c.dof] = c.in;
        const Vector result = poseWithinJointLimits(pose);
        ASSERT_EQ(result.getDim(), NUM_DOFS);
        EXPECT_TRUE(sameBits(result[c.dof], c.out) || (std::isnan(c.out) && std::isnan(result[c.dof])))
            << "got " << result[c.dof] << ", expected " << c.out;
        for (int d = 0; d < NUM_DOFS; d++) {
            if (d == c.dof) continue;
            EXPECT_TRUE(sameBits(result[d], 0.0f)) << keyframeValueName(d);
        }
    }
}

TEST(PoseWithinJointLimits, ClampsEveryDofButTheRootRotations) {
    const Case cases[] = {
        // The overshoot of a cubic segment between knee keys of 0, 75 and 75.
        {R_KNEE, 80.5f, 75.0f},
        {L_KNEE, -0.25f, 0.0f},
        {R_ELBOW, 75.0001f, 75.0f},
        {L_ELBOW, -1e30f, 0.0f},
        {BEAK, 1.5f, 1.0f},
        {BEAK, -0.001f, 0.0f},
        {ROOT_TRANSLATE_X, 5.5f, 5.0f},
        {ROOT_TRANSLATE_Y, -7.0f, -5.0f},
        {ROOT_TRANSLATE_Z, 1e9f, 5.0f},
        // The head looks along the body; it stops at its ends like its spinner.
        {HEAD, 190.0f, 180.0f},
        {HEAD, -540.0f, -180.0f},
        {R_SHOULDER_PITCH, 46.0f, 45.0f},
        {L_SHOULDER_YAW, -46.0f, -45.0f},
        {R_SHOULDER_ROLL, 90.0f, 45.0f},
        {L_HIP_PITCH, -45.5f, -45.0f},
        {R_HIP_YAW, 45.5f, 45.0f},
        {L_HIP_ROLL, -100.0f, -45.0f},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(PoseWithinJointLimits, TurnsRootRotationsByWholeTurnsIntoRange) {
    const Case cases[] = {
        {ROOT_ROTATE_X, 190.0f, -170.0f},
        {ROOT_ROTATE_Y, -190.0f, 170.0f},
        {ROOT_ROTATE_Z, 360.0f, 0.0f},
        {ROOT_ROTATE_X, 725.5f, 5.5f},
        {ROOT_ROTATE_Y, -1079.0f, 1.0f},
        {ROOT_ROTATE_Z, 180.25f, -179.75f},
        // A whole number of half turns away lands on an end: always the high end.
        {ROOT_ROTATE_X, 540.0f, 180.0f},
        {ROOT_ROTATE_Y, -540.0f, 180.0f},
        {ROOT_ROTATE_Z, 900.0f, 180.0f},
        {ROOT_ROTATE_X, -900.0f, 180.0f},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

// A spinner handed a pose within limits must not move it, so such values
// must come back exactly, ends and negative zero included.
TEST(PoseWithinJointLimits, KeepsValuesWithinLimitsBitForBit) {
    const Case cases[] = {
        {ROOT_ROTATE_X, 180.0f, 180.0f},
        {ROOT_ROTATE_Y, -180.0f, -180.0f},
        {ROOT_ROTATE_Z, 179.99998f, 179.99998f},
        {ROOT_ROTATE_X, -0.0f, -0.0f},
        {ROOT_TRANSLATE_X, -5.0f, -5.0f},
        {ROOT_TRANSLATE_Z, 4.9999995f, 4.9999995f},
        {HEAD, 180.0f, 180.0f},
        {BEAK, 1.0f, 1.0f},
        {BEAK, 1e-38f, 1e-38f},
        {R_KNEE, 75.0f, 75.0f},
        {L_KNEE, 0.0f, 0.0f},
        {R_ELBOW, -0.0f, -0.0f},
        {R_SHOULDER_PITCH, 0.1f, 0.1f},
        {L_HIP_ROLL, -45.0f, -45.0f},
        {R_HIP_YAW, 44.99f, 44.99f},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

// The callers refuse non-finite poses; passing them on unchanged keeps them visible.
TEST(PoseWithinJointLimits, LeavesNonFiniteValuesAsTheyAre) {
    const Case cases[] = {
        {R_KNEE, kNaN, kNaN},          {ROOT_ROTATE_Y, kNaN, kNaN}, {ROOT_ROTATE_X, kInf, kInf},
        {ROOT_ROTATE_Z, -kInf, -kInf}, {BEAK, kInf, kInf},          {HEAD, -kInf, -kInf},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(PoseWithinJointLimits, TreatsEveryDofOfAWholePoseOnItsOwn) {
    Vector pose(NUM_DOFS);
    for (int d = 0; d < NUM_DOFS; d++) pose[d] = 1000.0f;
    const Vector result = poseWithinJointLimits(pose);
    for (int d = 0; d < NUM_DOFS; d++) {
        const float expected = JOINT_LIMITS[d].wraps ? -80.0f : JOINT_LIMITS[d].high;
        EXPECT_EQ(result[d], expected) << keyframeValueName(d);
    }
    EXPECT_EQ(pose[R_KNEE], 1000.0f);  // the argument is only read
}

// Why the limits are applied at all: a cubic segment overshoots its keys.
TEST(PoseWithinJointLimits, BringsAnInterpolatedOvershootBackToTheKneeLimit) {
    Keyframe table[MAX_KEYFRAMES];
    const float times[] = {0.0f, 0.2f, 2.0f};
    const float knees[] = {0.0f, 75.0f, 75.0f};
    for (int k = 0; k < 3; k++) {
        table[k].setTime(times[k]);
        *table[k].getDOFPtr(R_KNEE) = knees[k];
    }
    const Vector pose = interpolateKeyframes(table, 2, 0.833f);
    ASSERT_GT(pose[R_KNEE], 80.0f);
    EXPECT_EQ(poseWithinJointLimits(pose)[R_KNEE], KNEE_MAX);
}

}  // namespace
