// What the page's screen module draws: a copy of the video memory in a fixed
// layout it reads straight out of the WebAssembly memory.
#pragma once

#include <cstdint>

#include "pc/video_memory.h"

namespace web {

// The layout: 25 rows of 80 character and attribute byte pairs, then the
// fields below one byte each. web/screen.js reads it by these offsets.
struct ScreenFrame {
    std::uint8_t cells[pc::VideoMemory::rows * pc::VideoMemory::max_columns * 2];
    std::uint8_t columns;
    std::uint8_t cursor_row;
    std::uint8_t cursor_column;
    // 1 when the cursor shows, 0 when hidden.
    std::uint8_t cursor_visible;
    // 0 underline, 1 block.
    std::uint8_t cursor_shape;
    std::uint8_t border;
    std::uint8_t mode;
    std::uint8_t unused;
};
static_assert(sizeof(ScreenFrame) == 4008, "web/screen.js reads this layout");

// Copies the video memory into frame.
void copy_frame(const pc::VideoMemory& video, ScreenFrame& frame);

}  // namespace web
