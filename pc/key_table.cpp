// Terminal escape sequences and plain bytes as PC keystrokes, as data.
#include "pc/key_table.h"

namespace pc {

namespace {

constexpr Keystroke ext(std::uint8_t scan_code) { return Keystroke{0, scan_code}; }

// Sequences of xterm, VTE, tmux, screen, rxvt and the Linux console.
constexpr EscapeKey escape_table[] = {
    // Arrows, in normal (CSI) and application (SS3) cursor mode.
    {"[A", ext(scan::up)},
    {"[B", ext(scan::down)},
    {"[C", ext(scan::right)},
    {"[D", ext(scan::left)},
    {"OA", ext(scan::up)},
    {"OB", ext(scan::down)},
    {"OC", ext(scan::right)},
    {"OD", ext(scan::left)},
    // Home and End: xterm, tmux/screen/Linux console, rxvt.
    {"[H", ext(scan::home)},
    {"[F", ext(scan::end)},
    {"OH", ext(scan::home)},
    {"OF", ext(scan::end)},
    {"[1~", ext(scan::home)},
    {"[4~", ext(scan::end)},
    {"[7~", ext(scan::home)},
    {"[8~", ext(scan::end)},
    // The editing block.
    {"[2~", ext(scan::insert)},
    {"[3~", ext(scan::del)},
    {"[5~", ext(scan::page_up)},
    {"[6~", ext(scan::page_down)},
    // F1 to F4: xterm, the Linux console, rxvt.
    {"OP", ext(scan::f1)},
    {"OQ", ext(scan::f2)},
    {"OR", ext(scan::f3)},
    {"OS", ext(scan::f4)},
    {"[[A", ext(scan::f1)},
    {"[[B", ext(scan::f2)},
    {"[[C", ext(scan::f3)},
    {"[[D", ext(scan::f4)},
    {"[11~", ext(scan::f1)},
    {"[12~", ext(scan::f2)},
    {"[13~", ext(scan::f3)},
    {"[14~", ext(scan::f4)},
    // F5 to F10; 16~ is a gap in the VT220 numbering.
    {"[[E", ext(scan::f5)},
    {"[15~", ext(scan::f5)},
    {"[17~", ext(scan::f6)},
    {"[18~", ext(scan::f7)},
    {"[19~", ext(scan::f8)},
    {"[20~", ext(scan::f9)},
    {"[21~", ext(scan::f10)},
    // Ctrl with cursor keys: xterm's modifier forms.
    {"[1;5D", ext(scan::ctrl_left)},
    {"[1;5C", ext(scan::ctrl_right)},
    {"[1;5H", ext(scan::ctrl_home)},
    {"[1;5F", ext(scan::ctrl_end)},
    {"[6;5~", ext(scan::ctrl_page_down)},
    // ... and rxvt's.
    {"Od", ext(scan::ctrl_left)},
    {"Oc", ext(scan::ctrl_right)},
    {"[7^", ext(scan::ctrl_home)},
    {"[8^", ext(scan::ctrl_end)},
    {"[6^", ext(scan::ctrl_page_down)},
    // Keypad Enter in application keypad mode.
    {"OM", Keystroke{13, 28}},
};

}  // namespace

std::span<const EscapeKey> escape_keys() { return escape_table; }

// Code and US-layout scan code. 0 is Ctrl-2's extended key; DEL counts as
// Backspace, since terminals send it for that key. In raw mode Enter sends CR,
// so LF is Ctrl-J, a key of its own.
const std::array<Keystroke, 128> ascii_keys = {{
    // 0x00: Ctrl-@ and Ctrl-A .. Ctrl-G
    {0, 3}, {1, 30}, {2, 48}, {3, 46}, {4, 32}, {5, 18}, {6, 33}, {7, 34},
    // 0x08: Backspace, Tab, Ctrl-J, Ctrl-K, Ctrl-L, Enter, Ctrl-N, Ctrl-O
    {8, 14}, {9, 15}, {10, 36}, {11, 37}, {12, 38}, {13, 28}, {14, 49}, {15, 24},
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
