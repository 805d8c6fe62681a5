// The terminal left as it was found: only what the terminal answered about is
// changed, and exactly that is given back, in reverse order.
#include "terminal/mode_keeper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = pc::TerminalReport::Kind;

pc::TerminalReport mode(int number, int state) { return {Kind::mode, number, state, {}}; }
pc::TerminalReport style(int number) { return {Kind::cursor_style, number, 0, {}}; }
pc::TerminalReport colour(int number, std::string text) { return {Kind::colour, number, 0, std::move(text)}; }
pc::TerminalReport kitty(int flags) { return {Kind::kitty_flags, flags, 0, {}}; }
const pc::TerminalReport attributes{Kind::attributes, 0, 0, {}};

struct Case {
    const char* terminal;
    pc::ModeKeeperOptions options;
    std::vector<pc::TerminalReport> answers;
    std::string sent;      // what the answers made the keeper send
    std::string restore;   // what gives it back
    bool shapes;           // whether the cursor style became known
};

TEST(ModeKeeper, ChangesOnlyWhatTheTerminalAnsweredAboutAndGivesItBack)
{
    const std::vector<Case> cases = {
        // xterm with the keypad in application mode, mouse reports on, Alt not sending ESC, a steady block.
        {"xterm",
         {},
         {mode(1000, 1), mode(2004, 2), mode(66, 1), mode(1036, 2), mode(25, 1), mode(12, 2), style(2), attributes},
         "\x1b[?1000l\x1b>\x1b[?1036h",
         "\x1b[?1036l\x1b=\x1b[?1000h\x1b[2 q\x1b[?12l\x1b[?25h",
         true},
        // tmux 3.3a answers only the device attributes: nothing is changed, the cursor shown.
        {"tmux", {}, {attributes}, "", "\x1b[?25h", false},
        // Not recognised, permanently set or reset: nothing to change or give back.
        {"modes it cannot change", {}, {mode(1000, 0), mode(2004, 3), mode(1036, 4), mode(25, 4), attributes}, "",
         "\x1b[?25h", false},
        // A hidden cursor stays hidden after the end; a style out of range is no answer.
        {"a hidden cursor", {}, {mode(25, 2), style(9), attributes}, "", "\x1b[?25l", false},
        // Answers after the device attributes are not the terminal's answers to these questions.
        {"late answers", {}, {attributes, mode(1000, 1), style(1)}, "", "\x1b[?25h", false},
        // rxvt-unicode in its insecure mode tells its cursor colour; kitty its keyboard flags.
        {"rxvt-unicode", {true, true}, {colour(12, "rgb:0000/0000/0000"), colour(12, "rgb:1111/1111/1111"), attributes},
         "\x1b]12;rgb:aa/aa/aa\x1b\\", "\x1b]12;rgb:0000/0000/0000\x1b\\\x1b[?25h", false},
        {"a colour not asked for", {}, {colour(12, "rgb:0000/0000/0000"), colour(11, "rgb:ffff/ffff/ffff"), attributes},
         "", "\x1b[?25h", false},
        {"kitty", {}, {kitty(1), kitty(1), style(0), attributes}, "\x1b[>0u", "\x1b[<u\x1b[0 q\x1b[?25h", true},
    };
    for (const Case& c : cases) {
        pc::ModeKeeper keeper(c.options);
        std::string sent;
        for (const pc::TerminalReport& answer : c.answers)
            sent += keeper.take(answer);
        EXPECT_EQ(sent, c.sent) << c.terminal;
        EXPECT_EQ(keeper.restore(), c.restore) << c.terminal;
        EXPECT_EQ(keeper.changes(), c.sent) << c.terminal;
        EXPECT_EQ(keeper.cursor_style().has_value(), c.shapes) << c.terminal;
        EXPECT_TRUE(keeper.answered()) << c.terminal;
    }
}

TEST(ModeKeeper, AsksAboutEveryModeItMayChangeAndEndsWithTheDeviceAttributes)
{
    const std::string asked = pc::ModeKeeper().queries();
    for (const char* question : {"\x1b[?1000$p", "\x1b[?2004$p", "\x1b[?66$p", "\x1b[?1036$p", "\x1b[?25$p",
                                 "\x1b[?12$p", "\x1bP$q q\x1b\\", "\x1b[?u"})
        EXPECT_NE(asked.find(question), std::string::npos) << question;
    EXPECT_EQ(asked.find("\x1b]12;?"), std::string::npos);
    EXPECT_TRUE(asked.ends_with("\x1b[c"));
    EXPECT_NE(pc::ModeKeeper({true, true}).queries().find("\x1b]12;?\x1b\\"), std::string::npos);
    // The Linux console is not asked: it would print nothing, but answers nothing either.
    EXPECT_EQ(pc::ModeKeeper({false, false}).queries(), "");
}

}  // namespace
