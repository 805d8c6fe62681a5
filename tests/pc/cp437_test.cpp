// The code page 437 glyph table and its way back from typed characters.
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Decodes one UTF-8 character; -1 when the text is not exactly one.
long single_code_point(std::string_view s)
{
    if (s.empty())
        return -1;
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (s.size() != length)
        return -1;
    long cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

TEST(Cp437, KnownGlyphs)
{
    const struct {
        int ch;
        const char* utf8;
    } cases[] = {
        {0, " "},           {1, "\u263A"},   {2, "\u263B"},   {3, "\u2665"},   {7, "\u2022"},
        {8, "\u25D8"},      {9, "\u25CB"},   {10, "\u25D9"},  {13, "\u266A"},  {20, "\u00B6"},
        {27, "\u2190"},     {31, "\u25BC"},  {32, " "},       {65, "A"},       {126, "~"},
        {127, "\u2302"},    {128, "\u00C7"}, {130, "\u00E9"}, {158, "\u20A7"}, {176, "\u2591"},
        {196, "\u2500"},    {219, "\u2588"}, {224, "\u03B1"}, {227, "\u03C0"}, {254, "\u25A0"},
        {255, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(pc::cp437_utf8(static_cast<std::uint8_t>(c.ch)), c.utf8);
    }
}

TEST(Cp437, EveryGlyphIsOnePrintableCharacterAndOnlyBlanksRepeat)
{
    std::set<long> seen;
    for (int ch = 0; ch < 256; ++ch) {
        SCOPED_TRACE(ch);
        const long cp = single_code_point(pc::cp437_utf8(static_cast<std::uint8_t>(ch)));
        ASSERT_GE(cp, 0x20);
        EXPECT_FALSE(cp >= 0x7F && cp < 0xA0) << "a control character would reach the terminal";
        if (ch != 0 && ch != 255) {
            EXPECT_TRUE(seen.insert(cp).second) << "glyph used twice";
        }
    }
}

TEST(Cp437, TypedCharactersFindTheirUpperHalfCode)
{
    for (int ch = 128; ch < 255; ++ch) {
        SCOPED_TRACE(ch);
        const auto cp = static_cast<char32_t>(single_code_point(pc::cp437_utf8(static_cast<std::uint8_t>(ch))));
        EXPECT_EQ(pc::cp437_from_unicode(cp), ch);
    }
    EXPECT_EQ(pc::cp437_from_unicode(U'\u00A0'), 255);
    // Neither ASCII nor the control-code glyphs come back as codes below 128.
    for (const char32_t cp : {U'A', U' ', U'\u2190', U'\u263A', U'\u2302', U'\u20AC'}) {
        SCOPED_TRACE(static_cast<long>(cp));
        EXPECT_EQ(pc::cp437_from_unicode(cp), std::nullopt);
    }
}

}  // namespace
