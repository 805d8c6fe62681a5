// Tone lengths and pitches from the PC timer's figures.
#include "pc/speaker.h"

namespace pc {

std::chrono::nanoseconds tone_length(unsigned ticks)
{
    return std::chrono::nanoseconds(static_cast<long long>(ticks * 2048.0 * 1e9 / timer_input_hz + 0.5));
}

double tone_frequency(unsigned divisor) { return timer_input_hz / divisor; }

}  // namespace pc
