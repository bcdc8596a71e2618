#ifndef QUILLO_QUATERNION_H
#define QUILLO_QUATERNION_H

// Rotations as unit quaternions, in double precision: the form glTF and
// every engine keep a joint's rotation in. (x, y, z) is the axis times the
// sine of half the angle, w its cosine.

struct Quaternion {
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;

    // A turn of `degrees` about the x (0), y (1) or z (2) axis, the way
    // glRotatef turns: counter-clockwise seen from the axis's positive end.
    static Quaternion aboutAxis(double degrees, int axis);

    // This rotation, then `other` about the axes this one left: the product
    // whose matrix is this one's times the other's.
    Quaternion operator*(const Quaternion& other) const;

    double dot(const Quaternion& other) const { return x * other.x + y * other.y + z * other.z + w * other.w; }
    Quaternion negated() const { return {-x, -y, -z, -w}; }
    Quaternion normalised() const;
};

#endif
