#include "interpolation.h"

#include <cmath>

#include "joint_limits.h"

namespace {

// One DOF of a cubic Hermite segment in power form, every operation rounded
// to float in the order written, so results are repeatable to the bit.
float hermite(float p0, float p1, float m0, float m1, float u) {
    const float c3 = ((p0 * 2.0f + p1 * -2.0f) + m0) + m1;
    const float c2 = ((p0 * -3.0f + p1 * 3.0f) + m0 * -2.0f) + m1 * -1.0f;
    return ((c3 * u + c2) * u + m0) * u + p0;
}

// Fritsch-Carlson: tangents m0, m1 of the segment p0 -> p1 (in the segment's
// own parameter, as hermite takes them) that keep the cubic monotone, so it
// never leaves the range between p0 and p1. A key where the motion turns
// (its neighbours both above it or both below) or stops gets a zero tangent;
// the tangents' ratios to the chord are then held within the circle of
// radius 3, inside the region where the cubic is monotone.
void limitTangents(float p0, float p1, const float* before, const float* after, float& m0, float& m1) {
    const float chord = p1 - p0;
    if (chord == 0.0f) {
        m0 = m1 = 0.0f;
        return;
    }
    if (before && !((p0 - *before) * chord > 0.0f)) m0 = 0.0f;
    if (after && !((*after - p1) * chord > 0.0f)) m1 = 0.0f;
    if (m0 * chord < 0.0f) m0 = 0.0f;
    if (m1 * chord < 0.0f) m1 = 0.0f;
    const float a = m0 / chord, b = m1 / chord;
    const float norm = a * a + b * b;
    if (norm > 9.0f) {
        const float tau = 3.0f / std::sqrt(norm);
        m0 = m0 * tau;
        m1 = m1 * tau;
    }
}

// Within p0 .. p1, against a last rounding of the cubic past an end.
float withinKeys(float value, float p0, float p1) {
    const float low = p0 < p1 ? p0 : p1, high = p0 < p1 ? p1 : p0;
    return value < low ? low : value > high ? high : value;
}

}  // namespace

Vector interpolateKeyframes(const Keyframe* table, int maxValid, float time, bool loop) {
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
    const InterpolationMode mode = k0.getMode();
    // Every mode but Smooth, whose arithmetic stays as it always was, ends
    // on the next keyframe's pose exactly.
    if (mode != InterpolationMode::Smooth && !(u < 1.0f)) return k1.getDOFVector();
    if (mode == InterpolationMode::Constant) return k0.getDOFVector();

    // The neighbours the tangents look at: none beyond either end of the
    // animation (the full chord there), unless it is a cycle. A
    // two-keyframe animation uses the chord at both ends (a straight line),
    // so nothing beyond the last valid slot is read.
    const bool cycle = loop && max >= 2;
    const Keyframe* before = i >= 2 ? &table[i - 2] : cycle ? &table[max - 1] : nullptr;
    const Keyframe* after = i < max ? &table[i + 1] : cycle ? &table[1] : nullptr;

    // Element by element, with the same operations a vector expression of
    // the whole pose would make, but without a temporary pose per operation;
    // one loop per mode, so that each stays as tight as Smooth's always was.
    Vector pose(NUM_DOFS);
    switch (mode) {
    case InterpolationMode::Smooth:
        for (int d = 0; d < NUM_DOFS; d++) {
            const float p0 = k0.getDOF(d);
            const float p1 = k1.getDOF(d);
            const float m0 = before ? (p1 - before->getDOF(d)) * 0.5f : p1 - p0;
            const float m1 = after ? (after->getDOF(d) - p0) * 0.5f : p1 - p0;
            pose[d] = hermite(p0, p1, m0, m1, u);
        }
        break;
    case InterpolationMode::SmoothNoOvershoot:
        for (int d = 0; d < NUM_DOFS; d++) {
            const float p0 = k0.getDOF(d);
            const float p1 = k1.getDOF(d);
            const float pb = before ? before->getDOF(d) : 0.0f;
            const float pa = after ? after->getDOF(d) : 0.0f;
            float m0 = before ? (p1 - pb) * 0.5f : p1 - p0;
            float m1 = after ? (pa - p0) * 0.5f : p1 - p0;
            limitTangents(p0, p1, before ? &pb : nullptr, after ? &pa : nullptr, m0, m1);
            pose[d] = withinKeys(hermite(p0, p1, m0, m1, u), p0, p1);
        }
        break;
    case InterpolationMode::Ease:
        for (int d = 0; d < NUM_DOFS; d++) pose[d] = hermite(k0.getDOF(d), k1.getDOF(d), 0.0f, 0.0f, u);
        break;
    case InterpolationMode::Linear:
        for (int d = 0; d < NUM_DOFS; d++) {
            const float p0 = k0.getDOF(d);
            pose[d] = p0 + (k1.getDOF(d) - p0) * u;
        }
        break;
    case InterpolationMode::Constant: break;
    }
    return pose;
}

Vector animationPoseAt(const Keyframe* table, int maxValid, float time, bool loop) {
    return poseWithinJointLimits(interpolateKeyframes(table, maxValid, time, loop));
}
