// The number item of a typed line: decimal, with sign, point, marks and
// exponent, or 16-bit hexadecimal and octal.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/numbers.h"

namespace mirquon {

// Reads the number item that starts at pos and moves pos behind it. An empty
// result means the item overflowed.
std::optional<Number> read_number_item(std::string_view line, std::size_t& pos);

}  // namespace mirquon
