// TMatrix3: identity, transpose, rotations and the element-wise and matrix products.
#include "render/particles/TMatrix3.h"

#include "render/particles/FloatMath.h"

#include <utility>

// Elements are row-major: m[i * 3 + j] is row i, column j.
void TMatrix3::SetIdentity()
{
    *this = TMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

void TMatrix3::Transpose()
{
    // Swaps each pair mirrored across the diagonal: (0,1)↔(1,0), (0,2)↔(2,0) and (1,2)↔(2,1).
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}

void TMatrix3::SetRotationX(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    *this = TMatrix3(1, 0, 0, 0, c, s, 0, -s, c);
}

void TMatrix3::SetRotationY(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    *this = TMatrix3(c, 0, -s, 0, 1, 0, s, 0, c);
}

void TMatrix3::SetRotationZ(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    *this = TMatrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}

TMatrix3 TMatrix3::operator*(const TMatrix3& n) const
{
    TMatrix3 product;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product.m[i * 3 + j] = m[i * 3] * n.m[j] + m[i * 3 + 1] * n.m[3 + j] + m[i * 3 + 2] * n.m[6 + j];
    return product;
}

TMatrix3& TMatrix3::operator*=(const TMatrix3& n)
{
    *this = *this * n;
    return *this;
}

TMatrix3 TMatrix3::operator+(const TMatrix3& n) const
{
    TMatrix3 sum(*this);
    return sum += n;
}

TMatrix3 TMatrix3::operator-(const TMatrix3& n) const
{
    TMatrix3 difference(*this);
    return difference -= n;
}

TMatrix3& TMatrix3::operator+=(const TMatrix3& n)
{
    for (int i = 0; i < 9; ++i)
        m[i] += n.m[i];
    return *this;
}

TMatrix3& TMatrix3::operator-=(const TMatrix3& n)
{
    for (int i = 0; i < 9; ++i)
        m[i] -= n.m[i];
    return *this;
}

TMatrix3 TMatrix3::operator*(float s) const
{
    TMatrix3 scaled(*this);
    return scaled *= s;
}

TMatrix3& TMatrix3::operator*=(float s)
{
    for (float& element : m)
        element *= s;
    return *this;
}

bool TMatrix3::operator==(const TMatrix3& n) const
{
    // Floats are compared exactly, with no tolerance. −0 equals +0, and a NaN element makes the
    // matrices unequal.
    for (int i = 0; i < 9; ++i)
        if (m[i] != n.m[i])
            return false;
    return true;
}

TMatrix3 operator*(float s, const TMatrix3& m)
{
    // Lets the scalar stand on either side.
    return m * s;
}
