#!/usr/bin/python3
"""Makes the README's pictures of a report: the browser test's eight lines of
a week with outages planted (a probe every 10 s; outages of one line of 3
minutes to 3 hours, one that every line probed then shared, scattered loss,
线路8 slow every evening), and of the comparison page the built report
program makes of them: its first screen (the headline, the order, the
findings said of all the lines), each day, its charts of the whole week,
its picture of when with the key, its list of outages, and the charts
zoomed to the hour and a half around the shared outage, taken in headless
Chromium at 1280 px.

Usage: report_screenshots.py REPORT-EXE OUT-FOLDER WINE-COMMAND...
(inside the test sandbox, like the tests: scripts/sandbox ARCH scripts/report_screenshots.py ...)
"""
import datetime
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from week_logs import SHARED_OUTAGE, write_planted  # noqa: E402


def main():
    exe, out, wine = sys.argv[1], sys.argv[2], sys.argv[3:]
    folder = tempfile.mkdtemp(prefix="qv-shots-", dir=os.path.dirname(exe))
    try:
        logs, _ = write_planted(folder)
        subprocess.run([*wine, exe, "--no-open", *["Z:" + log.replace("/", "\\") for log in logs]], check=True,
                       capture_output=True, timeout=120)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", f"--user-data-dir={folder}/profile", "--window-size=1280,2000"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get(pathlib.Path(folder, "线路1", "ping日志对比.html").resolve().as_uri())

            def cut(name, first, last):
                # From the top of one element to the foot and right edge of another (CSS selectors), out of the whole window.
                top, foot = driver.execute_script(
                    "document.querySelector(arguments[0]).scrollIntoView();"
                    "var a = document.querySelector(arguments[0]).getBoundingClientRect(),"
                    " b = document.querySelector(arguments[1]).getBoundingClientRect();"
                    "return [a.top, {bottom: b.bottom, right: b.right}];", first, last)
                shot = os.path.join(folder, "window.png")
                driver.save_screenshot(shot)
                crop = f"{int(foot['right']) + 20}x{int(foot['bottom'] - top) + 20}+0+{max(0, int(top) - 10)}"
                subprocess.run(["convert", shot, "-crop", crop, "+repage", os.path.join(out, name)], check=True)

            # The first screen: the headline, the order, and what is said of all the lines with its rules.
            cut("report-first.png", "h1", '#findings p.rule[data-of="together"]')
            cut("report-days.png", "h2:has(+ #days)", "#days")
            cut("report-chart.png", "#chart-block", "#charts")
            cut("report-when.png", "#when", "#grids")
            cut("report-outages.png", "h2:has(+ p + #outages)", "#outages")
            # From 2:30 to 4:00 on the day of the shared outage, as a drag across that span would show it.
            epoch = datetime.datetime(1970, 1, 1)
            start = (SHARED_OUTAGE[0] - datetime.timedelta(minutes=40) - epoch).total_seconds()
            driver.execute_script("window.reportCharts[0].setScale('x', {min: arguments[0], max: arguments[1]});",
                                  start, start + 90 * 60)
            cut("report-zoomed.png", "#chart-block", "#charts")
        finally:
            driver.quit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
