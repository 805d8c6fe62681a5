"""The program in a bare pseudo-terminal of 80 x 25, with all it writes kept:
for the tests that must see its exact bytes, which tmux would re-encode."""

import fcntl
import os
import pty
import select
import struct
import subprocess
import termios
import time

from terminal import BINARY


class PtyProgram:
    def __init__(self, args=(), env=None, unset=(), preexec=None):
        """env: variables set for the program; unset: variables removed;
        preexec: run in the child before it starts (a resource limit)."""
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.settings = termios.tcgetattr(slave)
        environment = dict(os.environ)
        for name in unset:
            environment.pop(name, None)
        environment.update(env or {})
        self.process = subprocess.Popen([BINARY, *args], stdin=slave, stdout=slave, stderr=slave,
                                        env=environment, close_fds=True, preexec_fn=preexec)
        self.slave = slave
        self.out = b""

    def read(self, timeout=0.05):
        """Reads what has come; False when nothing came in the time."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                self.out += os.read(self.master, 65536)
            except OSError:
                return False
        return bool(ready)

    def lines(self):
        """The output with the terminal's CR LF line ends as LF."""
        return self.out.replace(b"\r\n", b"\n")

    def wait_until(self, done, timeout=10.0):
        """Reads until done(output) holds, the program ends or the time is up."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and not done(self.lines()):
            if not self.read() and self.process.poll() is not None:
                break
        return done(self.lines())

    def wait_for(self, text, timeout=10.0):
        """Reads until the output ends with text (a prompt that stands)."""
        if not self.wait_until(lambda out: out.endswith(text.encode()), timeout):
            raise AssertionError(f"timed out waiting for {text!r}; output ends:\n" +
                                 self.out[-400:].decode("latin-1"))

    def send(self, keys, then):
        """Writes keys in one write, as a terminal sending a whole line does,
        and waits for the output to end with then."""
        os.write(self.master, keys.encode("latin-1"))
        self.wait_for(then)

    def settings_unchanged(self):
        return termios.tcgetattr(self.slave) == self.settings

    def finish(self, timeout=10.0):
        """The exit status once the program has ended (killed after timeout)."""
        if self.process.poll() is None:
            self.wait_until(lambda out: False, timeout)
        if self.process.poll() is None:
            self.process.kill()
        while self.read(0.1):
            pass
        status = self.process.wait(timeout=5)
        os.close(self.master)
        os.close(self.slave)
        return status

    def kill(self):
        self.process.kill()
        return self.finish()
