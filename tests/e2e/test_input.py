"""A prompt typed with the editing keys in a real terminal."""

import unittest

from terminal import Terminal

PROMPT = "HOW MANY QUESTIONS SHALL I DO? "


class EditingKeys(unittest.TestCase):
    def test_editing_keys_at_the_count_prompt(self):
        with Terminal() as t:
            t.wait_for_text(PROMPT)
            row = t.cursor()[0]
            t.type("19")
            t.press("Left")
            t.press("IC")  # Insert
            t.type("0")
            t.wait_for_text(PROMPT + "109")
            self.assertEqual(t.cursor(), (row, 34))
            t.press("End")
            t.press("BSpace")
            t.wait_for(lambda r: r[row - 1] == PROMPT + "10", what="10")
            t.press("Home")  # refused: changes nothing
            t.press("Escape")
            t.wait_for(lambda r: r[row - 1] == PROMPT.rstrip(), what="cleared line")
            self.assertEqual(t.cursor(), (row, 32))
            t.type("4")
            t.press("Enter")
            rows = t.wait_for_text("WHICH QUESTION NUMBER SHALL WE START WITH?")
            self.assertIn(PROMPT + "4", rows)
            self.assertNotIn("THAT'S NOT ENOUGH", "\n".join(rows))

    def test_ctrl_backslash_moves_right_and_ctrl_z_is_a_character(self):
        # Both are PC keys here, as the README and the manual page say: they
        # neither quit nor suspend.
        with Terminal() as t:
            t.wait_for_text(PROMPT)
            row = t.cursor()[0]
            t.type("123")
            t.press("Left", "Left")
            t.wait_for(lambda r: t.cursor() == (row, 33), what="the cursor on the 2")
            t.press("C-\\")
            t.wait_for(lambda r: t.cursor() == (row, 34), what="the cursor on the 3")
            t.type("9")
            t.wait_for_text(PROMPT + "129")
            t.press("C-z")
            t.wait_for_text(PROMPT + "129\u2192")
            self.assertNotIn(t.process_state(), (None, "T"))

    def test_a_line_that_is_not_a_number_is_asked_again(self):
        with Terminal() as t:
            t.wait_for_text(PROMPT)
            t.type("12abc")
            t.press("Enter")
            rows = t.wait_for_text("?Redo from start")
            t.wait_for_tail([PROMPT + "12abc", "?Redo from start", PROMPT.rstrip()])


if __name__ == "__main__":
    unittest.main()
