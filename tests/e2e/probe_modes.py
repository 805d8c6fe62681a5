"""Asks the terminal it runs in for the modes, cursor style and colours
that the program may change, and prints the answers as one JSON object: the
state before and after a run, compared by tests/e2e/test_xterm_modes.py.

usage: probe_modes.py OUT.json"""

import json
import os
import re
import select
import sys
import termios
import tty

MODES = (1, 9, 12, 25, 66, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1015, 1016, 1036, 2004)


def main():
    fd = sys.stdin.fileno()
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    try:
        questions = ("".join(f"\x1b[?{m}$p" for m in MODES) + "\x1bP$q q\x1b\\" +
                     "".join(f"\x1b]{n};?\x1b\\" for n in (10, 11, 12)) + "\x1b[c")
        os.write(sys.stdout.fileno(), questions.encode())
        answer = b""
        while not re.search(rb"\x1b\[\?[\d;]*c", answer):
            ready, _, _ = select.select([fd], [], [], 3)
            if not ready:
                break
            answer += os.read(fd, 4096)
    finally:
        termios.tcsetattr(fd, termios.TCSADRAIN, saved)
    text = answer.decode("latin-1")
    found = {f"mode {m}": s for m, s in re.findall(r"\x1b\[\?(\d+);(\d)\$y", text)}
    style = re.search(r"\x1bP1\$r(\d*) q", text)
    if style:
        found["cursor style"] = style.group(1)
    for n, name in ((10, "text colour"), (11, "background colour"), (12, "cursor colour")):
        colour = re.search(rf"\x1b\]{n};([^\x07\x1b]*)", text)
        if colour:
            found[name] = colour.group(1)
    with open(sys.argv[1], "w") as f:
        json.dump(found, f, sort_keys=True)


if __name__ == "__main__":
    main()
