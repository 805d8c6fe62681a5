"""The Debian package of the build: cpack makes it in a scratch directory,
and it must hold what Debian asks for (the game in /usr/games, the manual
page compressed, the copyright and the changelog, a stripped and hardened
binary) and pass lintian --pedantic without an error or a warning."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ.get("MIRQUON_BUILD_DIR", "")


@unittest.skipUnless(shutil.which("dpkg-shlibdeps") and shutil.which("readelf"),
                     "dpkg-dev and binutils are needed to build the package")
class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="mirquon-package-")
        subprocess.run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.scratch],
                       check=True, capture_output=True, cwd=cls.scratch)
        debs = [f for f in os.listdir(cls.scratch) if f.endswith(".deb")]
        cls.deb = os.path.join(cls.scratch, debs[0])
        cls.tree = os.path.join(cls.scratch, "tree")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.tree], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_files_are_where_debian_wants_them(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.deb], check=True, capture_output=True,
                                 text=True).stdout
        files = sorted(line.split()[-1] for line in listing.splitlines() if not line.endswith("/"))
        self.assertEqual(files, ["./usr/games/mirquon", "./usr/share/doc/mirquon/changelog.gz",
                                 "./usr/share/doc/mirquon/copyright", "./usr/share/man/man6/mirquon.6.gz"])
        with open(os.path.join(self.tree, "usr/share/doc/mirquon/copyright")) as f:
            copyright = f.read()
        self.assertTrue(copyright.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        for files_field, licence in (("*", "Expat"), ("bank/questions.txt", "CC-BY-4.0")):
            self.assertRegex(copyright, rf"(?m)^Files: {re.escape(files_field)}\nCopyright: .+\nLicense: {licence}\n")
            # Each licence named has its own paragraph with the text.
            self.assertRegex(copyright, rf"(?m)^License: {licence}\n .+")

    def test_the_binary_is_stripped_and_hardened(self):
        binary = os.path.join(self.tree, "usr/games/mirquon")
        sections = subprocess.run(["readelf", "-S", "-W", binary], check=True, capture_output=True,
                                  text=True).stdout
        self.assertNotIn(".symtab", sections)
        self.assertNotIn(".debug_", sections)
        header = subprocess.run(["readelf", "-h", "-l", "-d", "-s", "-W", "--dyn-syms", binary], check=True,
                                capture_output=True, text=True).stdout
        self.assertRegex(header, r"Type:\s+DYN")
        self.assertIn("GNU_RELRO", header)
        self.assertRegex(header, r"FLAGS.*BIND_NOW|FLAGS_1.*NOW")
        self.assertIn("__stack_chk_fail", header)
        self.assertRegex(header, r"__\w+_chk@")

    @unittest.skipUnless(shutil.which("lintian"), "lintian is not installed")
    def test_lintian_finds_no_error_and_no_warning(self):
        # lintian leaves some of its temporary files behind: they go with the scratch folder.
        result = subprocess.run(["lintian", "--pedantic", self.deb], capture_output=True, text=True,
                                env={**os.environ, "TMPDIR": self.scratch})
        tags = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(tags, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
