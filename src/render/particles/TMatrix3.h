// TMatrix3: a single-precision 3x3 matrix stored row-major (m[0] m[1] m[2] is the first row),
// with the rotations the particle emitter orients its emission with.
#pragma once

#include "render/particles/TVector3.h"

class TMatrix3
{
public:
    // Elements start at zero so no caller ever reads an indeterminate value.
    TMatrix3() = default;
    TMatrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {
    }

    void SetIdentity();
    void Transpose();
    // Rotations by an angle in radians.
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);

    // Matrix product this·n.
    TMatrix3 operator*(const TMatrix3& n) const;
    TMatrix3& operator*=(const TMatrix3& n);
    TMatrix3 operator+(const TMatrix3& n) const;
    TMatrix3 operator-(const TMatrix3& n) const;
    TMatrix3& operator+=(const TMatrix3& n);
    TMatrix3& operator-=(const TMatrix3& n);
    TMatrix3 operator*(float s) const;
    TMatrix3& operator*=(float s);
    // Row product v·M, the same as v * M.
    TVector3 operator*(const TVector3& v) const { return v * *this; }
    bool operator==(const TMatrix3& n) const;

    float m[9] = {};
};

TMatrix3 operator*(float s, const TMatrix3& m);
