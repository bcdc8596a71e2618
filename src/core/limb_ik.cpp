#include "limb_ik.h"

#include <cmath>

#include "joint_limits.h"
#include "keyframe.h"

namespace {

const double DEGREES = 3.14159265358979323846 / 180.0;

const LimbJoints LIMBS[NUM_LIMBS] = {
    {R_SHOULDER_PITCH, R_SHOULDER_YAW, R_SHOULDER_ROLL, R_ELBOW, PART_R_UPPER_ARM, PART_R_FOREARM},
    {L_SHOULDER_PITCH, L_SHOULDER_YAW, L_SHOULDER_ROLL, L_ELBOW, PART_L_UPPER_ARM, PART_L_FOREARM},
    {R_HIP_PITCH, R_HIP_YAW, R_HIP_ROLL, R_KNEE, PART_R_THIGH, PART_R_SHIN},
    {L_HIP_PITCH, L_HIP_YAW, L_HIP_ROLL, L_KNEE, PART_L_THIGH, PART_L_SHIN},
};

// Right limbs sit at -x and mirror the left ones: their roll and yaw turn the
// other way (figure_pose.cpp).
float sideOf(FigureLimb limb) { return limb == LIMB_R_ARM || limb == LIMB_R_LEG ? -1.0f : 1.0f; }
// Elbows bend forward (+z), knees backward.
float bendSignOf(FigureLimb limb) { return limb == LIMB_R_ARM || limb == LIMB_L_ARM ? 1.0f : -1.0f; }

struct Vec {
    double x, y, z;
};
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double length(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vec vec(const Point3& p) { return {p.x, p.y, p.z}; }
Vec translationOf(const Placement& p) { return {p.m[12], p.m[13], p.m[14]}; }
// The turn of a placement undone: its transpose, for a rigid motion.
Vec unturned(const Placement& p, const Vec& v) {
    return {p.m[0] * v.x + p.m[1] * v.y + p.m[2] * v.z, p.m[4] * v.x + p.m[5] * v.y + p.m[6] * v.z,
            p.m[8] * v.x + p.m[9] * v.y + p.m[10] * v.z};
}

double clamp(double v, double low, double high) { return v < low ? low : v > high ? high : v; }
double clampTo(int dof, double v) { return clamp(v, JOINT_LIMITS[dof].low, JOINT_LIMITS[dof].high); }
// An angle in degrees brought into (-180, 180].
double principal(double degrees) {
    double a = std::remainder(degrees, 360.0);
    return a <= -180.0 ? a + 360.0 : a;
}

float distanceLeft(const Vector& pose, FigureLimb limb, const Point3& target) {
    const Point3 end = limbEnd(pose, limb);
    return (float)length(vec(end) - vec(target));
}

// The pitch that best aims `u` (the limb, turned by its roll) at `t`, both in
// the limb's frame at the shoulder or hip: the turn about x, which keeps x,
// that brings u's y and z round to t's.
double bestPitch(const Vec& u, const Vec& t) {
    const double turn = std::atan2(t.z, t.y) - std::atan2(u.z, u.y);  // the turn about x, -pitch
    return principal(-turn / DEGREES);
}

}  // namespace

const LimbJoints& limbJoints(FigureLimb limb) { return LIMBS[limb]; }

Point3 limbEnd(const Vector& pose, FigureLimb limb) {
    const LimbJoints& j = LIMBS[limb];
    const float lowerLength = -figurePartBox(j.lower).lo.y;
    return figurePlacements(pose)[j.lower].apply({0.0f, -lowerLength, 0.0f});
}

LimbReach reachWithLimb(Vector& pose, FigureLimb limb, const Point3& target) {
    const LimbJoints& j = LIMBS[limb];
    const float side = sideOf(limb), bendSign = bendSignOf(limb);
    const auto at = figurePlacements(pose);
    const Placement& torso = at[PART_TORSO];
    const Vec pivot = translationOf(at[j.upper]);
    const double upperLength = length(translationOf(at[j.lower]) - pivot);
    const double lowerLength = -figurePartBox(j.lower).lo.y;
    // The target from the shoulder or hip, in the torso's axes: the frame the
    // limb's own turns start from.
    const Vec t = unturned(torso, vec(target) - pivot);
    const double reach = length(t);

    // The hinge: the limb's two bones and the line to the target make a
    // triangle, whose angle at the elbow or knee the law of cosines gives.
    const double cosBend =
        (reach * reach - upperLength * upperLength - lowerLength * lowerLength) / (2 * upperLength * lowerLength);
    const double bend = clampTo(j.bend, std::acos(clamp(cosBend, -1.0, 1.0)) / DEGREES);

    // The limb so bent, twisted by its yaw about its own length, hanging down
    // from the pivot before it is aimed.
    const double b = bend * DEGREES;
    const Point3 bent = {0.0f, (float)(-upperLength - lowerLength * std::cos(b)),
                         (float)(bendSign * lowerLength * std::sin(b))};
    const Point3 twisted = Placement::identity().rotated(side * pose[j.yaw], AXIS_Y).applyToDirection(bent);
    const Vec w = vec(twisted);

    // Aiming: the roll, a turn about z, must give the limb the target's x
    // (the pitch about x keeps it): cos r wx - sin r wy = tx, two turns r;
    // then the pitch turns the rest round to the target.
    const double radius = std::hypot(w.x, w.y);
    const double alpha = std::atan2(w.y, w.x);
    const double spread = std::acos(clamp(radius > 0 ? t.x / radius : 0.0, -1.0, 1.0));
    const JointLimit& rollLimit = JOINT_LIMITS[j.roll];
    const double rolls[] = {side * principal((spread - alpha) / DEGREES), side * principal((-spread - alpha) / DEGREES),
                            rollLimit.low, rollLimit.high};

    // Each roll with its best pitch, within the limits; the nearest end wins,
    // and of ends equally near (both reach) the roll nearer the pose's own.
    Vector best = pose;
    float bestMiss = -1.0f;
    for (double roll : rolls) {
        const double r = clampTo(j.roll, roll) * side * DEGREES;
        const Vec u = {std::cos(r) * w.x - std::sin(r) * w.y, std::sin(r) * w.x + std::cos(r) * w.y, w.z};
        Vector candidate = pose;
        candidate[j.bend] = (float)bend;
        candidate[j.roll] = (float)clampTo(j.roll, roll);
        candidate[j.pitch] = (float)clampTo(j.pitch, bestPitch(u, t));
        const float miss = distanceLeft(candidate, limb, target);
        const bool nearer = bestMiss < 0 || miss < bestMiss - REACH_TOLERANCE / 10 ||
                            (miss <= bestMiss + REACH_TOLERANCE / 10 &&
                             std::fabs(candidate[j.roll] - pose[j.roll]) < std::fabs(best[j.roll] - pose[j.roll]));
        if (nearer) {
            best = candidate;
            bestMiss = miss;
        }
    }
    pose = best;
    return {bestMiss <= REACH_TOLERANCE, bestMiss};
}
