/*
 * Checks mirroredPose(), which turns a pose into its left-right mirror image by swapping the limbs
 * and negating some values. One test pins the source and sign of every DOF, one mirrors twice and
 * wants the same bits back, and one makes sure that zeros stay positive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "keyframe.h"
#include "pose_mirror.h"
#include "vector.h"

namespace {

// DOF d of the test pose holds 10 + d, so each result names where it came from.
Vector numberedPose() {
    Vector pose(NUM_DOFS);
    for (int d = 0; d < NUM_DOFS; d++) pose[d] = 10.0f + d;
    return pose;
}

TEST(MirroredPose, SwapsTheLimbsAndNegatesTheTurnsOutOfTheMirrorPlane) {
    struct Row {
        int dof;
        int from;
        float sign;
    };
    // Each row says which DOF a result comes from and with what sign. R_KNEE takes the value of
    // L_KNEE, index 23, so it must be 33; HEAD, index 6, must be -16.
    const Row rows[] = {
        {ROOT_TRANSLATE_X, ROOT_TRANSLATE_X, -1},
        {ROOT_TRANSLATE_Y, ROOT_TRANSLATE_Y, 1},
        {ROOT_TRANSLATE_Z, ROOT_TRANSLATE_Z, 1},
        {ROOT_ROTATE_X, ROOT_ROTATE_X, 1},
        {ROOT_ROTATE_Y, ROOT_ROTATE_Y, -1},
        {ROOT_ROTATE_Z, ROOT_ROTATE_Z, -1},
        {HEAD, HEAD, -1},
        {BEAK, BEAK, 1},
        {R_SHOULDER_PITCH, L_SHOULDER_PITCH, 1},
        {L_SHOULDER_PITCH, R_SHOULDER_PITCH, 1},
        {R_SHOULDER_YAW, L_SHOULDER_YAW, 1},
        {L_SHOULDER_YAW, R_SHOULDER_YAW, 1},
        {R_SHOULDER_ROLL, L_SHOULDER_ROLL, 1},
        {L_SHOULDER_ROLL, R_SHOULDER_ROLL, 1},
        {R_ELBOW, L_ELBOW, 1},
        {L_ELBOW, R_ELBOW, 1},
        {R_HIP_PITCH, L_HIP_PITCH, 1},
        {L_HIP_PITCH, R_HIP_PITCH, 1},
        {R_HIP_YAW, L_HIP_YAW, 1},
        {L_HIP_YAW, R_HIP_YAW, 1},
        {R_HIP_ROLL, L_HIP_ROLL, 1},
        {L_HIP_ROLL, R_HIP_ROLL, 1},
        {R_KNEE, L_KNEE, 1},
        {L_KNEE, R_KNEE, 1},
    };
    ASSERT_EQ(sizeof rows / sizeof rows[0], static_cast<size_t>(NUM_DOFS));
    const Vector mirrored = mirroredPose(numberedPose());
    ASSERT_EQ(mirrored.getDim(), NUM_DOFS);
    for (const Row& row : rows)
        EXPECT_EQ(mirrored[row.dof], row.sign * (10.0f + row.from)) << keyframeValueName(row.dof);
}

TEST(MirroredPose, MirroringTwiceGivesThePoseBack) {
    Vector pose = numberedPose();
    // Values that anything beyond a change of sign could round, such as a conversion of units or a
    // wrap of the angle near -180. For the same reason the result is compared with memcmp, bit by
    // bit.
    pose[ROOT_ROTATE_Y] = -179.99998f;
    pose[HEAD] = 1e-30f;
    pose[ROOT_TRANSLATE_X] = -4.3f;
    pose[R_KNEE] = 0.1f;
    const Vector twice = mirroredPose(mirroredPose(pose));
    ASSERT_EQ(twice.getDim(), NUM_DOFS);
    EXPECT_EQ(std::memcmp(twice.getData(), pose.getData(), NUM_DOFS * sizeof(float)), 0);
}

// A rest pose mirrored must not turn into "-0.000000" in the keyframe file.
TEST(MirroredPose, KeepsZerosPositive) {
    const Vector mirrored = mirroredPose(Vector(NUM_DOFS));
    for (int d = 0; d < NUM_DOFS; d++) {
        // -0.0f compares equal to 0.0f, so this check alone would let a negated zero through;
        // signbit() tells them apart.
        EXPECT_EQ(mirrored[d], 0.0f) << keyframeValueName(d);
        EXPECT_FALSE(std::signbit(mirrored[d])) << keyframeValueName(d);
    }
}

}  // namespace
