"""Keys and colours as real terminals send and show them: Alt with a key,
LF as Enter, Enter typed before the start, keys a PC lacks, and the PC's own
colours on a truecolor terminal."""

import os
import shutil
import tempfile
import unittest

from bank_source import right_letters, wrong_letter
from terminal import BINARY, Terminal

COUNT = "HOW MANY QUESTIONS SHALL I DO? "
START = "WHICH QUESTION NUMBER SHALL WE START WITH?"
LEAVE = "DO YOU WANT TO LEAVE THE PROGRAM Y/N?"


def to_first_question(t):
    t.wait_for_text(COUNT)
    t.type("3")
    t.press("Enter")
    t.wait_for_text(START)
    t.type("1")
    t.press("Enter")
    t.wait_for_tail(["", "ENTER YOUR ANSWER"])


class TerminalKeys(unittest.TestCase):
    def test_alt_with_a_letter_at_the_number_prompt_is_refused(self):
        with Terminal() as t:
            t.wait_for_text(COUNT)
            row = t.cursor()[0]
            t.type("12")
            t.press("M-a")
            t.type("3")
            t.wait_for(lambda r: r[row - 1] == COUNT + "123", what="123, Alt-A neither erasing nor typed")

    def test_alt_with_a_letter_at_the_answer_prompt_is_no_answer(self):
        with Terminal() as t:
            to_first_question(t)
            t.press("M-a")
            rows = t.wait_for_text(LEAVE)
            self.assertEqual(rows[t.cursor()[0] - 1], LEAVE)
            self.assertNotIn("RIGHT", rows)

    def test_line_feed_is_enter(self):
        with Terminal() as t:
            t.wait_for_text(COUNT)
            t.type("4")
            t.press("C-j")
            t.wait_for_text(START)

    def test_a_key_the_prompt_used_to_drop_now_counts(self):
        # F11 and Ctrl-F1 used to vanish; at a question they are keys other than A, B or C.
        with Terminal() as t:
            to_first_question(t)
            t.press("F11")
            t.wait_for_text(LEAVE)


class TypedAhead(unittest.TestCase):
    def test_answers_typed_before_the_start_are_read(self):
        # The terminal is still in its cooked mode while the wrapper sleeps,
        # so these Enters reach the program as LF.
        script_dir = tempfile.mkdtemp(prefix="mirquon-typeahead-")
        self.addCleanup(shutil.rmtree, script_dir)
        wrapper = os.path.join(script_dir, "late.sh")
        with open(wrapper, "w") as f:
            f.write(f"#!/bin/sh\nsleep 1\nexec '{BINARY}'\n")
        os.chmod(wrapper, 0o755)
        with Terminal(binary=wrapper) as t:
            t.pid()
            t.type("3")
            t.press("Enter")
            t.type("1")
            t.press("Enter")
            rows = t.wait_for_text("1. ", timeout=15)
            self.assertIn(COUNT + "3", rows)
            self.assertIn(START + " 1", rows)


class TrueColour(unittest.TestCase):
    def test_the_right_letter_is_exact_white_on_a_truecolor_terminal(self):
        letters = right_letters()
        with Terminal(env={"COLORTERM": "truecolor"}) as t:
            to_first_question(t)
            t.type(wrong_letter(letters[0]))
            t.wait_for_text(" NO, THE ANSWER IS " + letters[0])
            coloured = t.rows(colours=True)
            line = next(r for r in coloured if "THE ANSWER IS" in r)
            # The letter after "IS " comes in PC bright white, the text in light grey.
            self.assertRegex(line, r"\x1b\[[0-9;]*38;2;255;255;255[0-9;]*m" + letters[0])
            self.assertRegex(line, r"38;2;170;170;170[0-9;]*m ?NO")


if __name__ == "__main__":
    unittest.main()
