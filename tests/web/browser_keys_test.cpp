// The page's key events as PC keystrokes: scan code from the page's table,
// character from the layout, modifiers held.
#include "web/browser_keys.h"

#include <gtest/gtest.h>

namespace {

using pc::KeyEvent;
using pc::Keystroke;
namespace m = pc::modifier;

constexpr KeyEvent key(std::uint8_t code, std::uint8_t scan) { return KeyEvent{KeyEvent::Kind::key, {code, scan}}; }
constexpr KeyEvent break_key{KeyEvent::Kind::break_key, {}};

TEST(BrowserKeys, EachEventAsThePcKeyboardGivesIt)
{
    const struct {
        const char* what;
        web::ScanCode scan;
        char32_t character;
        pc::Modifiers modifiers;
        std::optional<KeyEvent> expected;
    } cases[] = {
        {"a", 0x1E, 'a', m::none, key('a', 30)},
        {"Shift+a gives A by the layout", 0x1E, 'A', m::shift, key('A', 30)},
        {"Shift+1 gives !", 0x02, '!', m::shift, key('!', 2)},
        {"Ctrl+a", 0x1E, 'a', m::ctrl, key(1, 30)},
        {"Alt+x", 0x2D, 'x', m::alt, key(0, 45)},
        {"Alt+1", 0x02, '1', m::alt, key(0, 0x78)},
        {"Enter", 0x1C, 0, m::none, key(13, 28)},
        {"keypad Enter", 0xE01C, 0, m::none, key(13, 28)},
        {"Ctrl+Enter", 0x1C, 0, m::ctrl, key(10, 28)},
        {"Esc", 0x01, 0, m::none, key(27, 1)},
        {"Backspace", 0x0E, 0, m::none, key(8, 14)},
        {"Tab", 0x0F, 0, m::none, key(9, 15)},
        {"Shift+Tab", 0x0F, 0, m::shift, key(0, 15)},
        {"F1", 0x3B, 0, m::none, key(0, 59)},
        {"Shift+F1", 0x3B, 0, m::shift, key(0, 84)},
        {"F12", 0x58, 0, m::none, key(0, 0x86)},
        {"grey Left", 0xE04B, 0, m::none, key(0, 75)},
        {"Ctrl+grey End", 0xE04F, 0, m::ctrl, key(0, 117)},
        {"keypad 7 without NumLock is Home", 0x47, 0, m::none, key(0, 71)},
        {"keypad 7 with NumLock is 7", 0x47, '7', m::none, key('7', 8)},
        {"keypad 5 without NumLock", 0x4C, 0, m::none, key(0, 0x4C)},
        {"grey Delete", 0xE053, 0, m::none, key(0, 83)},
        {"space", 0x39, ' ', m::none, key(' ', 57)},
        {"a layout's e acute", 0x03, U'\u00E9', m::none, key(0x82, 0)},
        {"a character code page 437 lacks", 0x03, U'\u20AC', m::none, std::nullopt},
        {"Ctrl+C is the break", 0x2E, 'c', m::ctrl, break_key},
        {"Ctrl+Pause is the break", 0xE11D, 0, m::ctrl, break_key},
        {"Pause alone gives nothing", 0xE11D, 0, m::none, std::nullopt},
        {"Shift alone gives nothing", 0x2A, 0, m::shift, std::nullopt},
        {"a key no PC has (F13)", 0, 0, m::none, key(0, 0xFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(web::browser_key_event(c.scan, c.character, c.modifiers), c.expected);
    }
}

}  // namespace
