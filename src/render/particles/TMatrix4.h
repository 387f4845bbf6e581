// TMatrix4: a single-precision 4x4 matrix stored row-major (m[0]..m[3] is the first row), with the
// rotations, the look-at and the two perspective matrices of the particle camera.
#pragma once

#include "render/particles/TVector3.h"

class TMatrix4
{
public:
    // Elements start at zero so no caller ever reads an indeterminate value.
    TMatrix4() = default;
    TMatrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
             float m10, float m11, float m12, float m13, float m14, float m15)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
    {
    }

    void SetIdentity();
    void Transpose();
    // Rotations by an angle in radians.
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);
    // Columns right, up and forward; eye is accepted but the matrix has no translation.
    void SetLookAt(const TVector3& eye, const TVector3& forward, const TVector3& up);
    // Forward from an azimuth and a polar angle in radians.
    void SetLookAtAngles(float azimuth, float polar, const TVector3& up);
    void SetPerspective(float nearPlane, float farPlane, float zoom);
    void SetPerspectiveSize(float nearPlane, float farPlane, float width, float height);

    // Matrix product this·n.
    TMatrix4 operator*(const TMatrix4& n) const;
    TMatrix4& operator*=(const TMatrix4& n);
    TMatrix4 operator+(const TMatrix4& n) const;
    TMatrix4 operator-(const TMatrix4& n) const;
    TMatrix4& operator+=(const TMatrix4& n);
    TMatrix4& operator-=(const TMatrix4& n);
    TMatrix4 operator*(float s) const;
    TMatrix4& operator*=(float s);
    bool operator==(const TMatrix4& n) const;

    float m[16] = {};
};

TMatrix4 operator*(float s, const TMatrix4& m);
