// An independent check of format_number over the whole range: the expected
// text comes from the exact decimal expansion of each binary32 value, worked
// out here with plain decimal big numbers, not from the number code.
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace mirquon {
namespace {

// A nonnegative whole number as decimal limbs of nine digits, lowest first.
class Decimal {
public:
    explicit Decimal(std::uint64_t v)
    {
        do {
            m_limbs.push_back(static_cast<std::uint32_t>(v % base));
            v /= base;
        } while (v != 0);
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : m_limbs) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t % base);
            carry = t / base;
        }
        while (carry != 0) {
            m_limbs.push_back(static_cast<std::uint32_t>(carry % base));
            carry /= base;
        }
    }

    // Multiplies by small^count, in steps that keep each factor below 2^32.
    void multiply_power(std::uint32_t small, int count, std::uint32_t step_factor, int step)
    {
        for (; count >= step; count -= step)
            multiply(step_factor);
        for (; count > 0; --count)
            multiply(small);
    }

    std::string digits() const
    {
        std::string text = std::to_string(m_limbs.back());
        for (std::size_t i = m_limbs.size() - 1; i-- > 0;) {
            const std::string part = std::to_string(m_limbs[i]);
            text.append(9 - part.size(), '0');
            text += part;
        }
        return text;
    }

private:
    static constexpr std::uint64_t base = 1000000000;
    std::vector<std::uint32_t> m_limbs;
};

std::string power_of_two_digits(int n)
{
    Decimal d(1);
    d.multiply_power(2, n, 1u << 29, 29);
    return d.digits();
}

std::string power_of_five_digits(int n)
{
    Decimal d(1);
    d.multiply_power(5, n, 1220703125u, 13);
    return d.digits();
}

// The exact value of a binary32 magnitude: digits, with frac of them after the point.
struct Expansion {
    std::string digits;
    int frac;
};

Expansion expand(std::uint32_t significand, int exp2)
{
    Decimal d(significand);
    if (exp2 >= 0) {
        d.multiply_power(2, exp2, 1u << 29, 29);
        return {d.digits(), 0};
    }
    // m / 2^n = m * 5^n / 10^n.
    d.multiply_power(5, -exp2, 1220703125u, 13);
    return {d.digits(), -exp2};
}

// Smallest k with 10^k >= 2^n, read off the decimal digits of 2^|n|.
int smallest_power_of_ten_above(int n)
{
    if (n == 0)
        return 0;
    if (n > 0)
        return static_cast<int>(power_of_two_digits(n).size());
    // 2^n = 5^-n / 10^-n: the digits of 5^-n stand after -n - length zeros.
    return static_cast<int>(power_of_five_digits(-n).size()) + n;
}

// Adds one to a string of decimal digits; it may grow by one digit.
std::string increment(std::string digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

std::string expected_text(float x)
{
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t field = (bits >> 23) & 0xFF;
    const std::uint32_t significand = field == 0 ? (bits & 0x7FFFFF) : (bits & 0x7FFFFF) | 0x800000;
    const int exp2 = field == 0 ? -149 : static_cast<int>(field) - 150;
    const char* const sign = negative ? "-" : " ";
    if (significand == 0)
        return " 0";

    const int b = std::bit_width(significand) + exp2;  // 2^(b-1) <= |x| < 2^b
    const int k = smallest_power_of_ten_above(25 - b);

    // I: the expansion with its point moved k places right, rounded to a
    // whole number, ties to even.
    const Expansion e = expand(significand, exp2);
    std::string whole;
    const int fraction_digits = e.frac - k;
    if (fraction_digits <= 0) {
        whole = e.digits + std::string(static_cast<std::size_t>(-fraction_digits), '0');
    } else if (static_cast<std::size_t>(fraction_digits) >= e.digits.size()) {
        return "I is below 1";
    } else {
        const std::size_t cut = e.digits.size() - static_cast<std::size_t>(fraction_digits);
        whole = e.digits.substr(0, cut);
        const std::string rest = e.digits.substr(cut);
        const bool beyond_half_digit = rest.find_first_not_of('0', 1) != std::string::npos;
        const bool up = rest[0] > '5' || (rest[0] == '5' && (beyond_half_digit || (whole.back() - '0') % 2 == 1));
        if (up)
            whole = increment(whole);
    }
    if (whole.size() != 8 && whole.size() != 9)
        return "I has " + std::to_string(whole.size()) + " digits";

    // Seven digits, half up from the eighth; q is the power of ten of the last one kept.
    std::string kept = whole.substr(0, 7);
    int q = static_cast<int>(whole.size()) - 7 - k;
    if (whole[7] >= '5')
        kept = increment(kept);
    if (kept.size() == 8) {
        kept.pop_back();
        ++q;
    }
    while (kept.size() > 1 && kept.back() == '0') {
        kept.pop_back();
        ++q;
    }
    const int n = static_cast<int>(kept.size());
    const int p = n + q;
    std::string text = sign;
    if (p <= 7 && q >= -7) {
        if (q >= 0) {
            text.append(kept).append(static_cast<std::size_t>(q), '0');
        } else if (p > 0) {
            text.append(kept, 0, static_cast<std::size_t>(p)).append(1, '.').append(kept, static_cast<std::size_t>(p));
        } else {
            text.append(1, '.').append(static_cast<std::size_t>(-p), '0').append(kept);
        }
        return text;
    }
    text.append(1, kept[0]);
    if (n > 1)
        text.append(1, '.').append(kept, 1);
    const int shown = std::abs(p - 1);
    text.append(p - 1 < 0 ? "E-" : "E+");
    text.append(1, static_cast<char>('0' + shown / 10));
    text.append(1, static_cast<char>('0' + shown % 10));
    return text;
}

constexpr std::uint32_t smallest_bits = 0x00200000;  // 2^-128
constexpr std::uint32_t largest_bits = 0x7EFFFFFF;   // (1 - 2^-24) * 2^127

class FormatExactness : public ::testing::Test {
protected:
    void check(std::uint32_t bits)
    {
        const float x = std::bit_cast<float>(bits);
        ++m_checked;
        const std::string got = format_number(Number(x));
        const std::string want = expected_text(x);
        if (got != want && ++m_failures <= 20)
            ADD_FAILURE() << std::hexfloat << x << " (bits " << std::hex << bits << "): got \"" << got
                          << "\", want \"" << want << "\"";
    }

    void check_both_signs(std::uint32_t magnitude_bits)
    {
        check(magnitude_bits);
        check(magnitude_bits | 0x80000000u);
    }

    long m_checked = 0;
    long m_failures = 0;
};

TEST_F(FormatExactness, BoundariesOfEveryBinaryExponent)
{
    check_both_signs(smallest_bits);
    check_both_signs(smallest_bits + 1);
    check_both_signs(largest_bits);
    check_both_signs(largest_bits - 1);
    // |x| * 10^k lies 2.4e-9 above a half here; scaling in binary64 rounds it onto the half.
    check_both_signs(0x729c9b40);
    check_both_signs(0x7443c210);
    for (std::uint32_t field = 0; field <= 253; ++field) {
        const std::uint32_t low = field << 23;
        if (low >= smallest_bits)
            check_both_signs(low);
        for (std::uint32_t offset = 1; offset <= 3; ++offset) {
            if (low + offset >= smallest_bits)
                check_both_signs(low + offset);
            check_both_signs(low + 0x7FFFFF - offset + 1);
        }
    }
    EXPECT_EQ(m_failures, 0) << "of " << m_checked;
}

// Values next to powers of ten and to seven-digit halfway points, where the
// eighth digit decides.
TEST_F(FormatExactness, NeighboursOfDecimalBoundaries)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> seven_digits(1000000, 9999999);
    for (int exponent = -45; exponent <= 38; ++exponent) {
        std::vector<std::string> decimals = {"1E" + std::to_string(exponent), "9.9999995E" + std::to_string(exponent)};
        for (int i = 0; i < 40; ++i)
            decimals.push_back(std::to_string(seven_digits(random)) + "5E" + std::to_string(exponent - 7));
        for (const std::string& decimal : decimals) {
            const float nearest = std::strtof(decimal.c_str(), nullptr);
            const auto bits = std::bit_cast<std::uint32_t>(nearest);
            for (std::uint32_t b = bits - 2; b != bits + 3; ++b) {
                if (b >= smallest_bits && b <= largest_bits)
                    check_both_signs(b);
            }
        }
    }
    EXPECT_EQ(m_failures, 0) << "of " << m_checked;
}

TEST_F(FormatExactness, SampleAcrossTheWholeRange)
{
    std::mt19937 random(1985);
    std::uniform_int_distribution<std::uint32_t> magnitude(smallest_bits, largest_bits);
    for (int i = 0; i < 300000; ++i) {
        const std::uint32_t bits = magnitude(random) | ((random() & 1) << 31);
        check(bits);
    }
    EXPECT_EQ(m_failures, 0) << "of " << m_checked;
}

TEST(FormatWholeNumbers, EveryWholeNumberUpToTenMillionShowsItsDigits)
{
    long failures = 0;
    std::string expected = " 0";
    for (std::uint32_t i = 0; i < 10000000; ++i) {
        const std::string got = format_number(Number(static_cast<float>(i)));
        if (got != expected && ++failures <= 20)
            ADD_FAILURE() << i << " printed as \"" << got << "\"";
        // Count up in the text itself: the last digit that is not 9 goes up.
        std::size_t d = expected.size() - 1;
        for (; d > 0 && expected[d] == '9'; --d)
            expected[d] = '0';
        if (d == 0)
            expected.insert(1, 1, '1');
        else
            ++expected[d];
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(expected, " 10000000");
    EXPECT_EQ(format_number(Number(10000000.0f)), " 1E+07");
}

}  // namespace
}  // namespace mirquon
