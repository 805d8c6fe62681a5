// The PC speaker's timing: tones are counted in ticks of the 1,193,180 / 2,048 Hz
// timer and pitched by a divisor of the 1,193,180 Hz input clock.
#pragma once

#include <chrono>

namespace pc {

inline constexpr double timer_input_hz = 1193180.0;
inline constexpr double tick_hz = timer_input_hz / 2048.0;

// The length of a tone of the given ticks.
std::chrono::nanoseconds tone_length(unsigned ticks);
// The frequency a timer divisor gives.
double tone_frequency(unsigned divisor);

}  // namespace pc
