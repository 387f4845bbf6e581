// TMatrix4: identity, transpose, rotations, look-at, perspectives and the products.
#include "render/particles/TMatrix4.h"

#include "render/particles/FloatMath.h"

#include <utility>

void TMatrix4::SetIdentity()
{
    *this = TMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

void TMatrix4::Transpose()
{
    // Swapping the six pairs across the diagonal transposes in place; the diagonal elements m[0],
    // m[5], m[10] and m[15] stay where they are.
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[3], m[12]);
    std::swap(m[6], m[9]);
    std::swap(m[7], m[13]);
    std::swap(m[11], m[14]);
}

void TMatrix4::SetRotationX(float angle)
{
    // In row-major order the rows are (1,0,0,0), (0,c,s,0), (0,−s,c,0) and (0,0,0,1), so the x row
    // and column stay as in the identity.
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    *this = TMatrix4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

void TMatrix4::SetRotationY(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    *this = TMatrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

void TMatrix4::SetRotationZ(float angle)
{
    const float c = FloatCos(angle);
    const float s = FloatSin(angle);
    *this = TMatrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

void TMatrix4::SetLookAt(const TVector3& /*eye*/, const TVector3& forward, const TVector3& up)
{
    // Subtracting the part of up along forward gives a vector perpendicular to forward only when
    // forward has unit length. SetLookAtAngles always passes such a vector, since its components
    // square-sum to sin²·(cos²+sin²)+cos² = 1.
    TVector3 u = up - forward * up.Dot(forward);
    u.Normalize();
    // Right comes out of unit length when u and forward are unit and perpendicular; right, up and
    // forward fill the first three columns.
    const TVector3 r = u.Cross(forward);
    *this = TMatrix4(r.x, u.x, forward.x, 0, r.y, u.y, forward.y, 0, r.z, u.z, forward.z, 0, 0, 0, 0, 1);
}

void TMatrix4::SetLookAtAngles(float azimuth, float polar, const TVector3& up)
{
    const float sinPolar = FloatSin(polar);
    const TVector3 forward(FloatCos(azimuth) * sinPolar, FloatSin(azimuth) * sinPolar, FloatCos(polar));
    SetLookAt(TVector3(), forward, up);
}

// Requires a nonzero near plane and zoom and distinct planes. With near 1, far 11 and zoom 2:
// depth is 10, m[10] is 2.2, m[11] is 2 and m[14] is −2.2. Scaling by 0.5 then gives
// m[0]=m[5]=0.5, m[10]=1.1, m[11]=1 and m[14]=−1.1, the same as SetPerspectiveSize with width and
// height 2·zoom.
void TMatrix4::SetPerspective(float nearPlane, float farPlane, float zoom)
{
    // Built unscaled and then scaled as a whole, so the elements round exactly as the camera expects.
    const float depth = farPlane - nearPlane;
    *this = TMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, zoom * farPlane / (depth * nearPlane), zoom / nearPlane, 0, 0,
                     -zoom * farPlane / depth, 0);
    *this *= nearPlane / zoom;
}

void TMatrix4::SetPerspectiveSize(float nearPlane, float farPlane, float width, float height)
{
    const float depth = farPlane - nearPlane;
    *this = TMatrix4(2 * nearPlane / width, 0, 0, 0, 0, 2 * nearPlane / height, 0, 0, 0, 0, farPlane / depth, 1, 0,
                     0, -nearPlane * farPlane / depth, 0);
}

TMatrix4 TMatrix4::operator*(const TMatrix4& n) const
{
    TMatrix4 product;
    // Element (i, j) is row i of this times column j of n. The result is built in a separate
    // matrix, so m *= m reads only unchanged inputs.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            product.m[i * 4 + j] = m[i * 4] * n.m[j] + m[i * 4 + 1] * n.m[4 + j] + m[i * 4 + 2] * n.m[8 + j] +
                                   m[i * 4 + 3] * n.m[12 + j];
    return product;
}

TMatrix4& TMatrix4::operator*=(const TMatrix4& n)
{
    *this = *this * n;
    return *this;
}

TMatrix4 TMatrix4::operator+(const TMatrix4& n) const
{
    TMatrix4 sum(*this);
    return sum += n;
}

TMatrix4 TMatrix4::operator-(const TMatrix4& n) const
{
    TMatrix4 difference(*this);
    return difference -= n;
}

TMatrix4& TMatrix4::operator+=(const TMatrix4& n)
{
    for (int i = 0; i < 16; ++i)
        m[i] += n.m[i];
    return *this;
}

TMatrix4& TMatrix4::operator-=(const TMatrix4& n)
{
    for (int i = 0; i < 16; ++i)
        m[i] -= n.m[i];
    return *this;
}

TMatrix4 TMatrix4::operator*(float s) const
{
    TMatrix4 scaled(*this);
    return scaled *= s;
}

TMatrix4& TMatrix4::operator*=(float s)
{
    for (float& element : m)
        element *= s;
    return *this;
}

bool TMatrix4::operator==(const TMatrix4& n) const
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != n.m[i])
            return false;
    return true;
}

TMatrix4 operator*(float s, const TMatrix4& m)
{
    return m * s;
}
