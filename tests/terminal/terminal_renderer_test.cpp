// The terminal renderer's bytes: what a frame sends after a change, colours,
// glyphs, scrolling, the cursor, and the full redraws.
#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/visible_bytes.h"

namespace {

using mirquon::testing::visible;

// What a frame puts on the screen once its CSI sequences are taken out.
std::string without_csi(std::string_view bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E))
                ++i;
            continue;
        }
        text += bytes[i];
    }
    return text;
}

void write_text(pc::VideoMemory& video, int row, int column, std::string_view text, std::uint8_t attr = 0x07)
{
    for (const char c : text)
        video.write(row, column++, static_cast<std::uint8_t>(c), attr);
}

class TerminalRendererTest : public ::testing::Test {
protected:
    TerminalRendererTest() { m_video.set_cursor_visible(false); }

    // The next frame, checked to leave nothing to send after it.
    std::string next()
    {
        const std::string out = m_renderer.frame(m_video, m_size);
        EXPECT_EQ(visible(m_renderer.frame(m_video, m_size)), "") << "a second frame resent something";
        return out;
    }
    std::string shown_after_first(auto change)
    {
        next();
        change();
        return visible(next());
    }

    pc::VideoMemory m_video;
    pc::TerminalRenderer m_renderer;
    pc::TerminalSize m_size{80, 25};
};

TEST_F(TerminalRendererTest, FirstFrameClearsInTheBlankColourAndDrawsTheRest)
{
    m_video.set_cursor_visible(true);
    m_video.write(3, 5, 'H', 0x07);
    EXPECT_EQ(visible(next()), "^[0;37;40m^[2J^[3;5HH^[H^[?25h");
}

TEST_F(TerminalRendererTest, ChangedCellsAloneAreSent)
{
    EXPECT_EQ(shown_after_first([&] { m_video.write(5, 10, 'X', 0x07); }), "^[5;10HX^[H");
    EXPECT_EQ(shown_after_first([&] { m_video.write(5, 10, 'Y', 0x0F); }), "^[5;10H^[0;97;40mY^[H");
    // A run is written from one position; a short gap is rewritten, a long one costs a move.
    EXPECT_EQ(shown_after_first([&] { write_text(m_video, 2, 1, "AB", 0x0F); }), "^[2HAB^[H");
    EXPECT_EQ(shown_after_first([&] {
                  write_text(m_video, 7, 1, "A", 0x0F);
                  write_text(m_video, 7, 5, "B", 0x0F);
              }),
              "^[7HA   B^[H");
    EXPECT_EQ(shown_after_first([&] {
                  write_text(m_video, 8, 1, "A", 0x0F);
                  write_text(m_video, 8, 20, "B", 0x0F);
              }),
              "^[8HA^[8;20HB^[H");
}

TEST_F(TerminalRendererTest, GapInAnotherColourIsMovedOverNotRewritten)
{
    write_text(m_video, 5, 1, "ABC");
    m_video.write(5, 2, 'B', 0x1E);
    next();
    m_video.write(5, 1, 'X', 0x07);
    m_video.write(5, 3, 'Z', 0x07);
    EXPECT_EQ(visible(next()), "^[5HX^[5;3HZ^[H");
}

TEST_F(TerminalRendererTest, NothingChangedSendsNothing)
{
    EXPECT_EQ(shown_after_first([] {}), "");
    // Rewriting a cell with what it holds is no change either.
    EXPECT_EQ(shown_after_first([&] { m_video.write(1, 1, ' ', 0x07); }), "");
}

TEST_F(TerminalRendererTest, BlanksNeedOnlyTheirBackground)
{
    next();
    write_text(m_video, 4, 1, "A B", 0x0F);
    m_video.write(4, 2, ' ', 0x07);
    EXPECT_EQ(visible(next()), "^[4H^[0;97;40mA B^[H");
    m_video.write(4, 2, ' ', 0x1F);
    EXPECT_EQ(visible(next()), "^[4;2H^[0;97;44m ^[H");
}

TEST_F(TerminalRendererTest, ColourByteBecomesOneSgr)
{
    const struct {
        std::uint8_t attr;
        const char* sgr;
    } cases[] = {
        {0x07, ""},                // already in force
        {0x0F, "^[0;97;40m"},     {0x01, "^[0;34;40m"},     {0x04, "^[0;31;40m"},
        {0x02, "^[0;32;40m"},     {0x03, "^[0;36;40m"},     {0x05, "^[0;35;40m"},
        {0x06, "^[0;33;40m"},     {0x08, "^[0;90;40m"},     {0x09, "^[0;94;40m"},
        {0x0C, "^[0;91;40m"},     {0x0E, "^[0;93;40m"},     {0x00, "^[0;30;40m"},
        {0x1F, "^[0;97;44m"},     {0x40, "^[0;30;41m"},     {0x30, "^[0;30;46m"},
        {0x60, "^[0;30;43m"},     {0x71, "^[0;34;47m"},     {0x87, "^[0;37;40;5m"},
        {0xFF, "^[0;97;47;5m"},   {0x9E, "^[0;93;44;5m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attr));
        pc::VideoMemory video;
        video.set_cursor_visible(false);
        pc::TerminalRenderer renderer;
        renderer.frame(video, m_size);
        video.write(2, 2, 'X', c.attr);
        EXPECT_EQ(visible(renderer.frame(video, m_size)), std::string("^[2;2H") + c.sgr + "X^[H");
    }
}

TEST_F(TerminalRendererTest, SgrOnlyWhereTheColourChanges)
{
    next();
    write_text(m_video, 1, 1, "AB", 0x1E);
    write_text(m_video, 1, 3, "CD", 0x0F);
    write_text(m_video, 1, 5, "EF", 0x0F);
    EXPECT_EQ(visible(next()), "^[0;93;44mAB^[0;97;40mCDEF^[H");
}

TEST_F(TerminalRendererTest, NoVideoByteReachesTheTerminalRaw)
{
    for (int ch = 0; ch < 256; ++ch)
        m_video.write(1 + ch / 80, 1 + ch % 80, static_cast<std::uint8_t>(ch), 0x07);
    const std::string text = without_csi(next());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "raw byte " << int(b) << " in " << visible(text);
    }
    EXPECT_NE(text.find("\u263A\u263B\u2665"), std::string::npos);
    EXPECT_NE(text.find("\u25D8\u25CB\u25D9\u2642\u2640\u266A"), std::string::npos);  // 8..13
    EXPECT_NE(text.find("}~\u2302\u00C7"), std::string::npos);
}

TEST_F(TerminalRendererTest, LastColumnIsFollowedByAnExplicitMove)
{
    // The terminal would wrap to the next row by itself; we never rely on it.
    EXPECT_EQ(shown_after_first([&] {
                  m_video.write(3, 80, 'X', 0x07);
                  m_video.write(4, 1, 'Y', 0x07);
              }),
              "^[3;80HX^[4HY^[H");
    m_video.set_cursor(25, 80);
    EXPECT_EQ(shown_after_first([&] { m_video.write(25, 80, 'Q', 0x07); }), "Q^[25;80H");
}

TEST_F(TerminalRendererTest, ScrollOfTheTextAreaUsesTheTerminalsRegion)
{
    for (int row = 1; row <= 25; ++row)
        write_text(m_video, row, 1, "ROW " + std::to_string(row));
    next();
    m_video.scroll_up(1, 24, 0x17);
    m_video.scroll_up(1, 24, 0x17);
    write_text(m_video, 24, 1, "NEW", 0x17);
    m_video.set_cursor(24, 4);
    // Two rows move up in the terminal; only the new text is drawn.
    EXPECT_EQ(visible(next()), "^[0;37;44m^[1;24r^[24H<0A><0A>^[r^[24HNEW");
}

TEST_F(TerminalRendererTest, ScrollAfterAClearOrBeyondTheAreaIsRedrawn)
{
    for (int row = 1; row <= 24; ++row)
        write_text(m_video, row, 1, "ROW " + std::to_string(row));
    next();
    for (int i = 0; i < 24; ++i)
        m_video.scroll_up(1, 24, 0x07);
    const std::string long_scroll = next();
    EXPECT_EQ(long_scroll.find("\x1b[1;24r"), std::string::npos) << visible(long_scroll);

    write_text(m_video, 3, 1, "TEXT");
    next();
    m_video.scroll_up(1, 24, 0x07);
    m_video.clear(0x07);
    const std::string cleared = next();
    EXPECT_EQ(cleared.find("\x1b[1;24r"), std::string::npos) << visible(cleared);
}

TEST_F(TerminalRendererTest, ScrollBesideABorderOfAnotherColourIsNotScrolledByTheTerminal)
{
    // The terminal would bring in whole rows in the scroll's background,
    // border and all; the border keeps its colour only when that is its own.
    const struct {
        const char* name;
        pc::TerminalSize size;
        int mode;
        std::uint8_t border;
        std::uint8_t attr;
        bool region;
    } cases[] = {
        {"no border area", {80, 25}, 3, 4, 0x17, true},
        {"border of the same colour", {100, 25}, 3, 1, 0x17, true},
        {"border of another colour", {100, 25}, 3, 0, 0x17, false},
        {"bright border", {100, 25}, 3, 9, 0x17, false},
        {"forty columns", {80, 25}, 1, 0, 0x37, false},
        {"forty columns, same colour", {80, 25}, 1, 3, 0x37, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_video = pc::VideoMemory{};
        m_renderer = pc::TerminalRenderer{};
        m_size = c.size;
        m_video.set_mode(c.mode);
        m_video.set_border(c.border);
        for (int row = 1; row <= 24; ++row)
            write_text(m_video, row, 1, "ROW " + std::to_string(row));
        next();
        m_video.scroll_up(1, 24, c.attr);
        const std::string out = next();
        EXPECT_EQ(out.find("\x1b[1;24r") != std::string::npos, c.region) << visible(out);
    }
}

TEST_F(TerminalRendererTest, ClearOfAFullScreenIsOneTerminalClear)
{
    for (int row = 1; row <= 24; ++row)
        write_text(m_video, row, 1, std::string(80, 'M'));
    next();
    m_video.clear(0x07);
    EXPECT_EQ(visible(next()), "^[2J^[H");
    // A clear in another colour sets it first.
    for (int row = 1; row <= 24; ++row)
        write_text(m_video, row, 1, std::string(80, 'M'));
    next();
    m_video.clear(0x10);
    EXPECT_EQ(visible(next()), "^[0;37;44m^[2J^[H");
}

TEST_F(TerminalRendererTest, CursorStateIsSentWhenItChanges)
{
    next();
    m_video.set_cursor_visible(true);
    // The shape is left alone until the terminal has said what its own was.
    EXPECT_EQ(visible(next()), "^[?25h");
    m_renderer.allow_cursor_shapes();
    EXPECT_EQ(visible(next()), "^[3 q");
    m_video.set_cursor_shape(pc::CursorShape::block);
    EXPECT_EQ(visible(next()), "^[1 q");
    m_video.set_cursor_shape(pc::CursorShape::underline);
    m_video.set_cursor(10, 20);
    EXPECT_EQ(visible(next()), "^[10;20H^[3 q");
    m_video.set_cursor_visible(false);
    EXPECT_EQ(visible(next()), "^[?25l");
    // A hidden cursor's shape waits until it shows again.
    m_video.set_cursor_shape(pc::CursorShape::block);
    EXPECT_EQ(visible(next()), "");
    m_video.set_cursor_visible(true);
    EXPECT_EQ(visible(next()), "^[1 q^[?25h");
}

// Drawn by the screen, the cursor is its cell underlined or reversed, in the
// cell's colours, and the cell it leaves is drawn as it is.
TEST_F(TerminalRendererTest, ACursorDrawnAsPartOfTheScreen)
{
    m_video.write(3, 5, 'A', 0x07);
    next();
    m_renderer.draw_cursor_itself();
    m_video.set_cursor(3, 5);
    m_video.set_cursor_visible(true);
    EXPECT_EQ(visible(next()), "^[?25l^[3;5H^[0;37;40;4mA^[3;5H");
    m_video.set_cursor_shape(pc::CursorShape::block);
    EXPECT_EQ(visible(next()), "^[0;37;40;7mA^[3;5H");
    m_video.set_cursor(3, 6);
    EXPECT_EQ(visible(next()), "^[0;37;40mA^[0;37;40;7m ^[3;6H");
    // Written over, the cursor's cell is drawn as the cursor again.
    m_video.write(3, 6, 'B', 0x0F);
    EXPECT_EQ(visible(next()), "^[0;97;40mB^[3;6H^[0;97;40;7mB^[3;6H");
    m_video.set_cursor_visible(false);
    EXPECT_EQ(visible(next()), "^[0;97;40mB^[3;6H");
}

TEST_F(TerminalRendererTest, HiddenCursorStillEndsOnThePcCursor)
{
    m_video.set_cursor(12, 34);
    next();
    m_video.write(1, 1, 'A', 0x07);
    EXPECT_EQ(visible(next()), "^[HA^[12;34H");
}

TEST_F(TerminalRendererTest, TwentyFourRowsLeaveRowTwentyFiveOut)
{
    m_size = {80, 24};
    write_text(m_video, 25, 1, "KEYLINE");
    m_video.set_cursor(25, 3);
    const std::string first = next();
    EXPECT_EQ(without_csi(first).find("KEYLINE"), std::string::npos);
    EXPECT_TRUE(first.ends_with("\x1b[24;3H")) << visible(first);
}

TEST_F(TerminalRendererTest, SpaceAroundTheScreenTakesTheBorderColour)
{
    m_size = {100, 30};
    m_video.set_border(1);
    const std::string first = next();
    EXPECT_TRUE(first.starts_with("\x1b[?25l\x1b[0;37;44m\x1b[2J")) << visible(first).substr(0, 40);
    // The screen itself is black, so every one of its cells is drawn.
    EXPECT_EQ(without_csi(first), std::string(80 * 25, ' '));

    m_video.set_border(9);
    const std::string bright = next();
    EXPECT_TRUE(bright.starts_with("\x1b[0;104m\x1b[2J")) << visible(bright).substr(0, 40);
    EXPECT_EQ(without_csi(bright), std::string(80 * 25, ' '));
}

TEST_F(TerminalRendererTest, FortyColumnModeDrawsFortyColumns)
{
    m_video.set_mode(1);
    m_video.set_cursor_visible(false);
    write_text(m_video, 1, 39, "XYZ");  // the Z falls off the row
    m_video.set_cursor(2, 40);
    // Columns 41 to 80 are border: the clear paints them, nothing is drawn there.
    EXPECT_EQ(visible(next()), "^[?25l^[0;37;40m^[2J^[1;39HXY^[2;40H");
}

TEST_F(TerminalRendererTest, InvalidateAndResizeRedrawEverything)
{
    write_text(m_video, 2, 2, "KEEP");
    next();
    m_renderer.invalidate();
    std::string out = next();
    EXPECT_EQ(visible(out), "^[?25l^[0;37;40m^[2J^[2;2HKEEP^[H");
    m_size = {80, 24};
    out = next();
    EXPECT_EQ(visible(out), "^[2J^[2;2HKEEP^[H");
}

TEST(TerminalRenderer, RestoreSequenceResetsTheColoursAndTheConsolesCursor)
{
    EXPECT_EQ(pc::TerminalRenderer().restore_sequence(), "\x1b[0m");
    EXPECT_EQ(pc::TerminalRenderer({pc::ColourDepth::sixteen, pc::Clearing::background_erase,
                                    pc::CursorControl::linux_console})
                  .restore_sequence(),
              "\x1b[0m\x1b[?0c");
}

// Without colour, bright text is bold and a background reversed; after the
// end, the DOS screen's grey on black is the terminal's own colours.
TEST(TerminalRenderer, ColourlessAndHandedBackColours)
{
    pc::VideoMemory video;
    video.set_cursor_visible(false);
    video.write(1, 1, 'G', 0x07);
    video.write(1, 2, 'W', 0x0F);
    video.write(1, 3, 'R', 0x70);
    pc::TerminalRenderer none({pc::ColourDepth::none});
    EXPECT_EQ(visible(none.frame(video, {80, 25})), "^[?25l^[0m^[2J^[HG^[0;1mW^[0;7mR^[H");
    pc::TerminalRenderer bold({pc::ColourDepth::sixteen, pc::Clearing::background_erase,
                               pc::CursorControl::decscusr, true});
    EXPECT_NE(bold.frame(video, {80, 25}).find("\x1b[0;1;97;40mW"), std::string::npos);
    pc::TerminalRenderer renderer;
    renderer.frame(video, {80, 25});
    renderer.hand_back_colours();
    EXPECT_EQ(visible(renderer.frame(video, {80, 25})), "^[?25l^[0m^[2J^[HG^[0;97;40mW^[0;30;47mR^[H");
}

}  // namespace
