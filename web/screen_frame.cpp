// The video memory copied into the page's frame layout.
#include "web/screen_frame.h"

namespace web {

void copy_frame(const pc::VideoMemory& video, ScreenFrame& frame)
{
    std::uint8_t* out = frame.cells;
    for (int row = 1; row <= pc::VideoMemory::rows; ++row) {
        for (int column = 1; column <= pc::VideoMemory::max_columns; ++column) {
            const pc::Cell cell = column <= video.columns() ? video.cell(row, column) : pc::Cell{};
            *out++ = cell.ch;
            *out++ = cell.attr;
        }
    }
    frame.columns = static_cast<std::uint8_t>(video.columns());
    frame.cursor_row = static_cast<std::uint8_t>(video.cursor_row());
    frame.cursor_column = static_cast<std::uint8_t>(video.cursor_column());
    frame.cursor_visible = video.cursor_visible() ? 1 : 0;
    frame.cursor_shape = video.cursor_shape() == pc::CursorShape::block ? 1 : 0;
    frame.border = video.border();
    frame.mode = static_cast<std::uint8_t>(video.mode());
    frame.unused = 0;
}

}  // namespace web
