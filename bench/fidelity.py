#!/usr/bin/env python3
"""How true the measured times are: our probe, httping and curl against one
local server that delays its first answer byte by a known D milliseconds.

Runs inside the test sandbox (only loopback; 127.0.0.1:80 is free).
"""
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from loopback_http import HttpServer, read_request  # noqa: E402

DELAYS = [0, 20, 50, 100, 300]
WINE = sys.argv[2:]  # the command that starts a Windows program of the build
ANSWER = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"


def ours(probe_exe, count):
    out = subprocess.run([*WINE, probe_exe, "127.0.0.1", str(count)], capture_output=True).stdout
    connects, receives = [], []
    for line in out.decode("gbk", "replace").splitlines():
        m = re.match(r"连接延时:(-?\d+)ms   接收数据延时:(-?\d+)ms", line)
        if m:
            connects.append(float(m.group(1)))
            receives.append(float(m.group(2)))
    return connects, receives


def httping(count):
    if not shutil.which("httping"):
        return None
    out = subprocess.run(["httping", "-S", "-c", str(count), "-i", "0.05", "-g", "http://127.0.0.1/"],
                         capture_output=True, text=True).stdout
    # time= resolve + connect + write + answer + close = total; the request's time is write + answer.
    values = []
    for m in re.finditer(r"time=\s*([\d.]+)\+\s*([\d.]+)\+\s*([\d.]+)\+\s*([\d.]+)\+", out):
        values.append(float(m.group(3)) + float(m.group(4)))
    return values


def curl(count):
    if not shutil.which("curl"):
        return None
    values = []
    for _ in range(count):
        out = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{time_pretransfer} %{time_starttransfer}",
                              "http://127.0.0.1/"], capture_output=True, text=True).stdout.split()
        if len(out) == 2:
            values.append((float(out[1]) - float(out[0])) * 1000)
    return values


def resolution(values):
    distinct = sorted(set(values))
    steps = [b - a for a, b in zip(distinct, distinct[1:]) if b - a > 1e-9]
    return min(steps) if steps else float("nan")


def row(tool, delay, values):
    if not values:
        print(f"{tool:8} {delay:5} {'n/a':>6}")
        return
    errors = [abs(v - delay) for v in values]
    signed = [v - delay for v in values]
    print(f"{tool:8} {delay:5} {len(values):6} {statistics.mean(signed):+10.3f} {statistics.mean(errors):10.3f}"
          f" {statistics.median(signed):+10.3f} {max(errors):10.3f} {resolution(values):10.3f}")


def full_queue_connect(probe_exe):
    """A listener whose accept queue is full drops the first SYN; the queue is
    freed 300 ms later, so the connection opens on the retransmission."""
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.2", 80))
    listener.listen(0)
    filler = socket.create_connection(("127.0.0.2", 80))

    def free_then_serve():
        time.sleep(0.3)
        listener.accept()[0].close()
        client, _ = listener.accept()
        client.settimeout(3)
        try:
            read_request(client)
            client.sendall(ANSWER)
        except OSError:
            pass
        client.close()

    threading.Thread(target=free_then_serve, daemon=True).start()
    out = subprocess.run([*WINE, probe_exe, "127.0.0.2", "1"], capture_output=True).stdout
    filler.close()
    listener.close()
    m = re.match(r"连接延时:(-?\d+)ms", out.decode("gbk", "replace"))
    return float(m.group(1)) if m else None


def main():
    probe_exe, count = sys.argv[1], 50
    server = HttpServer(ANSWER)
    server.start()
    print(f"First-answer time against a known delay D ({count} probes each); error = reported - D, in ms")
    print(f"{'tool':8} {'D':>5} {'probes':>6} {'mean err':>10} {'mean |err|':>10} {'median':>10} {'max |err|':>10}"
          f" {'step':>10}")
    connects = []
    for delay in DELAYS:
        server.delay = delay / 1000.0
        c, ours_values = ours(probe_exe, count)
        connects += c
        row("ours", delay, ours_values)
        row("httping", delay, httping(count))
        row("curl", delay, curl(count))
    server.delay = 0.020
    wakeup = dict(line.split() for line in subprocess.run(
        [*WINE, os.path.join(os.path.dirname(probe_exe), "wakeup_bench.exe"), "127.0.0.1", "30"],
        capture_output=True, text=True).stdout.splitlines())
    print()
    print(f"The platform's own wake-up at D = 20 (high-resolution counter, 30 requests each): "
          f"blocking recv {wakeup.get('blocking')} ms, select then recv {wakeup.get('select')} ms, "
          f"event wait then recv (as the probe) {wakeup.get('event')} ms")
    print(f"Connect time, server accepting at once: mean {statistics.mean(connects):.2f} ms, "
          f"largest {max(connects):.0f} ms over {len(connects)} probes")
    print(f"Connect time, first SYN dropped by a full accept queue: {full_queue_connect(probe_exe)} ms")


if __name__ == "__main__":
    main()
