// MIRQUON: a text-mode sex-education quiz for the terminal. This file owns
// the command line only; the quiz itself lives in app/ and the terminal in pc/.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "app/quiz_run.h"
#include "terminal/terminal_host.h"

#ifndef MIRQUON_VERSION
#error "MIRQUON_VERSION must come from the build (the CMake project version)"
#endif

namespace {

enum class Command : unsigned char { play, help, version, wrong };

constexpr const char* usage =
    "usage: mirquon [-e | --explain] [--plain] [--quiet]\n"
    "       mirquon -h | --help | --version\n"
    "\n"
    "MIRQUON asks multiple-choice questions on sex education and scores your\n"
    "answers. Run it in a terminal of at least 80 x 24 to play.\n"
    "\n"
    "  -e, --explain  after each answer, say why the right one is right and\n"
    "                 name the source of the fact\n"
    "  --plain        plain lines, no screen control: for a screen reader's\n"
    "                 console, a Braille display, Emacs's shell or a log;\n"
    "                 chosen by itself when TERM is dumb or unset\n"
    "  --quiet        no tones and no bell\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

struct Parsed {
    Command command;
    mirquon::ProgramOptions options;
    pc::TerminalOptions terminal;
    // What was wrong, for Command::wrong.
    std::string complaint;
};

Parsed wrong(std::string complaint) { return {Command::wrong, {}, {}, std::move(complaint)}; }

bool is_answer_option(std::string_view argument)
{
    return argument == "--help" || argument == "-h" || argument == "--version";
}

// --help and --version stand alone; each option of play may be given once.
Parsed parse(int argc, char** argv)
{
    if (argc > 1 && is_answer_option(argv[1])) {
        if (argc > 2)
            return wrong("unexpected argument '" + std::string(argv[2]) + "'");
        return {std::string_view(argv[1]) == "--version" ? Command::version : Command::help, {}, {}, {}};
    }
    Parsed parsed{Command::play, {}, {}, {}};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool explain = argument == "--explain" || argument == "-e";
        bool* const flag = explain ? &parsed.options.explain
                           : argument == "--plain" ? &parsed.terminal.plain
                           : argument == "--quiet" ? &parsed.terminal.quiet
                                                   : nullptr;
        if (flag && !*flag)
            *flag = true;
        else if (flag || is_answer_option(argument) || argument.size() <= 1 || argument[0] != '-')
            return wrong("unexpected argument '" + std::string(argument) + "'");
        else
            return wrong("unknown option '" + std::string(argument) + "'");
    }
    return parsed;
}

// Writes the answer to an option; a write that fails is an error, since the
// caller asked for the text (mirquon --help >/dev/full).
int answer(const char* text, const char* what)
{
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "mirquon: cannot write the %s: %s\n", what, std::strerror(error));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the character set comes from the locale, for the glyphs; numbers
    // are the program's own to print.
    std::setlocale(LC_CTYPE, "");
    std::set_new_handler(pc::TerminalHost::out_of_memory);
    const Parsed parsed = parse(argc, argv);
    switch (parsed.command) {
    case Command::help:
        return answer(usage, "help");
    case Command::version:
        return answer("mirquon " MIRQUON_VERSION "\n", "version");
    case Command::wrong:
        std::fprintf(stderr, "mirquon: %s\n%s", parsed.complaint.c_str(), usage);
        return 2;
    case Command::play:
        break;
    }
    if (!pc::TerminalHost::available()) {
        std::fputs("mirquon: needs a terminal on standard input and output\n", stderr);
        return 1;
    }
    pc::TerminalOptions terminal = parsed.terminal;
    // A terminal that cannot place the cursor gets plain lines, and is told so.
    const char* term = std::getenv("TERM");
    if (!terminal.plain && (term == nullptr || *term == '\0' || std::string_view(term) == "dumb")) {
        terminal.plain = true;
        std::fputs("mirquon: plain lines, since TERM is dumb or unset (mirquon --help)\n", stdout);
        std::fflush(stdout);
    }
    pc::TerminalHost host(terminal);
    mirquon::run_program(host, parsed.options);
}
