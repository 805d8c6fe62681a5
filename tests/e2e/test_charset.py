"""The glyphs in the locale's character set: under the C locale every byte
the program writes is ASCII, from the title to the echo of typed control
keys, whose glyphs in UTF-8 hold bytes an 8-bit terminal takes for C1
controls; under a UTF-8 locale the glyphs stay UTF-8. The program runs in a
bare pseudo-terminal, since tmux would re-encode the bytes it writes."""

import os
import unittest

from pty_program import PtyProgram

PROMPT = b"HOW MANY QUESTIONS SHALL I DO?"
# Typed at the prompt, each is echoed as its glyph: Ctrl-A's face, whose
# UTF-8 holds 0x98 (a C1 control that opens a string in xterm), Ctrl-D's
# diamond, Ctrl-T's pilcrow and Ctrl-Z's arrow.
TYPED = b"\x01\x04\x14\x1a"


def run_in_locale(locale, echo):
    """What the program writes under the locale: up to its first prompt, and
    then after the typed keys, until the echo is all there (or the time is up)."""
    p = PtyProgram(env={"TERM": "xterm", "LANG": locale, "LC_ALL": locale}, unset=("LC_CTYPE",))
    try:
        p.wait_until(lambda out: PROMPT in out)
        title, p.out = p.out, b""
        os.write(p.master, TYPED)
        p.wait_until(lambda out: echo in out)
        typed = p.out
    finally:
        p.kill()
    return title, typed


def high_bytes(data):
    return sorted({f"{b:02X}" for b in data if b >= 0x80})


class Charset(unittest.TestCase):
    def test_the_c_locale_gets_ascii_only(self):
        # Each glyph is one ASCII stand-in.
        title, typed = run_in_locale("C", b"o*P>")
        self.assertIn(PROMPT, title)
        self.assertEqual(high_bytes(title), [], "the title")
        self.assertIn(b"o*P>", typed)
        self.assertEqual(high_bytes(typed), [], "the echo of " + repr(TYPED))

    def test_a_utf8_locale_keeps_the_glyphs(self):
        glyphs = "\u263a\u2666\u00b6\u2192".encode()
        _, typed = run_in_locale("C.UTF-8", glyphs)
        self.assertIn(glyphs, typed)


if __name__ == "__main__":
    unittest.main()
