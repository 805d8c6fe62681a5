// What the terminal the program runs in can do and needs, read from the
// environment and the locale: colour depth, whether clears fill with the
// background colour, the cursor's control sequences, the character set, the
// Esc timeout and the key dialect. Using it is the renderer's, the decoder's
// and the host's.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "terminal/glyph_text.h"
#include "terminal/key_decoder.h"

namespace pc {

// How colours go out: the 16 SGR colours, the 256-colour cube, exact RGB, or
// none (NO_COLOR): the terminal's own, bright text bold, a background reversed.
enum class ColourDepth : std::uint8_t { sixteen, cube256, rgb, none };
// Whether a clear or scroll paints new cells in the background in force
// (BCE), or leaves them in the terminal's own colour so they must be written.
enum class Clearing : std::uint8_t { background_erase, cells_written };
// The cursor's shape by DECSCUSR, or by the Linux console's "ESC [ ? n c".
enum class CursorControl : std::uint8_t { decscusr, linux_console };

struct RendererOptions {
    ColourDepth colours = ColourDepth::sixteen;
    Clearing clearing = Clearing::background_erase;
    CursorControl cursor = CursorControl::decscusr;
    // Bright text also bold, where the terminal's bright white is hard to
    // tell from its light grey (GNU screen's 16 colours in xterm).
    bool bold_bright = false;
    // The set the glyphs are written in: the locale's, as the terminal is
    // expected to match it.
    Charset charset = Charset::utf8;
};

struct TerminalProfile {
    RendererOptions renderer;
    KeyDecoderOptions keys;
    // rxvt-unicode draws the cursor in its foreground colour, black on the
    // black screen where that is black: the host sets one where it can give
    // it back.
    bool sets_cursor_colour = false;
    // The Linux console answers no questions about its modes.
    bool answers_queries = true;
};

// The profile for the environment variables getenv gives (nullptr: unset)
// and the locale's character set, named as nl_langinfo(CODESET) names it.
TerminalProfile terminal_profile(const std::function<const char*(const char*)>& getenv, std::string_view codeset);
// The same for the character set of the locale in force (LC_CTYPE).
TerminalProfile terminal_profile(const std::function<const char*(const char*)>& getenv);

}  // namespace pc
