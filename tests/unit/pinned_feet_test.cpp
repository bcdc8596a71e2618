/*
 * Moves the root of a bent-kneed stance, has keepFeetPinned answer with the legs, and measures how
 * far each ankle drifted in the camera's frame. Within reach, the drift must stay inside
 * REACH_TOLERANCE; beyond it, a slip must be reported instead. The root change itself, the hip
 * yaws and the sampled upper-body angles must come through unaltered in both cases.
 */
#include "pinned_feet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "keyframe.h"
#include "limb_ik.h"

namespace {

// An ankle where the camera sees it: the scene's frame, which a change of the
// root leaves where it is.
Point3d seen(const SceneCamera& camera, const Vector& pose, FigureLimb leg) {
    // The matrix comes from the same pose as the ankle, so a moved root enters through both. The
    // fourth coordinate of 1 lets the matrix's translation apply.
    const Point3 a = limbEnd(pose, leg);
    const double in[4] = {a.x, a.y, a.z, 1.0};
    double out[4];
    camera.viewMatrix(pose).transform(in, out);
    return {out[0], out[1], out[2]};
}

// Nested hypot gives the 3D distance: differences of 2, 3 and 6 give 7.
double apart(const Point3d& a, const Point3d& b) { return std::hypot(a.x - b.x, std::hypot(a.y - b.y, a.z - b.z)); }

TEST(PinnedFeet, TheAnklesStayWhereTheyWereWhileTheRootMoves) {
    const struct {
        const char* name;
        std::vector<std::pair<int, float>> root;  // the change, from a stance with the knees a little bent
        // True when at least one foot must be reported; which one is not checked, nor is the
        // ankles' distance.
        bool slips;
    } cases[] = {
        {"down 0.2", {{ROOT_TRANSLATE_Y, -0.2f}}, false},
        {"forward and to the side", {{ROOT_TRANSLATE_Z, 0.15f}, {ROOT_TRANSLATE_X, 0.1f}}, false},
        {"turned about the vertical", {{ROOT_ROTATE_Y, 20.0f}}, false},
        {"leaning and tipping", {{ROOT_ROTATE_Z, 4.0f}, {ROOT_ROTATE_X, -5.0f}}, false},
        {"down further than the knees bend", {{ROOT_TRANSLATE_Y, -1.2f}}, true},
        {"up, off the ground", {{ROOT_TRANSLATE_Y, 0.5f}}, true},
    };
    for (const SceneCamera& camera : {SceneCamera(), SceneCamera{0.5, -0.2, -9.0, 140.0, -25.0}}) {
        for (const auto& c : cases) {
            Vector before(NUM_DOFS);
            before[R_HIP_PITCH] = before[L_HIP_PITCH] = 20.0f;
            before[R_KNEE] = before[L_KNEE] = 40.0f;
            Vector pose = before;
            // Changes are offsets on the stance, not absolute values.
            for (const auto& change : c.root) pose[change.first] += change.second;
            const PinnedFeet feet = keepFeetPinned(pose, before, camera);
            EXPECT_EQ(feet.rightSlipped || feet.leftSlipped, c.slips) << c.name;
            if (!c.slips) {
                for (FigureLimb leg : {LIMB_R_LEG, LIMB_L_LEG})
                    EXPECT_LE(apart(seen(camera, pose, leg), seen(camera, before, leg)), REACH_TOLERANCE)
                        << c.name << " leg " << leg;
            }
            // Only the legs' pitch, roll and knees answer; the root is the change's.
            for (int d : {(int)ROOT_TRANSLATE_X, (int)ROOT_TRANSLATE_Y, (int)ROOT_TRANSLATE_Z, (int)ROOT_ROTATE_X,
                          (int)HEAD, (int)R_SHOULDER_PITCH, (int)R_HIP_YAW, (int)L_HIP_YAW, (int)R_ELBOW})
                EXPECT_EQ(
                    pose[d], before[d] +
                                 [&] {
                                     // With "down 0.2", ROOT_TRANSLATE_Y is expected at its old
                                     // value minus 0.2, and HEAD at its old value.
                                     for (const auto& change : c.root)
                                         if (change.first == d) return change.second;
                                     // Must be a float, like change.second, or the lambda's return
                                     // type cannot be deduced.
                                     return 0.0f;
                                 }())
                    << c.name << " dof " << d;
        }
    }
}

// The right foot's flag comes first. With no slip the text is empty rather than null, which
// EXPECT_STREQ tells apart.
TEST(PinnedFeet, SaysWhichFootSlipped) {
    EXPECT_STREQ(slippedFeet({false, false}), "");
    EXPECT_STREQ(slippedFeet({true, false}), "the right foot slipped");
    EXPECT_STREQ(slippedFeet({false, true}), "the left foot slipped");
    EXPECT_STREQ(slippedFeet({true, true}), "both feet slipped");
}

}  // namespace
