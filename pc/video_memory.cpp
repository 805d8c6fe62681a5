// The text screen's cells, cursor and mode.
#include "pc/video_memory.h"

namespace pc {

VideoMemory::VideoMemory() { clear(0x07); }

void VideoMemory::set_mode(int mode)
{
    m_mode = mode;
    m_columns = (mode == 0 || mode == 1) ? 40 : 80;
    clear(0x07);
    set_cursor(1, 1);
}

void VideoMemory::write(int row, int column, std::uint8_t ch, std::uint8_t attr)
{
    if (row < 1 || row > rows || column < 1 || column > m_columns)
        return;
    m_cells[index(row, column)] = Cell{ch, attr};
}

void VideoMemory::set_cursor(int row, int column)
{
    m_cursor_row = row < 1 ? 1 : (row > rows ? rows : row);
    m_cursor_column = column < 1 ? 1 : (column > m_columns ? m_columns : column);
}

void VideoMemory::scroll_up(int top, int bottom, std::uint8_t attr)
{
    for (int row = top; row < bottom; ++row)
        for (int column = 1; column <= max_columns; ++column)
            m_cells[index(row, column)] = m_cells[index(row + 1, column)];
    for (int column = 1; column <= max_columns; ++column)
        m_cells[index(bottom, column)] = Cell{' ', attr};
    if (top == 1 && bottom == 24)
        ++m_scroll_count;
    else
        ++m_clear_count;
}

void VideoMemory::clear(std::uint8_t attr)
{
    m_cells.fill(Cell{' ', attr});
    ++m_clear_count;
}

}  // namespace pc
