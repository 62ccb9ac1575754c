#!/usr/bin/env python3
"""Checks that every include of our own headers under src/ names a target the including target links, and
that no window fills a report.

The rooms and what each target links are read from rooms.json, which cmake writes into the build folder from
the rooms' own declarations (cmake/Rooms.cmake): a room's core is its folder's target, its widgets the target
of its ui/ folder. A header reached only through an undeclared dependency builds today by luck of the include
path and breaks the day the link order changes, so each one is listed and the check fails. A source under src/
that belongs to no declared room fails it too.

Usage: check_layers.py BUILD/rooms.json [SRC]   (SRC: another tree of sources laid out as src/)

A document of the report engine (its template, data set, variables and barcodes) is filled in the core of its
room, where zorvctl prints the same document; a window only shows the prepared report it is given.
"""
import json
import pathlib
import re
import sys

SOURCE_TREE = pathlib.Path(__file__).resolve().parent.parent / "src"

INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
# The calls of reports::Report that fill it.
FILLING = re.compile(r"\b(loadFromFile|loadFromHtml|setDataSet|setVariable|setBarcodeText)\s*\(")


def target_of(relative, rooms):
    """The target of a file under src/, or None when its folder is no room (or a room without widgets)."""
    parts = pathlib.PurePosixPath(relative).parts
    room = rooms.get(parts[0])
    if room is None:
        return None
    if len(parts) > 2 and parts[1] == "ui":
        return room["ui"] or None
    return room["core"]


def reachable(target, links):
    seen, todo = {target}, [target]
    while todo:
        for dep in links.get(todo.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def main():
    declared = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    src = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else SOURCE_TREE
    rooms = {room["folder"]: room for room in declared["rooms"]}
    links = {target: set(deps) for target, deps in declared["links"].items()}
    faults = []
    for source in sorted(src.rglob("*")):
        if source.suffix not in (".h", ".cpp") or source.name == "main.cpp":
            continue
        relative = source.relative_to(src).as_posix()
        target = target_of(relative, rooms)
        if target is None:
            faults.append(f"src/{relative}: no target of a room declared with zorv_room holds its folder")
            continue
        allowed = reachable(target, links)
        text = source.read_text(encoding="utf-8")
        if target.endswith("_ui"):
            for call in sorted(set(FILLING.findall(text))):
                faults.append(f"src/{relative}: a window fills a report ({call}); fill it in the core of {target[:-3]}")
        for header in INCLUDE.findall(text):
            if not (src / header).exists():
                continue
            owner = target_of(header, rooms)
            if owner not in allowed:
                faults.append(f"src/{relative}: includes {header}, but {target} does not link {owner}")
    print("\n".join(faults) or "every include names a linked target, and no window fills a report")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
