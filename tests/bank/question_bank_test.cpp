// The bank's reader on small stored lines: items, records, rewinding and the
// two failures. The shipped content has tests of its own.
#include "bank/question_bank.h"

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/console_fixture.h"

namespace mirquon {
namespace {

using testing::ConsoleTest;

struct ReaderCase {
    const char* name;
    std::vector<std::string_view> lines;
    std::vector<std::string> items;
};

// Lines and every item they yield, in order.
const std::vector<ReaderCase> reader_cases = {
    {"quoted item keeps blanks and commas", {" A,\"  X, Y  \"  "}, {"A", "  X, Y  "}},
    {"quoted item without closing quote ends at the line's end",
     {"\" A.  ONE, TWO  ", "NEXT"},
     {" A.  ONE, TWO  ", "NEXT"}},
    {"empty quoted item", {"\"\",X"}, {"", "X"}},
    {"unquoted item keeps inner quotes and loses blanks before and spaces after",
     {"   SO \"CALLED\" WORD   "},
     {"SO \"CALLED\" WORD"}},
    {"unquoted item keeps its inner run of blanks", {" C,12.  ONE    TWO"}, {"C", "12.  ONE    TWO"}},
    {"letter, comma, blanks and comma give three items", {"A,   ,"}, {"A", "", ""}},
    {"comma at the end of a line, then the next line", {"A,", "B"}, {"A", "", "B"}},
    {"empty line and line of blanks give one empty item each", {"", "  \t \n ", "X"}, {"", "", "X"}},
    {"tab before an item is dropped, tab at its end stays", {"\tONE\t,\tTWO\t  "}, {"ONE\t", "TWO\t"}},
    {"line feed is a blank", {"\nA,\n B"}, {"A", "B"}},
    {"closing quote followed by blanks, then comma or line end",
     {"\"ONE\"  \t,\"TWO\"   "},
     {"ONE", "TWO"}},
};

TEST(QuestionBankReaderTest, SplitsLinesIntoItems)
{
    for (const ReaderCase& c : reader_cases) {
        SCOPED_TRACE(c.name);
        QuestionBank bank(c.lines);
        bank.rewind();
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i + 1));
            EXPECT_EQ(bank.read_item(), c.items[i]);
        }
        // Nothing left over: the next read would be past the last line.
        EXPECT_EQ(bank.read_line_index(), c.lines.size());
    }
}

const std::vector<std::string_view> two_records = {
    " B,\"1. ONE, FIRST\"", "        A.  ONE A", "        B.  ONE B", "        C.  ONE C",
    " C,2. TWO",            "        A.  TWO A", "        B.  TWO B", "        C.  TWO C",
};

TEST(QuestionBankReaderTest, ReadsRecordsInOrderAfterRewind)
{
    QuestionBank bank(two_records);
    bank.rewind();
    const QuestionRecord first = bank.next_record();
    EXPECT_EQ(first.answer_letter, "B");
    EXPECT_EQ(first.question_text, "1. ONE, FIRST");
    EXPECT_EQ(first.choice_1, "A.  ONE A");
    EXPECT_EQ(first.choice_2, "B.  ONE B");
    EXPECT_EQ(first.choice_3, "C.  ONE C");
    const QuestionRecord second = bank.next_record();
    EXPECT_EQ(second.answer_letter, "C");
    EXPECT_EQ(second.question_text, "2. TWO");
    EXPECT_EQ(second.choice_3, "C.  TWO C");
    EXPECT_EQ(bank.read_line_index(), two_records.size());
}

TEST(QuestionBankReaderTest, ReadWithNoRewindSinceStartRewindsFirst)
{
    QuestionBank bank(two_records);
    EXPECT_FALSE(bank.rewound());
    EXPECT_EQ(bank.next_record().question_text, "1. ONE, FIRST");
    EXPECT_TRUE(bank.rewound());
}

TEST(QuestionBankReaderTest, RewindInTheMiddleStartsOverAtRecordOne)
{
    QuestionBank bank(two_records);
    bank.rewind();
    bank.next_record();
    EXPECT_EQ(bank.read_item(), "C");
    EXPECT_EQ(bank.read_item(), "2. TWO");
    bank.rewind();
    EXPECT_EQ(bank.read_line_index(), 0u);
    EXPECT_EQ(bank.read_byte_index(), 0u);
    const QuestionRecord again = bank.next_record();
    EXPECT_EQ(again.answer_letter, "B");
    EXPECT_EQ(again.question_text, "1. ONE, FIRST");
    EXPECT_EQ(again.choice_3, "C.  ONE C");
}

// Failures end the program; the report stays on the screen.
class QuestionBankFailureTest : public ConsoleTest {
protected:
    bool screen_shows(std::string_view text) const
    {
        for (const std::string& r : host.rows())
            if (r.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(QuestionBankFailureTest, TextAfterAClosingQuoteIsASyntaxError)
{
    struct SyntaxCase {
        std::vector<std::string_view> lines;
        int good_items;  // read before the bad one
    };
    const std::vector<SyntaxCase> cases = {
        {{"\"ONE\" TWO"}, 0},
        {{"A,\"ONE\"X"}, 1},
        {{"\"ONE\"  \"TWO\""}, 0},
        {{"A", "\"ONE\"\t.,B"}, 1},
    };
    for (const SyntaxCase& c : cases) {
        SCOPED_TRACE(c.lines.back());
        start_up(host);
        QuestionBank bank(c.lines);
        bank.rewind();
        for (int i = 0; i < c.good_items; ++i)
            bank.read_item();
        EXPECT_THROW(bank.read_item(), pc::ProgramEnded);
        EXPECT_TRUE(screen_shows("Syntax error at address "));
    }
}

TEST_F(QuestionBankFailureTest, ReadPastTheLastLineIsOutOfData)
{
    const std::vector<std::string_view> lines = {"A,B"};
    QuestionBank bank(lines);
    bank.rewind();
    EXPECT_EQ(bank.read_item(), "A");
    EXPECT_EQ(bank.read_item(), "B");
    EXPECT_THROW(bank.read_item(), pc::ProgramEnded);
    EXPECT_TRUE(screen_shows("Out of DATA at address "));
}

TEST_F(QuestionBankFailureTest, TheShippedBankRunsOutAfter210Records)
{
    QuestionBank bank;
    bank.rewind();
    for (int r = 1; r <= 210; ++r)
        bank.next_record();
    EXPECT_FALSE(screen_shows("at address"));
    EXPECT_THROW(bank.next_record(), pc::ProgramEnded);
    EXPECT_TRUE(screen_shows("Out of DATA at address "));
    EXPECT_FALSE(screen_shows("Syntax error"));
}

}  // namespace
}  // namespace mirquon
