// The PC-to-ANSI colour order, as one table.
#include "pc/pc_colors.h"

#include <array>

namespace pc {

namespace {

// Indexed by PC colour: black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::array<std::uint8_t, 8> pc_to_ansi = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::uint8_t ansi_colour(std::uint8_t pc_colour) { return pc_to_ansi[pc_colour & 7]; }

}  // namespace pc
