// The page's keys through the PC keyboard routine of pc/key_table: the named
// keys by scan code, the others by the character the layout gives them.
#include "web/browser_keys.h"

#include <algorithm>
#include <iterator>

namespace web {

namespace {

struct ScanName {
    ScanCode scan;
    pc::NamedKey key;
};

// The keys a PC knows by name rather than by a character. The keypad's
// digit keys name their editing key only when they bring no digit.
constexpr ScanName named_scans[] = {
    {0x01, pc::NamedKey::escape},    {0x0E, pc::NamedKey::backspace}, {0x0F, pc::NamedKey::tab},
    {0x1C, pc::NamedKey::enter},     {0xE01C, pc::NamedKey::enter},
    {0x3B, pc::NamedKey::f1},        {0x3C, pc::NamedKey::f2},        {0x3D, pc::NamedKey::f3},
    {0x3E, pc::NamedKey::f4},        {0x3F, pc::NamedKey::f5},        {0x40, pc::NamedKey::f6},
    {0x41, pc::NamedKey::f7},        {0x42, pc::NamedKey::f8},        {0x43, pc::NamedKey::f9},
    {0x44, pc::NamedKey::f10},       {0x57, pc::NamedKey::f11},       {0x58, pc::NamedKey::f12},
    {0x47, pc::NamedKey::home},      {0xE047, pc::NamedKey::home},    {0x48, pc::NamedKey::up},
    {0xE048, pc::NamedKey::up},      {0x49, pc::NamedKey::page_up},   {0xE049, pc::NamedKey::page_up},
    {0x4B, pc::NamedKey::left},      {0xE04B, pc::NamedKey::left},    {0x4C, pc::NamedKey::keypad_5},
    {0x4D, pc::NamedKey::right},     {0xE04D, pc::NamedKey::right},   {0x4F, pc::NamedKey::end},
    {0xE04F, pc::NamedKey::end},     {0x50, pc::NamedKey::down},      {0xE050, pc::NamedKey::down},
    {0x51, pc::NamedKey::page_down}, {0xE051, pc::NamedKey::page_down}, {0x52, pc::NamedKey::insert},
    {0xE052, pc::NamedKey::insert},  {0x53, pc::NamedKey::del},       {0xE053, pc::NamedKey::del},
};

// Ctrl-C, which the PC takes as the break.
constexpr pc::Keystroke ctrl_c{3, 46};
// Ctrl with Pause is the PC's Ctrl-Break.
constexpr ScanCode pause_scan = 0xE11D;

std::optional<pc::NamedKey> named_key(ScanCode scan)
{
    const auto hit = std::find_if(std::begin(named_scans), std::end(named_scans),
                                  [scan](const ScanName& s) { return s.scan == scan; });
    if (hit == std::end(named_scans))
        return std::nullopt;
    return hit->key;
}

pc::KeyEvent key(pc::Keystroke k) { return pc::KeyEvent{pc::KeyEvent::Kind::key, k}; }

}  // namespace

std::optional<pc::KeyEvent> browser_key_event(ScanCode scan, char32_t character, pc::Modifiers modifiers)
{
    const pc::KeyEvent break_key{pc::KeyEvent::Kind::break_key, {}};
    if (scan == pause_scan)
        return (modifiers & pc::modifier::ctrl) ? std::optional(break_key) : std::nullopt;
    // A character with the key comes from the layout: Shift is in it already.
    if (character >= 32 && character != 127) {
        const auto keystroke =
            pc::pc_keystroke(pc::character(character, modifiers & static_cast<pc::Modifiers>(~pc::modifier::shift)));
        if (!keystroke)
            return std::nullopt;
        if (*keystroke == ctrl_c)
            return break_key;
        return key(*keystroke);
    }
    if (const auto name = named_key(scan))
        return key(*pc::pc_keystroke(pc::named(*name, modifiers)));
    if (scan == 0)
        return key(pc::unknown_key);
    return std::nullopt;
}

}  // namespace web
