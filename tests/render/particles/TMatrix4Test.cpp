/*
 * Checks TMatrix4 in the same way as the 3×3 tests, then adds the perspective and look-at matrices
 * used by the particle camera. Sequence fills the sixteen entries with first, first + 1, and so
 * on, which keeps the expected values of sums, products and transposes easy to work out by hand.
 * ExpectNear allows for the rounding of float trigonometry.
 */
#include "render/particles/TMatrix4.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void ExpectNear(const TMatrix4& expected, const TMatrix4& actual)
{
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(expected.m[i], actual.m[i], 1e-6f);
    }
}

TMatrix4 Sequence(float first)
{
    TMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = first + static_cast<float>(i);
    return m;
}

} // namespace

TEST(TMatrix4, IdentityAndTranspose)
{
    TMatrix4 m;
    m.SetIdentity();
    EXPECT_EQ(TMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), m);

    TMatrix4 t = Sequence(0);
    t.Transpose();
    EXPECT_EQ(TMatrix4(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15), t);
}

TEST(TMatrix4, RotationsHaveTheStatedRows)
{
    const float a = std::numbers::pi_v<float> / 2;
    TMatrix4 m;
    m.SetRotationX(a);
    ExpectNear(TMatrix4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1), m);
    m.SetRotationY(a);
    ExpectNear(TMatrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1), m);
    m.SetRotationZ(a);
    ExpectNear(TMatrix4(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), m);
}

TEST(TMatrix4, ProductIsRowTimesColumn)
{
    const TMatrix4 a = Sequence(1);
    TMatrix4 identity;
    identity.SetIdentity();
    EXPECT_EQ(a, a * identity);
    EXPECT_EQ(a, identity * a);
    // Element (0, 1) of a·a: row (1, 2, 3, 4) by column (2, 6, 10, 14).
    const TMatrix4 square = a * a;
    EXPECT_EQ(100.0f, square.m[1]);
    // Element (0, 0) is 1·1 + 2·5 + 3·9 + 4·13 = 90.
    EXPECT_EQ(90.0f, square.m[0]);
    TMatrix4 c = a;
    c *= a;
    EXPECT_EQ(square, c);

    const TMatrix4 ones(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    // Adding ones raises every entry by 1, which gives Sequence(2); subtracting them gives
    // Sequence(0).
    EXPECT_EQ(Sequence(2), a + ones);
    EXPECT_EQ(Sequence(0), a - ones);
    EXPECT_EQ(a * 3, 3 * a);
    c = a;
    c += a;
    EXPECT_EQ(a * 2, c);
    c -= a;
    c *= 0.5f;
    EXPECT_EQ(a * 0.5f, c);
}

TEST(TMatrix4, PerspectivesOfTheParticleCamera)
{
    TMatrix4 m;
    // Near 1 and far 1000: depth is mapped by far/(far − near) and −near·far/(far − near), m[11] =
    // 1 copies depth into w, and m[15] is 0.
    m.SetPerspective(1, 1000, 0.6666667f);
    EXPECT_EQ(1.5f, m.m[0]);
    EXPECT_EQ(1.5f, m.m[5]);
    EXPECT_NEAR(1000.0f / 999.0f, m.m[10], 1e-6f);
    EXPECT_NEAR(1.0f, m.m[11], 1e-6f);
    EXPECT_NEAR(-1000.0f / 999.0f, m.m[14], 1e-5f);
    EXPECT_EQ(0.0f, m.m[15]);

    // Near 2, far 10, width 4, height 8: 2·2/4 = 1, 2·2/8 = 0.5, 10/8 = 1.25 and −2·10/8 = −2.5.
    m.SetPerspectiveSize(2, 10, 4, 8);
    EXPECT_EQ(TMatrix4(1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1.25f, 1, 0, 0, -2.5f, 0), m);
}

TEST(TMatrix4, LookAtHasRightUpAndForwardColumns)
{
    TMatrix4 m;
    // The eye never enters the matrix.
    m.SetLookAt(TVector3(5, 6, 7), TVector3(0, 0, 1), TVector3(0, 2, 0.5f));
    // Up loses its forward part: (0, 1, 0); right = up × forward = (1, 0, 0).
    EXPECT_EQ(TMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), m);

    // Each vector fills one column of the expected matrix: right first, then up, then forward.
    TMatrix4 angles;
    angles.SetLookAtAngles(0, std::numbers::pi_v<float> / 2, TVector3(0, 0, 1));
    // Forward (1, 0, 0), up (0, 0, 1), right = up × forward = (0, 1, 0).
    ExpectNear(TMatrix4(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1), angles);
}
