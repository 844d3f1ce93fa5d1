#!/usr/bin/env python3
"""QuorvexReport --watch as a person runs it beside a log the program writes:
lines are put in front of a big log while the watch runs; the page, opened
from disk in headless Chromium with no flags, shows the newest probe within
two periods without a reload, nothing skipped, while the watching process
reads a small fraction of the log (its bytes read, from /proc); a log replaced
while watched is read whole once and said so; Ctrl+C ends the watch and
leaves the page a plain run makes, byte for byte.

Usage: report_watch_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox; nothing here reaches past the build folder.
"""
import calendar
import datetime
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from checks import check, finish, wait_for
from zoned_browser import chromium
from report_cli_test import log_of, report, windows
from week_logs import log_stamp

EVERY = 1
NEWEST = 1797465600


def failures(lines, newest):
    """Failed probes a second apart, newest first."""
    return "".join(f"{log_stamp(datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=newest - i))}   连接失败\r\n"
                   for i in range(lines)).encode("gbk")


def put_in_front(path, lines, newest, failed=False):
    """Lines put in front of the log, as the program inserts them."""
    with open(path, "rb") as f:
        old = f.read()
    with open(path + ".new", "wb") as f:
        f.write((failures if failed else log_of)(lines, newest) + old)
    os.replace(path + ".new", path)


def watch_processes():
    """The processes started for the watch (Wine's own for the exe among them)."""
    found = []
    for pid in os.listdir("/proc"):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                line = f.read()
        except OSError:
            continue
        if b"QuorvexReport.exe" in line and b"--watch" in line:
            found.append(pid)
    return found


def bytes_read(pids):
    """What each has read so far, of those still there."""
    read = {}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/io") as f:
                read[pid] = int(dict(line.split(": ") for line in f.read().splitlines())["rchar"])
        except (OSError, KeyError, ValueError):
            continue
    return read


def read_between(before, after):
    """The bytes read between two looks, by the processes there at both; None where none was."""
    both = set(before) & set(after)
    return sum(after[pid] - before[pid] for pid in both) if both else None


def clean_up(driver, processes, folders):
    """The browser closed, what the test started and still runs ended, its folders removed."""
    if driver:
        driver.quit()
    for process in processes:
        if process and process.poll() is None:
            process.kill()
            process.wait()
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)


def close_and_compare(watch, exe, wine, page, log):
    """Ctrl+C ends the watch, and the page it leaves is the one a plain run of the log makes."""
    watch.send_signal(signal.SIGINT)
    try:
        code = watch.wait(timeout=30)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, f"Ctrl+C ends the watch with exit code 0 ({code})")
    plain = os.path.join(os.path.dirname(page), "平.html")
    code, _, err = report(exe, wine, "--out", windows(plain), windows(log))
    check(code == 0, f"a plain run of the same log ({code}, {err!r})")
    with open(page, "rb") as a, open(plain, "rb") as b:
        left, right = a.read(), b.read()
    same = check(left == right, "the page the watch leaves is the one a plain run makes")
    if not same:
        at = next((i for i, (x, y) in enumerate(zip(left, right)) if x != y), min(len(left), len(right)))
        print(f"     they part at byte {at}: {left[max(0, at - 80):at + 80]!r} / {right[max(0, at - 80):at + 80]!r}")


def insert_in_place(path, line, step=1 << 20):
    """A line put in front of the log as the program puts it there: room made at the end, the bytes behind
    the head moved down a step at a time from the end, each step one write, then the line written."""
    with open(path, "r+b", buffering=0) as f:
        length = f.seek(0, os.SEEK_END)
        f.write(b"\0" * len(line))
        moved = length
        while moved > 0:
            count = min(moved, step)
            f.seek(moved - count)
            block = f.read(count)
            f.seek(moved - count + len(line))
            f.write(block)
            moved -= count
        f.seek(0)
        f.write(line)


# The page's width, the window's, and the charts'.
WIDTHS = ("var d = document.documentElement; return [d.scrollWidth, d.clientWidth,"
          " (window.reportCharts || []).map(function (u) { return u.width; })];")


def now_on_the_logs_clock():
    return int((datetime.datetime.now() - datetime.datetime(1970, 1, 1)).total_seconds())


def busy_and_stale_checks(exe, wine, folder, profile):
    """Two logs watched: one the program puts lines in front of while the machine is busy, every probe of
    which the page counts once the writer is still; one left alone ten minutes, said so until it grows."""
    now = now_on_the_logs_clock()
    a, b = (os.path.join(folder, name, "ping日志.log") for name in ("线路A", "线路B"))
    for log, lines, newest in ((a, 200000, now), (b, 3000, now - 600)):
        os.makedirs(os.path.dirname(log))
        with open(log, "wb") as f:
            f.write(log_of(lines, newest))
    page = os.path.join(folder, "两条.html")
    busy = watch = driver = None
    try:
        watch = subprocess.Popen([*wine, exe, "--watch", "--every", str(EVERY), "--no-open", "--out", windows(page),
                                  windows(a), windows(b)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        check(wait_for(lambda: os.path.exists(page + ".live.js"), 60), "the watch of two logs writes its page")
        driver = chromium(profile)
        driver.get(pathlib.Path(page).resolve().as_uri())
        row = "#order tr[data-line=\"%s\"]"

        def attribute(name, key):
            found = driver.find_elements("css selector", row % name)
            return found[0].get_attribute(key) if found else None
        stale = re.compile(r"线路B (10|11)分钟 没有新的探测")
        check(wait_for(lambda: stale.search(driver.title), 2 * EVERY + 3), f"the title names the stale log ({driver.title!r})")
        seconds = attribute("线路B", "data-stale-seconds")
        check(seconds is not None and 600 <= int(seconds) < 720 and attribute("线路A", "data-stale-seconds") is None,
              f"its row says how long it has not grown, the other's nothing ({seconds})")
        greyed = driver.execute_script("return Array.prototype.map.call(document.querySelectorAll('#legend .entry.stale'),"
                                       " function (e) { return e.dataset.line; })")
        check(greyed == ["线路B"], f"the legend greys it alone ({greyed})")

        # A column of spans, as one log stopped: the page as wide as the window, at 1280 px and once made
        # 1093 px wide, the charts following it.
        for width in (1280, 1093):
            driver.set_window_size(width, 900)
            check(wait_for(lambda: driver.execute_script(
                "var d = document.documentElement; return d.scrollWidth <= d.clientWidth && window.reportCharts.every("
                "function (u) { return u.width <= d.clientWidth - 40; });"), 5),
                  f"no sideways scroll while watching at {width} px: the page {driver.execute_script(WIDTHS)}")
        check(len(driver.find_elements("css selector", "#order th")) == 10 and
              all(cell.text for cell in driver.find_elements("css selector", "#order tr[data-line] td:last-child")),
              "the lines' spans are a column, every row of it filled")

        # The probes each update counts, as the page shows them.
        driver.execute_script("var take = window.QuorvexLive; window.counted = [];"
                              "window.QuorvexLive = function (p) { take(p); var r = document.querySelector("
                              "'#order tr[data-line=\"线路A\"]'); window.counted.push(r && r.getAttribute('data-probes')); };")
        busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(max(2, os.cpu_count() // 2))]
        written = 40
        for k in range(1, written + 1):
            insert_in_place(a, log_of(1, now + k))
            time.sleep(0.02 * (k % 5))
        for process in busy:
            process.kill()
            process.wait()
        busy = None
        # The update under way as the writer stopped may have met its last line going in; the one after
        # began once the writer was still, and so did every one that wrote the sidecar after it. The page
        # loads a sidecar only where its stamp changed: every one it takes from then on has every probe.
        rewrites = [os.stat(page + ".live.js").st_mtime_ns]

        def rewritten(times):
            try:
                stamp = os.stat(page + ".live.js").st_mtime_ns
            except OSError:
                return False
            if stamp != rewrites[-1]:
                rewrites.append(stamp)
            return len(rewrites) > times
        check(wait_for(lambda: rewritten(2), 6 * EVERY + 5), "the watch goes on writing the sidecar")
        whole = str(200000 + written)
        check(wait_for(lambda: attribute("线路A", "data-probes") == whole, 3 * EVERY + 3),
              f"every probe counted once the writer is still ({attribute('线路A', 'data-probes')}, {whole} in the log)")
        since = len(driver.execute_script("return window.counted"))
        check(wait_for(lambda: rewritten(4), 6 * EVERY + 5), "and the watch goes on")
        counted = driver.execute_script("return window.counted")[since:]
        check(all(c == whole for c in counted) and attribute("线路A", "data-probes") == whole,
              f"and at every update after ({counted})")

        # The stale log grows again: said so, and no longer stale.
        put_in_front(b, 5, now_on_the_logs_clock())
        check(wait_for(lambda: "线路B 又有新的探测" in driver.title, 2 * EVERY + 3), f"the title says it grew ({driver.title!r})")
        check(attribute("线路B", "data-stale-seconds") is None and not stale.search(driver.title), "and no longer stale")
        watch.send_signal(signal.SIGINT)
        watch.wait(timeout=30)
    finally:
        clean_up(driver, [watch, *(busy or [])], [])


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    folder = tempfile.mkdtemp(prefix="qv-report-watch-", dir=os.path.dirname(exe))
    profile = tempfile.mkdtemp(prefix="qv-watch-profile-", dir=os.path.dirname(exe))
    watch = None
    driver = None
    try:
        log = os.path.join(folder, "线路A", "ping日志.log")
        os.makedirs(os.path.dirname(log))
        with open(log, "wb") as f:
            f.write(log_of(200000, NEWEST))  # about 14 MiB
        size = os.path.getsize(log)
        page = os.path.join(folder, "看.html")
        err_path = os.path.join(folder, "err.txt")
        with open(err_path, "wb") as err:
            watch = subprocess.Popen([*wine, exe, "--watch", "--every", str(EVERY), "--no-open", "--out", windows(page),
                                      windows(log)], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=err)
        sidecar = page + ".live.js"
        check(wait_for(lambda: os.path.exists(sidecar), 60), "the watch writes its page and the sidecar beside it")

        driver = chromium(profile)
        driver.get(pathlib.Path(page).resolve().as_uri())
        newest = driver.execute_script("return document.documentElement.getAttribute('data-newest')")
        check(newest == "2026-12-17T00:00:00", f"the page holds the newest probe's time ({newest})")

        pids = watch_processes()
        before = bytes_read(pids)
        # A minute of new probes, and the page told within two periods without a reload.
        driver.execute_script("window.notReloaded = true;")
        put_in_front(log, 60, NEWEST + 60)
        put_at = time.monotonic()
        shown = wait_for(lambda: driver.execute_script(
            "return document.documentElement.getAttribute('data-newest')") == "2026-12-17T00:01:00", 2 * EVERY + 2)
        check(shown, f"the open page shows the new probes within two periods ({time.monotonic() - put_at:.1f} s)")
        check(driver.execute_script("return window.notReloaded === true"), "the page was not reloaded")
        order = driver.find_element("css selector", "#order tr[data-line]")
        check(order.get_attribute("data-probes") == "200060" and order.get_attribute("data-skipped") == "0",
              f"the order row counts every probe and skips none ({order.get_attribute('data-probes')}, "
              f"{order.get_attribute('data-skipped')})")
        note = driver.find_element("id", "live").text
        check("实时更新" in note and "图表无法" not in note, f"the page says it is live, its charts too ({note!r})")
        # The whole period was shown: the charts follow it to the new newest probe.
        shown_to = driver.execute_script("return window.reportCharts[0].scales.x.max")
        check(shown_to >= calendar.timegm((2026, 12, 17, 0, 1, 0)), f"the charts reach the new probes ({shown_to})")

        # An outage under way, then the recovery: said on the page, in its title and on the console.
        put_in_front(log, 40, NEWEST + 100, failed=True)
        down = "线路A 断线 40秒（0时1分起至今）"  # from the oldest failure to the newest probe, as the outage list counts
        check(wait_for(lambda: down in driver.title, 2 * EVERY + 2), f"the title says the outage ({driver.title!r})")
        check(down in driver.find_element("id", "live").text, "the page says it")
        under_way = driver.find_elements("css selector", "#outages tr[data-ongoing]")
        check(len(under_way) == 1 and "至今" in under_way[0].text,
              f"the outage list has it under way, to 至今 ({[r.text for r in under_way]})")
        # The rules' fold, opened by the reader, stays open as the findings are replaced.
        driver.execute_script("document.querySelector('#findings details').open = true;")
        put_in_front(log, 5, NEWEST + 105)
        up = "线路A 恢复，断线 40秒（0时1分起）"  # as long as it was last seen down
        check(wait_for(lambda: up in driver.title, 2 * EVERY + 2), f"the title says the recovery ({driver.title!r})")
        check(not driver.find_elements("css selector", "#outages tr[data-ongoing]") and "至今" not in driver.title,
              "and the outage is over, in the list and the title")
        check(driver.execute_script("var d = document.querySelector('#findings details'); return d !== null && d.open;"),
              "the rules' fold the reader opened is open still")
        check(wait_for(lambda: down.encode("gbk") in open(err_path, "rb").read() and
                       up.encode("gbk") in open(err_path, "rb").read(), 3), "the console's status says both")
        time.sleep(3 * EVERY)
        read = read_between(before, bytes_read(pids))
        check(read is not None and read < size // 4,
              f"the watch read {read} bytes meanwhile, a small fraction of the log's {size}")

        # The log replaced by another: read whole once, and said so.
        with open(log + ".new", "wb") as f:
            f.write(log_of(3000, NEWEST + 86400))
        os.replace(log + ".new", log)
        said = wait_for(lambda: "重新读取整个日志".encode("gbk") in open(err_path, "rb").read(), 4 * EVERY + 5)
        check(said, "a replaced log is read whole once and said so")
        check(wait_for(lambda: driver.execute_script(
            "return document.documentElement.getAttribute('data-newest')") == "2026-12-18T00:00:00", 2 * EVERY + 3),
              "the page shows the replacing log")
        check(open(err_path, "rb").read().count("重新读取整个日志".encode("gbk")) == 1, "said once")

        # A page that cannot be written is said with the reason, and written again once it can be.
        blocker = page + ".part"
        os.mkdir(blocker)
        blocked = wait_for(lambda: "无法写入报告".encode("gbk") in open(err_path, "rb").read(), 3 * EVERY + 3)
        check(blocked and watch.poll() is None, "a page that cannot be written is said, and the watch goes on")
        os.rmdir(blocker)
        put_in_front(log, 1, NEWEST + 86401)
        check(wait_for(lambda: driver.execute_script(
            "return document.documentElement.getAttribute('data-newest')") == "2026-12-18T00:00:01", 2 * EVERY + 3),
              "and the page is written again once it can be")

        # A log that vanishes is said with the system's reason, and the watch goes on once it is back.
        os.rename(log, log + ".away")
        gone = wait_for(lambda: "无法打开日志".encode("gbk") in open(err_path, "rb").read(), 3 * EVERY + 3)
        check(gone and watch.poll() is None, "a log that vanished is said, and the watch goes on")
        os.rename(log + ".away", log)

        # Ctrl+C: the page a plain run makes, byte for byte; the sidecar gone.
        put_in_front(log, 4, NEWEST + 86405)
        check(wait_for(lambda: driver.execute_script(
            "return document.documentElement.getAttribute('data-newest')") == "2026-12-18T00:00:05", 2 * EVERY + 3),
              "the page shows the lines put in front of the replacing log")
        # Lines the last period has not seen yet: the closing page has them too.
        put_in_front(log, 3, NEWEST + 86408)
        close_and_compare(watch, exe, wine, page, log)
        check(not os.path.exists(sidecar), "the sidecar is gone")
        time.sleep(EVERY + 1)
        note = driver.find_element("id", "live").text
        check("已停止" in note, f"the open page says the watch ended and keeps what it has ({note!r})")
        driver.quit()
        driver = None
        busy_and_stale_checks(exe, wine, os.path.join(folder, "two"), profile)
    finally:
        clean_up(driver, [watch], [folder, profile])
    finish()


if __name__ == "__main__":
    main()
