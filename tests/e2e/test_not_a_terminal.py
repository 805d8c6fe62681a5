"""Started with standard input or output not a terminal, the program says so
in one line on standard error and exits with status 1, leaving a terminal on
the other stream exactly as it was."""

import os
import subprocess
import termios
import unittest

from terminal import BINARY


class NotATerminal(unittest.TestCase):
    def run_with(self, stdin_kind, stdout_kind):
        """Runs the program with each stream a pty, /dev/null or a pipe; returns
        the exit status, stderr, what reached stdout, and whether the pty's
        settings stayed as they were."""
        master, slave = os.openpty()
        devnull = os.open(os.devnull, os.O_RDWR)
        try:
            before = termios.tcgetattr(slave)
            streams = {"pty": slave, "null": devnull, "pipe": subprocess.PIPE}
            result = subprocess.run([BINARY], stdin=streams[stdin_kind], stdout=streams[stdout_kind],
                                    stderr=subprocess.PIPE, timeout=10)
            unchanged = termios.tcgetattr(slave) == before
            written = result.stdout or b""
            if stdout_kind == "pty":
                os.set_blocking(master, False)
                try:
                    written = os.read(master, 4096)
                except BlockingIOError:
                    written = b""
            return result.returncode, result.stderr.decode(), written, unchanged
        finally:
            os.close(master)
            os.close(slave)
            os.close(devnull)

    def test_one_line_on_stderr_status_1_and_the_terminal_untouched(self):
        for stdin_kind, stdout_kind in (("null", "pty"), ("pty", "pipe"), ("pty", "null"), ("null", "pipe")):
            with self.subTest(stdin=stdin_kind, stdout=stdout_kind):
                status, err, written, unchanged = self.run_with(stdin_kind, stdout_kind)
                self.assertEqual(status, 1)
                self.assertEqual(err.count("\n"), 1, repr(err))
                self.assertTrue(err.endswith("\n"))
                self.assertIn("terminal", err)
                self.assertEqual(written, b"")
                self.assertTrue(unchanged)


if __name__ == "__main__":
    unittest.main()
