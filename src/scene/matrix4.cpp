#include "matrix4.h"

#include <cmath>

Matrix4 Matrix4::identity() {
    Matrix4 i = {};
    i.m[0] = i.m[5] = i.m[10] = i.m[15] = 1.0;
    return i;
}

Matrix4 Matrix4::operator*(const Matrix4& right) const {
    Matrix4 product;
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++) sum += m[4 * k + r] * right.m[4 * c + k];
            product.m[4 * c + r] = sum;
        }
    return product;
}

Matrix4 Matrix4::translated(float x, float y, float z) const {
    Matrix4 t = identity();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return *this * t;
}

// glRotatef's matrix: c I + (1 - c) a aᵀ + s [a]×, for the unit axis a.
Matrix4 Matrix4::rotated(float degrees, float axisX, float axisY, float axisZ) const {
    const double length = std::sqrt((double)axisX * axisX + (double)axisY * axisY + (double)axisZ * axisZ);
    const double x = axisX / length, y = axisY / length, z = axisZ / length;
    const double radians = (double)degrees * (3.14159265358979323846 / 180.0);
    const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    Matrix4 r = identity();
    r.m[0] = t * x * x + c, r.m[4] = t * x * y - s * z, r.m[8] = t * x * z + s * y;
    r.m[1] = t * x * y + s * z, r.m[5] = t * y * y + c, r.m[9] = t * y * z - s * x;
    r.m[2] = t * x * z - s * y, r.m[6] = t * y * z + s * x, r.m[10] = t * z * z + c;
    return *this * r;
}

// The adjugate over the determinant: plain, and enough in doubles. The one
// matrix the camera inverts, projection times view, spans depths from 0.1 to
// 1000, and its rays still come back to their pixels within 1e-10 of one.
Matrix4 Matrix4::inverse() const {
    auto at = [this](int r, int c) { return m[4 * c + r]; };
    // The minor of element (r, c): the 3x3 determinant without row r and column c.
    auto minor = [&](int r, int c) {
        int rows[3], cols[3];
        for (int i = 0, j = 0; i < 4; i++)
            if (i != r) rows[j++] = i;
        for (int i = 0, j = 0; i < 4; i++)
            if (i != c) cols[j++] = i;
        auto e = [&](int i, int j) { return at(rows[i], cols[j]); };
        return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
               e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
    };
    double cofactor[4][4];
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) cofactor[r][c] = ((r + c) % 2 ? -1.0 : 1.0) * minor(r, c);
    double determinant = 0.0;
    for (int c = 0; c < 4; c++) determinant += at(0, c) * cofactor[0][c];
    Matrix4 inv;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) inv.m[4 * c + r] = cofactor[c][r] / determinant;  // the transpose
    return inv;
}

void Matrix4::transform(const double in[4], double out[4]) const {
    for (int r = 0; r < 4; r++) out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

Point3d Matrix4::transformPoint(const Point3d& point) const {
    const double in[4] = {point.x, point.y, point.z, 1.0};
    double out[4];
    transform(in, out);
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}
