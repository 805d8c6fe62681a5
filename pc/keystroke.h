// A keystroke as the PC keyboard delivers it; the keyboard side of the console
// reads nothing else.
#pragma once

#include <cstdint>

namespace pc {

// Character code and scan code. Keys without a character (arrows, function
// keys, most Ctrl combinations with them) have code 0 and are known by scan.
struct Keystroke {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;

    bool extended() const { return code == 0; }
    friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// What terminal input decodes to: a keystroke, or the Break key.
struct KeyEvent {
    enum class Kind : std::uint8_t { key, break_key };
    Kind kind = Kind::key;
    Keystroke key;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// PC scan codes of the extended keys the console knows by name.
namespace scan {
inline constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65,
                              f8 = 66, f9 = 67, f10 = 68;
inline constexpr std::uint8_t home = 71, up = 72, page_up = 73, left = 75, right = 77, end = 79,
                              down = 80, page_down = 81, insert = 82, del = 83;
inline constexpr std::uint8_t ctrl_left = 115, ctrl_right = 116, ctrl_end = 117,
                              ctrl_page_down = 118, ctrl_home = 119;
}  // namespace scan

}  // namespace pc
