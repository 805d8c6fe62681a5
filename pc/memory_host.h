// A host with no terminal, for tests: the same video memory, a scripted
// keyboard with timed keys and breaks, a virtual clock and a record of tones.
// A whole run of the program executes in milliseconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host.h"

namespace pc {

// Thrown by end_program so a test regains control; never caught by the program.
struct ProgramEnded {
    Ending ending;
    int status;
};

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {};

class MemoryHost final : public Host {
public:
    using Clock = std::chrono::microseconds;

    struct Tone {
        Clock start;
        unsigned divisor;
        unsigned ticks;
        Clock length;
    };

    // Queues keys typed at the current virtual time (or at a later one).
    void type(std::string_view bytes);
    void type_key(Keystroke key);
    void type_extended(std::uint8_t scan) { type_key(Keystroke{0, scan}); }
    // Later events arrive when the virtual clock reaches at.
    void type_at(Clock at, Keystroke key);
    void break_at(Clock at);
    // A Ctrl-Break that is pending at once.
    void press_break();

    std::optional<Keystroke> take_key() override;
    void wait_for_input() override;
    bool take_break() override;
    void pause(std::chrono::milliseconds length) override;
    void start_tone(unsigned divisor, unsigned ticks) override;
    void silence() override;

    Clock now() const { return m_now; }
    const std::vector<Tone>& tones() const { return m_tones; }
    std::size_t keys_waiting() const;
    // Called each time the program waits for input, before the script is
    // consulted; a test can type more keys from here.
    std::function<void(MemoryHost&)> on_wait;

    // The 25 rows as text, one byte per cell, trailing blanks removed.
    std::vector<std::string> rows() const;
    std::string row(int r) const;

private:
    void leave(Ending ending, int status) override;
    struct Event {
        Clock at;
        bool is_break;
        Keystroke key;
    };
    void advance_to(Clock t);
    void deliver_due();

    std::deque<Event> m_script;
    std::deque<Keystroke> m_queue;
    bool m_break = false;
    Clock m_now{0};
    Clock m_tone_end{0};
    std::vector<Tone> m_tones;
};

}  // namespace pc
