#!/usr/bin/env python3
"""Checks that every include of our own headers under src/ names a target the including target links, and
that no window fills a report.

A room's core is the target of its folder, its widgets the `<room>_ui` target of its ui/ folder. A header
reached only through an undeclared dependency builds today by luck of the include path and breaks the day
the link order changes, so each one is listed and the check fails.

A document of the report engine (its template, data set, variables and barcodes) is filled in the core of its
room, where zorvctl prints the same document; a window only shows the prepared report it is given.
"""
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# Folders whose target is not named after the folder.
TARGET_OF_FOLDER = {"help": "help_contents", "cli": "cli_commands"}
LINK = re.compile(r"target_link_libraries\((\w+)\s+([^)]*)\)")
INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
# The calls of reports::Report that fill it.
FILLING = re.compile(r"\b(loadFromFile|loadFromHtml|setDataSet|setVariable|setBarcodeText)\s*\(")


def target_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    if len(parts) > 2 and parts[1] == "ui":
        return parts[0] + "_ui"
    return TARGET_OF_FOLDER.get(parts[0], parts[0])


def declared_links():
    links = {}
    for cmake in SRC.rglob("CMakeLists.txt"):
        for target, deps in LINK.findall(cmake.read_text(encoding="utf-8")):
            words = (w for w in deps.split() if w not in ("PUBLIC", "PRIVATE", "INTERFACE"))
            links.setdefault(target, set()).update(words)
    return links


def reachable(target, links):
    seen, todo = {target}, [target]
    while todo:
        for dep in links.get(todo.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def main():
    links = declared_links()
    faults = []
    for source in sorted(SRC.rglob("*")):
        if source.suffix not in (".h", ".cpp") or source.name == "main.cpp":
            continue
        relative = source.relative_to(SRC).as_posix()
        target = target_of(relative)
        allowed = reachable(target, links)
        text = source.read_text(encoding="utf-8")
        if target.endswith("_ui"):
            for call in sorted(set(FILLING.findall(text))):
                faults.append(f"src/{relative}: a window fills a report ({call}); fill it in the core of {target[:-3]}")
        for header in INCLUDE.findall(text):
            if (SRC / header).exists() and target_of(header) not in allowed:
                faults.append(f"src/{relative}: includes {header}, but {target} does not link {target_of(header)}")
    print("\n".join(faults) or "every include names a linked target, and no window fills a report")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
