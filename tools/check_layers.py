#!/usr/bin/env python3
"""Checks the includes of the sources against the layers of the program.

    tools/check_layers.py [SRC_DIR]        (default: src/ beside tools/)

Three roots, each its own include root: core (plain C++20), cli (velomar-info,
over the core) and gui (Qt, over the core). Refused:

- a core file that includes a cli or gui header, or a Qt header;
- a cli file that includes a gui header, or a Qt header;
- in the core and in the gui, a header of a subsystem on the same or a higher
  layer than the including file's own (LAYERS below: the layers point
  downwards; a file may always include headers of its own subsystem);
- a subsystem folder that LAYERS does not know;
- an include path with "..", which would reach past the include roots;
- a header path that exists in two roots (which one a gui file gets would
  depend on the order of the include paths).

Prints each refusal as FILE:LINE: text and exits with 1 when there is any.
"""

import os
import re
import sys

ROOTS = ("core", "cli", "gui")
# The roots whose headers a file of a root may include, its own first.
VISIBLE = {"core": ("core",), "cli": ("cli", "core"), "gui": ("gui", "core")}

# Per root, the layer of each subsystem folder, 0 at the bottom. A file may
# include headers of its own subsystem and of subsystems on lower layers.
LAYERS = {
    "core": {
        "platform": 0,   # buffers, files, locale formats, numbers, INI files
        "track": 1,      # positions, satellites, tracks and their measures
        "settings": 2,   # the options Velomar.ini is read into
        "import": 2,     # lines, fields, the importers, the loading pipeline
        "export": 2,     # GPX, KML, CSV and the exact text they are written in
        "graph": 2,      # the graph's scales, columns and point links
        "colour": 2,     # the colour blend and scale, the signals' colours
        "satview": 2,    # the sky chart's geometry
        "signals": 2,    # the signal chart's rows
        "geoid": 2,      # the geoid of EGM96 through PROJ, for the heights
        "compare": 2,    # logs against a reference: moments, local errors, accuracy figures
        "check": 3,      # the log check, over the importer's lines and positions
        "map": 3,        # map calibrations, written with the export's numbers
        "logs": 3,       # several logs shown together: colours, positions by moment, the scatter plot
    },
    "gui": {
        "platform": 0,   # dialogs, texts, pictures, the numeric field over Qt
        "import": 1,
        "colour": 1,
        "graph": 1,
        "tiles": 1,      # tile sources (MBTiles, folders, servers), their loader and memory cache
        "map": 2,        # the picture map and the tile map view over the tiles
        "satview": 1,
        "checkview": 1,
        "logsview": 1,   # the windows "Logs" and "Genauigkeit"
        "signals": 2,    # the signal chart beside the graph and the sky view
        "app": 3,        # the main window and the program's start
    },
}

HEADER_ENDINGS = (".h", ".hpp", ".inc")
SOURCE_ENDINGS = HEADER_ENDINGS + (".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Qt's headers: <QWidget>, <QtCore/QString>, <qglobal.h>.
QT_HEADER = re.compile(r"^(Q[A-Za-z]|q[a-z0-9_]*\.h$)")


def subsystem(root, relative):
    parts = relative.split("/")
    return parts[0] if len(parts) > 1 else ""


def headers_of(src):
    """Relative path -> the roots holding a header of that path."""
    found = {}
    for root in ROOTS:
        top = os.path.join(src, root)
        for folder, _, files in os.walk(top):
            for name in files:
                if name.endswith(HEADER_ENDINGS):
                    relative = os.path.relpath(os.path.join(folder, name), top).replace(os.sep, "/")
                    found.setdefault(relative, []).append(root)
    return found


def check_file(src, root, relative, headers, problems):
    path = os.path.join(src, root, relative)
    own = subsystem(root, relative)
    layers = LAYERS.get(root)
    if layers is not None and own and own not in layers:
        problems.append(f"{path}:1: subsystem '{root}/{own}' has no layer in tools/check_layers.py")
        return
    folder = os.path.dirname(relative)
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2).strip()
            where = f"{path}:{number}"
            if ".." in name.split("/"):
                problems.append(f"{where}: '{name}' reaches past the include roots")
                continue
            # A quoted name is looked for beside the including file first.
            beside = f"{folder}/{name}" if folder else name
            if quoted and "/" not in name and beside in headers and root in headers[beside]:
                name = beside
            holders = headers.get(name)
            if holders is None:
                if root != "gui" and QT_HEADER.match(name):
                    problems.append(f"{where}: {root} includes Qt header <{name}>")
                continue
            visible = [r for r in VISIBLE[root] if r in holders]
            if not visible:
                problems.append(f"{where}: {root} includes {'/'.join(holders)} header '{name}'")
                continue
            if layers is None or visible[0] != root:
                continue
            other = subsystem(root, name)
            if other == own or not own:
                continue
            if other not in layers:
                continue  # reported at the header's own file
            if layers[other] >= layers[own]:
                problems.append(f"{where}: {root}/{own} (layer {layers[own]}) includes '{name}' "
                                f"of {root}/{other} (layer {layers[other]})")


def check(src):
    problems = []
    checked = 0
    headers = headers_of(src)
    for name, holders in sorted(headers.items()):
        if len(holders) > 1:
            problems.append(f"{src}/{holders[-1]}/{name}:1: '{name}' exists in {' and '.join(holders)}")
    for root in ROOTS:
        top = os.path.join(src, root)
        for folder, _, files in sorted(os.walk(top)):
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    relative = os.path.relpath(os.path.join(folder, name), top).replace(os.sep, "/")
                    check_file(src, root, relative, headers, problems)
                    checked += 1
    return problems, checked


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    problems, checked = check(src)
    for problem in problems:
        print(problem)
    print(f"{checked} sources in {src}: {len(problems)} against the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
