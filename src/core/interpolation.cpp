#include "interpolation.h"

#include "joint_limits.h"

namespace {

// One DOF of a cubic Hermite segment in power form, every operation rounded
// to float in the order written, so results are repeatable to the bit.
float hermite(float p0, float p1, float m0, float m1, float u) {
    const float c3 = ((p0 * 2.0f + p1 * -2.0f) + m0) + m1;
    const float c2 = ((p0 * -3.0f + p1 * 3.0f) + m0 * -2.0f) + m1 * -1.0f;
    return ((c3 * u + c2) * u + m0) * u + p0;
}

}  // namespace

Vector interpolateKeyframes(const Keyframe* table, int maxValid, float time) {
    const int max = maxValid;

    // The first slot whose time is not below the query; NaN stops at 0.
    int i = 0;
    while (i <= max && time > table[i].getTime()) ++i;

    if (i == 0) return table[0].getDOFVector();
    if (i > max) return table[max].getDOFVector();

    const float t0 = table[i - 1].getTime();
    const float t1 = table[i].getTime();
    const float u = (time - t0) / (t1 - t0);

    const Keyframe& k0 = table[i - 1];
    const Keyframe& k1 = table[i];
    // Tangents: central differences inside, the full chord at either end of
    // the animation. A two-keyframe animation uses the chord at both ends (a
    // straight line), so nothing beyond the last valid slot is read.
    const Keyframe* before = i == 1 ? nullptr : &table[i - 2];
    const Keyframe* after = i == max ? nullptr : &table[i + 1];

    // Element by element, with the same operations a vector expression of
    // the whole pose would make, but without a temporary pose per operation.
    Vector pose(NUM_DOFS);
    for (int d = 0; d < NUM_DOFS; d++) {
        const float p0 = k0.getDOF(d);
        const float p1 = k1.getDOF(d);
        const float m0 = before ? (p1 - before->getDOF(d)) * 0.5f : p1 - p0;
        const float m1 = after ? (after->getDOF(d) - p0) * 0.5f : p1 - p0;
        pose[d] = hermite(p0, p1, m0, m1, u);
    }
    return pose;
}

Vector animationPoseAt(const Keyframe* table, int maxValid, float time) {
    return poseWithinJointLimits(interpolateKeyframes(table, maxValid, time));
}
