#!/usr/bin/env python3
"""tools/studies/make_studies.py's arguments: only --write writes; help, a wrong argument or none
leave the files alone."""
import contextlib
import io
import os
import tempfile
import types
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "studies",
                      "make_studies.py")


def load_generator():
    module = types.ModuleType("make_studies")
    module.__file__ = SCRIPT
    with open(SCRIPT, encoding="utf-8") as f:
        exec(compile(f.read(), SCRIPT, "exec"), module.__dict__)
    return module


class MakeStudiesArguments(unittest.TestCase):
    def setUp(self):
        self.generator = load_generator()
        self.folder = tempfile.TemporaryDirectory()
        self.generator.OUT = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def run_with(self, argv):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            try:
                code = self.generator.main(argv)
            except SystemExit as e:
                code = e.code
        return code, out.getvalue() + err.getvalue()

    def test_only_write_writes(self):
        for argv, code, text in [
            (["--help"], 0, "usage: make_studies.py"),
            (["-h"], 0, "usage: make_studies.py"),
            (["--bogus"], 2, "error:"),
            (["--write", "extra"], 2, "unrecognized arguments: extra"),
            (["--write", "--check"], 2, "not allowed with argument"),
            ([], 2, "one of the arguments --write --check is required"),
        ]:
            with self.subTest(argv=argv):
                got, said = self.run_with(argv)
                self.assertEqual(got, code)
                self.assertIn(text, said)
                self.assertEqual(os.listdir(self.folder.name), [])

    def test_check_passes_on_what_write_wrote_and_fails_on_a_change(self):
        self.assertEqual(self.run_with(["--write"])[0], 0)
        names = sorted(os.listdir(self.folder.name))
        self.assertTrue(names and all(n.endswith(".zeded") for n in names))
        self.assertEqual(self.run_with(["--check"]), (0, ""))
        with open(os.path.join(self.folder.name, names[0]), "a", encoding="utf-8") as f:
            f.write(" ")
        code, text = self.run_with(["--check"])
        self.assertEqual(code, 1)
        self.assertIn(names[0] + ": differs", text)


if __name__ == "__main__":
    unittest.main()
