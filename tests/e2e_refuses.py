#!/usr/bin/env python3
"""The end-to-end test run against a program that never opens its window must
fail, with exit code 1, and say that the window never appeared.

Usage: e2e_refuses.py E2E-TEST EXE WINE-COMMAND...
"""
import subprocess
import sys

result = subprocess.run([sys.executable, *sys.argv[1:]], capture_output=True, text=True, timeout=240)
print(result.stdout, end="")
print(result.stderr, end="", file=sys.stderr)
reason = "FAIL start-up: the main window appears (the program ended first, exit code 0)"
if result.returncode != 1 or reason not in result.stdout:
    print(f"the end-to-end test did not refuse a program without a window: exit code {result.returncode}, "
          f"and its output {'names' if reason in result.stdout else 'does not name'} the reason")
    sys.exit(1)
print("refused, with its reason")
