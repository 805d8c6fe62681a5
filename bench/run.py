#!/usr/bin/env python3
"""Runs every MIRQUON measurement and writes the table to docs/performance.md.

The terminal figures come from the real binary in a pseudo-terminal of 80 x 25:
start-up and key to echo from bench/pty_timer (C++), each against its floor in
the same run; the rest read by this script. The byte bound comes from
bench/game_bytes, the tone figures from bench/tone_start and the engine figure
from bench/engine_bench (Google Benchmark). With --smoke each measurement runs
very briefly, as a check for CI, and nothing is written.

    python3 bench/run.py            # configures and builds build/release if needed
    python3 bench/run.py --smoke
"""

import argparse
import errno
import json
import math
import os
import platform
import re
import select
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_BUILD = os.path.join(ROOT, "build", "release")
ROWS, COLUMNS = 25, 80

COUNT_PROMPT = "HOW MANY QUESTIONS SHALL I DO? "
START_PROMPT = "WHICH QUESTION NUMBER SHALL WE START WITH? "
ANSWER_PROMPT = "ENTER YOUR ANSWER"
AGAIN_PROMPT = "           DO YOU WANT TO TRY AGAIN? "
FAREWELL_LAST = "Press any key to exit"

# VmHWM may grow by this much over 10,000 runs (a few pages of allocator slack).
MEMORY_ALLOWANCE_KIB = 64

# The goals: start-up within this ratio of the hello-world built as the quiz
# is, the whole game's peak resident size, and the first tone's start no later
# than this after a later tone's.
START_RATIO_GOAL = 1.3
GAME_PEAK_GOAL_KIB = 2560
FIRST_TONE_GOAL_MS = 2.0

# The children's terminal, the same for every run and every program: an
# xterm of 16 colours, the profile bench/game_bytes renders for.
CHILD_ENV = {k: v for k, v in os.environ.items()
             if k not in ("COLORTERM", "STY", "TMUX", "XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION")}
CHILD_ENV["TERM"] = "xterm"

TOOLS = ["mirquon", "engine_bench", "game_bytes", "pty_timer", "hello_floor", "hello_shared", "echo_floor",
         "tone_start"]


class Plan:
    """How long each measurement runs."""

    def __init__(self, smoke):
        self.smoke = smoke
        self.start_pairs = 5 if smoke else 100
        self.game_questions = 3 if smoke else 210
        self.latency_keys = 40 if smoke else 1000
        self.tone_runs = 2 if smoke else 30
        self.idle_seconds = 0.5 if smoke else 5.0
        self.repeat_runs = 20 if smoke else 10000
        self.repeat_first = 10 if smoke else 100


def log(message):
    print(message, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- the screen

TOKEN = re.compile(rb"\x1b\[([0-9;?<>=]*)([ -/]*)([@-~])|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b([^\[\]])"
                   rb"|([\x00-\x1a\x1c-\x1f])|([^\x00-\x1f]+)")


def complete_utf8_length(data):
    """The length of data without a UTF-8 sequence cut off at its end."""
    for back in range(1, min(4, len(data)) + 1):
        byte = data[-back]
        if byte & 0xC0 == 0x80:
            continue
        need = 1 if byte < 0x80 else 2 if byte >> 5 == 6 else 3 if byte >> 4 == 14 else 4
        return len(data) if need <= back else len(data) - back
    return len(data)


class Screen:
    """A model of the terminal, enough for what the renderer sends: text with
    autowrap, cursor positions, the scroll region and line feeds, clears.
    Anything else that moves text raises, so a changed renderer is noticed."""

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row, self.column = 1, 1
        self.wrap_pending = False
        self.top, self.bottom = 1, ROWS
        self.cursor_visible = True
        self.saved = (1, 1)
        self.bells = 0
        self.pending = b""

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        pos = 0
        while pos < len(data):
            m = TOKEN.match(data, pos)
            if m is None:
                # An escape sequence cut off by the read.
                self.pending = data[pos:]
                if len(self.pending) > 64:
                    raise ValueError(f"unknown escape sequence {self.pending[:16]!r}")
                return
            if m.group(3) is not None:
                self._csi(m.group(1).decode(), m.group(2).decode(), m.group(3).decode())
            elif m.group(4) is not None:
                self._escape(m.group(4))
            elif m.group(5) is not None:
                self._control(m.group(5)[0])
            elif m.group(6) is None:
                pass  # an operating-system command: nothing on the screen
            else:
                text = m.group(6)
                if m.end() == len(data):
                    keep = complete_utf8_length(text)
                    self.pending = text[keep:]
                    text = text[:keep]
                self._text(text.decode("utf-8"))
            pos = m.end()

    def _escape(self, final):
        if final == b"7":
            self.saved = (self.row, self.column)
        elif final == b"8":
            self.row, self.column = self.saved
            self.wrap_pending = False
        elif final in (b">", b"="):
            pass  # keypad mode
        else:
            raise ValueError(f"unknown escape sequence ESC {final!r}")

    def _line_feed(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            del self.cells[self.top - 1]
            self.cells.insert(self.bottom - 1, [" "] * COLUMNS)
        elif self.row < ROWS:
            self.row += 1

    def _text(self, text):
        i = 0
        while i < len(text):
            if self.wrap_pending:
                self.column = 1
                self._line_feed()
            part = text[i:i + COLUMNS - self.column + 1]
            self.cells[self.row - 1][self.column - 1:self.column - 1 + len(part)] = part
            i += len(part)
            if self.column + len(part) > COLUMNS:
                self.column = COLUMNS
                self.wrap_pending = True
            else:
                self.column += len(part)

    def _control(self, byte):
        if byte == 0x0A:
            self._line_feed()
        elif byte == 0x0D:
            self.column, self.wrap_pending = 1, False
        elif byte == 0x07:
            self.bells += 1
        elif byte == 0x08:
            self.column, self.wrap_pending = max(1, self.column - 1), False

    def _csi(self, params, intermediate, final):
        numbers = [int(p) if p.isdigit() else 0 for p in params.split(";")] if params else []

        def number(i, default):
            return numbers[i] if i < len(numbers) and numbers[i] > 0 else default

        if intermediate == " " and final == "q":
            return
        if intermediate:
            raise ValueError(f"unknown sequence CSI {params}{intermediate}{final}")
        if params[:1] in ("<", ">", "=") or (params.startswith("?") and final in "sr"):
            return  # keyboard protocol, saved and restored modes: nothing on the screen
        if params.startswith("?") and final in "hl":
            if params == "?25":
                self.cursor_visible = final == "h"
            return
        self.wrap_pending = False
        if final == "m":
            return
        if final in "Hf":
            self.row = min(number(0, 1), ROWS)
            self.column = min(number(1, 1), COLUMNS)
        elif final == "J" and params == "2":
            self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        elif final == "K" and params in ("", "0"):
            self.cells[self.row - 1][self.column - 1:] = [" "] * (COLUMNS - self.column + 1)
        elif final == "r":
            self.top, self.bottom = number(0, 1), number(1, ROWS)
            self.row, self.column = 1, 1
        elif final in "ABCD":
            n = number(0, 1)
            if final == "A":
                self.row = max(1, self.row - n)
            elif final == "B":
                self.row = min(ROWS, self.row + n)
            elif final == "C":
                self.column = min(COLUMNS, self.column + n)
            else:
                self.column = max(1, self.column - n)
        else:
            raise ValueError(f"unknown sequence CSI {params}{final}")

    def text(self, row):
        return "".join(self.cells[row - 1]).rstrip()

    def before_cursor(self):
        return "".join(self.cells[self.row - 1][:self.column - 1])

    def at_prompt(self, prompt):
        return self.before_cursor() == prompt

    def dump(self):
        return "\n".join(self.text(r) for r in range(1, ROWS + 1))


# ------------------------------------------------------- a pseudo-terminal

class Session:
    """One program on a fresh pseudo-terminal of 80 x 25; every byte it sends
    is counted and, unless raw_only, fed to a Screen."""

    def __init__(self, argv, raw_only=False):
        master, slave = os.openpty()
        termios.tcsetwinsize(slave, (ROWS, COLUMNS))
        stamp_read, stamp_write = os.pipe()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(master)
                os.close(stamp_read)
                os.login_tty(slave)
                os.write(stamp_write, time.monotonic_ns().to_bytes(8, "little"))
                os.execve(argv[0], argv, CHILD_ENV)
            finally:
                os._exit(127)
        os.close(slave)
        os.close(stamp_write)
        self.pid = pid
        self.master = master
        self._stamp_fd = stamp_read
        self.screen = None if raw_only else Screen()
        self.raw = bytearray() if raw_only else None
        self.total = 0
        self.eof = False
        self.status = None

    def exec_time_ns(self):
        """When the child was about to exec, on the monotonic clock."""
        data = b""
        while len(data) < 8:
            chunk = os.read(self._stamp_fd, 8 - len(data))
            if not chunk:
                raise RuntimeError("the child did not report its exec time")
            data += chunk
        return int.from_bytes(data, "little")

    def read_some(self, timeout):
        """Reads what has arrived; the monotonic time of the read, or None on
        a timeout."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError as e:
            if e.errno != errno.EIO:
                raise
            data = b""
        now = time.monotonic_ns()
        if not data:
            self.eof = True
            return now
        self.total += len(data)
        if self.raw is not None:
            self.raw += data
        else:
            self.screen.feed(data)
        return now

    def wait_until(self, predicate, what, timeout=30.0):
        """Reads until predicate() holds; the time of the read that made it so."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            at = self.read_some(max(0.0, left)) if left > 0 else None
            if at is None:
                raise TimeoutError(f"timed out waiting for {what}" + self._screen_note())
            if predicate():
                return at
            if self.eof:
                raise RuntimeError(f"the program ended while waiting for {what}" + self._screen_note())

    def wait_prompt(self, prompt, timeout=30.0):
        return self.wait_until(lambda: self.screen.at_prompt(prompt), repr(prompt), timeout)

    def _screen_note(self):
        return "; screen:\n" + self.screen.dump() if self.screen else ""

    def send(self, data):
        os.write(self.master, data.encode() if isinstance(data, str) else data)

    def finish(self, timeout=30.0):
        """Reads to the end of output and reaps the program; its exit status."""
        deadline = time.monotonic() + timeout
        while not self.eof:
            if self.read_some(max(0.0, deadline - time.monotonic())) is None:
                raise TimeoutError("the program did not end" + self._screen_note())
        _, status = os.waitpid(self.pid, 0)
        self.status = os.waitstatus_to_exitcode(status)
        self._close()
        return self.status

    def kill(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            os.waitpid(self.pid, 0)
            self.status = -signal.SIGTERM
        self._close()

    def _close(self):
        # Once only: the numbers may belong to another session's files later.
        for fd in (self.master, self._stamp_fd):
            if fd >= 0:
                os.close(fd)
        self.master = self._stamp_fd = -1

    def proc(self, name):
        with open(f"/proc/{self.pid}/{name}") as f:
            return f.read()

    def status_kib(self, field):
        for line in self.proc("status").splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
        raise KeyError(field)


# ---------------------------------------------------------------- building

def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build(build_dir):
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        log(f"configuring {build_dir}")
        if os.path.abspath(build_dir) == DEFAULT_BUILD:
            run(["cmake", "--preset", "release"], cwd=ROOT, stdout=subprocess.DEVNULL)
        else:
            run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
                stdout=subprocess.DEVNULL)
    if cache_value(build_dir, "MIRQUON_BENCH") != "ON":
        sys.exit(f"{build_dir} is configured without the benchmarks: install libbenchmark-dev "
                 "(Google Benchmark) and configure again with -DMIRQUON_BENCH=ON")
    log("building " + ", ".join(TOOLS))
    run(["cmake", "--build", build_dir, "--target", *TOOLS], stdout=subprocess.DEVNULL)


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return ""


def compiler_and_flags(build_dir):
    """The compiler and the compile flags main.cpp was built with."""
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    entry = next(e for e in entries if os.path.realpath(e["file"]) == os.path.join(ROOT, "main.cpp"))
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    return words[0], words[1:]


def link_flags(build_dir):
    """The options the quiz was linked with, as Ninja was told them."""
    with open(os.path.join(build_dir, "build.ninja")) as f:
        text = f.read()
    m = re.search(r"(?m)^build mirquon: .*\n(?:  .*\n)*?  LINK_FLAGS = (.*)$", text)
    return m.group(1).split() if m else []


# ------------------------------------------------------------ measurements

def median(values):
    return statistics.median(values)


def percentile(values, p):
    """Nearest-rank percentile."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(p / 100 * len(ordered)) - 1)]


def reach_farewell(session):
    """Answers no at the try-again prompt and waits for the farewell screen."""
    session.send("n\r")
    session.wait_until(lambda: any(session.screen.text(r) == FAREWELL_LAST for r in range(1, ROWS + 1)),
                       "the farewell screen")


def pty_timer(tools_dir, *args):
    """Runs bench/pty_timer; its samples in microseconds by (who, what)."""
    out = subprocess.run([os.path.join(tools_dir, "pty_timer"), *map(str, args)], check=True,
                         capture_output=True, text=True, env=CHILD_ENV).stdout
    samples = {}
    for line in out.splitlines():
        who, what, ns = line.split()
        samples.setdefault((who, what), []).append(int(ns) / 1e3)
    return samples


def measure_start_up(binary, tools_dir, plan):
    """Fork to the completed title against a hello-world, in interleaved
    pairs: one built as the quiz is, one with the shared libstdc++."""
    figures = {"pairs": plan.start_pairs}
    for floor in ("hello_floor", "hello_shared"):
        log(f"start-up: {plan.start_pairs} pairs of mirquon and {floor}")
        samples = pty_timer(tools_dir, "start", plan.start_pairs, binary, os.path.join(tools_dir, floor))
        quiz, hello = median(samples[("program", "start")]) / 1e3, median(samples[("floor", "start")]) / 1e3
        figures[floor] = {"quiz_ms": quiz, "hello_ms": hello, "ratio": quiz / hello}
    return figures


def last_question_number(screen):
    """The number of the last question shown above the cursor."""
    for row in range(screen.row, 0, -1):
        m = re.match(r"(\d+)\. ", screen.text(row))
        if m:
            return int(m.group(1))
    return None


def measure_game(binary, tools_dir, plan):
    """The scripted game through the pseudo-terminal, its bytes and peak
    memory, and the same game's bytes and bounds from game_bytes."""
    n = plan.game_questions
    log(f"bytes: a game of {n} questions (about {n * 1.1:.0f} s of the program's own pauses)")
    session = Session([binary])
    try:
        session.wait_prompt(COUNT_PROMPT)
        session.send(f"{n}\r")
        session.wait_prompt(START_PROMPT)
        session.send("1\r")
        for q in range(1, n + 1):
            session.wait_until(lambda: session.screen.at_prompt(ANSWER_PROMPT)
                               and last_question_number(session.screen) == q, f"question {q}")
            session.send("abc"[(q - 1) % 3])
        session.wait_prompt(AGAIN_PROMPT, timeout=60)
        reach_farewell(session)
        peak = session.status_kib("VmHWM")
        session.send("k")
        status = session.finish()
    except BaseException:
        session.kill()
        raise
    if status != 0:
        raise RuntimeError(f"the game ended with status {status}")
    tool = subprocess.run([os.path.join(tools_dir, "game_bytes"), str(n)], check=True,
                          capture_output=True, text=True).stdout
    figures = {k: int(v) for k, v in (line.split() for line in tool.splitlines())}
    return {"questions": n, "pty_bytes": session.total, "tool": figures, "peak_kib": peak}


def measure_latency(binary, tools_dir, plan):
    """Key-to-echo times at the count prompt against the echo program's:
    digits in blocks of 20, each block taken back with Backspace."""
    log(f"latency: {plan.latency_keys} digits and as many Backspaces, against the echo program")
    samples = pty_timer(tools_dir, "echo", plan.latency_keys, binary, os.path.join(tools_dir, "echo_floor"))
    result = {"keys": plan.latency_keys}
    for who in ("program", "floor"):
        for what in ("digit", "backspace"):
            values = samples[(who, what)]
            result[(who, what)] = {"median_us": median(values), "p99_us": percentile(values, 99)}
    return result


def cpu_figures(session):
    fields = session.proc("stat").rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    on_cpu_ns = int(session.proc("schedstat").split()[0])
    switches = sum(int(line.split()[1]) for line in session.proc("status").splitlines()
                   if "ctxt_switches:" in line)
    return ticks, on_cpu_ns, switches


def measure_idle(binary, plan):
    """CPU used while the program waits at the count prompt."""
    log(f"idle: {plan.idle_seconds:g} s waiting for a key")
    session = Session([binary])
    try:
        session.wait_prompt(COUNT_PROMPT)
        time.sleep(0.2)
        while session.read_some(0) is not None and not session.eof:
            pass
        ticks0, cpu0, switches0 = cpu_figures(session)
        time.sleep(plan.idle_seconds)
        ticks1, cpu1, switches1 = cpu_figures(session)
        written = session.total
        while session.read_some(0) is not None and not session.eof:
            pass
        quiet = session.total == written
    finally:
        session.kill()
    tick_ms = 1000 / os.sysconf("SC_CLK_TCK")
    return {"seconds": plan.idle_seconds, "cpu_ms": (ticks1 - ticks0) * tick_ms, "tick_ms": tick_ms,
            "on_cpu_us": (cpu1 - cpu0) / 1e3, "wakeups": switches1 - switches0, "quiet": quiet}


def measure_floor_memory(tools_dir):
    """VmHWM of the echo program, built as the quiz is, once it is ready."""
    session = Session([os.path.join(tools_dir, "echo_floor")], raw_only=True)
    try:
        session.wait_until(lambda: b"ready" in session.raw, "the echo program")
        return session.status_kib("VmHWM")
    finally:
        session.kill()


def measure_tones(tools_dir, plan):
    """The first tone's start against a later one's, in fresh processes: with
    the machine's own ALSA configuration, and with one whose default device
    is a file plugin, so a device opens even on a machine without sound."""
    log(f"tones: {plan.tone_runs} fresh processes for each ALSA configuration")
    scratch = tempfile.mkdtemp(prefix="mirquon-tones-")
    conf = os.path.join(scratch, "asound.conf")
    with open(conf, "w") as f:
        f.write('pcm.!default {\n    type file\n    slave.pcm { type null }\n    file "/dev/null"\n'
                '    format "raw"\n}\n')
    figures = {}
    try:
        for name, extra in (("machine", {}), ("file", {"ALSA_CONFIG_PATH": conf})):
            first, later, sounding = [], [], set()
            for _ in range(plan.tone_runs):
                out = subprocess.run([os.path.join(tools_dir, "tone_start")], check=True, capture_output=True,
                                     text=True, env={**CHILD_ENV, **extra}).stdout
                for line in out.splitlines():
                    what, value = line.split()
                    if what == "first":
                        first.append(int(value) / 1e6)
                    elif what == "later":
                        later.append(int(value) / 1e6)
                    else:
                        sounding.add(value == "1")
            figures[name] = {"first_ms": median(first), "later_ms": median(later), "sounding": any(sounding),
                             "runs": plan.tone_runs}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return figures


def measure_repeats(binary, plan):
    """Runs of 3 questions from 300 (none asked) answered Y, over and over;
    VmHWM after the first runs and at the end."""
    log(f"memory: {plan.repeat_runs} runs answered Y")
    session = Session([binary])
    try:
        session.wait_prompt(COUNT_PROMPT)
        first_kib = None
        began = time.monotonic()
        for done in range(1, plan.repeat_runs + 1):
            session.send("3\r")
            session.wait_prompt(START_PROMPT)
            session.send("300\r")
            session.wait_prompt(AGAIN_PROMPT)
            session.send("Y\r")
            session.wait_prompt(COUNT_PROMPT)
            if done == plan.repeat_first:
                first_kib = session.status_kib("VmHWM")
        last_kib = session.status_kib("VmHWM")
        seconds = time.monotonic() - began
        session.send("3\r")
        session.wait_prompt(START_PROMPT)
        session.send("300\r")
        session.wait_prompt(AGAIN_PROMPT)
        reach_farewell(session)
        session.send("k")
        status = session.finish()
    except BaseException:
        session.kill()
        raise
    if status != 0:
        raise RuntimeError(f"the repeated runs ended with status {status}")
    return {"runs": plan.repeat_runs, "first_runs": plan.repeat_first, "first_kib": first_kib,
            "last_kib": last_kib, "growth_kib": last_kib - first_kib, "seconds": seconds}


def measure_engine(tools_dir, plan):
    log("engine: Google Benchmark, a 210-question game in memory")
    command = [os.path.join(tools_dir, "engine_bench"), "--benchmark_format=json"]
    if plan.smoke:
        command.append("--benchmark_min_time=0.01")
    else:
        command += ["--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    entries = report["benchmarks"]
    for e in entries:
        if e.get("error_occurred"):
            raise RuntimeError("engine_bench: " + e.get("error_message", "failed"))
    chosen = next((e for e in entries if e.get("aggregate_name") == "median"), entries[0])
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[chosen["time_unit"]]
    return {"game_ms": chosen["real_time"] * scale, "per_question_us": chosen["per_question"] * 1e6,
            "repetitions": 1 if plan.smoke else 5}


# ------------------------------------------------------------- the report

def machine(build_dir, compiler, flags, links, load_before):
    cpu = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    memory = ""
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                memory = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB"
    system = platform.system()
    if os.path.exists("/etc/os-release"):
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    system = line.split("=", 1)[1].strip().strip('"')
    version = subprocess.run([compiler, "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    return {
        "CPU": cpu,
        "Cores": f"{os.cpu_count()} logical, {len(os.sched_getaffinity(0))} usable",
        "Memory": memory,
        "Kernel": f"Linux {platform.release()} ({platform.machine()})",
        "System": system,
        "Compiler": version,
        "Flags": " ".join(f for f in flags if f.startswith(("-O", "-f", "-std", "-DNDEBUG", "-m"))),
        "Link options": " ".join(links),
        "Build type": cache_value(build_dir, "CMAKE_BUILD_TYPE") or "unknown",
        "Python": platform.python_version(),
        "Load average": "%.2f at the start, %.2f at the end (1-minute)" % (load_before, os.getloadavg()[0]),
    }


def thousands(n):
    return f"{n:,}"


def goal(met, text):
    return f"{text}: {'met' if met else 'NOT MET'}"


def checks(results, smoke):
    """What the run found wrong; the goals only count in a full run."""
    problems = []
    tool = results["game"]["tool"]
    extra = results["game"]["pty_bytes"] - tool["frame_bytes"] - tool["bell_bytes"]
    if not 0 <= extra <= 256:
        problems.append(f"the pty got {results['game']['pty_bytes']} bytes but the frames and bells "
                        f"come to {tool['frame_bytes'] + tool['bell_bytes']}: the two games differ")
    if results["repeats"]["growth_kib"] > MEMORY_ALLOWANCE_KIB:
        problems.append(f"VmHWM grew by {results['repeats']['growth_kib']} KiB over the repeated runs")
    if not results["idle"]["quiet"]:
        problems.append("the program wrote to the terminal while idle")
    if smoke:
        return problems
    if results["start"]["hello_floor"]["ratio"] > START_RATIO_GOAL:
        problems.append(f"start-up is {results['start']['hello_floor']['ratio']:.2f} times the hello-world's")
    if results["game"]["peak_kib"] > GAME_PEAK_GOAL_KIB:
        problems.append(f"the whole game's VmHWM is {results['game']['peak_kib']} KiB")
    for name, t in results["tones"].items():
        if t["first_ms"] - t["later_ms"] > FIRST_TONE_GOAL_MS:
            problems.append(f"the first tone ({name} configuration) starts {t['first_ms'] - t['later_ms']:.2f} ms "
                            "after a later one would")
    return problems


def table(results):
    s, g, lat, idle, mem, eng, tones = (results[k] for k in
                                        ("start", "game", "latency", "idle", "repeats", "engine", "tones"))
    tool = g["tool"]
    bound = tool["scroll_bound_bytes"]
    same, shared = s["hello_floor"], s["hello_shared"]
    rows = [
        (f"Start-up: fork to the title screen, median of {s['pairs']} pairs",
         f"{same['quiz_ms']:.2f} ms", f"C++ hello-world built as the quiz is: {same['hello_ms']:.2f} ms",
         f"{same['ratio']:.2f}", goal(same["ratio"] <= START_RATIO_GOAL, f"at most {START_RATIO_GOAL}")),
        (f"Start-up, the same against a hello-world with the shared libstdc++ ({s['pairs']} pairs)",
         f"{shared['quiz_ms']:.2f} ms", f"C++ hello-world, shared libstdc++: {shared['hello_ms']:.2f} ms",
         f"{shared['ratio']:.2f}", ""),
    ]
    for what, name in (("digit", "digits at a prompt"), ("backspace", "Backspace")):
        p, f = lat[("program", what)], lat[("floor", what)]
        rows += [
            (f"Key to echo, {name}, median ({lat['keys']} keys)", f"{p['median_us']:.0f} µs",
             f"echo program: {f['median_us']:.0f} µs", f"{p['median_us'] / f['median_us']:.2f}", ""),
            (f"Key to echo, {name}, 99th percentile", f"{p['p99_us']:.0f} µs",
             f"echo program: {f['p99_us']:.0f} µs", f"{p['p99_us'] / f['p99_us']:.2f}", ""),
        ]
    rows += [
        (f"Peak resident size (VmHWM), whole game of {g['questions']} questions",
         f"{thousands(g['peak_kib'])} KiB", f"echo program: {thousands(results['floor_kib'])} KiB",
         f"{g['peak_kib'] / results['floor_kib']:.2f}",
         goal(g["peak_kib"] <= GAME_PEAK_GOAL_KIB, f"at most {thousands(GAME_PEAK_GOAL_KIB)} KiB")),
        (f"VmHWM after {mem['first_runs']} and after {thousands(mem['runs'])} runs answered Y",
         f"{thousands(mem['first_kib'])} KiB / {thousands(mem['last_kib'])} KiB",
         f"growth {mem['growth_kib']} KiB", "",
         goal(mem["growth_kib"] <= MEMORY_ALLOWANCE_KIB, f"growth at most {MEMORY_ALLOWANCE_KIB} KiB")),
    ]
    for name, label in (("machine", "this machine's ALSA configuration"), ("file", "a file as the device")):
        t = tones[name]
        how = "the device opens" if t["sounding"] else "no device: the bell"
        rows.append((f"First tone's start, {label} ({how}), median of {t['runs']}", f"{t['first_ms']:.3f} ms",
                     f"a later tone's: {t['later_ms']:.3f} ms", "",
                     goal(t["first_ms"] - t["later_ms"] <= FIRST_TONE_GOAL_MS,
                          f"at most {FIRST_TONE_GOAL_MS:g} ms later")))
    rows += [
        (f"Bytes to the terminal, whole game of {g['questions']} questions (pty)",
         thousands(g["pty_bytes"]), f"lower bound: {thousands(bound)}", f"{g['pty_bytes'] / bound:.2f}", ""),
        ("Bytes, same game: frames from the renderer without a pty",
         thousands(tool["frame_bytes"]), f"lower bound: {thousands(bound)}",
         f"{tool['frame_bytes'] / bound:.2f}", ""),
        ("Bytes, same game: frames against a bound that may not scroll",
         thousands(tool["frame_bytes"]), f"cell bound: {thousands(tool['cell_bound_bytes'])}",
         f"{tool['frame_bytes'] / tool['cell_bound_bytes']:.2f}", ""),
        (f"Idle: CPU in {idle['seconds']:g} s waiting for a key",
         f"{idle['cpu_ms']:.0f} ms (utime+stime)",
         f"{idle['on_cpu_us']:.0f} µs on CPU, {idle['wakeups']} wake-ups", "", ""),
        ("Engine: 210-question game in memory (Google Benchmark, median)",
         f"{eng['game_ms']:.2f} ms per game", f"{eng['per_question_us']:.2f} µs per question", "", ""),
    ]
    lines = ["| Measurement | Result | Floor or bound | Ratio | Goal |", "|---|---|---|---|---|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines


def report_text(results, info):
    g, mem = results["game"], results["repeats"]
    hand_back = g["pty_bytes"] - g["tool"]["frame_bytes"] - g["tool"]["bell_bytes"]
    lines = [
        "# Performance",
        "",
        f"Written by `bench/run.py` on {time.strftime('%Y-%m-%d %H:%M %Z')}; run it again to refresh.",
        "",
        "## Machine",
        "",
        "| | |",
        "|---|---|",
    ]
    lines += [f"| {k} | {v} |" for k, v in info.items()]
    lines += ["", "## Results", ""] + table(results) + [
        "",
        "## How each figure is taken",
        "",
        "- Every terminal figure runs the release binary on a fresh pseudo-terminal of 80 x 25 with",
        "  `TERM=xterm` (16 colours); other work on the machine shows in them (see the load average). The floors",
        "  are built by CMake in `bench/` with the quiz's compile and link options.",
        f"- Start-up: `bench/pty_timer` (C++) opens the pseudo-terminal, takes the time and forks; the figure ends",
        "  at the read that completes the title screen (\"GOOD LUCK!\" and the cursor placed after the set-up",
        "  prompt), or for the hello-world the read of its one line. Pairs are interleaved, each program first",
        "  in every other pair; the ratio is of the medians. The hello-world built as the quiz is takes",
        "  libstdc++ in, as the quiz does; the second one has the shared libstdc++ a C++ program gets by default.",
        "- Key to echo: `bench/pty_timer` writes a key and times the read that brings its echo; digits at the",
        "  count prompt in blocks of 20, each block taken back with Backspace, in rounds of 100 keys that",
        "  alternate with the same keys sent to `bench/echo_floor`, which only sets raw mode and writes back",
        "  every byte it reads.",
        f"- Tones: `bench/tone_start` in {results['tones']['machine']['runs']} fresh processes each, timing the first tone's start (loading",
        "  libasound, opening the device, the samples handed over) and ten later ones, 60 ms apart: with the",
        "  machine's own ALSA configuration, and with `ALSA_CONFIG_PATH` naming a file plugin as the default",
        "  device, so a device opens even where there is no sound card.",
        f"- Bytes: count {g['questions']}, start 1, the answers a, b, c in turn, N, a key; every byte read from the",
        f"  pseudo-terminal up to the end: the frames and {hand_back} bytes of the host's own (the modes set at",
        "  the start and put back at the exit). `bench/game_bytes` plays the same game on the in-memory host, renders",
        "  each frame where the terminal host does (each wait for a key and each pause) and prices it: the UTF-8",
        "  size of every cell that changed, plus for each run of changed cells the cheaper of a 6-byte cursor",
        "  move and rewriting the unchanged cells since the previous run. The lower bound may also scroll",
        "  (6 bytes plus one per row) or clear (4 bytes) first when the program scrolled or cleared; the cell",
        "  bound may not, so the renderer's own scrolling puts it far below that one.",
        f"- Idle: utime+stime from /proc/PID/stat over the wait (clock ticks of {results['idle']['tick_ms']:g} ms),",
        "  with the finer on-CPU time from /proc/PID/schedstat and the context switches from /proc/PID/status.",
        f"- Memory: VmHWM from /proc/PID/status at the farewell screen of the whole game (it sounds no tone,",
        "  so libasound is never loaded), against the echo program's once it is ready; and for "
        f"{thousands(mem['runs'])}",
        f"  runs of count 3, start 300 (no question asked), answered Y, after run {mem['first_runs']} and after the last",
        f"  ({mem['seconds']:.0f} s in all).",
        "- Engine: `bench/engine_bench`, the whole game on the in-memory host with its virtual clock, no renderer.",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--smoke", action="store_true", help="run each measurement briefly; write nothing")
    parser.add_argument("--build-dir", default=DEFAULT_BUILD, help="a Release build directory (default build/release)")
    parser.add_argument("--no-build", action="store_true", help="use the build directory as it is")
    args = parser.parse_args()
    plan = Plan(args.smoke)
    build_dir = os.path.abspath(args.build_dir)

    if not args.no_build:
        build(build_dir)
    binary = os.path.join(build_dir, "mirquon")
    tools_dir = os.path.join(build_dir, "bench")
    compiler, flags = compiler_and_flags(build_dir)

    load_before = os.getloadavg()[0]
    results = {"start": measure_start_up(binary, tools_dir, plan),
               "latency": measure_latency(binary, tools_dir, plan),
               "tones": measure_tones(tools_dir, plan),
               "floor_kib": measure_floor_memory(tools_dir),
               "game": measure_game(binary, tools_dir, plan),
               "idle": measure_idle(binary, plan),
               "repeats": measure_repeats(binary, plan),
               "engine": measure_engine(tools_dir, plan)}

    print("\n".join(table(results)))
    problems = checks(results, args.smoke)

    if not args.smoke:
        info = machine(build_dir, compiler, flags, link_flags(build_dir), load_before)
        path = os.path.join(ROOT, "docs", "performance.md")
        # The web edition's section is written by bench/web/run.js; keep it.
        web_section = ""
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
            at = old.find("\n## Web edition")
            web_section = old[at:] if at >= 0 else ""
        with open(path, "w") as f:
            f.write(report_text(results, info).rstrip("\n") + "\n" + web_section)
        log(f"wrote {os.path.relpath(path, ROOT)}")
    for p in problems:
        print("FAILED: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
