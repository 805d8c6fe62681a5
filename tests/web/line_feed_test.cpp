// The screen reader's lines taken off the video memory: finished rows once
// each, through scrolls and clears, and the prompt a wait stops at.
#include "web/line_feed.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "tests/support/console_fixture.h"

namespace mirquon::testing {
namespace {

using Lines = std::vector<std::string>;

class LineFeedTest : public ConsoleTest {
protected:
    Lines look() { return feed.completed(video()); }
    web::LineFeed feed;
};

TEST_F(LineFeedTest, EachFinishedLineOnceAndBlankLinesLeftOut)
{
    print_line("FIRST");
    print_line("");
    print_text("SECOND");
    EXPECT_EQ(look(), (Lines{"FIRST"}));
    new_line();
    EXPECT_EQ(look(), (Lines{"SECOND"}));
    EXPECT_EQ(look(), Lines{});
}

TEST_F(LineFeedTest, LinesScrolledUpAreFoundWhereTheyWent)
{
    for (int i = 1; i <= 23; ++i)
        print_line("EARLIER");
    look();
    print_line("LAST ROW");
    print_line("SCROLLED ONCE");
    print_line("SCROLLED TWICE");
    EXPECT_EQ(look(), (Lines{"LAST ROW", "SCROLLED ONCE", "SCROLLED TWICE"}));
}

TEST_F(LineFeedTest, AClearStartsFromTheTopAndAWrappedRowCounts)
{
    print_line("GONE");
    look();
    clear_screen();
    print_text(std::string(80, 'W'));
    print_line("TAIL");
    EXPECT_EQ(look(), (Lines{std::string(80, 'W'), "TAIL"}));
}

TEST_F(LineFeedTest, GlyphsAreGivenAsUtf8)
{
    put_char(1);
    put_char(0xC9);
    new_line();
    EXPECT_EQ(look(), (Lines{"\u263A\u2554"}));
}

TEST_F(LineFeedTest, APromptOncePerRow)
{
    print_text("HOW MANY?");
    EXPECT_EQ(feed.prompt(video()), "HOW MANY?");
    print_text(" 1");
    EXPECT_EQ(feed.prompt(video()), "");
    new_line();
    print_text("NEXT?");
    EXPECT_EQ(feed.prompt(video()), "NEXT?");
}

}  // namespace
}  // namespace mirquon::testing
