// Leaves the terminal as it was found: asks it at the start for the modes the
// game would change, its cursor style and colour, changes only what it has
// answered about, and builds what gives each change back. A terminal that
// cannot say keeps its modes; the key decoder reads both states of each.
// Pure: it returns bytes and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace pc {

struct ModeKeeperOptions {
    // The cursor colour is set only for terminals that draw the cursor in
    // their own foreground colour (rxvt-unicode), and only when given back.
    bool wants_cursor_colour = false;
    // The Linux console answers none of the questions.
    bool asks = true;
};

class ModeKeeper {
public:
    ModeKeeper() = default;
    explicit ModeKeeper(ModeKeeperOptions options) : m_options(options) {}

    // The questions, ending with the one every terminal answers.
    std::string queries() const;
    // Takes one answer; returns what to send the terminal now.
    std::string take(const TerminalReport& report);
    // Whether every answer is in (the device attributes came last).
    bool answered() const { return m_answered; }
    // The cursor style found, by DECSCUSR's number, once the terminal said it.
    std::optional<int> cursor_style() const { return m_cursor_style; }
    // The terminal said its cursor colour, so the game may set its own.
    bool cursor_colour_set() const { return !m_cursor_colour.empty(); }
    // What gives back everything changed so far, in reverse order.
    std::string restore() const;
    // The changes again, for after a stop, when the restore has run.
    std::string changes() const;

private:
    // Records a change and what undoes it; returns the change.
    std::string change(std::string done, std::string undo);

    ModeKeeperOptions m_options{};
    // Each change as made and the bytes that undo it, in the order made.
    std::vector<std::string> m_done;
    std::vector<std::string> m_undo;
    std::optional<int> m_cursor_style;
    std::optional<bool> m_cursor_shown;
    std::optional<bool> m_cursor_blinks;
    std::string m_cursor_colour;
    bool m_kitty_pushed = false;
    bool m_answered = false;
};

}  // namespace pc
