#ifndef QUILLO_INTERPOLATION_H
#define QUILLO_INTERPOLATION_H

#include "keyframe.h"
#include "vector.h"

// The pose at `time` of the animation held in table[0] .. table[maxValid]:
// a cubic Hermite segment between neighbouring keyframes, holding the first
// pose before the first keyframe and the last pose after the last. The
// arithmetic order is fixed so that results are bit-for-bit repeatable.
// maxValid must lie in 0 .. MAX_KEYFRAMES - 1; the table is only read.
Vector interpolateKeyframes(const Keyframe* table, int maxValid, float time);

// The pose the animation shows at `time`: the interpolated pose brought within
// the joint limits, where a cubic segment overshoots them. Playback, stepping
// through time and every render apply this one, so what is seen is what is
// rendered, and the spinners shown it never change it.
Vector animationPoseAt(const Keyframe* table, int maxValid, float time);

#endif
