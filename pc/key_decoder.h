// Turns the bytes a terminal sends into PC keystrokes. The decoder has no
// clock of its own: the caller passes the time of every feed and tick.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keystroke.h"

namespace pc {

class KeyDecoder {
public:
    // How long a partial escape sequence waits before a lone Esc counts as the key.
    static constexpr std::chrono::milliseconds escape_timeout{25};

    // Decodes bytes that arrived at now; complete keys are appended to out.
    void feed(std::string_view bytes, std::chrono::milliseconds now, std::vector<KeyEvent>& out);
    // Resolves a partial sequence whose timeout has passed at now.
    void tick(std::chrono::milliseconds now, std::vector<KeyEvent>& out);
    // When a partial sequence waits, the time at which tick resolves it.
    std::optional<std::chrono::milliseconds> deadline() const;

private:
    std::string m_pending;
    std::chrono::milliseconds m_pending_since{0};
};

}  // namespace pc
