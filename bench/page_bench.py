#!/usr/bin/python3
"""The report's page in headless Chromium through WebDriver, as a person
opens and zooms it: its size, the time from asking for it to its charts
drawn, the time of a zoom step (a tenth of the span shown, then back to
the whole period, each to its next frame drawn), and of a click on an
hour's cell of the grids (which zooms the charts to that hour and brings
them into view), then back to the whole period from there, medians of five
steps each, and what the page said on its console (nothing, where it works).

Where a watch's sidecar and its stamp stand beside a page (as report_bench
--update --keep leaves them), a second row says what an update costs the
open page's main thread (Chromium's own count of its tasks' time), medians
(of five, of seven for a change) with their spread: a period in which
nothing came in (the stamp loaded and found the same; the median of a
second's time over eleven), one that brought the
whole sidecar (loaded and taken, tables, findings and charts), and one that
brought the change from the page before the update to it, with the first
screen in view, the charts or the grids (what is out of view is drawn once
it comes into view); and beside them the floor: a page of nothing that runs
an empty timer each second, and one that loads an empty script each second.

Usage: page_bench.py LABEL PAGE [LABEL PAGE...]   prints a table row for each.
Runs inside the sandbox, like the tests; the page reaches for nothing outside.
"""
import os
import pathlib
import re
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

STEP = """
var done = arguments[arguments.length - 1], u = window.reportCharts[1], x = u.scales.x;
var min = arguments[0] ? x.min + 0.45 * (x.max - x.min) : null, max = arguments[0] ? x.min + 0.55 * (x.max - x.min) : null;
var start = performance.now();
if (arguments[0]) u.setScale("x", {min: min, max: max}); else document.getElementById("whole").click();
requestAnimationFrame(function () { setTimeout(function () { done(performance.now() - start); }, 0); });
"""
# The same with an hour's cell of the grids, a different one each time, for the zoom in.
HOUR = STEP.replace("u.setScale(\"x\", {min: min, max: max})", """(function () {
  var cells = document.querySelectorAll("#grids .cell:not(.none)");
  cells[Math.floor(cells.length * (0.3 + 0.1 * Math.random()))].click();
})()""")


# Counts the sidecars the page takes, and tells a waiter once the next one is taken and drawn.
COUNT_TAKEN = """
var take = window.QuorvexLive; window.taken = 0;
window.QuorvexLive = function (p) {
  take(p);
  window.taken++;
  var told = window.whenTaken;
  window.whenTaken = null;
  if (told) requestAnimationFrame(function () { setTimeout(told, 0); });
};
"""
# Waits for that on the page's side: a wait that asked the page every few milliseconds would be timed too.
WHEN_TAKEN = """
window.takenDrawn = false;
window.whenTaken = function () { window.takenDrawn = true; if (window.takenWaiter) window.takenWaiter(); };
"""
TAKEN_DRAWN = "var done = arguments[0]; if (window.takenDrawn) done(); else window.takenWaiter = done;"


def task_seconds(driver):
    metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def wait(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError("the page did not take its sidecar")
        time.sleep(0.05)


def stamp_in(sidecar):
    """The stamp a whole sidecar carries at its end."""
    with open(sidecar, encoding="utf-8") as f:
        return re.search(r'"stamp":"([0-9a-f]{16})"\}\);\s*$', f.read()).group(1)


def put(path, text):
    """A file put in place whole, as the watch puts its own."""
    with open(path + ".bench", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".bench", path)


def taken_ms(driver, stamp_file, stamp_script):
    """The page's main-thread time from a stamp put in place to the sidecar it names taken and drawn."""
    driver.execute_script(WHEN_TAKEN)
    before = task_seconds(driver)
    put(stamp_file, stamp_script)
    driver.execute_async_script(TAKEN_DRAWN)
    return (task_seconds(driver) - before) * 1000


# The floor a watched page stands on: a page of nothing that every second runs an empty timer, or
# loads a script of nothing from beside it, as the page loads its stamp.
FLOOR = """<!DOCTYPE html><meta charset="utf-8"><title>floor</title><script>
var loads = 0;
setInterval(function () {
  if (!%s) return;
  var script = document.createElement("script");
  script.src = "floor.js?" + (++loads);
  script.onload = function () { script.remove(); };
  document.head.appendChild(script);
}, 1000);
</script>"""


def idle_ms(driver, periods=11):
    """The main thread's time a period of a second, the median of a second's time over some: what the
    page's opening, or the leaving of the page before it, leaves to do (a collection of the garbage)
    falls in one second or two, not in every period."""
    time.sleep(2)
    seen = [task_seconds(driver)]
    for _ in range(periods):
        time.sleep(1.0)
        seen.append(task_seconds(driver))
    return statistics.median(b - a for a, b in zip(seen, seen[1:])) * 1000


def floor_figures(driver):
    """What an empty timer costs a period, and what loading an empty script from disk does: in a browser
    that has opened no big page yet, whose leaving would be counted too."""
    folder = tempfile.mkdtemp(prefix="qv-page-floor-")
    try:
        put(os.path.join(folder, "floor.js"), "")
        said = []
        for name, loading in (("timer", "false"), ("script", "true")):
            put(os.path.join(folder, name + ".html"), FLOOR % loading)
            driver.get(pathlib.Path(folder, name + ".html").as_uri())
            driver.execute_cdp_cmd("Performance.enable", {})
            said.append(idle_ms(driver))
    finally:
        shutil.rmtree(folder)
    return said


def spread(ms):
    return f"{statistics.median(ms):.1f} ms ({min(ms):.1f} to {max(ms):.1f})"


def live_row(driver, label, page):
    """What a period costs the page's main thread: with nothing new, with the whole sidecar to take, and
    with the change from the sidecar before the update (PAGE.live.base.js), the first screen in view, the
    charts or the grids."""
    stamp, whole, base = page + ".live.stamp.js", page + ".live.js", page + ".live.base.js"
    driver.get(pathlib.Path(page).resolve().as_uri())
    driver.execute_script(COUNT_TAKEN)
    driver.execute_cdp_cmd("Performance.enable", {})
    wait(lambda: driver.execute_script("return window.taken") >= 1, 30)
    idle = idle_ms(driver)  # the page's own periods of a second, nothing changing
    with open(stamp, encoding="utf-8") as f:
        kept = f.read()
    with open(whole, encoding="utf-8") as f:
        now = f.read()
    with open(base, encoding="utf-8") as f:
        then = f.read()
    was, new = stamp_in(base), stamp_in(whole)
    changes = {}
    try:
        # A stamp not shown yet: the page loads the whole sidecar and takes it.
        wholes = [taken_ms(driver, stamp, f'window.QuorvexLiveStamp("bench-{k}");\n') for k in range(5)]
        for place in ("h1", "#charts", "#grids"):
            driver.execute_script(f"document.querySelector('{place}').scrollIntoView();")
            changes[place] = []
            for _ in range(7):
                # The page as it stood before the update, taken whole and untimed; then the update's change.
                put(whole, then)
                taken_ms(driver, stamp, f'window.QuorvexLiveStamp("{was}");\n')
                # A watched page takes a change a period after the last; the whole one leaves megabytes to
                # collect, which a page that takes changes does not.
                time.sleep(2)
                put(whole, now)
                changes[place].append(taken_ms(driver, stamp, f'window.QuorvexLiveStamp("{new}","{was}");\n'))
    finally:
        put(whole, now)
        put(stamp, kept)
    sidecar = os.path.getsize(whole) / 1048576
    change = os.path.getsize(page + ".live.delta.js") / 1024
    print(f"| {label}, watched | sidecar {sidecar:.1f} MiB, change {change:.0f} KiB | nothing new: {idle:.1f} ms |"
          f" whole: {spread(wholes)} | change, first screen: {spread(changes['h1'])} |"
          f" charts in view: {spread(changes['#charts'])} | grids in view: {spread(changes['#grids'])} |")


def main():
    pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="qv-page-bench-")
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1300,1200", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(60)
    watched = [(label, page) for label, page in pairs if os.path.exists(page + ".live.stamp.js")]
    try:
        floor = floor_figures(driver) if watched else None
        for label, page in pairs:
            start = time.perf_counter()
            driver.get(pathlib.Path(page).resolve().as_uri())
            drawn = driver.execute_async_script(
                "var done = arguments[0]; requestAnimationFrame(function () { done(!!window.reportCharts); });")
            load = time.perf_counter() - start
            steps = [driver.execute_async_script(STEP, i % 2 == 0) for i in range(10)]
            zoom_in, zoom_out = statistics.median(steps[0::2]), statistics.median(steps[1::2])
            hours = [driver.execute_async_script(HOUR, i % 2 == 0) for i in range(10)]
            hour_in, hour_out = statistics.median(hours[0::2]), statistics.median(hours[1::2])
            # The browser's own pages may speak too; only the report's words count.
            said = [e for e in driver.get_log("browser") if not e["message"].startswith("chrome")]
            print(f"| {label} | {os.path.getsize(page) / 1048576:.1f} MiB | {load:.2f} s | {zoom_in:.0f} ms | {zoom_out:.0f} ms |"
                  f" {hour_in:.0f} ms | {hour_out:.0f} ms | {len(said)} |" + ("" if drawn else " (no charts)"))
        for label, page in watched:
            live_row(driver, label, page)
        if floor:
            print(f"| the floor, a page of nothing | | an empty timer: {floor[0]:.1f} ms |"
                  f" an empty script loaded: {floor[1]:.1f} ms | | | |")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
