"""The .deb that dpkg-buildpackage made (MIRQUON_DEB names it; CI runs this
after the build): the game in /usr/games beside its manual page, README,
changelog and copyright; stripped; hardened by dpkg-buildflags; and on the
system's libstdc++ rather than a copy linked in, with the dependency on it;
and the package's own autopkgtests pass on the binary it holds.
Run: MIRQUON_DEB=../mirquon_1.0.0_amd64.deb python3 -m unittest -v built_package"""

import os
import re
import sys
import shutil
import subprocess
import tempfile
import unittest

DEB = os.environ.get("MIRQUON_DEB", "")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


@unittest.skipUnless(DEB, "MIRQUON_DEB names no .deb")
class BuiltPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = tempfile.mkdtemp(prefix="mirquon-deb-")
        run("dpkg-deb", "-x", DEB, cls.tree)
        cls.binary = os.path.join(cls.tree, "usr/games/mirquon")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree, ignore_errors=True)

    def test_files_are_where_debian_wants_them(self):
        listing = run("dpkg-deb", "-c", DEB)
        files = sorted(line.split()[-1] for line in listing.splitlines() if not line.endswith("/"))
        self.assertEqual(files, ["./usr/games/mirquon", "./usr/share/doc/mirquon/README.md.gz",
                                 "./usr/share/doc/mirquon/changelog.gz", "./usr/share/doc/mirquon/copyright",
                                 "./usr/share/man/man6/mirquon.6.gz"])

    def test_the_binary_is_stripped_and_hardened(self):
        sections = run("readelf", "-S", "-W", self.binary)
        self.assertNotIn(".symtab", sections)
        self.assertNotIn(".debug_", sections)
        header = run("readelf", "-h", "-l", "-d", "-W", "--dyn-syms", self.binary)
        self.assertRegex(header, r"Type:\s+DYN")
        self.assertIn("GNU_RELRO", header)
        self.assertRegex(header, r"FLAGS.*BIND_NOW|FLAGS_1.*NOW")
        self.assertIn("__stack_chk_fail", header)
        self.assertRegex(header, r"__\w+_chk@")

    def test_the_cxx_runtime_is_the_systems(self):
        # A libstdc++ linked in would take no security update of the system's.
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]", run("readelf", "-d", self.binary))
        self.assertIn("libstdc++.so.6", needed)
        depends = run("dpkg-deb", "-f", DEB, "Depends")
        self.assertRegex(depends, r"(^|, )libstdc\+\+6 \(>= [^)]+\)")

    def test_the_autopkgtests_pass_on_the_packaged_binary(self):
        tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "debian", "tests")
        for name in ("title", "game"):
            with self.subTest(name):
                done = subprocess.run([sys.executable, os.path.join(tests, name)], capture_output=True, text=True,
                                      env={**os.environ, "MIRQUON_PROGRAM": self.binary}, timeout=120)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
