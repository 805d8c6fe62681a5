// The program frame: start-up, the normal exit, failure reports and
// Ctrl-Break. Every way out of the program passes through here.
#pragma once

#include <cstdint>
#include <source_location>

#include "pc/host.h"

namespace mirquon {

enum class FailureCode : std::uint8_t {
    syntax_error = 2,
    out_of_data = 4,
    illegal_function_call = 5,
    overflow = 6,
    division_by_zero = 11,
};

// The message a failure code is reported with.
const char* failure_message(FailureCode code);

// The report's location, segment and offset, derived from the failing place.
struct FailureLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};
FailureLocation failure_location(const std::source_location& where);

// Binds the host, sets the start mode, hides the cursor and blanks the screen.
void start_up(pc::Host& host);

// The host bound by start_up; everything in the console runs on it.
pc::Host& host();

// Tests and clears break_pending in one step.
bool take_break();

[[noreturn]] void exit_to_dos();
[[noreturn]] void fail(FailureCode code, std::source_location where = std::source_location::current());
[[noreturn]] void end_by_break();

// The text mode start-up chose, which the normal exit sets again.
int start_mode();

}  // namespace mirquon
