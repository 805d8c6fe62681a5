// The line editor's translation of extended keys (by scan code) into the
// codes its action table knows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace mirquon {

struct ExtendedKeyCode {
    std::uint8_t scan;
    std::uint8_t code;
};

inline constexpr std::array<ExtendedKeyCode, 14> extended_key_codes{{
    {75, 29},   // Left arrow
    {77, 28},   // Right arrow
    {79, 14},   // End
    {117, 5},   // Ctrl-End
    {82, 18},   // Insert
    {83, 127},  // Delete
    {71, 11},   // Home
    {119, 12},  // Ctrl-Home
    {72, 30},   // Up arrow
    {80, 31},   // Down arrow
    {115, 2},   // Ctrl-Left arrow
    {116, 6},   // Ctrl-Right arrow
    {118, 1},   // Ctrl-PgDn
    {28, 10},   // Enter's scan code without a character
}};

inline std::optional<std::uint8_t> translate_extended(std::uint8_t scan)
{
    for (const ExtendedKeyCode& k : extended_key_codes)
        if (k.scan == scan)
            return k.code;
    return std::nullopt;
}

}  // namespace mirquon
