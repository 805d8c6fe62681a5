// Times programs on fresh pseudo-terminals of 80 x 25, each against its floor
// in interleaved pairs, and prints every sample; bench/run.py takes medians.
//
//   pty_timer start PAIRS QUIZ HELLO   fork to the read that completes the
//                                      title screen, and to hello's one line
//   pty_timer echo KEYS QUIZ ECHO      a key written to the read that shows
//                                      its echo, digits and Backspace
//
// Output: one sample a line, "<who> <what> <nanoseconds>".
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr unsigned short rows = 25;
constexpr unsigned short columns = 80;
constexpr int timeout_ms = 10000;

long long now_ns()
{
    struct timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "pty_timer: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

[[noreturn]] void die_plain(const std::string& what)
{
    std::fprintf(stderr, "pty_timer: %s\n", what.c_str());
    std::exit(1);
}

// The title has fully arrived once the set-up prompt is followed by its
// trailing blank or by the cursor's move past it, with "GOOD LUCK!" above.
bool title_done(std::string_view out)
{
    constexpr std::string_view prompt = "HOW MANY QUESTIONS SHALL I DO?";
    if (out.find("GOOD LUCK!") == std::string_view::npos)
        return false;
    const auto at = out.find(prompt);
    if (at == std::string_view::npos)
        return false;
    const std::string_view rest = out.substr(at + prompt.size());
    if (rest.starts_with(" "))
        return true;
    // ESC [ digits ; 32 H
    if (!rest.starts_with("\x1b["))
        return false;
    std::size_t i = 2;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9')
        ++i;
    return i > 2 && rest.substr(i).starts_with(";32H");
}

bool hello_done(std::string_view out) { return out.find("hello, world") != std::string_view::npos; }

bool echo_ready(std::string_view out) { return out.find("ready") != std::string_view::npos; }

// One program on its own pseudo-terminal, the timer holding the master side.
class Session {
public:
    // Opens the terminal, forks and execs; started_ns is taken just before the fork.
    explicit Session(const char* program)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            die("posix_openpt");
        const char* name = ::ptsname(m_master);
        if (name == nullptr)
            die("ptsname");
        const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0)
            die("open the pty");
        struct winsize ws{};
        ws.ws_row = rows;
        ws.ws_col = columns;
        if (::ioctl(slave, TIOCSWINSZ, &ws) != 0)
            die("TIOCSWINSZ");
        started_ns = now_ns();
        m_pid = ::fork();
        if (m_pid < 0)
            die("fork");
        if (m_pid == 0) {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd)
                ::dup2(slave, fd);
            char* argv[] = {const_cast<char*>(program), nullptr};
            ::execv(program, argv);
            ::_exit(127);
        }
        ::close(slave);
    }

    ~Session()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            // Read what the hand-back sends, so the program never waits on a full pty.
            while (read_some(1000) > 0) {
            }
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_master);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads until done(output since the last clear) holds; the time of that read.
    template <class Done>
    long long wait_for(Done done, const char* what)
    {
        for (;;) {
            const ssize_t n = read_some(timeout_ms);
            const long long at = now_ns();
            if (done(std::string_view(m_output)))
                return at;
            if (n <= 0)
                die_plain(std::string("no ") + what + "; the program sent: " + printable(m_output));
        }
    }

    void send(char byte)
    {
        if (::write(m_master, &byte, 1) != 1)
            die("write to the pty");
    }

    void clear() { m_output.clear(); }

    long long started_ns = 0;

private:
    // Appends what one read brings; 0 at the end of output or on a timeout.
    ssize_t read_some(int wait_ms)
    {
        struct pollfd fd{m_master, POLLIN, 0};
        const int ready = ::poll(&fd, 1, wait_ms);
        if (ready <= 0)
            return 0;
        char buffer[16384];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            m_output.append(buffer, static_cast<std::size_t>(n));
        return n < 0 ? 0 : n;
    }

    static std::string printable(const std::string& bytes)
    {
        std::string out;
        for (const char c : bytes.substr(bytes.size() > 400 ? bytes.size() - 400 : 0)) {
            if (c >= 0x20 && c < 0x7f) {
                out += c;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                out += hex;
            }
        }
        return out;
    }

    int m_master = -1;
    pid_t m_pid = -1;
    std::string m_output;
};

template <class Done>
long long start_once(const char* program, Done done)
{
    Session session(program);
    return session.wait_for(done, "first screen") - session.started_ns;
}

void start(int pairs, const char* quiz, const char* hello)
{
    // One of each first, not counted, so both begin from a warm cache.
    start_once(quiz, title_done);
    start_once(hello, hello_done);
    for (int i = 0; i < pairs; ++i) {
        // Each goes first in every other pair, so neither gains by its place.
        if (i % 2 == 0)
            std::printf("floor start %lld\n", start_once(hello, hello_done));
        std::printf("program start %lld\n", start_once(quiz, title_done));
        if (i % 2 == 1)
            std::printf("floor start %lld\n", start_once(hello, hello_done));
    }
}

// Ends once the echo of a digit arrives: the digit itself.
auto digit_echoed(char digit)
{
    return [digit](std::string_view out) { return out.find(digit) != std::string_view::npos; };
}

// The quiz answers a Backspace with a blank and a cursor placement after it;
// the echo program with the byte itself.
bool backspace_echoed(std::string_view out)
{
    if (out.find('\x7f') != std::string_view::npos)
        return true;
    const auto blank = out.rfind(' ');
    return blank != std::string_view::npos && out.ends_with("H") && out.substr(blank).find("\x1b[") == 1;
}

// Digits in blocks of 20, each block taken back with Backspace, timed one by one.
void type_keys(Session& session, const char* who, int keys)
{
    constexpr int block = 20;
    int typed = 0;
    while (typed < keys) {
        const int count = std::min(block, keys - typed);
        for (int i = 0; i < count; ++i) {
            const char digit = "1234567890"[(typed + i) % 10];
            session.clear();
            const long long sent = now_ns();
            session.send(digit);
            std::printf("%s digit %lld\n", who, session.wait_for(digit_echoed(digit), "digit's echo") - sent);
        }
        for (int i = 0; i < count; ++i) {
            session.clear();
            const long long sent = now_ns();
            session.send('\x7f');
            std::printf("%s backspace %lld\n", who, session.wait_for(backspace_echoed, "Backspace's echo") - sent);
        }
        typed += count;
    }
}

void echo(int keys, const char* quiz, const char* floor)
{
    Session program(quiz);
    program.wait_for(title_done, "title screen");
    Session reference(floor);
    reference.wait_for(echo_ready, "ready");
    // Blocks of the two in turn, so a change on the machine touches both.
    constexpr int round = 100;
    for (int done = 0; done < keys; done += round) {
        type_keys(reference, "floor", std::min(round, keys - done));
        type_keys(program, "program", std::min(round, keys - done));
    }
}

int count_argument(const char* text)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 1000000)
        die_plain(std::string("not a count: ") + text);
    return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "echo") != 0)) {
        std::fputs("usage: pty_timer start PAIRS QUIZ HELLO | pty_timer echo KEYS QUIZ ECHO\n", stderr);
        return 2;
    }
    // A program that exits first must not end the timer by a write.
    ::signal(SIGPIPE, SIG_IGN);
    const int count = count_argument(argv[2]);
    if (std::strcmp(argv[1], "start") == 0)
        start(count, argv[3], argv[4]);
    else
        echo(count, argv[3], argv[4]);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
