// Single-precision trigonometry wrappers and the packed-colour blend.
#include "render/particles/FloatMath.h"

#include <cmath>
#include <cstdint>

namespace {

// A weight outside 0..1 (a curve edited beyond its range, or NaN) must not carry into the
// neighbouring channel or convert an out-of-range float to int.
int BlendChannel(int a, int b, float t)
{
    const float value = static_cast<float>(a) * t + static_cast<float>(b) * (1.0f - t);
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<int>(value);
}

} // namespace

float FloatAcos(float value)
{
    return static_cast<float>(std::acos(static_cast<double>(value)));
}

float FloatCos(float value)
{
    return static_cast<float>(std::cos(static_cast<double>(value)));
}

float FloatSin(float value)
{
    return static_cast<float>(std::sin(static_cast<double>(value)));
}

int BlendColour(int a, int b, float t)
{
    const uint32_t ua = static_cast<uint32_t>(a);
    const uint32_t ub = static_cast<uint32_t>(b);
    const int high = BlendChannel((ua >> 16) & 0xFF, (ub >> 16) & 0xFF, t);
    const int middle = BlendChannel((ua >> 8) & 0xFF, (ub >> 8) & 0xFF, t);
    const int low = BlendChannel(ua & 0xFF, ub & 0xFF, t);
    return (high << 16) + (middle << 8) + low;
}
