// A joint's rotation as a quaternion is the turn its placement makes
// relative to its parent's, for any pose: the glTF's node rotations and the
// drawing's placements describe one motion.

#include "joint_rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "keyframe.h"

namespace {

// The quaternion's rotation matrix, element (row r, column c) at m[r][c].
void matrixOf(const Quaternion& q, double m[3][3]) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    m[0][0] = 1 - 2 * (y * y + z * z), m[0][1] = 2 * (x * y - z * w), m[0][2] = 2 * (x * z + y * w);
    m[1][0] = 2 * (x * y + z * w), m[1][1] = 1 - 2 * (x * x + z * z), m[1][2] = 2 * (y * z - x * w);
    m[2][0] = 2 * (x * z - y * w), m[2][1] = 2 * (y * z + x * w), m[2][2] = 1 - 2 * (x * x + y * y);
}

// parentᵀ · child from two placements' rotation columns.
double relative(const Placement& parent, const Placement& child, int r, int c) {
    double sum = 0.0;
    for (int k = 0; k < 3; k++) sum += parent.m[4 * r + k] * child.m[4 * c + k];
    return sum;
}

TEST(JointRotation, IsThePlacementsTurnRelativeToTheParent) {
    std::mt19937 random(29);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f), unit(0.0f, 1.0f);
    for (int trial = 0; trial < 200; trial++) {
        Vector pose(NUM_DOFS);
        for (int d = 0; d < NUM_DOFS; d++) pose[d] = d == BEAK ? unit(random) : angle(random);
        const std::array<Placement, NUM_PARTS> at = figurePlacements(pose);
        for (int p = 0; p < NUM_PARTS; p++) {
            SCOPED_TRACE(std::string(figurePartName((FigurePart)p)) + ", trial " + std::to_string(trial));
            const Quaternion q = jointRotation((FigurePart)p, pose);
            EXPECT_NEAR(q.dot(q), 1.0, 1e-12);
            double m[3][3];
            matrixOf(q, m);
            const FigurePart parent = figureJoint((FigurePart)p).parent;
            const Placement frame = parent == NUM_PARTS ? Placement::identity() : at[parent];
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++) EXPECT_NEAR(m[r][c], relative(frame, at[p], r, c), 2e-6);
        }
    }
}

TEST(JointRotation, PartsWithoutADofDoNotTurn) {
    Vector pose(NUM_DOFS);
    for (int d = 0; d < NUM_DOFS; d++) pose[d] = 30.0f;
    for (FigurePart part : {PART_UPPER_BEAK, PART_R_FOOT, PART_L_FOOT}) {
        const Quaternion q = jointRotation(part, pose);
        EXPECT_EQ(q.w, 1.0) << figurePartName(part);
    }
}

TEST(Quaternion, AProductTurnsAboutTheAxesTheFirstTurnLeft) {
    // 90 degrees about x, then about the new y (the old z): x goes to -y...
    double m[3][3];
    matrixOf(Quaternion::aboutAxis(90, 0) * Quaternion::aboutAxis(90, 1), m);
    // ...the product is Rx · Ry, whose columns are the images of x, y and z.
    const double want[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) EXPECT_NEAR(m[r][c], want[r][c], 1e-15) << r << "," << c;
}

}  // namespace
