#!/usr/bin/env python3
"""Draws the folder graph from the `#include "folder/..."` lines of the source folders and fails
on an include between folders that ALLOWED does not name, or on a cycle.

Usage: tools/check_folder_graph.py [--dot] [REPO_DIR]
Tests, benchmarks, fuzz targets and tools may include any folder, so they are not read.
"""

import re
import subprocess
import sys
from pathlib import Path

# Which folders each source folder may include, in the README's Layout order. The folders depend
# one way: a new edge goes here only if it points down this list (wrapper/ stands apart).
ALLOWED = {
    "base": [],
    "platform": ["base"],
    "model": ["base", "platform"],
    "engine": ["base", "platform", "model", "wrapper"],
    "gui": ["base", "platform"],
    "about": ["base", "platform", "gui"],
    "addendum": ["base", "platform", "model", "engine", "gui"],
    "review": ["base", "platform", "model", "engine", "gui", "about", "addendum"],
    "plugin": ["base", "platform", "model", "engine", "gui", "about", "addendum", "review"],
    "wrapper": [],
    # The host loads the plug-in at run time: from plugin/ it takes the record layouts only; from
    # about/ only the plain version reader.
    "host": ["base", "platform", "model", "engine", "about", "plugin"],
    # The help page's option list is written from the option table.
    "data": ["model"],
}
NOT_READ = {"tests", "bench", "fuzz", "tools"}
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def read_graph(repo):
    """Returns {folder: {target: [(file, line number), ...]}} and the folders holding sources."""
    # The files git knows or would add, so build folders and installed tools stay out.
    listing = subprocess.run(["git", "-C", str(repo), "ls-files", "-co", "--exclude-standard"],
                             check=True, capture_output=True, text=True).stdout.splitlines()
    files = [Path(name) for name in listing if len(Path(name).parts) > 1]
    folders = {f.parts[0] for f in files if not f.parts[0].startswith(".")}
    graph, source_folders = {}, set()
    for file in sorted(files):
        folder = file.parts[0]
        if folder not in folders or folder in NOT_READ or file.suffix not in SOURCE_SUFFIXES:
            continue
        if not (repo / file).is_file():  # deleted but not yet staged
            continue
        source_folders.add(folder)
        for number, line in enumerate((repo / file).read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) in folders and match.group(1) != folder:
                graph.setdefault(folder, {}).setdefault(match.group(1), []).append((file, number))
    return graph, source_folders


def find_cycle(graph):
    """Returns one cycle as a list of folders, first folder repeated at the end, or None."""
    state = {}  # folder -> "open" while on the path, "done" after

    def visit(folder, path):
        state[folder] = "open"
        for target in sorted(graph.get(folder, {})):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target, path + [target])
                if cycle:
                    return cycle
        state[folder] = "done"
        return None

    for folder in sorted(graph):
        if folder not in state:
            cycle = visit(folder, [folder])
            if cycle:
                return cycle
    return None


def main(argv):
    dot = "--dot" in argv
    rest = [a for a in argv if a != "--dot"]
    repo = Path(rest[0] if rest else Path(__file__).resolve().parent.parent)
    graph, source_folders = read_graph(repo)

    if dot:
        print("digraph folders {")
        for folder in sorted(graph):
            for target in sorted(graph[folder]):
                print(f'  "{folder}" -> "{target}";')
        print("}")
    else:
        for folder in sorted(graph):
            print(f"{folder} -> {' '.join(sorted(graph[folder]))}")

    errors = []
    for folder in sorted(source_folders - ALLOWED.keys()):
        errors.append(f"folder {folder}/ is not in the table ALLOWED of {Path(__file__).name}")
    for folder in sorted(graph):
        for target in sorted(graph[folder]):
            if target not in ALLOWED.get(folder, []):
                file, number = graph[folder][target][0]
                count = len(graph[folder][target])
                errors.append(f"{folder} -> {target} is not an allowed edge: {file}:{number}"
                              + (f" (and {count - 1} more)" if count > 1 else ""))
    cycle = find_cycle(graph)
    if cycle:
        errors.append("cycle: " + " -> ".join(cycle))
    for error in errors:
        print(f"check_folder_graph: {error}", file=sys.stderr)
    if errors:
        return 1
    print("folder graph: one-way, every edge allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
