#ifndef QUILLO_INTERPOLATION_H
#define QUILLO_INTERPOLATION_H

#include "keyframe.h"
#include "vector.h"

// The pose at `time` of the animation held in table[0] .. table[maxValid],
// holding the first pose before the first keyframe and the last pose after
// the last. Between two neighbouring keyframes the segment runs as the mode
// of the first of them says (interpolation_mode.h); every mode passes
// through the keyframes' poses, and Smooth is a cubic Hermite segment whose
// tangents are half the difference of the neighbouring keyframes' values,
// the full chord at either end of the animation. With `loop` (and three
// keyframes or more) the animation is a cycle whose last keyframe repeats
// the first pose: the keyframe before the first is the one before the last,
// the one after the last is the one after the first, so that the motion
// runs on through the restart. The arithmetic order is fixed so that results
// are bit-for-bit repeatable. maxValid must lie in 0 .. MAX_KEYFRAMES - 1;
// the table is only read.
Vector interpolateKeyframes(const Keyframe* table, int maxValid, float time, bool loop = false);

// The pose the animation shows at `time`: the interpolated pose brought within
// the joint limits, where a cubic segment overshoots them. Playback, stepping
// through time and every render apply this one, so what is seen is what is
// rendered, and the spinners shown it never change it.
Vector animationPoseAt(const Keyframe* table, int maxValid, float time, bool loop = false);

#endif
