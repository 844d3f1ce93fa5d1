#!/usr/bin/env python3
"""The built program end to end, driven the way a user drives it.

Runs inside the test sandbox: only loopback exists, www.baidu.com is 127.0.0.1
in the hosts file, and a private Xvfb display with a window manager is up.
A small HTTP server of this test listens on 127.0.0.1:80 and keeps every
request it receives. Usage: e2e_test.py EXE WINE-COMMAND..., the command that
starts a Windows program of EXE's build. Set QV_SCREENSHOTS to a folder to save pictures of the window (window.png, run.png).
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from checks import wait_for
from loopback_http import HttpServer

EXPECTED_REQUEST = (
    b"GET /123 HTTP/1.1\r\n"
    b"Accept: image/gif, image/jpeg, image/pjpeg, application/x-ms-application, application/xaml+xml, "
    b"application/x-ms-xbap, application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
    b"Accept-Language: zh-Hans-CN,zh-Hans;q=0.5\r\n"
    b"Accept-Encoding: gzip, deflate\r\n"
    b"User-Agent: Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko\r\n"
    b"Host: www.baidu.com\r\n"
    b"Connection: Keep-Alive\r\n"
    b"Cache-Control: no-cache\r\n"
    b"Cookie: BAIDUID=C0FFEE2B7D4A91E6058B3F7A2D6C4E19:FG=1\r\n"
    b"\r\n")
ANSWER = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"

LINE = re.compile(
    r"^(\d{4})年(\d{1,2})月(\d{1,2})日(?:(\d{1,2})时(?:(\d{1,2})分(?:(\d{1,2})秒)?)?)?"
    r"   连接延时:(\d+)ms   接收数据延时:(\d+)ms   接收数据长度:(\d+)$")

failures = []


class Stop(Exception):
    """A check that failed so that nothing after it can be checked."""


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def require(condition, what):
    if not check(condition, what):
        raise Stop(what)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


# The program itself ends only with 0 or -1 (255); 1 is the Wine loader's own
# code for a program it could not start.
WINE_COULD_NOT_START = 1


class Running:
    """The built program started under Wine, its error output kept in a file beside it."""

    def __init__(self, wine, exe):
        self.command = [*wine, exe]
        self.errors = os.path.join(os.path.dirname(exe), "wine-errors.txt")
        self.start()

    def start(self):
        with open(self.errors, "w") as errors:
            self.process = subprocess.Popen(self.command, cwd="/", stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=errors)

    def error_lines(self):
        with open(self.errors, errors="replace") as errors:
            return [line.rstrip() for line in errors if line.strip()][-5:]


def main_window(running, what):
    """Waits for the program's window; a program that ends first, or never
    shows one, fails the test with the reason. When Wine could not start it,
    which is Wine's fault and not the program's, it is said and started once more."""
    for attempt in range(2):
        found = []

        def shown_or_ended():
            found.append(xdotool("search", "--onlyvisible", "--name", "Quorvex").split("\n")[0])
            return found[-1] or running.process.poll() is not None

        wait_for(shown_or_ended, 60)
        window = found[-1] if found else ""
        code = running.process.poll()
        if window or code != WINE_COULD_NOT_START or attempt == 1:
            break
        print(f"note {what}: Wine did not start the program (exit code {code}; "
              f"its errors: {running.error_lines() or 'none'}); starting it again", flush=True)
        running.start()
    require(window != "", f"{what}: the main window appears" +
            (f" (the program ended first, exit code {code})" if code is not None and not window else ""))
    return window


def connecting_to_port_80():
    """A connection of this namespace that is still sending its SYN to port 80."""
    with open("/proc/net/tcp") as table:
        rows = [line.split() for line in table.readlines()[1:]]
    return any(row[2].endswith(":0050") and row[3] == "02" for row in rows)


def wait_quiet(server, log_path, quiet, seconds):
    """Waits until neither a request nor a log line has come for `quiet` seconds."""
    deadline = time.monotonic() + seconds
    last, since = (server.count(), server.requests_read(), log_lines(log_path)), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now = (server.count(), server.requests_read(), log_lines(log_path))
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return True
    return False


def screenshot(name):
    folder = os.environ.get("QV_SCREENSHOTS")
    window = xdotool("search", "--onlyvisible", "--name", "Quorvex").split("\n")[0]
    if folder and window:
        subprocess.run(["import", "-frame", "-window", window, os.path.join(folder, name)])


def log_lines(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return None
    return data


def is_whole(data):
    """Nothing but complete log lines: every line ends in CR LF and reads as one."""
    if data is None:
        return True
    lines = data.split(b"\r\n")
    return lines[-1] == b"" and all(LINE.match(line.decode("gbk", "replace")) for line in lines[:-1])


def close_case(program, wine, log_path, way, state):
    """Starts the program afresh, puts a run in the state, closes it the way
    named, and checks the exit code and the log file."""
    name = f"{way}, {state}"
    if os.path.exists(log_path):
        os.remove(log_path)
    server = HttpServer(ANSWER)
    if state == "in a probe":
        server.later_delay = 5  # the first line at once, then a probe that waits
    server.start()
    running = Running(wine, program)
    try:
        window = main_window(running, name)
        xdotool("windowactivate", "--sync", window)
        if state == "in a pause":
            # 间隔 at client point (288, 22): a minute's pause after the first line.
            xdotool("mousemove", "--window", window, "288", "22", "click", "1")
            xdotool("key", "--window", window, "End", *["BackSpace"] * 8)
            xdotool("type", "--window", window, "60000")
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        check(wait_for(lambda: (log_lines(log_path) or b"").count(b"\r\n") == 1, 10), f"{name}: a first line")
        if state == "in a probe":
            check(wait_for(lambda: server.requests_read() >= 2, 5), f"{name}: a probe awaits its answer")
        # Keys typed as a user types them, to the active window: the window
        # manager's Alt+F4 closes the window as its close button does. A key
        # that reached no window (the focus still on its way) is typed again.
        code = None
        for _ in range(3):
            xdotool("windowactivate", "--sync", window)
            xdotool("key", "Escape" if way == "Esc" else "alt+F4")
            try:
                code = running.process.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                if xdotool("search", "--onlyvisible", "--name", "Quorvex"):
                    continue
            # The window is gone: the key reached it, and the program must end now.
            try:
                code = running.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                code = None
            break
        check(code == 0, f"{name}: the program ends with exit code 0 (got {code})")
        data = log_lines(log_path)
        check(is_whole(data) and data.count(b"\r\n") == 1, f"{name}: the log file holds its one line, whole")
    finally:
        if running.process.poll() is None:
            running.process.kill()
        server.close()


def main(folder):
    exe, wine = sys.argv[1], sys.argv[2:]
    program = os.path.join(folder, "QuorvexPing.exe")
    shutil.copy(exe, program)
    log_path = os.path.join(folder, "ping日志.log")
    server = HttpServer(ANSWER)
    server.start()

    running = Running(wine, program)
    try:
        window = main_window(running, "start-up")
        check(server.count() == 0, "the three start-up probes send nothing")
        check(log_lines(log_path) is None, "the start-up probes write no log file")

        screenshot("window.png")

        # A run started with the mouse, on the button at client point (344, 21).
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        check(wait_for(lambda: server.count() >= 5, 20), "a click on 开始 starts probing every 500 ms")
        screenshot("run.png")
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        settled = server.count()
        # A run that went on would bring a request every 500 ms.
        check(wait_quiet(server, log_path, 0.8, 10), "the stop ends the run")
        before = (server.count(), log_lines(log_path))
        time.sleep(1.5)
        check((server.count(), log_lines(log_path)) == before, "nothing arrives or is written after the stop")
        check(server.count() <= settled + 1, "at most the probe under way connects after the stop")

        data = log_lines(log_path) or b""
        lines = data.split(b"\r\n")
        check(lines[-1] == b"", "the file ends in CR LF")
        lines = lines[:-1]
        # A stop between showing a line and writing it leaves that one probe unwritten.
        check(server.count() - 1 <= len(lines) <= server.count(),
              f"one log line per probe ({len(lines)} lines, {server.count()} probes)")
        check(all(r == EXPECTED_REQUEST for r in server.received()), "every request is exactly the probe request")
        stamps = []
        for raw in lines:
            match = LINE.match(raw.decode("gbk"))
            check(bool(match), "line in code page 936: " + raw.decode("gbk", "replace"))
            if match:
                check(int(match.group(9)) == len(ANSWER), "the byte count is the first read's")
                y, mo, d, h, mi, s = (int(v or 0) for v in match.groups()[:6])
                stamps.append((y, mo, d, h, mi, s))
        check(stamps == sorted(stamps, reverse=True), "newest line first")

        # A second run from the keyboard: Tab to the button, Space presses it; Esc ends the program.
        xdotool("windowactivate", "--sync", window)
        xdotool("mousemove", "--window", window, "180", "300", "click", "1")  # into the log box
        xdotool("key", "--window", window, "Tab")
        xdotool("key", "--window", window, "space")
        count = server.count()
        check(wait_for(lambda: server.count() > count, 10), "Tab and Space start a run")
        xdotool("key", "--window", window, "space")

        # 停止 while an answer is awaited: the connection closes before the
        # answer goes out, 0.8 s after the request, and nothing is shown or written.
        check(wait_quiet(server, log_path, 0.8, 10), "Space on 停止 ends the run")
        server.delay = 0.8
        read, written = server.requests_read(), log_lines(log_path)
        xdotool("key", "--window", window, "space")
        check(wait_for(lambda: server.requests_read() > read, 10), "a run waits for a late answer")
        pressed = time.monotonic()
        xdotool("key", "--window", window, "space")
        check(wait_for(lambda: any(t > pressed for t in server.close_times()) or server.count() > read, 5),
              "the stop ends the probe")
        closed = [t - pressed for t in server.close_times() if t > pressed]
        check(bool(closed), "the stop closes the connection before its answer goes out" +
              (f" ({closed[0] * 1000:.0f} ms after the key)" if closed else ""))
        time.sleep(1)
        check(log_lines(log_path) == written, "the probe cut short is not written")
        check(server.requests_read() == read + 1, "and no probe follows it")
        server.delay = 0

        # A listener whose accept queue is full drops every SYN, so the next run's
        # worker stays blocked in its connect; Esc must end the program all the same.
        server.close()
        stuck = socket.socket()
        stuck.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        stuck.bind(("127.0.0.1", 80))
        stuck.listen(0)
        filler = socket.create_connection(("127.0.0.1", 80))
        xdotool("key", "--window", window, "space")
        check(wait_for(connecting_to_port_80, 10), "the run's connect waits on the full queue")
        # Typed to the active window: a synthetic key event sent to a window
        # that closes on it leaves Wine's key state behind for the next program.
        xdotool("windowactivate", "--sync", window)
        started = time.monotonic()
        xdotool("key", "Escape")
        # Only the stop ends that connect: a program that waited for it would never end.
        try:
            code = running.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            code = None
        elapsed = time.monotonic() - started
        check(code == 0, f"Esc during a run blocked in connect ends the program with exit code 0 "
              f"(got {code}, after {elapsed:.2f} s)")
        filler.close()
        stuck.close()
    finally:
        if running.process.poll() is None:
            running.process.kill()
        server.stopping = True

    for state in ("in a pause", "in a probe"):
        for way in ("Esc", "the window manager's close (close button, Alt+F4)"):
            try:
                close_case(program, wine, log_path, way, state)
            except Stop:
                pass


if __name__ == "__main__":
    folder = None
    try:
        folder = tempfile.mkdtemp(prefix="qv-e2e-", dir=os.path.dirname(sys.argv[1]))
        main(folder)
    except Stop:
        pass
    finally:
        if folder:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"{len(failures)} failure(s)")
    sys.exit(1 if failures else 0)
