#include "joint_limits.h"

#include <cmath>

const JointLimit JOINT_LIMITS[NUM_DOFS] = {
    // In the order of the DOF enum; the unit test checks each row by name.
    {ROOT_TRANSLATE_X_MIN, ROOT_TRANSLATE_X_MAX, false},  // ROOT_TRANSLATE_X
    {ROOT_TRANSLATE_Y_MIN, ROOT_TRANSLATE_Y_MAX, false},  // ROOT_TRANSLATE_Y
    {ROOT_TRANSLATE_Z_MIN, ROOT_TRANSLATE_Z_MAX, false},  // ROOT_TRANSLATE_Z
    {ROOT_ROTATE_X_MIN, ROOT_ROTATE_X_MAX, true},         // ROOT_ROTATE_X
    {ROOT_ROTATE_Y_MIN, ROOT_ROTATE_Y_MAX, true},         // ROOT_ROTATE_Y
    {ROOT_ROTATE_Z_MIN, ROOT_ROTATE_Z_MAX, true},         // ROOT_ROTATE_Z
    {HEAD_MIN, HEAD_MAX, false},                          // HEAD
    {SHOULDER_PITCH_MIN, SHOULDER_PITCH_MAX, false},      // R_SHOULDER_PITCH
    {SHOULDER_YAW_MIN, SHOULDER_YAW_MAX, false},          // R_SHOULDER_YAW
    {SHOULDER_ROLL_MIN, SHOULDER_ROLL_MAX, false},        // R_SHOULDER_ROLL
    {SHOULDER_PITCH_MIN, SHOULDER_PITCH_MAX, false},      // L_SHOULDER_PITCH
    {SHOULDER_YAW_MIN, SHOULDER_YAW_MAX, false},          // L_SHOULDER_YAW
    {SHOULDER_ROLL_MIN, SHOULDER_ROLL_MAX, false},        // L_SHOULDER_ROLL
    {HIP_PITCH_MIN, HIP_PITCH_MAX, false},                // R_HIP_PITCH
    {HIP_YAW_MIN, HIP_YAW_MAX, false},                    // R_HIP_YAW
    {HIP_ROLL_MIN, HIP_ROLL_MAX, false},                  // R_HIP_ROLL
    {HIP_PITCH_MIN, HIP_PITCH_MAX, false},                // L_HIP_PITCH
    {HIP_YAW_MIN, HIP_YAW_MAX, false},                    // L_HIP_YAW
    {HIP_ROLL_MIN, HIP_ROLL_MAX, false},                  // L_HIP_ROLL
    {BEAK_MIN, BEAK_MAX, false},                          // BEAK
    {ELBOW_MIN, ELBOW_MAX, false},                        // R_ELBOW
    {ELBOW_MIN, ELBOW_MAX, false},                        // L_ELBOW
    {KNEE_MIN, KNEE_MAX, false},                          // R_KNEE
    {KNEE_MIN, KNEE_MAX, false},                          // L_KNEE
};

namespace {

float withinLimit(float value, const JointLimit& limit) {
    // Written so that NaN fails the test and passes through untouched.
    if (!std::isfinite(value) || (value >= limit.low && value <= limit.high)) return value;
    if (!limit.wraps) return value < limit.low ? limit.low : limit.high;

    // std::remainder is exact, so whole turns come off without rounding: 190
    // gives exactly -170. It lands in [-span/2, span/2] about the centre; the
    // low end, reached only by a value a whole number of turns away, is the
    // same orientation as the high end and is given as the high end.
    const float span = limit.high - limit.low;
    const float centre = (limit.low + limit.high) * 0.5f;
    const float wrapped = std::remainder(value - centre, span) + centre;
    return wrapped <= limit.low ? limit.high : wrapped;
}

}  // namespace

Vector poseWithinJointLimits(const Vector& pose) {
    Vector result(pose);
    const int count = pose.getDim() < NUM_DOFS ? pose.getDim() : NUM_DOFS;
    for (int d = 0; d < count; d++) result[d] = withinLimit(pose[d], JOINT_LIMITS[d]);
    return result;
}

float dofWithinJointLimit(int dof, float value) { return withinLimit(value, JOINT_LIMITS[dof]); }
