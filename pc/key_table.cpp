// Terminal escape sequences, plain bytes and modifier combinations as PC
// keystrokes, as data; the few lookups over it sit with it.
#include "pc/key_table.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "pc/cp437.h"

namespace pc {

namespace {

constexpr Keystroke ext(std::uint8_t scan_code) { return Keystroke{0, scan_code}; }

// A named key plain and with Shift, Ctrl and Alt: the scan codes of the PC
// keyboard routine, enhanced keyboard included.
struct NamedKeystrokes {
    NamedKey key;
    Keystroke plain, shift, ctrl, alt;
};

constexpr NamedKeystrokes named_table[] = {
    {NamedKey::f1, ext(0x3B), ext(0x54), ext(0x5E), ext(0x68)},
    {NamedKey::f2, ext(0x3C), ext(0x55), ext(0x5F), ext(0x69)},
    {NamedKey::f3, ext(0x3D), ext(0x56), ext(0x60), ext(0x6A)},
    {NamedKey::f4, ext(0x3E), ext(0x57), ext(0x61), ext(0x6B)},
    {NamedKey::f5, ext(0x3F), ext(0x58), ext(0x62), ext(0x6C)},
    {NamedKey::f6, ext(0x40), ext(0x59), ext(0x63), ext(0x6D)},
    {NamedKey::f7, ext(0x41), ext(0x5A), ext(0x64), ext(0x6E)},
    {NamedKey::f8, ext(0x42), ext(0x5B), ext(0x65), ext(0x6F)},
    {NamedKey::f9, ext(0x43), ext(0x5C), ext(0x66), ext(0x70)},
    {NamedKey::f10, ext(0x44), ext(0x5D), ext(0x67), ext(0x71)},
    {NamedKey::f11, ext(0x85), ext(0x87), ext(0x89), ext(0x8B)},
    {NamedKey::f12, ext(0x86), ext(0x88), ext(0x8A), ext(0x8C)},
    // Shift with the cursor keys acts as the key alone.
    {NamedKey::up, ext(0x48), ext(0x48), ext(0x8D), ext(0x98)},
    {NamedKey::down, ext(0x50), ext(0x50), ext(0x91), ext(0xA0)},
    {NamedKey::left, ext(0x4B), ext(0x4B), ext(0x73), ext(0x9B)},
    {NamedKey::right, ext(0x4D), ext(0x4D), ext(0x74), ext(0x9D)},
    {NamedKey::home, ext(0x47), ext(0x47), ext(0x77), ext(0x97)},
    {NamedKey::end, ext(0x4F), ext(0x4F), ext(0x75), ext(0x9F)},
    {NamedKey::page_up, ext(0x49), ext(0x49), ext(0x84), ext(0x99)},
    {NamedKey::page_down, ext(0x51), ext(0x51), ext(0x76), ext(0xA1)},
    {NamedKey::insert, ext(0x52), ext(0x52), ext(0x92), ext(0xA2)},
    {NamedKey::del, ext(0x53), ext(0x53), ext(0x93), ext(0xA3)},
    // Keypad 5 with NumLock off; Alt with it gives nothing on a PC.
    {NamedKey::keypad_5, ext(0x4C), ext(0x4C), ext(0x8F), unknown_key},
    {NamedKey::tab, Keystroke{9, 0x0F}, ext(0x0F), ext(0x94), ext(0xA5)},
    {NamedKey::enter, Keystroke{13, 0x1C}, Keystroke{13, 0x1C}, Keystroke{10, 0x1C}, ext(0x1C)},
    {NamedKey::backspace, Keystroke{8, 0x0E}, Keystroke{8, 0x0E}, Keystroke{127, 0x0E}, ext(0x0E)},
    {NamedKey::escape, esc_key, esc_key, esc_key, ext(0x01)},
};

constexpr bool named_table_in_enum_order()
{
    for (std::size_t i = 0; i < std::size(named_table); ++i)
        if (static_cast<std::size_t>(named_table[i].key) != i)
            return false;
    return true;
}
static_assert(named_table_in_enum_order(), "named_table is indexed by NamedKey");

// "CSI n ~". 25..34 are Shift-F3..F10 on rxvt and the Linux console, whose
// Shift-F1 and Shift-F2 send F11's and F12's numbers.
struct TildeKey {
    int number;
    KeyName key;
};

constexpr TildeKey tilde_table[] = {
    {1, named(NamedKey::home)},    {2, named(NamedKey::insert)},     {3, named(NamedKey::del)},
    {4, named(NamedKey::end)},     {5, named(NamedKey::page_up)},    {6, named(NamedKey::page_down)},
    {7, named(NamedKey::home)},    {8, named(NamedKey::end)},        {11, named(NamedKey::f1)},
    {12, named(NamedKey::f2)},     {13, named(NamedKey::f3)},        {14, named(NamedKey::f4)},
    {15, named(NamedKey::f5)},     {17, named(NamedKey::f6)},        {18, named(NamedKey::f7)},
    {19, named(NamedKey::f8)},     {20, named(NamedKey::f9)},        {21, named(NamedKey::f10)},
    {23, named(NamedKey::f11)},    {24, named(NamedKey::f12)},
    {25, named(NamedKey::f3, modifier::shift)}, {26, named(NamedKey::f4, modifier::shift)},
    {28, named(NamedKey::f5, modifier::shift)}, {29, named(NamedKey::f6, modifier::shift)},
    {31, named(NamedKey::f7, modifier::shift)}, {32, named(NamedKey::f8, modifier::shift)},
    {33, named(NamedKey::f9, modifier::shift)}, {34, named(NamedKey::f10, modifier::shift)},
};

struct FinalKey {
    char final_byte;
    KeyName key;
};

// "CSI x": xterm's cursor keys, keypad 5 (E from xterm, G from the Linux
// console), F1..F4, Shift-Tab, and rxvt's Shift with the arrows.
constexpr FinalKey csi_final_table[] = {
    {'A', named(NamedKey::up)},       {'B', named(NamedKey::down)},
    {'C', named(NamedKey::right)},    {'D', named(NamedKey::left)},
    {'H', named(NamedKey::home)},     {'F', named(NamedKey::end)},
    {'E', named(NamedKey::keypad_5)}, {'G', named(NamedKey::keypad_5)},
    {'P', named(NamedKey::f1)},       {'Q', named(NamedKey::f2)},
    {'R', named(NamedKey::f3)},       {'S', named(NamedKey::f4)},
    {'Z', named(NamedKey::tab, modifier::shift)},
    {'a', named(NamedKey::up, modifier::shift)},    {'b', named(NamedKey::down, modifier::shift)},
    {'c', named(NamedKey::right, modifier::shift)}, {'d', named(NamedKey::left, modifier::shift)},
};

// "ESC O x": cursor keys, F1..F4, rxvt's Ctrl with the arrows, and the
// keypad in application mode with NumLock off (the Linux console's + key
// sends the VT keypad's comma).
constexpr FinalKey ss3_table[] = {
    {'A', named(NamedKey::up)},       {'B', named(NamedKey::down)},
    {'C', named(NamedKey::right)},    {'D', named(NamedKey::left)},
    {'H', named(NamedKey::home)},     {'F', named(NamedKey::end)},
    {'E', named(NamedKey::keypad_5)}, {'M', named(NamedKey::enter)},
    {'I', named(NamedKey::tab)},
    {'P', named(NamedKey::f1)},       {'Q', named(NamedKey::f2)},
    {'R', named(NamedKey::f3)},       {'S', named(NamedKey::f4)},
    {'a', named(NamedKey::up, modifier::ctrl)},    {'b', named(NamedKey::down, modifier::ctrl)},
    {'c', named(NamedKey::right, modifier::ctrl)}, {'d', named(NamedKey::left, modifier::ctrl)},
    {'j', character('*')},            {'k', character('+')},
    {'l', character('+')},            {'m', character('-')},
    {'n', named(NamedKey::del)},      {'o', character('/')},
    {'p', named(NamedKey::insert)},   {'q', named(NamedKey::end)},
    {'r', named(NamedKey::down)},     {'s', named(NamedKey::page_down)},
    {'t', named(NamedKey::left)},     {'u', named(NamedKey::keypad_5)},
    {'v', named(NamedKey::right)},    {'w', named(NamedKey::home)},
    {'x', named(NamedKey::up)},       {'y', named(NamedKey::page_up)},
    {'X', character('=')},
};

// The Linux console's keypad PF keys in application mode; PF1 is NumLock.
constexpr FinalKey linux_ss3_table[] = {
    {'Q', character('/')},
    {'R', character('*')},
    {'S', character('-')},
};

constexpr FinalKey linux_function_table[] = {
    {'A', named(NamedKey::f1)}, {'B', named(NamedKey::f2)}, {'C', named(NamedKey::f3)},
    {'D', named(NamedKey::f4)}, {'E', named(NamedKey::f5)},
};

// The kitty protocol's numbers for keys without a character of their own.
struct KittyEntry {
    std::uint32_t code;
    KeyName key;
};

constexpr KittyEntry kitty_table[] = {
    {27, named(NamedKey::escape)},     {13, named(NamedKey::enter)},
    {9, named(NamedKey::tab)},         {127, named(NamedKey::backspace)},
    {8, named(NamedKey::backspace)},
    {57399, character('0')}, {57400, character('1')}, {57401, character('2')}, {57402, character('3')},
    {57403, character('4')}, {57404, character('5')}, {57405, character('6')}, {57406, character('7')},
    {57407, character('8')}, {57408, character('9')}, {57409, character('.')}, {57410, character('/')},
    {57411, character('*')}, {57412, character('-')}, {57413, character('+')},
    {57414, named(NamedKey::enter)},   {57415, character('=')}, {57416, character(',')},
    {57417, named(NamedKey::left)},    {57418, named(NamedKey::right)},
    {57419, named(NamedKey::up)},      {57420, named(NamedKey::down)},
    {57421, named(NamedKey::page_up)}, {57422, named(NamedKey::page_down)},
    {57423, named(NamedKey::home)},    {57424, named(NamedKey::end)},
    {57425, named(NamedKey::insert)},  {57426, named(NamedKey::del)},
    {57427, named(NamedKey::keypad_5)},
};

// Caps Lock, Scroll Lock and Num Lock, then Shift, Ctrl, Alt, Super, Hyper,
// Meta left and right and the level shifts: pressed alone, the PC reports nothing.
constexpr std::uint32_t kitty_locks_first = 57358, kitty_locks_last = 57360;
constexpr std::uint32_t kitty_modifiers_first = 57441, kitty_modifiers_last = 57454;
// The private-use block where the protocol numbers its other keys.
constexpr std::uint32_t kitty_private_first = 57344, kitty_private_last = 63743;

// The US layout's shifted characters, for Shift reported as a modifier.
constexpr std::string_view unshifted = "`1234567890-=[]\\;',./";
constexpr std::string_view shifted = "~!@#$%^&*()_+{}|:\"<>?";

std::uint8_t shift_of(std::uint8_t b)
{
    if (b >= 'a' && b <= 'z')
        return static_cast<std::uint8_t>(b - 'a' + 'A');
    const auto at = unshifted.find(static_cast<char>(b));
    return at == std::string_view::npos ? b : static_cast<std::uint8_t>(shifted[at]);
}

// Alt with a key: the extended code of the key's scan code; the digit row
// has codes of its own, and Alt-Space is a space.
Keystroke alt_of(std::uint8_t b)
{
    switch (b) {
    case 8:
    case 127:
        return ext(0x0E);
    case 9:
        return ext(0xA5);
    case 10:
    case 13:
        return ext(0x1C);
    case 27:
        return ext(0x01);
    default:
        break;
    }
    const std::uint8_t scan = ascii_keys[b].scan;
    if (scan >= 2 && scan <= 13)
        return ext(static_cast<std::uint8_t>(scan + 0x76));
    if (scan == 57)
        return Keystroke{' ', 57};
    return ext(scan);
}

// Ctrl with a printable key: the control codes, or nothing the PC knows.
Keystroke ctrl_of(std::uint8_t b)
{
    if (b < 32)
        return ascii_keys[b];
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))
        return Keystroke{static_cast<std::uint8_t>(b & 0x1F), ascii_keys[b].scan};
    switch (b) {
    case '@':
    case '2':
        return ext(3);
    case '[':
    case '{':
        return Keystroke{27, 26};
    case '\\':
    case '|':
        return Keystroke{28, 43};
    case ']':
    case '}':
        return Keystroke{29, 27};
    case '^':
    case '6':
        return Keystroke{30, 7};
    case '_':
    case '-':
        return Keystroke{31, 12};
    case ' ':
        return Keystroke{' ', 57};
    case 127:
        return Keystroke{127, 14};
    default:
        return unknown_key;
    }
}

std::optional<KeyName> final_in(std::span<const FinalKey> table, char final_byte)
{
    const auto hit = std::find_if(table.begin(), table.end(),
                                  [final_byte](const FinalKey& k) { return k.final_byte == final_byte; });
    if (hit == table.end())
        return std::nullopt;
    return hit->key;
}

}  // namespace

std::optional<Keystroke> pc_keystroke(const KeyName& key)
{
    const Modifiers m = key.modifiers;
    if (key.kind == KeyName::Kind::named) {
        const NamedKeystrokes& k = named_table[static_cast<std::size_t>(key.named)];
        if (m & modifier::alt)
            return k.alt;
        if (m & modifier::ctrl)
            return k.ctrl;
        return (m & modifier::shift) ? k.shift : k.plain;
    }
    if (key.character < 128) {
        auto b = static_cast<std::uint8_t>(key.character);
        if (m & modifier::alt)
            return alt_of(b);
        if (m & modifier::ctrl)
            return ctrl_of(b);
        if (m & modifier::shift)
            b = shift_of(b);
        return ascii_keys[b];
    }
    if (m & (modifier::alt | modifier::ctrl))
        return unknown_key;
    const auto ch = cp437_from_unicode(key.character);
    if (!ch)
        return std::nullopt;
    return Keystroke{*ch, 0};
}

std::optional<KeyName> tilde_key(int number)
{
    const auto hit = std::find_if(std::begin(tilde_table), std::end(tilde_table),
                                  [number](const TildeKey& k) { return k.number == number; });
    if (hit == std::end(tilde_table))
        return std::nullopt;
    return hit->key;
}

std::optional<KeyName> csi_final_key(char final_byte) { return final_in(csi_final_table, final_byte); }

std::optional<KeyName> ss3_key(char final_byte, KeyDialect dialect)
{
    if (dialect == KeyDialect::linux_console) {
        if (final_byte == 'P')
            return std::nullopt;
        if (const auto key = final_in(linux_ss3_table, final_byte))
            return key;
    }
    return final_in(ss3_table, final_byte);
}

std::optional<KeyName> linux_function_key(char final_byte) { return final_in(linux_function_table, final_byte); }

KittyCode kitty_key(std::uint32_t code)
{
    const auto hit = std::find_if(std::begin(kitty_table), std::end(kitty_table),
                                  [code](const KittyEntry& k) { return k.code == code; });
    if (hit != std::end(kitty_table))
        return KittyCode{KittyKey::key, hit->key};
    if ((code >= kitty_locks_first && code <= kitty_locks_last) ||
        (code >= kitty_modifiers_first && code <= kitty_modifiers_last))
        return KittyCode{KittyKey::modifier_alone, {}};
    if ((code >= kitty_private_first && code <= kitty_private_last) || code > 0x10FFFF || code < 32)
        return KittyCode{KittyKey::unknown, {}};
    return KittyCode{KittyKey::key, character(code)};
}

// Code and US-layout scan code. 0 is Ctrl-2's extended key; DEL counts as
// Backspace, since terminals send it for that key. LF is Enter too: a
// terminal's LF is its Enter (keypad Enter in some, and keys typed before
// raw mode have their CR turned into LF).
const std::array<Keystroke, 128> ascii_keys = {{
    // 0x00: Ctrl-@ and Ctrl-A .. Ctrl-G
    {0, 3}, {1, 30}, {2, 48}, {3, 46}, {4, 32}, {5, 18}, {6, 33}, {7, 34},
    // 0x08: Backspace, Tab, Enter (LF), Ctrl-K, Ctrl-L, Enter, Ctrl-N, Ctrl-O
    {8, 14}, {9, 15}, {13, 28}, {11, 37}, {12, 38}, {13, 28}, {14, 49}, {15, 24},
    // 0x10: Ctrl-P .. Ctrl-W
    {16, 25}, {17, 16}, {18, 19}, {19, 31}, {20, 20}, {21, 22}, {22, 47}, {23, 17},
    // 0x18: Ctrl-X, Ctrl-Y, Ctrl-Z, Esc, Ctrl-\, Ctrl-], Ctrl-6, Ctrl-minus
    {24, 45}, {25, 21}, {26, 44}, {27, 1}, {28, 43}, {29, 27}, {30, 7}, {31, 12},
    // 0x20: space ! " # $ % & '
    {32, 57}, {33, 2}, {34, 40}, {35, 4}, {36, 5}, {37, 6}, {38, 8}, {39, 40},
    // 0x28: ( ) * + , - . /
    {40, 10}, {41, 11}, {42, 9}, {43, 13}, {44, 51}, {45, 12}, {46, 52}, {47, 53},
    // 0x30: 0 .. 7
    {48, 11}, {49, 2}, {50, 3}, {51, 4}, {52, 5}, {53, 6}, {54, 7}, {55, 8},
    // 0x38: 8 9 : ; < = > ?
    {56, 9}, {57, 10}, {58, 39}, {59, 39}, {60, 51}, {61, 13}, {62, 52}, {63, 53},
    // 0x40: @ A .. G
    {64, 3}, {65, 30}, {66, 48}, {67, 46}, {68, 32}, {69, 18}, {70, 33}, {71, 34},
    // 0x48: H .. O
    {72, 35}, {73, 23}, {74, 36}, {75, 37}, {76, 38}, {77, 50}, {78, 49}, {79, 24},
    // 0x50: P .. W
    {80, 25}, {81, 16}, {82, 19}, {83, 31}, {84, 20}, {85, 22}, {86, 47}, {87, 17},
    // 0x58: X Y Z [ \ ] ^ _
    {88, 45}, {89, 21}, {90, 44}, {91, 26}, {92, 43}, {93, 27}, {94, 7}, {95, 12},
    // 0x60: ` a .. g
    {96, 41}, {97, 30}, {98, 48}, {99, 46}, {100, 32}, {101, 18}, {102, 33}, {103, 34},
    // 0x68: h .. o
    {104, 35}, {105, 23}, {106, 36}, {107, 37}, {108, 38}, {109, 50}, {110, 49}, {111, 24},
    // 0x70: p .. w
    {112, 25}, {113, 16}, {114, 19}, {115, 31}, {116, 20}, {117, 22}, {118, 47}, {119, 17},
    // 0x78: x y z { | } ~ and Backspace (DEL)
    {120, 45}, {121, 21}, {122, 44}, {123, 26}, {124, 43}, {125, 27}, {126, 41}, {8, 14},
}};

}  // namespace pc
