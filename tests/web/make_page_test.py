"""web/tools/make_page.py: the page's modules put inside index.html run as
they would as files, and what it cannot bundle faithfully is refused."""
import base64
import json
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "web" / "tools" / "make_page.py"
NODE = shutil.which("node")

PAGE = """<html><head>
<script>window.later = @LATER_MODULES@;</script>
<script id="font" type="application/octet-stream">@FONT@</script>
<script id="first-frame" type="application/octet-stream">@FIRST_FRAME@</script>
  <script type="module" src="entry.js"></script>
</head></html>
"""

# Two modules sharing a name at their top level, an alias, and an import
# reached by two ways.
MODULES = {
    "entry.js": "import { twice } from './twice.js';\nimport { base as b, name } from './base.js';\n"
                "const name2 = name + '!';\nresult.push(twice(b), name2);\nawait Promise.resolve();\n"
                "result.push('awaited');\n",
    "twice.js": "import { base } from './base.js';\nconst name = 'twice';\n"
                "export function twice(x) { return 2 * x + base - base; }\n",
    "base.js": "export const name = 'base';\nexport const base = 21;\n",
}


class MakePage(unittest.TestCase):
    def make(self, modules, page=PAGE, later=(), font=bytes(4096)):
        folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, folder)
        for name, text in modules.items():
            (folder / name).write_text(text)
        (folder / "page.html").write_text(page)
        (folder / "font.bin").write_bytes(font)
        (folder / "first.bin").write_bytes(b"\x01\x02\x03")
        out = folder / "index.html"
        run = subprocess.run([sys.executable, TOOL, folder / "page.html", folder, folder / "font.bin",
                              folder / "first.bin", out, *later], capture_output=True, text=True)
        return run, out

    def test_refuses_what_it_cannot_bundle_faithfully(self):
        cases = [
            ("export { };\n", "only `export` before a declaration"),
            ("export default 1;\n", "only `export` before a declaration"),
            ("import x from './base.js';\n", "only `import { ... } from './x.js';`"),
            ("import * as m from './base.js';\n", "only `import { ... } from './x.js';`"),
            ("const s = '</script>';\n", "would end the page's script"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                run, _ = self.make({"entry.js": text})
                self.assertNotEqual(run.returncode, 0)
                self.assertIn("entry.js:1", run.stderr)
                self.assertIn(message, run.stderr)
        run, _ = self.make({"entry.js": "import { a } from './b.js';\n", "b.js": "import { e } from './entry.js';\n"})
        self.assertIn("imported in a cycle (entry.js -> b.js -> entry.js)", run.stderr)
        run, _ = self.make({"entry.js": ""}, font=bytes(100))
        self.assertIn("is not 4096 bytes", run.stderr)

    def test_carries_the_files_and_the_later_modules(self):
        run, out = self.make({"entry.js": "result.push(1);\n"}, later=["page.js", "host.js"])
        self.assertEqual(run.returncode, 0, run.stderr)
        text = out.read_text()
        self.assertIn(f"window.later = {json.dumps(['page.js', 'host.js'])};", text)
        self.assertIn(base64.b64encode(bytes(4096)).decode(), text)
        self.assertIn(">AQID</script>", text)
        self.assertNotIn('src="entry.js"', text)

    @unittest.skipUnless(NODE, "node is not installed")
    def test_the_bundle_runs_as_the_modules_would(self):
        run, out = self.make(MODULES)
        self.assertEqual(run.returncode, 0, run.stderr)
        text = out.read_text()
        code = text[text.index('<script type="module">') + len('<script type="module">'):text.rindex("</script>")]
        # Each module once, its dependencies first.
        self.assertEqual(code.count("// base.js"), 1)
        self.assertLess(code.index("// base.js"), code.index("// twice.js"))
        script = Path(out.parent / "bundle.mjs")
        script.write_text("const result = [];\n" + code + "console.log(JSON.stringify(result));\n")
        ran = subprocess.run([NODE, script], capture_output=True, text=True)
        self.assertEqual(ran.returncode, 0, ran.stderr)
        self.assertEqual(json.loads(ran.stdout), [42, "base!", "awaited"])


if __name__ == "__main__":
    unittest.main()
