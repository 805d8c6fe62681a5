// Turns the video memory into ANSI terminal output, sending only what differs
// from what the terminal shows. Writing the bytes, raw mode and the terminal's
// size belong to the host.
#include "terminal/terminal_renderer.h"

#include <algorithm>

#include "pc/pc_colors.h"
#include "terminal/glyph_text.h"

namespace pc {

namespace {

// m_attr values from here on stand for a bright border colour, which no
// colour byte can give as a background.
constexpr int border_sgr = 256;
// The text area that scrolls; row 25 stays put.
constexpr int scroll_rows_bottom = 24;

int background(std::uint8_t attr) { return (attr >> 4) & 7; }

bool is_blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// Blanks look alike whatever their foreground and blink.
bool looks_same(Cell a, Cell b)
{
    if (is_blank(a.ch) && is_blank(b.ch))
        return background(a.attr) == background(b.attr);
    return a == b;
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

void append_colour(std::string& out, ColourDepth depth, bool background, std::uint8_t pc_colour)
{
    out += ';';
    if (depth == ColourDepth::rgb) {
        const Rgb c = pc_rgb(pc_colour);
        out += background ? "48;2;" : "38;2;";
        append_number(out, c.r);
        out += ';';
        append_number(out, c.g);
        out += ';';
        append_number(out, c.b);
    } else if (depth == ColourDepth::cube256) {
        out += background ? "48;5;" : "38;5;";
        append_number(out, cube_colour(pc_colour));
    } else {
        const int base = (pc_colour < 8 ? 30 : 90) + (background ? 10 : 0);
        append_number(out, base + ansi_colour(pc_colour));
    }
}

// The colour byte whose blanks show background bg; bright colours have none.
int blank_sgr(int bg) { return bg < 8 ? (bg << 4) | 0x07 : border_sgr + bg; }

int index(int row, int column) { return (row - 1) * VideoMemory::max_columns + (column - 1); }

std::string cursor_position(int row, int column)
{
    std::string cup = "\x1b[";
    if (row != 1 || column != 1)
        append_number(cup, row);
    if (column != 1) {
        cup += ';';
        append_number(cup, column);
    }
    cup += 'H';
    return cup;
}

}  // namespace

int TerminalRenderer::visible_rows() const { return std::min(m_size.rows, VideoMemory::rows); }

int TerminalRenderer::visible_columns() const { return std::min(m_size.columns, m_columns); }

void TerminalRenderer::invalidate()
{
    m_valid = false;
    m_overlay_at = -1;
    m_cursor_row = 0;
    m_cursor_column = 0;
    m_attr = -1;
    m_cursor_visible = -1;
    m_cursor_shape = -1;
}

std::string TerminalRenderer::sgr(int value) const
{
    std::string out = "\x1b[0";
    // The DOS screen's own grey on black, after the end: the terminal's colours.
    if (m_own_colours && value == 0x07)
        return out + 'm';
    if (m_options.colours == ColourDepth::none) {
        if (value < border_sgr) {
            const auto attr = static_cast<std::uint8_t>(value);
            if (attr & 0x08)
                out += ";1";
            if (background(attr) != 0)
                out += ";7";
            if (attr & 0x80)
                out += ";5";
        }
        return out + 'm';
    }
    if (value >= border_sgr) {
        append_colour(out, m_options.colours, true, static_cast<std::uint8_t>(value - border_sgr));
    } else {
        const auto attr = static_cast<std::uint8_t>(value);
        if (m_options.bold_bright && (attr & 0x08))
            out += ";1";
        append_colour(out, m_options.colours, false, attr & 0x0F);
        append_colour(out, m_options.colours, true, static_cast<std::uint8_t>(background(attr)));
        if (attr & 0x80)
            out += ";5";
    }
    out += 'm';
    return out;
}

std::string TerminalRenderer::restore_sequence() const
{
    // The console's cursor has one setting, and the default is known; other
    // terminals' styles are given back by whoever asked for them.
    if (m_options.cursor == CursorControl::linux_console)
        return "\x1b[0m\x1b[?0c";
    return "\x1b[0m";
}

void TerminalRenderer::allow_cursor_shapes()
{
    if (!m_shapes_allowed)
        m_cursor_shape = -1;
    m_shapes_allowed = true;
}

void TerminalRenderer::hand_back_colours()
{
    m_own_colours = true;
    invalidate();
}

void TerminalRenderer::draw_cursor_itself()
{
    m_draws_cursor = true;
    m_cursor_visible = -1;
}

void TerminalRenderer::draw_cursor_cell(const VideoMemory& video, int row, int column, std::string& out)
{
    const int at = video.cursor_visible() ? index(row, column) : -1;
    const int shape = static_cast<int>(video.cursor_shape());
    if (at == m_overlay_at && shape == m_overlay_shape)
        return;
    // The old place first, as the cell it is.
    if (m_overlay_at >= 0 && m_overlay_at != at) {
        const int old_row = m_overlay_at / VideoMemory::max_columns + 1;
        const int old_column = m_overlay_at % VideoMemory::max_columns + 1;
        move_to(old_row, old_column, out);
        m_attr = -1;
        put_cell(old_row, old_column, m_shown[static_cast<std::size_t>(m_overlay_at)], out);
    }
    if (at < 0)
        return;
    // A block is the cell in reverse, an underline the cell underlined, in
    // the cell's own colours, which the screen's background never hides.
    const Cell cell = video.cell(row, column);
    move_to(row, column, out);
    std::string s = sgr(cell.attr);
    s.insert(s.size() - 1, video.cursor_shape() == CursorShape::block ? ";7" : ";4");
    out += s;
    out += glyph_bytes(cell.ch, m_options.charset);
    m_attr = -1;
    m_shown[static_cast<std::size_t>(at)] = cell;
    advance_after(column);
    m_overlay_at = at;
    m_overlay_shape = shape;
}


void TerminalRenderer::move_to(int row, int column, std::string& out)
{
    if (row == m_cursor_row && column == m_cursor_column)
        return;
    out += cursor_position(row, column);
    m_cursor_row = row;
    m_cursor_column = column;
}

bool TerminalRenderer::fits_sgr_in_force(Cell cell) const
{
    if (m_attr == cell.attr)
        return true;
    return is_blank(cell.ch) && m_attr >= 0 && m_attr < border_sgr &&
           background(static_cast<std::uint8_t>(m_attr)) == background(cell.attr);
}

bool TerminalRenderer::bridge_gap(const VideoMemory& video, int row, int column, std::string& out)
{
    if (row != m_cursor_row || m_cursor_column < 1 || m_cursor_column >= column)
        return false;
    std::size_t bytes = 0;
    for (int c = m_cursor_column; c < column; ++c) {
        const Cell cell = video.cell(row, c);
        if (!fits_sgr_in_force(cell))
            return false;
        bytes += glyph_bytes(cell.ch, m_options.charset).size();
    }
    if (bytes > cursor_position(row, column).size())
        return false;
    for (int c = m_cursor_column; c < column; ++c)
        put_cell(row, c, video.cell(row, c), out);
    return true;
}

void TerminalRenderer::set_attribute(int sgr, std::string& out)
{
    if (sgr == m_attr)
        return;
    out += this->sgr(sgr);
    m_attr = sgr;
}

void TerminalRenderer::put_cell(int row, int column, Cell cell, std::string& out)
{
    if (index(row, column) == m_overlay_at)
        m_overlay_at = -1;
    // A blank needs only the right background, which saves SGRs between words.
    if (!fits_sgr_in_force(cell))
        set_attribute(cell.attr, out);
    out += glyph_bytes(cell.ch, m_options.charset);
    m_shown[index(row, column)] = cell;
    advance_after(column);
}

void TerminalRenderer::advance_after(int column)
{
    // After the last column the terminal waits to wrap; the next write moves
    // there explicitly rather than trust that state.
    if (column >= m_size.columns || column >= VideoMemory::max_columns)
        m_cursor_row = m_cursor_column = 0;
    else
        m_cursor_column = column + 1;
}

void TerminalRenderer::draw_cells(const VideoMemory& video, Redraw redraw, std::string& out)
{
    const int rows = visible_rows();
    const int columns = visible_columns();
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const Cell cell = video.cell(row, column);
            if (redraw == Redraw::changed && looks_same(m_shown[index(row, column)], cell))
                continue;
            if (!bridge_gap(video, row, column, out))
                move_to(row, column, out);
            put_cell(row, column, cell, out);
        }
    }
}

void TerminalRenderer::full_redraw(const VideoMemory& video, std::string& out)
{
    const int rows = visible_rows();
    const int columns = visible_columns();
    const bool has_border_area = m_size.columns > m_columns || m_size.rows > VideoMemory::rows;

    // The clear paints the space around the screen in the border colour;
    // with none to paint, it takes the commonest blank so fewer cells follow.
    int bg = video.border();
    if (!has_border_area) {
        std::array<int, 8> blanks{};
        for (int row = 1; row <= rows; ++row)
            for (int column = 1; column <= columns; ++column)
                if (const Cell cell = video.cell(row, column); is_blank(cell.ch))
                    ++blanks[static_cast<std::size_t>(background(cell.attr))];
        bg = static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
    }
    const int sgr = blank_sgr(bg);
    set_attribute(sgr, out);
    out += "\x1b[2J";
    m_cursor_row = m_cursor_column = 0;
    if (m_options.clearing == Clearing::cells_written) {
        if (has_border_area)
            paint_border(out);
        draw_cells(video, Redraw::all, out);
    } else if (sgr < border_sgr) {
        m_shown.fill(Cell{' ', static_cast<std::uint8_t>(sgr)});
        draw_cells(video, Redraw::changed, out);
    } else {
        draw_cells(video, Redraw::all, out);
    }
}

void TerminalRenderer::paint_border(std::string& out)
{
    set_attribute(blank_sgr(m_border), out);
    const int columns = visible_columns();
    for (int row = 1; row <= m_size.rows; ++row) {
        const int from = row <= visible_rows() ? columns + 1 : 1;
        if (from > m_size.columns)
            continue;
        out += cursor_position(row, from);
        out.append(static_cast<std::size_t>(m_size.columns - from + 1), ' ');
    }
    m_cursor_row = m_cursor_column = 0;
}

bool TerminalRenderer::scroll_keeps_border(std::uint8_t attr) const
{
    // The terminal scrolls whole rows, border included, and paints the rows
    // it brings in with the scroll's background.
    return m_size.columns <= m_columns || blank_sgr(m_border) == blank_sgr(background(attr));
}

void TerminalRenderer::scroll_rows(int n, std::uint8_t attr, std::string& out)
{
    // Terminals fill the new rows with the background in force (BCE).
    if (!fits_sgr_in_force(Cell{' ', attr}))
        set_attribute(attr, out);
    out += "\x1b[1;24r\x1b[24H";
    out.append(static_cast<std::size_t>(n), '\n');
    out += "\x1b[r";
    m_cursor_row = m_cursor_column = 0;

    const auto first_moved = m_shown.begin() + index(1 + n, 1);
    const auto end_of_area = m_shown.begin() + index(scroll_rows_bottom + 1, 1);
    std::copy(first_moved, end_of_area, m_shown.begin());
    std::fill(end_of_area - n * VideoMemory::max_columns, end_of_area, Cell{' ', attr});
}

std::string TerminalRenderer::frame(const VideoMemory& video, TerminalSize size)
{
    std::string out;
    const int visible = video.cursor_visible() ? 1 : 0;
    // Hidden before drawing, shown after: the cursor never runs across the screen.
    if (!visible && m_cursor_visible != 0) {
        out += "\x1b[?25l";
        m_cursor_visible = 0;
    }

    const bool redraw_all = !m_valid || size.columns != m_size.columns || size.rows != m_size.rows ||
                            video.columns() != m_columns || video.border() != m_border;
    const std::uint64_t scrolled = video.scroll_count() - m_scroll_count;
    const bool cleared = video.clear_count() != m_clear_count;
    if (redraw_all) {
        m_size = size;
        m_columns = video.columns();
        m_border = video.border();
        full_redraw(video, out);
    } else if (const std::uint8_t attr = video.cell(scroll_rows_bottom, m_columns).attr;
               !cleared && scrolled >= 1 && scrolled < scroll_rows_bottom && m_size.rows >= scroll_rows_bottom &&
               m_options.clearing == Clearing::background_erase && scroll_keeps_border(attr)) {
        scroll_rows(static_cast<int>(scrolled), attr, out);
        draw_cells(video, Redraw::changed, out);
    } else if (cleared || scrolled != 0) {
        // After a clear or a long scroll, redrawing from a blank terminal
        // may beat the cell-by-cell difference.
        TerminalRenderer by_cells = *this;
        std::string cells_out;
        by_cells.draw_cells(video, Redraw::changed, cells_out);
        TerminalRenderer by_clear = *this;
        std::string clear_out;
        by_clear.full_redraw(video, clear_out);
        if (clear_out.size() < cells_out.size())
            *this = by_clear, out += clear_out;
        else
            *this = by_cells, out += cells_out;
    } else {
        draw_cells(video, Redraw::changed, out);
    }
    m_valid = true;
    m_scroll_count = video.scroll_count();
    m_clear_count = video.clear_count();

    const int cursor_row = std::min(video.cursor_row(), visible_rows());
    const int cursor_column = std::min(video.cursor_column(), visible_columns());
    if (m_draws_cursor) {
        if (m_cursor_visible != 0) {
            out += "\x1b[?25l";
            m_cursor_visible = 0;
        }
        draw_cursor_cell(video, cursor_row, cursor_column, out);
        move_to(cursor_row, cursor_column, out);
        return out;
    }
    move_to(cursor_row, cursor_column, out);
    // The shape matters only while the cursor shows; a hidden one keeps it for later.
    const int shape = static_cast<int>(video.cursor_shape());
    if (visible && shape != m_cursor_shape &&
        (m_shapes_allowed || m_options.cursor == CursorControl::linux_console)) {
        const bool block = video.cursor_shape() == CursorShape::block;
        if (m_options.cursor == CursorControl::linux_console)
            out += block ? "\x1b[?6c" : "\x1b[?2c";
        else
            out += block ? "\x1b[1 q" : "\x1b[3 q";
        m_cursor_shape = shape;
    }
    if (visible && m_cursor_visible != 1) {
        out += "\x1b[?25h";
        m_cursor_visible = 1;
    }
    return out;
}

}  // namespace pc
