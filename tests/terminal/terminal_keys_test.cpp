// Every key measured in real terminals (tests/terminal/terminal_keys/*.tsv) through
// the key decoder, against the PC key it must give (expected.tsv). Prints,
// per terminal family, how many keys were tried and how many came right.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

const std::filesystem::path data_dir = std::filesystem::path(MIRQUON_TEST_DATA) / "terminal" / "terminal_keys";

std::vector<std::string> split_tabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// "1b 5b 41" as bytes; anything else (empty, "(terminal sent nothing)") as none.
std::optional<std::string> bytes_of(const std::string& hex)
{
    std::string bytes;
    std::stringstream in(hex);
    std::string pair;
    while (in >> pair) {
        if (pair.size() != 2 || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return std::nullopt;
        bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    }
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

std::string describe(const std::vector<pc::KeyEvent>& events)
{
    std::string s;
    char buf[16];
    for (const pc::KeyEvent& e : events) {
        std::snprintf(buf, sizeof buf, "%s%02x:%02x", s.empty() ? "" : " ", e.key.code, e.key.scan);
        s += buf;
    }
    return s.empty() ? "-" : s;
}

enum class Kind : std::uint8_t { key, as_sent, event };

struct Expectation {
    std::string key;
    std::string keys;  // as describe() prints them
    std::string files;
    Kind kind = Kind::key;
};

std::vector<Expectation> read_expectations()
{
    std::vector<Expectation> out;
    std::ifstream in(data_dir / "expected.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto f = split_tabs(line);
        Expectation e{f.at(0), f.at(1), f.at(2), Kind::key};
        const std::string why = f.size() > 3 ? f[3] : "";
        if (why.starts_with("as sent"))
            e.kind = Kind::as_sent;
        else if (why == "event")
            e.kind = Kind::event;
        out.push_back(e);
    }
    return out;
}

// tmux-in-X and screen-in-X count as tmux and screen; the rest by the name's first word.
std::string family_of(const std::string& file)
{
    const auto dash = file.find('-');
    std::string family = file.substr(0, std::min(dash, file.find('.')));
    return family;
}

struct Tally {
    int tried = 0, right = 0, as_sent = 0, not_sent = 0, events = 0;
};

// What the terminal answered the host's questions before the key: kitty's
// keyboard flags, for keys sent in kitty's protocol (its bare "CSI P" is F1,
// st's is Delete). Other terminals' answers change no key.
std::string answers_before(const std::string& file, const std::string& key)
{
    if (file.starts_with("kitty-kitty"))
        return "\x1b[?" + file.substr(11, file.find('.') - 11) + "u";
    if (key.starts_with("kitty proto"))
        return "\x1b[?1u";
    return {};
}

// The keys of bytes fed at once, and fed a byte at a time 1 ms apart; a
// lone ESC or character at the end resolves by the timeout.
std::pair<std::string, std::string> decode(const std::string& bytes, pc::KeyDialect dialect,
                                           const std::string& answers)
{
    const pc::KeyDecoderOptions options{milliseconds{100}, dialect};
    pc::KeyDecoder whole(options);
    std::vector<pc::KeyEvent> at_once;
    whole.feed(answers, milliseconds{0}, at_once);
    whole.feed(bytes, milliseconds{0}, at_once);
    whole.tick(milliseconds{100}, at_once);

    pc::KeyDecoder bytewise(options);
    std::vector<pc::KeyEvent> one_by_one;
    int at = 0;
    for (const char c : answers + bytes)
        bytewise.feed(std::string_view(&c, 1), milliseconds{at++}, one_by_one);
    bytewise.tick(milliseconds{at + 100}, one_by_one);
    return {describe(at_once), describe(one_by_one)};
}

TEST(TerminalKeys, EveryMeasuredKeyDecodesToItsPcKey)
{
    const std::vector<Expectation> expectations = read_expectations();
    ASSERT_FALSE(expectations.empty());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir))
        if (entry.path().extension() == ".tsv" && entry.path().filename() != "expected.tsv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 50u);

    std::map<std::string, Tally> tallies;
    int lines = 0;
    for (const auto& path : files) {
        const std::string file = path.filename().string();
        const auto dialect = file.starts_with("linux-") ? pc::KeyDialect::linux_console : pc::KeyDialect::standard;
        Tally& tally = tallies[family_of(file)];
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            ++lines;
            const auto fields = split_tabs(line);
            const std::string& key = fields.at(0);
            // Inside tmux or screen, the last column is what reached the program.
            const auto bytes = bytes_of(fields.back());
            SCOPED_TRACE(file + ": " + key + " [" + fields.back() + "]");
            const bool event = key.starts_with("!");
            if (!bytes) {
                if (!event)
                    ++tally.tried, ++tally.not_sent;
                continue;
            }
            const auto [at_once, one_by_one] = decode(*bytes, dialect, answers_before(file, key));
            EXPECT_EQ(one_by_one, at_once) << "the keys depend on how the bytes arrive";
            if (event) {
                ++tally.events;
                EXPECT_EQ(at_once, "-") << "an event gave keys";
                continue;
            }
            const auto hit = std::find_if(expectations.begin(), expectations.end(), [&](const Expectation& e) {
                return e.key == key && ::fnmatch(e.files.c_str(), file.c_str(), 0) == 0;
            });
            if (hit == expectations.end()) {
                ADD_FAILURE() << "no expectation for this key";
                continue;
            }
            if (hit->kind == Kind::event) {
                ++tally.events;
            } else {
                ++tally.tried;
                if (hit->kind == Kind::as_sent)
                    ++tally.as_sent;
            }
            EXPECT_EQ(at_once, hit->keys);
            if (hit->kind == Kind::key && at_once == hit->keys)
                ++tally.right;
        }
    }
    EXPECT_GE(lines, 2000);

    std::cout << "family      keys tried  right  as sent  not sent  events\n";
    for (const auto& [family, t] : tallies) {
        char row[96];
        std::snprintf(row, sizeof row, "%-10s  %10d  %5d  %7d  %8d  %6d\n", family.c_str(), t.tried, t.right,
                      t.as_sent, t.not_sent, t.events);
        std::cout << row;
    }
}

}  // namespace
