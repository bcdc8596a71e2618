// Where the figure's parts end up for a pose: the directions the DOFs turn
// them, mirroring, and which parts each DOF moves.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "figure_pose.h"
#include "keyframe.h"

namespace {

// Absorbs float rounding in the placements. Checks that something really moved use far larger
// thresholds, 0.05 or 0.1.
const float EPS = 1e-5f;

using Settings = std::vector<std::pair<int, float>>;

// Lists just the DOFs that matter; the tests rely on the rest being 0. If a DOF occurs twice, the
// later entry wins.
Vector poseWith(const Settings& settings) {
    Vector pose(NUM_DOFS);
    for (const auto& s : settings) pose[s.first] = s.second;
    return pose;
}

using Placements = std::array<Placement, NUM_PARTS>;

// Points of a part, from its box, in the figure's frame.
enum Spot { PIVOT, LOWER_END, FRONT_END };

// The pivot is the origin of the part's own frame, the point its joint turns about. The ends are
// the centres of the box's bottom face (lowest y) and front face (highest z), so they follow the
// box if its size changes.
Point3 spot(const Placements& at, FigurePart part, Spot where) {
    const FigureBox b = figurePartBox(part);
    const float midX = (b.lo.x + b.hi.x) / 2, midY = (b.lo.y + b.hi.y) / 2, midZ = (b.lo.z + b.hi.z) / 2;
    switch (where) {
    case PIVOT: return at[part].apply({0, 0, 0});
    case LOWER_END: return at[part].apply({midX, b.lo.y, midZ});
    case FRONT_END: return at[part].apply({midX, midY, b.hi.z});
    }
    return {};
}

Point3 minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float length(const Point3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
std::string str(const Point3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// The do/while wrapper makes the macro a single statement, so it can follow an if without braces,
// as in the rest pose test. Each argument is evaluated once. A braced argument needs parentheses
// around it, because the preprocessor splits at its commas.
#define EXPECT_POINT_NEAR(a, b)                                                \
    do {                                                                       \
        const Point3 pa = (a), pb = (b);                                       \
        EXPECT_LT(length(minus(pa, pb)), EPS) << str(pa) << " vs " << str(pb); \
    } while (0)

// Compares the whole matrix, rotation and position, so a part that turns without moving its pivot
// counts as changed.
bool samePlacement(const Placement& a, const Placement& b) {
    for (int i = 0; i < 16; i++)
        if (std::fabs(a.m[i] - b.m[i]) > EPS) return false;
    return true;
}

const FigurePart LIMB_PARTS[] = {PART_R_UPPER_ARM, PART_R_FOREARM, PART_L_UPPER_ARM, PART_L_FOREARM, PART_R_THIGH,
                                 PART_R_SHIN,      PART_R_FOOT,    PART_L_THIGH,     PART_L_SHIN,    PART_L_FOOT};

TEST(FigurePose, RestPoseStandsUprightWithLimbsStraightDown) {
    const Placements at = figurePlacements(poseWith({}));
    for (int p = 0; p < NUM_PARTS; p++) {
        const Placement& m = at[p];
        // Elements 12 to 14 hold the position. A placement built from these alone has no rotation,
        // so equality with it proves the part is not turned.
        const Placement turnless = Placement::identity().translated(m.m[12], m.m[13], m.m[14]);
        EXPECT_TRUE(samePlacement(m, turnless)) << "part " << p << " is turned";
    }
    // Each limb segment hangs straight down from its pivot, into the next.
    const FigurePart chains[][3] = {{PART_R_UPPER_ARM, PART_R_FOREARM, NUM_PARTS},
                                    {PART_L_UPPER_ARM, PART_L_FOREARM, NUM_PARTS},
                                    {PART_R_THIGH, PART_R_SHIN, PART_R_FOOT},
                                    {PART_L_THIGH, PART_L_SHIN, PART_L_FOOT}};
    // NUM_PARTS in the third place marks an arm, which has two segments; a leg continues into the
    // foot.
    for (const auto& chain : chains) {
        const Point3 top = spot(at, chain[0], PIVOT);
        EXPECT_POINT_NEAR(spot(at, chain[0], LOWER_END), spot(at, chain[1], PIVOT));
        const Point3 end = spot(at, chain[1], LOWER_END);
        // Equal x and z with a lower y mean that the whole limb hangs vertically, not merely that
        // its segments touch.
        EXPECT_NEAR(end.x, top.x, EPS);
        EXPECT_NEAR(end.z, top.z, EPS);
        EXPECT_LT(end.y, top.y);
        if (chain[2] != NUM_PARTS) EXPECT_POINT_NEAR(end, spot(at, chain[2], PIVOT));
    }
    // Right is −x, the head is on top, the beak and the toes point forward.
    EXPECT_LT(spot(at, PART_R_UPPER_ARM, PIVOT).x, 0.0f);
    EXPECT_LT(spot(at, PART_R_THIGH, PIVOT).x, 0.0f);
    EXPECT_GT(spot(at, PART_HEAD, PIVOT).y, 0.0f);
    EXPECT_GT(spot(at, PART_UPPER_BEAK, FRONT_END).z, spot(at, PART_HEAD, FRONT_END).z);
    EXPECT_GT(spot(at, PART_L_FOOT, FRONT_END).z, spot(at, PART_L_SHIN, LOWER_END).z);
    EXPECT_LT(spot(at, PART_L_FOOT, LOWER_END).y, spot(at, PART_L_SHIN, LOWER_END).y);
}

// From the rest pose (or `base`), setting one DOF moves a point of a part
// along one axis of the figure's frame, the way its name says.
TEST(FigurePose, AnglesTurnTheWayTheirNamesSay) {
    enum Axis { X, Y, Z };
    const struct {
        const char* what;
        // DOFs set both before and after the turn. The shoulder yaws need a bent elbow: a straight
        // arm turns about its own length and its hand would not move.
        Settings base;
        int dof;
        float value;
        FigurePart part;
        Spot where;
        Axis axis;
        // The expected direction along the axis. The figure's right is -x, so the right and left
        // roll cases have opposite signs for the same angle.
        float sign;
    } cases[] = {
        {"right shoulder pitch swings the hand forward", {}, R_SHOULDER_PITCH, 30, PART_R_FOREARM, LOWER_END, Z, +1},
        {"left shoulder pitch swings the hand forward", {}, L_SHOULDER_PITCH, 30, PART_L_FOREARM, LOWER_END, Z, +1},
        {"right shoulder roll raises the hand to the right", {}, R_SHOULDER_ROLL, 30, PART_R_FOREARM, LOWER_END, X, -1},
        {"left shoulder roll raises the hand to the left", {}, L_SHOULDER_ROLL, 30, PART_L_FOREARM, LOWER_END, X, +1},
        {"right elbow bends forward", {}, R_ELBOW, 30, PART_R_FOREARM, LOWER_END, Z, +1},
        {"left elbow bends forward", {}, L_ELBOW, 30, PART_L_FOREARM, LOWER_END, Z, +1},
        {"right shoulder yaw turns a bent forearm to the right",
         {{R_ELBOW, 60}},
         R_SHOULDER_YAW,
         30,
         PART_R_FOREARM,
         LOWER_END,
         X,
         -1},
        {"left shoulder yaw turns a bent forearm to the left",
         {{L_ELBOW, 60}},
         L_SHOULDER_YAW,
         30,
         PART_L_FOREARM,
         LOWER_END,
         X,
         +1},
        {"right hip pitch swings the ankle forward", {}, R_HIP_PITCH, 30, PART_R_SHIN, LOWER_END, Z, +1},
        {"left hip pitch swings the ankle forward", {}, L_HIP_PITCH, 30, PART_L_SHIN, LOWER_END, Z, +1},
        {"right hip roll spreads the leg to the right", {}, R_HIP_ROLL, 30, PART_R_SHIN, LOWER_END, X, -1},
        {"left hip roll spreads the leg to the left", {}, L_HIP_ROLL, 30, PART_L_SHIN, LOWER_END, X, +1},
        {"right knee bends backward", {}, R_KNEE, 30, PART_R_SHIN, LOWER_END, Z, -1},
        {"left knee bends backward", {}, L_KNEE, 30, PART_L_SHIN, LOWER_END, Z, -1},
        {"right hip yaw turns the toes to the right", {}, R_HIP_YAW, 30, PART_R_FOOT, FRONT_END, X, -1},
        {"left hip yaw turns the toes to the left", {}, L_HIP_YAW, 30, PART_L_FOOT, FRONT_END, X, +1},
        {"head turns the beak to the left", {}, HEAD, 30, PART_UPPER_BEAK, FRONT_END, X, +1},
        {"beak opens downward", {}, BEAK, 1, PART_LOWER_BEAK, FRONT_END, Y, -1},
        {"root rotate x tips the head forward", {}, ROOT_ROTATE_X, 30, PART_HEAD, PIVOT, Z, +1},
        {"root rotate y turns the beak to the left", {}, ROOT_ROTATE_Y, 30, PART_UPPER_BEAK, FRONT_END, X, +1},
        {"root rotate z leans the head to the right", {}, ROOT_ROTATE_Z, 30, PART_HEAD, PIVOT, X, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings moved = c.base;
        // Appended after the base settings, so the two poses differ in the tested DOF alone.
        moved.push_back({c.dof, c.value});
        const Point3 before = spot(figurePlacements(poseWith(c.base)), c.part, c.where);
        const Point3 after = spot(figurePlacements(poseWith(moved)), c.part, c.where);
        const Point3 d = minus(after, before);
        // The order x, y, z matches the Axis values, which serve as the index.
        const float along[] = {d.x, d.y, d.z};
        // Multiplying by the sign lets one comparison serve both directions. Movement along the
        // other two axes is not judged: a hand swinging forward also rises.
        EXPECT_GT(c.sign * along[c.axis], 0.05f) << str(before) << " -> " << str(after);
    }
}

// Two joint angles that cancel leave the distal segment at a known slant,
// wherever the joints are.
TEST(FigurePose, ElbowAndKneeBendWithinTheSwungLimb) {
    {
        SCOPED_TRACE("pitch 45 and elbow 45: the forearm points straight forward");
        // The elbow bends the same way as the shoulder swings, so the angles add up to 90 degrees
        // and the hand ends level with the elbow.
        const Placements at = figurePlacements(poseWith({{L_SHOULDER_PITCH, 45}, {L_ELBOW, 45}}));
        const Point3 elbow = spot(at, PART_L_FOREARM, PIVOT), hand = spot(at, PART_L_FOREARM, LOWER_END);
        EXPECT_NEAR(hand.x, elbow.x, EPS);
        EXPECT_NEAR(hand.y, elbow.y, EPS);
        EXPECT_GT(hand.z, elbow.z + 0.1f);
        // The elbow itself has swung forward and up from where it hung.
        const Point3 rest = spot(figurePlacements(poseWith({})), PART_L_FOREARM, PIVOT);
        EXPECT_GT(elbow.z, rest.z + 0.1f);
        EXPECT_GT(elbow.y, rest.y + 0.1f);
    }
    {
        SCOPED_TRACE("hip pitch 45 and knee 45: the shin hangs straight down again");
        // The knee bends against the hip's direction, so 45 - 45 leaves the shin vertical.
        const Placements at = figurePlacements(poseWith({{R_HIP_PITCH, 45}, {R_KNEE, 45}}));
        const Point3 knee = spot(at, PART_R_SHIN, PIVOT), ankle = spot(at, PART_R_SHIN, LOWER_END);
        EXPECT_NEAR(ankle.x, knee.x, EPS);
        EXPECT_NEAR(ankle.z, knee.z, EPS);
        EXPECT_LT(ankle.y, knee.y - 0.1f);
    }
    {
        SCOPED_TRACE("knee 90: the shin points straight back");
        // With the hip at 0 the knee angle stands alone, and 90 degrees bring the ankle level with
        // the knee, behind it.
        const Placements at = figurePlacements(poseWith({{R_KNEE, 90}}));
        const Point3 knee = spot(at, PART_R_SHIN, PIVOT), ankle = spot(at, PART_R_SHIN, LOWER_END);
        EXPECT_NEAR(ankle.x, knee.x, EPS);
        EXPECT_NEAR(ankle.y, knee.y, EPS);
        EXPECT_LT(ankle.z, knee.z - 0.1f);
    }
}

// Yaw turns a limb about its own length whatever the swing: a straight limb's
// end stays where it is.
TEST(FigurePose, YawTwistsASwungLimbInPlace) {
    const struct {
        int pitch, roll, yaw;
        FigurePart end;
    } limbs[] = {{R_SHOULDER_PITCH, R_SHOULDER_ROLL, R_SHOULDER_YAW, PART_R_FOREARM},
                 {L_HIP_PITCH, L_HIP_ROLL, L_HIP_YAW, PART_L_SHIN}};
    for (const auto& l : limbs) {
        SCOPED_TRACE("part " + std::to_string(l.end));
        // Pitch and roll are both non-zero, so a yaw applied in the wrong place in the order would
        // carry the limb's end away.
        const Placements swung = figurePlacements(poseWith({{l.pitch, 30}, {l.roll, 40}}));
        const Placements twisted = figurePlacements(poseWith({{l.pitch, 30}, {l.roll, 40}, {l.yaw, 45}}));
        EXPECT_POINT_NEAR(spot(twisted, l.end, LOWER_END), spot(swung, l.end, LOWER_END));
        // Without this a yaw that did nothing would pass: the end must stay while the segment's
        // orientation changes.
        EXPECT_FALSE(samePlacement(twisted[l.end], swung[l.end]));
    }
}

TEST(FigurePose, BeakOpensByThirtyDegreesPerUnit) {
    for (float beak : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("beak " + std::to_string(beak));
        // The head is turned as well, since the angle between the two halves must not depend on
        // where the head points.
        const Placements at = figurePlacements(poseWith({{BEAK, beak}, {HEAD, 40}}));
        // Directions take the rotation without the position, so the dot product of the two is the
        // cosine of the opening angle.
        const Point3 upper = at[PART_UPPER_BEAK].applyToDirection({0, 0, 1});
        const Point3 lower = at[PART_LOWER_BEAK].applyToDirection({0, 0, 1});
        const float cosine = upper.x * lower.x + upper.y * lower.y + upper.z * lower.z;
        // Rounding can push the cosine just above 1 when the beak is closed, and acos would then
        // return NaN; fmin prevents that. The comparison is in degrees: a beak value of 0.5 gives
        // 15, and 1 gives 30.
        EXPECT_NEAR(std::acos(std::fmin(1.0f, cosine)) * 180.0f / 3.14159265f, beak * BEAK_OPEN_DEGREES, 1e-2f);
        EXPECT_POINT_NEAR(spot(at, PART_UPPER_BEAK, PIVOT), spot(at, PART_LOWER_BEAK, PIVOT));
    }
}

// The same values on both sides give mirror images in the plane x = 0.
TEST(FigurePose, LeftAndRightLimbsMirror) {
    // Four different values, so that a limb using the wrong angle does not match by chance.
    const float pitch = 31, yaw = -23, roll = 17, bend = 52;
    // The root turns about x alone, which maps the plane x = 0 onto itself. A root turn about y or
    // z would tilt the mirror plane and the comparison would no longer hold.
    const Vector pose = poseWith({{R_SHOULDER_PITCH, pitch},
                                  {L_SHOULDER_PITCH, pitch},
                                  {R_SHOULDER_YAW, yaw},
                                  {L_SHOULDER_YAW, yaw},
                                  {R_SHOULDER_ROLL, roll},
                                  {L_SHOULDER_ROLL, roll},
                                  {R_ELBOW, bend},
                                  {L_ELBOW, bend},
                                  {R_HIP_PITCH, -pitch},
                                  {L_HIP_PITCH, -pitch},
                                  {R_HIP_YAW, -yaw},
                                  {L_HIP_YAW, -yaw},
                                  {R_HIP_ROLL, roll},
                                  {L_HIP_ROLL, roll},
                                  {R_KNEE, bend},
                                  {L_KNEE, bend},
                                  {ROOT_ROTATE_X, 20},
                                  {BEAK, 0.7f}});
    const Placements at = figurePlacements(pose);
    const std::pair<FigurePart, FigurePart> pairs[] = {{PART_R_UPPER_ARM, PART_L_UPPER_ARM},
                                                       {PART_R_FOREARM, PART_L_FOREARM},
                                                       {PART_R_THIGH, PART_L_THIGH},
                                                       {PART_R_SHIN, PART_L_SHIN},
                                                       {PART_R_FOOT, PART_L_FOOT}};
    auto mirror = [](Point3 p) { return Point3{-p.x, p.y, p.z}; };
    for (const auto& pair : pairs) {
        SCOPED_TRACE("part " + std::to_string(pair.first) + " and " + std::to_string(pair.second));
        const FigureBox b = figurePartBox(pair.second);
        for (int c = 0; c < 8; c++) {
            // The three bits of c choose the low or high side on x, y and z, which visits all
            // eight corners.
            const Point3 corner = {(c & 1) ? b.hi.x : b.lo.x, (c & 2) ? b.hi.y : b.lo.y, (c & 4) ? b.hi.z : b.lo.z};
            // The left part's corner is mirrored in its own frame and then placed by the right
            // part, or placed by the left part and then mirrored. Both ways must meet at the same
            // point. Using all corners tests the rotation as well as the position.
            EXPECT_POINT_NEAR(at[pair.first].apply(mirror(corner)), mirror(at[pair.second].apply(corner)));
        }
    }
}

// Each DOF moves exactly the parts it names and the parts hanging from them;
// the root translation is left to the view.
TEST(FigurePose, EachDofMovesExactlyItsParts) {
    // The root rotations carry the whole figure, the torso included.
    const std::set<FigurePart> all = {PART_TORSO,       PART_HEAD,      PART_UPPER_BEAK,  PART_LOWER_BEAK,
                                      PART_R_UPPER_ARM, PART_R_FOREARM, PART_L_UPPER_ARM, PART_L_FOREARM,
                                      PART_R_THIGH,     PART_R_SHIN,    PART_R_FOOT,      PART_L_THIGH,
                                      PART_L_SHIN,      PART_L_FOOT};
    const std::set<FigurePart> rightArm = {PART_R_UPPER_ARM, PART_R_FOREARM};
    const std::set<FigurePart> leftArm = {PART_L_UPPER_ARM, PART_L_FOREARM};
    const std::set<FigurePart> rightLeg = {PART_R_THIGH, PART_R_SHIN, PART_R_FOOT};
    const std::set<FigurePart> leftLeg = {PART_L_THIGH, PART_L_SHIN, PART_L_FOOT};
    const struct {
        int dof;
        std::set<FigurePart> moves;
    } cases[] = {
        {ROOT_TRANSLATE_X, {}},
        {ROOT_TRANSLATE_Y, {}},
        {ROOT_TRANSLATE_Z, {}},
        {ROOT_ROTATE_X, all},
        {ROOT_ROTATE_Y, all},
        {ROOT_ROTATE_Z, all},
        {HEAD, {PART_HEAD, PART_UPPER_BEAK, PART_LOWER_BEAK}},
        {BEAK, {PART_LOWER_BEAK}},
        {R_SHOULDER_PITCH, rightArm},
        {R_SHOULDER_YAW, rightArm},
        {R_SHOULDER_ROLL, rightArm},
        {R_ELBOW, {PART_R_FOREARM}},
        {L_SHOULDER_PITCH, leftArm},
        {L_SHOULDER_YAW, leftArm},
        {L_SHOULDER_ROLL, leftArm},
        {L_ELBOW, {PART_L_FOREARM}},
        {R_HIP_PITCH, rightLeg},
        {R_HIP_YAW, rightLeg},
        {R_HIP_ROLL, rightLeg},
        {R_KNEE, {PART_R_SHIN, PART_R_FOOT}},
        {L_HIP_PITCH, leftLeg},
        {L_HIP_YAW, leftLeg},
        {L_HIP_ROLL, leftLeg},
        {L_KNEE, {PART_L_SHIN, PART_L_FOOT}},
    };
    // A new DOF without a case here stops the build instead of going untested.
    static_assert(sizeof cases / sizeof cases[0] == NUM_DOFS, "one case per DOF");
    const Placements rest = figurePlacements(poseWith({}));
    for (const auto& c : cases) {
        SCOPED_TRACE("DOF " + std::to_string(c.dof));
        // The beak takes 0.5 because its range is 0 to 1; the other DOFs get 20. Both are large
        // enough to exceed the tolerance in samePlacement.
        const Placements at = figurePlacements(poseWith({{c.dof, c.dof == BEAK ? 0.5f : 20.0f}}));
        std::set<FigurePart> moved;
        for (int p = 0; p < NUM_PARTS; p++)
            if (!samePlacement(at[p], rest[p])) moved.insert((FigurePart)p);
        // Comparing whole sets catches a part that moved but should not have, as well as one that
        // stayed behind.
        EXPECT_EQ(moved, c.moves);
    }
}

// The root turns about the torso's centre as glRotatef(z), glRotatef(y),
// glRotatef(x) would: a point is turned about x first, then y, then z.
TEST(FigurePose, RootRotationsApplyXThenYThenZToAPoint) {
    // In the rest pose the head's pivot lies straight above the torso's centre, at (0, neck, 0),
    // so one height is enough to predict where it goes.
    const float neck = spot(figurePlacements(poseWith({})), PART_HEAD, PIVOT).y;
    const struct {
        Settings root;
        // Each case gives a different result in the other order. With x and y at 90, turning about
        // x first takes the neck to +z and y then takes it to +x. Turning about y first would
        // leave it on the axis, and x would then end at +z.
        Point3 neckAt;
    } cases[] = {
        {{{ROOT_ROTATE_X, 90}, {ROOT_ROTATE_Y, 90}}, {neck, 0, 0}},
        {{{ROOT_ROTATE_Z, 90}, {ROOT_ROTATE_X, 90}}, {0, 0, neck}},
        {{{ROOT_ROTATE_Z, 90}, {ROOT_ROTATE_Y, 90}}, {-neck, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_POINT_NEAR(spot(figurePlacements(poseWith(c.root)), PART_HEAD, PIVOT), c.neckAt);
        // The torso's centre is the fixed point of the root rotations, so it stays at the origin
        // in each case.
        EXPECT_POINT_NEAR(figurePlacements(poseWith(c.root))[PART_TORSO].apply({0, 0, 0}), (Point3{0, 0, 0}));
    }
}

}  // namespace
