"""The terminal's modes as they were found, after every way out: tmux answers
no question about its modes, so the program must leave them alone, whatever
an earlier program left on. Read back through tmux's own pane flags."""

import re
import signal
import unittest

from terminal import Terminal
from test_signals import COUNT, to_farewell, to_first_answer

# Left on by an earlier program: the application keypad and cursor keys, the
# mouse's any-event reports in SGR form.
UNUSUAL = r"printf '\033=\033[?1h\033[?1003h\033[?1006h'"
FLAGS = ("keypad_flag", "keypad_cursor_flag", "mouse_any_flag", "mouse_sgr_flag", "mouse_standard_flag",
         "mouse_button_flag", "insert_flag", "origin_flag", "wrap_flag")


def flags(t):
    out = t._tmux("display-message", "-p", "-t", "0", " ".join(f"#{{{f}}}" for f in FLAGS)).stdout.split()
    return dict(zip(FLAGS, out))


def normal_end(t):
    to_farewell(t)
    t.type("x")


WAYS_OUT = (
    ("the normal end", normal_end),
    ("Ctrl-C", lambda t: t.press("C-c")),
    ("SIGTERM", lambda t: t.signal(signal.SIGTERM)),
)


class ModesAsFound(unittest.TestCase):
    def test_modes_left_on_before_the_start_are_on_after_every_way_out(self):
        with Terminal(before=UNUSUAL, args=["--version"]) as t:
            t.wait_exit()
            found = flags(t)
        on = ("keypad_flag", "keypad_cursor_flag", "mouse_any_flag", "mouse_sgr_flag")
        self.assertEqual({f: found[f] for f in on}, dict.fromkeys(on, "1"))
        for what, end in WAYS_OUT:
            with self.subTest(what), Terminal(before=UNUSUAL) as t:
                t.wait_for_text(COUNT)
                end(t)
                t.wait_exit()
                self.assertEqual(flags(t), found)
                self.assertTrue(t.settings_unchanged())



class NoColour(unittest.TestCase):
    def test_no_color_writes_no_colour_and_the_right_letter_bold(self):
        # Set even to nothing, it counts.
        with Terminal(env={"NO_COLOR": ""}) as t:
            to_first_answer(t)
            t.type("A")
            t.wait_for_text("NO, THE ANSWER IS")
            rows = t.rows(colours=True)
        self.assertIn(" NO, THE ANSWER IS \x1b[1mC", rows)
        # No colour of any form: only tmux's own resets (0, 39, 49) and the bold.
        for row in rows:
            for sgr in re.findall(r"\x1b\[([0-9;]*)m", row):
                self.assertTrue(set(sgr.split(";")) <= {"0", "1", "39", "49", ""}, repr(row))


if __name__ == "__main__":
    unittest.main()
