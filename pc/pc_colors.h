// The PC's sixteen colours in ANSI terms. The colour byte's layout and the
// SGR strings built from it belong to the renderer.
#pragma once

#include <cstdint>

namespace pc {

// The ANSI colour number (0..7) of PC colour 0..7; the PC puts blue at 1 and
// red at 4, ANSI the other way round. Bright PC colours 8..15 use entry & 7.
std::uint8_t ansi_colour(std::uint8_t pc_colour);

}  // namespace pc
