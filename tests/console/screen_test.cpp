// The console's layout rules: wrapping at column 80, the fit check, tabs,
// scrolling at row 24, colours and the control bytes of put_char.
#include "console/screen.h"

#include <string>

#include "tests/support/console_fixture.h"

namespace mirquon {
namespace {

using testing::ConsoleTest;

class ScreenTest : public ConsoleTest {
protected:
    // Moves the cursor to column c of the current row by writing 'x's from column 1.
    void go_to_column(int c)
    {
        for (int i = 1; i < c; ++i)
            put_char('x');
    }
};

// The cursor starts at start_column on row 1, and the end position is where it rests after the
// text and, if asked for, the line end.
struct PrintCase {
    const char* name;
    int start_column;
    std::size_t length;
    bool with_line_end;
    int end_row;
    int end_column;
};

TEST_F(ScreenTest, PrintTextAndLineFollowTheWrappingRules)
{
    // A text moves to a new row first only if it does not fit and the cursor is past column 1. Ten
    // bytes at column 71 fill up to column 80 and leave the cursor at row 2, column 1; eleven
    // would need column 81, so they start on row 2 and end at column 12. A full row has already
    // moved the cursor down, so the line end after 80 bytes goes on to row 3.
    const PrintCase cases[] = {
        {"80-byte line leaves an empty row", 1, 80, true, 3, 1},
        {"203-byte welcome text fills 80+80+43", 1, 203, true, 4, 1},
        {"10 bytes fit at column 71", 71, 10, false, 2, 1},
        {"11 bytes at column 71 start a new row", 71, 11, false, 2, 12},
        {"100 bytes from column 1 wrap with no line end first", 1, 100, false, 2, 21},
        {"empty line at column 1 is an empty row", 1, 0, true, 2, 1},
        {"empty line mid-row only ends the row", 30, 0, true, 2, 1},
        {"a long text at column 1 never breaks first", 1, 150, false, 2, 71},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the cursor back at row 1, column 1, since go_to_column counts from
        // there.
        SetUp();
        go_to_column(c.start_column);
        const std::string text(c.length, 'a');
        if (c.with_line_end)
            print_line(text);
        else
            print_text(text);
        EXPECT_EQ(cursor_row(), c.end_row);
        EXPECT_EQ(cursor_column(), c.end_column);
    }
}

TEST_F(ScreenTest, WelcomeTextFallsOnThreeRows)
{
    const std::string text(203, 'w');
    print_line(text);
    EXPECT_EQ(row(1), std::string(80, 'w'));
    EXPECT_EQ(row(2), std::string(80, 'w'));
    EXPECT_EQ(row(3), std::string(43, 'w'));
    EXPECT_EQ(row(4), "");
}

struct TabCase {
    int from_column;
    float target;
    int spaces_on_row;
    bool new_row;
};

TEST_F(ScreenTest, TabToMovesRightWithSpacesOrStartsANewRow)
{
    // From column 10, target 4 lies to the left, so a new row starts and three spaces lead to
    // column 4. Target 5.5 is rounded to 6 and takes five spaces. Targets 0, 81 and -3 leave a
    // cursor at column 1 where it is, without a failure.
    const TabCase cases[] = {
        {1, 6.0f, 5, false}, {10, 4.0f, 3, true}, {6, 6.0f, 0, false}, {1, 0.0f, 0, false},
        {1, 1.0f, 0, false}, {1, 5.5f, 5, false}, {1, 81.0f, 0, false}, {1, -3.0f, 0, false},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tab_to(" << c.target << ") from column " << c.from_column);
        SetUp();
        go_to_column(c.from_column);
        tab_to(Number(c.target));
        EXPECT_EQ(cursor_row(), c.new_row ? 2 : 1);
        // On a new row the spaces count from column 1, otherwise from the starting column.
        EXPECT_EQ(cursor_column(), (c.new_row ? 1 : c.from_column) + c.spaces_on_row);
    }
}

TEST_F(ScreenTest, LongChoiceAfterTabStartsAtColumnOne)
{
    // The tab leaves the cursor at column 6, where 105 bytes do not fit, so the text first moves
    // to row 2. Row 1 holds just the five spaces of the tab and reads as empty.
    tab_to(Number(6.0f));
    print_line(std::string(105, 'c'));
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), std::string(80, 'c'));
    EXPECT_EQ(row(3), std::string(25, 'c'));
}

TEST_F(ScreenTest, FitItemNeedsTheWholeLengthInTheRow)
{
    // Five columns, 76 to 80, are exactly enough, so the cursor stays. One byte later only four
    // are left and the row is ended.
    go_to_column(76);
    fit_item(5);
    EXPECT_EQ(cursor_column(), 76);
    put_char('x');
    fit_item(5);
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_column(), 1);
}

TEST_F(ScreenTest, RowTwentyFourScrollsAndRowTwentyFiveStaysBlank)
{
    // Rows 1 to 24 get the letters A to X. The last one has no carriage return, because that would
    // scroll before the test is ready.
    for (int r = 1; r <= 24; ++r)
        print_text(std::string(1, static_cast<char>('A' + r - 1)) + (r < 24 ? "\r" : ""));
    // The carriage returns above moved down row by row; now end row 24.
    ASSERT_EQ(cursor_row(), 24);
    // The colour is set before the scroll to show that the freed row 24 takes the current
    // attribute, 1 * 16 + 15 = 0x1F, while row 25 is not touched and keeps 0x07.
    set_color(15, 1);
    new_line();
    EXPECT_EQ(row(1), "B");
    EXPECT_EQ(row(23), "X");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(video().cell(24, 1).attr, 0x1F);
    EXPECT_EQ(video().cell(25, 1).attr, 0x07);
    EXPECT_EQ(cursor_row(), 24);
}

TEST_F(ScreenTest, ColourAttributeFollowsTheFormula)
{
    // Foreground 20 is 16 + 4: the 16 becomes the high bit 0x80 and the 4 stays. Background 9
    // keeps its low three bits, 1, as 0x10. Together they give 0x94. Background 8 is cut to 0 the
    // same way.
    struct {
        int fg;
        std::optional<int> bg;
        std::uint8_t attr;
    } const cases[] = {
        {7, 0, 0x07}, {15, 0, 0x0F}, {7, std::nullopt, 0x07}, {20, 9, 0x94}, {31, 15, 0xFF}, {1, 8, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fg);
        set_color(c.fg, c.bg);
        EXPECT_EQ(text_attribute(), c.attr);
    }
}

TEST_F(ScreenTest, BrightLetterBetweenGreyTexts)
{
    print_text("IS ");
    set_color(15, 0);
    print_text("B");
    // No background is given, and the attribute still returns to 0x07 for the next text.
    set_color(7);
    print_text("!");
    EXPECT_EQ(video().cell(1, 1).attr, 0x07);
    EXPECT_EQ(video().cell(1, 4).attr, 0x0F);
    EXPECT_EQ(video().cell(1, 5).attr, 0x07);
}

TEST_F(ScreenTest, ControlBytesOfPutChar)
{
    // Byte 13 goes to the next row as well as to column 1, and byte 10 then moves down once more,
    // so the pair takes two rows.
    put_char('a');
    put_char(13);
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_column(), 1);
    put_char(10);
    EXPECT_EQ(cursor_row(), 3);

    // The bell queues a tone and leaves the cursor alone.
    put_char(7);
    EXPECT_EQ(cursor_column(), 1);
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_EQ(host.tones()[0].divisor, 1491u);
    EXPECT_EQ(host.tones()[0].ticks, 128u);

    // Byte 8 does not step back here: it is stored in the cell like a letter and the cursor
    // advances.
    put_char(8);
    EXPECT_EQ(video().cell(3, 1).ch, 8);
    EXPECT_EQ(cursor_column(), 2);

    // Byte 28 moves right without writing, so the cell it passes stays blank.
    put_char(28);
    EXPECT_EQ(cursor_column(), 3);
    EXPECT_EQ(video().cell(3, 2).ch, ' ');
    // From column 3 the first two steps reach column 1, and the third wraps to column 80 of the
    // row above.
    put_char(29);
    put_char(29);
    put_char(29);
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_column(), 80);

    // Clearing fills the screen with the current attribute, 1 * 16 + 2 = 0x12, and unlike
    // scrolling it reaches row 25 too.
    set_color(2, 1);
    put_char(12);
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(video().cell(1, 1).attr, 0x12);
    EXPECT_EQ(video().cell(25, 80).attr, 0x12);
}

TEST_F(ScreenTest, CursorLeftAtTheTopLeftDoesNothing)
{
    put_char(29);
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(cursor_column(), 1);
}

TEST_F(ScreenTest, TabStopsOfPutChar)
{
    // Stops lie eight columns apart, at 9, 17 and so on up to 73. After 73 the next would be 81,
    // past the row, so the cursor goes to column 1 of the next row.
    const struct {
        int from;
        int to;
        int row;
    } cases[] = {{1, 9, 1}, {2, 9, 1}, {9, 17, 1}, {73, 1, 2}, {74, 1, 2}, {80, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SetUp();
        go_to_column(c.from);
        put_char(9);
        EXPECT_EQ(cursor_column(), c.to);
        EXPECT_EQ(cursor_row(), c.row);
    }
}

TEST_F(ScreenTest, BeepsWaitForTheToneBefore)
{
    beep();
    beep();
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_EQ(host.tones()[0].start.count(), 0);
    // The first tone starts at 0, so its length is also its end, which is where the second must
    // start. Lengths are in microseconds: 128 * 2,048 / 1,193,180 s is about 219,702.
    EXPECT_EQ(host.tones()[1].start, host.tones()[0].length);
    // 128 ticks of 1,193,180 / 2,048 Hz.
    EXPECT_NEAR(host.tones()[0].length.count(), 219701, 2);
}

TEST_F(ScreenTest, ModeSwitchesBlankTheScreenAndShowTheCursor)
{
    // Colour and text are changed first so that the mode switch has something to reset.
    set_color(15, 1);
    print_text("text");
    EXPECT_FALSE(cursor_shown());
    set_text_mode();
    EXPECT_EQ(video().mode(), 2);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(text_attribute(), 0x07);
    EXPECT_TRUE(cursor_shown());
    // A width of 40 selects mode 0 and a width of 80 returns to mode 2.
    set_width(40);
    EXPECT_EQ(video().mode(), 0);
    EXPECT_EQ(line_width(), 40);
    set_width(80);
    EXPECT_EQ(video().mode(), 2);
    set_text_mode();
    EXPECT_EQ(video().mode(), 2);
}

}  // namespace
}  // namespace mirquon
