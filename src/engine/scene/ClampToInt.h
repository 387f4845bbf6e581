// ClampToInt: game values may be extreme; sums of them are made in 64 bits (or as real numbers)
// and kept within int where they are stored or shown.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

// A whole number of any width, limited to the range of int.
template <std::integral T>
constexpr int ClampToInt(T value)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    if constexpr (std::is_unsigned_v<T>)
        return value > static_cast<std::make_unsigned_t<int>>(kMax) ? kMax : static_cast<int>(value);
    else
        return static_cast<int>(std::clamp<int64_t>(value, kMin, kMax));
}

// A real number cut to a whole one towards zero, limited to the range of int; not a number gives 0.
inline int ClampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}
