#ifndef QUILLO_JOINT_LIMITS_H
#define QUILLO_JOINT_LIMITS_H

#include "keyframe.h"
#include "vector.h"

// Joint limits: angles in degrees, translations in scene units, time in
// seconds. Both arms share the shoulder and elbow limits, both legs the hip
// and knee limits. The spinners that pose the figure and every place that
// applies a computed pose take their limits from here, so the two agree.
constexpr float ROOT_TRANSLATE_X_MIN = -5.0f, ROOT_TRANSLATE_X_MAX = 5.0f;
constexpr float ROOT_TRANSLATE_Y_MIN = -5.0f, ROOT_TRANSLATE_Y_MAX = 5.0f;
constexpr float ROOT_TRANSLATE_Z_MIN = -5.0f, ROOT_TRANSLATE_Z_MAX = 5.0f;
constexpr float ROOT_ROTATE_X_MIN = -180.0f, ROOT_ROTATE_X_MAX = 180.0f;
constexpr float ROOT_ROTATE_Y_MIN = -180.0f, ROOT_ROTATE_Y_MAX = 180.0f;
constexpr float ROOT_ROTATE_Z_MIN = -180.0f, ROOT_ROTATE_Z_MAX = 180.0f;
constexpr float HEAD_MIN = -180.0f, HEAD_MAX = 180.0f;
constexpr float BEAK_MIN = 0.0f, BEAK_MAX = 1.0f;
constexpr float SHOULDER_PITCH_MIN = -45.0f, SHOULDER_PITCH_MAX = 45.0f;
constexpr float SHOULDER_YAW_MIN = -45.0f, SHOULDER_YAW_MAX = 45.0f;
constexpr float SHOULDER_ROLL_MIN = -45.0f, SHOULDER_ROLL_MAX = 45.0f;
constexpr float ELBOW_MIN = 0.0f, ELBOW_MAX = 75.0f;
constexpr float HIP_PITCH_MIN = -45.0f, HIP_PITCH_MAX = 45.0f;
constexpr float HIP_YAW_MIN = -45.0f, HIP_YAW_MAX = 45.0f;
constexpr float HIP_ROLL_MIN = -45.0f, HIP_ROLL_MAX = 45.0f;
constexpr float KNEE_MIN = 0.0f, KNEE_MAX = 75.0f;
constexpr float TIME_MIN = 0.0f, TIME_MAX = 10.0f;

// One DOF's range. A wrapping DOF is an orientation: a value past one end is
// the same orientation as one inside, so it comes back in from the other end;
// every other DOF stops at its ends.
struct JointLimit {
    float low;
    float high;
    bool wraps;
};

// The limits of DOF d (the DOF enum of keyframe.h) are JOINT_LIMITS[d]. Only
// the three root rotations wrap; the head stops at ±180 like its spinner.
extern const JointLimit JOINT_LIMITS[NUM_DOFS];

// `pose` brought within JOINT_LIMITS, DOF by DOF: a clamping DOF is clamped
// to its ends; a wrapping one outside its range is moved by whole turns into
// it. A value already within its limits comes back bit-for-bit unchanged
// (-180 and 180 included), so a spinner handed the result never alters it.
// A wrapped value that lands exactly on an end comes back as the high end:
// 540 and -540 both give 180. A value that is not finite (NaN, ±infinity)
// comes back as it is: it has no place within the limits, and the callers
// refuse such poses before they use them. Elements past NUM_DOFS are kept.
Vector poseWithinJointLimits(const Vector& pose);

// One value of DOF d brought within its limits the same way.
float dofWithinJointLimit(int dof, float value);

#endif
