#!/usr/bin/env python3
"""Fails when a library under src/ includes a header it does not link.

The link graph is read from the CMakeLists.txt files under src/ (`korvane_library(<t> DEPS ...)`,
`add_library`, `target_link_libraries`), so a new library is checked as soon as it is added. A header
"sub/File.h" belongs to the library built from src/sub; a library may include its own headers and
those of every library it links, directly or through another korvane library. Qt and the other
outside libraries are checked through INCLUDE_OWNERS and QT_IMPLIES below.

Usage: check-layers.py [SRC_DIR]   (default: the src/ beside this script's folder)
Prints one line per broken include and exits 1 when there is any.
"""
import os
import re
import sys

# Outside headers by the start of their include path, and the link target that provides them.
INCLUDE_OWNERS = {
    "pugixml.hpp": "PkgConfig::PUGIXML",
    "curl/": "CURL::headers",
    "zip.h": "LIBZIP::headers",
    "zlib.h": "ZLIB::ZLIB",
    "openssl/": "OpenSSL::headers",
    "httplib.h": "PkgConfig::HTTPLIB",
    "Qsci/": "Qsci::Qsci",
}

# A Qt module grants the modules listed here as well. Qt's own internal dependencies count only
# where we use them through that module: linking Qt Multimedia for sound does not make a model
# library a Qt Gui library.
QT_IMPLIES = {
    "Qt6::Gui": ["Qt6::Core"],
    "Qt6::Widgets": ["Qt6::Gui"],
    "Qt6::Svg": ["Qt6::Gui"],
    "Qt6::PrintSupport": ["Qt6::Widgets"],
    "Qt6::Network": ["Qt6::Core"],
    "Qt6::Multimedia": ["Qt6::Network"],
}

QT_HEADERS = ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6"]

CALL = re.compile(r"\b(korvane_library|add_library|target_link_libraries|set)\s*\(([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCES = (".h", ".hpp", ".cpp")
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "DEPS", "STATIC", "SHARED", "OBJECT"}


def read_libraries(src):
    """Returns ({target: [direct deps]}, {source or header path relative to src: target})."""
    deps, owner = {}, {}
    for folder, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(folder, "CMakeLists.txt")).read()
        text = re.sub(r"#.*", "", text)
        rel = os.path.relpath(folder, src)
        variables, globbing, explicit = {}, [], {}
        for kind, body in CALL.findall(text):
            words = body.split()
            if not words:
                continue
            name, args = words[0], words[1:]
            if kind == "set":
                variables[name] = args
            elif kind == "korvane_library":
                deps.setdefault(name, []).extend(a for a in args if a not in KEYWORDS)
                globbing.append(name)
            elif kind == "add_library":
                deps.setdefault(name, [])
                listed = []
                for arg in args:
                    var = re.fullmatch(r"\$\{(\w+)\}", arg)
                    listed += variables.get(var.group(1), []) if var else [arg]
                listed = [f for f in listed if f.endswith(SOURCES)]
                if listed:
                    explicit[name] = listed
                else:
                    globbing.append(name)
            else:
                deps.setdefault(name, []).extend(a for a in args if a not in KEYWORDS)
        if len(globbing) > 1:
            sys.exit(f"check-layers: src/{rel} builds {', '.join(globbing)} from the same files; "
                     "give each library its own folder")
        for target, headers in explicit.items():
            for h in headers:
                owner[os.path.normpath(os.path.join(rel, h))] = target
        if globbing:
            for f in os.listdir(folder):
                path = os.path.normpath(os.path.join(rel, f))
                if f.endswith(SOURCES) and path not in owner:
                    owner[path] = globbing[0]
    return deps, owner


def reachable(target, deps):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.add(t)
        todo += deps.get(t, [])
        todo += QT_IMPLIES.get(t, [])
    return seen


def qt_module(header, qt_dir):
    """Qt6::X for a Qt header such as <QWidget> or <QtWidgets/QWidget>, else None."""
    if not qt_dir or not header.startswith("Q"):
        return None
    if "/" in header:
        module = header.split("/")[0]
        return "Qt6::" + module[2:] if module.startswith("Qt") else None
    for module in sorted(os.listdir(qt_dir)):
        if module.startswith("Qt") and os.path.isfile(os.path.join(qt_dir, module, header)):
            return "Qt6::" + module[2:]
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src"))
    qt_dir = next((d for d in QT_HEADERS if os.path.isdir(d)), None)
    deps, owner = read_libraries(src)
    qt_cache, broken = {}, []
    for path, target in sorted(owner.items()):
        allowed = reachable(target, deps)
        for lineno, (quote, header) in enumerate_includes(os.path.join(src, path)):
            if quote == '"' or header in owner:
                needed = owner.get(os.path.normpath(header))
            else:
                needed = next((t for prefix, t in INCLUDE_OWNERS.items() if header.startswith(prefix)), None)
                if needed is None:
                    if header not in qt_cache:
                        qt_cache[header] = qt_module(header, qt_dir)
                    needed = qt_cache[header]
            if needed and needed not in allowed:
                broken.append(f"src/{path}:{lineno}: {target} includes {header} of {needed}, "
                              f"which {target} does not link")
    for line in broken:
        print(line)
    if broken:
        print(f"check-layers: {len(broken)} include(s) reach a library their own does not link; "
              "link it in the library's CMakeLists.txt if the layering allows it, or move the code")
        return 1
    return 0


def enumerate_includes(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    for m in INCLUDE.finditer(text):
        yield text.count("\n", 0, m.start()) + 1, (m.group(1), m.group(2))


if __name__ == "__main__":
    sys.exit(main())
