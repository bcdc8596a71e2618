#ifndef QUILLO_VECTOR_H
#define QUILLO_VECTOR_H

// A fixed-dimension vector of single-precision floats, used for poses: a
// keyframe's DOFs, and the pose the keyframe interpolation returns (which it
// works out DOF by DOF in plain floats, with no Vector in between).
//
// Arithmetic is element-wise and always yields a vector of the left operand's
// dimension: a longer right operand is cut, a shorter one counts as padded with
// zeros. Assignment between vectors of equal dimension copies in place, so
// element addresses handed out earlier (the controls bound to the joint record)
// stay valid.
class Vector {
public:
    explicit Vector(int d);
    Vector(const Vector& other);
    virtual ~Vector();

    Vector& operator=(const Vector& other);

    float& operator[](int index);
    const float& operator[](int index) const;

    // `v` cut or zero-extended to dimension `n`; `*this` plays no part.
    Vector makeDim(int n, const Vector& v) const;

    Vector operator+(const Vector& v) const;
    Vector& operator+=(const Vector& v);
    Vector operator-(const Vector& v) const;
    Vector& operator-=(const Vector& v);
    Vector operator*(float x) const;
    Vector& operator*=(float x);
    // Division by a value whose magnitude is at most 1e-4 (or by NaN) leaves
    // the elements unchanged.
    Vector operator/(float x) const;
    Vector& operator/=(float x);

    int getDim() const { return d; }
    const float* getData() const { return data; }

private:
    int d;
    float* data;
};

#endif
