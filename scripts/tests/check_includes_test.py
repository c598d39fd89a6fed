#!/usr/bin/env python3
"""The include checker on small repositories made for each case."""
import contextlib
import io
import os
import runpy
import tempfile
import unittest

# The checker's functions, read from the script (it has no .py suffix).
CHECKER = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-includes"))

# Files every case starts from: one header in each velmora layer and one in
# another deliverable.
BASE_FILES = {
    "velmora/host/engine.h": "",
    "velmora/tools/tool.h": "",
    "velmora/book/book.h": "",
    "velmora/search/search.h": "",
    "velmora/eval/eval.h": "",
    "velmora/position/position.h": "",
    "velmora/platform/clock.h": "",
    "glimmerock/board/board.h": "",
    "glimmerock/platform/clock.h": "",
}


def run_checker(extra_files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**BASE_FILES, **extra_files}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as out:
                out.write(text)
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = CHECKER["main"](["check-includes", root])
        return status, output.getvalue()


class IncludeChecker(unittest.TestCase):
    def test_accepted_includes(self):
        cases = {
            "same folder": ("velmora/eval/a.cpp", '#include "eval/eval.h"\n'),
            "a folder below": ("velmora/search/a.cpp", '#include "eval/eval.h"\n#include "platform/clock.h"\n'),
            "relative, a folder below": ("velmora/book/a.cpp", '#include "../position/position.h"\n'),
            "relative, same folder": ("velmora/eval/a.cpp", '#include "eval.h"\n'),
            "tests above every layer": ("velmora/tests/unit/a_test.cpp", '#include "host/engine.h"\n'),
            "system and library headers": ("velmora/position/a.cpp", "#include <vector>\n#include <gtest/gtest.h>\n"),
            "own platform folder of another deliverable": ("glimmerock/board/a.cpp", '#include "platform/clock.h"\n'),
        }
        for name, (path, text) in cases.items():
            with self.subTest(name):
                status, output = run_checker({path: text})
                self.assertEqual((status, output), (0, ""))

    def test_refused_includes(self):
        cases = {
            "a folder above": ("velmora/position/a.h", '#include "eval/eval.h"\n', "position includes velmora/eval/eval.h"),
            "relative, a folder above": ("velmora/eval/a.h", '#include "../search/search.h"\n',
                                         "eval includes velmora/search/search.h"),
            "the top from the bottom": ("velmora/platform/a.cpp", '  #  include "host/engine.h"\n',
                                        "platform includes velmora/host/engine.h"),
            "another deliverable, relative": ("velmora/tests/unit/a_test.cpp",
                                              '#include "../../../glimmerock/board/board.h"\n',
                                              "velmora includes glimmerock's glimmerock/board/board.h"),
            "another deliverable from the root": ("glimmerock/board/a.cpp", '#include "velmora/eval/eval.h"\n',
                                                  "glimmerock includes velmora's velmora/eval/eval.h"),
        }
        for name, (path, text, reason) in cases.items():
            with self.subTest(name):
                status, output = run_checker({path: text})
                self.assertEqual(status, 1)
                self.assertIn(f"{path}:", output)
                self.assertIn(reason, output)

    def test_every_offending_line_is_reported(self):
        status, output = run_checker({
            "velmora/eval/a.cpp": '#include "eval/eval.h"\n#include "search/search.h"\n#include "book/book.h"\n',
        })
        self.assertEqual(status, 1)
        self.assertEqual(output.splitlines(), [
            "velmora/eval/a.cpp:2: eval includes velmora/search/search.h from the search folder above it",
            "velmora/eval/a.cpp:3: eval includes velmora/book/book.h from the book folder above it",
        ])


if __name__ == "__main__":
    unittest.main()
