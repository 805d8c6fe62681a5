// Shows the video memory on an ANSI terminal: computes the bytes that bring
// the terminal from the frame it last showed to the video memory now,
// sending only what changed. Pure: it returns bytes and writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/video_memory.h"

namespace pc {

struct TerminalSize {
    int columns = 80;
    int rows = 24;
};

class TerminalRenderer {
public:
    // The bytes for the next frame. The first frame, and the first after
    // invalidate() or a size change, redraw everything.
    std::string frame(const VideoMemory& video, TerminalSize size);
    // Forgets what the terminal shows, so the next frame redraws it all.
    void invalidate();
    // Resets colours, cursor shape and visibility, leaving the cursor where it is.
    static std::string restore_sequence();

private:
    std::array<Cell, VideoMemory::rows * VideoMemory::max_columns> m_shown{};
    bool m_valid = false;
    TerminalSize m_size{};
    int m_columns = 80;
    std::uint64_t m_scroll_count = 0;
    std::uint64_t m_clear_count = 0;
    int m_cursor_row = 0;
    int m_cursor_column = 0;
    int m_attr = -1;
    int m_cursor_state = -1;
    int m_border = -1;
};

}  // namespace pc
