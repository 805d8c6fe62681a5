// Code page 437 as Unicode: the glyph each of the 256 PC characters shows,
// and the way back from a typed character to its PC code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// The UTF-8 form of a PC character's glyph; 0 and 255 show as a blank.
std::string_view cp437_utf8(std::uint8_t ch);

// The PC character 128..255 whose glyph is code_point, if there is one. The
// control-code glyphs are left out: typing U+2190 must not become Esc.
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point);

}  // namespace pc
