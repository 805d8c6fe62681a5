"""xterm and rxvt-unicode under Xvfb, with modes an earlier program left set:
the keypad in application mode, mouse reports, bracketed paste, Alt not
sending ESC and a steady underline cursor. Both answer DECRQM (xterm DECRQSS
too), so each mode is asked before the start and after each way out, and
must be the same."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from terminal import BINARY

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = ("Xvfb", "xdotool")
# Each terminal's command line for a window of 80 x 25 titled as given.
TERMINALS = {
    "xterm": lambda title: ["xterm", "-geometry", "80x25+0+0", "-title", title],
    "urxvt": lambda title: ["urxvt", "-geometry", "80x25+0+0", "-title", title],
}
UNUSUAL = r"printf '\033=\033[?1000h\033[?2004h\033[?1036l\033[4 q'"


def wait_for(path, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path):
            return True
        time.sleep(0.05)
    return False


class Xterm:
    """One Xvfb display with one xterm running: the unusual modes, a probe,
    the program, a probe again."""

    def __init__(self, terminal, options=()):
        self.dir = tempfile.mkdtemp(prefix="mirquon-xterm-")
        self.server, self.display = self.start_server()
        self.env = dict(os.environ, DISPLAY=self.display)
        probe = f"'{sys.executable}' '{os.path.join(HERE, 'probe_modes.py')}'"
        script = (f"cd '{self.dir}'; {UNUSUAL}; {probe} before.json; "
                  f"sh -c 'echo $$ > pid; exec \"$0\"' '{BINARY}'; {probe} after.json; touch done; sleep 60")
        self.xterm = subprocess.Popen(TERMINALS[terminal]("mirquon-modes") + list(options) + ["-e", "sh", "-c", script],
                                      env=self.env, stderr=subprocess.DEVNULL)
        if not wait_for(os.path.join(self.dir, "pid"), 20):
            raise AssertionError(f"the program did not start in {terminal}")
        self.window = subprocess.run(["xdotool", "search", "--sync", "--name", "mirquon-modes"], env=self.env,
                                     capture_output=True, text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env, check=False)
        time.sleep(1.0)

    @staticmethod
    def start_server():
        """Xvfb on a display of its choosing; one that has just ended may
        still hold the number it is given, so it is started again."""
        for _ in range(10):
            read, write = os.pipe()
            server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten",
                                       "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
            os.close(write)
            # Xvfb writes the number and then the line end in a second write,
            # which fails, and ends the server, if the pipe is closed between.
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = os.read(read, 16)
                if not chunk:
                    break
                answer += chunk
            display = ":" + answer.decode().strip()
            os.close(read)
            time.sleep(0.3)
            if server.poll() is None:
                return server, display
        raise AssertionError("Xvfb did not start")

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "60", *names], env=self.env, check=True)
        time.sleep(0.8)

    def brightness(self):
        """The window's mean brightness, from 0 (all black) to 1 (all white)."""
        return float(subprocess.run(["import", "-window", self.window, "-colorspace", "Gray", "-format", "%[fx:mean]",
                                     "info:"], env=self.env, capture_output=True, text=True, check=True).stdout)

    def pid(self):
        with open(os.path.join(self.dir, "pid")) as f:
            return int(f.read())

    def states(self):
        if not wait_for(os.path.join(self.dir, "done"), 20):
            raise AssertionError("the program did not end")
        with open(os.path.join(self.dir, "before.json")) as b, open(os.path.join(self.dir, "after.json")) as a:
            return json.load(b), json.load(a)

    def close(self):
        self.xterm.kill()
        self.xterm.wait()
        # Ended by a signal it handles, Xvfb removes its display's lock.
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def normal_end(x):
    x.keys("3", "Return")
    x.keys("3", "0", "0", "Return")
    x.keys("n", "Return")
    x.keys("x")


WAYS_OUT = (
    ("the normal end", normal_end),
    ("Ctrl-C", lambda x: x.keys("ctrl+c")),
    ("SIGTERM", lambda x: os.kill(x.pid(), signal.SIGTERM)),
)


@unittest.skipUnless(all(shutil.which(t) for t in TOOLS), "needs " + ", ".join(TOOLS))
class XtermModes(unittest.TestCase):
    def check(self, terminal, expected_before):
        for what, end in WAYS_OUT:
            with self.subTest(what):
                x = Xterm(terminal)
                try:
                    end(x)
                    before, after = x.states()
                finally:
                    x.close()
                # The probe was answered, with the modes set before the start.
                self.assertEqual({k: before.get(k) for k in expected_before}, expected_before)
                self.assertEqual(after, before)

    @unittest.skipUnless(shutil.which("xterm"), "needs xterm")
    def test_xterm_as_found_after_every_way_out(self):
        self.check("xterm", {"mode 66": "1", "mode 1000": "1", "mode 2004": "1", "mode 1036": "2",
                             "cursor style": "4"})

    @unittest.skipUnless(shutil.which("urxvt"), "needs rxvt-unicode")
    def test_urxvt_as_found_after_every_way_out(self):
        # It tells neither its cursor style nor, outside its insecure mode, its cursor colour.
        self.check("urxvt", {"mode 66": "1", "mode 1000": "1", "mode 2004": "1", "cursor style": None,
                             "cursor colour": None})


    @unittest.skipUnless(shutil.which("xterm") and shutil.which("import"), "needs xterm and ImageMagick's import")
    def test_a_light_terminal_is_left_light_after_the_normal_end(self):
        x = Xterm("xterm", ["-bg", "white", "-fg", "black"])
        try:
            x.keys("3", "Return")
            # The game itself is the PC's light grey on black.
            self.assertLess(x.brightness(), 0.2)
            x.keys("3", "0", "0", "Return")
            x.keys("n", "Return")
            x.keys("x")
            x.states()
            # The final clear is in the terminal's own colours, and what follows it.
            self.assertGreater(x.brightness(), 0.9)
        finally:
            x.close()


if __name__ == "__main__":
    unittest.main()
