"""Out of memory the program says so and gives the terminal back, never an
abort from the C++ runtime: run in a pseudo-terminal under address-space
limits from too small to load at all up to enough to play."""

import resource
import unittest

from pty_program import PtyProgram
from terminal import BINARY

# The sanitizers reserve far more address space than any of these limits.
SANITIZED = "sanitize" in BINARY


def run_limited(kilobytes):
    """What the program writes under the limit until it ends or asks its
    first question, its exit status (None when it plays), and whether the
    terminal's settings are as before."""

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (kilobytes * 1024, kilobytes * 1024))

    p = PtyProgram(preexec=limit)
    p.wait_until(lambda out: b"HOW MANY QUESTIONS" in out, timeout=2.0)
    status = p.process.poll()
    same = p.settings_unchanged()
    p.kill()
    return p.out.decode("latin-1"), status, same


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
