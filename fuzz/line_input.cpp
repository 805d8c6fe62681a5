// Fuzz target for typed lines: arbitrary keystrokes into read_line,
// input_number or input_text on the in-memory host. The editor and the
// prompted inputs are console/'s; this file only drives and checks them.
//
// Input: [entry: read_line, input_number, input_text by value mod 3]
// [prompt length], then pairs [code][scan], one keystroke each.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "frame/frame.h"
#include "pc/memory_host.h"
#include "fuzz/checks.h"

namespace {

constexpr const char* target = "line input";

void check(bool ok, const char* what) { fuzzing::check(ok, target, what); }

void check_line(const std::string& line)
{
    check(line.size() <= mirquon::max_line_length, "a line longer than 255 bytes");
    // Enter ends a line and a break ends the program; neither is ever in it.
    check(line.find_first_of(std::string{'\0', '\x03', '\r'}) == std::string::npos,
          "NUL, Ctrl-C or CR in a typed line");
}

// Reads a line and checks that the cells from where it began, followed
// through any scrolling, show its bytes.
void read_and_compare(const pc::MemoryHost& host)
{
    const pc::VideoMemory& v = host.video();
    const long width = v.columns();
    const long start = static_cast<long>(v.cursor_row() - 1) * width + (v.cursor_column() - 1);
    const std::uint64_t scrolls = v.scroll_count();
    const std::string line = mirquon::read_line();
    check_line(line);
    const long origin = start - static_cast<long>(v.scroll_count() - scrolls) * width;
    if (origin < 0)
        return;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const long cell = origin + static_cast<long>(i);
        if (cell >= (pc::VideoMemory::rows - 1) * width)
            break;
        const auto shown = v.cell(static_cast<int>(cell / width) + 1, static_cast<int>(cell % width) + 1).ch;
        check(shown == static_cast<std::uint8_t>(line[i]), "the screen does not show the typed line");
    }
}

// The editor's insert mode outlives a line, and an input cut off by the end
// of the script leaves it set; an empty line ended by Enter clears it.
void settle_line_mode(pc::MemoryHost& host)
{
    host.type("\r");
    mirquon::read_line();
}

enum class Entry : std::uint8_t { read_line, input_number, input_text };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto entry = static_cast<Entry>(data[0] % 3);
    // Up to two rows, so that lines start anywhere on a row and wrap.
    const std::string prompt(data[1] % 160, 'P');

    pc::MemoryHost host;
    mirquon::start_up(host);
    settle_line_mode(host);
    for (std::size_t i = 2; i + 1 < size; i += 2)
        host.type_key(pc::Keystroke{data[i], data[i + 1]});
    host.on_wait = [](pc::MemoryHost& h) { fuzzing::check_cursor(h, target); };

    try {
        for (;;) {
            switch (entry) {
            case Entry::read_line:
                for (char c : prompt)
                    mirquon::put_char(static_cast<std::uint8_t>(c));
                read_and_compare(host);
                mirquon::new_line();
                break;
            case Entry::input_number:
                fuzzing::check_number(mirquon::input_number(prompt), target);
                break;
            case Entry::input_text:
                check_line(mirquon::input_text(prompt));
                break;
            }
            fuzzing::check_cursor(host, target);
        }
    } catch (const pc::ProgramEnded& end) {
        check(end.ending == pc::Ending::break_report && end.status == 0,
              "typing ended the program other than by a break");
    } catch (const pc::ScriptExhausted&) {
    }
    fuzzing::check_cursor(host, target);
    return 0;
}
