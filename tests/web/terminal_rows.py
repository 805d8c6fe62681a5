"""Prints, as JSON, the rows and the cursor of the terminal edition's title
screen, taken from the real binary in tmux at 80 x 25 (tests/e2e/terminal.py),
for the browser tests to compare the page with."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from terminal import Terminal  # noqa: E402

with Terminal() as t:
    rows = t.wait_for_text("HOW MANY QUESTIONS SHALL I DO?")
    print(json.dumps({"rows": rows, "cursor": t.cursor()}))
