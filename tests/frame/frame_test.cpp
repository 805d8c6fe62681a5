// Start-up, the normal exit, the failure report and the break report.
#include "frame/frame.h"

#include <regex>

#include "console/screen.h"
#include "tests/support/console_fixture.h"

namespace mirquon {
namespace {

using testing::ConsoleTest;

class FrameTest : public ConsoleTest {};

TEST_F(FrameTest, StartUpChoosesTheModeFromTheOneInForce)
{
    const int expected[8] = {0, 1, 2, 3, 0, 0, 2, 7};
    for (int mode = 0; mode < 8; ++mode) {
        SCOPED_TRACE(mode);
        pc::MemoryHost fresh;
        fresh.video().set_mode(mode);
        fresh.video().write(5, 5, 'x', 0x4E);
        start_up(fresh);
        EXPECT_EQ(fresh.video().mode(), expected[mode]);
        EXPECT_EQ(start_mode(), expected[mode]);
        EXPECT_EQ(fresh.video().columns(), mode == 0 || mode == 1 || mode == 4 || mode == 5 ? 40 : 80);
        EXPECT_EQ(fresh.row(5), "");
        EXPECT_FALSE(fresh.video().cursor_visible());
        EXPECT_EQ(fresh.video().cursor_row(), 1);
        EXPECT_EQ(text_attribute(), 0x07);
    }
}

TEST_F(FrameTest, StartUpClearsAPendingBreak)
{
    pc::MemoryHost fresh;
    fresh.press_break();
    start_up(fresh);
    EXPECT_FALSE(take_break());
}

TEST_F(FrameTest, NormalExitFromModeThreeBlanksTheScreen)
{
    set_text_mode();  // mode 2, as the title screen leaves it
    print_line("Press any key to exit");
    EXPECT_EQ(expect_end([] { exit_to_dos(); }), pc::Ending::normal);
    EXPECT_EQ(video().mode(), 3);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_TRUE(video().cursor_visible());
    EXPECT_EQ(video().cursor_shape(), pc::CursorShape::underline);
}

TEST_F(FrameTest, NormalExitInTheStartModeKeepsTheScreen)
{
    pc::MemoryHost fresh;
    fresh.video().set_mode(2);
    start_up(fresh);
    print_line("Press any key to exit");
    try {
        exit_to_dos();
    } catch (const pc::ProgramEnded&) {
    }
    EXPECT_EQ(fresh.row(1), "Press any key to exit");
    EXPECT_EQ(fresh.video().cursor_row(), 3);
}

TEST_F(FrameTest, FailureReportStaysBelowTheScreen)
{
    set_text_mode();
    print_text("WHICH QUESTION NUMBER SHALL WE START WITH? 1E38");
    EXPECT_EQ(expect_end([] { fail(FailureCode::overflow); }), pc::Ending::failure);
    EXPECT_EQ(video().mode(), 2);
    EXPECT_EQ(row(1), "WHICH QUESTION NUMBER SHALL WE START WITH? 1E38");
    EXPECT_TRUE(std::regex_match(row(2), std::regex("Overflow at address [0-9A-F]{4}:[0-9A-F]{4}"))) << row(2);
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(cursor_row(), 4);
    EXPECT_TRUE(video().cursor_visible());
}

TEST_F(FrameTest, EveryFailureHasItsMessage)
{
    const struct {
        FailureCode code;
        const char* message;
    } cases[] = {
        {FailureCode::syntax_error, "Syntax error"},
        {FailureCode::out_of_data, "Out of DATA"},
        {FailureCode::illegal_function_call, "Illegal function call"},
        {FailureCode::overflow, "Overflow"},
        {FailureCode::division_by_zero, "Division by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        expect_end([&] { fail(c.code); });
        EXPECT_EQ(row(2).substr(0, row(2).find(" at address ")), c.message);
    }
}

TEST_F(FrameTest, BreakReportIsWrittenOnTheNextRow)
{
    print_text("DO YOU WANT TO TRY AGAIN? ye");
    EXPECT_EQ(expect_end([] { end_by_break(); }), pc::Ending::break_report);
    EXPECT_EQ(row(2), "*Break*");
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(cursor_column(), 1);
}

TEST_F(FrameTest, ExitSilencesASoundingTone)
{
    beep();
    expect_end([] { exit_to_dos(); });
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_EQ(host.tones()[0].length.count(), 0);
}

TEST_F(FrameTest, BeepWithABreakPendingEndsWithTheBreakReport)
{
    host.press_break();
    EXPECT_EQ(expect_end([] { beep(); }), pc::Ending::break_report);
    EXPECT_TRUE(host.tones().empty());
}

}  // namespace
}  // namespace mirquon
