/*
 * Checks the particle code's float helpers against worked values: BlendColour mixes two 24-bit
 * colours channel by channel, and the trigonometry wrappers compute in double and round the result
 * to float.
 */
#include "render/particles/FloatMath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BlendColour, BlendsEachChannel)
{
    struct BlendCase
    {
        int a, b;
        float t;
        int expected;
    };
    const BlendCase cases[] = {
        {0xFF0000, 0x0000FF, 0.5f, 0x7F007F}, // 127.5 truncated in both channels
        {0x123456, 0xABCDEF, 1.0f, 0x123456},
        {0x123456, 0xABCDEF, 0.0f, 0xABCDEF},
        {0x7F000000 | 0x102030, 0x102030, 0.25f, 0x102030}, // top byte ignored, and 0 in the result
        {0x0000FF, 0x000000, 0.1f, 0x000019},
        // Weights outside 0..1 stay within each channel.
        {0x0000FF, 0x000000, 2.0f, 0x0000FF},
        {0x00FF00, 0x000000, -1.0f, 0x000000},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b << " " << c.t);
        EXPECT_EQ(c.expected, BlendColour(c.a, c.b, c.t));
    }
}

TEST(FloatMath, TrigonometryReturnsTheDoubleResultAsFloat)
{
    EXPECT_EQ(static_cast<float>(std::acos(0.25)), FloatAcos(0.25f));
    EXPECT_EQ(static_cast<float>(std::cos(1.0)), FloatCos(1.0f));
    EXPECT_EQ(static_cast<float>(std::sin(1.0)), FloatSin(1.0f));
}
