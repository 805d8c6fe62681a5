// The host on a real terminal: raw mode, the renderer, the key decoder, the
// signals, and the bell standing in for the speaker. Waiting always sleeps in
// poll; the terminal is handed back on every way out.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "pc/host.h"
#include "pc/key_decoder.h"
#include "pc/terminal_renderer.h"

namespace pc {

class TerminalHost final : public Host {
public:
    // True when standard input and output are both terminals.
    static bool available();

    // Takes the terminal into raw mode and installs the signal handlers.
    TerminalHost();
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    std::optional<Keystroke> take_key() override;
    void wait_for_input() override;
    bool take_break() override;
    void pause(std::chrono::milliseconds length) override;
    void start_tone(unsigned divisor, unsigned ticks) override;
    void silence() override;

    // Bytes sent to the terminal so far, for measurements.
    std::uint64_t bytes_written() const { return m_bytes_written; }

private:
    void leave(Ending ending, int status) override;
    using Clock = std::chrono::steady_clock;

    // Brings the terminal up to date with the video memory.
    void present();
    // Reads what input there is, waiting at most until deadline.
    void pump(Clock::time_point deadline);
    void handle_signals();
    void write_all(const std::string& bytes);
    TerminalSize query_size() const;

    TerminalRenderer m_renderer;
    KeyDecoder m_decoder;
    std::deque<Keystroke> m_queue;
    Clock::time_point m_start;
    Clock::time_point m_tone_end;
    TerminalSize m_size;
    bool m_too_small = false;
    std::uint64_t m_bytes_written = 0;
};

}  // namespace pc
