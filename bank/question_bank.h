// The question bank: the stored lines of the 210 records and the sequential
// reader that splits them into items and records.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace mirquon {

struct QuestionRecord {
    std::string answer_letter;
    std::string question_text;
    std::string choice_1;
    std::string choice_2;
    std::string choice_3;
};

class QuestionBank {
public:
    // The shipped 210 records.
    QuestionBank();
    // Any stored lines, for tests.
    explicit QuestionBank(std::span<const std::string_view> lines);

    void rewind();
    // The next item; "Out of DATA" past the last line, "Syntax error" after a
    // closing quote followed by anything but blanks and a comma or line end.
    std::string read_item();
    QuestionRecord next_record();

    std::span<const std::string_view> bank_lines() const { return m_lines; }
    bool rewound() const { return m_rewound; }
    // Line index and byte within it of the next read; line == size() past the end.
    std::size_t read_line_index() const { return m_line; }
    std::size_t read_byte_index() const { return m_byte; }

private:
    std::span<const std::string_view> m_lines;
    std::size_t m_line = 0;
    std::size_t m_byte = 0;
    bool m_rewound = false;
};

// The 840 stored lines of the shipped bank.
std::span<const std::string_view> shipped_bank_lines();

}  // namespace mirquon
