// The terminal profile from TERM, COLORTERM, STY, NO_COLOR, ESCDELAY, the
// variables terminals set to name themselves, and the locale's codeset.
#include "terminal/terminal_profile.h"

#include <langinfo.h>

#include <string>

namespace pc {

namespace {

std::string_view value(const std::function<const char*(const char*)>& getenv, const char* name)
{
    const char* v = getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

// ESCDELAY in milliseconds, as curses reads it; out of range or malformed
// keeps the default.
std::chrono::milliseconds escape_delay(std::string_view text, std::chrono::milliseconds fallback)
{
    if (text.empty() || text.size() > 5)
        return fallback;
    long ms = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return fallback;
        ms = ms * 10 + (c - '0');
    }
    return ms <= 10000 ? std::chrono::milliseconds(ms) : fallback;
}

// The set a codeset name stands for, in any of the spellings C libraries
// use ("UTF-8", "utf8", "ISO-8859-1", "ISO8859-1", ...). Everything else is
// taken for ASCII: an 8-bit set whose upper half is not Latin-1's would show
// the wrong letters, or controls.
Charset charset_of(std::string_view codeset)
{
    std::string name;
    for (const char c : codeset)
        if (c != '-' && c != '_')
            name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (name == "utf8")
        return Charset::utf8;
    if (name == "iso88591" || name == "latin1")
        return Charset::latin1;
    return Charset::ascii;
}

}  // namespace

TerminalProfile terminal_profile(const std::function<const char*(const char*)>& getenv)
{
    return terminal_profile(getenv, nl_langinfo(CODESET));
}

TerminalProfile terminal_profile(const std::function<const char*(const char*)>& getenv, std::string_view codeset)
{
    TerminalProfile p;
    const std::string_view term = value(getenv, "TERM");
    const std::string_view colorterm = value(getenv, "COLORTERM");
    // GNU screen (STY) keeps to the colours its TERM names, whatever the
    // outer terminal's COLORTERM says, and does not erase in the background colour.
    const bool in_screen = !value(getenv, "STY").empty();

    // xterm, VTE and Konsole take RGB colours without saying so in
    // COLORTERM, but name themselves; a multiplexer in between may not.
    const bool multiplexed = in_screen || !value(getenv, "TMUX").empty();
    const bool says_rgb_by_name = !multiplexed && term.starts_with("xterm") &&
                                  (!value(getenv, "XTERM_VERSION").empty() || !value(getenv, "VTE_VERSION").empty() ||
                                   !value(getenv, "KONSOLE_VERSION").empty());
    if (!in_screen && (colorterm == "truecolor" || colorterm == "24bit" || says_rgb_by_name))
        p.renderer.colours = ColourDepth::rgb;
    else if (term.find("256color") != std::string_view::npos)
        p.renderer.colours = ColourDepth::cube256;
    if (in_screen) {
        p.renderer.clearing = Clearing::cells_written;
        p.renderer.bold_bright = p.renderer.colours == ColourDepth::sixteen;
    }
    // Set to anything, NO_COLOR asks for no colour at all.
    if (getenv("NO_COLOR") != nullptr)
        p.renderer.colours = ColourDepth::none;

    const bool linux_console = term == "linux" || term.starts_with("linux-");
    if (linux_console) {
        p.renderer.cursor = CursorControl::linux_console;
        p.keys.dialect = KeyDialect::linux_console;
        p.answers_queries = false;
    }
    p.renderer.charset = charset_of(codeset);
    p.sets_cursor_colour = term.starts_with("rxvt");
    p.keys.escape_timeout = escape_delay(value(getenv, "ESCDELAY"), p.keys.escape_timeout);
    return p;
}

}  // namespace pc
