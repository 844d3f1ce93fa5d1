#!/usr/bin/env python3
"""A report in a real browser, used as a person uses it: the built
QuorvexReport.exe makes one page of two fixture logs, headless Chromium
loads it through WebDriver, the two lines' headline figures are read off
their cells, a drag across the chart zooms it and the words above it and the
bars it shows follow, a double-click goes back to the whole period, and
nothing reaches the page's console. A log without probes has no medians.

Usage: report_browser_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only); the page reaches for nothing outside.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from checks import check, finish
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
        over = driver.find_element(By.CSS_SELECTOR, "#chart .u-over")
        # 10:00 to 10:19 across the chart: from 10:02 to 10:06.
        drag(driver, over, 2 / 19, 6 / 19)
        x_min, x_max = driver.execute_script("var x = window.reportChart.scales.x; return [x.min, x.max];")
        base = driver.execute_script("return window.reportChart.data[0][0];")
        check(90 <= x_min - base <= 150 and 330 <= x_max - base <= 390,
              f"the drag zooms to about 10:02 to 10:06 ({x_min - base:.0f} s to {x_max - base:.0f} s)")
        check(span.text.startswith("显示：2026年12月16日10时") and span.text != whole and " 至 " in span.text,
              f"the words follow the zoom: {span.text!r}")
        bars = driver.execute_script(
            "var u = window.reportChart, x = u.scales.x, shown = [];"
            "u.data[0].forEach(function (t, i) { if (t >= x.min && t <= x.max && u.data[5][i] != null)"
            " shown.push([(t - u.data[0][0]) / 60, u.data[5][i]]); }); return shown;")
        check(bars == [[3, 1], [4, 1], [5, 1]], f"line A's outage shows as three minutes of failures in the span {bars}")
        ActionChains(driver).double_click(over).perform()
        check(span.text == whole, f"a double-click goes back to the whole period: {span.text!r}")
        drag(driver, over, 0.5, 0.7)
        driver.find_element(By.ID, "whole").click()
        check(span.text == whole, f"and so does the button: {span.text!r}")
        # The browser's own pages (its new tab) may speak too; only the report's words count.
        driver.get(pathlib.Path(folder, "空", "ping日志.html").resolve().as_uri())
        check(driver.find_element(By.ID, "span").text == "没有探测", "a log without probes draws no chart")
        console = [entry["message"] for entry in driver.get_log("browser") if not entry["message"].startswith("chrome")]
        check(not console, "nothing on the page's console" + (": " + console[0] if console else ""))
    finally:
        if driver:
            driver.quit()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    finish()
