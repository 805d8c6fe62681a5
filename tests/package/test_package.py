"""What the Debian package is made of, checked on every build: the install
rules put the files in their places under the prefix (debian/rules sets
games for the program), compressed without a time stamp; debian/copyright
names a full text for every licence it uses and every pattern in it matches
a file; debian/ and the build agree on the version and the maintainer.
built_package.py checks a .deb that dpkg-buildpackage made."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ.get("MIRQUON_BUILD_DIR", "")
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def read(relative):
    with open(os.path.join(SOURCE, relative), encoding="utf-8") as f:
        return f.read()


def paragraphs(control):
    """The paragraphs of a deb822 file, each a dict of its fields (a field's
    continuation lines kept as they are)."""
    found = []
    for block in re.split(r"\n\s*\n", control.strip()):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        found.append(fields)
    return found


class InstallRules(unittest.TestCase):
    """cmake --install of this build, as dh_auto_install and a user run it."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="mirquon-install-")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", "/usr"], check=True, capture_output=True,
                       env={**os.environ, "DESTDIR": cls.scratch})

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_files_are_in_their_places(self):
        files = sorted(os.path.relpath(os.path.join(folder, name), self.scratch)
                       for folder, _, names in os.walk(self.scratch) for name in names)
        self.assertEqual(files, ["usr/bin/mirquon", "usr/share/doc/mirquon/README.md",
                                 "usr/share/doc/mirquon/changelog.gz", "usr/share/doc/mirquon/copyright",
                                 "usr/share/man/man6/mirquon.6.gz"])
        with open(os.path.join(self.scratch, "usr/share/doc/mirquon/copyright"), encoding="utf-8") as f:
            self.assertEqual(f.read(), read("debian/copyright"))

    def test_compressed_files_carry_no_time_stamp_or_name(self):
        # gzip's header holds the input's time and name unless told -n: two
        # builds would then differ.
        for name in ("usr/share/man/man6/mirquon.6.gz", "usr/share/doc/mirquon/changelog.gz"):
            with open(os.path.join(self.scratch, name), "rb") as f:
                header = f.read(10)
            with self.subTest(name):
                self.assertEqual(header[:3], b"\x1f\x8b\x08")
                self.assertEqual(header[3] & 0x08, 0, "the original file name is stored")
                self.assertEqual(header[4:8], b"\0\0\0\0", "a time stamp is stored")


class DebianFolder(unittest.TestCase):
    def test_every_licence_has_its_text_and_every_pattern_a_file(self):
        copyright = paragraphs(read("debian/copyright"))
        self.assertEqual(copyright[0].get("Format"),
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        used = {p["License"].split("\n")[0] for p in copyright if "Files" in p}
        texts = {p["License"].split("\n")[0]: p["License"] for p in copyright
                 if "License" in p and "Files" not in p}
        self.assertEqual(used, set(texts), "a licence named without its text, or a text never used")
        for licence, text in texts.items():
            with self.subTest(licence):
                self.assertGreater(len(text.splitlines()), 10, "the licence text is missing")
        # The questions' licence is the whole legal code, not a summary of it.
        for section in range(1, 9):
            self.assertRegex(texts["CC-BY-4.0"], rf"\n Section {section} -- ")
        for files in (p["Files"] for p in copyright if "Files" in p):
            for pattern in files.split():
                with self.subTest(pattern):
                    self.assertTrue(glob.glob(os.path.join(SOURCE, pattern)), "matches no file")

    def test_version_and_maintainer_agree(self):
        # The changelog's newest entry gives the package its version; the
        # program's --version comes from CMakeLists.txt.
        newest = read("debian/changelog").split("\n\n")[0]
        version = re.match(r"mirquon \(([^)]+)\)", newest).group(1)
        project = re.search(r"^project\(mirquon VERSION (\S+)", read("CMakeLists.txt"), re.M).group(1)
        self.assertEqual(version, project)
        maintainer = paragraphs(read("debian/control"))[0]["Maintainer"]
        signed = re.search(r"^ -- (.+?>)  ", read("debian/changelog"), re.M).group(1)
        self.assertEqual(signed, maintainer)
        contact = re.search(r"^Upstream-Contact: (.+)$", read("debian/copyright"), re.M).group(1)
        self.assertEqual(contact, maintainer)


if __name__ == "__main__":
    unittest.main()
