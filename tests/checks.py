"""The checks of a test script: each printed as it is made, the failures
counted, and the exit code they give."""
import sys
import time

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def finish():
    print(f"{len(failures)} failure(s)")
    sys.exit(1 if failures else 0)


def wait_for(condition, seconds, step=0.05):
    """Polls for the condition until the deadline; its last answer."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()
