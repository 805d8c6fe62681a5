// The data behind the key decoder: what each terminal escape sequence, each
// plain byte and each modifier combination means as a PC keystroke. The
// parsing is the decoder's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/keystroke.h"

namespace pc {

// Shift, Alt and Ctrl as xterm counts them in "CSI 1;m X": the bits of m - 1.
using Modifiers = std::uint8_t;
namespace modifier {
inline constexpr Modifiers none = 0, shift = 1, alt = 2, ctrl = 4;
}

// The keys terminals name by a sequence rather than by a character.
enum class NamedKey : std::uint8_t {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    up, down, left, right, home, end, page_up, page_down, insert, del,
    keypad_5, tab, enter, backspace, escape,
};

// What a sequence names: a named key or a character, with modifiers. A
// character is a Unicode code point; below 128 it is the key of that byte.
struct KeyName {
    enum class Kind : std::uint8_t { named, character };
    Kind kind = Kind::named;
    NamedKey named = NamedKey::escape;
    char32_t character = 0;
    Modifiers modifiers = modifier::none;
};

constexpr KeyName named(NamedKey key, Modifiers m = modifier::none)
{
    return KeyName{KeyName::Kind::named, key, 0, m};
}
constexpr KeyName character(char32_t ch, Modifiers m = modifier::none)
{
    return KeyName{KeyName::Kind::character, NamedKey::escape, ch, m};
}

// A key the PC keyboard lacks (F13, a media key, Alt with a letter outside
// code page 437): an extended key with a scan code no PC key has, which the
// console refuses like any extended key it does not know.
inline constexpr Keystroke unknown_key{0, 0xFF};

// Esc itself, for the lone ESC that no sequence follows.
inline constexpr Keystroke esc_key{27, 1};

// The keystroke of each byte 0..127 a terminal sends for a plain key.
extern const std::array<Keystroke, 128> ascii_keys;

// The PC keystroke of a key name. Alt takes precedence over Ctrl and Ctrl
// over Shift, as in the PC's keyboard routine; Shift with a key that has no
// Shift form of its own acts as the key alone. Nothing for a character that
// code page 437 lacks.
std::optional<Keystroke> pc_keystroke(const KeyName& key);

// "CSI n ~": the VT220 numbering of the editing and function keys.
std::optional<KeyName> tilde_key(int number);
// "CSI x" and "CSI 1;m x" with a letter final x.
std::optional<KeyName> csi_final_key(char final_byte);
// "ESC O x", application cursor and keypad mode. The Linux console's keypad
// sends PF2..PF4 for / * -, where other terminals send F2..F4.
enum class KeyDialect : std::uint8_t { standard, linux_console };
std::optional<KeyName> ss3_key(char final_byte, KeyDialect dialect);
// The Linux console's "CSI [ x" for F1..F5.
std::optional<KeyName> linux_function_key(char final_byte);

// The kitty keyboard protocol's key number of "CSI code;mods u".
enum class KittyKey : std::uint8_t { key, modifier_alone, unknown };
struct KittyCode {
    KittyKey kind = KittyKey::unknown;
    KeyName key{};
};
KittyCode kitty_key(std::uint32_t code);

}  // namespace pc
