// Turns the bytes a terminal sends into PC keystrokes, and its answers to
// the host's questions into reports. The decoder has no clock of its own:
// the caller passes the time of every feed and tick.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/key_table.h"
#include "pc/keystroke.h"

namespace pc {

struct KeyDecoderOptions {
    // How long ESC alone waits for more before it is the Esc key (and Alt
    // with the next key when that comes in time). A sequence that has begun
    // waits for its final byte however long that takes.
    std::chrono::milliseconds escape_timeout{100};
    KeyDialect dialect = KeyDialect::standard;
};

// What a terminal says about itself in answer to a query; never a key.
struct TerminalReport {
    enum class Kind : std::uint8_t { mode, cursor_style, colour, attributes, kitty_flags };
    Kind kind;
    int number = 0;    // mode: the private mode; colour: 10, 11 or 12; cursor_style: the DECSCUSR value; kitty_flags: the flags
    int state = 0;     // mode: DECRPM's Pm
    std::string text;  // colour: the colour as reported ("rgb:..."), safe to send back
};

class KeyDecoder {
public:
    KeyDecoder() = default;
    explicit KeyDecoder(KeyDecoderOptions options) : m_options(options) {}

    // Decodes bytes that arrived at now; complete keys are appended to out.
    void feed(std::string_view bytes, std::chrono::milliseconds now, std::vector<KeyEvent>& out);
    // Resolves a partial sequence whose timeout has passed at now.
    void tick(std::chrono::milliseconds now, std::vector<KeyEvent>& out);
    // When a partial sequence waits on the clock, the time at which tick resolves it.
    std::optional<std::chrono::milliseconds> deadline() const;

    std::chrono::milliseconds escape_timeout() const { return m_options.escape_timeout; }
    // The reports decoded since the last call, in the order they came.
    std::vector<TerminalReport> take_reports() { return std::exchange(m_reports, {}); }

private:
    // Drops pasted text up to the end of the paste; false while it goes on.
    bool skip_paste(std::string_view& rest);
    // Drops the rest of a control string too long to keep; false while it goes on.
    bool skip_string(std::string_view& rest);

    KeyDecoderOptions m_options{};
    std::string m_pending;
    std::chrono::milliseconds m_pending_since{0};
    // Whether the partial sequence resolves when the Esc timeout passes.
    bool m_pending_waits_for_clock = false;
    // Inside a bracketed paste, whose text is no key presses.
    bool m_in_paste = false;
    // Inside an answer too long to keep, which is dropped up to its end.
    bool m_in_string = false;
    // The terminal said it sends kitty's keys, whose bare "CSI P" is F1.
    bool m_kitty_keys = false;
    // The time of a CR just decoded, whose LF straight after is the same Enter.
    std::optional<std::chrono::milliseconds> m_cr_at;
    std::vector<TerminalReport> m_reports;
};

}  // namespace pc
