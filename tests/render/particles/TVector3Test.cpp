/*
 * Checks the vector type's length, dot and cross products, projection, normalization,
 * componentwise arithmetic, products with a matrix and quarter-turn rotations against values
 * worked by hand. Exact results use EXPECT_EQ, whose equality is exact: the arithmetic test shows
 * a difference of 0.0001 in z makes two vectors unequal. Results that go through a square root or
 * a sine use ExpectNear, with a tolerance of 1e-6 per component.
 */
#include "render/particles/TMatrix3.h"
#include "render/particles/TVector3.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// A quarter turn: its sine is 1 and its cosine is almost 0, so each rotated axis lands within the
// tolerance of another axis.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Compares each component on its own, so a failure names the component that is off.
void ExpectNear(const TVector3& expected, const TVector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-6f);
    EXPECT_NEAR(expected.y, actual.y, 1e-6f);
    EXPECT_NEAR(expected.z, actual.z, 1e-6f);
}

} // namespace

TEST(TVector3, ComputesLengthDotCrossAndProjection)
{
    const TVector3 a(3, 4, 0);
    EXPECT_FLOAT_EQ(5.0f, a.Length());
    // 3*1 + 4*2 + 0*7 = 11.
    EXPECT_FLOAT_EQ(11.0f, a.Dot(TVector3(1, 2, 7)));
    EXPECT_EQ(TVector3(0, 0, 1), TVector3(1, 0, 0).Cross(TVector3(0, 1, 0)));
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    EXPECT_EQ(TVector3(-3, 6, -3), TVector3(1, 2, 3).Cross(TVector3(4, 5, 6)));
    // Only the part along (2, 0, 0) remains, whatever the length of the projecting vector.
    EXPECT_EQ(TVector3(5, 0, 0), TVector3(2, 0, 0).Project(TVector3(5, 7, -1)));

    TVector3 n = a;
    n.Normalize();
    // (3, 4, 0) has length 5, so each component is divided by 5: 3/5 = 0.6 and 4/5 = 0.8.
    ExpectNear(TVector3(0.6f, 0.8f, 0), n);
}

TEST(TVector3, ArithmeticIsComponentwise)
{
    TVector3 v(1, 2, 3);
    EXPECT_EQ(TVector3(5, 7, 9), v + TVector3(4, 5, 6));
    EXPECT_EQ(TVector3(-3, -3, -3), v - TVector3(4, 5, 6));
    EXPECT_EQ(TVector3(2, 4, 6), v * 2);
    EXPECT_EQ(TVector3(2, 4, 6), 2 * v);
    EXPECT_EQ(TVector3(0.5f, 1, 1.5f), v / 2);
    v += TVector3(1, 1, 1);
    v -= TVector3(0, 1, 2);
    v *= 4;
    v /= 2;
    // (1,2,3) + (1,1,1) = (2,3,4); minus (0,1,2) gives (2,2,2); times 4 gives (8,8,8); divided by
    // 2 gives (4,4,4).
    EXPECT_EQ(TVector3(4, 4, 4), v);
    EXPECT_FALSE(TVector3(1, 2, 3) == TVector3(1, 2, 3.0001f));
}

TEST(TVector3, ColumnAndRowProductsDifferForANonSymmetricMatrix)
{
    const TMatrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    TVector3 column(1, 2, 3);
    // The compound form multiplies the matrix by the vector as a column: (1*1+2*2+3*3,
    // 4*1+5*2+6*3, 7*1+8*2+9*3) = (14, 32, 50).
    column *= m;
    EXPECT_EQ(TVector3(14, 32, 50), column);
    // The vector on the left is a row product, one matrix column at a time: 1*1+2*4+3*7 = 30,
    // 1*2+2*5+3*8 = 36, 1*3+2*6+3*9 = 42.
    EXPECT_EQ(TVector3(30, 36, 42), TVector3(1, 2, 3) * m);
    // With the matrix written first the result is still the row product, so only *= gives the
    // column product.
    EXPECT_EQ(TVector3(30, 36, 42), m * TVector3(1, 2, 3));

    // This matrix equals its own transpose, so the column and row products must agree.
    const TMatrix3 symmetric(1, 2, 3, 2, 5, 6, 3, 6, 9);
    TVector3 s(1, 2, 3);
    s *= symmetric;
    EXPECT_EQ(TVector3(1, 2, 3) * symmetric, s);
}

TEST(TVector3, RotatesByTheStatedSigns)
{
    struct RotationCase
    {
        const char* name;
        // A pointer to a member function lets one loop drive RotateX, RotateY and RotateZ.
        void (TVector3::*rotate)(float);
        TVector3 start;
        TVector3 expected;
    };
    const RotationCase cases[] = {
        {"x turns y to -z", &TVector3::RotateX, {0, 1, 0}, {0, 0, -1}},
        {"x turns z to y", &TVector3::RotateX, {0, 0, 1}, {0, 1, 0}},
        {"y turns x to z", &TVector3::RotateY, {1, 0, 0}, {0, 0, 1}},
        {"y turns z to -x", &TVector3::RotateY, {0, 0, 1}, {-1, 0, 0}},
        {"z turns x to y", &TVector3::RotateZ, {1, 0, 0}, {0, 1, 0}},
        {"z turns y to -x", &TVector3::RotateZ, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        // Names the failing case in the gtest output.
        SCOPED_TRACE(c.name);
        TVector3 v = c.start;
        (v.*c.rotate)(kHalfPi);
        ExpectNear(c.expected, v);
    }
}
