"""Plain lines as a screen reader, a Braille display or Emacs's shell gets
them: a short game through a pseudo-terminal with TERM=dumb, every byte
compared line by line with tests/golden/plain_game.txt, and never an escape."""

import os
import time
import unittest

from pty_program import PtyProgram

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "plain_game.txt")


def Plain(args=(), term="dumb", env=None):
    """The program with TERM set to term (None: unset)."""
    variables = dict(env or {})
    if term is not None:
        variables["TERM"] = term
    return PtyProgram(args, env=variables, unset=("TERM",))


COUNT = "HOW MANY QUESTIONS SHALL I DO? "
START = "WHICH QUESTION NUMBER SHALL WE START WITH? "
ANSWER = "ENTER YOUR ANSWER"
LEAVE = "DO YOU WANT TO LEAVE THE PROGRAM Y/N? "
AGAIN = "DO YOU WANT TO TRY AGAIN? "


class PlainLines(unittest.TestCase):
    def test_a_short_game_as_plain_lines(self):
        p = Plain()
        p.wait_for(COUNT)
        # Typed a key at a time, with an edit: the line again, as it now stands.
        for key, then in (("3", COUNT + "3"), ("\x7f", COUNT), ("2", COUNT + "2")):
            p.send(key, then)
        p.send("\r", START)
        p.send("1\r", ANSWER)
        # Right, then a key other than A, B or C and the leave question, then wrong.
        p.send("C", ANSWER)
        p.send("x", LEAVE)
        p.send("n\r", ANSWER)
        p.send("A", ANSWER)
        p.send("B", AGAIN)
        p.send("n\r", "Press any key to exit\n")
        os.write(p.master, b"q")
        status = p.finish()
        self.assertEqual(status, 0)
        self.assertNotIn(b"\x1b", p.out)
        with open(GOLDEN, encoding="utf-8") as f:
            expected = f.read().split("\n")
        self.assertEqual(p.out.decode("utf-8").replace("\r\n", "\n").split("\n"), expected)

    def test_a_line_end_sent_with_an_answer_belongs_to_it(self):
        # Emacs's shell sends the key and the line end together.
        p = Plain(["--plain"], term="xterm")
        p.wait_for(COUNT)
        p.send("3\n", START)
        p.send("1\n", ANSWER)
        p.send("C\n", ANSWER)
        # The second question waits for its answer: the line end was not one.
        time.sleep(0.3)
        p.read()
        self.assertTrue(p.out.endswith(ANSWER.encode()))
        self.assertNotIn(b"WASN'T", p.out)
        self.assertNotIn(b"\x1b", p.out)
        p.kill()

    def test_glyphs_in_a_plain_c_locale_are_ascii(self):
        p = Plain(env={"LANG": "C", "LC_ALL": "C"})
        p.wait_for(COUNT)
        # Ctrl-A and Ctrl-D type the PC's face and diamond glyphs.
        p.send("\x01\x04", COUNT + "o*")
        self.assertTrue(all(b < 0x80 for b in p.out), p.out)
        p.kill()

    def test_plain_lines_are_chosen_when_term_is_dumb_or_unset(self):
        for term in ("dumb", None, ""):
            with self.subTest(term=term):
                p = Plain(term=term)
                p.wait_for(COUNT)
                self.assertTrue(p.out.startswith(b"mirquon: plain lines, since TERM is dumb or unset"))
                self.assertNotIn(b"\x1b", p.out)
                p.kill()


if __name__ == "__main__":
    unittest.main()
