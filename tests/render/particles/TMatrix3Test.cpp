/*
 * Checks TMatrix3 against hand-worked values: identity, transpose, the three axis rotations,
 * products in both orders, sums, differences and scaling on either side.
 */
#include "render/particles/TMatrix3.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Compares all nine entries within 1e-6, because sin and cos of π/2 do not give exact zeros in
// float.
void ExpectNear(const TMatrix3& expected, const TMatrix3& actual)
{
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(expected.m[i], actual.m[i], 1e-6f);
    }
}

} // namespace

TEST(TMatrix3, IdentityAndTranspose)
{
    TMatrix3 m;
    m.SetIdentity();
    EXPECT_EQ(TMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1), m);

    TMatrix3 t(1, 2, 3, 4, 5, 6, 7, 8, 9);
    t.Transpose();
    EXPECT_EQ(TMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 9), t);
}

TEST(TMatrix3, RotationsHaveTheStatedRows)
{
    // At a quarter turn, cos is 0 and sin is 1: the X rotation keeps (1, 0, 0) and has (0, 0, 1)
    // and (0, −1, 0) after it.
    const float a = std::numbers::pi_v<float> / 2;
    TMatrix3 m;
    m.SetRotationX(a);
    ExpectNear(TMatrix3(1, 0, 0, 0, 0, 1, 0, -1, 0), m);
    m.SetRotationY(a);
    ExpectNear(TMatrix3(0, 0, -1, 0, 1, 0, 1, 0, 0), m);
    m.SetRotationZ(a);
    ExpectNear(TMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1), m);
}

TEST(TMatrix3, ProductsSumsAndScaling)
{
    const TMatrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const TMatrix3 b(9, 8, 7, 6, 5, 4, 3, 2, 1);
    // First entry worked out: row (1, 2, 3) times column (9, 6, 3) is 9 + 12 + 9 = 30.
    EXPECT_EQ(TMatrix3(30, 24, 18, 84, 69, 54, 138, 114, 90), a * b);
    EXPECT_EQ(TMatrix3(90, 114, 138, 54, 69, 84, 18, 24, 30), b * a);
    TMatrix3 c = a;
    c *= b;
    EXPECT_EQ(a * b, c);

    EXPECT_EQ(TMatrix3(10, 10, 10, 10, 10, 10, 10, 10, 10), a + b);
    EXPECT_EQ(TMatrix3(-8, -6, -4, -2, 0, 2, 4, 6, 8), a - b);
    c = a;
    c += b;
    c -= b;
    EXPECT_EQ(a, c);
    EXPECT_EQ(TMatrix3(2, 4, 6, 8, 10, 12, 14, 16, 18), a * 2);
    EXPECT_EQ(a * 2, 2 * a);
    c = a;
    c *= 2;
    EXPECT_EQ(a * 2, c);
}
