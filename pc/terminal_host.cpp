// Raw mode, the poll loop and the signals. Signal handlers only set flags,
// write to the self-pipe or, for the terminating signals, hand the terminal
// back with async-signal-safe calls before the process dies.
#include "pc/terminal_host.h"

#include "pc/speaker.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace pc {

namespace {

struct termios g_saved_termios;
struct termios g_raw_termios;
std::atomic<bool> g_raw_active{false};
int g_wake_pipe[2] = {-1, -1};

std::atomic<bool> g_break_pending{false};
std::atomic<bool> g_resized{false};
std::atomic<bool> g_continued{false};

// The restore bytes, built before any handler can need them.
char g_restore_bytes[64];
std::size_t g_restore_length = 0;

void wake()
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(g_wake_pipe[1], &byte, 1);
}

// Async-signal-safe: puts back the saved settings and the terminal's defaults.
void hand_back_terminal()
{
    if (!g_raw_active.exchange(false))
        return;
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, g_restore_bytes, g_restore_length);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_termios);
}

void on_break(int) { g_break_pending = true, wake(); }

void on_resize(int) { g_resized = true, wake(); }

void on_terminate(int sig)
{
    hand_back_terminal();
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

void on_stop(int)
{
    hand_back_terminal();
    ::raise(SIGSTOP);
}

void on_continue(int)
{
    if (!g_raw_active.exchange(true))
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw_termios);
    g_continued = true;
    wake();
}

void install(int sig, void (*handler)(int), int flags = SA_RESTART)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(sig, &action, nullptr);
}

void make_raw(struct termios& t)
{
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

constexpr const char* size_notice = "MIRQUON needs a terminal of at least 80 columns by 24 rows.";

}  // namespace

bool TerminalHost::available() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

TerminalHost::TerminalHost() : m_start(Clock::now()), m_tone_end(m_start)
{
    const std::string restore = TerminalRenderer::restore_sequence();
    g_restore_length = std::min(restore.size(), sizeof g_restore_bytes);
    std::memcpy(g_restore_bytes, restore.data(), g_restore_length);

    if (::pipe(g_wake_pipe) == 0) {
        for (int fd : g_wake_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    ::tcgetattr(STDIN_FILENO, &g_saved_termios);
    g_raw_termios = g_saved_termios;
    make_raw(g_raw_termios);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw_termios);
    g_raw_active = true;

    install(SIGINT, on_break);
    install(SIGWINCH, on_resize);
    install(SIGCONT, on_continue);
    install(SIGTSTP, on_stop);
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT})
        install(sig, on_terminate);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        install(sig, on_terminate, SA_RESETHAND);
    m_size = query_size();
}

TerminalHost::~TerminalHost() { hand_back_terminal(); }

TerminalSize TerminalHost::query_size() const
{
    struct winsize ws;
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        return TerminalSize{ws.ws_col, ws.ws_row};
    return TerminalSize{80, 24};
}

void TerminalHost::write_all(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        } else if (n < 0 && errno == EAGAIN) {
            struct pollfd out{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&out, 1, 100);
        }
    }
    m_bytes_written += bytes.size();
}

void TerminalHost::handle_signals()
{
    if (g_continued.exchange(false)) {
        m_renderer.invalidate();
        g_resized = true;
    }
    if (g_resized.exchange(false)) {
        m_size = query_size();
        m_renderer.invalidate();
    }
}

void TerminalHost::present()
{
    handle_signals();
    const bool too_small = m_size.columns < 80 || m_size.rows < 24;
    if (too_small) {
        if (!m_too_small) {
            write_all(std::string("\x1b[0m\x1b[2J\x1b[H") + size_notice);
            m_renderer.invalidate();
        }
        m_too_small = true;
        return;
    }
    m_too_small = false;
    const std::string bytes = m_renderer.frame(m_video, m_size);
    if (!bytes.empty())
        write_all(bytes);
}

void TerminalHost::pump(Clock::time_point deadline)
{
    for (;;) {
        const auto now = Clock::now();
        const auto since_start = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start);
        std::vector<KeyEvent> events;
        m_decoder.tick(since_start, events);

        auto until = deadline;
        if (const auto resolve = m_decoder.deadline()) {
            const auto at = m_start + *resolve;
            if (at < until)
                until = at;
        }
        int timeout = 0;
        if (until > now)
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
        if (!events.empty())
            timeout = 0;

        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (::read(g_wake_pipe[0], drain, sizeof drain) > 0) {
            }
        }
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start);
                m_decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), at, events);
            } else if (n == 0) {
                // The terminal went away: nothing more can be typed.
                hand_back_terminal();
                std::_Exit(0);
            }
        }
        for (const KeyEvent& e : events) {
            if (e.kind == KeyEvent::Kind::break_key)
                g_break_pending = true;
            else
                m_queue.push_back(e.key);
        }
        if (g_break_pending)
            silence();
        if (g_resized || g_continued)
            present();
        if (!events.empty() || g_break_pending || Clock::now() >= deadline || ready > 0)
            return;
    }
}

std::optional<Keystroke> TerminalHost::take_key()
{
    if (m_queue.empty())
        pump(Clock::now());
    if (m_queue.empty())
        return std::nullopt;
    const Keystroke key = m_queue.front();
    m_queue.pop_front();
    return key;
}

void TerminalHost::wait_for_input()
{
    present();
    while (m_queue.empty() && !g_break_pending)
        pump(Clock::now() + std::chrono::hours(24));
}

bool TerminalHost::take_break() { return g_break_pending.exchange(false); }

void TerminalHost::pause(std::chrono::milliseconds length)
{
    present();
    const auto deadline = Clock::now() + length;
    while (Clock::now() < deadline)
        pump(deadline);
}

void TerminalHost::start_tone(unsigned divisor, unsigned ticks)
{
    (void)divisor;
    present();
    while (Clock::now() < m_tone_end)
        pump(m_tone_end);
    write_all("\a");
    m_tone_end = Clock::now() + std::chrono::duration_cast<Clock::duration>(tone_length(ticks));
}

void TerminalHost::silence() { m_tone_end = Clock::now(); }

void TerminalHost::leave(Ending, int status)
{
    present();
    hand_back_terminal();
    std::exit(status);
}

}  // namespace pc
