// The few text operations the stages rely on, with the failures a wrong
// argument gives. Texts are byte strings of the PC character set.
#pragma once

#include <string>
#include <string_view>

#include "console/numbers.h"

namespace mirquon {

// The code of a text's first byte; "Illegal function call" for the empty text.
Number first_char_code(std::string_view text);
// The one-byte text of a code; "Illegal function call" outside 0..255.
std::string char_text(Number code);
// The first n bytes; "Illegal function call" for a negative n.
std::string left_text(std::string_view text, Number n);

}  // namespace mirquon
