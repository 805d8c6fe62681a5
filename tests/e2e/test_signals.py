"""Ctrl-C and Ctrl-Break at each place the program reads or waits, the
signals that end, stop and continue it, and its idleness while it waits:
the real binary in tmux, with keys from send-keys and signals from kill."""

import fcntl
import os
import select
import shutil
import signal
import struct
import subprocess
import termios
import time
import unittest

from terminal import BINARY, Terminal, parse_cells

COUNT = "HOW MANY QUESTIONS SHALL I DO? "
START = "WHICH QUESTION NUMBER SHALL WE START WITH? "
ANSWER = ["", "ENTER YOUR ANSWER"]
NOT_ABC = "YOUR ANSWER WASN'T  A,B,OR C"
LEAVE = "DO YOU WANT TO LEAVE THE PROGRAM Y/N? "
AGAIN = "DO YOU WANT TO TRY AGAIN? "

# The two ways a break comes in: the key typed in raw mode (the byte 3) and
# SIGINT from outside (Ctrl-Break).
BREAKS = (
    ("Ctrl-C typed", lambda t: t.press("C-c")),
    ("SIGINT", lambda t: t.signal(signal.SIGINT)),
)


def to_first_answer(t, count="3"):
    t.wait_for_text(COUNT)
    t.type(count)
    t.press("Enter")
    t.wait_for_text(START)
    t.type("1")
    t.press("Enter")
    t.wait_for_tail(ANSWER)


def to_farewell(t):
    t.wait_for_text(COUNT)
    t.type("3")
    t.press("Enter")
    t.type("300")
    t.press("Enter")
    t.wait_for_text(AGAIN)
    t.type("n")
    t.press("Enter")
    t.wait_for_text("Press any key to exit")


class Breaks(unittest.TestCase):
    def assert_ended_by_break(self, t, typed_row):
        self.assertEqual(t.wait_exit(), 0)
        rows = t.rows()
        i = max(i for i, r in enumerate(rows) if r == typed_row)
        self.assertEqual(rows[i + 1:i + 3], ["*Break*", ""])
        self.assertTrue(t.settings_unchanged())
        self.assertTrue(t.cursor_shown())

    def test_a_break_while_a_line_is_typed_ends_with_the_report(self):
        for name, send_break in BREAKS:
            with self.subTest(name), Terminal() as t:
                t.wait_for_text(COUNT)
                t.type("12")
                t.wait_for_text(COUNT + "12")
                send_break(t)
                self.assert_ended_by_break(t, COUNT + "12")

    def test_ctrl_c_after_a_long_paste_ends_at_once(self):
        # Each key past the end of the line costs its refusal tones; the
        # break must not wait behind the 100 KB of them.
        with Terminal() as t:
            t.wait_for_text(COUNT)
            t.paste("1" * 100_000)
            t.wait_for_text(COUNT + "1" * (80 - len(COUNT)))
            started = time.monotonic()
            t.press("C-c")
            self.assertEqual(t.wait_exit(timeout=30), 0)
            elapsed = time.monotonic() - started
            self.assertLess(elapsed, 1.0)
            rows = t.rows()
            i = max(i for i, r in enumerate(rows) if r.startswith("1"))
            self.assertEqual(rows[i + 1:i + 3], ["*Break*", ""])
            self.assertTrue(t.settings_unchanged())
            self.assertTrue(t.cursor_shown())

    def test_a_break_at_the_answer_prompt_is_an_answer_other_than_a_b_or_c(self):
        for name, send_break in BREAKS:
            with self.subTest(name), Terminal() as t:
                to_first_answer(t)
                send_break(t)
                # The key is echoed as the glyph of the byte 3.
                t.wait_for_tail(["ENTER YOUR ANSWER  \u2665", "", NOT_ABC, LEAVE.rstrip()])
                t.type("N")
                t.press("Enter")
                t.wait_for_tail([LEAVE + "N", "", "ENTER YOUR ANSWER"])
                self.assertIsNotNone(t.process_state())

    def test_a_break_during_the_tally_pause_is_taken_by_the_next_key_read(self):
        with Terminal() as t:
            to_first_answer(t)
            t.type("a")
            t.wait_for_text("2. ")
            t.wait_for_tail(ANSWER)
            t.type("a")
            # The tally is shown, then the second's pause runs.
            t.wait_for_text("YOU HAVE")
            t.signal(signal.SIGINT)
            t.type("x")
            # Question 3 takes the break as its answer at once; the x typed
            # after it waits for the leave question's line.
            t.wait_for_text("3. ")
            t.wait_for_tail(["ENTER YOUR ANSWER  \u2665", "", NOT_ABC, LEAVE + "x"])
            t.press("BSpace")
            t.type("y")
            t.press("Enter")
            t.wait_for_text(AGAIN)

    def test_a_break_during_the_last_pause_ends_at_the_next_typed_line(self):
        with Terminal() as t:
            to_first_answer(t)
            for number in ("2. ", "3. "):
                t.type("a")
                t.wait_for_text(number)
                t.wait_for_tail(ANSWER)
            t.type("a")
            # The tally of the third answer starts the last pause; the next
            # read is the try-again line, which ends with the report.
            t.wait_for_text("OUT OF  3 QUESTIONS.")
            t.signal(signal.SIGINT)
            self.assertEqual(t.wait_exit(), 0)
            rows = t.rows()
            i = max(i for i, r in enumerate(rows) if r.endswith(AGAIN.rstrip()))
            self.assertEqual(rows[i + 1:i + 3], ["*Break*", ""])
            self.assertTrue(t.settings_unchanged())

    def test_a_break_at_the_farewell_ends_normally(self):
        for name, send_break in BREAKS:
            with self.subTest(name), Terminal() as t:
                to_farewell(t)
                send_break(t)
                self.assertEqual(t.wait_exit(), 0)
                self.assertEqual([r for r in t.rows() if r], [])
                self.assertTrue(t.settings_unchanged())

    # A pending break when beep runs ends the program before the tone; the
    # window between a read and a beep is too short to hit from outside, so
    # that case is covered on the in-memory host in tests/frame/frame_test.cpp.

    def test_ctrl_z_typed_is_a_character(self):
        with Terminal() as t:
            t.wait_for_text(COUNT)
            t.press("C-z")
            t.wait_for_text(COUNT + "\u2192")
            self.assertNotEqual(t.process_state(), "T")
            t.press("BSpace")
            t.type("3")
            t.press("Enter")
            t.wait_for_text(START)


class Signals(unittest.TestCase):
    def test_terminating_signals_restore_the_terminal(self):
        # At the answer prompt the cursor is hidden; the restore shows it.
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGSEGV, signal.SIGABRT):
            with self.subTest(sig.name), Terminal() as t:
                to_first_answer(t)
                self.assertFalse(t.cursor_shown())
                t.signal(sig)
                # Ended by the signal itself, as the shell reports it.
                self.assertEqual(t.wait_exit(), 128 + sig)
                self.assertTrue(t.settings_unchanged())
                self.assertTrue(t.cursor_shown())

    def test_every_signal_that_ends_the_program_gives_the_terminal_back(self):
        # signal(7)'s list of signals whose default action is to terminate or
        # dump core, but for SIGKILL (no handler can catch it) and SIGINT (the
        # break). Under dash, which restores nothing itself; several panes at
        # once keep the test short.
        names = ["SIGHUP", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE", "SIGUSR1",
                 "SIGSEGV", "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT", "SIGXCPU",
                 "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSYS"]
        numbers = [(n, getattr(signal, n)) for n in names if hasattr(signal, n)]
        numbers += [("SIGRTMIN", signal.SIGRTMIN), ("SIGRTMIN+1", signal.SIGRTMIN + 1),
                    ("SIGRTMAX-1", signal.SIGRTMAX - 1), ("SIGRTMAX", signal.SIGRTMAX)]
        dash = shutil.which("dash")
        self.assertIsNotNone(dash, "dash is needed (apt-get install dash)")
        for batch in range(0, len(numbers), 8):
            terminals = [(name, sig, Terminal(shell=dash)) for name, sig in numbers[batch:batch + 8]]
            try:
                for _, _, t in terminals:
                    to_first_answer(t)
                    # The quiz's colours are in force and the cursor hidden.
                    self.assertFalse(t.cursor_shown())
                for _, sig, t in terminals:
                    t.signal(sig)
                for name, sig, t in terminals:
                    with self.subTest(name):
                        self.assertEqual(t.wait_exit(), 128 + sig)
                        self.assertEqual(t.settings_before(), t._read("after"))
                        self.assertTrue(t.cursor_shown())
                        # What another program writes next shows in the
                        # terminal's own colours.
                        t.write_to_terminal("\u00a7".encode())
                        cells = parse_cells(t.wait_for_text("\u00a7") and t.rows(colours=True))
                        marks = [c for row in cells for c in row if c[0] == "\u00a7"]
                        self.assertEqual(marks, [("\u00a7", 39, 49, False)])
            finally:
                for _, _, t in terminals:
                    t.close()

    def test_a_stop_hands_the_terminal_back_and_a_continue_redraws(self):
        with Terminal() as t:
            t.wait_for_text(COUNT)
            t.type("12")
            rows = t.wait_for_text(COUNT + "12")
            self.assertNotEqual(t.settings_now(), t.settings_before())

            t.signal(signal.SIGTSTP)
            t.wait_state("T")
            self.assertEqual(t.settings_now(), t.settings_before())
            # Another program clears the screen meanwhile; a key typed while
            # stopped waits in the terminal.
            t.write_to_terminal(b"\x1b[H\x1b[2J")
            t.wait_for(lambda r: not any(r), what="a blank screen")
            t.type("4")

            t.signal(signal.SIGCONT)
            expected = [COUNT + "124" if r == COUNT + "12" else r for r in rows]
            t.wait_for(lambda r: r == expected, what="the screen redrawn with the key typed while stopped")
            self.assertNotEqual(t.settings_now(), t.settings_before())
            self.assertNotEqual(t.process_state(), "T")
            t.press("C-c")
            self.assertEqual(t.wait_exit(), 0)
            self.assertTrue(t.settings_unchanged())

    def test_no_cpu_is_used_while_waiting(self):
        with Terminal() as t:
            to_first_answer(t)
            before = t.cpu_ticks()
            time.sleep(2)
            # 2 s of spinning would be some 200 ticks.
            self.assertLessEqual(t.cpu_ticks() - before, 3)

    def test_a_terminal_that_goes_away_ends_the_program(self):
        # A pty that is not the program's controlling terminal sends no SIGHUP
        # when it closes; reads fail instead, and must not be polled forever.
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        program = subprocess.Popen([BINARY], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL)
        os.close(slave)
        try:
            shown = b""
            deadline = time.monotonic() + 10
            while b"SHALL I DO?" not in shown and time.monotonic() < deadline:
                if select.select([master], [], [], 0.1)[0]:
                    shown += os.read(master, 65536)
            self.assertIn(b"SHALL I DO?", shown)
        finally:
            os.close(master)
        try:
            status = program.wait(timeout=5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
            self.fail("the program went on after its terminal had gone")
        self.assertEqual(status, -signal.SIGHUP)


if __name__ == "__main__":
    unittest.main()
