// The two-halves 128-bit integer that the 32-bit targets scale numbers with:
// carries and borrows across the halves, shifts over the middle, products
// and quotients of the sizes the printed form and typed numbers take.
#include "console/wide_integer.h"
#include "console/powers_of_five.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <random>
#include <vector>

namespace mirquon {

// GoogleTest finds this through argument-dependent lookup, which does not look into the unnamed
// namespace below, so it has to stay outside it. The halves are printed apart because the low one
// is not padded with zeros. The stream is set back to decimal for what follows.
void PrintTo(const WideHalves& v, std::ostream* out)
{
    *out << std::hex << "{0x" << v.high() << ", 0x" << v.low() << "}" << std::dec;
}

namespace {

constexpr std::uint64_t all_ones = ~std::uint64_t{0};

enum class Op { add, subtract, multiply, divide, remainder };

// Operands and results in braces are written high half first: {1, 0} is 2^64. A plain number fills
// the low half only.
struct BinaryCase {
    const char* what;
    Op op;
    WideHalves a;
    WideHalves b;
    WideHalves expected;
};

WideHalves apply(Op op, WideHalves a, WideHalves b)
{
    switch (op) {
    case Op::add: return a + b;
    case Op::subtract: return a - b;
    case Op::multiply: return a * b;
    case Op::divide: return a / b;
    case Op::remainder: return a % b;
    }
    // Each operation returns inside the switch, so this is reached only by a value outside the
    // enumeration.
    return {};
}

TEST(WideHalves, ArithmeticAcrossTheHalves)
{
    // 5^27 is the largest power of five that fits 64 bits, and 5^55 the largest that fits 128.
    const WideHalves five_20 = 95367431640625;  // 5^20
    const WideHalves five_27 = 7450580596923828125;
    const WideHalves five_55{0xD0CF4B50CFE20765, 0xFFF4B4E3F741CF6D};
    // Results are taken modulo 2^128. (2^64 + 3) * (2^64 + 5) is 2^128 + 8 * 2^64 + 15, and
    // dropping the 2^128 leaves {8, 15}. For the remainders, 5^20 divides 5^55 exactly, so adding
    // 7 leaves 7 and the same quotient; 2^127 mod 3 is 2 and 12345 is a multiple of 3, which
    // leaves 2.
    const std::vector<BinaryCase> cases = {
        {"carry into the high half", Op::add, all_ones, 1, {1, 0}},
        {"carry out of the top wraps", Op::add, {all_ones, all_ones}, 2, 1},
        {"borrow from the high half", Op::subtract, WideHalves{1, 0}, 1, all_ones},
        {"borrow out of the top wraps", Op::subtract, 0, 1, {all_ones, all_ones}},
        {"5^27 squared", Op::multiply, five_27, five_27, {0x29C30F1029939B14, 0x6664242D97D9F649}},
        {"largest 64-bit square", Op::multiply, all_ones, all_ones, {0xFFFFFFFFFFFFFFFE, 1}},
        {"product past 128 bits wraps", Op::multiply, WideHalves{1, 3}, WideHalves{1, 5}, {8, 15}},
        {"5^55 / 5^20", Op::divide, five_55, five_20, {0x2684C, 0x2E58E9B04570F1FD}},
        {"(5^55 + 7) / 5^20", Op::divide, five_55 + 7, five_20, {0x2684C, 0x2E58E9B04570F1FD}},
        {"(5^55 + 7) % 5^20", Op::remainder, five_55 + 7, five_20, 7},
        {"2^127 + 12345 over 3", Op::divide, WideHalves{1ull << 63, 12345}, 3,
         {0x2AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAABABD}},
        {"2^127 + 12345 mod 3", Op::remainder, WideHalves{1ull << 63, 12345}, 3, 2},
        // A 56-bit significand shifted by 57 over 5^23, as typed numbers divide.
        {"typed quotient", Op::divide, {0x0001FFFFFFFFFFFF, 0xFE00000000000000}, 0x2A5A058FC295ED,
         0x0C16D9A009592896},
        {"typed remainder", Op::remainder, {0x0001FFFFFFFFFFFF, 0xFE00000000000000}, 0x2A5A058FC295ED,
         0x000FF73BE82A1F22},
        // A 24-bit significand shifted by 74 over 5^30, as the printed form divides.
        {"printed quotient", Op::divide, {0x00000002AF37BC00, 0}, {0x32, 0x7CB2734119D3B7A9}, 0x0D9C9B97},
        {"printed remainder", Op::remainder, {0x00000002AF37BC00, 0}, {0x32, 0x7CB2734119D3B7A9},
         {0x1F, 0xDCFA1C9F13EF5851}},
        {"divisor above the dividend", Op::divide, {1, 0}, {1, 1}, 0},
        {"divisor above the dividend leaves it", Op::remainder, {1, 0}, {1, 1}, {1, 0}},
    };
    for (const BinaryCase& c : cases)
        EXPECT_EQ(apply(c.op, c.a, c.b), c.expected) << c.what;
}

TEST(WideHalves, ShiftsOverTheMiddle)
{
    struct ShiftCase {
        WideHalves v;
        int left;
        WideHalves shifted_left;
        int right;
        WideHalves shifted_right;
    };
    // Both halves have their top and bottom bits set, so a bit lost or misplaced at the middle
    // shows. Shifted left by 1, the low half's top bit moves into the high half: 2 + 1 = 3, and
    // the low half becomes 6.
    const WideHalves mixed{0x8000000000000001, 0x8000000000000003};
    // Counts 0 and 64 matter most. Shifting a 64-bit integer by 64 is undefined in C++, so code
    // that moves bits across by 64 - n cannot treat them like the counts between. 127 leaves a
    // single bit at the far end.
    const std::vector<ShiftCase> cases = {
        {mixed, 0, mixed, 0, mixed},
        {mixed, 1, {0x0000000000000003, 0x0000000000000006}, 1, {0x4000000000000000, 0xC000000000000001}},
        {mixed, 63, {0xC000000000000001, 0x8000000000000000}, 63, {1, 0x0000000000000003}},
        {mixed, 64, {0x8000000000000003, 0}, 64, {0, 0x8000000000000001}},
        {mixed, 65, {0x0000000000000006, 0}, 65, {0, 0x4000000000000000}},
        {mixed, 127, {1ull << 63, 0}, 127, 1},
    };
    for (const ShiftCase& c : cases) {
        EXPECT_EQ(c.v << c.left, c.shifted_left) << "<< " << c.left;
        EXPECT_EQ(c.v >> c.right, c.shifted_right) << ">> " << c.right;
    }
}

TEST(WideHalves, OrdersByTheHighHalfFirst)
{
    // The low halves here are ordered the other way round, so comparing them first would fail.
    EXPECT_LT(WideHalves(0, all_ones), WideHalves(1, 0));
    EXPECT_LT(WideHalves(1, 0), WideHalves(1, 1));
    EXPECT_GT(WideHalves(2, 0), WideHalves(1, all_ones));
    EXPECT_NE(WideHalves(1, 0), WideHalves(0, 1));
    // Narrowing keeps the lowest bits: the 7 in the high half is dropped, and 32 bits also lose
    // the leading 1 of 0x123456789.
    EXPECT_EQ(static_cast<std::uint32_t>(WideHalves(7, 0x123456789)), 0x23456789u);
    EXPECT_EQ(static_cast<std::uint64_t>(WideHalves(7, 0x123456789)), 0x123456789u);
}

TEST(WideHalves, PowersOfFiveAreExact)
{
    // 5^n * 5^(55-n) = 5^55 and 5^55 / 5^n = 5^(55-n) for every n, so no
    // power in the table is off, whichever integer the build uses.
    const Wide top = powers_of_five[55];
    for (std::size_t n = 0; n <= 55; ++n) {
        // The comparisons are done inside EXPECT_TRUE, so they need only the == of Wide and no way
        // to print it. With n = 20 they check 5^20 * 5^35, then 5^55 / 5^20 and its zero
        // remainder.
        EXPECT_TRUE(powers_of_five[n] * powers_of_five[55 - n] == top) << n;
        EXPECT_TRUE(top / powers_of_five[n] == powers_of_five[55 - n]) << n;
        EXPECT_TRUE(top % powers_of_five[n] == 0) << n;
    }
}

#if defined(__SIZEOF_INT128__)
// Where the compiler has a 128-bit integer, the halves must agree with it.
TEST(WideHalves, AgreesWithTheBuiltInInteger)
{
    // The marker keeps pedantic builds from warning about a type that is not standard C++.
    __extension__ typedef unsigned __int128 Builtin;
    // The shift gives the high half, and the cast of the whole value keeps the low 64 bits.
    const auto halves = [](Builtin v) {
        return WideHalves(static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v));
    };
    // A fixed seed gives the same operands on each run of a build, so a failure can be repeated.
    std::mt19937_64 random(20251221);
    for (int i = 0; i < 20000; ++i) {
        // Operands of every width up to 128 bits, so that all paths are taken.
        const int a_bits = static_cast<int>(random() % 128) + 1;
        const int b_bits = static_cast<int>(random() % 128) + 1;
        // Two 64-bit draws fill 128 bits and the shift keeps the top a_bits of them. Since a_bits
        // is 1 to 128, the shift is 127 to 0 and never 128, which would be undefined.
        const Builtin a = ((Builtin{random()} << 64) | random()) >> (128 - a_bits);
        Builtin b = ((Builtin{random()} << 64) | random()) >> (128 - b_bits);
        // Narrow widths make a zero divisor likely, and division by zero is undefined for the
        // built-in integer.
        if (b == 0)
            b = 1;
        // Counts stay within 0 to 127, the range in which the built-in shift is defined.
        const int shift = static_cast<int>(random() % 128);
        // Unsigned built-in arithmetic wraps modulo 2^128, so sums, differences and products can
        // be compared even when they overflow or borrow. ASSERT stops at the first mismatch
        // instead of repeating it through the remaining rounds.
        ASSERT_EQ(halves(a) + halves(b), halves(a + b));
        ASSERT_EQ(halves(a) - halves(b), halves(a - b));
        ASSERT_EQ(halves(a) * halves(b), halves(a * b));
        // The widths in the message tell which sizes of dividend and divisor failed.
        ASSERT_EQ(halves(a) / halves(b), halves(a / b)) << a_bits << " / " << b_bits;
        ASSERT_EQ(halves(a) % halves(b), halves(a % b)) << a_bits << " % " << b_bits;
        ASSERT_EQ(halves(a) << shift, halves(a << shift));
        ASSERT_EQ(halves(a) >> shift, halves(a >> shift));
        ASSERT_EQ(halves(a) < halves(b), a < b);
    }
}
#endif

}  // namespace
}  // namespace mirquon
