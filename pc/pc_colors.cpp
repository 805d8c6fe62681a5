// The PC colours as data: ANSI order, RGB and 256-colour palette entries.
#include "pc/pc_colors.h"

#include <array>

namespace pc {

namespace {

// Indexed by PC colour: black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::array<std::uint8_t, 8> pc_to_ansi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<Rgb, 16> pc_palette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The nearest cube or grey-ramp entry of each, by squared distance.
constexpr std::array<std::uint8_t, 16> pc_to_cube = {16, 19, 34, 37, 124, 127, 130, 248,
                                                      240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace

std::uint8_t ansi_colour(std::uint8_t pc_colour) { return pc_to_ansi[pc_colour & 7]; }

Rgb pc_rgb(std::uint8_t pc_colour) { return pc_palette[pc_colour & 15]; }

std::uint8_t cube_colour(std::uint8_t pc_colour) { return pc_to_cube[pc_colour & 15]; }

}  // namespace pc
