"""The sound device is opened at the first tone, not at the start: the real
binary in tmux, its mappings read from /proc, with ALSA configurations of the
test's own for a missing device (the bell stands in) and a file as the device."""

import os
import tempfile
import time
import unittest

from terminal import BINARY, Terminal

COUNT = "HOW MANY QUESTIONS SHALL I DO? "


def built_with_alsa():
    with open(BINARY, "rb") as f:
        return b"libasound.so.2" in f.read()


def mapped(t, name):
    with open(f"/proc/{t.pid()}/maps") as f:
        return name in f.read()


def wait_until(condition, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.02)
    raise AssertionError(f"timed out waiting for {what}")


class FirstTone(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="mirquon-sound-")

    def tearDown(self):
        for name in os.listdir(self.dir):
            os.remove(os.path.join(self.dir, name))
        os.rmdir(self.dir)

    def config(self, text):
        path = os.path.join(self.dir, "asound.conf")
        with open(path, "w") as f:
            f.write(text)
        return {"ALSA_CONFIG_PATH": path}

    def test_no_sound_library_until_a_tone_then_the_bell_without_a_device(self):
        # "default" names a card no machine has, so opening it always fails.
        env = self.config("pcm.!default { type hw card 31 }\n")
        with Terminal(env=env) as t:
            t.wait_for_text(COUNT)
            t.watch_bells()
            self.assertFalse(mapped(t, "libasound"), "libasound is loaded before any tone")
            t.type("1")
            t.wait_for_text(COUNT + "1")
            self.assertFalse(mapped(t, "libasound"), "a key without a tone loaded libasound")
            t.press("F1")  # refused: its two tones ring the bell twice
            wait_until(lambda: t.bells() >= 1, "the bell")
            if built_with_alsa():
                self.assertTrue(mapped(t, "libasound"), "the first tone did not try the device")
            # The refused key changed nothing, and keys are still taken.
            t.type("2")
            t.wait_for_text(COUNT + "12")

    @unittest.skipUnless(BINARY and built_with_alsa(), "built without libasound")
    def test_a_device_that_opens_takes_the_tones_instead_of_the_bell(self):
        recording = os.path.join(self.dir, "tones.raw")
        env = self.config("pcm.!default {\n    type file\n    slave.pcm { type null }\n"
                          f'    file "{recording}"\n    format "raw"\n}}\n')
        with Terminal(env=env) as t:
            t.wait_for_text(COUNT)
            t.watch_bells()
            self.assertFalse(os.path.exists(recording), "the device was opened at the start")
            t.press("F1")
            # The file plugin creates its file as the device opens; it writes
            # the samples out only in whole buffers, or when it is closed.
            wait_until(lambda: os.path.exists(recording), "the device's file")
            t.type("5")
            t.wait_for_text(COUNT + "5")
            self.assertEqual(t.bells(), 0)


if __name__ == "__main__":
    unittest.main()
