/*
 * Pins down how a keyframe stores its ID, time and pose, and the order in which the pose's 24
 * degrees of freedom appear in memory, in the keyframe file and in messages. The first two tests
 * fix that order, once against a table of literal numbers and once by loading a file through
 * loadKeyframes(). The others work on Keyframe objects alone: default state, access through
 * pointers, copying in place, copying out, and the abort on an index outside the pose. Each test
 * builds its own keyframes and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <string>

#include "keyframe.h"
#include "keyframe_file.h"
#include "scratch_files.h"
#include "vector.h"

namespace {

// Every pose in memory and in the keyframe file uses this order, and each
// index carries the name the user sees for it in messages.
TEST(Keyframe, DofIndicesFollowTheFixedLayout) {
    // The constant and its literal number stand side by side, so reordering the constants fails
    // here even if their names moved along with them.
    const struct {
        int dof;
        int index;
        const char* name;
    } layout[] = {
        {ROOT_TRANSLATE_X, 0, "translate x"},
        {ROOT_TRANSLATE_Y, 1, "translate y"},
        {ROOT_TRANSLATE_Z, 2, "translate z"},
        {ROOT_ROTATE_X, 3, "rotate x"},
        {ROOT_ROTATE_Y, 4, "rotate y"},
        {ROOT_ROTATE_Z, 5, "rotate z"},
        {HEAD, 6, "head"},
        {R_SHOULDER_PITCH, 7, "right shoulder pitch"},
        {R_SHOULDER_YAW, 8, "right shoulder yaw"},
        {R_SHOULDER_ROLL, 9, "right shoulder roll"},
        {L_SHOULDER_PITCH, 10, "left shoulder pitch"},
        {L_SHOULDER_YAW, 11, "left shoulder yaw"},
        {L_SHOULDER_ROLL, 12, "left shoulder roll"},
        {R_HIP_PITCH, 13, "right hip pitch"},
        {R_HIP_YAW, 14, "right hip yaw"},
        {R_HIP_ROLL, 15, "right hip roll"},
        {L_HIP_PITCH, 16, "left hip pitch"},
        {L_HIP_YAW, 17, "left hip yaw"},
        {L_HIP_ROLL, 18, "left hip roll"},
        {BEAK, 19, "beak"},
        {R_ELBOW, 20, "right elbow"},
        {L_ELBOW, 21, "left elbow"},
        {R_KNEE, 22, "right knee"},
        {L_KNEE, 23, "left knee"},
    };
    // The loop checks just the rows that are there, so a forgotten row has to be caught by the
    // count.
    ASSERT_EQ(sizeof layout / sizeof layout[0], 24u);
    for (const auto& entry : layout) {
        EXPECT_EQ(entry.dof, entry.index) << entry.name;
        EXPECT_STREQ(keyframeValueName(entry.dof), entry.name) << entry.index;
    }
    EXPECT_EQ(NUM_DOFS, 24);
    EXPECT_EQ(MAX_KEYFRAMES, 32);
    // The time takes the number after the last DOF, 24, so one number can stand for either. The
    // numbers on both sides of that range, -1 and 25, must give an empty string and not a null
    // pointer, which EXPECT_STREQ tells apart.
    EXPECT_EQ(KEYFRAME_TIME, NUM_DOFS);
    EXPECT_STREQ(keyframeValueName(KEYFRAME_TIME), "time");
    EXPECT_STREQ(keyframeValueName(-1), "");
    EXPECT_STREQ(keyframeValueName(KEYFRAME_TIME + 1), "");
}

// A keyframe block whose values are all different: each DOF must come from
// its own position in the file, after the ID and the time.
TEST(Keyframe, EachDofReadsItsOwnPositionInTheKeyframeFile) {
    // DOF i is written as 100 + i, so a value read from the wrong place tells which position it
    // came from.
    std::string text = "0\n7\n1.5\n";
    for (int i = 0; i < NUM_DOFS; i++) text += std::to_string(100 + i) + "\n";
    text += "\n";
    scratch::Directory dir;
    const std::string path = dir.file("keyframes.txt");
    scratch::writeFile(path, text);

    Keyframe table[MAX_KEYFRAMES];
    // Starts at a value the load has to change, so the check for 0 can't pass by accident.
    int maxValid = -1;
    ASSERT_EQ(loadKeyframes(path.c_str(), table, &maxValid).kind, LoadResult::Loaded);
    ASSERT_EQ(maxValid, 0);
    EXPECT_EQ(table[0].getID(), 7);
    EXPECT_EQ(table[0].getTime(), 1.5f);
    for (int i = 0; i < NUM_DOFS; i++) EXPECT_EQ(table[0].getDOF(i), float(100 + i)) << keyframeValueName(i);
    // The loop writes and reads by the same index; these lines tie named DOFs to literal values,
    // such as BEAK, index 19, to 119.
    EXPECT_EQ(table[0].getDOF(ROOT_TRANSLATE_X), 100.0f);
    EXPECT_EQ(table[0].getDOF(HEAD), 106.0f);
    EXPECT_EQ(table[0].getDOF(BEAK), 119.0f);
    EXPECT_EQ(table[0].getDOF(L_KNEE), 123.0f);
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
    // Taken before the first whole-pose write and compared after both, so storage that was
    // reallocated shows up even when the values are right.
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
    // Separate storage is checked first, then both directions: writes to the copy must not reach
    // the keyframe, and a later write to the keyframe must not reach the copy.
    EXPECT_NE(copy.getData(), k.getDOFPtr(0));
    copy[HEAD] = -1.0f;
    copy[L_KNEE] = 8.0f;
    EXPECT_EQ(k.getDOF(HEAD), 5.0f);
    EXPECT_EQ(k.getDOF(L_KNEE), 0.0f);

    *k.getDOFPtr(BEAK) = 3.0f;
    EXPECT_EQ(copy[BEAK], 0.0f);
}

TEST(KeyframeDeathTest, DofIndexOutsideThePoseAborts) {
    // In this style the death test runs in a freshly started copy of the test binary instead of
    // carrying on from a bare fork, which is more reliable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Keyframe k;
    // The pattern is matched against what the dying process prints on standard error. The two
    // calls try the nearest bad indices, 24 just past the end and -1 just before the start.
    EXPECT_DEATH(k.getDOF(NUM_DOFS), "index >= 0 && index < d");
    EXPECT_DEATH(k.getDOFPtr(-1), "index >= 0 && index < d");
}

}  // namespace
