// Raw mode, the poll loop and the signals of the terminal host. Signal
// handlers only set flags, write to the self-pipe or hand the terminal back
// with async-signal-safe calls; drawing and the key queue stay on the one
// thread. The bytes of a frame are the renderer's.
#include "terminal/terminal_host.h"

#include "terminal/signal_table.h"
#include "terminal/size_notice.h"
#include "pc/speaker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#if defined(__APPLE__)
#include <sys/select.h>
#endif
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace pc {

namespace {

// The keystroke of a typed Ctrl-C.
constexpr Keystroke ctrl_c{3, 46};

// What the terminal's settings are: the saved ones, raw, or the saved ones
// for the time the process is stopped (raw comes back on SIGCONT).
enum class Settings : std::uint8_t { saved, raw, stopped };

struct termios g_saved_termios;
struct termios g_raw_termios;
std::atomic<Settings> g_settings{Settings::saved};
int g_wake_pipe[2] = {-1, -1};

std::atomic<bool> g_break_pending{false};
std::atomic<bool> g_silence_wanted{false};
std::atomic<bool> g_resized{false};
std::atomic<bool> g_continued{false};
// Signal handlers need lock-free atomics. On armel they are lock-free only
// through the kernel's helpers, which the compiler knows as "sometimes" (1).
static_assert(ATOMIC_CHAR_LOCK_FREE >= 1 && ATOMIC_BOOL_LOCK_FREE >= 1,
              "signal handlers need lock-free atomics");

// The restore bytes, built before any handler can need them.
char g_restore_bytes[256];
std::size_t g_restore_length = 0;

// A handler must not change errno under the code it interrupted.
class ErrnoKeeper {
public:
    ErrnoKeeper() : m_saved(errno) {}
    ~ErrnoKeeper() { errno = m_saved; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int m_saved;
};

void wake()
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(g_wake_pipe[1], &byte, 1);
}

// Async-signal-safe: the terminal's own colours, cursor and scroll region,
// and the settings it had before start.
void put_back_saved(int when)
{
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, g_restore_bytes, g_restore_length);
    ::tcsetattr(STDIN_FILENO, when, &g_saved_termios);
}

// For good: keys typed but never read are dropped, so they cannot become
// commands of the shell that follows.
void hand_back_terminal()
{
    if (g_settings.exchange(Settings::saved) == Settings::raw)
        put_back_saved(TCSAFLUSH);
}

void set_default(int sig)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

// Ends the process by sig's default action once the handler returns.
void die_by(int sig)
{
    hand_back_terminal();
    set_default(sig);
    ::raise(sig);
}

void on_break(int)
{
    const ErrnoKeeper keeper;
    g_break_pending = true;
    g_silence_wanted = true;
    wake();
}

void on_resize(int)
{
    const ErrnoKeeper keeper;
    g_resized = true;
    wake();
}

void on_terminate(int sig) { die_by(sig); }

void on_stop(int)
{
    const ErrnoKeeper keeper;
    Settings expected = Settings::raw;
    // Typed-ahead keys stay in the terminal's buffer for after the stop.
    if (g_settings.compare_exchange_strong(expected, Settings::stopped))
        put_back_saved(TCSADRAIN);
    ::raise(SIGSTOP);
}

// Raw mode again, unless the program has ended or was continued in the
// background, where touching the settings would stop it once more.
void on_continue(int)
{
    const ErrnoKeeper keeper;
    if (g_settings.load() != Settings::saved && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_raw_termios);
        g_settings = Settings::raw;
    }
    g_continued = true;
    wake();
}

// Every handler runs with the others blocked, so none sees another halfway.
void install(int sig, void (*handler)(int), int flags = SA_RESTART)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(sig, &action, nullptr);
}

// Plain lines keep the terminal's own output processing, so a line end is
// whatever the terminal takes it to be.
void make_raw(struct termios& t, bool keep_output)
{
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    if (!keep_output)
        t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

// The terminal went away: nothing more can be typed or shown.
[[noreturn]] void end_by_hangup()
{
    die_by(SIGHUP);
    std::_Exit(1);
}

enum class Direction { read, write };

// Waits up to timeout milliseconds for any of fds to be readable (or
// writable), marking the ready ones; returns what poll returns. macOS's poll
// fails on terminal devices, so select waits there; Linux and the BSDs poll.
template <std::size_t N>
int wait_for(const std::array<int, N>& fds, Direction direction, int timeout, std::array<bool, N>& ready)
{
    ready.fill(false);
#if defined(__APPLE__)
    fd_set set;
    FD_ZERO(&set);
    int top = -1;
    for (const int fd : fds) {
        FD_SET(fd, &set);
        top = std::max(top, fd);
    }
    struct timeval limit{timeout / 1000, static_cast<suseconds_t>(timeout % 1000 * 1000)};
    const int n = ::select(top + 1, direction == Direction::read ? &set : nullptr,
                           direction == Direction::write ? &set : nullptr, nullptr, timeout < 0 ? nullptr : &limit);
    for (std::size_t i = 0; n > 0 && i < N; ++i)
        ready[i] = FD_ISSET(fds[i], &set);
    return n;
#else
    const short wanted = direction == Direction::read ? POLLIN : POLLOUT;
    std::array<struct pollfd, N> polled{};
    for (std::size_t i = 0; i < N; ++i)
        polled[i] = {fds[i], wanted, 0};
    const int n = ::poll(polled.data(), N, timeout);
    for (std::size_t i = 0; n > 0 && i < N; ++i)
        ready[i] = (polled[i].revents & (wanted | POLLHUP | POLLERR)) != 0;
    return n;
#endif
}

}  // namespace

void TerminalHost::out_of_memory()
{
    hand_back_terminal();
    constexpr char message[] = "mirquon: out of memory\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(1);
}

bool TerminalHost::available() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

void TerminalHost::prepare_restore()
{
    // Saving the cursor around the scroll region reset keeps it in place,
    // also when a signal cut a scroll short.
    // Plain lines change nothing that needs giving back.
    const std::string restore =
        m_options.plain ? std::string() : "\x1b" "7\x1b[r\x1b" "8" + m_renderer.restore_sequence() + m_modes.restore();
    // The handlers read the bytes; none may run while they change.
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    g_restore_length = std::min(restore.size(), sizeof g_restore_bytes);
    std::memcpy(g_restore_bytes, restore.data(), g_restore_length);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalHost::take_reports()
{
    bool changed = false;
    for (const TerminalReport& report : m_decoder.take_reports()) {
        const std::string now = m_modes.take(report);
        if (!now.empty())
            write_all(now);
        changed = true;
    }
    if (!changed)
        return;
    if (m_modes.cursor_style())
        m_renderer.allow_cursor_shapes();
    // rxvt-unicode's cursor takes its foreground colour, which may be the
    // screen's black; where that cannot be changed and given back, the
    // cursor is drawn as part of the screen.
    if (m_modes.answered() && m_profile.sets_cursor_colour && !m_modes.cursor_colour_set() && !m_screen_cursor) {
        m_screen_cursor = true;
        m_renderer.draw_cursor_itself();
        present();
    }
    prepare_restore();
}

TerminalHost::TerminalHost(TerminalOptions options)
    : m_profile(terminal_profile([](const char* name) { return std::getenv(name); })),
      m_renderer(m_profile.renderer), m_decoder(m_profile.keys),
      m_modes(ModeKeeperOptions{m_profile.sets_cursor_colour, m_profile.answers_queries && !options.plain}),
      m_options(options), m_feed(m_profile.renderer.charset), m_start(Clock::now()), m_tone_end(m_start)
{
    prepare_restore();

    if (::pipe(g_wake_pipe) == 0) {
        for (int fd : g_wake_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    // Without the settings as found there is nothing to give back at the end:
    // refuse to start rather than "restore" an all-zero termios later.
    if (::tcgetattr(STDIN_FILENO, &g_saved_termios) != 0) {
        const int error = errno;
        std::fprintf(stderr, "mirquon: cannot read the terminal's settings: %s\n", std::strerror(error));
        std::_Exit(1);
    }
    g_raw_termios = g_saved_termios;
    make_raw(g_raw_termios, m_options.plain);

    // The handlers are in place before the settings change, so no signal
    // can leave the terminal raw.
    for (const HandledSignal& s : handled_signals()) {
        switch (s.role) {
        case SignalRole::break_key: install(s.number, on_break); break;
        case SignalRole::resize: install(s.number, on_resize); break;
        case SignalRole::stop: install(s.number, on_stop); break;
        case SignalRole::resume: install(s.number, on_continue); break;
        case SignalRole::terminate: install(s.number, on_terminate); break;
        case SignalRole::fault: install(s.number, on_terminate, SA_RESETHAND); break;
        }
    }
    for (int sig = first_realtime_signal(); sig <= last_realtime_signal(); ++sig)
        install(sig, on_terminate);

    g_settings = Settings::raw;
    // Keys typed before the start are type-ahead, not to be flushed.
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_raw_termios);
    m_size = query_size();
    // Sent with the first frame: the title then arrives in one write.
    m_unsent = m_modes.queries();
}

TerminalHost::~TerminalHost() { hand_back_terminal(); }

TerminalSize TerminalHost::query_size() const
{
    struct winsize ws;
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        return TerminalSize{ws.ws_col, ws.ws_row};
    return smallest;
}

void TerminalHost::write_all(const std::string& text)
{
    std::string joined;
    if (!m_unsent.empty()) {
        joined = std::move(m_unsent) + text;
        m_unsent.clear();
    }
    const std::string& bytes = joined.empty() ? text : joined;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            std::array<bool, 1> writable{};
            wait_for(std::array{STDOUT_FILENO}, Direction::write, 100, writable);
        } else if (n == 0 || errno != EINTR) {
            // The terminal is gone; the next read finds out and ends the program.
            return;
        }
    }
    m_bytes_written += bytes.size();
}

TerminalHost::Fit TerminalHost::check_size()
{
    // After a stop the terminal may show anything: the next frame redraws it all.
    if (g_continued.exchange(false)) {
        write_all(m_modes.changes());
        m_renderer.invalidate();
        m_notice = Notice::absent;
        g_resized = true;
    }
    if (g_resized.exchange(false)) {
        m_size = query_size();
        m_renderer.invalidate();
        m_notice = Notice::absent;
    }
    // Plain lines fit any width; the terminal wraps them.
    const bool small = m_size.columns < smallest.columns || m_size.rows < smallest.rows;
    m_fit = small && !m_options.plain ? Fit::too_small : Fit::fits;
    return m_fit;
}

void TerminalHost::show_size_notice()
{
    write_all(size_notice_bytes(smallest, m_size));
    m_notice = Notice::shown;
    m_renderer.invalidate();
}

void TerminalHost::present()
{
    if (m_options.plain) {
        write_all(m_feed.update(m_video, m_waiting));
        return;
    }
    if (check_size() == Fit::too_small) {
        if (m_notice == Notice::absent)
            show_size_notice();
        return;
    }
    m_notice = Notice::absent;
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
        if (until > now && events.empty())
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());

        // A tone the device could not take at once is handed over as it plays.
        if (m_sound && m_sound->pump())
            timeout = std::min(timeout, 10);

        std::array<bool, 2> readable{};
        const int ready = wait_for(std::array{STDIN_FILENO, g_wake_pipe[0]}, Direction::read, timeout, readable);
        if (readable[1]) {
            char drain[64];
            while (::read(g_wake_pipe[0], drain, sizeof drain) > 0) {
            }
        }
        if (readable[0]) {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start);
                ++m_reads;
                m_decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), at, events);
                take_reports();
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // A raw terminal reads 0 bytes or fails only when it hung up;
                // polling on would spin.
                end_by_hangup();
            }
        }
        for (const KeyEvent& e : events) {
            // A typed Ctrl-C is taken as it arrives, ahead of the keys still
            // queued, as the PC's Ctrl-Break is: a paste cannot hold it up.
            if (e.kind == KeyEvent::Kind::break_key || e.key == ctrl_c)
                g_break_pending = true, g_silence_wanted = true;
            else
                m_queue.push_back({e.key, m_reads});
        }
        if (g_silence_wanted.exchange(false))
            silence();
        if (g_resized || g_continued)
            present();
        // A pending break does not end the wait by itself: the callers test
        // it, and a break held while the terminal is too small must not spin.
        if (!events.empty() || ready > 0 || Clock::now() >= deadline)
            return;
    }
}

std::optional<Keystroke> TerminalHost::take_key()
{
    if (m_queue.empty())
        pump(Clock::now());
    if (check_size() == Fit::too_small || m_queue.empty())
        return std::nullopt;
    // Plain lines: what the keys before this one echoed is written before the
    // program acts on it, since the next (Enter at the last prompt) may clear it.
    if (m_options.plain)
        present_prompt();
    const Queued taken = m_queue.front();
    m_queue.pop_front();
    m_taken_read = taken.read;
    return taken.key;
}

void TerminalHost::took_single_key()
{
    // Emacs's shell and other line-at-a-time terminals send "a" and the line
    // end together: that Enter was part of the answer, not the next key.
    constexpr std::uint8_t enter_scan = 28;
    if (m_options.plain && !m_queue.empty() && m_queue.front().read == m_taken_read &&
        m_queue.front().key.scan == enter_scan)
        m_queue.pop_front();
}

void TerminalHost::present_prompt()
{
    m_waiting = true;
    present();
    m_waiting = false;
}

void TerminalHost::wait_for_input()
{
    present_prompt();
    while (!g_break_pending && (m_fit == Fit::too_small || m_queue.empty()))
        pump(Clock::now() + std::chrono::hours(24));
}

// A break ends the program at once, also while the screen does not fit.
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
    present();
    while (Clock::now() < m_tone_end && !g_break_pending)
        pump(m_tone_end);
    // A break silences tones; the caller takes it before anything more sounds.
    if (g_break_pending)
        return;
    if (m_options.quiet) {
        // Silent, but the tone's time still passes.
    } else if (m_options.plain) {
        write_all("\a");
    } else {
        if (!m_sound)
            m_sound = open_sound_output();
        if (!m_sound->start(divisor, ticks))
            write_all("\a");  // no sound device: the terminal's bell stands in
    }
    m_tone_end = Clock::now() + std::chrono::duration_cast<Clock::duration>(tone_length(ticks));
}

void TerminalHost::silence()
{
    m_tone_end = Clock::now();
    if (m_sound)
        m_sound->stop();
}

void TerminalHost::leave(Ending ending, int status)
{
    // A terminal too small still gets what fits of the last screen: the
    // notice would outlive the program and tell nothing.
    check_size();
    // After the farewell the shell carries on where the screen ends: in the
    // terminal's own colours, on a light background as on a dark one.
    if (ending == Ending::normal)
        m_renderer.hand_back_colours();
    write_all(m_options.plain ? m_feed.finish(m_video) : m_renderer.frame(m_video, m_size));
    hand_back_terminal();
    std::exit(status);
}

}  // namespace pc
