#!/usr/bin/env python3
"""Writes the site's index.html: the page with everything the title screen
needs inside it, so that the title is drawn without waiting for another file.

usage: make_page.py PAGE.html MODULES_DIR FONT.bin FIRST_FRAME.bin OUTPUT [LATER.js...]

- A line `<script type="module" src="NAME.js"></script>` becomes an inline
  module: NAME.js from MODULES_DIR with the modules it imports, each in a scope
  of its own. The page's modules use only `import { a, b as c } from './x.js';`
  and `export` before const, let, function, async function and class: anything
  else is refused, so that nothing is silently bundled wrong. Dynamic
  `import()` is left alone: those modules are fetched as files.
- `@FONT@` and `@FIRST_FRAME@` become the two files in base64, and
  `@LATER_MODULES@` the names of the modules served as files, as a JSON array.
"""
import json
import base64
import re
import sys
from pathlib import Path

IMPORT = re.compile(r"import \{([^}]*)\} from '\./([\w-]+\.js)';$")
EXPORT = re.compile(r"export (?:const|let|function|async function|class) (\w+)")
# 256 glyphs of 16 rows.
FONT_SIZE = 256 * 16
ENTRY = re.compile(r'^\s*<script type="module" src="([\w-]+\.js)"></script>$')


class BundleError(Exception):
    pass


def scope_name(file):
    return "module_" + re.sub(r"\W", "_", file)


def parse(file, text):
    """The module's imports as (names, file), its exports, and its code with
    the import lines and the export keywords taken out."""
    imports, exports, lines = [], [], []
    for number, line in enumerate(text.splitlines(), 1):
        where = f"{file}:{number}"
        if line.startswith("import "):
            m = IMPORT.match(line)
            if not m:
                raise BundleError(f"{where}: only `import {{ ... }} from './x.js';` can be bundled")
            names = []
            for name in m.group(1).split(","):
                parts = name.split()
                if len(parts) == 1:
                    names.append(parts[0])
                elif len(parts) == 3 and parts[1] == "as":
                    names.append(f"{parts[0]}: {parts[2]}")
                else:
                    raise BundleError(f"{where}: cannot read the import of {name.strip()!r}")
            imports.append((names, m.group(2)))
            continue
        if line.startswith("export "):
            m = EXPORT.match(line)
            if not m:
                raise BundleError(f"{where}: only `export` before a declaration can be bundled")
            exports.append(m.group(1))
            line = line[len("export "):]
        if "</script" in line.lower():
            raise BundleError(f"{where}: `</script` would end the page's script")
        lines.append(line)
    return imports, exports, lines


def bundle(entry, read):
    """The entry module and those it imports, dependencies first; read(file)
    gives a module's text. The entry's own code runs at the top level, so it
    may await."""
    order, seen, parsed = [], set(), {}

    def visit(file, path):
        if file in path:
            raise BundleError(f"{file}: imported in a cycle ({' -> '.join(path + [file])})")
        if file in seen:
            return
        parsed[file] = parse(file, read(file))
        for _, dependency in parsed[file][0]:
            visit(dependency, path + [file])
        seen.add(file)
        order.append(file)

    visit(entry, [])
    out = []
    for file in order:
        imports, exports, lines = parsed[file]
        taken = [f"const {{ {', '.join(names)} }} = {scope_name(dependency)};" for names, dependency in imports]
        if file == entry:
            out += [f"// {file}"] + taken + lines
        else:
            out += [f"// {file}", f"const {scope_name(file)} = (() => {{"] + taken + lines
            out += [f"return {{ {', '.join(exports)} }};", "})();"]
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 6:
        sys.exit("usage: make_page.py PAGE.html MODULES_DIR FONT.bin FIRST_FRAME.bin OUTPUT [LATER.js...]")
    page, modules, font, first, output = argv[1:6]
    later = argv[6:]
    text = Path(page).read_text(encoding="utf-8")
    lines = []
    try:
        for line in text.splitlines():
            m = ENTRY.match(line)
            if m:
                code = bundle(m.group(1), lambda f: (Path(modules) / f).read_text(encoding="utf-8"))
                lines += ['<script type="module">', code.rstrip("\n"), "</script>"]
            else:
                lines.append(line)
    except (BundleError, OSError) as e:
        sys.exit(f"make_page: {e}")
    text = "\n".join(lines) + "\n"
    font_bytes = Path(font).read_bytes()
    if len(font_bytes) != FONT_SIZE:
        sys.exit(f"make_page: {font} is not {FONT_SIZE} bytes")
    for marker, value in (("@FONT@", base64.b64encode(font_bytes).decode("ascii")),
                          ("@FIRST_FRAME@", base64.b64encode(Path(first).read_bytes()).decode("ascii")),
                          ("@LATER_MODULES@", json.dumps(later))):
        if text.count(marker) != 1:
            sys.exit(f"make_page: {page} must hold {marker} once")
        text = text.replace(marker, value)
    Path(output).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
