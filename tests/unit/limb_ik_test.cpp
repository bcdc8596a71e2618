#include "limb_ik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "joint_limits.h"
#include "keyframe.h"

namespace {

const FigureLimb LIMB_LIST[] = {LIMB_R_ARM, LIMB_L_ARM, LIMB_R_LEG, LIMB_L_LEG};

float distance(const Point3& a, const Point3& b) { return std::hypot(a.x - b.x, std::hypot(a.y - b.y, a.z - b.z)); }

float within(int dof, std::mt19937& random) {
    const JointLimit& limit = JOINT_LIMITS[dof];
    return std::uniform_real_distribution<float>(limit.low, limit.high)(random);
}

// A pose whose root turns and limbs are anything within the limits.
Vector anyPose(std::mt19937& random) {
    Vector pose(NUM_DOFS);
    for (int d = ROOT_ROTATE_X; d < NUM_DOFS; d++) pose[d] = within(d, random);
    return pose;
}

void expectWithinLimits(const Vector& pose, const char* what) {
    for (int d = 0; d < NUM_DOFS; d++) {
        EXPECT_GE(pose[d], JOINT_LIMITS[d].low) << what << " dof " << d;
        EXPECT_LE(pose[d], JOINT_LIMITS[d].high) << what << " dof " << d;
    }
}

// Where a pose within the limits puts the end, the solver reaches from any
// other pose with the same yaw, within the tolerance, by the forward
// kinematics' own measure.
TEST(LimbIk, ReachesEveryPointALimbCanReachWithinItsLimits) {
    std::mt19937 random(27);
    for (FigureLimb limb : LIMB_LIST) {
        const LimbJoints& j = limbJoints(limb);
        for (int round = 0; round < 200; round++) {
            const Vector goal = anyPose(random);
            const Point3 target = limbEnd(goal, limb);
            Vector pose = anyPose(random);
            // The same root and the same twist: only pitch, roll and bend are free.
            for (int d : {(int)ROOT_ROTATE_X, (int)ROOT_ROTATE_Y, (int)ROOT_ROTATE_Z, j.yaw}) pose[d] = goal[d];
            const Vector before = pose;
            const LimbReach reach = reachWithLimb(pose, limb, target);
            EXPECT_TRUE(reach.reached) << "limb " << limb << " round " << round << " missed by " << reach.miss;
            EXPECT_LE(distance(limbEnd(pose, limb), target), REACH_TOLERANCE) << "limb " << limb << " round " << round;
            expectWithinLimits(pose, "reached");
            for (int d = 0; d < NUM_DOFS; d++) {
                if (d != j.pitch && d != j.roll && d != j.bend) {
                    EXPECT_EQ(pose[d], before[d]) << "dof " << d;
                }
            }
        }
    }
}

// Out of reach, or reachable only past a limit: the nearest end the limits
// allow, as near as the best of a fine search over them, and said.
TEST(LimbIk, OutOfReachGoesAsNearAsTheLimitsAllow) {
    const struct {
        const char* name;
        FigureLimb limb;
        Point3 offset;  // from the limb's end at rest
    } cases[] = {
        {"far below the right hand", LIMB_R_ARM, {0.0f, -3.0f, 0.0f}},
        {"far out to the left", LIMB_L_ARM, {4.0f, 0.0f, 0.0f}},
        {"behind the back, past the pitch limit", LIMB_R_ARM, {0.0f, 0.5f, -1.5f}},
        {"into the shoulder, closer than the elbow bends", LIMB_L_ARM, {0.0f, 1.8f, 0.0f}},
        {"the foot far forward", LIMB_R_LEG, {0.0f, 0.0f, 3.0f}},
        {"the foot up to the hip", LIMB_L_LEG, {0.0f, 1.85f, 0.0f}},
        {"the foot across the other leg, past the roll limit", LIMB_R_LEG, {1.6f, 0.4f, 0.0f}},
    };
    for (const auto& c : cases) {
        const LimbJoints& j = limbJoints(c.limb);
        const Vector rest(NUM_DOFS);
        const Point3 end = limbEnd(rest, c.limb);
        const Point3 target = {end.x + c.offset.x, end.y + c.offset.y, end.z + c.offset.z};
        Vector pose = rest;
        const LimbReach reach = reachWithLimb(pose, c.limb, target);
        EXPECT_FALSE(reach.reached) << c.name;
        EXPECT_NEAR(reach.miss, distance(limbEnd(pose, c.limb), target), 1e-5) << c.name;
        expectWithinLimits(pose, c.name);

        float searched = 1e9f;
        const int STEPS = 30;
        Vector probe = rest;
        for (int p = 0; p <= STEPS; p++)
            for (int r = 0; r <= STEPS; r++)
                for (int b = 0; b <= STEPS; b++) {
                    const auto at = [](int dof, int k) {
                        const JointLimit& l = JOINT_LIMITS[dof];
                        return l.low + (l.high - l.low) * k / STEPS;
                    };
                    probe[j.pitch] = at(j.pitch, p);
                    probe[j.roll] = at(j.roll, r);
                    probe[j.bend] = at(j.bend, b);
                    searched = std::min(searched, distance(limbEnd(probe, c.limb), target));
                }
        EXPECT_LE(reach.miss, searched + 0.01f) << c.name;
    }
}

}  // namespace
