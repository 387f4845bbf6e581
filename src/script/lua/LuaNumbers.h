// LuaNumbers: the conversions of Lua numbers into the data model's integers and floats. A number
// that is NaN, infinite or outside the target's range is refused, never converted.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

// Rounded to the nearest integer, halves to the even one (field ids, int fields, transparency).
inline bool LuaNumberToIntRounded(double value, int& result)
{
    // Most numbers are whole already (field ids): no rounding call for them.
    if (value >= INT_MIN && value <= INT_MAX) {
        const int whole = static_cast<int>(value);
        if (whole == value) {
            result = whole;
            return true;
        }
    }
    if (!std::isfinite(value))
        return false;
    const double rounded = std::nearbyint(value);
    if (rounded < INT_MIN || rounded > INT_MAX)
        return false;
    result = static_cast<int>(rounded);
    return true;
}

// Truncated toward zero (coordinates, sizes, list elements).
inline bool LuaNumberToIntTruncated(double value, int& result)
{
    if (!std::isfinite(value))
        return false;
    const double truncated = std::trunc(value);
    if (truncated < INT_MIN || truncated > INT_MAX)
        return false;
    result = static_cast<int>(truncated);
    return true;
}

inline bool LuaNumberToFloat(double value, float& result)
{
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return false;
    result = static_cast<float>(value);
    return true;
}
