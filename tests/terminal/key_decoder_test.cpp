// The key decoder: terminal byte sequences to PC keystrokes, sequences split
// across reads, the Esc timeout, input it must drop without stalling, and
// the terminal's answers to the host's questions.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/visible_bytes.h"

namespace {

using pc::Keystroke;
using std::chrono::milliseconds;
namespace scan = pc::scan;

constexpr Keystroke ext(std::uint8_t s) { return Keystroke{0, s}; }
constexpr Keystroke esc{27, 1};
constexpr Keystroke enter{13, 28};
constexpr Keystroke backspace{8, 14};

std::string describe(const std::vector<pc::KeyEvent>& events)
{
    std::string s;
    for (const pc::KeyEvent& e : events) {
        if (e.kind == pc::KeyEvent::Kind::break_key)
            s += "<break> ";
        else
            s.append("{").append(std::to_string(e.key.code)).append(",").append(std::to_string(e.key.scan)).append("} ");
    }
    return s;
}

std::string describe(const std::vector<Keystroke>& keys)
{
    std::vector<pc::KeyEvent> events;
    for (const Keystroke& k : keys)
        events.push_back(pc::KeyEvent{pc::KeyEvent::Kind::key, k});
    return describe(events);
}

using mirquon::testing::visible;

struct Case {
    std::string bytes;
    std::vector<Keystroke> keys;
};

// Complete input: everything decodes at once and nothing is left waiting.
const Case cases[] = {
    // Arrows, CSI and SS3.
    {"\x1b[A", {ext(scan::up)}},
    {"\x1b[B", {ext(scan::down)}},
    {"\x1b[C", {ext(scan::right)}},
    {"\x1b[D", {ext(scan::left)}},
    {"\x1bOA", {ext(scan::up)}},
    {"\x1bOB", {ext(scan::down)}},
    {"\x1bOC", {ext(scan::right)}},
    {"\x1bOD", {ext(scan::left)}},
    // Home and End in all their forms.
    {"\x1b[H", {ext(scan::home)}},
    {"\x1b[F", {ext(scan::end)}},
    {"\x1bOH", {ext(scan::home)}},
    {"\x1bOF", {ext(scan::end)}},
    {"\x1b[1~", {ext(scan::home)}},
    {"\x1b[4~", {ext(scan::end)}},
    {"\x1b[7~", {ext(scan::home)}},
    {"\x1b[8~", {ext(scan::end)}},
    // The editing block.
    {"\x1b[2~", {ext(scan::insert)}},
    {"\x1b[3~", {ext(scan::del)}},
    {"\x1b[5~", {ext(scan::page_up)}},
    {"\x1b[6~", {ext(scan::page_down)}},
    // Function keys.
    {"\x1bOP", {ext(scan::f1)}},
    {"\x1bOQ", {ext(scan::f2)}},
    {"\x1bOR", {ext(scan::f3)}},
    {"\x1bOS", {ext(scan::f4)}},
    {"\x1b[[A", {ext(scan::f1)}},
    {"\x1b[[B", {ext(scan::f2)}},
    {"\x1b[[C", {ext(scan::f3)}},
    {"\x1b[[D", {ext(scan::f4)}},
    {"\x1b[[E", {ext(scan::f5)}},
    {"\x1b[11~", {ext(scan::f1)}},
    {"\x1b[12~", {ext(scan::f2)}},
    {"\x1b[13~", {ext(scan::f3)}},
    {"\x1b[14~", {ext(scan::f4)}},
    {"\x1b[15~", {ext(scan::f5)}},
    {"\x1b[17~", {ext(scan::f6)}},
    {"\x1b[18~", {ext(scan::f7)}},
    {"\x1b[19~", {ext(scan::f8)}},
    {"\x1b[20~", {ext(scan::f9)}},
    {"\x1b[21~", {ext(scan::f10)}},
    // st's Delete, Insert and End: the delete-character, insert-mode and
    // end controls. F1 keeps its modified forms.
    {"\x1b[P", {ext(scan::del)}},
    {"\x1b[4h", {ext(scan::insert)}},
    {"\x1b[4~", {ext(scan::end)}},
    {"\x1b[1;2P", {ext(0x54)}},
    {"\x1b[?4h\x1b[14hx", {Keystroke{'x', 45}}},
    // Ctrl with cursor keys, xterm and rxvt.
    {"\x1b[1;5D", {ext(scan::ctrl_left)}},
    {"\x1b[1;5C", {ext(scan::ctrl_right)}},
    {"\x1b[1;5H", {ext(scan::ctrl_home)}},
    {"\x1b[1;5F", {ext(scan::ctrl_end)}},
    {"\x1b[6;5~", {ext(scan::ctrl_page_down)}},
    {"\x1bOd", {ext(scan::ctrl_left)}},
    {"\x1bOc", {ext(scan::ctrl_right)}},
    {"\x1b[7^", {ext(scan::ctrl_home)}},
    {"\x1b[8^", {ext(scan::ctrl_end)}},
    {"\x1b[6^", {ext(scan::ctrl_page_down)}},
    // Control keys.
    {"\r", {enter}},
    {"\n", {enter}},
    {"\r\n", {enter}},
    {"\r\r", {enter, enter}},
    {"\n\n", {enter, enter}},
    {"\x7f", {backspace}},
    {"\b", {backspace}},
    {"\t", {Keystroke{9, 15}}},
    {"\x01", {Keystroke{1, 30}}},
    {"\x03", {Keystroke{3, 46}}},
    {"\x05", {Keystroke{5, 18}}},
    {"\x1a", {Keystroke{26, 44}}},
    {"\x1c", {Keystroke{28, 43}}},
    {"\x1d", {Keystroke{29, 27}}},
    {std::string(1, '\0'), {ext(3)}},
    // Printable ASCII: the code, never 0.
    {"a", {Keystroke{'a', 30}}},
    {"Z", {Keystroke{'Z', 44}}},
    {" ", {Keystroke{' ', 57}}},
    {"7", {Keystroke{'7', 8}}},
    {"~", {Keystroke{'~', 41}}},
    // UTF-8 to code page 437; what it lacks is dropped.
    {"\xc3\xa9", {Keystroke{130, 0}}},
    {"\xc3\x87", {Keystroke{128, 0}}},
    {"\xe2\x96\x91", {Keystroke{176, 0}}},
    {"\xc2\xa0", {Keystroke{255, 0}}},
    {"\xe2\x82\xac", {}},
    {"\xf0\x9f\x98\x80", {}},
    {"\xff", {}},
    {"\x80", {}},
    {"\xc0\x81", {}},
    {"\xe0\x80\xa0", {}},
    {"\xc3" "a", {Keystroke{'a', 30}}},
    // Alt with a key: ESC before it, as the PC's Alt key.
    {"\x1bx", {ext(0x2D)}},
    {"\x1bX", {ext(0x2D)}},
    {"\x1b" "1", {ext(0x78)}},
    {"\x1b=", {ext(0x83)}},
    {"\x1b ", {Keystroke{' ', 57}}},
    {"\x1b\r", {ext(0x1C)}},
    {"\x1b\x7f", {ext(0x0E)}},
    {"\x1b\x01", {ext(0x1E)}},
    {"\x1b\x1b[A", {ext(0x98)}},
    {"\x1b\x1bOD", {ext(0x9B)}},
    {"\x1b\x1bx", {esc, ext(0x2D)}},
    {"\x1b\xc3\xa9", {pc::unknown_key}},
    // Several keys in one read keep their order.
    {"ab\x1b[Dc\x1bOP\r", {Keystroke{'a', 30}, Keystroke{'b', 48}, ext(scan::left), Keystroke{'c', 46},
                           ext(scan::f1), enter}},
    // Sequences the table lacks go whole, with nothing left behind.
    {"\x1b[1;2Aa", {ext(scan::up), Keystroke{'a', 30}}},
    {"\x1b[I\x1b[Ob", {Keystroke{'b', 48}}},
    {"\x1b[<0;10;20Mc", {Keystroke{'c', 46}}},
    {"\x1b[<64;3;4md", {Keystroke{'d', 32}}},
    {"\x1b[M !!e", {Keystroke{'e', 18}}},
    {"\x1b[?1;2cf", {Keystroke{'f', 33}}},
    {"\x1b[24;80Rg", {Keystroke{'g', 34}}},
    {"\x1bOxh", {ext(scan::up), Keystroke{'h', 35}}},
    {"\x1b[3$i", {ext(scan::del), Keystroke{'i', 23}}},
    {"\x1bOzh", {Keystroke{'h', 35}}},
    {"\x1b[?1036;2$yh", {Keystroke{'h', 35}}},
    {"\x1b[8;25;80th", {Keystroke{'h', 35}}},
    {"\x1b[?0uh", {Keystroke{'h', 35}}},
    {"\x1b[[Zj", {Keystroke{'j', 36}}},
    {"\x1b[200~k\x1b[201~l", {Keystroke{'l', 38}}},
    {"\x1b[200~\x1b[A\r\x1b[201\x1b[201~l", {Keystroke{'l', 38}}},
    // A sequence broken by a control byte is dropped up to it.
    {"\x1b[1\x1b[A", {ext(scan::up)}},
    {"\x1b[12\rq", {enter, Keystroke{'q', 16}}},
    {"\x1bO\r", {enter}},
    // Answers to colour queries.
    {"\x1b]11;rgb:0000/0000/0000\x07l", {Keystroke{'l', 38}}},
    {"\x1b]11;rgb:0000/0000/0000\x1b\\m", {Keystroke{'m', 50}}},
    // A stray ESC ] or ESC P (Alt with a key) ends at the first control
    // byte, which is a key again.
    {"\x1b]ab\r", {enter}},
    {"\x1bPq\x1b[A", {ext(scan::up)}},
};

std::vector<pc::KeyEvent> feed(pc::KeyDecoder& d, std::string_view bytes, milliseconds at)
{
    std::vector<pc::KeyEvent> out;
    d.feed(bytes, at, out);
    return out;
}

TEST(KeyDecoder, SequencesDecodeToKeystrokes)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.bytes));
        pc::KeyDecoder d;
        EXPECT_EQ(describe(feed(d, c.bytes, milliseconds{0})), describe(c.keys));
        EXPECT_EQ(d.deadline(), std::nullopt);
    }
}

// The same bytes are st's Delete and the Linux console's Pause, which the PC
// does not pass on; a Delete there would edit the reply.
TEST(KeyDecoder, TheConsolesPauseIsNoDelete)
{
    pc::KeyDecoder console({milliseconds{100}, pc::KeyDialect::linux_console});
    EXPECT_TRUE(feed(console, "\x1b[P", milliseconds{0}).empty());
    pc::KeyDecoder other;
    EXPECT_EQ(feed(other, "\x1b[P", milliseconds{0}).size(), 1u);
}

TEST(KeyDecoder, EverySplitAcrossTwoReadsDecodesTheSame)
{
    for (const Case& c : cases) {
        for (std::size_t at = 1; at < c.bytes.size(); ++at) {
            SCOPED_TRACE(visible(c.bytes.substr(0, at)) + " | " + visible(c.bytes.substr(at)));
            pc::KeyDecoder d;
            auto events = feed(d, std::string_view(c.bytes).substr(0, at), milliseconds{100});
            const auto rest = feed(d, std::string_view(c.bytes).substr(at), milliseconds{101});
            events.insert(events.end(), rest.begin(), rest.end());
            EXPECT_EQ(describe(events), describe(c.keys));
            EXPECT_EQ(d.deadline(), std::nullopt);
        }
    }
}

std::string describe(const std::vector<pc::TerminalReport>& reports)
{
    using Kind = pc::TerminalReport::Kind;
    std::string s;
    for (const pc::TerminalReport& r : reports) {
        switch (r.kind) {
        case Kind::mode:
            s += "mode " + std::to_string(r.number) + "=" + std::to_string(r.state);
            break;
        case Kind::cursor_style:
            s += "style " + std::to_string(r.number);
            break;
        case Kind::colour:
            s += "colour " + std::to_string(r.number) + " " + r.text;
            break;
        case Kind::attributes:
            s += "attributes";
            break;
        case Kind::kitty_flags:
            s += "kitty " + std::to_string(r.number);
            break;
        }
        s += "; ";
    }
    return s;
}

struct ReportCase {
    std::string bytes;
    std::string reports;  // as describe() gives them
    std::vector<Keystroke> keys;
};

const ReportCase report_cases[] = {
    // DECRPM, private modes in each state; an ANSI mode is no report.
    {"\x1b[?2004;2$y", "mode 2004=2; ", {}},
    {"\x1b[?1036;1$y", "mode 1036=1; ", {}},
    {"\x1b[?12;0$y\x1b[?25;3$y\x1b[?66;4$y", "mode 12=0; mode 25=3; mode 66=4; ", {}},
    {"\x1b[4;2$y", "", {}},
    {"\x1b[?1;5$y\x1b[?;1$y\x1b[?1$y\x1b[?1;2;3$y", "", {}},
    // Numbers too long to be an answer's, overflowing or not.
    {"\x1b[?1234567890;1$y", "", {}},
    {"\x1b[?99999999999999999999999999;2$y\x1b[?1;99999999999999999999999$y", "", {}},
    {"\x1b[?123456789;1$y", "mode 123456789=1; ", {}},
    // The cursor style by DECRQSS; a question not understood, or any other
    // device control string, gives nothing.
    {"\x1bP1$r2 q\x1b\\", "style 2; ", {}},
    {"\x1bP1$r q\x1b\\", "style 0; ", {}},
    {"\x1bP0$r\x1b\\\x1bP0$r2 q\x1b\\", "", {}},
    {"\x1bP1$r\"p\x1b\\\x1bP1$r2;1 q\x1b\\\x1bP1$r1234567890 q\x1b\\", "", {}},
    {"\x1bP>|xterm(379)\x1b\\\x1bP1+r544e=787465726d\x1b\\", "", {}},
    // Colours, ended by BEL or ST; only 10, 11 and 12, and only a short
    // colour of safe characters, since it is sent back.
    {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\", "colour 10 rgb:ffff/ffff/ffff; ", {}},
    {"\x1b]11;rgb:0000/0000/0000\x07", "colour 11 rgb:0000/0000/0000; ", {}},
    {"\x1b]12;#ff00aa\x07", "colour 12 #ff00aa; ", {}},
    {"\x1b]12;?\x07\x1b]12;\x07\x1b]12;rgb:0/0/0;2q\x07\x1b]12;rgb:0/0/0 x\x07", "", {}},
    {"\x1b]12;" + std::string(41, 'a') + "\x07", "", {}},
    {"\x1b]4;1;rgb:cdcd/0000/0000\x07\x1b]13;rgb:0/0/0\x07\x1b]2;title\x07", "", {}},
    // The device attributes, which end the answers; the secondary ones are
    // no report.
    {"\x1b[?64;1;2;6;9;15;18;21;22c", "attributes; ", {}},
    {"\x1b[?62;c", "attributes; ", {}},
    {"\x1b[>1;4000;15c", "", {}},
    // kitty's keyboard flags, which decide what a bare CSI P is.
    {"\x1b[?0u", "kitty 0; ", {}},
    {"\x1b[?u", "", {}},
    {"\x1b[?1u\x1b[P", "kitty 1; ", {ext(scan::f1)}},
    {"\x1b[?9u\x1b[?0u\x1b[P", "kitty 9; kitty 0; ", {ext(scan::del)}},
    // Keys around the answers keep their order; rxvt's Shift-Delete still
    // ends with '$'.
    {"a\x1b[?1004;2$yb\x1bP1$r4 q\x1b\\\x1b[3$c\x1b]12;rgb:aaaa/aaaa/aaaa\x1b\\\x1b[Ad\x1b[?62;22c\r",
     "mode 1004=2; style 4; colour 12 rgb:aaaa/aaaa/aaaa; attributes; ",
     {Keystroke{'a', 30}, Keystroke{'b', 48}, ext(scan::del), Keystroke{'c', 46}, ext(scan::up),
      Keystroke{'d', 32}, enter}},
};

// The answers all at once, cut in two at every byte, and a byte at a time.
TEST(KeyDecoder, AnswersBecomeReportsHoweverTheyArrive)
{
    for (const ReportCase& c : report_cases) {
        std::vector<std::vector<std::string_view>> reads{{c.bytes}};
        for (std::size_t at = 1; at < c.bytes.size(); ++at)
            reads.push_back({std::string_view(c.bytes).substr(0, at), std::string_view(c.bytes).substr(at)});
        reads.emplace_back();
        for (std::size_t at = 0; at < c.bytes.size(); ++at)
            reads.back().push_back(std::string_view(c.bytes).substr(at, 1));
        for (const auto& parts : reads) {
            SCOPED_TRACE(visible(c.bytes) + " in " + std::to_string(parts.size()) + " reads, the first " +
                         std::to_string(parts.front().size()) + " bytes");
            pc::KeyDecoder d;
            std::vector<pc::KeyEvent> events;
            std::string reports;
            int at = 0;
            for (const std::string_view part : parts) {
                d.feed(part, milliseconds{at++}, events);
                reports += describe(d.take_reports());
            }
            EXPECT_EQ(reports, c.reports);
            EXPECT_EQ(describe(events), describe(c.keys));
            EXPECT_EQ(d.deadline(), std::nullopt);
            EXPECT_TRUE(d.take_reports().empty());
        }
    }
}

class KeyDecoderTiming : public ::testing::Test {
protected:
    std::string feed_at(std::string_view bytes, int ms) { return describe(feed(m_decoder, bytes, milliseconds{ms})); }
    std::string tick_at(int ms)
    {
        std::vector<pc::KeyEvent> out;
        m_decoder.tick(milliseconds{ms}, out);
        return describe(out);
    }
    std::optional<milliseconds> deadline() const { return m_decoder.deadline(); }

    const std::string esc_key = describe({esc});
    pc::KeyDecoder m_decoder{pc::KeyDecoderOptions{milliseconds{25}}};
};

TEST_F(KeyDecoderTiming, LoneEscResolvesOnlyWhenItsTimeIsUp)
{
    EXPECT_EQ(feed_at("\x1b", 100), "");
    EXPECT_EQ(deadline(), milliseconds{125});
    EXPECT_EQ(tick_at(124), "");
    EXPECT_EQ(tick_at(125), esc_key);
    EXPECT_EQ(deadline(), std::nullopt);
    EXPECT_EQ(tick_at(500), "");
}

TEST_F(KeyDecoderTiming, TwoEscsAreTwoKeys)
{
    // The second may begin rxvt's Alt with a cursor key, so both wait.
    EXPECT_EQ(feed_at("\x1b\x1b", 0), "");
    EXPECT_EQ(tick_at(25), esc_key + esc_key);
}

TEST_F(KeyDecoderTiming, DeadlineCountsFromTheSequenceStart)
{
    EXPECT_EQ(feed_at("\x1b", 0), "");
    EXPECT_EQ(feed_at("O", 20), "");
    EXPECT_EQ(deadline(), milliseconds{25});
    EXPECT_EQ(feed_at("5", 24), "");
    // Begun, the sequence waits for its final byte, not for the clock.
    EXPECT_EQ(tick_at(25), "");
    EXPECT_EQ(deadline(), std::nullopt);
    EXPECT_EQ(tick_at(5000), "");
    EXPECT_EQ(feed_at("D", 5001), describe({ext(scan::ctrl_left)}));
    EXPECT_EQ(feed_at("a", 5002), describe({Keystroke{'a', 30}}));
}

TEST_F(KeyDecoderTiming, SlowLinkKeepsSequencesWhole)
{
    // After the introducer, each byte of Ctrl-Left and of the kitty
    // protocol's Esc a second apart.
    int at = 0;
    std::string keys;
    for (const std::string_view rest : {"1;5D", "27u"}) {
        keys += feed_at("\x1b[", at);
        for (const char c : rest) {
            at += 1000;
            keys += feed_at(std::string(1, c), at);
            keys += tick_at(at + 999);
        }
    }
    EXPECT_EQ(keys, describe({ext(scan::ctrl_left), esc}));
}

TEST_F(KeyDecoderTiming, AltIsEscWithAKeyInTime)
{
    EXPECT_EQ(feed_at("\x1b", 0), "");
    EXPECT_EQ(feed_at("a", 24), describe({ext(0x1E)}));
    EXPECT_EQ(feed_at("\x1b", 100), "");
    EXPECT_EQ(feed_at("a", 125), esc_key + describe({Keystroke{'a', 30}}));
}

TEST_F(KeyDecoderTiming, EscOAloneIsAltO)
{
    // Alt-Shift-O sends what begins an SS3 sequence, and nothing follows.
    EXPECT_EQ(feed_at("\x1bO", 0), "");
    EXPECT_EQ(tick_at(25), describe({ext(0x18)}));
    // "ESC [" always begins a sequence.
    EXPECT_EQ(feed_at("\x1b[", 30), "");
    EXPECT_EQ(deadline(), std::nullopt);
    EXPECT_EQ(feed_at("A", 5000), describe({ext(scan::up)}));
}

TEST_F(KeyDecoderTiming, EscPAndEscBracketAloneAreAltWithTheKey)
{
    // They begin answers too, so they wait like ESC O.
    EXPECT_EQ(feed_at("\x1bP", 0), "");
    EXPECT_EQ(tick_at(25), describe({ext(0x19)}));
    EXPECT_EQ(feed_at("\x1b]", 30), "");
    EXPECT_EQ(tick_at(55), describe({ext(0x1B)}));
}

TEST_F(KeyDecoderTiming, SlowAnswersNeverBecomeKeys)
{
    // Once begun, an answer waits for its end however slowly it comes. Its
    // first three bytes come together (ESC P and ESC ] alone may be Alt with
    // a key), the rest a second apart.
    std::string keys;
    int at = 0;
    for (const std::string answer : {"\x1bP1$r6 q\x1b\\", "\x1b]11;rgb:1/2/3\x07", "\x1b[?2004;1$y", "\x1b[?62;c"}) {
        keys += feed_at(answer.substr(0, 3), at);
        for (const char c : answer.substr(3)) {
            at += 1000;
            keys += feed_at(std::string(1, c), at);
            keys += tick_at(at + 999);
        }
    }
    EXPECT_EQ(keys, "");
    EXPECT_EQ(describe(m_decoder.take_reports()), "style 6; colour 11 rgb:1/2/3; mode 2004=1; attributes; ");
}

TEST_F(KeyDecoderTiming, LongControlStringIsDroppedWhole)
{
    // Past what the decoder keeps, the rest is still dropped up to its end,
    // and an ESC at the end of a read may begin that end.
    const std::string body(300, 'x');
    EXPECT_EQ(feed_at("\x1bP" + body.substr(0, 150), 0), "");
    EXPECT_EQ(feed_at(body.substr(150) + "\x1b", 1), "");
    EXPECT_EQ(feed_at("\\k", 2), describe({Keystroke{'k', 37}}));
    EXPECT_EQ(feed_at("\x1b]11;" + body + "\x07m", 3), describe({Keystroke{'m', 50}}));
    EXPECT_EQ(feed_at("\x1b]" + body, 4), "");
    EXPECT_EQ(feed_at("\rn", 5), describe({enter, Keystroke{'n', 49}}));
    EXPECT_TRUE(m_decoder.take_reports().empty());
    EXPECT_EQ(deadline(), std::nullopt);
}

TEST_F(KeyDecoderTiming, LoneHighByteIsEightBitAlt)
{
    EXPECT_EQ(feed_at("\xe1", 0), "");
    EXPECT_EQ(tick_at(25), describe({ext(0x1E)}));
}

TEST_F(KeyDecoderTiming, LineFeedLongAfterReturnIsAnotherEnter)
{
    const std::string enter_key = describe({enter});
    EXPECT_EQ(feed_at("\r", 0), enter_key);
    EXPECT_EQ(feed_at("\n", 10), "");
    EXPECT_EQ(feed_at("\r", 100), enter_key);
    EXPECT_EQ(feed_at("\n", 200), enter_key);
}

TEST_F(KeyDecoderTiming, PasteIsDroppedHoweverItIsCut)
{
    EXPECT_EQ(feed_at("\x1b[200~12", 0), "");
    EXPECT_EQ(tick_at(1000), "");
    EXPECT_EQ(feed_at("3\x1b[20", 1001), "");
    EXPECT_EQ(feed_at("1~y", 1002), describe({Keystroke{'y', 21}}));
    EXPECT_EQ(deadline(), std::nullopt);
}

TEST_F(KeyDecoderTiming, LateBytesEndTheWaitWithoutATick)
{
    // The arrival times decide, not whether the host ticked in between.
    EXPECT_EQ(feed_at("\x1b", 0), "");
    EXPECT_EQ(feed_at("[A", 40), describe({esc, Keystroke{'[', 26}, Keystroke{'A', 30}}));
    EXPECT_EQ(deadline(), std::nullopt);
}

TEST_F(KeyDecoderTiming, PartialCharacterTimesOutAndIsDropped)
{
    EXPECT_EQ(feed_at("\xe2\x96", 0), "");
    EXPECT_EQ(deadline(), milliseconds{25});
    EXPECT_EQ(tick_at(25), "");
    EXPECT_EQ(feed_at("x", 30), describe({Keystroke{'x', 45}}));
}

TEST_F(KeyDecoderTiming, NewPartialAfterACompletedOneGetsItsOwnDeadline)
{
    EXPECT_EQ(feed_at("\x1b[", 0), "");
    EXPECT_EQ(feed_at("A\x1b", 10), describe({ext(scan::up)}));
    EXPECT_EQ(deadline(), milliseconds{35});
}

TEST_F(KeyDecoderTiming, EndlessParametersDoNotStallTheQueue)
{
    // A sequence that never ends is let go once it is too long to be a key.
    EXPECT_EQ(feed_at("\x1b[" + std::string(200, '1'), 0), "");
    EXPECT_EQ(feed_at("b", 1), describe({Keystroke{'b', 48}}));
    EXPECT_EQ(deadline(), std::nullopt);
}

TEST_F(KeyDecoderTiming, ReportsBetweenKeysNeverHoldThemBack)
{
    const std::string noise = "\x1b[<35;40;12M\x1b[I\x1b[?62;c\x1b]11;rgb:0000/0000/0000\x07";
    EXPECT_EQ(feed_at(noise + "y" + noise, 0), describe({Keystroke{'y', 21}}));
    EXPECT_EQ(deadline(), std::nullopt);
    EXPECT_EQ(feed_at("\x1b]10;rgb:ffff/ffff/ffff\x1b\\z", 1), describe({Keystroke{'z', 44}}));
}

}  // namespace
