// TVector3: a single-precision 3-D vector for the particle engine and its camera, with the two
// distinct vector-matrix products (matrix from the left, or vector from the left).
#pragma once

#include <cmath>

class TMatrix3;

class TVector3
{
public:
    // Components start at zero so no particle ever reads an indeterminate value.
    TVector3() = default;
    TVector3(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {
    }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    void Normalize()
    {
        const float length = Length();
        x /= length;
        y /= length;
        z /= length;
    }
    // The part of v along this vector.
    TVector3 Project(const TVector3& v) const;
    float Dot(const TVector3& v) const { return x * v.x + y * v.y + z * v.z; }
    TVector3 Cross(const TVector3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }

    TVector3 operator+(const TVector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    TVector3 operator-(const TVector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    TVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    TVector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    TVector3& operator+=(const TVector3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    TVector3& operator-=(const TVector3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    TVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    TVector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const TVector3& v) const { return x == v.x && y == v.y && z == v.z; }

    // Column product M·v: the matrix multiplies from the left.
    TVector3& operator*=(const TMatrix3& m);
    // Row product v·M: the vector multiplies from the left.
    TVector3 operator*(const TMatrix3& m) const;

    // Rotations in place by an angle in radians.
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);

    float x = 0;
    float y = 0;
    float z = 0;
};

inline TVector3 operator*(float s, const TVector3& v)
{
    return {s * v.x, s * v.y, s * v.z};
}
