#include <gtest/gtest.h>

#include "keyframe.h"
#include "vector.h"

namespace {

// Every pose in memory and in the keyframe file uses this order.
TEST(Keyframe, DofIndicesFollowTheFixedLayout) {
    const int layout[] = {
        ROOT_TRANSLATE_X,
        ROOT_TRANSLATE_Y,
        ROOT_TRANSLATE_Z,
        ROOT_ROTATE_X,
        ROOT_ROTATE_Y,
        ROOT_ROTATE_Z,
        HEAD,
        R_SHOULDER_PITCH,
        R_SHOULDER_YAW,
        R_SHOULDER_ROLL,
        L_SHOULDER_PITCH,
        L_SHOULDER_YAW,
        L_SHOULDER_ROLL,
        R_HIP_PITCH,
        R_HIP_YAW,
        R_HIP_ROLL,
        L_HIP_PITCH,
        L_HIP_YAW,
        L_HIP_ROLL,
        BEAK,
        R_ELBOW,
        L_ELBOW,
        R_KNEE,
        L_KNEE,
    };
    ASSERT_EQ(sizeof layout / sizeof layout[0], 24u);
    for (int i = 0; i < 24; i++) EXPECT_EQ(layout[i], i);
    EXPECT_EQ(NUM_DOFS, 24);
    EXPECT_EQ(MAX_KEYFRAMES, 32);
}

TEST(Keyframe, StartsAtIdZeroTimeZeroWithAZeroPose) {
    const Keyframe k;
    EXPECT_EQ(k.getID(), 0);
    EXPECT_EQ(k.getTime(), 0.0f);
    EXPECT_EQ(k.getDOFVector().getDim(), NUM_DOFS);
    for (int i = 0; i < NUM_DOFS; i++) EXPECT_EQ(k.getDOF(i), 0.0f) << i;
}

TEST(Keyframe, AddressAccessorsReachTheFields) {
    Keyframe k;
    *k.getIDPtr() = 17;
    *k.getTimePtr() = 2.5f;
    for (int i = 0; i < NUM_DOFS; i++) *k.getDOFPtr(i) = i * 1.5f;
    EXPECT_EQ(k.getID(), 17);
    EXPECT_EQ(k.getTime(), 2.5f);
    for (int i = 0; i < NUM_DOFS; i++) EXPECT_EQ(k.getDOF(i), i * 1.5f) << i;
}

// The controls keep these addresses for the whole run, so whole-pose writes
// must not move the storage.
TEST(Keyframe, AssignmentAndSetDOFVectorCopyInPlace) {
    Keyframe source;
    source.setID(9);
    source.setTime(-3.25f);
    for (int i = 0; i < NUM_DOFS; i++) *source.getDOFPtr(i) = 100.0f - i;

    Keyframe target;
    target.setID(4);
    float* addresses[NUM_DOFS];
    for (int i = 0; i < NUM_DOFS; i++) addresses[i] = target.getDOFPtr(i);
    int* idAddress = target.getIDPtr();
    float* timeAddress = target.getTimePtr();

    Keyframe& result = (target = source);
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(target.getID(), 9);
    EXPECT_EQ(target.getTime(), -3.25f);
    for (int i = 0; i < NUM_DOFS; i++) {
        EXPECT_EQ(target.getDOF(i), 100.0f - i) << i;
        EXPECT_EQ(target.getDOFPtr(i), addresses[i]) << i;
    }
    EXPECT_EQ(target.getIDPtr(), idAddress);
    EXPECT_EQ(target.getTimePtr(), timeAddress);

    Vector pose(NUM_DOFS);
    for (int i = 0; i < NUM_DOFS; i++) pose[i] = i * 0.25f;
    target.setDOFVector(pose);
    for (int i = 0; i < NUM_DOFS; i++) {
        EXPECT_EQ(target.getDOF(i), i * 0.25f) << i;
        EXPECT_EQ(target.getDOFPtr(i), addresses[i]) << i;
    }
}

TEST(Keyframe, GetDOFVectorIsAnIndependentCopy) {
    Keyframe k;
    *k.getDOFPtr(HEAD) = 5.0f;
    Vector copy = k.getDOFVector();
    EXPECT_NE(copy.getData(), k.getDOFPtr(0));
    copy[HEAD] = -1.0f;
    copy[L_KNEE] = 8.0f;
    EXPECT_EQ(k.getDOF(HEAD), 5.0f);
    EXPECT_EQ(k.getDOF(L_KNEE), 0.0f);

    *k.getDOFPtr(BEAK) = 3.0f;
    EXPECT_EQ(copy[BEAK], 0.0f);
}

TEST(KeyframeDeathTest, DofIndexOutsideThePoseAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Keyframe k;
    EXPECT_DEATH(k.getDOF(NUM_DOFS), "index >= 0 && index < d");
    EXPECT_DEATH(k.getDOFPtr(-1), "index >= 0 && index < d");
}

}  // namespace
