// The glyphs in each character set, and the renderer writing them: one
// column a character, and no byte a terminal of that set takes for a control.
#include "terminal/glyph_text.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "terminal/terminal_renderer.h"
#include "tests/support/visible_bytes.h"

namespace {

using mirquon::testing::visible;

constexpr pc::Charset every_charset[] = {pc::Charset::utf8, pc::Charset::latin1, pc::Charset::ascii};

const char* name(pc::Charset charset)
{
    switch (charset) {
    case pc::Charset::utf8:
        return "utf8";
    case pc::Charset::latin1:
        return "latin1";
    case pc::Charset::ascii:
        return "ascii";
    }
    return "?";
}

// A byte that an 8-bit terminal takes for a C0 or C1 control, or DEL.
bool is_control(unsigned char b) { return b < 0x20 || (b >= 0x7F && b < 0xA0); }

TEST(GlyphText, EveryCharacterIsOneColumnAndNoControl)
{
    for (const pc::Charset charset : every_charset) {
        for (int ch = 0; ch < 256; ++ch) {
            SCOPED_TRACE(std::string(name(charset)) + " character " + std::to_string(ch));
            const auto pc_char = static_cast<std::uint8_t>(ch);
            const std::string_view bytes = pc::glyph_bytes(pc_char, charset);
            if (charset == pc::Charset::utf8) {
                // The UTF-8 glyph is one character; cp437's tests hold it to that.
                EXPECT_EQ(bytes, pc::cp437_utf8(pc_char));
                continue;
            }
            ASSERT_EQ(bytes.size(), 1u);
            const auto b = static_cast<unsigned char>(bytes[0]);
            EXPECT_FALSE(is_control(b)) << visible(bytes);
            if (charset == pc::Charset::ascii) {
                EXPECT_LT(b, 0x80) << visible(bytes);
            }
            // Text stays text: printable ASCII is itself in every set.
            if (ch >= 0x20 && ch < 0x7F) {
                EXPECT_EQ(b, ch);
            }
        }
    }
}

TEST(GlyphText, LatinOneGlyphsAndAsciiStandIns)
{
    const struct {
        int ch;
        const char* latin1;
        const char* ascii;
    } cases[] = {
        // The faces, the card suits, the male and female signs.
        {0x01, "o", "o"}, {0x02, "@", "@"}, {0x03, "v", "v"}, {0x04, "*", "*"}, {0x05, "&", "&"}, {0x06, "^", "^"},
        {0x0B, "M", "M"}, {0x0C, "F", "F"},
        // Pilcrow and section sign are Latin-1's; the arrows and the house are not.
        {0x14, "\xB6", "P"}, {0x15, "\xA7", "S"}, {0x18, "^", "^"}, {0x19, "v", "v"}, {0x1A, ">", ">"},
        {0x1B, "<", "<"}, {0x7F, "^", "^"},
        // Letters and signs: Latin-1's own, or their base letter; the peseta is in neither.
        {0x81, "\xFC", "u"}, {0x82, "\xE9", "e"}, {0x8E, "\xC4", "A"}, {0x91, "\xE6", "a"}, {0xA4, "\xF1", "n"},
        {0x9C, "\xA3", "L"}, {0x9D, "\xA5", "Y"}, {0x9E, "P", "P"}, {0xA8, "\xBF", "?"}, {0xAA, "\xAC", "-"},
        {0xAB, "\xBD", "%"}, {0xAE, "\xAB", "<"}, {0xAF, "\xBB", ">"},
        // Shades, lines and the corners of single and double boxes, a cross, the block.
        {0xB0, ".", "."}, {0xB2, "#", "#"}, {0xB3, "|", "|"}, {0xBA, "|", "|"}, {0xC4, "-", "-"}, {0xCD, "=", "="},
        {0xDA, "+", "+"}, {0xBF, "+", "+"}, {0xC0, "+", "+"}, {0xD9, "+", "+"}, {0xC9, "+", "+"}, {0xBB, "+", "+"},
        {0xC8, "+", "+"}, {0xBC, "+", "+"}, {0xC5, "+", "+"}, {0xDB, "#", "#"},
        // Greek and mathematics.
        {0xE0, "a", "a"}, {0xE1, "\xDF", "B"}, {0xE3, "p", "p"}, {0xE6, "\xB5", "u"}, {0xF1, "\xB1", "+"},
        {0xF6, "\xF7", "/"}, {0xF8, "\xB0", "o"}, {0xFA, "\xB7", "."}, {0xFD, "\xB2", "2"},
        // The blanks.
        {0x00, " ", " "}, {0xFF, " ", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch);
        const auto pc_char = static_cast<std::uint8_t>(c.ch);
        EXPECT_EQ(visible(pc::glyph_bytes(pc_char, pc::Charset::latin1)), visible(c.latin1));
        EXPECT_EQ(visible(pc::glyph_bytes(pc_char, pc::Charset::ascii)), visible(c.ascii));
    }
}

// Every PC character on the screen in each colour the renderer may be in,
// with the renderer drawing the cursor itself over one glyph.
std::string every_character_frame(pc::Charset charset)
{
    pc::VideoMemory video;
    for (int ch = 0; ch < 256; ++ch)
        video.write(1 + ch / 64, 1 + ch % 64, static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(ch));
    video.set_cursor(1, 2);
    video.set_cursor_visible(true);
    pc::RendererOptions options;
    options.charset = charset;
    pc::TerminalRenderer renderer(options);
    renderer.draw_cursor_itself();
    return renderer.frame(video, {80, 25});
}

TEST(GlyphText, FramesInEightBitSetsHoldNoControlButEscape)
{
    for (const pc::Charset charset : {pc::Charset::latin1, pc::Charset::ascii}) {
        SCOPED_TRACE(name(charset));
        const std::string out = every_character_frame(charset);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto b = static_cast<unsigned char>(out[i]);
            ASSERT_TRUE(b == 0x1b || !is_control(b)) << "byte " << i << " of " << visible(out);
            if (charset == pc::Charset::ascii) {
                ASSERT_LT(b, 0x80) << "byte " << i << " of " << visible(out);
            }
        }
    }
}

TEST(GlyphText, AGapOfOneByteGlyphsIsRewrittenWhereItsUtf8IsTooLong)
{
    // Four full blocks between two changed cells: 12 bytes in UTF-8, more
    // than a move, but 4 in ASCII, fewer.
    const struct {
        pc::Charset charset;
        const char* shown;
    } cases[] = {
        {pc::Charset::utf8, "^[7HA^[7;6HB^[H"},
        {pc::Charset::ascii, "^[7HA####B^[H"},
        {pc::Charset::latin1, "^[7HA####B^[H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.charset));
        pc::VideoMemory video;
        video.set_cursor_visible(false);
        for (int column = 2; column <= 5; ++column)
            video.write(7, column, 0xDB, 0x07);
        pc::RendererOptions options;
        options.charset = c.charset;
        pc::TerminalRenderer renderer(options);
        renderer.frame(video, {80, 25});
        video.write(7, 1, 'A', 0x07);
        video.write(7, 6, 'B', 0x07);
        EXPECT_EQ(visible(renderer.frame(video, {80, 25})), c.shown);
    }
}

}  // namespace
