#!/usr/bin/env python3
"""Fails when the sources under a directory include each other in a circle.

A module is a header with its source file (playback.h, playback.cpp). It
depends on every module whose header one of its two files includes with
quotes. A cycle (a includes b, whose .cpp includes a back) is reported with
the includes that make it, and the exit status is 1."""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp")


def modules(root):
    """{module: [file paths]}, a module being a path without its suffix."""
    found = {}
    for directory, _, names in os.walk(root):
        for name in names:
            stem, suffix = os.path.splitext(name)
            if suffix in SOURCE_SUFFIXES:
                found.setdefault(os.path.join(directory, stem), []).append(os.path.join(directory, name))
    return found


def dependencies(found):
    """{module: {module it includes: the file that includes it}}."""
    by_header = {}
    for module in found:
        by_header.setdefault(os.path.basename(module) + ".h", []).append(module)
    graph = {}
    for module, paths in found.items():
        edges = graph.setdefault(module, {})
        for path in paths:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for header in INCLUDE.findall(text):
                name = os.path.basename(header)
                candidates = by_header.get(name, [])
                # Beside the file first, as the compiler looks.
                beside = os.path.join(os.path.dirname(path), os.path.splitext(name)[0])
                target = beside if beside in candidates else (candidates[0] if len(candidates) == 1 else None)
                if target and target != module:
                    edges.setdefault(target, path)
    return graph


def find_cycle(graph):
    """A list of modules that include each other in a circle, or None."""
    state = {}  # 1: on the path being walked, 2: done
    path = []

    def walk(module):
        state[module] = 1
        path.append(module)
        for target in sorted(graph.get(module, {})):
            if state.get(target) == 1:
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = walk(target)
                if cycle:
                    return cycle
        path.pop()
        state[module] = 2
        return None

    for module in sorted(graph):
        if module not in state:
            cycle = walk(module)
            if cycle:
                return cycle
    return None


def main(argv):
    if len(argv) != 2:
        print("usage: include_cycles.py SOURCE_DIRECTORY", file=sys.stderr)
        return 2
    root = argv[1]
    graph = dependencies(modules(root))
    cycle = find_cycle(graph)
    if cycle is None:
        edges = sum(len(e) for e in graph.values())
        print("%d modules, %d includes between them, no cycle" % (len(graph), edges))
        return 0
    print("include cycle:", file=sys.stderr)
    for a, b in zip(cycle, cycle[1:]):
        print("  %s includes %s.h" % (os.path.relpath(graph[a][b], root), os.path.relpath(b, root)), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
