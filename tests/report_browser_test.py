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
wrote into its outage table. Nothing reaches the page's console, and a page
whose data names a column the script does not know says so there. A log
without probes has no medians.

Usage: report_browser_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only); the page reaches for nothing outside.
"""
import calendar
import datetime
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from checks import check, finish
from week_logs import OUTAGE, WEEK_END, log_stamp, write_week
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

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


def firefox_draws(page, folder):
    """Where Debian's Firefox ESR is installed, its headless screenshot of the page shows both lines drawn."""
    firefox = shutil.which("firefox-esr")
    if not firefox:
        print("skip Firefox: firefox-esr is not installed")
        return
    shot, profile = os.path.join(folder, "firefox.png"), os.path.join(folder, "firefox-profile")
    os.makedirs(profile)
    subprocess.run([firefox, "--headless", "--no-remote", "--profile", profile, "--window-size=1300,1500",
                    "--screenshot", shot, page], capture_output=True, timeout=120)
    if not check(os.path.exists(shot), "headless Firefox takes a screenshot of the page"):
        return
    # The pixels of each line's colour: its legend's markers alone make a few dozen.
    drawn = [int(subprocess.run(["convert", shot, "-fuzz", "8%", "-fill", "white", "+opaque", colour, "-fill", "black",
                                 "-opaque", colour, "-format", "%[fx:round((1-mean)*w*h)]", "info:"],
                                capture_output=True, text=True, timeout=60).stdout or 0)
             for colour in ("#1565c0", "#ef6c00")]
    check(all(d >= 800 for d in drawn), f"and in it both lines are drawn ({drawn} pixels of their colours)")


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
    page = pathlib.Path(folder, "周A", "ping日志对比.html").resolve().as_uri()
    firefox_draws(page, folder)
    driver.get(page)
    findings = findings_of(driver)
    kinds = sorted((f["kind"], f["line"]) for f in findings)
    check(kinds == [("alike", "周A"), ("better-hours", "周A"), ("grade", "周A"), ("grade", "周B"), ("order", "周A"),
                    ("rank", "周A"), ("rank", "周B"), ("slow-hours", "周B"), ("worst-outage", "周B")],
          f"the findings: each line's grade and place, alike but for 周A's evenings, 周B's slow evenings and its outage {kinds}")
    ranks = sorted((f["line"], f["rank"]) for f in findings if f["kind"] == "rank")
    check(ranks == [("周A", "1"), ("周B", "1")], f"both lines share the first place: {ranks}")
    better = [f for f in findings if f["kind"] == "better-hours"]
    check(better and (better[0]["other"], better[0]["hours"]) == ("周B", "20-23") and
          better[0]["text"].startswith("20时–23时 周A 比 周B 快"), f"周A is better from 20 to 23 o'clock: {better}")
    alike = [f for f in findings if f["kind"] == "alike"]
    check(alike and alike[0]["text"] == "周A 与 周B 大部分时间相近；20时–23时 周A 更快。", f"and the two are alike but then: {alike}")
    slow = [f for f in findings if f["kind"] == "slow-hours"]
    check(slow and slow[0]["hours"] == "20-23" and slow[0]["text"].startswith("周B 20时–23时 变慢"),
          f"the slow span is 20 to 23 o'clock: {slow}")
    outage = [f for f in findings if f["kind"] == "worst-outage"]
    check(outage and outage[0]["seconds"] == "720" and "2026年12月4日3时10分起，12分0秒（72 次探测失败）" in outage[0]["text"],
          f"the worst outage, with its start and length: {outage}")
    check(all(f["text"] in out for f in findings), "the console says the same sentences")
    per_column = driver.execute_script(
        "return window.reportCharts.map(function (u) { return u.data[0].length / u.over.clientWidth; });")
    check(all(p <= 2 for p in per_column), f"at the whole week no chart draws more than two points a pixel column {per_column}")
    check(len(set(per_column)) == 1, "and every chart draws the same buckets")
    overs = driver.find_elements(By.CSS_SELECTOR, "#charts .u-over")
    outage_mid = (OUTAGE[0] + (OUTAGE[1] - OUTAGE[0]) / 2 - datetime.datetime(1970, 1, 1)).total_seconds()
    # Three drags of a tenth each, on the receive chart, around the outage: a week to about ten minutes.
    for step in range(3):
        x_min, x_max = driver.execute_script("var x = window.reportCharts[1].scales.x; return [x.min, x.max];")
        at = (outage_mid - x_min) / (x_max - x_min)
        drag(driver, overs[1], at - 0.05, at + 0.05)
        spans = driver.execute_script("return window.reportCharts.map(function (u) { return [u.scales.x.min, u.scales.x.max]; });")
        check(all(s == spans[0] for s in spans), f"drag {step + 1} zooms all three charts to one span: {spans}")
    x_min, x_max = spans[0]
    check(300 <= x_max - x_min <= 1200, f"three drags show about ten minutes ({x_max - x_min:.0f} s)")
    steps = driver.execute_script(
        "var x = window.reportCharts[2].data[0], least = Infinity;"
        "for (var i = 1; i < x.length; i++) least = Math.min(least, x[i] - x[i - 1]); return least;")
    check(steps == 10, f"zoomed in, the charts carry the finest buckets, a probe each ({steps} s apart)")
    failed = driver.execute_script(
        "var u = window.reportCharts[2], x = u.scales.x, a = 0, b = 0;"
        "u.data[0].forEach(function (t, i) { if (t >= x.min && t <= x.max) { a += u.data[1][i] === 1; b += u.data[2][i] === 1; } });"
        "return [a, b];")
    check(failed[0] == 0 and failed[1] >= 30, f"the outage's buckets show as failures of line B alone {failed}")
    span = driver.find_element(By.ID, "span")
    whole = f"显示：{log_stamp(WEEK_END - datetime.timedelta(days=7))} 至 {log_stamp(WEEK_END - datetime.timedelta(seconds=10))}"
    ActionChains(driver).double_click(overs[0]).perform()
    wholes = driver.execute_script("return window.reportCharts.map(function (u) { return u.scales.x.max - u.scales.x.min; });")
    check(span.text == whole and all(w >= 7 * 86400 - 20 for w in wholes),
          f"a double-click brings the whole week back to every chart: {span.text!r} {wholes}")
    drag(driver, overs[2], 0.3, 0.6)
    driver.find_element(By.ID, "whole").click()
    check(span.text == whole, f"and so does the button: {span.text!r}")
    legend = driver.find_elements(By.CSS_SELECTOR, "#charts .u-legend")[1]
    entry = [e for e in legend.find_elements(By.CSS_SELECTOR, ".u-series") if e.text.startswith("周A 中位数")]
    if check(len(entry) == 1, "the receive chart's legend names line A's median"):
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", entry[0])
        entry[0].click()
        shown = driver.execute_script(
            "return window.reportCharts.map(function (u) { return u.series.slice(1).map(function (s) { return s.show; }); });")
        check(shown == [[False, False, True, True], [False, False, True, True], [False, True]],
              f"a click on it hides line A on every chart, line B stays: {shown}")


# Instants whose stamps leave out their zero parts in each way, at the edges of a day, a month and a year.
STAMP_INSTANTS = [datetime.datetime(*t) for t in (
    (2026, 12, 31, 0, 0, 0), (2026, 12, 31, 7, 0, 0), (2026, 12, 31, 9, 5, 0), (2026, 12, 31, 10, 0, 7),
    (2026, 12, 31, 11, 0, 1), (2026, 12, 31, 23, 59, 59), (2027, 1, 1, 0, 0, 0))]


def stamp_checks(driver, exe, wine, folder):
    """The script's stamps against the report's own: the first and last instant are the log's period,
    each between them a failure of its own, so the outage table writes its stamp as the log does."""
    os.makedirs(os.path.join(folder, "时刻"))
    log = os.path.join(folder, "时刻", "ping日志.log")
    answered = "连接延时:5ms   接收数据延时:9ms   接收数据长度:38"
    lines = []
    for i, t in enumerate(sorted(STAMP_INSTANTS, reverse=True)):
        if 0 < i < len(STAMP_INSTANTS) - 1:
            # A success a second after each failure ends its stretch.
            lines.append(f"{log_stamp(t + datetime.timedelta(seconds=1))}   {answered}\r\n")
            lines.append(f"{log_stamp(t)}   连接失败\r\n")
        else:
            lines.append(f"{log_stamp(t)}   {answered}\r\n")
    with open(log, "wb") as f:
        f.write("".join(lines).encode("gbk"))
    code, _ = report(exe, wine, log)
    check(code == 0, f"the log of chosen instants is reported (exit code {code})")
    driver.get(pathlib.Path(folder, "时刻", "ping日志.html").resolve().as_uri())
    written = [tr.find_elements(By.CSS_SELECTOR, "td")[3].text for tr in driver.find_elements(By.CSS_SELECTOR, "#outages tr")[1:]]
    stamps = written + row(driver, "headline", "时段")[0].split(" – ")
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


def report(exe, wine, *logs):
    made = subprocess.run([*wine, exe, "--no-open", *["Z:" + log.replace("/", "\\") for log in logs]],
                          capture_output=True, timeout=120)
    return made.returncode, made.stdout.decode("gbk", "replace")


def row(driver, table, label):
    for tr in driver.find_elements(By.CSS_SELECTOR, f"#{table} tr"):
        cells = tr.find_elements(By.CSS_SELECTOR, "th, td")
        if cells and cells[0].text == label:
            return [c.text for c in cells[1:]]
    return None


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1300,1200", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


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

        driver = browser(os.path.join(folder, "profile"))
        driver.get(pathlib.Path(page).resolve().as_uri())
        check(row(driver, "headline", "") == ["线路A", "线路B"], "one column per line, named by its folder")
        check(row(driver, "headline", "探测次数") == ["10", "20"], "each line's probes")
        check(row(driver, "headline", "可用率") == ["70.00 %", "95.00 %"], "each line's availability")
        check(row(driver, "headline", "失败时长") == ["3分0秒", "1分0秒"], "the time in failures, in words")
        check(row(driver, "headline", "最长连续失败") == [f"3分0秒，从 {stamp(3)}", f"1分0秒，从 {stamp(15)}"],
              "the longest stretch with its start")
        check(row(driver, "headline", "连接延时中位数 (ms)") == ["2", "20"], "the connect medians")
        check(row(driver, "headline", "跳过的行 (skipped)") == ["1", "0"], "the broken line counted as skipped")
        check(row(driver, "failures", "连接失败") == ["1", "10.00 %", "1", "5.00 %"], "a failure kind's count and share")
        check(row(driver, "times", "连接延时 90%") == ["10", "20"], "the connect times' 90th percentile")
        check("<script>alert" not in driver.page_source and "&lt;script&gt;" not in driver.page_source,
              "a broken line of the log is skipped, not shown")

        span = driver.find_element(By.ID, "span")
        whole = f"显示：{stamp(0)} 至 {stamp(19)}"
        check(span.text == whole, f"the words above the chart name the whole period: {span.text!r}")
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
        # The browser's own pages (its new tab) may speak too; only the report's words count.
        driver.get(pathlib.Path(folder, "空", "ping日志.html").resolve().as_uri())
        check(driver.find_element(By.ID, "span").text == "没有探测", "a log without probes draws no chart")
        stamp_checks(driver, exe, wine, folder)
        console = [entry["message"] for entry in driver.get_log("browser") if not entry["message"].startswith("chrome")]
        check(not console, "nothing on the page's console" + (": " + console[0] if console else ""))
        planted_key_check(driver, folder)
    finally:
        if driver:
            driver.quit()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    finish()
