#!/usr/bin/env python3
"""Tests of tools/check_layers.py on small source trees of its own making."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402

# Every tree holds these headers, each including nothing.
BASE = [
    "core/platform/ini_file.h",
    "core/settings/options.h",
    "core/track/gps.h",
    "core/import/load_log.h",
    "core/import/log_lines.h",
    "core/export/text_out.h",
    "core/graph/graph_scale.h",
    "core/check/log_check.h",
    "cli/info_report.h",
    "gui/platform/ui_text.h",
    "gui/graph/graph_window.h",
    "gui/satview/sat_view.h",
    "gui/app/main_window.h",
]

# (file, its text, the part of the one refusal expected, or None for none).
CASES = [
    ("core/import/load_log.cpp", '#include "import/load_log.h"\n#include "import/log_lines.h"\n'
     '#include "track/gps.h"\n#include "platform/ini_file.h"\n', None),
    ("core/check/log_check.cpp", '#include "settings/options.h"\n#include "import/log_lines.h"\n', None),
    ("core/import/load_log.cpp", '#include "log_lines.h"\n', None),
    ("core/check/log_check.cpp", '#include "import/log_lines.h"\n#include "export/text_out.h"\n', None),
    ("core/import/load_log.cpp", '#include <queue>\n#include <lz4.h>\n#include <sys/mman.h>\n', None),
    ("cli/velomar_info.cpp", '#include "info_report.h"\n#include "check/log_check.h"\n', None),
    ("gui/app/main_window.cpp", '#include <QWidget>\n#include "graph/graph_window.h"\n'
     '#include "check/log_check.h"\n#include "platform/ini_file.h"\n', None),
    ("gui/graph/graph_window.cpp", '#include "platform/ui_text.h"\n#include "track/gps.h"\n', None),
    # The roots.
    ("core/import/load_log.cpp", '#include "graph/graph_window.h"\n', "core includes gui header"),
    ("core/track/gps.cpp", '#include <QString>\n', "core includes Qt header <QString>"),
    ("core/track/gps.cpp", '#include <QtCore/QList>\n', "Qt header"),
    ("core/track/gps.cpp", '#include <qglobal.h>\n', "Qt header"),
    ("core/track/gps.cpp", '#include "info_report.h"\n', "core includes cli header"),
    ("cli/velomar_info.cpp", '#include "app/main_window.h"\n', "cli includes gui header"),
    ("cli/velomar_info.cpp", '#include <QCoreApplication>\n', "cli includes Qt header"),
    ("core/import/load_log.cpp", '#include "../../gui/graph/graph_window.h"\n', "reaches past"),
    # The layers of the core.
    ("core/platform/ini_file.cpp", '#include "track/gps.h"\n', "core/platform (layer 0) includes 'track/gps.h'"),
    ("core/track/gps.cpp", '#include "settings/options.h"\n', "core/track (layer 1)"),
    ("core/settings/options.cpp", '#include "import/load_log.h"\n', "core/settings (layer 2)"),
    ("core/track/gps.cpp", '#include "import/load_log.h"\n', "core/track (layer 1)"),
    ("core/import/load_log.cpp", '#include "export/text_out.h"\n', "of core/export (layer 2)"),
    ("core/export/text_out.cpp", '#include "check/log_check.h"\n', "of core/check (layer 3)"),
    ("core/import/load_log.h", '#include "check/log_check.h"\n', "core/import (layer 2)"),
    ("core/import/load_log.cpp", '  #  include "check/log_check.h"\n', "core/import (layer 2)"),
    ("core/routing/route.cpp", '#include "track/gps.h"\n', "'core/routing' has no layer"),
    # The layers of the gui.
    ("gui/platform/ui_text.cpp", '#include "graph/graph_window.h"\n', "gui/platform (layer 0)"),
    ("gui/graph/graph_window.cpp", '#include "satview/sat_view.h"\n', "gui/graph (layer 1)"),
    ("gui/satview/sat_view.cpp", '#include "app/main_window.h"\n', "gui/satview (layer 1)"),
    # A header of one path in two roots.
    ("gui/graph/graph_scale.h", "", "'graph/graph_scale.h' exists in core and gui"),
]


def make_tree(top, files):
    for name, text in files.items():
        path = os.path.join(top, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class CheckLayers(unittest.TestCase):
    def test_base_tree_passes(self):
        with tempfile.TemporaryDirectory() as top:
            make_tree(top, {name: "" for name in BASE})
            problems, checked = check_layers.check(top)
            self.assertEqual(problems, [])
            self.assertEqual(checked, len(BASE))

    def test_cases(self):
        for name, text, expected in CASES:
            with self.subTest(file=name, text=text):
                with tempfile.TemporaryDirectory() as top:
                    files = {header: "" for header in BASE}
                    files[name] = text
                    make_tree(top, files)
                    problems, _ = check_layers.check(top)
                    if expected is None:
                        self.assertEqual(problems, [])
                    else:
                        self.assertEqual(len(problems), 1, problems)
                        self.assertIn(expected, problems[0])
                        # Named by file and line.
                        self.assertIn(os.path.join(top, name.split("/")[0]), problems[0])

    def test_the_line_is_named(self):
        with tempfile.TemporaryDirectory() as top:
            files = {header: "" for header in BASE}
            files["core/track/gps.cpp"] = '// gps\n\n#include "track/gps.h"\n#include "import/load_log.h"\n'
            make_tree(top, files)
            problems, _ = check_layers.check(top)
            self.assertEqual(len(problems), 1)
            self.assertTrue(problems[0].startswith(os.path.join(top, "core/track/gps.cpp") + ":4: "), problems[0])


if __name__ == "__main__":
    unittest.main()
