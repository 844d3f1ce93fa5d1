"""The checks of a test script: each printed as it is made, the failures
counted, and the exit code they give."""
import sys

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def finish():
    print(f"{len(failures)} failure(s)")
    sys.exit(1 if failures else 0)
