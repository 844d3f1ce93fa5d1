#!/usr/bin/env python3
"""The report's first screen and its outages in a real browser: the built
QuorvexReport.exe makes one page of eight week-long lines with outages
planted (single-line ones of 3 minutes to 3 hours, one all lines shared,
scattered single failures, one line that never fails), and headless
Chromium reads it as a person does: every planted outage is a row of the
outage table at its start and length, the shared one the only stretch all
lines failed together and the only rows marked shared; the order, why its first line leads, the worst
outage and the shared stretch are said within the first 650 px at 1280x800,
the rules folded below them; no line of a better grade stands below one of a
worse, and each row says what puts it at its place;
the page never scrolls sideways at 1280 or 1093 px, nor with a month of logs,
whose days table scrolls in its own box with the lines' names kept in view; the lines stand in the
order table's order in every table, in the findings and in the page's data.

Usage: report_first_screen_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only); the page reaches for nothing outside.
"""
import datetime
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

from checks import check, finish, wait_for
from report_browser_test import COLOURS
from week_logs import PLANTED, PLANTED_OUTAGES, SHARED_OUTAGE, known_line, write_planted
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
    # The stretch every line probed then shared (all but 线路1, not probed then) is one row of no line.
    shared = [(tr.get_attribute("data-from"), tr.get_attribute("data-seconds"))
              for tr in driver.find_elements(By.CSS_SELECTOR, '#outages tr[data-shared="1"]')]
    check(shared == [(shared_from, str(SHARED_OUTAGE[1] * 60))] and not any(r["data-shared"] for r in rows),
          f"the outage all lines shared is one row of no line, and the only row marked shared: {shared}")
    check(all(r["data-from"] != shared_from for r in rows), "and no line's row of its own")
    planted = sum(len(o) for o in PLANTED_OUTAGES.values())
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
    colours = [line["colour"] for line in data["lines"]]
    check(sorted(colours) == sorted(COLOURS), f"eight lines, each in a colour of its own: {colours}")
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
    # Every sentence of two lines agrees with their places, and none is said twice.
    shown = [li for li in driver.find_elements(By.CSS_SELECTOR, "#findings li") if li.is_displayed()]
    texts = [li.text for li in shown]
    check(len(texts) == len(set(texts)), f"no sentence said twice: {texts}")
    for li in shown:
        kind, line, other = li.get_attribute("data-kind"), li.get_attribute("data-line"), li.get_attribute("data-other")
        agrees = {"better": lambda: rank[line] < rank[other], "tradeoff": lambda: rank[line] <= rank[other],
                  "alike": lambda: rank[line] == rank[other], "unknown": lambda: rank[line] == rank[other]}.get(kind)
        check(agrees is None or agrees(), f"the {kind} sentence agrees with the places {rank}: {li.text!r}")
    # Within each kind said of the lines, one line's sentences after those of the lines above it.
    for kind in driver.find_elements(By.CSS_SELECTOR, "#findings .kind"):
        places = [order.index(li.get_attribute("data-line")) for li in kind.find_elements(By.CSS_SELECTOR, "li[data-line]")]
        check(places == sorted(places), f"the {kind.get_attribute('data-of')} sentences in the lines' order: {places}")
    # Each row carries the figures the order weighs, and each row below the first place the one that puts it there.
    rows = driver.find_elements(By.CSS_SELECTOR, "#order tr[data-line][data-rank]")
    weighed = {tr.get_attribute("data-line"): (float(tr.get_attribute("data-availability")), int(tr.get_attribute("data-lost-seconds")))
               for tr in rows}
    check(weighed["线路1"] == (100.0, 0) and weighed["线路3"][1] >= 180 * 60 and weighed["线路3"][0] < 99,
          f"each row's own availability and lost time: {weighed}")
    grade_of = {tr.get_attribute("data-line"): "-很差差中良优".index(tr.find_element(By.CSS_SELECTOR, "td.grade").text) for tr in rows}
    check(all(grade_of[a] <= grade_of[b] or rank[a] <= rank[b] for a in order for b in order),
          f"no line of a better grade stands below one of a worse: {grade_of} {rank}")
    untold = [tr.get_attribute("data-line") for tr in rows
              if rank[tr.get_attribute("data-line")] > 1 and "名：" not in (tr.get_attribute("title") or "")]
    check(not untold, f"each row below the first place says in its title what puts it there: {untold}")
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
    check(headline == "2026年12月1日 – 2026年12月7日23时59分50秒：7 个整天，8 条线路，约每 10 秒探测一次。"
          "探测到的时间占整个时段：线路1 99.70 %，其余线路 100.00 %。",
          f"the headline gives the period, the whole days, the lines and the probes' interval: {headline!r}")
    for kind in ("order", "worst-outage", "together"):
        bottom = driver.execute_script(
            "var e = document.querySelector(arguments[0]); return e && e.getBoundingClientRect().bottom;",
            f'#findings li[data-kind="{kind}"]')
        check(bottom is not None and bottom <= 650, f"the {kind} sentence lies within the first 650 px at 1280x800 ({bottom})")
    # Why the first line leads is in the order's own sentence; the rules are folded, closed, below it.
    lead = driver.find_element(By.CSS_SELECTOR, '#findings li[data-kind="order"]').text
    check(" 领先 " in lead and "ms 对 " in lead, f"the order's sentence says why the first line leads, with its figures: {lead!r}")
    folds = driver.execute_script("""
        return Array.prototype.map.call(document.querySelectorAll('#findings details'), function (d) {
          return [d.querySelector('summary').textContent, d.open, d.textContent.indexOf('Holm') >= 0]; });""")
    check(folds == [["怎么比较的", False, True]], f"the rules of the comparison fold into one closed <details>: {folds}")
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
    check(driver.find_elements(By.ID, "days-key"), "the days table has its key")
    # Opened at 1280 px, then made 1093 px wide, as a window snapped to half a screen: the charts follow.
    driver.set_window_size(1280, 800)
    driver.get(page)
    wide = driver.execute_script("return window.reportCharts.map(function (u) { return u.width; });")
    driver.set_window_size(1093, 800)
    fits = ("var d = document.documentElement; return d.scrollWidth <= d.clientWidth && "
            "window.reportCharts.every(function (u) { return u.width < d.clientWidth - 40; });")
    check(wait_for(lambda: driver.execute_script(fits), 5),
          f"no sideways scroll once made 1093 px wide: the charts {wide} px before, "
          f"{driver.execute_script('return window.reportCharts.map(function (u) { return u.width; });')} after")


def colours_shown(driver):
    """Each line's colour as the legend shows it, by its name."""
    return driver.execute_script("var by = {}; document.querySelectorAll('#legend .entry').forEach(function (e) {"
                                 " by[e.dataset.line] = e.querySelector('.swatch').style.background; }); return by;")


def colour_checks(driver, exe, wine, logs, folder):
    """A line keeps its colour on a page of four of the eight lines, whose names all want colours of their own:
    线路8 is the same on both, not the colour of its place (the eighth, then the fourth)."""
    eight = colours_shown(driver)
    four = os.path.join(folder, "四条.html")
    made = subprocess.run([*wine, exe, "--no-open", "--out", "Z:" + four.replace("/", "\\"),
                           *["Z:" + log.replace("/", "\\") for log in logs[1::2]]], capture_output=True, timeout=240)
    check(made.returncode == 0, f"the page of four lines is made (exit code {made.returncode})")
    driver.get(pathlib.Path(four).resolve().as_uri())
    kept = colours_shown(driver)
    check(len(kept) == 4 and all(kept[name] == eight[name] for name in kept) and len(set(eight.values())) == 8,
          f"each of the four lines in the colour it has among the eight {kept} {eight}")


def month_checks(driver, exe, wine, folder):
    """Six lines of thirty days, a column a day in the days table: the page still never scrolls sideways, the
    table scrolls in its own box, and scrolled to its last day each line's name is still in view at its left."""
    logs = []
    for n in range(6):
        logs.append(os.path.join(folder, "月", f"线路{n + 1}", "ping日志.log"))
        os.makedirs(os.path.dirname(logs[-1]))
        with open(logs[-1], "wb") as f:
            f.write(known_line(40 + n, 50 + 10 * n, datetime.timedelta(days=30), step=60))
    page = os.path.join(folder, "月.html")
    made = subprocess.run([*wine, exe, "--no-open", "--out", "Z:" + page.replace("/", "\\"),
                           *["Z:" + log.replace("/", "\\") for log in logs]], capture_output=True, timeout=240)
    if not check(made.returncode == 0, f"the page of a month is made (exit code {made.returncode})"):
        return
    for width in (1280, 1093):
        driver.set_window_size(width, 800)
        driver.get(pathlib.Path(page).resolve().as_uri())
        days = len(driver.find_elements(By.CSS_SELECTOR, '#days td[data-line="线路1"]'))
        widths = driver.execute_script("return [document.documentElement.scrollWidth, document.documentElement.clientWidth];")
        check(days >= 30 and widths[0] <= widths[1],
              f"a month of {days} days: no sideways scroll at {width} px: the page is {widths[0]} px in {widths[1]}")
        kept = driver.execute_script("""
            var box = document.getElementById('days-box');
            if (!box) return [false, false, [], false];
            box.scrollIntoView({block: 'center'});
            box.scrollLeft = box.scrollWidth;
            var edge = box.getBoundingClientRect().left, last = document.querySelector('#days tr[data-line] td:last-child');
            return [box.scrollWidth > box.clientWidth, box.scrollLeft > 0,
                    Array.prototype.map.call(document.querySelectorAll('#days tr[data-line] td.line'), function (td) {
                      var r = td.getBoundingClientRect(), e = document.elementFromPoint(r.left + 4, (r.top + r.bottom) / 2);
                      return Math.abs(r.left - edge) < 2 && td.contains(e); }),
                    last.getBoundingClientRect().right <= box.getBoundingClientRect().right + 1];""")
        check(kept[0] and kept[1] and len(kept[2]) == 6 and all(kept[2]) and kept[3],
              f"at {width} px the days scroll in their own box, to the last day, each line's name in view at its left: {kept}")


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
            colour_checks(driver, exe, wine, logs, folder)
            month_checks(driver, exe, wine, folder)
        finally:
            driver.quit()

if __name__ == "__main__":
    main()
    finish()
