// The terminal profile read from the environment and the locale's codeset,
// and the renderer's output under each profile: colour forms, the cursor,
// and cells without BCE.
#include "terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "pc/pc_colors.h"
#include "terminal/terminal_renderer.h"

namespace {

using Env = std::map<std::string, std::string>;

pc::TerminalProfile profile(const Env& env, std::string_view codeset = "UTF-8")
{
    return pc::terminal_profile(
        [&env](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        codeset);
}

TEST(TerminalProfile, ColourDepthByTheEnvironment)
{
    const struct {
        Env env;
        pc::ColourDepth depth;
    } cases[] = {
        {{{"TERM", "xterm"}}, pc::ColourDepth::sixteen},
        {{{"TERM", "xterm-256color"}}, pc::ColourDepth::cube256},
        {{{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, pc::ColourDepth::rgb},
        {{{"TERM", "xterm"}, {"COLORTERM", "24bit"}}, pc::ColourDepth::rgb},
        {{{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, pc::ColourDepth::rgb},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}}, pc::ColourDepth::rgb},
        {{{"TERM", "tmux-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"TMUX", "/tmp/s,1,0"}}, pc::ColourDepth::cube256},
        {{{"TERM", "screen"}, {"COLORTERM", "truecolor"}, {"STY", "1.pts-0"}}, pc::ColourDepth::sixteen},
        {{{"TERM", "rxvt-unicode-256color"}}, pc::ColourDepth::cube256},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& [k, v] : c.env)
            trace += k + "=" + v + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(profile(c.env).renderer.colours, c.depth);
    }
}

TEST(TerminalProfile, ScreenLinuxRxvtAndEscdelay)
{
    EXPECT_EQ(profile({{"STY", "1.x"}}).renderer.clearing, pc::Clearing::cells_written);
    EXPECT_EQ(profile({{"TERM", "xterm"}}).renderer.clearing, pc::Clearing::background_erase);
    const auto console = profile({{"TERM", "linux"}});
    EXPECT_EQ(console.renderer.cursor, pc::CursorControl::linux_console);
    EXPECT_EQ(console.keys.dialect, pc::KeyDialect::linux_console);
    EXPECT_FALSE(console.answers_queries);
    EXPECT_TRUE(profile({{"TERM", "rxvt-unicode"}}).sets_cursor_colour);
    EXPECT_FALSE(profile({{"TERM", "xterm"}}).sets_cursor_colour);
    using std::chrono::milliseconds;
    EXPECT_EQ(profile({}).keys.escape_timeout, milliseconds{100});
    EXPECT_EQ(profile({{"ESCDELAY", "25"}}).keys.escape_timeout, milliseconds{25});
    EXPECT_EQ(profile({{"ESCDELAY", "0"}}).keys.escape_timeout, milliseconds{0});
    for (const char* bad : {"", "-5", "12ms", "99999999"})
        EXPECT_EQ(profile({{"ESCDELAY", bad}}).keys.escape_timeout, milliseconds{100}) << bad;
}

TEST(TerminalProfile, CharsetByTheCodeset)
{
    const struct {
        const char* codeset;
        pc::Charset charset;
    } cases[] = {
        {"UTF-8", pc::Charset::utf8},
        {"utf8", pc::Charset::utf8},
        {"ISO-8859-1", pc::Charset::latin1},
        {"ISO8859-1", pc::Charset::latin1},
        {"iso_8859_1", pc::Charset::latin1},
        // Latin-9 moves the halves and quarters, KOI8-R has box drawing
        // where Latin-1 has letters: neither is safe beyond ASCII.
        {"ISO-8859-15", pc::Charset::ascii},
        {"KOI8-R", pc::Charset::ascii},
        {"UTF-16", pc::Charset::ascii},
        {"ANSI_X3.4-1968", pc::Charset::ascii},
        {"US-ASCII", pc::Charset::ascii},
        {"", pc::Charset::ascii},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeset);
        EXPECT_EQ(profile({{"TERM", "xterm"}}, c.codeset).renderer.charset, c.charset);
    }
}

TEST(PcColours, CubeEntriesAreTheNearestToTheRgb)
{
    auto level = [](int i) { return i == 0 ? 0 : 55 + 40 * i; };
    for (std::uint8_t c = 0; c < 16; ++c) {
        const pc::Rgb want = pc::pc_rgb(c);
        auto distance = [&](int r, int g, int b) {
            return (r - want.r) * (r - want.r) + (g - want.g) * (g - want.g) + (b - want.b) * (b - want.b);
        };
        int best = -1, best_distance = 1 << 30;
        for (int n = 16; n < 256; ++n) {
            int r, g, b;
            if (n < 232) {
                r = level((n - 16) / 36), g = level((n - 16) / 6 % 6), b = level((n - 16) % 6);
            } else {
                r = g = b = 8 + 10 * (n - 232);
            }
            if (distance(r, g, b) < best_distance)
                best = n, best_distance = distance(r, g, b);
        }
        EXPECT_EQ(pc::cube_colour(c), best) << "PC colour " << int(c);
    }
    EXPECT_EQ(pc::pc_rgb(7).r, 0xAA);
    EXPECT_EQ(pc::pc_rgb(15).b, 0xFF);
    EXPECT_EQ(pc::pc_rgb(6).g, 0x55);  // brown, not dark yellow
}

std::string first_frame(pc::RendererOptions options, std::uint8_t attr, pc::TerminalSize size = {80, 25})
{
    pc::VideoMemory video;
    video.write(1, 1, 'X', attr);
    pc::TerminalRenderer renderer(options);
    return renderer.frame(video, size);
}

TEST(TerminalRendererProfiles, ColoursInEachDepth)
{
    // Bright white on blue, blinking.
    const std::uint8_t attr = 0x9F;
    EXPECT_NE(first_frame({pc::ColourDepth::rgb}, attr).find("\x1b[0;38;2;255;255;255;48;2;0;0;170;5mX"),
              std::string::npos);
    EXPECT_NE(first_frame({pc::ColourDepth::cube256}, attr).find("\x1b[0;38;5;231;48;5;19;5mX"), std::string::npos);
    EXPECT_NE(first_frame({pc::ColourDepth::sixteen}, attr).find("\x1b[0;97;44;5mX"), std::string::npos);
}

TEST(TerminalRendererProfiles, LinuxConsoleCursorSizes)
{
    pc::VideoMemory video;
    video.set_cursor_visible(true);
    pc::TerminalRenderer renderer({pc::ColourDepth::sixteen, pc::Clearing::background_erase,
                                   pc::CursorControl::linux_console});
    const std::string out = renderer.frame(video, {80, 25});
    EXPECT_NE(out.find("\x1b[?2c"), std::string::npos);
    EXPECT_EQ(out.find(" q"), std::string::npos);
    video.set_cursor_shape(pc::CursorShape::block);
    EXPECT_NE(renderer.frame(video, {80, 25}).find("\x1b[?6c"), std::string::npos);
    EXPECT_EQ(renderer.restore_sequence(), "\x1b[0m\x1b[?0c");
}

TEST(TerminalRendererProfiles, WithoutBackgroundEraseEveryCellIsWritten)
{
    // Under screen a clear leaves the terminal's own colour: all 80 x 24
    // cells and the border beyond them are written.
    const std::string bce = first_frame({}, 0x07, {100, 30});
    const std::string cells = first_frame({pc::ColourDepth::sixteen, pc::Clearing::cells_written}, 0x07, {100, 30});
    EXPECT_LT(bce.size(), 200u);
    EXPECT_GT(std::count(cells.begin(), cells.end(), ' '), 100 * 30 - 10);
}

}  // namespace
