/*
 * Builds turns about single axes, chains them by the Hamilton product and scales quaternions to
 * unit length.
 */
#include "quaternion.h"

#include <cmath>

Quaternion Quaternion::aboutAxis(double degrees, int axis) {
    // Halves the angle and converts it to radians at once: 90 degrees gives s and w of about
    // 0.7071.
    const double half = degrees * (3.14159265358979323846 / 360.0);
    const double s = std::sin(half);
    Quaternion q;
    q.x = axis == 0 ? s : 0.0;
    q.y = axis == 1 ? s : 0.0;
    q.z = axis == 2 ? s : 0.0;
    q.w = std::cos(half);
    return q;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::normalised() const {
    const double length = std::sqrt(dot(*this));
    // A NaN length fails this test too, and yields the identity.
    if (!(length > 0.0)) return Quaternion();
    return {x / length, y / length, z / length, w / length};
}
