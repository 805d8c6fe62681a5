// The data behind the key decoder: what each terminal escape sequence and
// each plain byte means as a PC keystroke. The parsing is the decoder's.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "pc/keystroke.h"

namespace pc {

// One escape sequence a terminal sends for a key, written without its ESC.
struct EscapeKey {
    std::string_view sequence;
    Keystroke key;
};

// Every escape sequence the decoder turns into a key; the rest are dropped.
std::span<const EscapeKey> escape_keys();

// The keystroke of each byte 0..127 a terminal sends for a plain key.
extern const std::array<Keystroke, 128> ascii_keys;

// Esc itself, for the lone ESC that no sequence follows.
inline constexpr Keystroke esc_key{27, 1};

}  // namespace pc
