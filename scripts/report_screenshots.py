#!/usr/bin/python3
"""Makes the README's pictures of a report: two lines' logs of a week (a probe
every 10 s; 周A steady, 周B two and a half times slower every evening and down
for twelve minutes once, as the browser test has them), the top of a
comparison page made of them by the built report program (its findings and
headline table), its charts of the
whole week, and the charts zoomed to the hour and a half around the outage,
taken in headless Chromium.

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
from week_logs import OUTAGE, write_week  # noqa: E402


def main():
    exe, out, wine = sys.argv[1], sys.argv[2], sys.argv[3:]
    folder = tempfile.mkdtemp(prefix="qv-shots-", dir=os.path.dirname(exe))
    try:
        logs = write_week(folder)
        subprocess.run([*wine, exe, "--no-open", *["Z:" + log.replace("/", "\\") for log in logs]], check=True,
                       capture_output=True, timeout=120)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", f"--user-data-dir={folder}/profile", "--window-size=1300,1500"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get(pathlib.Path(folder, "周A", "ping日志对比.html").resolve().as_uri())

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

            cut("report-comparison.png", "findings", "headline")
            cut("report-chart.png", "span", "charts")
            # From 2:30 to 4:00 on the day of the outage, as a drag across that span would show it.
            epoch = datetime.datetime(1970, 1, 1)
            start = (OUTAGE[0] - datetime.timedelta(minutes=40) - epoch).total_seconds()
            driver.execute_script("window.reportCharts[0].setScale('x', {min: arguments[0], max: arguments[1]});",
                                  start, start + 90 * 60)
            cut("report-zoomed.png", "span", "charts")
        finally:
            driver.quit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
