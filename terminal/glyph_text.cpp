// A glyph in UTF-8, ISO-8859-1 or ASCII. Outside UTF-8 every glyph is one
// byte, so the screen's columns stay where the renderer counts them.
#include "terminal/glyph_text.h"

#include <array>

#include "pc/cp437.h"

namespace pc {

namespace {

// The ASCII look-alike of each PC character, for a terminal that cannot
// show the glyph itself.
constexpr std::string_view stand_ins =
    // 0x00: a blank; the faces; the card suits (heart v, diamond *, club &,
    // spade ^); bullet and circles; the male and female signs; notes; sun.
    " o@v*&^*#o0MFdd*"
    // 0x10: pointers and arrows; double exclamation, pilcrow, section sign;
    // the thick bar; the right angle.
    "><|!PS_|^v><L-^v"
    // 0x20: ASCII as it is.
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~"
    // 0x7F: the house, by its roof.
    "^"
    // 0x80: accented letters as their base letter, ae as a.
    "CueaaaaceeeiiiAA"
    "EaAooouuyOU"
    // 0x9B: cent, pound, yen, peseta, florin.
    "cLYPf"
    // 0xA0: more accented letters, the ordinals, the inverted question mark.
    "aiounNao?"
    // 0xA9: the not signs, the halves and quarters as %, inverted
    // exclamation, the guillemets.
    "--%%!<>"
    // 0xB0: the shades, from light to dark.
    ".:#"
    // 0xB3: box drawing: vertical lines |, horizontal lines - (double =),
    // corners, tees and crosses +.
    "|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++"
    // 0xDB: the full block and the half blocks (lower, left, right, upper).
    "#_[]\""
    // 0xE0: Greek as the nearest Latin letter (sharp s as B), infinity as 8,
    // intersection as n.
    "aBGpSsutFOOd8fen"
    // 0xF0: identical to, plus-minus, the comparisons, the halves of the
    // integral, division, almost equal, degree, the dots, the root, the
    // superscripts, the square, and a blank.
    "=+><||/~o..vn2# ";

constexpr bool all_printable_ascii(std::string_view text)
{
    for (const char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

static_assert(stand_ins.size() == 256);
static_assert(all_printable_ascii(stand_ins));

constexpr std::array<char, 256> every_byte = [] {
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}();

// The ISO-8859-1 byte of a glyph given in UTF-8, or -1 when Latin-1 has no
// such glyph. Only the printable upper half is taken: 0x80..0x9F are C1
// controls there, and ASCII is the stand-ins' already.
int latin1_byte(std::string_view utf8)
{
    if (utf8.size() != 2)
        return -1;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const auto trail = static_cast<unsigned char>(utf8[1]);
    const int code = ((lead & 0x1F) << 6) | (trail & 0x3F);
    return code >= 0xA0 && code <= 0xFF ? code : -1;
}

}  // namespace

std::string_view glyph_bytes(std::uint8_t pc_char, Charset charset)
{
    const std::string_view utf8 = cp437_utf8(pc_char);
    if (charset == Charset::utf8)
        return utf8;
    if (charset == Charset::latin1)
        if (const int code = latin1_byte(utf8); code >= 0)
            return std::string_view(&every_byte[static_cast<std::size_t>(code)], 1);
    return stand_ins.substr(pc_char, 1);
}

}  // namespace pc
