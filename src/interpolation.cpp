#include "interpolation.h"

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

    const Vector p0 = table[i - 1].getDOFVector();
    const Vector p1 = table[i].getDOFVector();

    // Tangents: central differences inside, the full chord at either end of
    // the animation. A two-keyframe animation uses the chord at both ends (a
    // straight line), so nothing beyond the last valid slot is read.
    const Vector m0 = i == 1 ? p1 - p0 : (p1 - table[i - 2].getDOFVector()) * 0.5f;
    const Vector m1 = i == max ? p1 - p0 : (table[i + 1].getDOFVector() - p0) * 0.5f;

    const Vector c3 = ((p0 * 2.0f + p1 * -2.0f) + m0) + m1;
    const Vector c2 = ((p0 * -3.0f + p1 * 3.0f) + m0 * -2.0f) + m1 * -1.0f;

    return ((c3 * u + c2) * u + m0) * u + p0;
}
