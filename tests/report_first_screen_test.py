#!/usr/bin/env python3
"""The report's first screen and its outages in a real browser: the built
QuorvexReport.exe makes one page of eight week-long lines with outages
planted (single-line ones of 3 minutes to 3 hours, one all lines shared,
scattered single failures, one line that never fails), and headless
Chromium reads it as a person does: every planted outage is a row of the
outage table at its start and length, the shared one the only stretch all
lines failed together and the only rows marked shared; the order, the worst
outage and the shared stretch are said within the first 650 px at 1280x800;
the page never scrolls sideways at 1280 or 1093 px; the lines stand in the
order table's order in every table, in the findings and in the page's data.

Usage: report_first_screen_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only); the page reaches for nothing outside.
"""
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

from checks import check, finish
from report_browser_test import COLOURS
from week_logs import PLANTED, PLANTED_OUTAGES, SHARED_OUTAGE, write_planted
from zoned_browser import chromium
from selenium.webdriver.common.by import By




def iso(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S")


def rows_of(driver, table):
    """The lines of a table's rows, each line once, in the order they first stand."""
    lines = []
    for tr in driver.find_elements(By.CSS_SELECTOR, f"#{table} tr[data-line]"):
        if tr.get_attribute("data-line") not in lines:
            lines.append(tr.get_attribute("data-line"))
    return lines


def outage_checks(driver):
    rows = [{a: tr.get_attribute(a) for a in ("data-line", "data-from", "data-seconds", "data-step", "data-shared")}
            for tr in driver.find_elements(By.CSS_SELECTOR, "#outages tr[data-line]")]
    by = {(r["data-line"], r["data-from"]): r for r in rows}
    for name, _ in PLANTED:
        for start, minutes, result in PLANTED_OUTAGES.get(name, ()):
            row = by.get((name, iso(start)))
            check(row is not None and row["data-seconds"] == str(minutes * 60) and not row["data-shared"],
                  f"{name}'s outage of {minutes} min from {start} is a row at its start and length: {row}")
            step = "4" if "接收" in result else "2" if "发送" in result else "1"
            check(row is not None and row["data-step"] == step, f"and names the step that failed ({step}): {row}")
    shared_from = iso(SHARED_OUTAGE[0])
    # Every line but 线路1, which was not probed then.
    sharing = [name for name, _ in PLANTED if name != "线路1"]
    shared = sorted(r["data-line"] for r in rows if r["data-shared"] == "1")
    check(shared == sorted(sharing) and all(by[(n, shared_from)]["data-seconds"] == str(SHARED_OUTAGE[1] * 60)
                                            for n in sharing if (n, shared_from) in by),
          f"the outage all lines shared is a row of each line probed then, and the only rows marked shared: {shared}")
    planted = sum(len(o) for o in PLANTED_OUTAGES.values()) + len(sharing)
    check(len(rows) == planted, f"no other row: the scattered single failures are no outages ({len(rows)} rows, {planted} planted)")
    seconds = [int(r["data-seconds"]) for r in rows]
    check(seconds == sorted(seconds, reverse=True), "the longest first")
    together = [(li.get_attribute("data-from"), li.get_attribute("data-seconds"))
                for li in driver.find_elements(By.CSS_SELECTOR, '#findings li[data-kind="together"]')]
    check(together == [(shared_from, str(SHARED_OUTAGE[1] * 60))], f"the shared one is the only together item: {together}")


def green_over_red(colour):
    """How much greener than red a computed colour, rgb(r, g, b), is."""
    r, g, _ = (int(v) for v in re.findall(r"\d+", colour)[:3])
    return g - r


def order_checks(driver):
    order = rows_of(driver, "order")
    ranks = [int(tr.get_attribute("data-rank")) for tr in driver.find_elements(By.CSS_SELECTOR, "#order tr[data-line]")]
    check(len(order) == 8 and ranks == sorted(ranks), f"the order table: eight lines, best first {order} {ranks}")
    for table in ("days", "failures", "times", "hours"):
        check(rows_of(driver, table) == order, f"#{table} has the lines in the order table's order: {rows_of(driver, table)}")
    data = json.loads(driver.find_element(By.ID, "report-data").get_attribute("textContent"))
    check([line["name"] for line in data["lines"]] == order, "and so has the page's data")
    colours = [line["colour"] for line in sorted(data["lines"], key=lambda l: [p[0] for p in PLANTED].index(l["name"]))]
    check(colours == list(COLOURS), f"each line keeps the colour of its place among the logs given: {colours}")
    # 线路2 and 线路8 are the fastest (45 and 40 ms, 线路8 at 100 ms three hours an evening); every other line
    # is at least 10 ms slower than 线路2 hour for hour or fails 3 %, so none of them shares the first place,
    # not even 线路1, given first and never failing. 线路3 is the slowest of all but 线路8's evenings, 10 ms
    # or more behind every other line, and down for three hours: last, alone.
    rank = {tr.get_attribute("data-line"): int(tr.get_attribute("data-rank"))
            for tr in driver.find_elements(By.CSS_SELECTOR, "#order tr[data-line]")}
    first = {name for name in order if rank[name] == 1}
    check(first and first <= {"线路2", "线路8"}, f"the first place holds only the fastest lines, whatever their places given {first}")
    check(order[-1] == "线路3" and all(rank[name] < rank["线路3"] for name in order[:-1]),
          f"the slowest line, down for three hours, last and alone {rank}")
    # Within each kind said of the lines, one line's sentences after those of the lines above it.
    for kind in driver.find_elements(By.CSS_SELECTOR, "#findings .kind"):
        places = [order.index(li.get_attribute("data-line")) for li in kind.find_elements(By.CSS_SELECTOR, "li[data-line]")]
        check(places == sorted(places), f"the {kind.get_attribute('data-of')} sentences in the lines' order: {places}")
    grades = driver.find_elements(By.CSS_SELECTOR, '#findings li[data-kind="grade"]')
    check(len(grades) == 8 and not any(li.is_displayed() for li in grades), "the grade sentences are kept, hidden")
    cell = driver.find_element(By.CSS_SELECTOR, '#order tr[data-line="线路1"] td.grade')
    check(cell.text == "优" and "可用率 100.00 %" in cell.get_attribute("title") and "99.9 / 99.5" in cell.get_attribute("title"),
          f"the line that never fails: its grade cell's title gives its figures and the scale: {cell.get_attribute('title')!r}")
    days = driver.find_elements(By.CSS_SELECTOR, '#days td[data-line="线路3"]')
    check([d.get_attribute("data-day") for d in days] == [f"2026-12-0{d}" for d in range(1, 8)], "a cell a day")
    # 线路3's only failures on 2026-12-05 are its three hours down from 5:30.
    long_day = driver.find_element(By.CSS_SELECTOR, '#days td[data-line="线路3"][data-day="2026-12-05"]').get_attribute("title")
    check("可用率 87.50 %，最长的中断 3小时0分，从 2026年12月5日5时30分" in long_day,
          f"a day's title gives its availability and its longest outage: {long_day!r}")
    clear = [d.get_attribute("title") for d in driver.find_elements(By.CSS_SELECTOR, '#days td[data-line="线路1"]')]
    check(len(clear) == 7 and all("可用率 100.00 %，没有 30秒 以上的中断" in t for t in clear),
          f"and the line that never fails has no outage on any day {clear[:1]}")
    # The days' colours as a person reads them: the better a day's availability, the greener its cell,
    # from a red of the worst day to a green of the days that never failed.
    colours = driver.execute_script("""
        return Array.prototype.map.call(document.querySelectorAll('#days td[data-day][title]'), function (td) {
          return [td.title, getComputedStyle(td).backgroundColor]; });""")
    greens = sorted((float(re.search(r"可用率 ([\d.]+) %", title).group(1)), green_over_red(colour))
                    for title, colour in colours)
    check([g for _, g in greens] == sorted(g for _, g in greens)
          and greens[0][1] < 0 < greens[-1][1],
          f"the days are green where they failed least, red where most: {greens[0]} … {greens[-1]}")


def screen_checks(driver, page):
    driver.set_window_size(1280, 800)
    driver.get(page)
    height = driver.execute_script("return window.innerHeight")
    # The window's size takes the browser's own frame too, where a headless one has any.
    driver.set_window_size(1280, 800 + 800 - height)
    driver.get(page)
    headline = driver.find_element(By.ID, "headline").text
    check(headline == "2026年12月1日 – 2026年12月7日23时59分50秒：7 个整天，8 条线路，约每 10 秒探测一次。",
          f"the headline gives the period, the whole days, the lines and the probes' interval: {headline!r}")
    for kind in ("order", "worst-outage", "together"):
        bottom = driver.execute_script(
            "var e = document.querySelector(arguments[0]); return e && e.getBoundingClientRect().bottom;",
            f'#findings li[data-kind="{kind}"]')
        check(bottom is not None and bottom <= 650, f"the {kind} sentence lies within the first 650 px at 1280x800 ({bottom})")
    # Marks drawn over the grids' cells only: nothing of the page's lies over the first screen's table.
    covered = driver.execute_script("""
        return Array.prototype.filter.call(document.querySelectorAll('#order tr[data-line]'), function (tr) {
          var r = tr.getBoundingClientRect(), e = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
          return !tr.contains(e); }).map(function (tr) { return tr.dataset.line; });""")
    check(not covered, f"each row of the order table is what a click on it meets {covered}")
    for width in (1280, 1093):
        driver.set_window_size(width, 800)
        driver.get(page)
        widths = driver.execute_script("return [document.documentElement.scrollWidth, document.documentElement.clientWidth];")
        check(widths[0] <= widths[1], f"no sideways scroll at {width} px: the page is {widths[0]} px in {widths[1]}")


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="qv-first-screen-", dir=os.path.dirname(exe)) as folder:
        logs, _ = write_planted(folder)
        made = subprocess.run([*wine, exe, "--no-open", *["Z:" + log.replace("/", "\\") for log in logs]],
                              capture_output=True, timeout=240)
        page = pathlib.Path(logs[0]).with_name("ping日志对比.html")
        if not check(made.returncode == 0 and page.exists(), f"the page of eight lines is made (exit code {made.returncode})"):
            return
        driver = chromium(os.path.join(folder, "profile"))
        try:
            screen_checks(driver, page.resolve().as_uri())
            outage_checks(driver)
            order_checks(driver)
        finally:
            driver.quit()

if __name__ == "__main__":
    main()
    finish()
