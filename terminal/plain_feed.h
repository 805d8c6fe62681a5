// The screen as plain lines, for a terminal that shows only a stream of text
// (a screen reader's console, a Braille display, Emacs's shell, a log): each
// row once it is complete, in the order the screen shows it, trailing blanks
// cut and runs of empty rows kept to one; a prompt as soon as it stands, then
// what is typed after it. Read off the video memory's cursor, scroll and
// clear counters, as the screen is a teletype's. Pure: it returns text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/video_memory.h"
#include "terminal/glyph_text.h"

namespace pc {

class PlainFeed {
public:
    // charset: the terminal's, in which the PC's glyphs are written.
    explicit PlainFeed(Charset charset) : m_charset(charset) {}

    // What is new since the last call: the completed rows, each ending in a
    // line end, and, when the program waits on the cursor's row, that row up
    // to the cursor without one. A line begun as a prompt and then edited
    // other than by typing at its end is written again whole on a new line.
    std::string update(const VideoMemory& video, bool waiting);
    // At the end: what is left, and a line end for a line begun.
    std::string finish(const VideoMemory& video);

private:
    std::string text(const VideoMemory& video, int row, int last) const;
    // The row without its trailing blanks.
    std::string trimmed(const VideoMemory& video, int row) const;
    // Where the begun line's row is now, after scrolls; 0 when it has gone.
    int begun_row(const VideoMemory& video) const;
    void line(std::string text, std::string& out);

    Charset m_charset;
    // The first row not yet written, when last looked at.
    int m_row = 1;
    std::uint64_t m_scrolls = 0;
    std::uint64_t m_clears = 0;
    // A row written up to the cursor without a line end: where, when, what.
    int m_begun_row = 0;
    std::uint64_t m_begun_scrolls = 0;
    std::string m_begun;
    // The last line written was empty (or nothing is written yet).
    bool m_after_empty = true;
};

}  // namespace pc
