/*
 * Keeps the elements in a heap array that each vector owns alone: copies are deep and the
 * destructor frees it. Binary operators work on a copy of the left operand; the compound ones
 * assign that result back through operator=, which keeps the array when dimensions match, so
 * element addresses survive them.
 */
#include "vector.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// Divisors no larger than this in magnitude count as zero.
const float kFloatZero = 1e-4f;
}  // namespace

// The array is sized by this->d, the clamped member, not by the parameter that hides it; d must
// therefore stay declared before data, since members are initialised in declaration order.
Vector::Vector(int d) : d(d < 0 ? 0 : d), data(new float[this->d]) {
    for (int i = 0; i < this->d; ++i) data[i] = 0.0f;
}

Vector::Vector(const Vector& other) : d(other.d), data(new float[other.d]) {
    std::copy(other.data, other.data + d, data);
}

Vector::~Vector() { delete[] data; }

Vector& Vector::operator=(const Vector& other) {
    if (d != other.d) {
        // Allocated before the old array is freed, so that a throwing new leaves this vector as it
        // was.
        float* fresh = new float[other.d];
        delete[] data;
        data = fresh;
        d = other.d;
    }
    // Copying onto itself would change nothing, and std::copy forbids it.
    if (&other != this) std::copy(other.data, other.data + d, data);
    return *this;
}

float& Vector::operator[](int index) {
    assert(index >= 0 && index < d);
    return data[index];
}

const float& Vector::operator[](int index) const {
    assert(index >= 0 && index < d);
    return data[index];
}

Vector Vector::makeDim(int n, const Vector& v) const {
    Vector result(n);
    // Cutting (1, 2, 3) to n = 2 gives (1, 2); extending it to 4 gives (1, 2, 3, 0), the
    // constructor having zeroed the rest.
    const int count = v.d > n ? n : v.d;
    for (int i = 0; i < count; ++i) result.data[i] = v.data[i];
    return result;
}

Vector Vector::operator+(const Vector& v) const {
    Vector result(*this);
    if (v.d == d) {
        for (int i = 0; i < d; ++i) result.data[i] = v.data[i] + data[i];
    } else {
        const Vector w = makeDim(d, v);
        for (int i = 0; i < d; ++i) result.data[i] = w.data[i] + data[i];
    }
    return result;
}

Vector Vector::operator-(const Vector& v) const {
    Vector result(*this);
    if (v.d == d) {
        for (int i = 0; i < d; ++i) result.data[i] = data[i] - v.data[i];
    } else {
        const Vector w = makeDim(d, v);
        for (int i = 0; i < d; ++i) result.data[i] = data[i] - w.data[i];
    }
    return result;
}

Vector& Vector::operator+=(const Vector& v) {
    // The sum is finished in a temporary before anything is written here, so v may be this very
    // vector.
    if (v.d == d) return *this = *this + v;
    return *this = *this + makeDim(d, v);
}

Vector& Vector::operator-=(const Vector& v) {
    if (v.d == d) return *this = *this - v;
    return *this = *this - makeDim(d, v);
}

Vector Vector::operator*(float x) const {
    Vector result(*this);
    for (int i = 0; i < d; ++i) result.data[i] = data[i] * x;
    return result;
}

Vector& Vector::operator*=(float x) { return *this = *this * x; }

Vector Vector::operator/(float x) const {
    Vector result(*this);
    // Written so that a NaN divisor fails the test and leaves the copy as is.
    if (std::fabs(x) > kFloatZero) {
        for (int i = 0; i < d; ++i) result.data[i] = data[i] / x;
    }
    return result;
}

Vector& Vector::operator/=(float x) { return *this = *this / x; }
