// Prompted input, single keys and the text item rules.
#include "console/keyboard.h"

#include <optional>

#include "console/line_editor.h"
#include "console/screen.h"
#include "console/typed_numbers.h"
#include "console/binding.h"
#include "console/text_items.h"

namespace mirquon {

namespace {


void write_bytes(std::string_view text)
{
    for (char c : text)
        put_char(static_cast<std::uint8_t>(c));
}

// Writes the prompt, reads a line and ends its row.
std::string ask(std::string_view prompt)
{
    write_bytes(prompt);
    write_bytes("? ");
    std::string line = read_line();
    new_line();
    return line;
}

void redo()
{
    write_bytes("?Redo from start");
    new_line();
}

}  // namespace

std::string read_text_item(std::string_view line, std::size_t& pos) { return scan_item(line, pos); }

Number input_number(std::string_view prompt)
{
    for (;;) {
        const std::string line = ask(prompt);
        std::size_t pos = 0;
        const std::optional<Number> value = read_number_item(line, pos);
        if (!value) {
            write_bytes("Overflow");
            new_line();
            redo();
            continue;
        }
        skip_item_blanks(line, pos);
        if (pos == line.size())
            return *value;
        redo();
    }
}

std::string input_text(std::string_view prompt)
{
    for (;;) {
        const std::string line = ask(prompt);
        std::size_t pos = 0;
        std::string item = read_text_item(line, pos);
        skip_item_blanks(line, pos);
        if (pos == line.size())
            return item;
        redo();
    }
}

std::string read_key()
{
    for (;;) {
        if (take_break())
            return std::string(1, '\x03');
        if (const auto key = host().take_key()) {
            host().took_single_key();
            return std::string(1, static_cast<char>(key->code));
        }
        host().wait_for_input();
    }
}

std::string poll_key()
{
    if (take_break())
        return std::string(1, '\x03');
    const auto key = host().take_key();
    if (!key)
        return {};
    if (key->extended())
        return std::string{'\0', static_cast<char>(key->scan)};
    return std::string(1, static_cast<char>(key->code));
}

void wait_for_key() { host().wait_for_input(); }

}  // namespace mirquon
