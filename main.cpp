// MIRQUON: a text-mode sex-education quiz for the terminal.
#include <cstdio>

#include "app/quiz_run.h"
#include "pc/terminal_host.h"

int main()
{
    if (!pc::TerminalHost::available()) {
        std::fputs("mirquon: needs a terminal on standard input and output\n", stderr);
        return 1;
    }
    pc::TerminalHost host;
    mirquon::run_program(host);
}
