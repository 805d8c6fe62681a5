// The number type's arithmetic, range rule, whole-number cuts and printed form.
// Screen layout is the screen's; reading typed numbers is typed_numbers.cpp's.
#include "console/numbers.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/powers_of_five.h"
#include "console/wide_rounding.h"
#include "console/binding.h"

// A float expression must round to binary32 at every step, never wider: on
// i386 that takes SSE2 (-msse2 -mfpmath=sse, which CMakeLists.txt adds).
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in binary32 (on i386: -msse2 -mfpmath=sse)");

namespace mirquon {

namespace {

constexpr float largest_excluded = 0x1p127f;
constexpr float smallest_kept = 0x1p-128f;

constexpr Wide power_of_five(int n) { return powers_of_five[static_cast<std::size_t>(n)]; }

// floor(log2(v)) for v > 0.
constexpr int log2_floor(Wide v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high != 0)
        return 64 + std::bit_width(high) - 1;
    return std::bit_width(static_cast<std::uint64_t>(v)) - 1;
}

// The smallest k with 2^(b-1) * 10^k >= 2^24, found by exact comparisons:
// 10^k >= 2^n is 5^k >= 2^(n-k) for k >= 0 and 2^(-n-j) >= 5^j for k = -j.
constexpr int scale_exponent_of(int b)
{
    const int n = 25 - b;
    if (n > 0) {
        int k = 1;
        while (log2_floor(power_of_five(k)) < n - k)
            ++k;
        return k;
    }
    // Largest j with 2^(-n) >= 10^j; 5^j is never a power of two for j > 0.
    int j = 0;
    while (-n - (j + 1) >= log2_floor(power_of_five(j + 1)) + 1)
        ++j;
    return -j;
}

// k for every b a finite binary32 value can have, subnormals included.
constexpr int lowest_b = -148;
constexpr auto scale_exponents = [] {
    std::array<int, 129 - lowest_b> k{};
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = scale_exponent_of(static_cast<int>(i) + lowest_b);
    return k;
}();

static_assert(scale_exponent_of(1) == 8 && scale_exponent_of(24) == 1 && scale_exponent_of(25) == 0);
static_assert(scale_exponent_of(-127) == 46 && scale_exponent_of(127) == -30);

int scale_exponent(int b) { return scale_exponents[static_cast<std::size_t>(b - lowest_b)]; }

// m * 2^e * 10^k rounded to the nearest whole number, ties to even, exactly.
std::uint64_t scaled_integer(std::uint32_t m, int e, int k)
{
    const int s = e + k;
    if (k < 0) {
        // 10^k = 2^k / 5^-k, and s > 0 whenever k < 0.
        const Wide num = Wide{m} << s;
        const Wide den = power_of_five(-k);
        Wide q = num / den;
        const Wide r2 = (num % den) * 2;
        if (r2 > den || (r2 == den && (q & 1) != 0))
            ++q;
        return static_cast<std::uint64_t>(q);
    }
    const Wide five = power_of_five(k);
    if (s >= 0)
        return static_cast<std::uint64_t>((Wide{m} * five) << s);
    // m * 5^k may need up to 148 bits: held as a * 2^64 + low.
    const Wide low_product = Wide{m} * static_cast<std::uint64_t>(five);
    const Wide a = Wide{m} * static_cast<std::uint64_t>(five >> 64) + (low_product >> 64);
    const std::uint64_t low = static_cast<std::uint64_t>(low_product);
    if ((a >> 64) == 0)
        return static_cast<std::uint64_t>(round_shift((a << 64) | low, -s, Tail::zero));
    return static_cast<std::uint64_t>(round_shift(a, -s - 64, low != 0 ? Tail::nonzero : Tail::zero));
}

}  // namespace

Number checked(float rounded)
{
    const float magnitude = std::fabs(rounded);
    if (!(magnitude < largest_excluded))
        fail(FailureCode::overflow);
    if (magnitude < smallest_kept)
        return Number();
    return Number(rounded);
}

Number operator+(Number a, Number b) { return checked(a.value() + b.value()); }

Number operator*(Number a, Number b) { return checked(a.value() * b.value()); }

Number operator/(Number a, Number b)
{
    if (b.value() == 0.0f)
        fail(FailureCode::division_by_zero);
    return checked(a.value() / b.value());
}

Number whole_part(Number x) { return Number(std::trunc(x.value())); }

std::int16_t round_to_integer(Number x)
{
    const float n = std::round(x.value());
    if (n < -32768.0f || n > 32767.0f)
        fail(FailureCode::overflow);
    return static_cast<std::int16_t>(n);
}

std::string format_number(Number x)
{
    const float v = x.value();
    // The longest text, "-1.234567E+38", has 13 bytes.
    char text[16] = {};
    std::size_t length = 0;
    text[length++] = v < 0.0f ? '-' : ' ';
    if (v == 0.0f) {
        text[length++] = '0';
        return std::string(text, length);
    }

    // |v| = m * 2^e exactly, with m of 24 bits and 2^(b-1) <= |v| < 2^b.
    int b = 0;
    const float fraction = std::frexp(std::fabs(v), &b);
    const auto m = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    const int k = scale_exponent(b);
    const std::uint64_t scaled = scaled_integer(m, b - 24, k);

    // Seven digits, rounded half up from the eighth; later digits play no part.
    const int dropped = scaled >= 100000000 ? 2 : 1;
    std::uint64_t head = dropped == 2 ? scaled / 100 : scaled / 10;
    const std::uint64_t eighth = dropped == 2 ? scaled / 10 % 10 : scaled % 10;
    if (eighth >= 5)
        ++head;
    int q = dropped - k;
    while (head % 10 == 0) {
        head /= 10;
        ++q;
    }
    char digits[8] = {};
    int n = 0;
    for (std::uint64_t rest = head; rest != 0; rest /= 10)
        ++n;
    for (int i = n - 1; i >= 0; --i, head /= 10)
        digits[i] = static_cast<char>('0' + head % 10);
    const int p = n + q;

    const auto put = [&](char c) { text[length++] = c; };
    const auto put_digits = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            put(digits[i]);
    };
    if (p <= 7 && q >= -7) {
        if (q >= 0) {
            put_digits(0, n);
            for (int i = 0; i < q; ++i)
                put('0');
        } else if (p > 0) {
            put_digits(0, p);
            put('.');
            put_digits(p, n);
        } else {
            put('.');
            for (int i = 0; i < -p; ++i)
                put('0');
            put_digits(0, n);
        }
        return std::string(text, length);
    }
    put(digits[0]);
    if (n > 1) {
        put('.');
        put_digits(1, n);
    }
    const int exponent = p - 1;
    const int shown = exponent < 0 ? -exponent : exponent;
    put('E');
    put(exponent < 0 ? '-' : '+');
    put(static_cast<char>('0' + shown / 10 % 10));
    put(static_cast<char>('0' + shown % 10));
    return std::string(text, length);
}

}  // namespace mirquon
