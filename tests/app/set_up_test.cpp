// Run set-up: the minimum of three, the range warning and the resets.
#include "tests/app/quiz_fixture.h"

namespace mirquon {
namespace {

class SetUpTest : public testing::QuizTest {
protected:
    std::vector<std::string> set_up(const std::string& count, const std::string& start)
    {
        host = pc::MemoryHost{};
        start_up(host);
        host.type(count + "\r" + start + "\r");
        QuestionBank bank = fixture.bank();
        set_up_run(run, bank);
        return rows_to_cursor();
    }
    testing::FixtureBank fixture{3, "ABC"};
};

TEST_F(SetUpTest, CountsBelowThreeBecomeThree)
{
    for (const char* typed : {"2", "0", "-5", "2.999"}) {
        SCOPED_TRACE(typed);
        const auto screen = set_up(typed, "1");
        EXPECT_EQ(screen[2], "THAT'S NOT ENOUGH. LET'S DO 3.");
        EXPECT_EQ(video().cell(3, 31).ch, ' ');
        EXPECT_EQ(run.question_count, Number(3.0f));
    }
    EXPECT_EQ(set_up("3", "1").size(), 6u);
    EXPECT_EQ(set_up("3.5", "1").size(), 6u);
    EXPECT_EQ(run.question_count, Number(3.5f));
}

TEST_F(SetUpTest, TheDialogueWithBothMessages)
{
    const std::vector<std::string> expected = {
        "",
        "HOW MANY QUESTIONS SHALL I DO? 2",
        "THAT'S NOT ENOUGH. LET'S DO 3.",
        "",
        "WHICH QUESTION NUMBER SHALL WE START WITH? 209",
        "QUESTION NUMBER OUT OF RANGE. THERE ARE 210  QUESTIONS",
        "LET'S DO TO MAXIMUM",
        "",
        "",
    };
    EXPECT_EQ(set_up("2", "209"), expected);
}

TEST_F(SetUpTest, RangeWarningComesOnlyPastTheBank)
{
    const struct {
        const char* count;
        const char* start;
        bool warning;
        float end_number;
    } cases[] = {
        {"3", "208", false, 211.0f},          {"3.0000002", "208", false, 211.0f}, {"3", "209", true, 212.0f},
        {"3", "300", true, 303.0f},           {"1000", "1", true, 1001.0f},        {"1E38", "-1E38", false, 0.0f},
        {"5", "0", false, 5.0f},              {"3", "-20", false, -17.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " from " << c.start);
        const auto screen = set_up(c.count, c.start);
        EXPECT_EQ(screen.size(), c.warning ? 8u : 6u);
        EXPECT_EQ(run.end_number, Number(c.end_number));
        EXPECT_EQ(run.bank_limit, Number(210.0f));
    }
}

TEST_F(SetUpTest, TooLargeASumEndsWithTheOverflowReport)
{
    host.type("1E38\r1E38\r");
    QuestionBank bank = fixture.bank();
    EXPECT_EQ(expect_end([&] { set_up_run(run, bank); }), pc::Ending::failure);
    EXPECT_EQ(row(4), "WHICH QUESTION NUMBER SHALL WE START WITH? 1E38");
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6).substr(0, 20), "Overflow at address ");
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(cursor_row(), 8);
}

TEST_F(SetUpTest, ResetsEveryCounterAndRewindsTheBank)
{
    QuestionBank bank = fixture.bank();
    bank.next_record();
    run.answered_count = run.right_count = run.position = run.records_read = run.percent = Number(9.0f);
    run.percent_per_answer = run.skip_index = run.short_pause = run.long_pause = Number(9.0f);
    host.type("4\r2\r");
    set_up_run(run, bank);
    for (Number n : {run.answered_count, run.right_count, run.position, run.records_read, run.percent,
                     run.percent_per_answer, run.skip_index, run.short_pause, run.long_pause})
        EXPECT_EQ(n, Number());
    EXPECT_EQ(bank.next_record().question_text, "1. QUESTION 1");
}

}  // namespace
}  // namespace mirquon
