#!/usr/bin/env python3
"""The report page's scripts, as the page carries them (uPlot's build and the
page's own), against the browsers users have: Chrome 109, the last for
Windows 7, Edge 109 and Firefox 115. es-check, pinned by the lock in
tests/page_check/, reads each script and refuses a feature those browsers
lack. The check must also refuse the page's script with one such feature
planted in it.

Usage: page_scripts_check.py ES-CHECK PAGE-SCRIPTS-DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

from checks import check, finish

BROWSERS = "chrome >= 109, edge >= 109, firefox >= 115"


def es_check(tool, *files):
    run = subprocess.run(["node", tool, "checkBrowser", *files, f"--browserslistQuery={BROWSERS}", "--checkFeatures"],
                         capture_output=True, text=True, timeout=120)
    return run.returncode, run.stdout + run.stderr


def main():
    tool, scripts = sys.argv[1], sys.argv[2]
    files = [os.path.join(scripts, name) for name in ("uPlot.iife.min.js", "chart.js", "live.js")]
    code, said = es_check(tool, *files)
    check(code == 0, f"uPlot's build and the page's script keep to {BROWSERS}" + ("" if code == 0 else ": " + said[-600:]))
    folder = tempfile.mkdtemp(prefix="qv-page-check-")
    try:
        planted = os.path.join(folder, "chart.js")
        shutil.copy(files[1], planted)
        with open(planted, "a") as f:
            f.write("\nwindow.sortedCopy = [3, 1, 2].toSorted();\n")  # Chrome 110
        code, said = es_check(tool, planted)
        check(code != 0 and "ArrayToSorted" in said, "and the check refuses the script with Array.prototype.toSorted planted in it")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    finish()
