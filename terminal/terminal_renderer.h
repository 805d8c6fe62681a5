// Shows the video memory on an ANSI terminal: computes the bytes that bring
// the terminal from the frame it last showed to the video memory now,
// sending only what changed. Pure: it returns bytes and writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/terminal_profile.h"
#include "pc/video_memory.h"

namespace pc {

struct TerminalSize {
    int columns = 80;
    int rows = 24;
};

class TerminalRenderer {
public:
    TerminalRenderer() = default;
    explicit TerminalRenderer(RendererOptions options) : m_options(options) {}

    // The bytes for the next frame. The first frame, and the first after
    // invalidate() or a size change, redraw everything.
    std::string frame(const VideoMemory& video, TerminalSize size);
    // Forgets what the terminal shows, so the next frame redraws it all.
    void invalidate();
    // Resets the colours (and the Linux console's cursor), leaving the cursor
    // where it is; the cursor's style and visibility are the host's to give back.
    std::string restore_sequence() const;
    // The cursor's shape is set only once the terminal has said what it was,
    // so that it can be given back (the Linux console's always).
    void allow_cursor_shapes();
    // From now on the DOS screen's grey on black is drawn in the terminal's
    // own colours, so that what the shell writes after the end matches it;
    // the next frame redraws everything.
    void hand_back_colours();
    // The terminal's cursor stays hidden and the cursor's cell is drawn in
    // reverse (a block) or underlined, for a terminal whose own cursor may
    // not show on the screen and cannot be given a colour that is given back.
    void draw_cursor_itself();

private:
    enum class Redraw : std::uint8_t { changed, all };

    int visible_rows() const;
    int visible_columns() const;
    // Clears the terminal and draws every cell that the clear left wrong.
    void full_redraw(const VideoMemory& video, std::string& out);
    // True when a scroll whose new rows are blank in attr leaves any border
    // to the right of the screen in its own colour.
    bool scroll_keeps_border(std::uint8_t attr) const;
    // Scrolls terminal rows 1..24 up by n, the new rows blank in attr.
    void scroll_rows(int n, std::uint8_t attr, std::string& out);
    void draw_cells(const VideoMemory& video, Redraw redraw, std::string& out);
    void move_to(int row, int column, std::string& out);
    // Rewrites the unchanged cells between the terminal cursor and column,
    // when that is shorter than a move and needs no SGR; false otherwise.
    bool bridge_gap(const VideoMemory& video, int row, int column, std::string& out);
    bool fits_sgr_in_force(Cell cell) const;
    // Sends the SGR of a colour byte, or of the border colour, unless in force.
    void set_attribute(int sgr, std::string& out);
    // Writes one cell at the terminal cursor, which stands on (row, column).
    void put_cell(int row, int column, Cell cell, std::string& out);
    // Where the terminal cursor stands after a cell written in column.
    void advance_after(int column);
    // Writes blanks in the border colour around the screen, where a clear
    // does not paint them.
    void paint_border(std::string& out);
    std::string sgr(int value) const;
    // Draws the cursor's cell, at (row, column) of the visible screen, when it
    // moved, changed shape or was overwritten.
    void draw_cursor_cell(const VideoMemory& video, int row, int column, std::string& out);

    RendererOptions m_options{};

    std::array<Cell, VideoMemory::rows * VideoMemory::max_columns> m_shown{};
    bool m_valid = false;
    TerminalSize m_size{};
    int m_columns = 80;
    std::uint64_t m_scroll_count = 0;
    std::uint64_t m_clear_count = 0;
    // The terminal's cursor, 1-based; 0 when not known (after a write in
    // the last column, a clear or a scroll region change).
    int m_cursor_row = 0;
    int m_cursor_column = 0;
    // The SGR last sent: a colour byte 0..255, border_sgr + a bright border
    // colour, or -1 when not known.
    int m_attr = -1;
    // What DECTCEM and DECSCUSR last set; -1 when not known.
    int m_cursor_visible = -1;
    int m_cursor_shape = -1;
    int m_border = -1;
    bool m_shapes_allowed = false;
    bool m_own_colours = false;
    bool m_draws_cursor = false;
    // The cell drawn as the cursor, row * max_columns + column, and its
    // shape; -1 when none is drawn.
    int m_overlay_at = -1;
    int m_overlay_shape = -1;
};

}  // namespace pc
