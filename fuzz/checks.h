// The checks the fuzz targets share: a failed check aborts, so libFuzzer
// keeps the input; the cursor and number checks hold for every target.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/numbers.h"
#include "pc/memory_host.h"

namespace fuzzing {

// Aborts with what failed, prefixed by the target's name.
inline void check(bool ok, const char* target, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

// The teletype's window is rows 1 to 24; row 25 is the key line's.
inline void check_cursor(const pc::MemoryHost& host, const char* target)
{
    const pc::VideoMemory& v = host.video();
    check(v.cursor_row() >= 1 && v.cursor_row() < pc::VideoMemory::rows, target, "cursor off the text window");
    check(v.cursor_column() >= 1 && v.cursor_column() <= v.columns(), target, "cursor column off the screen");
}

// A typed number is zero or within 2^-128 <= |x| < 2^127, never -0.
inline void check_number(mirquon::Number n, const char* target)
{
    const float v = n.value();
    check(std::isfinite(v), target, "a number that is not finite");
    const float magnitude = std::fabs(v);
    check(magnitude < std::ldexp(1.0f, 127), target, "a number at or above 2^127");
    check(magnitude == 0.0f || magnitude >= std::ldexp(1.0f, -128), target, "a nonzero number below 2^-128");
    check(!(v == 0.0f && std::signbit(v)), target, "a negative zero");
}

}  // namespace fuzzing
