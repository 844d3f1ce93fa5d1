#!/usr/bin/env python3
"""A report in a real browser, used as a person uses it: the built
QuorvexReport.exe makes one page of two fixture logs, headless Chromium
loads it through WebDriver, the two lines' headline figures are read off
their cells, a drag across a chart zooms all three and the words above them
and the bars they show follow, a double-click goes back to the whole period.
A page of two week-long lines draws at most two points a pixel column at the
whole week, shows single probes and the outage zoomed to ten minutes, and a
legend click hides a line on every chart; its findings are read off their
<li> elements and the console's lines; where Firefox ESR is installed,
its screenshot shows both lines drawn. The page's script writes a stamp as
the log writes it, on a table of instants whose stamps the report itself
wrote into its outage table. All of it with the browser's clock in the zone
the test is given (zoned_browser.py), far from the log's UTC-read clock, so
the stamps, the time axis's labels, the zoomed span and the grid's hours
show where the page reads the browser's zone instead. Nothing reaches the
page's console, and a page whose data names a column the script does not
know says so there. A log without probes has no medians.

Usage: report_browser_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only); the page reaches for nothing outside.
"""
import calendar
import datetime
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

from checks import check, finish
from week_logs import EIGHT_RANKS, OUTAGE, WEEK_END, log_stamp, write_eight, write_week
from zoned_browser import chromium, zone, zone_of
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

# The lines' colours, as the page gives them in its data.
COLOURS = ("#0031f4", "#bb595f", "#24bea7", "#000000", "#9eb600", "#b78cff", "#730a59", "#0c4200")


def stamp(minute, second=0):
    text = "2026年12月16日10时"
    if minute or second:
        text += f"{minute}分"
    if second:
        text += f"{second}秒"
    return text


def line_a():
    """Ten probes a minute apart from 10:00, newest first; 10:03 to 10:05 fail; one broken line."""
    lines = []
    for minute in range(9, -1, -1):
        connect = [5, 1, 2, 3, 0, 0, 0, 8, 9, 10][minute]
        if minute == 3:
            result = "连接失败"
        elif minute == 4:
            result = f"连接延时:{connect}ms   发送数据失败"
        elif minute == 5:
            result = f"连接延时:{connect}ms   接收数据失败"
        else:
            result = f"连接延时:{connect}ms   接收数据延时:{10 * connect}ms   接收数据长度:38"
        lines.append(f"{stamp(minute)}   {result}\r\n")
    lines.insert(4, "<script>alert(1)</script>\r\n")
    return "".join(lines).encode("gbk")


def line_b():
    """Twenty probes a minute apart from 10:00, all answered but the one at 10:15."""
    lines = []
    for minute in range(19, -1, -1):
        result = "连接失败" if minute == 15 else f"连接延时:20ms   接收数据延时:{30 + minute}ms   接收数据长度:38"
        lines.append(f"{stamp(minute)}   {result}\r\n")
    return "".join(lines).encode("gbk")


def firefox_draws(page, folder, colours, least=800, height=1500):
    """Where Debian's Firefox ESR is installed, its headless screenshot of the page shows every line drawn."""
    firefox = shutil.which("firefox-esr")
    if not firefox:
        print("skip Firefox: firefox-esr is not installed")
        return
    shot, profile = os.path.join(folder, "firefox.png"), os.path.join(folder, "firefox-profile")
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(profile)
    subprocess.run([firefox, "--headless", "--no-remote", "--profile", profile, f"--window-size=1300,{height}",
                    "--screenshot", shot, page], capture_output=True, timeout=120)
    if not check(os.path.exists(shot), "headless Firefox takes a screenshot of the page"):
        return
    # The pixels of each line's colour: its legend's markers alone make a few dozen.
    drawn = [int(subprocess.run(["convert", shot, "-fuzz", "8%", "-fill", "white", "+opaque", colour, "-fill", "black",
                                 "-opaque", colour, "-format", "%[fx:round((1-mean)*w*h)]", "info:"],
                                capture_output=True, text=True, timeout=60).stdout or 0)
             for colour in colours]
    check(all(d >= least for d in drawn), f"and in it all {len(colours)} lines are drawn ({drawn} pixels of their colours)")


def colours_of(path):
    """The lines' colours, as the page's data gives them."""
    text = path.read_text(encoding="utf-8")
    data = text[text.index('id="report-data">') + len('id="report-data">'):]
    return [line["colour"] for line in json.loads(data[:data.index("</script>")])["lines"]]


def findings_of(driver):
    """The findings as a program reads them off the page: each <li>'s kind, its data and its sentence."""
    return [{"kind": li.get_attribute("data-kind"), "line": li.get_attribute("data-line"),
             "other": li.get_attribute("data-other"), "hours": li.get_attribute("data-hours"),
             "seconds": li.get_attribute("data-seconds"), "grade": li.get_attribute("data-grade"),
             "rank": li.get_attribute("data-rank"), "text": li.text.split("\n")[0]}
            for li in driver.find_elements(By.CSS_SELECTOR, "#findings li")]


def week_checks(driver, exe, wine, folder):
    """Two week-long lines on one page, as a person reads them."""
    code, out = report(exe, wine, *write_week(folder))
    check(code == 0, f"the week's comparison is made (exit code {code})")
    path = pathlib.Path(folder, "周A", "ping日志对比.html")
    page = path.resolve().as_uri()
    firefox_draws(page, folder, colours_of(path))
    driver.get(page)
    findings = findings_of(driver)
    kinds = sorted((f["kind"], f["line"]) for f in findings)
    check(kinds == [("better-hours", "周A"), ("grade", "周A"), ("grade", "周B"), ("order", "周A"),
                    ("rank", "周A"), ("rank", "周B"), ("slow-hours", "周B"), ("unknown", "周A"), ("worst-outage", "周B")],
          f"the findings: each line's grade and place, not told apart but for 周A's evenings, 周B's slow evenings and its outage {kinds}")
    ranks = sorted((f["line"], f["rank"]) for f in findings if f["kind"] == "rank")
    check(ranks == [("周A", "1"), ("周B", "1")], f"both lines share the first place: {ranks}")
    better = [f for f in findings if f["kind"] == "better-hours"]
    check(better and (better[0]["other"], better[0]["hours"]) == ("周B", "20-23") and
          better[0]["text"].startswith("20时–23时 周A 比 周B 快"), f"周A is better from 20 to 23 o'clock: {better}")
    unknown = [f for f in findings if f["kind"] == "unknown"]
    check(unknown and re.fullmatch(r"周A 与 周B 还分不出，但 周B 12月4日3时10分起断线 12分0秒："
                                   r"接收数据延时可能相差到 \d+ ms（[^）]+）；这样的日志再记下去也分不出它们；20时–23时 周A 更快。",
                                   unknown[0]["text"]),
          f"and the two, 周B slow three hours every evening, are not alike, nor will more days order them, but for 周B's "
          f"outage that lowers its grade, and say how far apart they may be: {unknown}")
    slow = [f for f in findings if f["kind"] == "slow-hours"]
    check(slow and slow[0]["hours"] == "20-23" and slow[0]["text"].startswith("周B 20时–23时 变慢"),
          f"the slow span is 20 to 23 o'clock: {slow}")
    outage = [f for f in findings if f["kind"] == "worst-outage"]
    check(outage and outage[0]["seconds"] == "720" and "2026年12月4日3时10分起，12分0秒（72 次探测失败）" in outage[0]["text"],
          f"the worst outage, with its start and length: {outage}")
    check(all(f["text"] in out for f in findings), "the console says the same sentences")
    per_column = driver.execute_script(
        "return window.reportCharts.map(function (u) { return u.data[0].length / u.over.clientWidth; });")
    check(len(set(per_column)) == 1, f"every chart draws the same buckets {per_column}")
    overs = driver.find_elements(By.CSS_SELECTOR, "#charts .u-over")
    outage_mid = (OUTAGE[0] + (OUTAGE[1] - OUTAGE[0]) / 2 - datetime.datetime(1970, 1, 1)).total_seconds()
    # Three drags of a tenth each, on the receive chart, around the outage: a week to about ten minutes.
    for step in range(3):
        x_min, x_max = driver.execute_script("var x = window.reportCharts[1].scales.x; return [x.min, x.max];")
        at = (outage_mid - x_min) / (x_max - x_min)
        drag(driver, overs[1], at - 0.05, at + 0.05)
        spans = driver.execute_script("return window.reportCharts.map(function (u) { return [u.scales.x.min, u.scales.x.max]; });")
        check(all(s == spans[0] for s in spans), f"drag {step + 1} zooms all three charts to one span: {spans}")
        drawn = drawn_across(driver)
        check(drawn[:2] == [20, 20], f"drag {step + 1}: both time charts, the dragged one too, draw their lines across the span {drawn}")
    x_min, x_max = spans[0]
    check(300 <= x_max - x_min <= 1200, f"three drags show about ten minutes ({x_max - x_min:.0f} s)")
    levels_check(driver, "about ten minutes")
    axis_check(driver, "about ten minutes")
    steps = driver.execute_script(
        "var x = window.reportCharts[2].data[0], least = Infinity;"
        "for (var i = 1; i < x.length; i++) least = Math.min(least, x[i] - x[i - 1]); return least;")
    check(steps == 10, f"zoomed in, the charts carry the finest buckets, a probe each ({steps} s apart)")
    failed = driver.execute_script(
        "var u = window.reportCharts[2], x = u.scales.x, a = 0, b = 0;"
        "u.data[0].forEach(function (t, i) { if (t >= x.min && t <= x.max) { a += u.data[1][i] > 0.89; b += u.data[2][i] > 0.89; } });"
        "return [a, b];")
    check(failed[0] == 0 and failed[1] >= 30, f"the outage's buckets show as failures of line B alone {failed}")
    span = driver.find_element(By.ID, "span")
    whole = f"显示：{log_stamp(WEEK_END - datetime.timedelta(days=7))} 至 {log_stamp(WEEK_END - datetime.timedelta(seconds=10))}"
    ActionChains(driver).double_click(overs[0]).perform()
    wholes = driver.execute_script("return window.reportCharts.map(function (u) { return u.scales.x.max - u.scales.x.min; });")
    check(span.text == whole and all(w >= 7 * 86400 - 20 for w in wholes),
          f"a double-click brings the whole week back to every chart: {span.text!r} {wholes}")
    axis_check(driver, "the whole week")
    dates = {label for label in driver.execute_script("return window.reportCharts[0].axes[0]._values;") if label.endswith("日")}
    check(dates >= {f"12月{day}日" for day in range(2, 8)}, f"and it marks each midnight of the week with its date: {sorted(dates)}")
    drag(driver, overs[2], 0.3, 0.6)
    driver.find_element(By.ID, "whole").click()
    check(span.text == whole, f"and so does the button: {span.text!r}")
    levels_check(driver, "the whole week")
    entry = driver.find_elements(By.CSS_SELECTOR, '#legend .entry[data-line="周A"]')
    if check(len(entry) == 1, "the legend names line A once"):
        entry[0].click()
        shown = driver.execute_script(
            "return window.reportCharts.map(function (u) { return u.series.slice(1).map(function (s) { return s.show; }); });")
        check(shown == [[False, False, True, True], [False, False, True, True], [False, True]],
              f"a click on it hides line A on every chart, line B stays: {shown}")
        entry[0].click()


# A label of the time axis: a date, hours and minutes, or minutes and seconds, as far as it goes.
AXIS_LABEL = re.compile(r"(?:(\d+)月(\d+)日)?(?:(\d+)时)?(?:(\d+)分)?(?:(\d+)秒)?")


def axis_check(driver, where):
    """Each label of the time axis names its place's time on the log's clock as far as it goes, and
    that time has nothing below its last part: a date alone stands at midnight, an hour on the hour."""
    # uPlot keeps the places and the labels it last drew on the axis.
    splits, labels = driver.execute_script("var x = window.reportCharts[0].axes[0]; return [x._splits, x._values];")
    wrong = []
    for at, label in zip(splits, labels):
        t = datetime.datetime.fromtimestamp(round(at), datetime.timezone.utc)
        parts = AXIS_LABEL.fullmatch(label)
        named = [int(p) if p else None for p in parts.groups()] if parts else [None] * 5
        actual = (t.month, t.day, t.hour, t.minute, t.second)
        last = max((i for i, p in enumerate(named) if p is not None), default=-1)
        if last < 0 or any(p is not None and p != a for p, a in zip(named, actual)) or any(actual[last + 1:]):
            wrong.append((label, t.strftime("%m-%d %H:%M:%S")))
    check(len(labels) >= 2 and not wrong,
          f"at {where} the time axis's {len(labels)} labels are the log's clock (labels wrong, and their UTC times: {wrong})")


def drawn_across(driver):
    """Of each chart, how many of 20 columns spread over its plot hold a pixel of a line (one darker or
    more coloured than the white, the grid and the axes' greys)."""
    return driver.execute_script("""
        return window.reportCharts.map(function (u) {
          // Read from a copy, so the chart's own canvas is not one the browser sees read back again and again.
          var b = u.bbox, copy = document.createElement("canvas"), found = 0;
          copy.width = b.width;
          copy.height = b.height;
          var ctx = copy.getContext("2d", { willReadFrequently: true });
          ctx.drawImage(u.ctx.canvas, b.left, b.top, b.width, b.height, 0, 0, b.width, b.height);
          var pixels = ctx.getImageData(0, 0, b.width, b.height);
          for (var c = 0; c < 20; c++) {
            var x = Math.round((0.025 + 0.95 * c / 19) * (b.width - 1)), hit = false;
            for (var y = 0; y < b.height && !hit; y++) {
              var at = 4 * (y * b.width + x), r = pixels.data[at], g = pixels.data[at + 1], bl = pixels.data[at + 2];
              hit = pixels.data[at + 3] > 0 && (Math.max(r, g, bl) < 150 || Math.max(r, g, bl) - Math.min(r, g, bl) > 60);
            }
            found += hit;
          }
          return found;
        });""")


def levels_check(driver, where):
    """Each line on each chart at the finest of its levels with at most one bucket a pixel column."""
    found = driver.execute_script("""
        var data = JSON.parse(document.getElementById('report-data').textContent);
        return window.reportCharts.map(function (u) {
          var min = u.scales.x.min, max = u.scales.x.max, columns = u.over.clientWidth;
          return data.lines.map(function (line, i) {
            var count = function (level) {
              return level.t.filter(function (t) { var x = level.first + t * level.width; return x >= min && x <= max + 1e-6; }).length;
            };
            var at = line.levels.findIndex(function (level) { return level.width === u.drawn[i]; });
            return [count(line.levels[at]), at > 0 ? count(line.levels[at - 1]) : null, columns];
          });
        });""")
    ok = all(drawn <= columns and (finer is None or finer > columns) for chart in found for drawn, finer, columns in chart)
    check(ok, f"at {where} every line is drawn at the finest level of at most a bucket a pixel column "
              f"(buckets drawn, the next finer level's, columns): {found[0]}")


def bands(driver):
    """How many lines' 90 % bands each chart draws."""
    return driver.execute_script(
        "return window.reportCharts.slice(0, 2).map(function (u) {"
        "  return u.series.filter(function (s, i) { return u.measure.isBand[i] && s.show; }).length; });")


def eight_checks(driver, exe, wine, folder):
    """Eight lines of a week on one page at 1280 px, as a person reads them."""
    code, out = report(exe, wine, *write_eight(os.path.join(folder, "eight")))
    check(code == 0, f"the comparison of eight lines is made (exit code {code})")
    page = pathlib.Path(folder, "eight", "线路1", "ping日志对比.html").resolve().as_uri()
    firefox_draws(page, folder, COLOURS, least=1000, height=3000)
    driver.set_window_size(1280, 1200)
    driver.get(page)
    rows = [(tr.get_attribute("data-line"), tr.get_attribute("data-rank"))
            for tr in driver.find_elements(By.CSS_SELECTOR, "#order tr[data-line]")]
    truth = sorted(((name, str(rank)) for name, rank in EIGHT_RANKS.items()), key=lambda r: (int(r[1]), r[0]))
    check(rows == truth, f"the order table: a row per line, best first, in their tiers {rows}")
    findings = findings_of(driver)
    ranks = sorted((f["line"], f["rank"]) for f in findings if f["kind"] == "rank")
    check(ranks == sorted(truth), f"a rank item per line, the same places {ranks}")
    order = [f["text"] for f in findings if f["kind"] == "order"]
    check(len(order) == 1 and re.fullmatch(
              r"排名：1 线路1、线路2（相近）；2 线路3；3 线路4、线路5、线路6（各有长短，但 线路4 12月4日3时10分起断线 12分0秒）；"
              r"4 线路7；5 线路8。线路1 领先 线路3：168 个小时中 168 个更快（40 ms 对 60 ms）。", order[0]),
          f"one sentence gives the order, the outage that lowers one line's grade, and why the first leads: {order}")
    traded = sorted((f["line"], f["other"]) for f in findings if f["kind"] == "tradeoff")
    check(traded == [("线路5", "线路4"), ("线路6", "线路4")],
          f"线路4, faster but down once, trades with each 90 ms line it shares a place with: {traded}")
    better = sorted((f["line"], f["other"], f["hours"]) for f in findings if f["kind"] == "better-hours")
    check(("线路3", "线路4", "20-23") in better, f"线路3 is better than 线路4 from 20 to 23 o'clock: {better}")
    steps = [f for f in findings if f["kind"] == "better"]
    check(len(steps) == 4 and [f["text"] for f in steps if f["text"]] == [f["text"] for f in steps[1:]],
          f"a sentence for each step of the order, no more, the first said by the order's sentence alone {steps}")
    check(driver.execute_script("return document.documentElement.scrollWidth <= document.documentElement.clientWidth;"),
          "nothing runs off the right edge at 1280 px")
    check(all(b <= 2 for b in bands(driver)), f"no band drawn at first: {bands(driver)}")
    entries = driver.find_elements(By.CSS_SELECTOR, "#legend .entry")
    in_data = driver.execute_script(
        "return JSON.parse(document.getElementById('report-data').textContent).lines.map(function (l) { return l.name; });")
    check([e.get_attribute("data-line") for e in entries] == in_data and sorted(in_data) == sorted(EIGHT_RANKS),
          f"one legend entry a line, in the data's order {in_data}")
    for name in ("线路5", "线路7", "线路3"):
        row = driver.find_element(By.CSS_SELECTOR, f'#order tr[data-line="{name}"]')
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", row)
        row.click()
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", entries[0])
    ActionChains(driver).move_to_element(entries[0]).perform()
    shown = bands(driver)
    check(all(b == 2 for b in shown), f"three lines picked and one pointed at: the bands of two lines alone {shown}")
    ActionChains(driver).move_to_element(driver.find_element(By.ID, "span")).perform()
    entries[2].click()
    hidden = driver.execute_script(
        "return window.reportCharts.map(function (u) { return u.measure.lineOf.map(function (l, i) {"
        "  return l === 2 ? u.series[i].show : null; }).filter(function (v) { return v !== null; }); });")
    others = driver.execute_script(
        "return window.reportCharts.map(function (u) { return u.series.filter(function (s, i) {"
        "  return u.measure.lineOf[i] === 0 && !u.measure.isBand[i]; })[0].show; });")
    check(all(not any(h) for h in hidden) and all(others), f"a legend click hides 线路3 on every chart, not the others {hidden}")
    entries[2].click()
    cell = driver.find_element(By.CSS_SELECTOR, '#when .cell[data-line="线路4"][data-day="2026-12-04"][data-hour="20"]')
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", cell)
    check("150 ms" in cell.get_attribute("title") or "ms" in cell.get_attribute("title"),
          f"an hour's cell names its figures: {cell.get_attribute('title')!r}")
    cell.click()
    hour = calendar.timegm(datetime.datetime(2026, 12, 4, 20).timetuple())
    spans = driver.execute_script("return window.reportCharts.map(function (u) { return [u.scales.x.min, u.scales.x.max]; });")
    check(all(s == [hour, hour + 3600] for s in spans), f"a click on it zooms every chart to that hour: {spans}")
    cells = driver.find_elements(By.CSS_SELECTOR, '#when .cell[data-line="线路4"]')
    check(len(cells) == 7 * 24, f"a cell for each hour of each of the week's days ({len(cells)})")
    marked = driver.find_elements(By.CSS_SELECTOR, '#when .cell.marked[data-line="线路4"]')
    check(sorted({c.get_attribute("data-hour") for c in marked}) == ["20", "21", "22"],
          "the slow hours the findings name are marked on the grid")
    down = driver.find_elements(By.CSS_SELECTOR, '#when .cell[data-mark][data-line="线路4"]')
    check([(c.get_attribute("data-day"), c.get_attribute("data-hour")) for c in down] == [("2026-12-04", "3")],
          "and the hour of the outage")
    driver.set_window_size(1300, 1200)


# Instants whose stamps leave out their zero parts in each way, at the edges of a day, a month and a year.
STAMP_INSTANTS = [datetime.datetime(*t) for t in (
    (2026, 12, 31, 0, 0, 0), (2026, 12, 31, 7, 0, 0), (2026, 12, 31, 9, 5, 0), (2026, 12, 31, 10, 0, 7),
    (2026, 12, 31, 11, 0, 1), (2026, 12, 31, 12, 0, 0), (2026, 12, 31, 23, 59, 59), (2027, 1, 1, 0, 0, 0))]


def stamp_checks(driver, exe, wine, folder):
    """The script's stamps against the report's own: the first and last instant are the log's period,
    which the headline writes, and each two between them an outage's start and end (a failure, and
    the success that ended it), so the outage table writes their stamps as the log does."""
    os.makedirs(os.path.join(folder, "时刻"))
    log = os.path.join(folder, "时刻", "ping日志.log")
    answered = "连接延时:5ms   接收数据延时:9ms   接收数据长度:38"
    lines = []
    # Newest first: the period's end, then each outage's ending success and its failure, then the period's start.
    # The outage from 12:00 fails every hour on, so no step of the log is long beside the ones about it,
    # which would be a time without probes and hold no outage.
    for i, t in enumerate(sorted(STAMP_INSTANTS, reverse=True)):
        failed = i % 2 == 0 and 0 < i < len(STAMP_INSTANTS) - 1
        lines.append(f"{log_stamp(t)}   {'连接失败' if failed else answered}\r\n")
        if t.hour == 23 and t.minute == 59:
            lines += [f"{log_stamp(t.replace(hour=h, minute=0, second=0))}   连接失败\r\n" for h in range(23, 12, -1)]
    with open(log, "wb") as f:
        f.write("".join(lines).encode("gbk"))
    code, _ = report(exe, wine, log)
    check(code == 0, f"the log of chosen instants is reported (exit code {code})")
    driver.get(pathlib.Path(folder, "时刻", "ping日志.html").resolve().as_uri())
    written = [td.text for tr in driver.find_elements(By.CSS_SELECTOR, "#outages tr")[1:]
               for td in tr.find_elements(By.CSS_SELECTOR, "td")[1:3]]
    stamps = written + [span.text for span in driver.find_elements(By.CSS_SELECTOR, "#headline .stamp")]
    check(len(stamps) == len(STAMP_INSTANTS), f"the report wrote a stamp of each instant: {stamps}")
    shown = set()
    for t, later in zip(STAMP_INSTANTS, STAMP_INSTANTS[1:]):
        span = driver.execute_script(
            "window.reportCharts[0].setScale('x', {min: arguments[0], max: arguments[1]});"
            "return document.getElementById('span').textContent;", calendar.timegm(t.timetuple()),
            calendar.timegm(later.timetuple()))
        shown.update(span.split("：", 1)[1].split(" 至 "))
    check(shown == set(stamps), f"the page's script writes each as the report does: {sorted(shown)} against {sorted(stamps)}")


def planted_key_check(driver, folder):
    """A page whose data names a column by a key its script does not read cannot draw, and says so."""
    page = pathlib.Path(folder, "周A", "ping日志对比.html")
    planted = pathlib.Path(folder, "planted.html")
    text = page.read_text(encoding="utf-8")
    check('"rm":[' in text, "the week page's data has its receive medians under \"rm\"")
    planted.write_text(text.replace('"rm":[', '"rmx":['), encoding="utf-8")
    driver.get(planted.resolve().as_uri())
    console = [entry["message"] for entry in driver.get_log("browser") if not entry["message"].startswith("chrome")]
    check(console, "a page whose data and script disagree on a key says so on its console")


def quiet_console(driver):
    """Nothing the report's pages said on the console; the browser's own pages (its new tab) may speak too."""
    console = [entry["message"] for entry in driver.get_log("browser") if not entry["message"].startswith("chrome")]
    check(not console, "nothing on the page's console" + (": " + console[0] if console else ""))


def report(exe, wine, *logs):
    made = subprocess.run([*wine, exe, "--no-open", *["Z:" + log.replace("/", "\\") for log in logs]],
                          capture_output=True, timeout=120)
    return made.returncode, made.stdout.decode("gbk", "replace")


def table(driver, name, by_header=True):
    """A table's rows of a line, as dicts by the header's words, or as lists of their cells' words."""
    header = [th.text for th in driver.find_elements(By.CSS_SELECTOR, f"#{name} tr:first-child th")]
    rows = [[td.text for td in tr.find_elements(By.CSS_SELECTOR, "td")]
            for tr in driver.find_elements(By.CSS_SELECTOR, f"#{name} tr[data-line]")]
    return [dict(zip(header, r)) for r in rows] if by_header else rows


def drag(driver, element, from_fraction, to_fraction):
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", element)
    width = element.size["width"]
    height = element.size["height"]
    ActionChains(driver).move_to_element_with_offset(element, int(width * (from_fraction - 0.5)), int(height * 0.1)) \
        .click_and_hold().move_by_offset(int(width * (to_fraction - from_fraction)), 0).release().perform()


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    folder = tempfile.mkdtemp(prefix="qv-report-", dir=os.path.dirname(exe))
    driver = None
    try:
        logs = []
        for name, content in (("线路A", line_a()), ("线路B", line_b()), ("空", b"")):
            os.makedirs(os.path.join(folder, name))
            logs.append(os.path.join(folder, name, "ping日志.log"))
            with open(logs[-1], "wb") as f:
                f.write(content)
        code, out = report(exe, wine, logs[2])
        check(code == 0 and "中位数 - ms" in out and " 0 ms" not in out, f"a log without probes has no medians: {out!r}")
        code, out = report(exe, wine, logs[0], logs[1])
        check(code == 0, f"the comparison is made (exit code {code})")
        page = os.path.join(folder, "线路A", "ping日志对比.html")
        if not check(os.path.exists(page), "ping日志对比.html stands beside the first log"):
            return
        check(os.path.exists(os.path.join(folder, "线路A", "ping日志对比.csv")), "and its .csv beside it")

        driver = chromium(os.path.join(folder, "profile"))
        driver.get(pathlib.Path(page).resolve().as_uri())
        check(zone_of(driver)[0] == zone(), f"the browser's clock is in {zone()}: {zone_of(driver)}")
        order = table(driver, "order")
        by = {r["线路"]: r for r in order}
        check(sorted(by) == ["线路A", "线路B"], f"one row per line, named by its folder: {order}")
        check((by["线路A"]["可用率"], by["线路B"]["可用率"]) == ("70.00 %", "95.00 %"), "each line's availability")
        check((by["线路A"]["失败时长"], by["线路B"]["失败时长"]) == ("3分0秒", "1分0秒"), "the time in failures, in words")
        # Its year is the headline's.
        check((by["线路A"]["最长连续失败"], by["线路B"]["最长连续失败"]) ==
              (f"3分0秒，从 {stamp(3)[len('2026年'):]}", f"1分0秒，从 {stamp(15)[len('2026年'):]}"),
              "the longest stretch with its start")
        check((by["线路A"]["连接延时中位数 / 90% (ms)"], by["线路B"]["连接延时中位数 / 90% (ms)"]) == ("2 / 10", "20 / 20"),
              "the connect medians and 90th percentiles")
        check(driver.find_element(By.CSS_SELECTOR, '#order tr[data-line="线路A"] td.line').get_attribute("title").endswith(
            "线路A\\ping日志.log"), "the log's path stands in the name's tooltip")
        failures = {r["线路"]: r for r in table(driver, "failures")}
        check((failures["线路A"]["探测次数"], failures["线路B"]["探测次数"]) == ("10", "20"), "each line's probes")
        check((failures["线路A"]["跳过的行 (skipped)"], failures["线路B"]["跳过的行 (skipped)"]) == ("1", "0"),
              "the broken line counted as skipped")
        check((failures["线路A"]["连接失败"], failures["线路B"]["连接失败"]) == ("1", "1"), "a failure kind's count")
        times = {r[0]: r for r in table(driver, "times", by_header=False)}
        check((times["线路A"][2], times["线路B"][2]) == ("10", "20"), "the connect times' 90th percentile")
        check("<script>alert" not in driver.page_source and "&lt;script&gt;" not in driver.page_source,
              "a broken line of the log is skipped, not shown")

        span = driver.find_element(By.ID, "span")
        whole = f"显示：{stamp(0)} 至 {stamp(19)}"
        check(span.text == whole, f"the words above the chart name the whole period: {span.text!r}")
        axis_check(driver, "the whole period")
        overs = driver.find_elements(By.CSS_SELECTOR, "#charts .u-over")
        check(len(overs) == 3, f"three charts: connect, receive, failures ({len(overs)})")
        over = overs[0]
        base = driver.execute_script("return window.reportCharts[0].data[0][0];")
        # 10:00 to 10:19 across the chart: from 10:02 to 10:06.
        drag(driver, over, 2 / 19, 6 / 19)
        spans = driver.execute_script("return window.reportCharts.map(function (u) { return [u.scales.x.min, u.scales.x.max]; });")
        x_min, x_max = spans[0]
        check(90 <= x_min - base <= 150 and 330 <= x_max - base <= 390,
              f"the drag zooms to about 10:02 to 10:06 ({x_min - base:.0f} s to {x_max - base:.0f} s)")
        check(all(s == spans[0] for s in spans), f"and zooms all three charts alike: {spans}")
        check(span.text.startswith("显示：2026年12月16日10时") and span.text != whole and " 至 " in span.text,
              f"the words follow the zoom: {span.text!r}")
        bars = driver.execute_script(
            "var base = arguments[0], u = window.reportCharts[2], x = u.scales.x, shown = [];"
            "u.data[0].forEach(function (t, i) { if (t >= x.min && t <= x.max && u.data[1][i] != null)"
            " shown.push([(t - base) / 60, u.data[1][i]]); }); return shown;", base)
        check(bars == [[3, 1], [4, 1], [5, 1]], f"line A's outage shows as three minutes of failures in the span {bars}")
        ActionChains(driver).double_click(over).perform()
        check(span.text == whole, f"a double-click goes back to the whole period: {span.text!r}")
        drag(driver, over, 0.5, 0.7)
        driver.find_element(By.ID, "whole").click()
        check(span.text == whole, f"and so does the button: {span.text!r}")
        week_checks(driver, exe, wine, folder)
        eight_checks(driver, exe, wine, folder)
        # The browser's own pages (its new tab) may speak too; only the report's words count.
        driver.get(pathlib.Path(folder, "空", "ping日志.html").resolve().as_uri())
        check(driver.find_element(By.ID, "span").text == "没有探测", "a log without probes draws no chart")
        stamp_checks(driver, exe, wine, folder)
        quiet_console(driver)
        planted_key_check(driver, folder)
    finally:
        if driver:
            driver.quit()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    finish()
