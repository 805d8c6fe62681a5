// The PC's sixteen colours in terminal terms: ANSI order, exact RGB and the
// nearest colour of the 256-colour cube. The colour byte's layout and the SGR
// strings built from it belong to the renderer.
#pragma once

#include <cstdint>

namespace pc {

// The ANSI colour number (0..7) of PC colour 0..7; the PC puts blue at 1 and
// red at 4, ANSI the other way round. Bright PC colours 8..15 use entry & 7.
std::uint8_t ansi_colour(std::uint8_t pc_colour);

struct Rgb {
    std::uint8_t r, g, b;
};

// The colour PC colour 0..15 shows on a PC screen (light grey #AAAAAA,
// bright white #FFFFFF, brown #AA5500, ...).
Rgb pc_rgb(std::uint8_t pc_colour);

// The entry 16..255 of the 256-colour palette nearest to pc_rgb; entries
// 0..15 are the terminal's own palette, which is what RGB is there to avoid.
std::uint8_t cube_colour(std::uint8_t pc_colour);

}  // namespace pc
