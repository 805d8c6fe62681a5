"""Reads the right letters from the bank's editable source, so end-to-end
tests can answer right or wrong on purpose."""

import os

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..", "bank", "questions.txt")


def right_letters():
    letters = []
    with open(SOURCE) as f:
        for line in f:
            if line.startswith("= "):
                letters.append(line.split()[1])
    return letters


def wrong_letter(right):
    return "B" if right == "A" else "A"
