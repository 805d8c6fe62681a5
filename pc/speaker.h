// The PC speaker's timing: tones are counted in ticks of the 1,193,180 / 2,048 Hz
// timer and pitched by a divisor of the 1,193,180 Hz input clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace pc {

// The timer's input clock in Hz, and how many of its cycles make one tick.
inline constexpr std::uint64_t timer_clock = 1193180;
inline constexpr std::uint64_t cycles_per_tick = 2048;

// The length of a tone of the given ticks.
std::chrono::nanoseconds tone_length(unsigned ticks);
// The frequency a timer divisor gives.
double tone_frequency(unsigned divisor);

}  // namespace pc
