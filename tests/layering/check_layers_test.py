#!/usr/bin/env python3
"""scripts/check-layers.py on small trees: what it reports and what it lets through."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

# low <- mid <- high: mid links low directly, high reaches low only through mid.
TREE = {
    "low/CMakeLists.txt": "korvane_library(korvane_low DEPS Qt6::Core)\n",
    "low/Low.h": "#pragma once\n#include <vector>\n",
    "mid/CMakeLists.txt": "korvane_library(korvane_mid DEPS korvane_low\n    Qt6::Widgets)  # widgets\n",
    "mid/Mid.h": '#pragma once\n#include "low/Low.h"\n',
    "high/CMakeLists.txt": "korvane_library(korvane_high DEPS korvane_mid)\n",
    "high/High.h": '#pragma once\n#include "mid/Mid.h"\n',
}


def run(extra):
    with tempfile.TemporaryDirectory() as src:
        for path, text in {**TREE, **extra}.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "a") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckLayers(unittest.TestCase):
    def test_allowed_includes_pass(self):
        for name, extra in [
            ("through a linked library", {"high/High.cpp": '#include "low/Low.h"\n#include <QWidget>\n'}),
            ("own folder", {"mid/Mid.cpp": '#include "mid/Mid.h"\n'}),
            ("widgets imply gui", {"mid/Paint.cpp": "#include <QPainter>\n"}),
        ]:
            with self.subTest(name):
                self.assertEqual(run(extra), (0, ""))

    def test_broken_includes_name_the_file_and_the_rule(self):
        for name, extra, expected in [
            ("upward", {"low/Low.cpp": '#include "high/High.h"\n'},
             "src/low/Low.cpp:1: korvane_low includes high/High.h of korvane_high, which korvane_low does not link"),
            ("a header too", {"low/Low.h": '#include "mid/Mid.h"\n'},
             "src/low/Low.h:1: korvane_low includes mid/Mid.h of korvane_mid"),
            ("qt widgets in a model library", {"low/Low.cpp": "#include <QWidget>\n"},
             "korvane_low includes QWidget of Qt6::Widgets"),
            ("outside library", {"mid/Mid.cpp": "#include <pugixml.hpp>\n"},
             "korvane_mid includes pugixml.hpp of PkgConfig::PUGIXML"),
        ]:
            with self.subTest(name):
                rc, out = run(extra)
                self.assertEqual(rc, 1)
                self.assertIn(expected, out)

    def test_a_library_built_from_listed_files_owns_just_those(self):
        rc, out = run({
            "mid/CMakeLists.txt": "set(base_files Base.h)\nadd_library(korvane_base STATIC ${base_files})\n"
                                  "target_link_libraries(korvane_base PUBLIC korvane_low)\n"
                                  "add_library(korvane_mid STATIC ${sources})\n",
            "mid/Base.h": '#include "mid/Mid.h"\n',
        })
        self.assertEqual(rc, 1)
        self.assertIn("src/mid/Base.h:1: korvane_base includes mid/Mid.h of korvane_mid", out)


if __name__ == "__main__":
    unittest.main()
