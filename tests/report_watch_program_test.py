#!/usr/bin/env python3
"""QuorvexReport --watch beside the real program: QuorvexPing.exe under Wine
probes a loopback server at interval 0, putting line after line in front of a
log of several MiB, while the watch runs with its page open in headless
Chromium from disk (no flags). The page shows the program's new probes again
and again without a reload, skipping none, and the watching processes read a
small fraction of the log meanwhile (their bytes read, from /proc). Once the
program stops, Ctrl+C leaves the page a plain run makes, byte for byte. Each
step waits for the state it must bring, for as long as SHOWN: no check bounds
the watch or the program in seconds.

Usage: report_watch_program_test.py PING-EXE REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only, www.baidu.com is 127.0.0.1, a
private Xvfb display with a window manager).
"""
import datetime
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

from checks import check, finish, wait_for
from e2e_test import ANSWER, Running, main_window, xdotool
from loopback_http import HttpServer
from zoned_browser import chromium
from report_cli_test import log_of, windows
from folder_events import FolderEvents
from report_watch_test import (SHOWN, bytes_read, check_read_little, clean_up, close_and_compare, newest_shown,
                               read_between, watch_processes)

EVERY = 1


def main():
    ping, exe, wine = sys.argv[1], sys.argv[2], sys.argv[3:]
    folder = tempfile.mkdtemp(prefix="qv-watch-program-", dir=os.path.dirname(exe))
    profile = tempfile.mkdtemp(prefix="qv-watch-profile-", dir=os.path.dirname(exe))
    server = HttpServer(ANSWER)
    server.start()
    running = watch = driver = None
    events = FolderEvents(folder)
    events.start()
    try:
        program = os.path.join(folder, "QuorvexPing.exe")
        shutil.copy(ping, program)
        log = os.path.join(folder, "ping日志.log")
        # A day of lines up to a minute ago, on the clock the program stamps its lines by.
        now = (datetime.datetime.now() - datetime.datetime(1970, 1, 1)).total_seconds()
        with open(log, "wb") as f:
            f.write(log_of(86400, int(now) - 60))
        size = os.path.getsize(log)

        running = Running(wine, program)
        window = main_window(running, "the program")
        xdotool("windowactivate", "--sync", window)
        # 间隔 at client point (288, 22): 0, then 开始 at (344, 21).
        xdotool("mousemove", "--window", window, "288", "22", "click", "1")
        xdotool("key", "--window", window, "End", *["BackSpace"] * 8)
        xdotool("type", "--window", window, "0")
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        check(wait_for(lambda: os.path.getsize(log) > size + 200, SHOWN), "the program puts lines in front of the log")

        page = os.path.join(folder, "看.html")
        err_path = os.path.join(folder, "watch-err.txt")
        with open(err_path, "wb") as err:
            watch = subprocess.Popen([*wine, exe, "--watch", "--every", str(EVERY), "--no-open", "--out",
                                      windows(page), windows(log)], stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=err)
        check(wait_for(lambda: os.path.exists(page + ".live.js"), SHOWN), "the watch writes its page and sidecar")
        driver = chromium(profile)
        driver.get(pathlib.Path(page).resolve().as_uri())
        driver.execute_script("window.notReloaded = true;")
        pids = watch_processes(folder)
        before = bytes_read(pids)
        sidecar = os.path.basename(page) + ".live.js"
        first_update = events.counts(sidecar)[1]
        first = newest_shown(driver)
        check(first != "", f"the page holds the newest probe's time ({first})")
        # The program goes on: newer probes are shown, again and again.
        seen = [first]
        for _ in range(4):
            check(wait_for(lambda: newest_shown(driver) > seen[-1], SHOWN), f"a newer probe shown (after {seen[-1]})")
            seen.append(newest_shown(driver))
        check(driver.execute_script("return window.notReloaded === true"), "the page was not reloaded")
        # Found and read in one step: an update may replace the row between two calls of the driver.
        skipped = driver.execute_script("return document.querySelector('#order tr[data-line]').getAttribute('data-skipped');")
        check(skipped == "0", f"nothing skipped ({skipped})")
        check_read_little(read_between(before, bytes_read(pids)), events.counts(sidecar)[1] - first_update, size)

        # The program stopped, then the watch: the page a plain run makes.
        xdotool("windowactivate", "--sync", window)
        xdotool("mousemove", "--window", window, "344", "21", "click", "1")
        steady = [os.path.getsize(log), time.monotonic()]

        def quiet():
            grown = os.path.getsize(log)
            if grown != steady[0]:
                steady[:] = [grown, time.monotonic()]
            return time.monotonic() - steady[1] > 1.0
        check(wait_for(quiet, SHOWN), "the program stops writing")
        # Esc pressed as a person presses it: a key sent to the window alone ends the program before its
        # release, and Wine, never told of that, holds Esc down for whatever window comes next.
        xdotool("windowactivate", "--sync", window)
        xdotool("key", "Escape")
        check(wait_for(lambda: running.process.poll() is not None, SHOWN), "Esc ends the program")
        close_and_compare(watch, exe, wine, page, log)
    finally:
        events.stop()
        server.close()
        clean_up(driver, [watch, running.process if running else None], [folder, profile])
    finish()


if __name__ == "__main__":
    main()
