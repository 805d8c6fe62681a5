// The line editor behind the prompted inputs: typed bytes are echoed through
// the screen at once, a few editing keys work on the line, Enter ends it.
#pragma once

#include <string>

namespace mirquon {

inline constexpr std::size_t max_line_length = 255;

// Reads one typed line of 0 to 255 bytes.
std::string read_line();
// The falling two-note signal for a key the editor does not take.
void refusal_tone();

}  // namespace mirquon
