#!/usr/bin/python3
"""The peak private memory of a program under Wine, sampled from outside:
Wine tells a process only its private memory now, not its peak.

Usage: peak_private.py NAME COMMAND...   runs COMMAND, samples every 2 ms the
private (anonymous) memory of each process whose command line holds NAME, and
prints the largest sum in MiB once COMMAND ends. Its exit status is COMMAND's.
"""
import os
import subprocess
import sys
import time

PERIOD = 0.002


def private_kib(pid):
    """RssAnon and VmSwap of a process, in KiB; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            return sum(int(line.split()[1]) for line in status if line.startswith(("RssAnon:", "VmSwap:")))
    except (OSError, ValueError, IndexError):
        return 0


def holding(name):
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    if name.encode() in cmdline.read():
                        pids.append(entry)
            except OSError:
                pass
    return pids


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    name, command = sys.argv[1], sys.argv[2:]
    process = subprocess.Popen(command)
    pids, peak = [], 0
    while process.poll() is None:
        # The program is looked for until it is there; then only it is read.
        if not pids:
            pids = [p for p in holding(name) if p != str(os.getpid())]
        peak = max(peak, sum(private_kib(p) for p in pids))
        time.sleep(PERIOD)
    print(f"{peak / 1024:.1f}")
    sys.exit(process.returncode)


main()
