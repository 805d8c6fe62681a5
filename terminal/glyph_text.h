// The bytes that show a PC character's glyph in the terminal's character set:
// UTF-8, ISO-8859-1, or plain ASCII with a look-alike for every glyph. Which
// set the terminal has is the profile's to say.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

// latin1 is ISO-8859-1 itself; any other 8-bit or unknown set is ascii,
// since its upper half may hold anything, C1 controls included.
enum class Charset : std::uint8_t { utf8, latin1, ascii };

// One column's worth of bytes: the UTF-8 glyph, its ISO-8859-1 byte where
// the glyph is in Latin-1, or else a printable ASCII stand-in.
std::string_view glyph_bytes(std::uint8_t pc_char, Charset charset);

}  // namespace pc
