// The number item of a typed line: its grammar, where it ends, and the value
// the m x 10^e scheme gives, overflow included.
#include "console/typed_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mirquon {
namespace {

enum class Read { value, overflow };

struct ItemCase {
    const char* line;
    Read read;
    float value;
    // What follows the item once blanks are skipped.
    const char* rest;
};

std::string rest_after(std::string_view line, std::size_t pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\n'))
        ++pos;
    return std::string(line.substr(pos));
}

void check_items(const ItemCase* first, const ItemCase* last)
{
    for (const ItemCase* c = first; c != last; ++c) {
        SCOPED_TRACE(::testing::Message() << "line \"" << c->line << "\"");
        const std::string_view line = c->line;
        std::size_t pos = 0;
        const std::optional<Number> item = read_number_item(line, pos);
        ASSERT_LE(pos, line.size());
        EXPECT_EQ(rest_after(line, pos), c->rest);
        if (c->read == Read::overflow) {
            EXPECT_FALSE(item.has_value());
            continue;
        }
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->value(), c->value) << std::hexfloat << item->value() << " wanted " << c->value;
        EXPECT_FALSE(std::signbit(item->value()) && item->value() == 0.0f);
    }
}

TEST(ReadNumberItem, DecimalForms)
{
    const ItemCase cases[] = {
        {"12", Read::value, 12.0f, ""},
        {"  12  ", Read::value, 12.0f, ""},
        {"1 2", Read::value, 12.0f, ""},
        {"- 5", Read::value, -5.0f, ""},
        {"1\t2\n3", Read::value, 123.0f, ""},
        {"3.7", Read::value, 3.7f, ""},
        {".5", Read::value, 0.5f, ""},
        {"5.", Read::value, 5.0f, ""},
        {"1e2", Read::value, 100.0f, ""},
        {"1D2", Read::value, 100.0f, ""},
        {"1 E - 2", Read::value, 0.01f, ""},
        {"1E+2", Read::value, 100.0f, ""},
        {"2.5E", Read::value, 2.5f, ""},
        {"12%", Read::value, 12.0f, ""},
        {"12!", Read::value, 12.0f, ""},
        {"12#", Read::value, 12.0f, ""},
        {"+5", Read::value, 5.0f, ""},
        {"-0", Read::value, 0.0f, ""},
        {"", Read::value, 0.0f, ""},
        {"   ", Read::value, 0.0f, ""},
        {"+", Read::value, 0.0f, ""},
        {"-", Read::value, 0.0f, ""},
        {"E", Read::value, 0.0f, ""},
        {"e5", Read::value, 0.0f, ""},
        {".", Read::value, 0.0f, ""},
        {"0000000000000000000000000000001", Read::value, 1.0f, ""},
    };
    check_items(std::begin(cases), std::end(cases));
}

TEST(ReadNumberItem, TheItemEndsAtTheFirstByteThatCannotContinueIt)
{
    const ItemCase cases[] = {
        {"1.2.3", Read::value, 1.2f, ".3"},
        {"12abc", Read::value, 12.0f, "abc"},
        {"1,2", Read::value, 1.0f, ",2"},
        {"5 ,", Read::value, 5.0f, ","},
        {"$5", Read::value, 0.0f, "$5"},
        {"\"5\"", Read::value, 0.0f, "\"5\""},
        {"12%3", Read::value, 12.0f, "3"},
        {"1E5%", Read::value, 100000.0f, "%"},
        {"1E5.5", Read::value, 100000.0f, ".5"},
        {"1%E5", Read::value, 1.0f, "E5"},
        {"--5", Read::value, 0.0f, "-5"},
        {"-&H5", Read::value, 0.0f, "&H5"},
    };
    check_items(std::begin(cases), std::end(cases));
}

TEST(ReadNumberItem, HexadecimalAndOctalAreSigned16Bit)
{
    const ItemCase cases[] = {
        {"&h1f", Read::value, 31.0f, ""},
        {"& H 1 F", Read::value, 31.0f, ""},
        {"&HFFFF", Read::value, -1.0f, ""},
        {"&H8000", Read::value, -32768.0f, ""},
        {"&H7FFF", Read::value, 32767.0f, ""},
        {"&H0000FFFF", Read::value, -1.0f, ""},
        {"&H10000", Read::overflow, 0.0f, ""},
        {"&O177777", Read::value, -1.0f, ""},
        {"&o17", Read::value, 15.0f, ""},
        {"&17", Read::value, 15.0f, ""},
        {"&200000", Read::overflow, 0.0f, ""},
        {"&", Read::value, 0.0f, ""},
        {"&H", Read::value, 0.0f, ""},
        {"&8", Read::value, 0.0f, "8"},
        {"&HFG", Read::value, 15.0f, "G"},
        {"&H1.5", Read::value, 1.0f, ".5"},
    };
    check_items(std::begin(cases), std::end(cases));
}

TEST(ReadNumberItem, RangeLimits)
{
    const ItemCase cases[] = {
        {"1E38", Read::value, 1e38f, ""},
        {"1.7E38", Read::value, 1.7e38f, ""},
        {"-1E38", Read::value, -1e38f, ""},
        {"1.701411E38", Read::value, 0x1.fffffp126f, ""},
        {"1.701412E38", Read::overflow, 0.0f, ""},
        {"2E38", Read::overflow, 0.0f, ""},
        {"-2E38", Read::overflow, 0.0f, ""},
        {"1E39", Read::overflow, 0.0f, ""},
        // e above 38 overflows whatever m is; e counts the point's digits.
        {"0E39", Read::overflow, 0.0f, ""},
        {"E39", Read::overflow, 0.0f, ""},
        {"0.000E39", Read::value, 0.0f, ""},
        {"100000000000000000000E18", Read::value, 1e38f, ""},
        {"100000000000000000000E19", Read::overflow, 0.0f, ""},
        {"1E-45", Read::value, 0.0f, ""},
        {"2.9E-39", Read::value, 0.0f, ""},
        {"2.938736E-39", Read::value, 0x1p-128f, ""},
        // e below -55 gives 0 even where m x 10^e would be in range.
        {"1000000000000000000E-56", Read::value, 0.0f, ""},
        {"1000000000000000000E-55", Read::value, 0x1.1039d4p-123f, ""},
        // The exponent's digits count up to 32767 and no further.
        {"1E-99999", Read::value, 0.0f, ""},
        {"0E99999", Read::overflow, 0.0f, ""},
        {"1E0000000000000000000002", Read::value, 100.0f, ""},
    };
    check_items(std::begin(cases), std::end(cases));
}

// Where the scheme's value is not simply the nearest binary32 number.
TEST(ReadNumberItem, ConversionPaths)
{
    const ItemCase cases[] = {
        {"16777217", Read::value, 16777216.0f, ""},
        {"99999999", Read::value, 100000000.0f, ""},
        // 6 times the binary32 number nearest to 10^35: one above the nearest to 6E35.
        {"6E35", Read::value, 0x1.ce3924p+118f, ""},
        // 10^44 taken as a 24-bit value, then one division.
        {"1234567E-44", Read::value, 0x1.0cdd68p-126f, ""},
        // 2^60 + 2^36 + 1: to 56 bits it is the halfway point, which goes to even.
        {"1152921573326323713", Read::value, 0x1p60f, ""},
        // m stops at 10^19; the eleven digits before the point raise e.
        {"1000000000000000000000000000000", Read::value, 1e30f, ""},
        {"123456789012345678901234", Read::value, 0x1.a249b2p+76f, ""},
        // Digits after the point that m cannot take are dropped.
        {"0.12345678901234567890123", Read::value, 0x1.f9add4p-4f, ""},
        {"-1234567.8", Read::value, -1234567.75f, ""},
    };
    check_items(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace mirquon
