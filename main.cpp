// MIRQUON: a text-mode sex-education quiz for the terminal. This file owns
// the command line only; the quiz itself lives in app/ and the terminal in pc/.
#include <cstdio>
#include <string_view>

#include "app/quiz_run.h"
#include "pc/terminal_host.h"

#ifndef MIRQUON_VERSION
#error "MIRQUON_VERSION must come from the build (the CMake project version)"
#endif

namespace {

enum class Command : unsigned char { play, help, version, wrong };

constexpr const char* usage =
    "usage: mirquon [--help | --version]\n"
    "\n"
    "MIRQUON asks multiple-choice questions on sex education and scores your\n"
    "answers. Run it without arguments in a terminal of 80 x 25 to play.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// The quiz takes no arguments; exactly one of the two options may stand alone.
Command parse(int argc, char** argv)
{
    if (argc <= 1)
        return Command::play;
    if (argc > 2)
        return Command::wrong;
    const std::string_view argument = argv[1];
    if (argument == "--help")
        return Command::help;
    if (argument == "--version")
        return Command::version;
    return Command::wrong;
}

}  // namespace

int main(int argc, char** argv)
{
    switch (parse(argc, argv)) {
    case Command::help:
        std::fputs(usage, stdout);
        return 0;
    case Command::version:
        std::fputs("mirquon " MIRQUON_VERSION "\n", stdout);
        return 0;
    case Command::wrong:
        std::fputs(usage, stderr);
        return 2;
    case Command::play:
        break;
    }
    if (!pc::TerminalHost::available()) {
        std::fputs("mirquon: needs a terminal on standard input and output\n", stderr);
        return 1;
    }
    pc::TerminalHost host;
    mirquon::run_program(host);
}
