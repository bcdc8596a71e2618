#ifndef QUILLO_MATRIX4_H
#define QUILLO_MATRIX4_H

// The fixed-function pipeline's matrices on the processor, in double
// precision: what a chain of glTranslatef and glRotatef calls builds, so the
// camera can turn pixels into lines of sight and points into pixels without
// asking the graphics library.

struct Point3d {
    double x, y, z;
};

// A 4x4 matrix, column-major: the layout glGetDoublev gives and glLoadMatrixd
// takes, element (row r, column c) at m[4 * c + r].
struct Matrix4 {
    double m[16];

    static Matrix4 identity();

    Matrix4 operator*(const Matrix4& right) const;

    // This, then the move or the turn that glTranslatef or glRotatef
    // multiply the current matrix by. They take floats as those calls do, so
    // that a caller mirroring the calls narrows its doubles where they do.
    Matrix4 translated(float x, float y, float z) const;
    Matrix4 rotated(float degrees, float axisX, float axisY, float axisZ) const;  // the axis need not be of unit length

    // The matrix that undoes this one, which must be invertible.
    Matrix4 inverse() const;

    // (x, y, z, w) through the matrix.
    void transform(const double in[4], double out[4]) const;
    // The point (x, y, z, 1) through the matrix, divided by the w it comes
    // out with.
    Point3d transformPoint(const Point3d& point) const;
};

#endif
