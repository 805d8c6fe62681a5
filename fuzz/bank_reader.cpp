// Fuzz target for the question bank's reader: arbitrary stored lines (the
// input split at '\n'), read record after record until a failure ends the
// program or 300 records are read. The reader is bank/question_bank.cpp's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "frame/frame.h"
#include "pc/memory_host.h"
#include "fuzz/checks.h"

namespace {

constexpr int record_limit = 300;
constexpr int items_per_record = 5;

constexpr const char* target = "bank reader";

void check(bool ok, const char* what) { fuzzing::check(ok, target, what); }

std::vector<std::string_view> split_lines(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string_view> lines;
    if (size == 0)
        return lines;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(all.substr(start));
            return lines;
        }
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
}

enum class Failure : std::uint8_t { none, out_of_data, syntax_error };

// The failure whose report the screen shows after the program ended. On a
// fresh screen the report stands two rows above the cursor.
Failure reported(const pc::MemoryHost& host, const pc::ProgramEnded& end)
{
    check(end.ending == pc::Ending::failure && end.status == 0, "the reader ended the program without a failure");
    const std::string row = host.row(host.video().cursor_row() - 2);
    if (row.starts_with("Out of DATA at address "))
        return Failure::out_of_data;
    if (row.starts_with("Syntax error at address "))
        return Failure::syntax_error;
    check(false, "a failure without its report on the screen");
    return Failure::none;
}

struct Position {
    std::size_t line;
    std::size_t byte;
};

Position position_of(const mirquon::QuestionBank& bank)
{
    return Position{bank.read_line_index(), bank.read_byte_index()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> lines = split_lines(data, size);
    mirquon::QuestionBank bank(lines);

    // Whole records, the first read rewinding by itself.
    std::vector<std::string> items;
    Failure first_failure = Failure::none;
    {
        pc::MemoryHost host;
        mirquon::start_up(host);
        try {
            for (int r = 0; r < record_limit; ++r) {
                const mirquon::QuestionRecord record = bank.next_record();
                for (const std::string* item : {&record.answer_letter, &record.question_text, &record.choice_1,
                                                &record.choice_2, &record.choice_3})
                    items.push_back(*item);
            }
        } catch (const pc::ProgramEnded& end) {
            first_failure = reported(host, end);
        }
    }

    // Again after rewind, item by item, on a fresh screen: the same items,
    // each from its own line, the reader always moving on, the same failure.
    pc::MemoryHost host;
    mirquon::start_up(host);
    bank.rewind();
    std::size_t read = 0;
    Position at = position_of(bank);
    check(at.line == 0 && at.byte == 0, "rewind does not go back to the first line");
    try {
        for (; read < std::size_t{record_limit} * items_per_record; ++read) {
            const std::string item = bank.read_item();
            check(at.line < lines.size(), "an item read past the last line");
            check(lines[at.line].find(item, at.byte) != std::string_view::npos, "an item not in its line");
            const Position next = position_of(bank);
            check(next.line > at.line || (next.line == at.line && next.byte > at.byte), "the reader did not move on");
            check(next.line <= lines.size(), "the reader went past the end");
            check(next.line == lines.size() || next.byte <= lines[next.line].size(), "the reader left its line");
            if (read < items.size())
                check(item == items[read], "the second reading differs");
            at = next;
        }
        check(first_failure == Failure::none, "only the first reading failed");
    } catch (const pc::ProgramEnded& end) {
        const Failure failure = reported(host, end);
        check(failure == first_failure, "the two readings failed differently");
        check((failure == Failure::out_of_data) == (at.line >= lines.size()),
              "Out of DATA other than past the last line");
        check(read >= items.size() && read < items.size() + items_per_record,
              "the second reading failed at another record");
    }
    return 0;
}
