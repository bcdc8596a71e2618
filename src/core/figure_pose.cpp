#include "figure_pose.h"

#include <cassert>
#include <cmath>

#include "keyframe.h"

namespace {

struct Size3 {
    float x, y, z;  // width, height, depth
};

// Every size of the figure, in scene units. The boxes hang from their pivots
// as the placement code below says; the pivots not implied by a box are here.
struct FigureSizes {
    Size3 torso, head, beak, upperArm, forearm, thigh, shin, foot;
    Point3 neck;          // on the torso's top, in the torso's frame
    Point3 leftShoulder;  // in the torso's frame; the right one mirrors it
    Point3 leftHip;       // likewise
    float beakHinge;      // height of the beak's hinge above the neck, at the head's front
};

const FigureSizes SIZES = {
    {1.6f, 2.0f, 1.2f},    // torso, centred on the root
    {1.0f, 0.8f, 0.9f},    // head, standing on the neck
    {0.5f, 0.12f, 0.5f},   // each half of the beak, sticking out forward
    {0.3f, 1.0f, 0.3f},    // upper arm, hanging from the shoulder
    {0.25f, 0.9f, 0.25f},  // forearm, hanging from the elbow
    {0.4f, 1.0f, 0.4f},    // thigh, hanging from the hip
    {0.35f, 0.9f, 0.35f},  // shin, hanging from the knee
    {0.45f, 0.15f, 0.7f},  // foot, under the ankle, heel flush with the shin's back
    {0.0f, 1.0f, 0.0f},    // neck
    {0.95f, 0.7f, 0.0f},   // left shoulder
    {0.45f, -1.0f, 0.0f},  // left hip
    0.3f,                  // beak hinge
};

// A box `s` wide and deep, hanging `s.y` down from its pivot.
FigureBox hanging(const Size3& s) { return {{-s.x / 2, -s.y, -s.z / 2}, {s.x / 2, 0.0f, s.z / 2}}; }

const JointTurn NO_TURN = {0, AXIS_X, 0.0f};

FigureJoint fixedAt(FigurePart parent, const Point3& pivot) { return {parent, pivot, 0, {NO_TURN, NO_TURN, NO_TURN}}; }

FigureJoint hinge(FigurePart parent, const Point3& pivot, int dof, int axis, float scale) {
    return {parent, pivot, 1, {{dof, axis, scale}, NO_TURN, NO_TURN}};
}

// A shoulder or a hip; `side` is +1 for the left one (+x), −1 for the right.
// Mirroring a turn about x keeps it; a turn about y or z changes its sign, as
// does a pivot's x. All three turn in the same order: the swing forward, then
// out to the side, then about the limb's own length, so yaw always twists the
// limb in place whatever the other two angles.
FigureJoint limbRoot(const Point3& leftPivot, float side, int pitch, int yaw, int roll) {
    return {PART_TORSO,
            {side * leftPivot.x, leftPivot.y, leftPivot.z},
            3,
            {{pitch, AXIS_X, -1.0f}, {roll, AXIS_Z, side}, {yaw, AXIS_Y, side}}};
}

// In the order of FigurePart, so that every parent comes before its children.
// Elbows bend forward, the way the shoulder's pitch swings (a negative turn
// about x takes −y towards +z); knees bend the other way. The beak opens
// downward: turning +z towards −y is a positive turn about x.
std::array<FigureJoint, NUM_PARTS> makeJoints() {
    const FigureSizes& s = SIZES;
    const Point3 beakHinge = {0.0f, s.beakHinge, s.head.z / 2};
    const Point3 elbow = {0.0f, -s.upperArm.y, 0.0f}, knee = {0.0f, -s.thigh.y, 0.0f};
    const Point3 ankle = {0.0f, -s.shin.y, 0.0f};
    return {{
        // The root turns as glRotatef calls in the order z, y, x would.
        {NUM_PARTS,
         {0.0f, 0.0f, 0.0f},
         3,
         {{ROOT_ROTATE_Z, AXIS_Z, 1.0f}, {ROOT_ROTATE_Y, AXIS_Y, 1.0f}, {ROOT_ROTATE_X, AXIS_X, 1.0f}}},
        hinge(PART_TORSO, s.neck, HEAD, AXIS_Y, 1.0f),
        fixedAt(PART_HEAD, beakHinge),
        hinge(PART_HEAD, beakHinge, BEAK, AXIS_X, BEAK_OPEN_DEGREES),
        limbRoot(s.leftShoulder, -1.0f, R_SHOULDER_PITCH, R_SHOULDER_YAW, R_SHOULDER_ROLL),
        hinge(PART_R_UPPER_ARM, elbow, R_ELBOW, AXIS_X, -1.0f),
        limbRoot(s.leftShoulder, +1.0f, L_SHOULDER_PITCH, L_SHOULDER_YAW, L_SHOULDER_ROLL),
        hinge(PART_L_UPPER_ARM, elbow, L_ELBOW, AXIS_X, -1.0f),
        limbRoot(s.leftHip, -1.0f, R_HIP_PITCH, R_HIP_YAW, R_HIP_ROLL),
        hinge(PART_R_THIGH, knee, R_KNEE, AXIS_X, 1.0f),
        fixedAt(PART_R_SHIN, ankle),
        limbRoot(s.leftHip, +1.0f, L_HIP_PITCH, L_HIP_YAW, L_HIP_ROLL),
        hinge(PART_L_THIGH, knee, L_KNEE, AXIS_X, 1.0f),
        fixedAt(PART_L_SHIN, ankle),
    }};
}

const std::array<FigureJoint, NUM_PARTS> JOINTS = makeJoints();

}  // namespace

Placement Placement::identity() {
    Placement p = {};
    p.m[0] = p.m[5] = p.m[10] = p.m[15] = 1.0f;
    return p;
}

Placement Placement::translated(float x, float y, float z) const {
    Placement p = *this;
    for (int r = 0; r < 3; r++) p.m[12 + r] += m[r] * x + m[4 + r] * y + m[8 + r] * z;
    return p;
}

// The same matrix as glRotatef about a unit axis: for a turn about x, the new
// y column is cos·y + sin·z and the new z column −sin·y + cos·z, and so on.
Placement Placement::rotated(float degrees, int axis) const {
    const double radians = (double)degrees * (3.14159265358979323846 / 180.0);
    const float c = (float)std::cos(radians), s = (float)std::sin(radians);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;  // the two columns that turn
    Placement p = *this;
    for (int r = 0; r < 3; r++) {
        p.m[4 * a + r] = c * m[4 * a + r] + s * m[4 * b + r];
        p.m[4 * b + r] = -s * m[4 * a + r] + c * m[4 * b + r];
    }
    return p;
}

Point3 Placement::apply(const Point3& q) const {
    const Point3 d = applyToDirection(q);
    return {d.x + m[12], d.y + m[13], d.z + m[14]};
}

Point3 Placement::applyToDirection(const Point3& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

FigureBox figurePartBox(FigurePart part) {
    const FigureSizes& s = SIZES;
    switch (part) {
    case PART_TORSO:
        return {{-s.torso.x / 2, -s.torso.y / 2, -s.torso.z / 2}, {s.torso.x / 2, s.torso.y / 2, s.torso.z / 2}};
    case PART_HEAD: return {{-s.head.x / 2, 0.0f, -s.head.z / 2}, {s.head.x / 2, s.head.y, s.head.z / 2}};
    // The two halves of the beak meet at the hinge, the upper above it.
    case PART_UPPER_BEAK: return {{-s.beak.x / 2, 0.0f, 0.0f}, {s.beak.x / 2, s.beak.y, s.beak.z}};
    case PART_LOWER_BEAK: return {{-s.beak.x / 2, -s.beak.y, 0.0f}, {s.beak.x / 2, 0.0f, s.beak.z}};
    case PART_R_UPPER_ARM:
    case PART_L_UPPER_ARM: return hanging(s.upperArm);
    case PART_R_FOREARM:
    case PART_L_FOREARM: return hanging(s.forearm);
    case PART_R_THIGH:
    case PART_L_THIGH: return hanging(s.thigh);
    case PART_R_SHIN:
    case PART_L_SHIN: return hanging(s.shin);
    case PART_R_FOOT:
    case PART_L_FOOT: return {{-s.foot.x / 2, -s.foot.y, -s.shin.z / 2}, {s.foot.x / 2, 0.0f, s.foot.z - s.shin.z / 2}};
    case NUM_PARTS: break;
    }
    assert(!"not a figure part");
    return {};
}

const char* figurePartName(FigurePart part) {
    static const char* const names[NUM_PARTS] = {
        "torso",        "head",        "upper_beak", "lower_beak", "right_upper_arm", "right_forearm", "left_upper_arm",
        "left_forearm", "right_thigh", "right_shin", "right_foot", "left_thigh",      "left_shin",     "left_foot",
    };
    assert(part >= 0 && part < NUM_PARTS);
    return names[part];
}

const FigureJoint& figureJoint(FigurePart part) {
    assert(part >= 0 && part < NUM_PARTS);
    return JOINTS[part];
}

const FigureEnd FIGURE_ENDS[NUM_FIGURE_ENDS] = {
    {PART_HEAD, {0.0f, SIZES.head.y, 0.0f}, "head_top"},
    {PART_LOWER_BEAK, {0.0f, 0.0f, SIZES.beak.z}, "beak_tip"},
    {PART_R_FOREARM, {0.0f, -SIZES.forearm.y, 0.0f}, "right_hand"},
    {PART_L_FOREARM, {0.0f, -SIZES.forearm.y, 0.0f}, "left_hand"},
    {PART_R_SHIN, {0.0f, -SIZES.shin.y, 0.0f}, "right_ankle"},
    {PART_L_SHIN, {0.0f, -SIZES.shin.y, 0.0f}, "left_ankle"},
};

std::array<Placement, NUM_PARTS> figurePlacements(const Vector& pose) {
    assert(pose.getDim() == NUM_DOFS);
    std::array<Placement, NUM_PARTS> at;
    for (int p = 0; p < NUM_PARTS; p++) {
        const FigureJoint& joint = JOINTS[p];
        Placement placed = joint.parent == NUM_PARTS
                               ? Placement::identity()
                               : at[joint.parent].translated(joint.pivot.x, joint.pivot.y, joint.pivot.z);
        for (int t = 0; t < joint.turns; t++)
            placed = placed.rotated(joint.turn[t].scale * pose[joint.turn[t].dof], joint.turn[t].axis);
        at[p] = placed;
    }
    return at;
}
