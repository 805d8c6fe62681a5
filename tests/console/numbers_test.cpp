// The number type: rounding of each operation to 24 bits, the range rule and
// its failures, the whole-number cuts, the printed form and print_number.
#include "console/numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/screen.h"
#include "tests/support/console_fixture.h"

namespace mirquon {
namespace {

using testing::ConsoleTest;

// Neighbouring values just below 2^127 lie 2^103 apart, so half a step is 2^102. The addends
// 0x1p101f and 0x1p102f in the tests below are chosen around that half step.
constexpr float largest = 0x1.fffffep126f;  // (1 - 2^-24) * 2^127
// A subnormal in binary32, whose normal numbers end at 2^-126, yet held exactly.
constexpr float smallest = 0x1p-128f;

Number n(float v) { return Number(v); }

class NumbersTest : public ConsoleTest {
protected:
    // Runs body, which must end the program with a failure report naming message.
    template <typename Body>
    void expect_failure(Body body, const std::string& message)
    {
        // The screen is read only after the body has ended the program, because the report is
        // written on the way out.
        EXPECT_EQ(expect_end(body), pc::Ending::failure);
        const std::vector<std::string> shown = host.rows();
        const std::string report = message + " at address ";
        // rfind with position 0 matches only at the start of a row. What follows "at address " is
        // left unchecked, and the report may stand on any row.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const std::string& r) { return r.rfind(report, 0) == 0; }))
            << "no row starts with \"" << report << "\"";
    }

    // Columns count from 1, so column 76 takes 75 bytes and column 1 takes none. The cursor must
    // start at column 1.
    void go_to_column(int c)
    {
        for (int i = 1; i < c; ++i)
            put_char('x');
    }
};

struct FormatCase {
    const char* name;
    Number value;
    const char* text;
};

TEST_F(NumbersTest, FormatNumberGivesThePrintedForm)
{
    // A number that is not negative gets a space where the minus would stand, and no zero is
    // printed before the point. Up to seven digits stay fixed: 9999999 does, 10000000 turns into
    // 1E+07. Below 1 the digits after the point decide: .0000012 needs seven, while 0.00000015
    // would need eight and becomes 1.5E-07.
    const FormatCase cases[] = {
        {"0", n(0.0f), " 0"},
        {"1", n(1.0f), " 1"},
        {"12", n(12.0f), " 12"},
        {"100", n(100.0f), " 100"},
        {"210", n(210.0f), " 210"},
        {"-5", n(-5.0f), "-5"},
        {"0.5", n(0.5f), " .5"},
        {"2.5", n(2.5f), " 2.5"},
        {"-0.001", n(-0.001f), "-.001"},
        {"100/3", n(100.0f) / n(3.0f), " 33.33333"},
        {"2/3", n(2.0f) / n(3.0f), " .6666667"},
        {"100/97*97", n(100.0f) / n(97.0f) * n(97.0f), " 99.99999"},
        {"1234567.5", n(1234567.5f), " 1234568"},
        {"9999999", n(9999999.0f), " 9999999"},
        {"10000000", n(10000000.0f), " 1E+07"},
        {"12345678", n(12345678.0f), " 1.234568E+07"},
        {"0.0000001", n(0.0000001f), " .0000001"},
        {"0.0000012", n(0.0000012f), " .0000012"},
        {"0.00000015", n(0.00000015f), " 1.5E-07"},
        {"0.00000001", n(0.00000001f), " 1E-08"},
        {"-0.0000000001", n(-0.0000000001f), "-1E-10"},
        {"largest", n(largest), " 1.701412E+38"},
        {"-largest", n(-largest), "-1.701412E+38"},
        {"smallest", n(smallest), " 2.938736E-39"},
        {"whole part of -0.75", whole_part(n(-0.75f)), " 0"},
        {"negative zero", n(-0.0f), " 0"},
        // Seven digits with p = 7 stay fixed; the eighth digit rounds half up.
        {"99999.996 carries into 100000", n(99999.99609375f), " 100000"},
        {"999999.94", n(999999.94f), " 999999.9"},
        {"seven digits after the point", n(0.1234567f), " .1234567"},
        {"exponent with seven digits", n(1.234567e-8f), " 1.234567E-08"},
        {"16777216 has k = 0", n(16777216.0f), " 1.677722E+07"},
        {"2^23 - 0.5", n(8388607.5f), " 8388608"},
        {"a power of ten", n(1e20f), " 1E+20"},
        {"exponent below -9", n(-3e-12f), "-3E-12"},
        // I is 62038204.5000000024: only exact scaling sees the eighth digit 5.
        {"scaled just above a half", n(0x1.39368p+102f), " 6.203821E+30"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_number(c.value), c.text);
    }
}

struct ScoreCase {
    float right;
    float answered;
    float percent;
    const char* printed;
};

// The score report's two rounded steps: 100 / answered, then times right.
TEST_F(NumbersTest, PercentageIsRoundedAfterEachStep)
{
    const ScoreCase cases[] = {
        {3.0f, 3.0f, 100.0f, " 100"},
        {97.0f, 97.0f, 99.99999237060547f, " 99.99999"},
        {45.0f, 90.0f, 50.000004f, " 50"},
        {45.0f, 180.0f, 25.000002f, " 25"},
        {11.0f, 22.0f, 50.0f, " 50"},
        {161.0f, 161.0f, 100.0f, " 100"},
        {69.0f, 115.0f, 59.999996f, " 60"},
        {97.0f, 194.0f, 49.999996f, " 50"},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.right << " of " << c.answered);
        // The division must come first. 100 / 97 is rounded before the product, which then lands
        // one step of 2^-17 below 100; multiplying first would give exactly 100 for 97 of 97.
        const Number percent = n(100.0f) / n(c.answered) * n(c.right);
        // This comparison is exact, so a result one step off fails even where the seven printed
        // digits would agree.
        EXPECT_EQ(percent.value(), c.percent);
        EXPECT_EQ(format_number(percent), c.printed);
    }
    // The score's rating bands depend on these lying above 50 and 25.
    EXPECT_GT(n(100.0f) / n(90.0f) * n(45.0f), n(50.0f));
    EXPECT_GT(n(100.0f) / n(180.0f) * n(45.0f), n(25.0f));
    // A full 97 of 97 is cut to 99, not 100, because the cut sees the value just below 100.
    EXPECT_EQ(whole_part(n(100.0f) / n(97.0f) * n(97.0f)), n(99.0f));
}

TEST_F(NumbersTest, RangeRuleAfterEachOperation)
{
    // Both addends are under half a step of 2^102, so the sum rounds back to largest and no
    // overflow is reported.
    EXPECT_EQ(n(largest) + n(1.0f), n(largest));
    EXPECT_EQ(n(largest) + n(0x1p101f), n(largest));
    // Binary32 could still hold 2^-129, so the zero here comes from the number type's own lower
    // limit and not from float underflow.
    EXPECT_EQ(n(smallest) * n(0.5f), n(0.0f));
    EXPECT_EQ(n(smallest) / n(2.0f), n(0.0f));
    // 2^-127 halved is exactly 2^-128, the last magnitude that is kept.
    EXPECT_EQ(n(0x1p-127f) * n(0.5f), n(smallest));
    EXPECT_EQ(n(smallest) + n(0.0f), n(smallest));
    // Three quarters of smallest becomes 0; it is not rounded up to smallest.
    EXPECT_EQ(n(-smallest) * n(0.75f), n(0.0f));

    // Plain float arithmetic gives -0 here. Since -0 == 0, an equality check would not notice it,
    // so the sign bit is tested.
    const Number negative_zero = n(-1.0f) * n(0.0f);
    EXPECT_FALSE(std::signbit(negative_zero.value()));
    EXPECT_FALSE(std::signbit((n(-0.5f) * n(smallest)).value()));
    EXPECT_FALSE(std::signbit((n(-2.0f) + n(2.0f)).value()));
    EXPECT_TRUE(n(0.0f).zero_or_negative());
    EXPECT_TRUE(n(-smallest).zero_or_negative());
    EXPECT_FALSE(n(smallest).zero_or_negative());
}

TEST_F(NumbersTest, LargestPlusItselfOverflows)
{
    // The sum is the largest finite binary32 number, not infinity. The failure must therefore come
    // from the limit at 2^127, and a check for infinity would miss it.
    expect_failure([] { (void)(n(largest) + n(largest)); }, "Overflow");
}

// The exact sum is below 2^127, but it rounds (to even) onto 2^127.
TEST_F(NumbersTest, SumRoundingOntoTwoToThe127Overflows)
{
    // The exact sum is 2^127 - 2^102, halfway between largest and 2^127. The significand of
    // largest is odd, so the tie goes up.
    expect_failure([] { (void)(n(largest) + n(0x1p102f)); }, "Overflow");
}

TEST_F(NumbersTest, ProductAndQuotientOverflow)
{
    expect_failure([] { (void)(n(-largest) * n(2.0f)); }, "Overflow");
    // The first body has ended the program, so the fixture is set up afresh before another one
    // runs.
    SetUp();
    expect_failure([] { (void)(n(1e38f) / n(0.5f)); }, "Overflow");
}

TEST_F(NumbersTest, DivisionByZeroFails)
{
    expect_failure([] { (void)(n(1.0f) / n(0.0f)); }, "Division by zero");
    SetUp();
    // A zero dividend makes no difference: 0 / 0 gives the same report as 1 / 0.
    expect_failure([] { (void)(n(0.0f) / n(0.0f)); }, "Division by zero");
}

struct WholeCase {
    float x;
    float whole;
};

TEST_F(NumbersTest, WholePartCutsTowardZero)
{
    // 8388607.5 is the last value below 2^23 and still has a half to cut. From 2^23 on there are
    // no fraction bits, so 16777216 and -1e30 come back unchanged.
    const WholeCase cases[] = {
        {66.666664f, 66.0f}, {99.99999f, 99.0f},   {0.75f, 0.0f},
        {-2.5f, -2.0f},      {-0.75f, 0.0f},       {8388607.5f, 8388607.0f},
        {16777216.0f, 16777216.0f}, {-1e30f, -1e30f}, {smallest, 0.0f},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.x);
        const Number w = whole_part(n(c.x));
        EXPECT_EQ(w.value(), c.whole);
        // -0.75 must give plain 0. The equality above would accept -0 as well.
        EXPECT_FALSE(std::signbit(w.value()) && w.value() == 0.0f);
    }
}

struct RoundCase {
    float x;
    int rounded;
};

TEST_F(NumbersTest, RoundToIntegerTakesHalvesAwayFromZero)
{
    // 0.49999997 is the float just below a half. Adding 0.5 to it in 24 bits gives 1, so rounding
    // by add and cut would fail this row.
    const RoundCase cases[] = {
        {0.5f, 1},          {2.5f, 3},           {3.5f, 4},         {-2.5f, -3},
        {0.49999997f, 0},   {-0.49999997f, 0},   {32767.496f, 32767}, {-32768.398f, -32768},
        {1.4999999f, 1},    {0.0f, 0},           {-32767.5f, -32768},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(round_to_integer(n(c.x)), c.rounded);
    }
}

TEST_F(NumbersTest, RoundToIntegerOutsideSixteenBitsOverflows)
{
    // The limit applies after rounding: 32767.5 becomes 32768 and -32768.5 becomes -32769, each
    // one outside the range, while -32767.5 in the table above still fits as -32768.
    for (const float x : {32767.5f, -32768.5f, 1e10f}) {
        SCOPED_TRACE(x);
        SetUp();
        expect_failure([x] { (void)round_to_integer(n(x)); }, "Overflow");
    }
}

TEST_F(NumbersTest, PrintNumberFitsTheNumberAndItsSpace)
{
    // " 210" and the space after it take five columns, 76 to 80, an exact fit. From column 77 only
    // four are left, so the whole item moves to the next row.
    go_to_column(76);
    print_number(n(210.0f));
    // The printed space in column 80 is not in the expected text, as row() gives a row without its
    // trailing blanks.
    EXPECT_EQ(row(1), std::string(75, 'x') + " 210");
    // The space went into column 80, so the cursor is on the next row.
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_column(), 1);

    SetUp();
    go_to_column(77);
    print_number(n(210.0f));
    EXPECT_EQ(row(1), std::string(76, 'x'));
    EXPECT_EQ(row(2), " 210");
    EXPECT_EQ(cursor_column(), 6);
}

TEST_F(NumbersTest, PrintNumberSitsBetweenTexts)
{
    print_text("RIGHT OUT OF ");
    print_number(n(3.0f));
    print_text("QUESTIONS.");
    // Of the two spaces before the 3, one ends the text and one is the number's sign place. The
    // space after the 3 is the one print_number adds.
    EXPECT_EQ(row(1), "RIGHT OUT OF  3 QUESTIONS.");

    SetUp();
    print_number(n(-0.5f));
    print_number(n(1e-20f));
    EXPECT_EQ(row(1), "-.5  1E-20");
}

}  // namespace
}  // namespace mirquon
