// The teletype's finished lines, read off the video memory, for the page's
// screen reader: which rows the cursor has left since the last look, with
// scrolls and clears taken into account. It knows nothing of the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/video_memory.h"

namespace web {

class LineFeed {
public:
    // The lines completed since the last call, oldest first, as UTF-8 text
    // without trailing blanks; blank lines are left out.
    std::vector<std::string> completed(const pc::VideoMemory& video);
    // The text before the cursor on its row when the program waits there
    // for the first time (a prompt); empty when it has already been given.
    std::string prompt(const pc::VideoMemory& video);

private:
    // The row of the line in progress when last looked at.
    int m_row = 1;
    std::uint64_t m_scrolls = 0;
    std::uint64_t m_clears = 0;
    // Where the last prompt was given: its row and the clears before it.
    int m_prompt_row = 0;
    std::uint64_t m_prompt_clears = 0;
    std::uint64_t m_prompt_scrolls = 0;
};

// The UTF-8 text of row columns first..last, trailing blanks removed.
std::string row_text(const pc::VideoMemory& video, int row, int first, int last);

}  // namespace web
