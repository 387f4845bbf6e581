// TVector3: projection, the matrix products and the rotations.
#include "render/particles/TVector3.h"

#include "render/particles/FloatMath.h"
#include "render/particles/TMatrix3.h"

TVector3 TVector3::Project(const TVector3& v) const
{
    // Scales this vector by (v·this)/|this|²; with this (2,0,0) and v (3,4,0) that is 6/4, giving
    // (3,0,0).
    const float length = Length();
    return *this * (Dot(v) / (length * length));
}

TVector3& TVector3::operator*=(const TMatrix3& m)
{
    // Row i of the row-major matrix is dotted with the vector; results go to temporaries first
    // because each row needs the old x, y and z.
    const float nx = m.m[0] * x + m.m[1] * y + m.m[2] * z;
    const float ny = m.m[3] * x + m.m[4] * y + m.m[5] * z;
    const float nz = m.m[6] * x + m.m[7] * y + m.m[8] * z;
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

TVector3 TVector3::operator*(const TMatrix3& m) const
{
    // Here column j pairs with the vector, the transposed product of operator*=.
    return {x * m.m[0] + y * m.m[3] + z * m.m[6], x * m.m[1] + y * m.m[4] + z * m.m[7],
            x * m.m[2] + y * m.m[5] + z * m.m[8]};
}

void TVector3::RotateX(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    // A quarter turn takes (0,1,0) to (0,0,-1).
    const float ny = y * c + z * s;
    const float nz = z * c - y * s;
    y = ny;
    z = nz;
}

void TVector3::RotateY(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    const float nx = x * c - z * s;
    const float nz = z * c + x * s;
    x = nx;
    z = nz;
}

void TVector3::RotateZ(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    // A quarter turn takes (1,0,0) to (0,1,0).
    const float nx = x * c - y * s;
    const float ny = y * c + x * s;
    x = nx;
    y = ny;
}
