#!/usr/bin/env python3
"""Includes run one way between the program's folders: common/ below probe/
and logfile/ (which stand side by side and include neither the other), those
below app/ and report/ (the log report, beside app/ and apart from it), and
app/ below the entry point app/main.cpp. Within a folder any
include goes, but no file may come back to itself through its includes.

Usage: include_order_check.py REPOSITORY-ROOT

Every include that runs back up, and every circle, is named by its two files.
The check must also refuse a planted include that runs up and a planted circle.
"""
import os
import re
import sys

FOLDERS = {"common": 0, "probe": 1, "logfile": 1, "app": 2, "report": 2}
ENTRY = "app/main.cpp"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer(path):
    return 3 if path == ENTRY else FOLDERS.get(path.split("/")[0])


def read_graph(root):
    graph = {}
    for folder in FOLDERS:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith((".h", ".cpp")):
                path = f"{folder}/{name}"
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    graph[path] = [i for i in INCLUDE.findall(source.read()) if layer(i) is not None]
    return graph


def problems(graph):
    found = []
    for source, targets in graph.items():
        for target in targets:
            same_folder = source.split("/")[0] == target.split("/")[0] and ENTRY not in (source, target)
            if not same_folder and layer(target) >= layer(source):
                found.append(f"{source} includes {target}, which does not stand below it")
    state = {}

    def visit(path):
        state[path] = "open"
        for target in graph.get(path, []):
            if state.get(target) == "open":
                found.append(f"{path} includes {target}, which includes it again: a circle")
            elif target not in state:
                visit(target)
        state[path] = "done"

    for path in graph:
        if path not in state:
            visit(path)
    return found


def main():
    graph = read_graph(sys.argv[1])
    failures = 0

    def expect(name, graph, refused_for):
        nonlocal failures
        found = problems(graph)
        ok = not found if refused_for is None else any(refused_for in p for p in found)
        print(("ok   " if ok else "FAIL ") + name + (": " + "; ".join(found) if found else ": one way"))
        failures += not ok

    expect(f"the program's {len(graph)} files", graph, None)
    upward = dict(graph, **{"common/text.cpp": graph["common/text.cpp"] + ["app/run_control.h"]})
    expect("common/text.cpp planted to include app/run_control.h", upward, "common/text.cpp includes app/run_control.h")
    sideways = dict(graph, **{"probe/resolve.cpp": graph["probe/resolve.cpp"] + ["logfile/log_file.h"]})
    expect("probe/resolve.cpp planted to include logfile/log_file.h", sideways, "probe/resolve.cpp includes logfile")
    circle = dict(graph, **{"app/wait.h": graph["app/wait.h"] + ["app/run_control.h"],
                            "app/run_control.h": graph["app/run_control.h"] + ["app/wait.h"]})
    expect("app/wait.h and app/run_control.h planted to include each other", circle, "a circle")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
