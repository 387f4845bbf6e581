// ClampToInt: game values may be extreme; sums of them are made in 64 bits and kept within int.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int ClampToInt(int64_t value)
{
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
