// Exact powers of five in 128 bits, for the exact decimal scaling of the
// printed form and of typed numbers (10^n = 5^n * 2^n).
#pragma once

#include <array>
#include <cstddef>

#include "console/wide_integer.h"

namespace mirquon {

// 5^0 to 5^55; 5^55 is the largest that fits in 128 bits.
inline constexpr auto powers_of_five = [] {
    std::array<Wide, 56> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

}  // namespace mirquon
