// The score report: the worked cases, and every reachable count against the
// exact fraction.
#include <algorithm>
#include <cstdint>
#include <tuple>

#include "console/screen.h"
#include "tests/app/quiz_fixture.h"

namespace mirquon {
namespace {

class ScoreTest : public testing::QuizTest {
protected:
    std::vector<std::string> report(int right, int answered, float position)
    {
        host = pc::MemoryHost{};
        start_up(host);
        run.right_count = Number(static_cast<float>(right));
        run.answered_count = Number(static_cast<float>(answered));
        run.position = Number(position);
        report_score(run);
        return rows_to_cursor();
    }
};

TEST_F(ScoreTest, WorkedCases)
{
    const struct {
        int right;
        int answered;
        float percent;
        const char* printed;
        const char* rating;
    } cases[] = {
        {1, 4, 25.0f, "THAT'S 25 PERCENT.", "YOU NEED MORE PRACTICE TO INCREASE YOUR SEX IQ."},
        {2, 4, 50.0f, "THAT'S 50 PERCENT.", "A LITTLE MORE PRACTICE WILL HELP YOUR SEX IQ."},
        {3, 4, 75.0f, "THAT'S 75 PERCENT.", "NOT BAD, BUT ROOM FOR IMPROVEMENT."},
        {4, 4, 100.0f, "THAT'S 100 PERCENT.", "YOUR SEX IQ IS QUITE IMPRESSIVE."},
        {1, 3, 33.333332f, "THAT'S 33 PERCENT.", "A LITTLE MORE PRACTICE WILL HELP YOUR SEX IQ."},
        {2, 3, 66.666664f, "THAT'S 66 PERCENT.", "NOT BAD, BUT ROOM FOR IMPROVEMENT."},
        {3, 3, 100.0f, "THAT'S 100 PERCENT.", "YOUR SEX IQ IS QUITE IMPRESSIVE."},
        {7, 10, 70.0f, "THAT'S 70 PERCENT.", "NOT BAD, BUT ROOM FOR IMPROVEMENT."},
        {1, 150, 0.6666667f, "THAT'S 0 PERCENT.", "YOU NEED MORE PRACTICE TO INCREASE YOUR SEX IQ."},
        {97, 97, 99.99999f, "THAT'S 99 PERCENT.", "YOUR SEX IQ IS QUITE IMPRESSIVE."},
        {69, 115, 59.999996f, "THAT'S 59 PERCENT.", "NOT BAD, BUT ROOM FOR IMPROVEMENT."},
        {97, 194, 49.999996f, "THAT'S 49 PERCENT.", "A LITTLE MORE PRACTICE WILL HELP YOUR SEX IQ."},
        {45, 90, 50.000004f, "THAT'S 50 PERCENT.", "NOT BAD, BUT ROOM FOR IMPROVEMENT."},
        {45, 180, 25.000002f, "THAT'S 25 PERCENT.", "A LITTLE MORE PRACTICE WILL HELP YOUR SEX IQ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.right << " of " << c.answered);
        const auto screen = report(c.right, c.answered, static_cast<float>(c.answered + 1));
        EXPECT_EQ(screen, (std::vector<std::string>{"", c.printed, c.rating, "", ""}));
        EXPECT_EQ(run.percent, Number(c.percent));
    }
}

TEST_F(ScoreTest, NoRightAnswerIsAShutOut)
{
    EXPECT_EQ(report(0, 5, 6.0f), (std::vector<std::string>{"A SHUT-OUT, BETTER LUCK NEXT TIME ....", "", ""}));
    // One wrong answer, then left at the second question.
    EXPECT_EQ(report(0, 1, 2.0f), (std::vector<std::string>{"A SHUT-OUT, BETTER LUCK NEXT TIME ....", "", ""}));
}

TEST_F(ScoreTest, NothingAtAllWithoutAnAnsweredQuestion)
{
    for (float position : {0.0f, 1.0f}) {
        SCOPED_TRACE(position);
        report(0, 0, position);
        EXPECT_EQ(cursor_row(), 1);
        EXPECT_EQ(row(1), "");
    }
}

enum class Band : std::uint8_t { first, second, third, fourth };

Band band_of_exact(std::int64_t right, std::int64_t answered)
{
    // 100 r / a against 25, 50 and 75, in whole numbers.
    if (100 * right <= 25 * answered)
        return Band::first;
    if (100 * right <= 50 * answered)
        return Band::second;
    if (100 * right <= 75 * answered)
        return Band::third;
    return Band::fourth;
}

Band band_of(Number percent)
{
    if (!(percent > Number(25.0f)))
        return Band::first;
    if (!(percent > Number(50.0f)))
        return Band::second;
    if (!(percent > Number(75.0f)))
        return Band::third;
    return Band::fourth;
}

TEST(ScoreArithmetic, EveryReachableCountAgainstTheExactFraction)
{
    std::vector<std::pair<int, int>> printed_lower;
    std::vector<std::pair<int, int>> rated_higher;
    for (int answered = 1; answered <= 210; ++answered) {
        for (int right = 0; right <= answered; ++right) {
            const Number percent =
                (Number(100.0f) / Number(static_cast<float>(answered))) * Number(static_cast<float>(right));
            const auto shown = static_cast<std::int64_t>(whole_part(percent).value());
            const std::int64_t exact = 100 * right / answered;
            if (shown != exact) {
                EXPECT_EQ(shown, exact - 1) << right << " of " << answered;
                printed_lower.emplace_back(right, answered);
            }
            if (right == 0)
                continue;
            const Band computed = band_of(percent);
            const Band exact_band = band_of_exact(right, answered);
            if (computed != exact_band) {
                EXPECT_EQ(static_cast<int>(computed), static_cast<int>(exact_band) + 1) << right << " of " << answered;
                rated_higher.emplace_back(right, answered);
            }
        }
    }
    const std::vector<std::pair<int, int>> expected_printed = {
        {69, 115}, {81, 135}, {97, 97}, {99, 99}, {171, 171}, {179, 179}, {111, 185}, {185, 185},
        {97, 194}, {194, 194}, {99, 198}, {198, 198},
    };
    const std::vector<std::pair<int, int>> expected_rated = {{45, 90}, {85, 170}, {45, 180}, {90, 180}, {91, 182}, {93, 186}};
    auto by_answered = [](std::vector<std::pair<int, int>> v) {
        std::sort(v.begin(), v.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
        return v;
    };
    EXPECT_EQ(by_answered(printed_lower), by_answered(expected_printed));
    EXPECT_EQ(by_answered(rated_higher), by_answered(expected_rated));
}

}  // namespace
}  // namespace mirquon
