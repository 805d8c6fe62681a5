// Plain lines from the video memory's cursor, scroll and clear counters.
#include "terminal/plain_feed.h"

#include <algorithm>

namespace pc {

namespace {

bool is_blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// Where row is after the screen scrolled up that many rows; 0 once it is gone.
int after_scrolls(int row, std::uint64_t scrolled)
{
    return scrolled >= static_cast<std::uint64_t>(row) ? 0 : row - static_cast<int>(scrolled);
}

}  // namespace

std::string PlainFeed::text(const VideoMemory& video, int row, int last) const
{
    std::string out;
    for (int column = 1; column <= last; ++column)
        out += glyph_bytes(video.cell(row, column).ch, m_charset);
    return out;
}

std::string PlainFeed::trimmed(const VideoMemory& video, int row) const
{
    int last = video.columns();
    while (last > 0 && is_blank(video.cell(row, last).ch))
        --last;
    return text(video, row, last);
}

int PlainFeed::begun_row(const VideoMemory& video) const
{
    return m_begun_row == 0 ? 0 : after_scrolls(m_begun_row, video.scroll_count() - m_begun_scrolls);
}

void PlainFeed::line(std::string text, std::string& out)
{
    if (text.empty()) {
        // One empty line stands for any number of empty rows.
        if (!m_after_empty)
            out += '\n';
        m_after_empty = true;
        return;
    }
    out += text;
    out += '\n';
    m_after_empty = false;
}

std::string PlainFeed::update(const VideoMemory& video, bool waiting)
{
    std::string out;
    if (video.clear_count() != m_clears) {
        // A clear ends a line begun and starts again from the top.
        if (m_begun_row != 0)
            out += '\n';
        m_begun_row = 0;
        m_row = 1;
        m_clears = video.clear_count();
    } else {
        m_row = std::max(1, after_scrolls(m_row, video.scroll_count() - m_scrolls));
    }
    const int begun = begun_row(video);
    if (m_begun_row != 0 && begun == 0) {
        out += '\n';
        m_begun_row = 0;
    }
    for (int row = m_row; row < video.cursor_row(); ++row) {
        std::string t = trimmed(video, row);
        if (row == begun) {
            m_begun_row = 0;
            // What was typed after the prompt, or the line again where it was edited.
            if (t.starts_with(m_begun)) {
                out += t.substr(m_begun.size());
            } else if (!m_begun.starts_with(t)) {
                out += '\n';
                out += t;
            }
            out += '\n';
            m_after_empty = false;
            continue;
        }
        line(std::move(t), out);
    }
    m_row = std::max(m_row, video.cursor_row());
    m_scrolls = video.scroll_count();
    if (!waiting)
        return out;

    const int row = video.cursor_row();
    const std::string prompt = text(video, row, std::min(video.cursor_column() - 1, video.columns()));
    if (begun_row(video) == row) {
        if (prompt.starts_with(m_begun)) {
            out += prompt.substr(m_begun.size());
        } else {
            out += '\n';
            out += prompt;
        }
        m_begun = prompt;
    } else if (prompt.find_first_not_of(' ') != std::string::npos) {
        out += prompt;
        m_begun_row = row;
        m_begun_scrolls = video.scroll_count();
        m_begun = prompt;
        m_after_empty = false;
    }
    return out;
}

std::string PlainFeed::finish(const VideoMemory& video)
{
    std::string out = update(video, false);
    const int row = video.cursor_row();
    std::string t = trimmed(video, row);
    if (begun_row(video) == row) {
        out += t.starts_with(m_begun) ? t.substr(m_begun.size()) : std::string();
        out += '\n';
        m_begun_row = 0;
    } else if (!t.empty()) {
        line(std::move(t), out);
    }
    return out;
}

}  // namespace pc
