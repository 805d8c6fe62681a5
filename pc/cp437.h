// Code page 437 as Unicode: the glyph each of the 256 PC characters shows.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

// The UTF-8 form of a PC character's glyph; 0 and 255 show as a blank.
std::string_view cp437_utf8(std::uint8_t ch);

}  // namespace pc
