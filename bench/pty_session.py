"""The program on a pseudo-terminal of 80 x 25, its screen read by pyte
(Debian's python3-pyte)."""

import codecs
import errno
import os
import re
import select
import signal
import sys
import termios
import time

from common import CHILD_ENV, COLUMNS, FAREWELL_LAST, ROWS

try:
    import pyte
except ImportError:
    # Debian installs it for its own python3; a python3 of one's own (pyenv,
    # a virtual environment) does not look there by itself.
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        import pyte
    except ImportError:
        sys.exit("the benchmarks read the screen with pyte: apt-get install python3-pyte")


class _Cells(pyte.Screen):
    """pyte's screen, told what else the quiz's terminal host sends that
    leaves the text alone; any other sequence pyte does not know raises, so
    a changed renderer is noticed."""

    def debug(self, *args, **kwargs):
        raise ValueError(f"unknown escape sequence, parameters {args} {kwargs}")

    def set_margins(self, *params, private=False):
        if private:
            return  # the private modes restored at the exit
        # A missing or zero bound is the screen's edge, as DECSTBM has it.
        top, bottom = (list(params) + [0, 0])[:2]
        super().set_margins(top or 1, bottom or self.lines)

    def save_modes(self, *params, private=False):
        if not private:
            raise ValueError("unknown sequence CSI s")

    def cursor_style(self, *params, **kwargs):
        pass

    def keyboard_protocol(self, *params, **kwargs):
        pass

    def keypad_mode(self):
        pass


_QUESTIONS = re.compile(r"\x1b\[\?\d+\$p|\x1bP\$q q\x1b\\|\x1b\[\?u|\x1b\]12;\?\x1b\\|\x1b\[c")


class _Stream(pyte.Stream):
    csi = {**pyte.Stream.csi, "q": "cursor_style", "s": "save_modes", "u": "keyboard_protocol"}
    escape = {**pyte.Stream.escape, ">": "keypad_mode", "=": "keypad_mode"}

    def __init__(self, screen):
        super().__init__(screen)
        self._decoder = codecs.getincrementaldecoder("utf-8")()
        self._held = ""

    def feed_bytes(self, data):
        text = self._held + self._decoder.decode(data)
        # pyte ends a CSI at '<' or '=' and would draw the rest (the keyboard
        # protocol's "CSI < u") as text; it skips '>', so these are read as that.
        # A CSI cut off before that byte waits for the next read.
        held = 2 if text.endswith("\x1b[") else 1 if text.endswith("\x1b") else 0
        text, self._held = text[:len(text) - held], text[len(text) - held:]
        # The host's questions about the terminal's modes, cursor and device
        # show nothing; pyte knows none of them.
        text = _QUESTIONS.sub("", text)
        self.feed(text.replace("\x1b[<", "\x1b[>").replace("\x1b[=", "\x1b[>"))


class Screen:
    """The text on the terminal and the cursor, rows and columns from 1."""

    def __init__(self):
        self._cells = _Cells(COLUMNS, ROWS)
        self._stream = _Stream(self._cells)

    def feed(self, data):
        self._stream.feed_bytes(data)

    @property
    def row(self):
        return self._cells.cursor.y + 1

    def _line(self, row, end=COLUMNS):
        line = self._cells.buffer[row - 1]
        return "".join(line[x].data for x in range(end))

    def text(self, row):
        return self._line(row).rstrip()

    def before_cursor(self):
        # After the last column pyte keeps the cursor one past it; a
        # terminal shows it on that column until the next character wraps.
        return self._line(self.row, min(self._cells.cursor.x, COLUMNS - 1))

    def at_prompt(self, prompt):
        return self.before_cursor() == prompt

    def dump(self):
        return "\n".join(self.text(r) for r in range(1, ROWS + 1))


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


def reach_farewell(session):
    """Answers no at the try-again prompt and waits for the farewell screen."""
    session.send("n\r")
    session.wait_until(lambda: any(session.screen.text(r) == FAREWELL_LAST for r in range(1, ROWS + 1)),
                       "the farewell screen")


def leave_farewell(session, what):
    """Presses the farewell's key and waits for the program to end; a status
    other than 0 is an error naming what was measured."""
    session.send("k")
    status = session.finish()
    if status != 0:
        raise RuntimeError(f"{what} ended with status {status}")
