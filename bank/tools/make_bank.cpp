// Build-time generator of the shipped question bank: reads questions.txt,
// numbers the records, lays their texts out for the 80-column screen, checks
// the layout and balance rules and writes the 840 stored lines as C++ source.
// Reading the stored lines at run time is the reader's business, not this one's.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bank/tools/cues.h"

namespace mirquon {

namespace {

constexpr int screen_width = 80;
constexpr int bank_records = 210;
constexpr int least_per_letter = 60;
constexpr int most_per_letter = 80;
constexpr int longest_letter_run = 3;
constexpr std::array<char, 3> answer_letters = {'A', 'B', 'C'};

enum class Mode { generate, report };

struct SourceLine {
    int number = 0;
    std::string text;
};

struct SourceRecord {
    int number = 0;
    int header_line = 0;
    char letter = '?';
    std::string topic;
    SourceLine question;
    std::array<SourceLine, 3> choices;
};

// The texts as the reader will hand them out.
struct BuiltRecord {
    std::string question_text;
    std::array<std::string, 3> choice_texts;
};

// Collects "file:LINE: record N: message" errors, so one run shows them all.
class Diagnostics {
public:
    explicit Diagnostics(std::string path) : m_path(std::move(path)) {}

    void error(int line, int record, std::string_view message)
    {
        std::cerr << m_path << ':';
        if (line > 0)
            std::cerr << line << ':';
        std::cerr << ' ';
        if (record > 0)
            std::cerr << "record " << record << ": ";
        std::cerr << message << '\n';
        ++m_count;
    }

    int count() const { return m_count; }

private:
    std::string m_path;
    int m_count = 0;
};

// The column of a record's first word and its choice labels in a run started
// at 1, decided as the question loop does from position + start number.
int choice_column(int record)
{
    const int sum = record + 1;
    int column = 0;
    if (sum >= 100)
        column = 7;
    if (sum < 100)
        column = 6;
    if (sum < 10)
        column = 4;
    return column;
}

std::vector<std::string> split_words(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

std::string join_words(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return joined;
}

// Upper-case printable ASCII, and no double quote, which the reader would end an item at.
void check_bytes(const SourceLine& line, int record, Diagnostics& diagnostics)
{
    for (const char c : line.text) {
        const auto byte = static_cast<unsigned char>(c);
        std::ostringstream message;
        if (byte == '"')
            message << "double quote in the text; use ' instead";
        else if (byte < 32 || byte > 126)
            message << "byte " << static_cast<unsigned>(byte) << " is not printable ASCII";
        else if (byte >= 'a' && byte <= 'z')
            message << "lower-case letter '" << c << "'; texts are upper case";
        else
            continue;
        diagnostics.error(line.number, record, message.str());
        return;
    }
}

// "N." and blanks up to the choice column, then the words; a word that would
// not fit in its row moves to the next one, under the first word, by padding
// the row to column 80 and the next one to the choice column.
std::string lay_out_question(const SourceRecord& record, Diagnostics& diagnostics)
{
    const int column = choice_column(record.number);
    std::string text = std::to_string(record.number) + ".";
    text.append(static_cast<std::size_t>(column - 1) - text.size(), ' ');

    int next = column;  // screen column of the next byte
    const std::vector<std::string> words = split_words(record.question.text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int length = static_cast<int>(words[i].size());
        if (i > 0) {
            if (next + length <= screen_width) {
                text += ' ';
                ++next;
            } else {
                if (next <= screen_width)
                    text.append(static_cast<std::size_t>(screen_width - next + 1), ' ');
                text.append(static_cast<std::size_t>(column - 1), ' ');
                next = column;
            }
        }
        if (next + length - 1 > screen_width) {
            diagnostics.error(record.question.number, record.number,
                              "the word " + words[i] + " is longer than a row");
            return text;
        }
        text += words[i];
        next += length;
    }
    if (next == screen_width + 1)
        diagnostics.error(record.question.number, record.number,
                          "the question ends exactly at column 80, which leaves an empty row; reword it");
    return text;
}

// "A.  " and the text, printed at the choice column; it must end short of column 80.
std::string lay_out_choice(const SourceRecord& record, std::size_t index, Diagnostics& diagnostics)
{
    const int column = choice_column(record.number);
    const SourceLine& source = record.choices[index];
    std::string text = std::string(1, answer_letters[index]) + ".  " + join_words(split_words(source.text));

    const int last_column = column + static_cast<int>(text.size()) - 1;
    std::ostringstream message;
    if (last_column > screen_width)
        message << "choice " << answer_letters[index] << " is " << text.size() << " bytes with its label; at most "
                << screen_width - column << " are allowed at its column";
    else if (last_column == screen_width)
        message << "choice " << answer_letters[index]
                << " ends exactly at column 80, which leaves an empty row; shorten it by a byte";
    if (!message.str().empty())
        diagnostics.error(source.number, record.number, message.str());
    return text;
}

// Quotes an item only when it holds a comma, which would otherwise end it.
std::string stored_item(const std::string& text)
{
    if (text.find(',') == std::string::npos)
        return text;
    return '"' + text + '"';
}

std::vector<std::string> stored_lines(const std::vector<SourceRecord>& records, const std::vector<BuiltRecord>& built)
{
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < records.size(); ++r) {
        lines.push_back(std::string(" ") + records[r].letter + "," + stored_item(built[r].question_text));
        for (const std::string& choice : built[r].choice_texts)
            lines.push_back(std::string(8, ' ') + stored_item(choice));
    }
    return lines;
}

std::string cpp_literal(std::string_view text)
{
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    literal += '"';
    return literal;
}

std::string cpp_source(const std::vector<std::string>& lines)
{
    std::ostringstream out;
    out << "// The shipped question bank's stored lines, generated by make_bank from\n"
           "// bank/questions.txt at build time. Edit that file, not this one.\n"
           "#include <array>\n"
           "\n"
           "#include \"bank/question_bank.h\"\n"
           "\n"
           "namespace mirquon {\n"
           "\n"
           "namespace {\n"
           "\n"
           "constexpr std::array<std::string_view, "
        << lines.size() << "> g_bank_lines = {\n";
    for (const std::string& line : lines)
        out << "    " << cpp_literal(line) << ",\n";
    out << "};\n"
           "\n"
           "}  // namespace\n"
           "\n"
           "std::span<const std::string_view> shipped_bank_lines() { return g_bank_lines; }\n"
           "\n"
           "}  // namespace mirquon\n";
    return out.str();
}

bool read_source(const std::string& path, std::vector<SourceLine>& lines)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        lines.push_back(SourceLine{number, text});
    }
    return true;
}

// "= <letter> <topic>"
void parse_header(const SourceLine& line, SourceRecord& record, Diagnostics& diagnostics)
{
    std::istringstream fields(line.text);
    std::string mark;
    std::string letter;
    std::string topic;
    std::string extra;
    fields >> mark >> letter >> topic >> extra;
    if (mark != "=" || letter.size() != 1 || topic.empty() || !extra.empty()) {
        diagnostics.error(line.number, record.number, "the first line of a record reads '= <letter> <topic>'");
        return;
    }
    record.letter = letter[0];
    record.topic = topic;
    if (std::find(answer_letters.begin(), answer_letters.end(), record.letter) == answer_letters.end())
        diagnostics.error(line.number, record.number, "the right letter is A, B or C, not " + letter);
}

// Records are runs of five lines between blank lines; '#' lines are comments.
std::vector<SourceRecord> parse_records(const std::vector<SourceLine>& lines, Diagnostics& diagnostics)
{
    std::vector<SourceRecord> records;
    std::vector<SourceLine> pending;
    int number = 0;
    auto close_record = [&] {
        if (pending.empty())
            return;
        ++number;
        if (pending.size() != 5) {
            diagnostics.error(pending.front().number, number,
                              "a record has 5 lines (header, question, choices A, B and C), this one has " +
                                  std::to_string(pending.size()));
        } else {
            SourceRecord record;
            record.number = number;
            record.header_line = pending[0].number;
            parse_header(pending[0], record, diagnostics);
            record.question = pending[1];
            for (std::size_t i = 0; i < 3; ++i)
                record.choices[i] = pending[2 + i];
            records.push_back(record);
        }
        pending.clear();
    };
    for (const SourceLine& line : lines) {
        if (!line.text.empty() && line.text.front() == '#')
            continue;
        if (line.text.find_first_not_of(" \t") == std::string::npos)
            close_record();
        else
            pending.push_back(line);
    }
    close_record();
    if (number != bank_records)
        diagnostics.error(0, 0,
                          std::to_string(number) + " records; the bank holds exactly " + std::to_string(bank_records));
    return records;
}

void check_record_texts(const SourceRecord& record, Diagnostics& diagnostics)
{
    if (split_words(record.question.text).empty())
        diagnostics.error(record.question.number, record.number, "the question is empty");
    check_bytes(record.question, record.number, diagnostics);
    for (std::size_t i = 0; i < 3; ++i) {
        if (split_words(record.choices[i].text).empty())
            diagnostics.error(record.choices[i].number, record.number,
                              std::string("choice ") + answer_letters[i] + " is empty");
        check_bytes(record.choices[i], record.number, diagnostics);
    }
}

// Each letter right 60 to 80 times, none more than three times in a row.
void check_balance(const std::vector<SourceRecord>& records, Diagnostics& diagnostics)
{
    std::map<char, int> counts;
    char run_letter = '?';
    int run = 0;
    for (const SourceRecord& record : records) {
        ++counts[record.letter];
        run = record.letter == run_letter ? run + 1 : 1;
        run_letter = record.letter;
        if (run == longest_letter_run + 1)
            diagnostics.error(record.header_line, record.number,
                              std::string("letter ") + record.letter + " is right four times in a row (from record " +
                                  std::to_string(record.number - longest_letter_run) + ")");
    }
    for (const char letter : answer_letters) {
        const int count = counts[letter];
        if (count < least_per_letter || count > most_per_letter)
            diagnostics.error(0, 0,
                              std::string("letter ") + letter + " is right in " + std::to_string(count) +
                                  " records; each letter is right in 60 to 80");
    }
}

// Two records in a row on one topic would let a player carry the first one's answer over.
void check_topics(const std::vector<SourceRecord>& records, Diagnostics& diagnostics)
{
    for (std::size_t r = 1; r < records.size(); ++r)
        if (records[r].topic == records[r - 1].topic)
            diagnostics.error(records[r].header_line, records[r].number,
                              "same topic (" + records[r].topic + ") as the record before it");
}

std::vector<bank_tools::CueRecord> cue_records(const std::vector<SourceRecord>& records)
{
    std::vector<bank_tools::CueRecord> cues;
    for (const SourceRecord& record : records) {
        bank_tools::CueRecord cue;
        const auto at = std::find(answer_letters.begin(), answer_letters.end(), record.letter);
        cue.right = at == answer_letters.end() ? 0 : static_cast<int>(at - answer_letters.begin());
        for (std::size_t i = 0; i < 3; ++i)
            cue.choices[i] = join_words(split_words(record.choices[i].text));
        cue.question = join_words(split_words(record.question.text));
        cues.push_back(cue);
    }
    return cues;
}

// A player who knows no facts must not beat chance by the shape of the choices.
std::vector<bank_tools::CueCheck> check_cues(const std::vector<SourceRecord>& records, Diagnostics& diagnostics)
{
    std::vector<bank_tools::CueCheck> checks = bank_tools::check_cues(bank_tools::measure_cues(cue_records(records)));
    for (const bank_tools::CueCheck& check : checks)
        if (!check.passed)
            diagnostics.error(0, 0, "cue out of bounds: " + check.name + ": " + check.figure + "; " + check.bound);
    return checks;
}

void print_report(const std::vector<SourceRecord>& records, const std::vector<BuiltRecord>& built,
                  const std::vector<bank_tools::CueCheck>& cues)
{
    std::map<std::string, int> topics;
    std::map<char, int> letters;
    for (const SourceRecord& record : records) {
        ++topics[record.topic];
        ++letters[record.letter];
    }
    std::size_t longest_question = 0;
    std::size_t longest_choice = 0;
    int question_record = 0;
    int choice_record = 0;
    char choice_letter = '?';
    int wrapping = 0;
    for (std::size_t r = 0; r < built.size(); ++r) {
        const std::string& question = built[r].question_text;
        if (question.size() > static_cast<std::size_t>(screen_width))
            ++wrapping;
        if (question.size() > longest_question) {
            longest_question = question.size();
            question_record = records[r].number;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (built[r].choice_texts[i].size() > longest_choice) {
                longest_choice = built[r].choice_texts[i].size();
                choice_record = records[r].number;
                choice_letter = answer_letters[i];
            }
        }
    }

    std::cout << "records: " << records.size() << '\n' << "topics:\n";
    for (const auto& [topic, count] : topics)
        std::cout << "  " << topic << std::string(16 - std::min<std::size_t>(15, topic.size()), ' ') << count << '\n';
    std::cout << "right letters:";
    for (const char letter : answer_letters)
        std::cout << ' ' << letter << ' ' << letters[letter];
    std::cout << '\n'
              << "longest question text: " << longest_question << " bytes (record " << question_record << ")\n"
              << "longest choice text: " << longest_choice << " bytes (record " << choice_record << ", choice "
              << choice_letter << ")\n"
              << "question texts longer than one row: " << wrapping << '\n' << "cues:\n";
    for (const bank_tools::CueCheck& cue : cues)
        std::cout << "  " << (cue.passed ? "ok   " : "FAIL ") << cue.name << ": " << cue.figure << " (" << cue.bound
                  << ")\n";
}

bool write_file(const std::string& path, const std::string& contents)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !(out << contents) || !out.flush())
            return false;
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    return !failure;
}

int run(const std::vector<std::string>& arguments)
{
    Mode mode = Mode::generate;
    std::string source_path;
    std::string output_path;
    if (arguments.size() == 2 && arguments[0] == "--report") {
        mode = Mode::report;
        source_path = arguments[1];
    } else if (arguments.size() == 2) {
        source_path = arguments[0];
        output_path = arguments[1];
    } else {
        std::cerr << "usage: make_bank QUESTIONS.TXT OUTPUT.CPP\n"
                     "       make_bank --report QUESTIONS.TXT\n";
        return 2;
    }

    std::vector<SourceLine> lines;
    if (!read_source(source_path, lines)) {
        std::cerr << source_path << ": cannot read\n";
        return 1;
    }
    Diagnostics diagnostics(source_path);
    const std::vector<SourceRecord> records = parse_records(lines, diagnostics);
    std::vector<BuiltRecord> built;
    for (const SourceRecord& record : records) {
        check_record_texts(record, diagnostics);
        BuiltRecord texts;
        texts.question_text = lay_out_question(record, diagnostics);
        for (std::size_t i = 0; i < 3; ++i)
            texts.choice_texts[i] = lay_out_choice(record, i, diagnostics);
        built.push_back(texts);
    }
    check_balance(records, diagnostics);
    check_topics(records, diagnostics);
    const std::vector<bank_tools::CueCheck> cues = check_cues(records, diagnostics);

    if (mode == Mode::report)
        print_report(records, built, cues);
    if (diagnostics.count() > 0) {
        std::cerr << source_path << ": " << diagnostics.count() << " error(s)"
                  << (mode == Mode::generate ? "; the bank was not written\n" : "\n");
        return 1;
    }
    if (mode == Mode::generate && !write_file(output_path, cpp_source(stored_lines(records, built)))) {
        std::cerr << output_path << ": cannot write\n";
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace mirquon

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return mirquon::run(arguments);
}
