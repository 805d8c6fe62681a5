// The modes the game wants, the questions about them and the changes given back.
#include "terminal/mode_keeper.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pc {

namespace {

// What the game wants of a private mode it asks about: reports off, since
// an earlier program may have left them on (X10 and the other mouse reports,
// focus reports, the mouse's coordinate forms, bracketed paste); the normal
// keypad (66, set with DECKPNM); xterm's Alt as an ESC before the key (1036).
struct Wish {
    int mode;
    bool on;
};
constexpr std::array<Wish, 13> wishes{{{9, false}, {1000, false}, {1001, false}, {1002, false}, {1003, false},
                                       {1004, false}, {1005, false}, {1006, false}, {1015, false}, {1016, false},
                                       {2004, false}, {66, false}, {1036, true}}};
// Asked about only to be given back: the cursor's visibility and blink,
// which the screen changes.
constexpr int cursor_shown_mode = 25;
constexpr int cursor_blink_mode = 12;

// DECRPM's answers.
constexpr int mode_set = 1;
constexpr int mode_reset = 2;

std::string private_mode(int mode, bool on)
{
    // The keypad has sequences of its own, which every terminal knows; xterm's
    // mode 66 through XTSAVE and XTRESTORE misbehaves.
    if (mode == 66)
        return on ? "\x1b=" : "\x1b>";
    return "\x1b[?" + std::to_string(mode) + (on ? "h" : "l");
}

}  // namespace

std::string ModeKeeper::queries() const
{
    if (!m_options.asks)
        return {};
    std::string out;
    for (const Wish& w : wishes)
        out += "\x1b[?" + std::to_string(w.mode) + "$p";
    out += "\x1b[?25$p\x1b[?12$p";
    // The cursor style (DECRQSS), kitty's keyboard flags, the cursor colour.
    out += "\x1bP$q q\x1b\\\x1b[?u";
    if (m_options.wants_cursor_colour)
        out += "\x1b]12;?\x1b\\";
    // The primary device attributes, which every terminal answers, last.
    out += "\x1b[c";
    return out;
}

std::string ModeKeeper::take(const TerminalReport& report)
{
    // Answers that come after the last one are someone else's.
    if (m_answered)
        return {};
    switch (report.kind) {
    case TerminalReport::Kind::mode: {
        if (report.number == cursor_shown_mode && (report.state == mode_set || report.state == mode_reset))
            m_cursor_shown = report.state == mode_set;
        if (report.number == cursor_blink_mode && (report.state == mode_set || report.state == mode_reset))
            m_cursor_blinks = report.state == mode_set;
        const auto w = std::find_if(wishes.begin(), wishes.end(), [&](const Wish& x) { return x.mode == report.number; });
        if (w == wishes.end() || (report.state != mode_set && report.state != mode_reset))
            return {};
        const bool on = report.state == mode_set;
        if (on == w->on)
            return {};
        return change(private_mode(w->mode, w->on), private_mode(w->mode, on));
    }
    case TerminalReport::Kind::cursor_style:
        if (report.number >= 0 && report.number <= 6)
            m_cursor_style = report.number;
        return {};
    case TerminalReport::Kind::kitty_flags:
        if (m_kitty_pushed)
            return {};
        // Flags of none while the game runs; the stack gives the old ones back.
        m_kitty_pushed = true;
        return change("\x1b[>0u", "\x1b[<u");
    case TerminalReport::Kind::colour:
        if (!m_options.wants_cursor_colour || report.number != 12 || !m_cursor_colour.empty() || report.text.empty())
            return {};
        m_cursor_colour = report.text;
        return change("\x1b]12;rgb:aa/aa/aa\x1b\\", "\x1b]12;" + report.text + "\x1b\\");
    case TerminalReport::Kind::attributes:
        m_answered = true;
        return {};
    }
    return {};
}

std::string ModeKeeper::change(std::string done, std::string undo)
{
    m_done.push_back(done);
    m_undo.push_back(std::move(undo));
    return done;
}

std::string ModeKeeper::changes() const
{
    std::string out;
    for (const std::string& done : m_done)
        out += done;
    return out;
}

std::string ModeKeeper::restore() const
{
    std::string out;
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo)
        out += *undo;
    if (m_cursor_style)
        out += "\x1b[" + std::to_string(*m_cursor_style) + " q";
    if (m_cursor_blinks)
        out += private_mode(cursor_blink_mode, *m_cursor_blinks);
    // A cursor left hidden would be worse than one shown that was hidden.
    out += private_mode(cursor_shown_mode, m_cursor_shown.value_or(true));
    return out;
}

}  // namespace pc
