"""A real terminal for end-to-end tests: the program runs in a tmux pane of
80 x 25 on a private tmux server, keys are sent with send-keys and the screen
is read back with capture-pane."""

import os
import shutil
import subprocess
import tempfile
import time

BINARY = os.environ.get("MIRQUON_BINARY", "")


class Terminal:
    """One tmux server with one pane running the program under a small shell
    wrapper that records the terminal settings before and after, the exit
    status, and the program's process id. The wrapper's shell runs without
    a prompt, so it never resets the terminal by itself."""

    def __init__(self, binary=None, width=80, height=25, env=None, shell="/bin/sh", args=(), before=""):
        """before: shell commands run in the pane before the program, such as
        a printf that leaves the terminal in some mode."""
        self.binary = binary or BINARY
        self.dir = tempfile.mkdtemp(prefix="mirquon-e2e-")
        self.socket = os.path.join(self.dir, "tmux.sock")
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\nset -g default-terminal tmux-256color\n"
                    "set -g escape-time 0\nset -g remain-on-exit on\n")
        wrapper = os.path.join(self.dir, "run.sh")
        # The program runs in the pane's foreground; the inner shell records
        # its own pid and then becomes the program.
        with open(wrapper, "w") as f:
            f.write(
                f"#!{shell}\n"
                f"cd '{self.dir}'\n"
                "stty -g > before\n"
                f"{before}\n"
                f"sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' '{self.binary}'"
                + "".join(f" '{a}'" for a in args) + "\n"
                "echo $? > status\n"
                "stty -g > after\n"
                "echo done > done\n"
                "exec sleep 3600\n")
        os.chmod(wrapper, 0o755)
        environment = dict(os.environ)
        environment.update(env or {})
        environment.pop("TMUX", None)
        try:
            self._tmux("-f", conf, "new-session", "-d", "-x", str(width), "-y", str(height),
                       wrapper, env=environment)
        except BaseException:
            # No one will close a terminal that never started: its folder goes now.
            self.close()
            raise

    def _tmux(self, *args, env=None, check=True):
        return subprocess.run(["tmux", "-S", self.socket, *args], check=check,
                              capture_output=True, text=True, env=env)

    def close(self):
        self._tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Input.
    def type(self, text):
        """Types text literally."""
        self._tmux("send-keys", "-t", "0", "-l", text)

    def press(self, *keys):
        """Presses named keys (Enter, Left, C-c, Escape...)."""
        self._tmux("send-keys", "-t", "0", *keys)

    def paste(self, text):
        """Pastes text as a terminal does, in one stream of bytes."""
        path = os.path.join(self.dir, "paste")
        with open(path, "w") as f:
            f.write(text)
        self._tmux("load-buffer", "-b", "paste", path)
        self._tmux("paste-buffer", "-d", "-b", "paste", "-t", "0")

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "0", "-x", str(width), "-y", str(height))

    # Output.
    def watch_bells(self):
        """From now on each bell alert of the pane adds a line to a file;
        alerts close together may come as one."""
        path = os.path.join(self.dir, "bells")
        self._tmux("set", "-g", "monitor-bell", "on")
        self._tmux("set-hook", "-g", "alert-bell", f"run-shell 'echo bell >> {path}'")

    def bells(self):
        """How many bell alerts came since watch_bells."""
        text = self._read("bells")
        return len(text.split()) if text else 0

    def rows(self, colours=False):
        """The pane's rows, trailing blanks removed (with -e, SGR included)."""
        args = ["capture-pane", "-p", "-t", "0"]
        if colours:
            args.append("-e")
        out = self._tmux(*args).stdout
        lines = out.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        return [line.rstrip() for line in lines]

    def upto_cursor(self):
        """The rows from the top to the cursor's row."""
        rows = self.rows()
        return rows[:self.cursor()[0]]

    def wait_for_tail(self, tail, timeout=10.0):
        """Waits until the rows ending at the cursor's row are tail."""
        deadline = time.monotonic() + timeout
        rows = []
        while time.monotonic() < deadline:
            rows = self.upto_cursor()
            if rows[-len(tail):] == tail:
                return rows
            time.sleep(0.02)
        raise AssertionError(f"timed out waiting for {tail!r}; screen:\n" + "\n".join(rows))

    def cursor(self):
        """(row, column), counting from 1."""
        out = self._tmux("display-message", "-p", "-t", "0", "#{cursor_y} #{cursor_x}").stdout.split()
        return int(out[0]) + 1, int(out[1]) + 1

    def wait_for(self, predicate, timeout=10.0, what="the screen"):
        """Polls the screen until predicate(rows) holds."""
        deadline = time.monotonic() + timeout
        rows = self.rows()
        while time.monotonic() < deadline:
            rows = self.rows()
            if predicate(rows):
                return rows
            time.sleep(0.02)
        raise AssertionError(f"timed out waiting for {what}; screen:\n" + "\n".join(rows))

    def wait_for_text(self, text, timeout=10.0):
        text = text.rstrip()
        return self.wait_for(lambda rows: any(text in r for r in rows), timeout, repr(text))

    # The process.
    def _read(self, name):
        path = os.path.join(self.dir, name)
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read().strip()

    def pid(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self._read("pid")
            if value:
                return int(value)
            time.sleep(0.01)
        raise AssertionError("the program did not start")

    def wait_exit(self, timeout=10.0):
        """The exit status once the program has ended."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self._read("done") is not None:
                return int(self._read("status"))
            time.sleep(0.02)
        raise AssertionError("the program did not end; screen:\n" + "\n".join(self.rows()))

    def settings_unchanged(self):
        return self._read("before") == self._read("after")

    def signal(self, sig):
        os.kill(self.pid(), sig)

    def settings_before(self):
        """stty -g as the wrapper saw it before the program started."""
        return self._read("before")

    def pane_tty(self):
        return self._tmux("display-message", "-p", "-t", "0", "#{pane_tty}").stdout.strip()

    def settings_now(self):
        """stty -g of the pane's terminal, read from outside the program."""
        with open(self.pane_tty()) as tty:
            return subprocess.run(["stty", "-g"], stdin=tty, check=True,
                                  capture_output=True, text=True).stdout.strip()

    def cursor_shown(self):
        return self._tmux("display-message", "-p", "-t", "0", "#{cursor_flag}").stdout.strip() == "1"

    def write_to_terminal(self, data):
        """Writes bytes to the pane's terminal from outside, as another
        program sharing it would."""
        with open(self.pane_tty(), "wb", buffering=0) as tty:
            tty.write(data)

    def process_state(self):
        """The one-letter state of /proc/PID/stat (S sleeping, T stopped...),
        or None once the process has gone."""
        try:
            with open(f"/proc/{self.pid()}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0]
        except (FileNotFoundError, ProcessLookupError):
            return None

    def wait_state(self, state, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process_state() == state:
                return
            time.sleep(0.01)
        raise AssertionError(f"the program never reached state {state}: {self.process_state()}")

    def cpu_ticks(self):
        """User plus system time of the program so far, in clock ticks."""
        with open(f"/proc/{self.pid()}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        # utime and stime are fields 14 and 15; fields[0] is field 3.
        return int(fields[11]) + int(fields[12])

    def record_output(self):
        """From now on, keeps every byte the program writes to the pane."""
        self._tmux("pipe-pane", "-t", "0", f"cat >> '{os.path.join(self.dir, 'output')}'")

    def recorded_output(self):
        path = os.path.join(self.dir, "output")
        if not os.path.exists(path):
            return b""
        with open(path, "rb") as f:
            return f.read()


# The PC's colours as the program sends them to a 256-colour or RGB
# terminal, by PC colour number.
PC_RGB = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
          (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
          (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
          (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
PC_CUBE = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def sgr_of_pc_colour(colour, background):
    """The 16-colour SGR number of a PC colour (30..37, 90..97; +10 for a background)."""
    return (30 if colour < 8 else 90) + PC_TO_ANSI[colour & 7] + (10 if background else 0)


def normalise_sgr(params):
    """SGR parameters with the 38/48;5;N and 38/48;2;R;G;B forms of a PC
    colour turned into its 16-colour number, so tests read one form whatever
    the terminal's colour depth; other extended colours become -1."""
    out = []
    i = 0
    while i < len(params):
        p = params[i]
        if p in (38, 48) and i + 1 < len(params) and params[i + 1] in (2, 5):
            background = p == 48
            if params[i + 1] == 5:
                n = params[i + 2] if i + 2 < len(params) else -1
                colour = PC_CUBE.index(n) if n in PC_CUBE else None
                i += 3
            else:
                rgb = tuple(params[i + 2:i + 5])
                colour = PC_RGB.index(rgb) if rgb in PC_RGB else None
                i += 5
            out.append(-1 if colour is None else sgr_of_pc_colour(colour, background))
            continue
        out.append(p)
        i += 1
    return out


def parse_cells(coloured_rows):
    """Turns capture-pane -e rows into rows of (char, fg, bg), following the
    SGR state across the whole capture as tmux writes it (fg and bg are SGR
    numbers; 39 and 49 are the defaults)."""
    fg, bg, blink = 39, 49, False
    out = []
    for line in coloured_rows:
        cells = []
        i = 0
        while i < len(line):
            if line.startswith("\x1b[", i):
                end = i + 2
                while end < len(line) and not ("@" <= line[end] <= "~"):
                    end += 1
                if end < len(line) and line[end] == "m":
                    params = normalise_sgr([int(p) if p else 0 for p in line[i + 2:end].split(";")])
                    for p in params:
                        if p == 0:
                            fg, bg, blink = 39, 49, False
                        elif 30 <= p <= 37 or 90 <= p <= 97 or p == 39:
                            fg = p
                        elif 40 <= p <= 47 or 100 <= p <= 107 or p == 49:
                            bg = p
                        elif p == 5:
                            blink = True
                        elif p == 25:
                            blink = False
                i = end + 1
                continue
            cells.append((line[i], fg, bg, blink))
            i += 1
        out.append(cells)
    return out
