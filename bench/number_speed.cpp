// The number type's speed, and a fingerprint of its results, with nothing but
// the console's number files: built for any architecture by the plain cross
// compiler (bench/x87_cost.sh builds it for i386 in three ways and compares).
//
// usage: number_speed   prints: ns per arithmetic step, ns per printed form,
//                               ns per typed number, and the results' hash
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/numbers.h"
#include "console/typed_numbers.h"

namespace {

using mirquon::Number;

// FNV-1a over the results, so that two builds can be seen to agree bit for bit.
struct Fingerprint {
    std::uint64_t hash = 14695981039346656037ull;
    void add(std::uint32_t word)
    {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    void add(const std::string& text)
    {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    }
};

// Spread over 1/1000 to 1000 by a fixed generator, so that no step leaves the
// range and every build sees the same values.
std::vector<Number> sample(std::size_t count)
{
    std::vector<Number> values;
    values.reserve(count);
    std::uint32_t state = 0x2545f491u;
    while (values.size() < count) {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t bits = (state >> 9) | ((117u + (state >> 28)) << 23);
        const float value = std::bit_cast<float>(bits);
        if (value >= 1e-3f && value <= 1e3f)
            values.push_back(Number(value));
    }
    return values;
}

template <class Step>
double best_ns_per_item(std::size_t items, Step step)
{
    double best = 1e300;
    for (int round = 0; round < 21; ++round) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / static_cast<double>(items));
    }
    return best;
}

}  // namespace

int main()
{
    const std::vector<Number> values = sample(1 << 18);
    const std::size_t n = values.size();

    Fingerprint arithmetic;
    const double step_ns = best_ns_per_item(3 * (n - 3), [&] {
        arithmetic = {};
        for (std::size_t i = 0; i + 3 < n; ++i) {
            const Number r = (values[i] + values[i + 1]) * values[i + 2] / values[i + 3];
            arithmetic.add(std::bit_cast<std::uint32_t>(r.value()));
        }
    });

    Fingerprint printed;
    std::vector<std::string> texts(n);
    const double format_ns = best_ns_per_item(n, [&] {
        printed = {};
        for (std::size_t i = 0; i < n; ++i) {
            texts[i] = mirquon::format_number(values[i]);
            printed.add(texts[i]);
        }
    });

    Fingerprint typed;
    const double read_ns = best_ns_per_item(n, [&] {
        typed = {};
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t pos = 0;
            const auto read = mirquon::read_number_item(texts[i], pos);
            typed.add(read ? std::bit_cast<std::uint32_t>(read->value()) : 0xffffffffu);
        }
    });

    std::printf("arithmetic step %.2f ns, printed form %.1f ns, typed number %.1f ns\n", step_ns, format_ns, read_ns);
    std::printf("results %016llx %016llx %016llx\n", static_cast<unsigned long long>(arithmetic.hash),
                static_cast<unsigned long long>(printed.hash), static_cast<unsigned long long>(typed.hash));
}
