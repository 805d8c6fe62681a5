// The one narrow interface between the console and the machine it runs on:
// video memory, the type-ahead queue, Ctrl-Break, the clock and the speaker.
// The terminal host and the in-memory host for tests both implement it.
#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>

#include "pc/keystroke.h"
#include "pc/video_memory.h"

namespace pc {

// How the program ends, so the host knows what to leave on the terminal.
enum class Ending : std::uint8_t { normal, failure, break_report };

class Host {
public:
    virtual ~Host() = default;

    VideoMemory& video() { return m_video; }
    const VideoMemory& video() const { return m_video; }

    // Takes the oldest typed-ahead keystroke, never waiting.
    virtual std::optional<Keystroke> take_key() = 0;
    // Sleeps until a keystroke is queued or a break is pending; the screen
    // is brought up to date first.
    virtual void wait_for_input() = 0;
    // Tests and clears the pending Ctrl-Break in one step.
    virtual bool take_break() = 0;
    // Waits a fixed time; keys typed meanwhile stay queued.
    virtual void pause(std::chrono::milliseconds length) = 0;
    // Waits for a sounding tone to end, then starts a square wave of
    // 1,193,180 / divisor Hz lasting ticks of the 1,193,180 / 2,048 Hz clock,
    // and returns while it sounds. A break pending by then, or coming in
    // while it waits, leaves the new tone unsounded.
    virtual void start_tone(unsigned divisor, unsigned ticks) = 0;
    // Stops a sounding tone at once.
    virtual void silence() = 0;
    // The key just taken was read as a key of its own (an answer letter), not
    // as part of a typed line: a terminal that sends whole lines sent a line
    // end with it that belongs to it.
    virtual void took_single_key() {}
    // Shows the last frame, hands the terminal back and ends the process.
    [[noreturn]] void end_program(Ending ending, int status)
    {
        leave(ending, status);
        std::abort();
    }

protected:
    // Does the work of end_program; it must not return.
    virtual void leave(Ending ending, int status) = 0;

    VideoMemory m_video;
};

}  // namespace pc
