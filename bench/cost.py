#!/usr/bin/env python3
"""Processor time of the built program: idle with its window open, then during
a run at the default interval of 500 ms against a local server.

Usage: cost.py EXE SECONDS WINE-COMMAND...

Runs inside the test sandbox (display, window manager, hosts file, loopback).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from loopback_http import HttpServer  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def wineserver_seconds():
    total = 0.0
    for pid in subprocess.run(["pgrep", "-f", "wineserver"], capture_output=True, text=True).stdout.split():
        try:
            total += cpu_seconds(pid)
        except OSError:
            pass
    return total


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def measure(pid, seconds):
    start_program, start_server, start = cpu_seconds(pid), wineserver_seconds(), time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - start
    return (cpu_seconds(pid) - start_program) / wall * 100, (wineserver_seconds() - start_server) / wall * 100


def main():
    exe, seconds, wine = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
    HttpServer(b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok").start()

    folder = tempfile.mkdtemp(prefix="qv-cost-", dir=os.path.dirname(exe))
    program = os.path.join(folder, "QuorvexPing.exe")
    shutil.copy(exe, program)
    process = subprocess.Popen([*wine, program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = ""
        deadline = time.monotonic() + 60
        while not window and time.monotonic() < deadline:
            window = xdotool("search", "--onlyvisible", "--name", "Quorvex").split("\n")[0]
            time.sleep(0.1)
        time.sleep(1)
        idle = measure(process.pid, seconds)
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        running = measure(process.pid, seconds)
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        # A run that is almost all pause: one probe, then an interval of a minute.
        xdotool("mousemove", "--window", window, "288", "22", "click", "1")
        xdotool("key", "--window", window, "End", *["BackSpace"] * 8)
        xdotool("type", "--window", window, "60000")
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        time.sleep(1)
        pausing = measure(process.pid, seconds)
        xdotool("key", "--window", window, "Escape")
        process.wait(timeout=10)
        with open(os.path.join(folder, "ping日志.log"), "rb") as f:
            lines = f.read().count(b"\r\n")
        print(f"{'state':28} {'program CPU %':>14} {'wineserver CPU %':>17}")
        print(f"{'idle, window open':28} {idle[0]:14.2f} {idle[1]:17.2f}")
        print(f"{'run at interval 500 ms':28} {running[0]:14.2f} {running[1]:17.2f}")
        print(f"{'run in its 60 s pause':28} {pausing[0]:14.2f} {pausing[1]:17.2f}")
        print(f"({seconds:.0f} s each; {lines} probes in all; CPU % of one core)")
    finally:
        if process.poll() is None:
            process.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
