#!/usr/bin/env python3
"""The test-name checker on single names and on a ctest listing."""
import contextlib
import io
import json
import os
import runpy
import tempfile
import unittest

CHECKER = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-test-names"))


class Names(unittest.TestCase):
    def test_rule(self):
        cases = [  # name, labels, a word of the complaint (None: accepted)
            ("velmora.unit.Board.Fen/3", ["unit"], None),
            ("quendrel.windows.c_caller", ["windows"], None),
            ("package.install.install_tree", ["install"], None),
            ("velmora.bench.node_count", ["unit"], "label 'bench'"),
            ("transcript.velmora.ponder", ["transcript"], "owner 'transcript'"),
            ("quendrel.exports", ["unit"], "not named"),
            ("velmora.gui.self_play", [], "missing"),
            ("velmora.gui.self_play", ["protocol"], "lack 'gui'"),
            ("velmora.unit.bench", ["unit", "slow"], "unknown labels"),
            ("velmora_tests_NOT_BUILT", [], "not built"),
        ]
        for name, labels, complaint in cases:
            with self.subTest(name=name, labels=labels):
                reason = CHECKER["problem"](name, labels)
                if complaint is None:
                    self.assertIsNone(reason)
                else:
                    self.assertIn(complaint, reason or "")

    def test_listing_reports_each_offender(self):
        listing = {"tests": [
            {"name": "velmora.unit.ok", "properties": [{"name": "LABELS", "value": ["unit"]}]},
            {"name": "gui.velmora.match", "properties": [{"name": "TIMEOUT", "value": 600}]},
        ]}
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as out:
            json.dump(listing, out)
        try:
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                status = CHECKER["main"](["--json", out.name])
        finally:
            os.unlink(out.name)
        self.assertEqual(status, 1)
        self.assertEqual(output.getvalue().splitlines(), ["gui.velmora.match: owner 'gui' is none of "
                                                          "velmora, marrowquillen, glimmerock, quendrel, "
                                                          "repository, package"])


if __name__ == "__main__":
    unittest.main()
