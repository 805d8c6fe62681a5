// Prompted input with its retry dialogue, the text item rules, and the two
// single-key reads.
#include "console/keyboard.h"

#include "console/screen.h"
#include "console/text.h"
#include "tests/support/console_fixture.h"

namespace mirquon {
namespace {

using testing::ConsoleTest;

class KeyboardTest : public ConsoleTest {
protected:
    void fresh()
    {
        host = pc::MemoryHost{};
        start_up(host);
    }
};

TEST_F(KeyboardTest, RedoFromStartAsksTheWholeQuestionAgain)
{
    host.type("12abc\r7\r");
    EXPECT_EQ(input_number("HOW MANY QUESTIONS SHALL I DO"), Number(7.0f));
    EXPECT_EQ(rows(1, 4), (std::vector<std::string>{"HOW MANY QUESTIONS SHALL I DO? 12abc", "?Redo from start",
                                                    "HOW MANY QUESTIONS SHALL I DO? 7", ""}));
    EXPECT_EQ(cursor_row(), 4);
}

TEST_F(KeyboardTest, OverflowIsReportedAndAskedAgain)
{
    host.type("1E39\r1E38\r");
    EXPECT_EQ(input_number("WHICH QUESTION NUMBER SHALL WE START WITH"), Number(1e38f));
    EXPECT_EQ(rows(1, 4), (std::vector<std::string>{"WHICH QUESTION NUMBER SHALL WE START WITH? 1E39", "Overflow",
                                                    "?Redo from start",
                                                    "WHICH QUESTION NUMBER SHALL WE START WITH? 1E38"}));
}

TEST_F(KeyboardTest, NumberLinesThatAreRefused)
{
    for (const char* typed : {"1.2.3", "12abc", "$5", "1,2", "5,", "\"5\"", "&H10000", "2E38", "0E39"}) {
        SCOPED_TRACE(typed);
        fresh();
        host.type(typed);
        host.type("\r3\r");
        EXPECT_EQ(input_number("N"), Number(3.0f));
        const std::string redo_row = row(2) == "Overflow" ? row(3) : row(2);
        EXPECT_EQ(redo_row, "?Redo from start");
    }
}

TEST_F(KeyboardTest, NumberLinesThatAreTaken)
{
    const struct {
        const char* typed;
        float value;
    } cases[] = {{"", 0.0f}, {"  12  ", 12.0f}, {"1 2", 12.0f}, {"- 5", -5.0f}, {"1E38", 1e38f}, {"3.7", 3.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fresh();
        host.type(c.typed);
        host.type("\r");
        EXPECT_EQ(input_number("N"), Number(c.value));
        EXPECT_EQ(row(2), "");
    }
}

TEST_F(KeyboardTest, TextItems)
{
    const struct {
        const char* typed;
        const char* item;
    } cases[] = {
        {"  Y  ", "Y"},
        {"\"  Y  \"", "  Y  "},
        {"\"a,b\"", "a,b"},
        {"\"never closed, ", "never closed, "},
        {"YES", "YES"},
        {"", ""},
        {"   ", ""},
        {"a\"b\"", "a\"b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fresh();
        host.type(c.typed);
        host.type("\r");
        EXPECT_EQ(input_text("Q"), c.item);
        EXPECT_EQ(row(2), "");
    }
}

TEST_F(KeyboardTest, TextLinesThatAreRefused)
{
    for (const char* typed : {"Y, please", "a,b", "\"Y\"X", "y,n", ","}) {
        SCOPED_TRACE(typed);
        fresh();
        host.type(typed);
        host.type("\rok\r");
        EXPECT_EQ(input_text("Q"), "ok");
        EXPECT_EQ(row(2), "?Redo from start");
        EXPECT_EQ(row(3), "Q? ok");
    }
}

TEST_F(KeyboardTest, PromptHasNoFitCheck)
{
    for (int i = 1; i < 70; ++i)
        put_char('.');
    host.type("\r");
    input_text("DO YOU WANT TO LEAVE THE PROGRAM Y/N");
    EXPECT_EQ(row(1), std::string(69, '.') + "DO YOU WANT");
    EXPECT_EQ(row(2), " TO LEAVE THE PROGRAM Y/N?");
}

TEST_F(KeyboardTest, ReadKeyReturnsOneByteWithoutEcho)
{
    host.type_extended(pc::scan::left);
    host.type("\r\x03" "b");
    EXPECT_EQ(read_key(), std::string(1, '\0'));
    EXPECT_EQ(read_key(), "\r");
    EXPECT_EQ(read_key(), "\x03");
    EXPECT_EQ(read_key(), "b");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(cursor_column(), 1);
}

TEST_F(KeyboardTest, ABreakIsReadAsThreeAndTypedKeysStayWaiting)
{
    host.type("ab");
    host.press_break();
    EXPECT_EQ(read_key(), "\x03");
    EXPECT_EQ(read_key(), "a");
    EXPECT_EQ(poll_key(), "b");
}

TEST_F(KeyboardTest, PollKey)
{
    EXPECT_EQ(poll_key(), "");
    host.type_extended(pc::scan::up);
    EXPECT_EQ(poll_key(), std::string({'\0', '\x48'}));
    host.type_extended(pc::scan::f1);
    EXPECT_EQ(poll_key(), std::string({'\0', '\x3b'}));
    host.press_break();
    EXPECT_EQ(poll_key(), "\x03");
    EXPECT_EQ(poll_key(), "");
}

TEST_F(KeyboardTest, TextOperationsFailOnWrongArguments)
{
    EXPECT_EQ(first_char_code("a"), Number(97.0f));
    EXPECT_EQ(char_text(Number(255.0f)), "\xff");
    EXPECT_EQ(left_text("abc", Number(1.0f)), "a");
    EXPECT_EQ(left_text("abc", Number(9.0f)), "abc");
    EXPECT_EQ(left_text("abc", Number(0.0f)), "");
    EXPECT_EQ(left_text("", Number(1.0f)), "");

    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        fresh();
        expect_end([&] {
            if (which == 0)
                first_char_code("");
            else if (which == 1)
                char_text(Number(256.0f));
            else
                left_text("abc", Number(-1.0f));
        });
        EXPECT_EQ(row(2).substr(0, 21), "Illegal function call");
    }
}

}  // namespace
}  // namespace mirquon
