"""Out of memory the program says so and gives the terminal back, never an
abort from the C++ runtime: run in a pseudo-terminal under address-space
limits from too small to load at all up to enough to play."""

import os
import pty
import resource
import select
import subprocess
import termios
import time
import unittest

from terminal import BINARY

# The sanitizers reserve far more address space than any of these limits.
SANITIZED = "sanitize" in BINARY


def run_limited(kilobytes):
    """What the program writes under the limit until it ends or asks its
    first question, its exit status (None when it plays), and whether the
    terminal's settings are as before."""
    master, slave = pty.openpty()
    before = termios.tcgetattr(slave)

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (kilobytes * 1024, kilobytes * 1024))

    p = subprocess.Popen([BINARY], stdin=slave, stdout=slave, stderr=slave, preexec_fn=limit, close_fds=True)
    out = b""
    deadline = time.monotonic() + 2.0
    while time.monotonic() < deadline and b"HOW MANY QUESTIONS" not in out:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                out += os.read(master, 65536)
            except OSError:
                break
        if p.poll() is not None and not ready:
            break
    status = p.poll()
    if status is None:
        p.kill()
        p.wait()
    same = termios.tcgetattr(slave) == before
    os.close(master)
    os.close(slave)
    return out.decode("latin-1"), status, same


@unittest.skipIf(SANITIZED, "the sanitizers need more address space than the limits tried")
class OutOfMemory(unittest.TestCase):
    def test_out_of_memory_is_said_and_the_terminal_given_back(self):
        said = []
        for kilobytes in range(3000, 16001, 100):
            out, status, same = run_limited(kilobytes)
            self.assertNotIn("terminate called", out, kilobytes)
            if "mirquon: out of memory" in out:
                said.append(kilobytes)
                self.assertEqual(status, 1, kilobytes)
                self.assertTrue(same, kilobytes)
            if status is None:
                break
        # Somewhere between too small to load and enough to play, the program ran out.
        self.assertTrue(said, "no limit tried made the program itself run out of memory")


if __name__ == "__main__":
    unittest.main()
