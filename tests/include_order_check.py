#!/usr/bin/env python3
"""Includes run one way between the program's folders. Each folder stands on
the folders named for it below and may include them and all they stand on;
nothing else. common/ is below probe/ and logfile/ (side by side, neither
including the other), those below app/ and the report, which stands apart
from app/. The report is a pipeline, a folder a stage: read/ (bytes to
entries), figures/ (their sums), findings/ (what the sums say), page/ and
export/ (side by side), command/ (the program). app/main.cpp, the entry
point, stands on app/. Within a folder any include goes, but no file may come
back to itself through its includes. Every folder under the top ones is read,
and a folder of sources that is not named here is refused.

Usage: include_order_check.py REPOSITORY-ROOT

Every include that runs back up or sideways, and every circle, is named by
its two files. The check must also refuse planted ones of each.
"""
import os
import re
import sys

STANDS_ON = {
    "common": [],
    "probe": ["common"],
    "logfile": ["common"],
    "app": ["probe", "logfile"],
    "report/read": ["probe", "logfile"],
    "report/figures": ["report/read"],
    "report/findings": ["report/figures"],
    "report/page": ["report/findings"],
    "report/export": ["report/findings"],
    "report/command": ["report/page", "report/export"],
}
ENTRY, ENTRY_STANDS_ON = "app/main.cpp", ["app"]
TOPS = sorted({folder.split("/")[0] for folder in STANDS_ON})
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    return path if path == ENTRY else os.path.dirname(path)


def below(folder):
    """Every folder a folder may include: those it stands on, and theirs."""
    found, todo = set(), list(ENTRY_STANDS_ON if folder == ENTRY else STANDS_ON.get(folder, []))
    while todo:
        f = todo.pop()
        if f not in found:
            found.add(f)
            todo.extend(STANDS_ON[f])
    return found


def read_graph(root):
    graph, unknown = {}, []
    for top in TOPS:
        for here, folders, names in os.walk(os.path.join(root, top)):
            folders.sort()
            rel = os.path.relpath(here, root).replace(os.sep, "/")
            sources = sorted(n for n in names if n.endswith((".h", ".cpp")))
            if sources and rel not in STANDS_ON:
                unknown.append(rel)
            for name in sources:
                path = f"{rel}/{name}"
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    graph[path] = [i for i in INCLUDE.findall(source.read()) if i.split("/")[0] in TOPS]
    return graph, unknown


def problems(graph):
    found = []
    for source, targets in graph.items():
        for target in targets:
            mine, theirs = folder_of(source), folder_of(target)
            if mine != theirs and theirs not in below(mine) and not (source == ENTRY and theirs == "app"):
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
    graph, unknown = read_graph(sys.argv[1])
    failures = 0

    def expect(name, graph, refused_for):
        nonlocal failures
        found = problems(graph)
        ok = not found if refused_for is None else any(refused_for in p for p in found)
        print(("ok   " if ok else "FAIL ") + name + (": " + "; ".join(found) if found else ": one way"))
        failures += not ok

    if unknown:
        print("FAIL folders of sources that stand nowhere: " + ", ".join(unknown))
        failures += 1
    expect(f"the program's {len(graph)} files in {len({folder_of(p) for p in graph})} folders", graph, None)

    def planted(source, target):
        return dict(graph, **{source: graph[source] + [target]})

    for source, target, why in [
        ("common/text.cpp", "app/run_control.h", "up"),
        ("probe/resolve.cpp", "logfile/log_file.h", "sideways"),
        ("report/read/log_reader.cpp", "app/run_control.h", "across to app/"),
        ("report/figures/log_stats.h", "report/page/html_report.h", "back up the pipeline"),
        ("report/findings/findings.cpp", "report/command/make_report.h", "back up the pipeline"),
        ("report/page/html_report.cpp", "report/export/csv_export.h", "sideways in the pipeline"),
    ]:
        expect(f"{source} planted to include {target} ({why})", planted(source, target), f"{source} includes {target}")
    circle = dict(graph, **{"app/wait.h": graph["app/wait.h"] + ["app/run_control.h"],
                            "app/run_control.h": graph["app/run_control.h"] + ["app/wait.h"]})
    expect("app/wait.h and app/run_control.h planted to include each other", circle, "a circle")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
