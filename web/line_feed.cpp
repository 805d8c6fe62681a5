// Finished lines from the video memory's cursor, scroll and clear counters.
#include "web/line_feed.h"

#include "pc/cp437.h"

namespace web {

std::string row_text(const pc::VideoMemory& video, int row, int first, int last)
{
    std::string text;
    std::size_t kept = 0;
    for (int column = first; column <= last; ++column) {
        const std::uint8_t ch = video.cell(row, column).ch;
        text += pc::cp437_utf8(ch);
        if (ch != ' ' && ch != 0 && ch != 255)
            kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::vector<std::string> LineFeed::completed(const pc::VideoMemory& video)
{
    int first = 1;
    if (video.clear_count() == m_clears) {
        // Each scroll moved the line in progress one row up.
        const std::uint64_t scrolled = video.scroll_count() - m_scrolls;
        first = scrolled >= static_cast<std::uint64_t>(m_row) ? 1 : m_row - static_cast<int>(scrolled);
    }
    std::vector<std::string> lines;
    for (int row = first; row < video.cursor_row(); ++row) {
        std::string text = row_text(video, row, 1, video.columns());
        if (!text.empty())
            lines.push_back(std::move(text));
    }
    m_row = video.cursor_row();
    m_scrolls = video.scroll_count();
    m_clears = video.clear_count();
    return lines;
}

std::string LineFeed::prompt(const pc::VideoMemory& video)
{
    const int row = video.cursor_row();
    if (row == m_prompt_row && video.clear_count() == m_prompt_clears && video.scroll_count() == m_prompt_scrolls)
        return {};
    m_prompt_row = row;
    m_prompt_clears = video.clear_count();
    m_prompt_scrolls = video.scroll_count();
    return row_text(video, row, 1, video.cursor_column() - 1);
}

}  // namespace web
