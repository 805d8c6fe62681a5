"""Resizing the real terminal under the program: 80 x 24 still shows the
whole screen, a smaller one a notice while keys and breaks wait, a larger one
the screen at the top left with the border colour around it."""

import re
import signal
import time
import unittest

from terminal import Terminal, normalise_sgr

COUNT = "HOW MANY QUESTIONS SHALL I DO? "
START = "WHICH QUESTION NUMBER SHALL WE START WITH? "


# The notice's rows at sizes too narrow for it on one row; any other size
# shows it whole on the top row.
WRAPPED = {
    (40, 10): ["MIRQUON needs at least 80 x 24; this", "terminal is 40 x 10."],
    (10, 5): ["MIRQUON", "needs at", "least", "80 x 24."],
    (10, 1): ["80x24"],
    (1, 1): ["8"],
}


def notice(width, height):
    rows = WRAPPED.get((width, height), [f"MIRQUON needs at least 80 x 24; this terminal is {width} x {height}."])
    assert all(len(r) <= width for r in rows)
    return rows


class Resizing(unittest.TestCase):
    def wait_for_notice(self, t, width, height):
        expected = notice(width, height) + [""] * (height - len(notice(width, height)))
        return t.wait_for(lambda r: r == expected, what=f"the notice at {width} x {height}")

    def test_80_by_24_shows_everything_and_a_small_one_keeps_the_keys(self):
        with Terminal() as t:
            full = t.wait_for_text(COUNT)
            self.assertEqual(len(full), 25)
            self.assertEqual(full[24], "")

            # Row 25 is always blank: 24 rows show the whole screen.
            t.resize(80, 24)
            t.wait_for(lambda r: r == full[:24], what="the screen at 80 x 24")
            self.assertEqual(t.cursor(), (23, 32))

            t.resize(70, 20)
            self.wait_for_notice(t, 70, 20)
            # Typed while too small: neither echoed nor taken yet.
            t.type("3")
            t.press("Enter")
            time.sleep(0.3)
            self.wait_for_notice(t, 70, 20)

            t.resize(80, 25)
            rows = t.wait_for_tail([COUNT + "3", "", START.rstrip()])
            self.assertIn("GOOD LUCK!", rows)
            # Still a working line editor after all that.
            t.type("7")
            t.wait_for_text(START + "7")

    def test_the_notice_follows_each_size_that_is_too_small(self):
        with Terminal() as t:
            t.wait_for_text(COUNT)
            for width, height in ((79, 25), (80, 23), (60, 15), (40, 10), (10, 5), (10, 1), (1, 1)):
                with self.subTest(f"{width} x {height}"):
                    t.resize(width, height)
                    self.wait_for_notice(t, width, height)
            t.resize(80, 25)
            t.wait_for_text(COUNT)
            t.press("C-c")
            self.assertEqual(t.wait_exit(), 0)
            self.assertTrue(t.settings_unchanged())

    def test_a_break_ends_the_program_at_once_while_the_terminal_is_too_small(self):
        for what, send in (("Ctrl-C typed", lambda t: t.press("C-c")), ("SIGINT", lambda t: t.signal(signal.SIGINT))):
            with self.subTest(what), Terminal() as t:
                t.wait_for_text(COUNT)
                t.type("12")
                t.wait_for_text(COUNT + "12")
                t.resize(60, 20)
                self.wait_for_notice(t, 60, 20)
                send(t)
                self.assertEqual(t.wait_exit(timeout=3), 0)
                self.assertTrue(t.settings_unchanged())

    def test_a_larger_terminal_shows_the_screen_at_the_top_left_in_the_border_colour(self):
        with Terminal() as t:
            full = t.wait_for_text(COUNT)
            t.record_output()
            t.resize(100, 30)
            rows = t.wait_for(lambda r: len(r) == 30 and r[:25] == full, what="the screen at 100 x 30")
            self.assertEqual(rows[25:], [""] * 5)
            self.assertEqual(t.cursor(), (23, 32))
            # tmux cannot report the colour of cells only cleared, so look at
            # the bytes: the last clear ran with a black background.
            deadline = time.monotonic() + 5
            while b"\x1b[2J" not in t.recorded_output() and time.monotonic() < deadline:
                time.sleep(0.02)
            out = t.recorded_output().decode("utf-8")
            before_clear = out[:out.rindex("\x1b[2J")]
            sgrs = re.findall(r"\x1b\[([0-9;]*)m", before_clear)
            self.assertTrue(sgrs, repr(out[:200]))
            params = normalise_sgr([int(p) if p else 0 for p in sgrs[-1].split(";")])
            backgrounds = [p for p in params if 40 <= p <= 47 or 100 <= p <= 107]
            self.assertEqual(backgrounds, [40], sgrs[-1])


if __name__ == "__main__":
    unittest.main()
