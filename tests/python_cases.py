"""Prints module.Class.test_name for each test case in the Python test files
named, one a line, read from their source rather than imported: the
configuring step runs it so that tests/CMakeLists.txt can give each case a
ctest test of its own, and a case skipped for a missing tool shows as
skipped. A file that cannot be read is printed as its module alone, to run
whole and fail with the reason."""

import ast
import os
import sys


def is_test_case(node):
    return any((isinstance(b, ast.Attribute) and b.attr == "TestCase") or
               (isinstance(b, ast.Name) and b.id == "TestCase") for b in node.bases)


def cases(path):
    module = os.path.splitext(os.path.basename(path))[0]
    with open(path) as f:
        tree = ast.parse(f.read(), path)
    for node in tree.body:
        if isinstance(node, ast.ClassDef) and is_test_case(node):
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name.startswith("test"):
                    yield f"{module}.{node.name}.{item.name}"


if __name__ == "__main__":
    for path in sys.argv[1:]:
        try:
            found = list(cases(path))
        except (OSError, SyntaxError, ValueError):
            found = []
        for case in found or [os.path.splitext(os.path.basename(path))[0]]:
            print(case)
