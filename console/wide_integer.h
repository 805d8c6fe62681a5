// The unsigned 128-bit integer that exact decimal scaling works in: the
// compiler's own where it has one, two 64-bit halves where it has none
// (the 32-bit targets), with the same wrapping arithmetic either way.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

namespace mirquon {

// Unsigned 128-bit arithmetic on two 64-bit halves. Shift counts are 0 to
// 127 and divisors nonzero, as for the built-in type.
class WideHalves {
public:
    constexpr WideHalves() = default;
    // Implicit, so that a 64-bit value mixes with a wide one as integers do.
    constexpr WideHalves(std::uint64_t low) : m_low(low) {}
    constexpr WideHalves(std::uint64_t high, std::uint64_t low) : m_high(high), m_low(low) {}

    constexpr std::uint64_t high() const { return m_high; }
    constexpr std::uint64_t low() const { return m_low; }

    // The low bits, as a cast of the built-in type gives them.
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    explicit constexpr operator T() const { return static_cast<T>(m_low); }

    friend constexpr bool operator==(const WideHalves&, const WideHalves&) = default;
    // The high half first, so that the members' order is the numbers' order.
    friend constexpr std::strong_ordering operator<=>(const WideHalves&, const WideHalves&) = default;

    friend constexpr WideHalves operator+(WideHalves a, WideHalves b)
    {
        const std::uint64_t low = a.m_low + b.m_low;
        return {a.m_high + b.m_high + (low < a.m_low ? 1 : 0), low};
    }
    friend constexpr WideHalves operator-(WideHalves a, WideHalves b)
    {
        return {a.m_high - b.m_high - (a.m_low < b.m_low ? 1 : 0), a.m_low - b.m_low};
    }
    friend constexpr WideHalves operator*(WideHalves a, WideHalves b)
    {
        WideHalves p = multiply(a.m_low, b.m_low);
        p.m_high += a.m_low * b.m_high + a.m_high * b.m_low;
        return p;
    }
    friend constexpr WideHalves operator/(WideHalves a, WideHalves b) { return divide(a, b); }
    friend constexpr WideHalves operator%(WideHalves a, WideHalves b)
    {
        WideHalves remainder;
        divide(a, b, &remainder);
        return remainder;
    }

    friend constexpr WideHalves operator&(WideHalves a, WideHalves b) { return {a.m_high & b.m_high, a.m_low & b.m_low}; }
    friend constexpr WideHalves operator|(WideHalves a, WideHalves b) { return {a.m_high | b.m_high, a.m_low | b.m_low}; }
    friend constexpr WideHalves operator<<(WideHalves a, int shift)
    {
        if (shift == 0)
            return a;
        if (shift >= 64)
            return {a.m_low << (shift - 64), 0};
        return {(a.m_high << shift) | (a.m_low >> (64 - shift)), a.m_low << shift};
    }
    friend constexpr WideHalves operator>>(WideHalves a, int shift)
    {
        if (shift == 0)
            return a;
        if (shift >= 64)
            return {0, a.m_high >> (shift - 64)};
        return {a.m_high >> shift, (a.m_low >> shift) | (a.m_high << (64 - shift))};
    }

    constexpr WideHalves& operator++() { return *this = *this + 1; }
    constexpr WideHalves& operator>>=(int shift) { return *this = *this >> shift; }
    constexpr WideHalves& operator<<=(int shift) { return *this = *this << shift; }

private:
    // The full product of two 64-bit values, from four of 32 by 32 bits.
    static constexpr WideHalves multiply(std::uint64_t a, std::uint64_t b)
    {
        const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
        const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
    }

    static constexpr int bit_length(WideHalves v)
    {
        return v.m_high != 0 ? 64 + std::bit_width(v.m_high) : std::bit_width(v.m_low);
    }

    // Shift and subtract, one quotient bit a step: the divisors here are
    // powers of five and significands, so there are rarely more than 60.
    static constexpr WideHalves divide(WideHalves n, WideHalves d, WideHalves* remainder = nullptr)
    {
        if (n.m_high == 0 && d.m_high == 0) {
            if (remainder != nullptr)
                *remainder = n.m_low % d.m_low;
            return n.m_low / d.m_low;
        }
        if (n < d) {
            if (remainder != nullptr)
                *remainder = n;
            return 0;
        }
        const int steps = bit_length(n) - bit_length(d);
        WideHalves q;
        d <<= steps;
        for (int i = steps; i >= 0; --i, d >>= 1) {
            q <<= 1;
            if (n >= d) {
                n = n - d;
                q.m_low |= 1;
            }
        }
        if (remainder != nullptr)
            *remainder = n;
        return q;
    }

    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
};

// MIRQUON_WIDE_HALVES makes a 64-bit build take the halves too, to test them.
#if defined(__SIZEOF_INT128__) && !defined(MIRQUON_WIDE_HALVES)
__extension__ typedef unsigned __int128 Wide;
#else
using Wide = WideHalves;
#endif

}  // namespace mirquon
