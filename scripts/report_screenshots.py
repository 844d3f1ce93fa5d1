#!/usr/bin/python3
"""Makes the README's pictures of a report: two lines' logs of a day each (a
probe every 10 s; line A steady with a three-minute outage in the afternoon,
line B slower in the evening and failing now and then), the top of a
comparison page made of them by the built report program, its chart of the
whole day, and the chart zoomed to the hour of the outage, taken in headless Chromium.

Usage: report_screenshots.py REPORT-EXE OUT-FOLDER WINE-COMMAND...
(inside the test sandbox, like the tests: scripts/sandbox ARCH scripts/report_screenshots.py ...)
"""
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By


def stamp(seconds):
    h, m, s = seconds // 3600, seconds // 60 % 60, seconds % 60
    text = "2026年12月16日"
    if h or m or s:
        text += f"{h}时"
    if m or s:
        text += f"{m}分"
    if s:
        text += f"{s}秒"
    return text


def day_log(slow_evening, outage):
    rng = random.Random(7 if slow_evening else 3)
    lines = []
    for t in range(86400 - 10, -1, -10):
        evening = slow_evening and 19 * 3600 <= t < 23 * 3600
        if outage[0] <= t < outage[1] or rng.random() < (0.01 if evening else 0.001):
            result = "连接失败"
        else:
            connect = max(1, int(rng.gauss(60 if evening else (35 if slow_evening else 22), 6)))
            receive = connect + max(1, int(rng.gauss(40, 8)))
            result = f"连接延时:{connect}ms   接收数据延时:{receive}ms   接收数据长度:2270"
        lines.append(f"{stamp(t)}   {result}\r\n")
    return "".join(lines).encode("gbk")


def main():
    exe, out, wine = sys.argv[1], sys.argv[2], sys.argv[3:]
    folder = tempfile.mkdtemp(prefix="qv-shots-", dir=os.path.dirname(exe))
    try:
        logs = []
        for name, content in (("线路A", day_log(False, (14 * 3600 + 20 * 60, 14 * 3600 + 23 * 60))),
                              ("线路B", day_log(True, (0, 0)))):
            os.makedirs(os.path.join(folder, name))
            logs.append(os.path.join(folder, name, "ping日志.log"))
            with open(logs[-1], "wb") as f:
                f.write(content)
        subprocess.run([*wine, exe, "--no-open", *["Z:" + log.replace("/", "\\") for log in logs]], check=True,
                       capture_output=True, timeout=120)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", f"--user-data-dir={folder}/profile", "--window-size=1300,1200"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get(pathlib.Path(folder, "线路A", "ping日志对比.html").resolve().as_uri())

            def cut(name, first, last):
                # From the top of one element to the foot of another, out of the whole window.
                top, foot = driver.execute_script(
                    "document.getElementById(arguments[0]).scrollIntoView();"
                    "var a = document.getElementById(arguments[0]).getBoundingClientRect(),"
                    " b = document.getElementById(arguments[1]).getBoundingClientRect();"
                    "return [a.top, {bottom: b.bottom, right: Math.max(a.right, b.right)}];", first, last)
                shot = os.path.join(folder, "window.png")
                driver.save_screenshot(shot)
                crop = f"{int(foot['right']) + 20}x{int(foot['bottom'] - top) + 20}+0+{max(0, int(top) - 10)}"
                subprocess.run(["convert", shot, "-crop", crop, "+repage", os.path.join(out, name)], check=True)

            cut("report-comparison.png", "headline", "times")
            cut("report-chart.png", "span", "chart")
            over = driver.find_element(By.CSS_SELECTOR, "#chart .u-over")
            width = over.size["width"]
            # The day across the chart: from 13:50 to 14:50.
            start, end = (13 * 60 + 50) / 1440, (14 * 60 + 50) / 1440
            ActionChains(driver).move_to_element_with_offset(over, int(width * (start - 0.5)), -100).click_and_hold() \
                .move_by_offset(int(width * (end - start)), 0).release().perform()
            cut("report-zoomed.png", "span", "chart")
        finally:
            driver.quit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
