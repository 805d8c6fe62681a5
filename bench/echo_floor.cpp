// The floor for the key-to-echo figure: raw mode, then every byte read is
// written straight back. "ready" tells bench/pty_timer that raw mode is on.
#include <termios.h>
#include <unistd.h>

int main()
{
    struct termios raw;
    if (::tcgetattr(STDIN_FILENO, &raw) != 0)
        return 1;
    ::cfmakeraw(&raw);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0 || ::write(STDOUT_FILENO, "ready", 5) != 5)
        return 1;
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) == 1) {
        if (::write(STDOUT_FILENO, &byte, 1) != 1)
            return 1;
    }
}
