// Fuzz target for read_number_item: arbitrary lines, read item after item
// at each comma. The reader is console/typed_numbers.cpp's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/typed_numbers.h"
#include "fuzz/checks.h"

namespace {

constexpr const char* target = "number item";

void check(bool ok, const char* what) { fuzzing::check(ok, target, what); }

// Up to seven plain digits are a whole number below 2^24, exact in binary32.
std::optional<long> plain_digits(std::string_view line)
{
    if (line.empty() || line.size() > 7)
        return std::nullopt;
    long value = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);

    std::size_t pos = 0;
    for (;;) {
        const std::size_t before = pos;
        const std::optional<mirquon::Number> value = mirquon::read_number_item(line, pos);
        check(pos >= before && pos <= line.size(), "pos moved back or past the line's end");
        if (value)
            fuzzing::check_number(*value, target);
        pos = line.find(',', pos);
        if (pos == std::string_view::npos)
            break;
        ++pos;
    }

    if (const auto whole = plain_digits(line)) {
        pos = 0;
        const auto value = mirquon::read_number_item(line, pos);
        check(value && value->value() == static_cast<float>(*whole), "plain digits read as another number");
        check(pos == line.size(), "plain digits not read to the end");
    }
    return 0;
}
