// Fuzz target for the output path: random video memory, cursor, mode,
// border and terminal sizes go through the terminal renderer, or the size
// notice when the terminal is too small, as the terminal host presents
// them; the bytes drive fuzz/vt_model.h, whose screen must equal the video
// memory after every frame. The bytes themselves are the renderer's.
//
// Input: a stream of operations, each an opcode byte and its operands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/checks.h"
#include "fuzz/vt_model.h"
#include "pc/cp437.h"
#include "terminal/size_notice.h"
#include "terminal/terminal_host.h"
#include "terminal/terminal_renderer.h"
#include "pc/video_memory.h"

namespace {

constexpr const char* target = "output path";

void check(bool ok, const char* what) { fuzzing::check(ok, target, what); }

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A number in lo..hi.
    int in(int lo, int hi) { return lo + byte() % (hi - lo + 1); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

char32_t code_point(std::uint8_t ch)
{
    const std::string_view utf8 = pc::cp437_utf8(ch);
    const auto b = static_cast<unsigned char>(utf8[0]);
    if (b < 0x80)
        return b;
    const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    char32_t cp = b & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        cp = cp << 6 | (static_cast<unsigned char>(utf8[static_cast<std::size_t>(k)]) & 0x3F);
    return cp;
}

bool is_blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// What each PC colour shows as must not change within a run, and two PC
// colours must not look the same: the renderer's colour table may be any
// table, but one table.
class Colours {
public:
    void foreground(int pc, int shown) { learn(m_fg, pc, shown, "two foregrounds look alike"); }
    void background(int pc, int shown) { learn(m_bg, pc, shown, "two backgrounds look alike"); }
    void blink(bool pc, bool shown) { check(pc == shown, "the blink bit is not shown as it is"); }

private:
    static constexpr int unseen = -1000000;
    template <std::size_t N>
    static void learn(int (&table)[N], int pc, int shown, const char* clash)
    {
        if (table[pc] == unseen) {
            for (std::size_t other = 0; other < N; ++other)
                check(table[other] != shown, clash);
            table[pc] = shown;
        }
        check(table[pc] == shown, "a colour shows differently from one cell to the next");
    }
    int m_fg[16] = {unseen, unseen, unseen, unseen, unseen, unseen, unseen, unseen,
                    unseen, unseen, unseen, unseen, unseen, unseen, unseen, unseen};
    // Backgrounds 0..7, then the bright border colours 8..15.
    int m_bg[16] = {unseen, unseen, unseen, unseen, unseen, unseen, unseen, unseen,
                    unseen, unseen, unseen, unseen, unseen, unseen, unseen, unseen};
};

struct Output {
    pc::VideoMemory video;
    pc::TerminalRenderer renderer;
    pc::TerminalSize size{80, 25};
    fuzzing::VtModel model{80, 25};
    bool notice_shown = false;
    Colours colours;
    // The DECSCUSR parameter each shape shows as; -1 until seen.
    int style[2] = {-1, -1};
};

void check_screen(Output& o)
{
    const pc::VideoMemory& v = o.video;
    const fuzzing::VtModel& m = o.model;
    const int rows = std::min(o.size.rows, pc::VideoMemory::rows);
    const int columns = std::min(o.size.columns, v.columns());
    for (int row = 1; row <= m.rows(); ++row) {
        for (int column = 1; column <= m.columns(); ++column) {
            const fuzzing::ModelCell& shown = m.cell(row, column);
            check(!shown.pen.unknown && shown.glyph != fuzzing::VtModel::unknown_glyph,
                  "a cell left as an earlier program had it");
            check(!shown.pen.bold && !shown.pen.reverse, "an attribute the PC screen has not");
            if (row > rows || column > columns) {
                // The border around the screen: blank, in the border colour.
                check(shown.glyph == U' ', "a character in the border");
                o.colours.background(v.border(), shown.pen.bg);
                continue;
            }
            const pc::Cell cell = v.cell(row, column);
            o.colours.background((cell.attr >> 4) & 7, shown.pen.bg);
            if (is_blank(cell.ch)) {
                check(shown.glyph == U' ', "a blank shows a character");
                continue;
            }
            check(shown.glyph == code_point(cell.ch), "a cell shows another character");
            o.colours.foreground(cell.attr & 0x0F, shown.pen.fg);
            o.colours.blink((cell.attr & 0x80) != 0, shown.pen.blink);
        }
    }
    if (!v.cursor_visible()) {
        check(m.cursor_visible() == 0, "the cursor shows when it should be hidden");
        return;
    }
    check(m.cursor_visible() == 1, "the cursor is hidden when it should show");
    check(m.cursor_row() == std::min(v.cursor_row(), rows) && m.cursor_column() == std::min(v.cursor_column(), columns),
          "the cursor is elsewhere");
    int& style = o.style[static_cast<int>(v.cursor_shape())];
    if (style == -1)
        style = m.cursor_style();
    check(style == m.cursor_style() && o.style[0] != o.style[1], "the cursor has the wrong shape");
}

void check_notice(const Output& o)
{
    const auto rows = pc::size_notice(pc::TerminalHost::smallest, o.size);
    const fuzzing::VtModel& m = o.model;
    check(m.cursor_visible() == 0, "the cursor shows over the notice");
    for (int row = 1; row <= m.rows(); ++row) {
        const std::string text = row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
        for (int column = 1; column <= m.columns(); ++column) {
            const fuzzing::ModelCell& shown = m.cell(row, column);
            const char32_t expected =
                column <= static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(column - 1)]) : U' ';
            check(shown.glyph == expected, "the notice does not show as its rows");
            check(shown.pen == fuzzing::Pen{}, "the notice is not in the terminal's own colours");
        }
    }
}

void feed(Output& o, const std::string& bytes)
{
    if (!o.model.feed(bytes)) {
        std::fprintf(stderr, "%s: %s\n", target, o.model.why());
        std::abort();
    }
}

// As the terminal host presents: the notice once while too small, a frame
// otherwise.
void present(Output& o)
{
    if (o.size.columns < pc::TerminalHost::smallest.columns || o.size.rows < pc::TerminalHost::smallest.rows) {
        if (!o.notice_shown) {
            feed(o, pc::size_notice_bytes(pc::TerminalHost::smallest, o.size));
            o.notice_shown = true;
            o.renderer.invalidate();
            check_notice(o);
        }
        return;
    }
    o.notice_shown = false;
    feed(o, o.renderer.frame(o.video, o.size));
    check_screen(o);
}

pc::TerminalSize any_size(Input& in)
{
    // Mostly sizes the screen fits in, sometimes any size at all.
    if (in.byte() & 1)
        return {in.in(80, 100), in.in(24, 30)};
    return {in.in(1, 100), in.in(1, 30)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    Output o;
    // A terminal that has told its cursor style, so the shapes are sent.
    o.renderer.allow_cursor_shapes();
    present(o);
    while (!in.empty()) {
        switch (in.byte() % 12) {
        case 0: {
            const int row = in.in(1, pc::VideoMemory::rows);
            const int column = in.in(1, pc::VideoMemory::max_columns);
            o.video.write(row, column, in.byte(), in.byte());
            break;
        }
        case 1: {
            // A run of cells, as the teletype writes text.
            int row = in.in(1, pc::VideoMemory::rows);
            int column = in.in(1, o.video.columns());
            const int length = in.in(1, 160);
            const std::uint8_t attr = in.byte();
            const std::uint8_t first = in.byte();
            for (int i = 0; i < length; ++i) {
                o.video.write(row, column, static_cast<std::uint8_t>(first + i % 7), attr);
                if (++column > o.video.columns())
                    column = 1, row = row % pc::VideoMemory::rows + 1;
            }
            break;
        }
        case 2:
            o.video.set_cursor(in.in(0, 26), in.in(0, 81));
            break;
        case 3:
            o.video.set_cursor_visible(in.byte() & 1);
            o.video.set_cursor_shape(in.byte() & 1 ? pc::CursorShape::block : pc::CursorShape::underline);
            break;
        case 4:
            o.video.set_mode(in.in(0, 7));
            break;
        case 5:
            o.video.set_border(in.byte());
            break;
        case 6: {
            // Mostly the teletype's scroll of rows 1..24, sometimes another.
            const std::uint8_t attr = in.byte();
            const int times = in.in(1, 30);
            const bool window = in.byte() & 1;
            const int top = window ? 1 : in.in(1, pc::VideoMemory::rows);
            const int bottom = window ? 24 : in.in(top, pc::VideoMemory::rows);
            for (int i = 0; i < times; ++i)
                o.video.scroll_up(top, bottom, attr);
            break;
        }
        case 7:
            o.video.clear(in.byte());
            break;
        case 8:
            // The host takes in a resize: it forgets what the terminal shows.
            o.size = any_size(in);
            o.model.resize(o.size.columns, o.size.rows);
            o.renderer.invalidate();
            o.notice_shown = false;
            break;
        case 9:
            // A stop and a continue: another program may have used the terminal.
            o.model.forget();
            o.renderer.invalidate();
            o.notice_shown = false;
            break;
        case 10: {
            // A size change only the renderer sees, with the modes kept.
            const pc::TerminalSize next = any_size(in);
            const bool changed = next.columns != o.size.columns || next.rows != o.size.rows;
            if (changed && next.columns >= 80 && next.rows >= 24 && !o.notice_shown) {
                o.size = next;
                o.model.resize(o.size.columns, o.size.rows);
                // The renderer learns of the size at its next frame only.
                present(o);
            }
            break;
        }
        default:
            present(o);
            break;
        }
    }
    present(o);
    return 0;
}
