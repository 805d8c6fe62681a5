// Every shipped record shown through the console as the question loop shows
// it in a run started at 1, checked on the screen's cells.
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "console/numbers.h"
#include "console/screen.h"
#include "tests/support/console_fixture.h"

namespace mirquon {
namespace {

using testing::ConsoleTest;

constexpr int last_column = 80;

// The question loop's choice column from position + start number, start 1.
int choice_column(int record)
{
    const int sum = record + 1;
    if (sum < 10)
        return 4;
    return sum < 100 ? 6 : 7;
}

std::vector<std::string> words_of(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

class BankLayoutTest : public ConsoleTest {
protected:
    // The rows one print_line wrote: from first to the cursor's row, exclusive.
    struct Block {
        int first = 0;
        int end = 0;
    };

    bool blank(int row, int column) const { return host.video().cell(row, column).ch == ' '; }

    // Column of the first non-blank cell of a row; 0 when the row is empty.
    int first_filled(int row) const
    {
        for (int column = 1; column <= last_column; ++column)
            if (!blank(row, column))
                return column;
        return 0;
    }

    // The words as they read on the screen, a row's end counting as a break.
    std::vector<std::string> screen_words(const Block& block) const
    {
        std::string cells;
        for (int row = block.first; row < block.end; ++row) {
            for (int column = 1; column <= last_column; ++column)
                cells += static_cast<char>(host.video().cell(row, column).ch);
            cells += '\n';
        }
        return words_of(cells);
    }

    Block print_at(std::string_view text, int column)
    {
        Block block;
        block.first = cursor_row();
        if (column > 1)
            tab_to(Number(static_cast<float>(column)));
        print_line(text);
        block.end = cursor_row();
        return block;
    }

    // Whole words on every row, no row left empty, continuation rows starting
    // at continuation_column.
    void check_block(const Block& block, std::string_view text, int continuation_column) const
    {
        ASSERT_LT(block.first, block.end);
        EXPECT_EQ(screen_words(block), words_of(text)) << "a word is split across rows";
        for (int row = block.first; row < block.end; ++row) {
            SCOPED_TRACE("row " + std::to_string(row - block.first + 1) + " of the text");
            EXPECT_NE(first_filled(row), 0) << "an empty row";
            if (row > block.first) {
                EXPECT_EQ(first_filled(row), continuation_column);
            }
        }
    }
};

TEST_F(BankLayoutTest, EveryRecordLooksWholeAtItsChoiceColumn)
{
    QuestionBank bank;
    bank.rewind();
    for (int r = 1; r <= 210; ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        const QuestionRecord record = bank.next_record();
        const int column = choice_column(r);
        clear_screen();

        {
            SCOPED_TRACE(record.question_text);
            const Block block = print_at(record.question_text, 1);
            EXPECT_EQ(first_filled(block.first), 1) << "the number starts the row";
            EXPECT_TRUE(blank(block.first, column - 1) && !blank(block.first, column))
                << "the first word stands at the choice column";
            check_block(block, record.question_text, column);
        }

        const std::string* choices[3] = {&record.choice_1, &record.choice_2, &record.choice_3};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(*choices[i]);
            const Block block = print_at(*choices[i], column);
            EXPECT_EQ(first_filled(block.first), column) << "the label stands at the choice column";
            EXPECT_EQ(host.video().cell(block.first, column).ch, 'A' + i);
            EXPECT_EQ(host.video().cell(block.first, column + 1).ch, '.');
            check_block(block, *choices[i], column + 4);
        }
    }
}

}  // namespace
}  // namespace mirquon
