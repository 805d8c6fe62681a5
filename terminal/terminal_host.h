// The host on a real terminal: raw mode, the renderer, the key decoder, the
// signals, and the bell standing in for the speaker. Waiting always sleeps in
// poll; the terminal is handed back on every way out. What the screen shows
// is the renderer's; what the keys mean is the console's.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "pc/host.h"
#include "terminal/bell_output.h"
#include "terminal/key_decoder.h"
#include "terminal/mode_keeper.h"
#include "terminal/plain_feed.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_renderer.h"

namespace pc {

struct TerminalOptions {
    // Plain lines and no control sequence at all, for a screen reader's
    // console, a Braille display, Emacs's shell or a log (PlainFeed).
    bool plain = false;
    // No tone and no bell.
    bool quiet = false;
};

class TerminalHost final : public Host {
public:
    // The smallest terminal the 80 x 24 screen shows on; row 25 is always blank.
    static constexpr TerminalSize smallest{80, 24};

    // True when standard input and output are both terminals.
    static bool available();
    // For std::set_new_handler, from the program's start: out of memory
    // nothing more can be done, but the terminal can be given back first.
    [[noreturn]] static void out_of_memory();

    // Installs the signal handlers and takes the terminal into raw mode.
    explicit TerminalHost(TerminalOptions options = {});
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // While the terminal is too small, take_key hands out nothing: keys wait
    // until the player can see the screen. A break does not wait.
    std::optional<Keystroke> take_key() override;
    void wait_for_input() override;
    bool take_break() override;
    void pause(std::chrono::milliseconds length) override;
    void start_tone(unsigned divisor, unsigned ticks) override;
    void silence() override;
    void took_single_key() override;

    // Bytes sent to the terminal so far, for measurements.
    std::uint64_t bytes_written() const { return m_bytes_written; }

private:
    void leave(Ending ending, int status) override;
    using Clock = std::chrono::steady_clock;

    enum class Fit : std::uint8_t { fits, too_small };
    enum class Notice : std::uint8_t { absent, shown };

    // Brings the terminal up to date with the video memory, or shows the
    // size notice when the screen does not fit.
    void present();
    // The same while a prompt stands, which plain lines write as it stands.
    void present_prompt();
    // Reads what input there is, waiting at most until deadline or until a
    // signal or a key wakes it.
    void pump(Clock::time_point deadline);
    // Takes in a resize or a continue after a stop; tells whether the screen fits.
    Fit check_size();
    void show_size_notice();
    // Sends the bytes, after any still held from the start.
    void write_all(const std::string& text);
    TerminalSize query_size() const;
    // Builds what every way out sends the terminal, for the signal handlers.
    void prepare_restore();
    // Acts on the terminal's answers about itself.
    void take_reports();

    TerminalProfile m_profile;
    TerminalRenderer m_renderer;
    KeyDecoder m_decoder;
    ModeKeeper m_modes;
    // The cursor is drawn as part of the screen (see take_reports).
    bool m_screen_cursor = false;
    // The start's mode settings until the first write takes them along.
    std::string m_unsent;
    // The keys typed ahead, each with the number of the read it came in.
    struct Queued {
        Keystroke key;
        std::uint64_t read;
    };
    std::deque<Queued> m_queue;
    std::uint64_t m_reads = 0;
    std::uint64_t m_taken_read = 0;
    TerminalOptions m_options;
    PlainFeed m_feed;
    // The program waits for a key: a prompt stands.
    bool m_waiting = false;
    Clock::time_point m_start;
    Clock::time_point m_tone_end;
    // The sound device, or the bell output when there is none; opened at
    // the first tone, since a game may end without one.
    std::unique_ptr<SoundOutput> m_sound;
    TerminalSize m_size;
    Fit m_fit = Fit::fits;
    Notice m_notice = Notice::absent;
    std::uint64_t m_bytes_written = 0;
};

}  // namespace pc
