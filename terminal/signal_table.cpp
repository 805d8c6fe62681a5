// The signals of signal(7) whose default action is to terminate or to dump
// core, apart from SIGKILL, which no handler can catch.
#include "terminal/signal_table.h"

#include <array>
#include <csignal>

namespace pc {

namespace {

constexpr std::array signals{
    HandledSignal{SIGINT, SignalRole::break_key},
    HandledSignal{SIGWINCH, SignalRole::resize},
    HandledSignal{SIGTSTP, SignalRole::stop},
    HandledSignal{SIGCONT, SignalRole::resume},

    HandledSignal{SIGTERM, SignalRole::terminate},
    HandledSignal{SIGHUP, SignalRole::terminate},
    HandledSignal{SIGQUIT, SignalRole::terminate},
    HandledSignal{SIGUSR1, SignalRole::terminate},
    HandledSignal{SIGUSR2, SignalRole::terminate},
    HandledSignal{SIGALRM, SignalRole::terminate},
    HandledSignal{SIGPIPE, SignalRole::terminate},
    HandledSignal{SIGVTALRM, SignalRole::terminate},
    HandledSignal{SIGPROF, SignalRole::terminate},
    HandledSignal{SIGXCPU, SignalRole::terminate},
    HandledSignal{SIGXFSZ, SignalRole::terminate},
    HandledSignal{SIGIO, SignalRole::terminate},
#ifdef SIGPWR
    HandledSignal{SIGPWR, SignalRole::terminate},
#endif
#ifdef SIGSTKFLT
    HandledSignal{SIGSTKFLT, SignalRole::terminate},
#endif
#ifdef SIGEMT
    HandledSignal{SIGEMT, SignalRole::terminate},
#endif
#ifdef SIGLOST
    HandledSignal{SIGLOST, SignalRole::terminate},
#endif

    HandledSignal{SIGSEGV, SignalRole::fault},
    HandledSignal{SIGBUS, SignalRole::fault},
    HandledSignal{SIGFPE, SignalRole::fault},
    HandledSignal{SIGILL, SignalRole::fault},
    HandledSignal{SIGABRT, SignalRole::fault},
    HandledSignal{SIGTRAP, SignalRole::fault},
    HandledSignal{SIGSYS, SignalRole::fault},
};

}  // namespace

std::span<const HandledSignal> handled_signals() { return signals; }

// macOS and OpenBSD have no real-time signals: the range is then empty.
#if defined(SIGRTMIN) && defined(SIGRTMAX)
int first_realtime_signal() { return SIGRTMIN; }

int last_realtime_signal() { return SIGRTMAX; }
#else
int first_realtime_signal() { return 1; }

int last_realtime_signal() { return 0; }
#endif

}  // namespace pc
