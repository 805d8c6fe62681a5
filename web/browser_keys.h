// A key event from the page as the PC keyboard routine would deliver it:
// the key's PC scan code (from the page's key table), the character the
// browser's layout gave it, and the modifiers held. No escape sequences here.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/key_table.h"
#include "pc/keystroke.h"

namespace web {

// Scan codes as the page's key table gives them: the PC's make codes, the
// grey keys of the enhanced keyboard with 0xE0 in the high byte; 0 for a key
// the table does not know.
using ScanCode = std::uint16_t;

// The PC keystroke or break of a key; nothing for a key the PC would not
// report (a modifier alone, a character code page 437 lacks). character is 0
// when the key gives none.
std::optional<pc::KeyEvent> browser_key_event(ScanCode scan, char32_t character, pc::Modifiers modifiers);

}  // namespace web
