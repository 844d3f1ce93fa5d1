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
open page's main thread (Chromium's own count of its tasks' time): a period
in which nothing came in (the stamp loaded and found the same), and one that
brought new data (the sidecar loaded and taken, tables, findings and charts).

Usage: page_bench.py LABEL PAGE [LABEL PAGE...]   prints a table row for each.
Runs inside the sandbox, like the tests; the page reaches for nothing outside.
"""
import os
import pathlib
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


# Counts the sidecars the page takes.
COUNT_TAKEN = """
var take = window.QuorvexLive; window.taken = 0;
window.QuorvexLive = function (p) { take(p); window.taken++; };
"""


def task_seconds(driver):
    metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def wait(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError("the page did not take its sidecar")
        time.sleep(0.05)


def live_row(driver, label, page):
    """What a period costs the page's main thread, with nothing new and with a sidecar to take."""
    stamp = page + ".live.stamp.js"
    driver.get(pathlib.Path(page).resolve().as_uri())
    driver.execute_script(COUNT_TAKEN)
    driver.execute_cdp_cmd("Performance.enable", {})
    wait(lambda: driver.execute_script("return window.taken") >= 1, 30)
    periods = 5
    before = task_seconds(driver)
    time.sleep(periods * 1.0)  # the page's own periods of a second, nothing changing
    idle = (task_seconds(driver) - before) / periods * 1000
    with open(stamp, encoding="utf-8") as f:
        kept = f.read()
    taken = []
    try:
        for k in range(5):
            # A stamp not shown yet: the page loads the sidecar and takes it, as it takes new probes.
            with open(stamp, "w", encoding="utf-8") as f:
                f.write(f'window.QuorvexLiveStamp("bench-{k}");\n')
            count = driver.execute_script("return window.taken")
            before = task_seconds(driver)
            wait(lambda: driver.execute_script("return window.taken") > count, 30)
            driver.execute_async_script("var done = arguments[0]; requestAnimationFrame(function () { setTimeout(done, 0); });")
            taken.append((task_seconds(driver) - before) * 1000)
    finally:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(kept)
    sidecar = os.path.getsize(page + ".live.js") / 1048576
    print(f"| {label}, watched | sidecar {sidecar:.1f} MiB | a period of nothing new: {idle:.1f} ms |"
          f" a sidecar taken: {statistics.median(taken):.0f} ms (median of 5, {min(taken):.0f} to {max(taken):.0f}) |")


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
    try:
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
        for label, page in pairs:
            if os.path.exists(page + ".live.stamp.js"):
                live_row(driver, label, page)
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
