#!/usr/bin/env python3
"""QuorvexReport --watch as a person runs it beside a log the program writes:
lines are put in front of a big log while the watch runs; the page, opened
from disk in headless Chromium with no flags, shows the newest probe without
a reload, nothing skipped, while the watching process reads a small fraction
of the log (its bytes read, from /proc); an outage is said while it lasts and
its recovery after; a log replaced while watched is read whole once and said
so; the page and its sidecar are only ever renamed into place, whole, never
written where an open page may load them; Ctrl+C ends the watch and leaves
the page a plain run makes, byte for byte.

Each step waits for the state its lines must bring (the page's newest probe,
its title, the console's words), for as long as SHOWN: an update comes within
a period or two on an idle machine, and a loaded one may stretch that many
times over, so no check here bounds the watch in seconds. An outage stays
under way, its recovery unwritten, until the page has shown it.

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
from folder_events import FolderEvents
from zoned_browser import chromium
from report_cli_test import log_of, report, windows
from week_logs import log_stamp

EVERY = 1
NEWEST = 1797465600
# How long a state the inserted lines must bring may take to come: far past any load, never reached by a
# watch that works; a watch that never brings it fails here.
SHOWN = 60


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


def newest_shown(driver):
    return driver.execute_script("return document.documentElement.getAttribute('data-newest')") or ""


def console_says(err_path, *words):
    """The watch's console output holds every one of the words."""
    with open(err_path, "rb") as f:
        said = f.read()
    return all(w.encode("gbk") in said for w in words)


def watch_processes(folder):
    """The processes started for the watch of a log in folder (Wine's own for the exe among them), and
    not those of another test's watch running beside this one."""
    own = os.path.basename(folder).encode()
    found = []
    for pid in os.listdir("/proc"):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                line = f.read()
        except OSError:
            continue
        if b"QuorvexReport.exe" in line and b"--watch" in line and own in line:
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


def check_read_little(read, updates, size):
    """The watch read less than half the log an update: a watch that read it whole each time would read
    at least its size an update, twice the bound; one that reads the new head (and Wine's own traffic)
    reads a twentieth of it or less. Counted an update, the bound holds however many updates a loaded
    machine fits in."""
    check(read is not None and updates > 0 and read < updates * size // 2,
          f"the watch read {read} bytes over {updates} updates, under half the log's {size} each")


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
        code = watch.wait(timeout=SHOWN)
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
        check(wait_for(lambda: os.path.exists(page + ".live.js"), SHOWN), "the watch of two logs writes its page")
        driver = chromium(profile)
        driver.get(pathlib.Path(page).resolve().as_uri())
        row = "#order tr[data-line=\"%s\"]"

        def attribute(name, key):
            # Found and read in one step: an update may replace the row between two calls of the driver.
            return driver.execute_script("var r = document.querySelector(arguments[0]);"
                                         " return r ? r.getAttribute(arguments[1]) : null;", row % name, key)
        stale = re.compile(r"线路B (10|11)分钟 没有新的探测")
        check(wait_for(lambda: stale.search(driver.title), SHOWN), f"the title names the stale log ({driver.title!r})")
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
                "function (u) { return u.width <= d.clientWidth - 40; });"), SHOWN),
                  f"no sideways scroll while watching at {width} px: the page {driver.execute_script(WIDTHS)}")
        check(driver.execute_script("var cells = document.querySelectorAll('#order tr[data-line] td:last-child');"
                                    " return document.querySelectorAll('#order th').length === 10 && cells.length > 0 &&"
                                    " Array.prototype.every.call(cells, function (c) { return c.textContent.trim() !== ''; });"),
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
        check(wait_for(lambda: rewritten(2), SHOWN), "the watch goes on writing the sidecar")
        whole = str(200000 + written)
        check(wait_for(lambda: attribute("线路A", "data-probes") == whole, SHOWN),
              f"every probe counted once the writer is still ({attribute('线路A', 'data-probes')}, {whole} in the log)")
        since = len(driver.execute_script("return window.counted"))
        check(wait_for(lambda: rewritten(4), SHOWN), "and the watch goes on")
        counted = driver.execute_script("return window.counted")[since:]
        check(all(c == whole for c in counted) and attribute("线路A", "data-probes") == whole,
              f"and at every update after ({counted})")

        # The stale log grows again: said so, and no longer stale.
        put_in_front(b, 5, now_on_the_logs_clock())
        check(wait_for(lambda: "线路B 又有新的探测" in driver.title, SHOWN), f"the title says it grew ({driver.title!r})")
        check(attribute("线路B", "data-stale-seconds") is None and not stale.search(driver.title), "and no longer stale")
        watch.send_signal(signal.SIGINT)
        watch.wait(timeout=SHOWN)
    finally:
        clean_up(driver, [watch, *(busy or [])], [])


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    folder = tempfile.mkdtemp(prefix="qv-report-watch-", dir=os.path.dirname(exe))
    profile = tempfile.mkdtemp(prefix="qv-watch-profile-", dir=os.path.dirname(exe))
    watch = None
    driver = None
    events = FolderEvents(folder)
    events.start()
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
        check(wait_for(lambda: os.path.exists(sidecar), SHOWN), "the watch writes its page and the sidecar beside it")

        driver = chromium(profile)
        driver.get(pathlib.Path(page).resolve().as_uri())
        newest = newest_shown(driver)
        check(newest == "2026-12-17T00:00:00", f"the page holds the newest probe's time ({newest})")

        pids = watch_processes(folder)
        before = bytes_read(pids)
        first_update = events.counts(os.path.basename(sidecar))[1]
        # A minute of new probes, and the open page told without a reload.
        driver.execute_script("window.notReloaded = true;")
        put_in_front(log, 60, NEWEST + 60)
        put_at = time.monotonic()
        shown = wait_for(lambda: newest_shown(driver) == "2026-12-17T00:01:00", SHOWN)
        check(shown, f"the open page shows the new probes ({time.monotonic() - put_at:.1f} s after they were put in)")
        check(driver.execute_script("return window.notReloaded === true"), "the page was not reloaded")
        counts = driver.execute_script("var r = document.querySelector('#order tr[data-line]');"
                                       " return [r.getAttribute('data-probes'), r.getAttribute('data-skipped')];")
        check(counts == ["200060", "0"], f"the order row counts every probe and skips none ({counts})")
        note = driver.find_element("id", "live").text
        check("实时更新" in note and "图表无法" not in note, f"the page says it is live, its charts too ({note!r})")
        # The whole period was shown: the charts follow it to the new newest probe.
        new_end = calendar.timegm((2026, 12, 17, 0, 1, 0))
        check(wait_for(lambda: driver.execute_script("return window.reportCharts[0].scales.x.max") >= new_end, SHOWN),
              f"the charts reach the new probes ({driver.execute_script('return window.reportCharts[0].scales.x.max')})")

        # An outage under way, held so until the page has shown it; then the recovery: said on the page, in
        # its title and on the console.
        put_in_front(log, 40, NEWEST + 100, failed=True)
        down = "线路A 断线 40秒（0时1分起至今）"  # from the oldest failure to the newest probe, as the outage list counts
        check(wait_for(lambda: down in driver.title and down in driver.find_element("id", "live").text, SHOWN),
              f"the title says the outage, and the page ({driver.title!r})")
        under_way = driver.execute_script("return Array.prototype.map.call("
                                          "document.querySelectorAll('#outages tr[data-ongoing]'), function (r) { return r.textContent; });")
        check(len(under_way) == 1 and "至今" in under_way[0], f"the outage list has it under way, to 至今 ({under_way})")
        # The rules' fold, opened by the reader, stays open as the findings are replaced.
        driver.execute_script("document.querySelector('#findings details').open = true;")
        put_in_front(log, 5, NEWEST + 105)
        up = "线路A 恢复，断线 40秒（0时1分起）"  # as long as it was last seen down
        check(wait_for(lambda: up in driver.title, SHOWN), f"the title says the recovery ({driver.title!r})")
        check(not driver.find_elements("css selector", "#outages tr[data-ongoing]") and "至今" not in driver.title,
              "and the outage is over, in the list and the title")
        check(driver.execute_script("var d = document.querySelector('#findings details'); return d !== null && d.open;"),
              "the rules' fold the reader opened is open still")
        check(wait_for(lambda: console_says(err_path, down, up), SHOWN), "the console's status says both")
        # A few more updates of the log as it stands, their reads counted too.
        updates = events.counts(os.path.basename(sidecar))[1]
        check(wait_for(lambda: events.counts(os.path.basename(sidecar))[1] >= updates + 3, SHOWN),
              "the watch goes on updating the page")
        read = read_between(before, bytes_read(pids))
        check_read_little(read, events.counts(os.path.basename(sidecar))[1] - first_update, size)

        # The log replaced by another: read whole once, and said so.
        with open(log + ".new", "wb") as f:
            f.write(log_of(3000, NEWEST + 86400))
        os.replace(log + ".new", log)
        check(wait_for(lambda: console_says(err_path, "重新读取整个日志"), SHOWN), "a replaced log is read whole once and said so")
        check(wait_for(lambda: newest_shown(driver) == "2026-12-18T00:00:00", SHOWN), "the page shows the replacing log")
        check(open(err_path, "rb").read().count("重新读取整个日志".encode("gbk")) == 1, "said once")

        # A page that cannot be written is said with the reason, and written again once it can be.
        blocker = page + ".part"
        os.mkdir(blocker)
        blocked = wait_for(lambda: console_says(err_path, "无法写入报告"), SHOWN)
        check(blocked and watch.poll() is None, "a page that cannot be written is said, and the watch goes on")
        os.rmdir(blocker)
        put_in_front(log, 1, NEWEST + 86401)
        check(wait_for(lambda: newest_shown(driver) == "2026-12-18T00:00:01", SHOWN),
              "and the page is written again once it can be")

        # A log that vanishes is said with the system's reason, and the watch goes on once it is back.
        os.rename(log, log + ".away")
        gone = wait_for(lambda: console_says(err_path, "无法打开日志"), SHOWN)
        check(gone and watch.poll() is None, "a log that vanished is said, and the watch goes on")
        os.rename(log + ".away", log)

        # Ctrl+C: the page a plain run makes, byte for byte; the sidecar gone.
        put_in_front(log, 4, NEWEST + 86405)
        check(wait_for(lambda: newest_shown(driver) == "2026-12-18T00:00:05", SHOWN),
              "the page shows the lines put in front of the replacing log")
        # Lines the last period has not seen yet: the closing page has them too.
        put_in_front(log, 3, NEWEST + 86408)
        close_and_compare(watch, exe, wine, page, log)
        check(not os.path.exists(sidecar), "the sidecar is gone")
        check(wait_for(lambda: "已停止" in driver.find_element("id", "live").text, SHOWN),
              f"the open page says the watch ended and keeps what it has ({driver.find_element('id', 'live').text!r})")
        # Every file the watch put in place (the page, its sidecar and the sidecar's stamp) was made whole
        # under another name and renamed onto its own: an open page that loads one, or a reload, never
        # meets one half written.
        for name in sorted(events.renamed_onto() | {os.path.basename(page), os.path.basename(sidecar)}):
            writes, moves = events.counts(name)
            check(writes == 0 and not events.overflowed,
                  f"{name} is only ever renamed into place, whole ({moves} times), never written where it stands "
                  f"({writes} writes{', events lost' if events.overflowed else ''})")
        for name in (os.path.basename(page), os.path.basename(sidecar)):
            check(events.counts(name)[1] >= 10, f"{name} was put in place at every update ({events.counts(name)[1]} times)")
        driver.quit()
        driver = None
        busy_and_stale_checks(exe, wine, os.path.join(folder, "two"), profile)
    finally:
        events.stop()
        clean_up(driver, [watch], [folder, profile])
    finish()


if __name__ == "__main__":
    main()
