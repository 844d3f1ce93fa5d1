#!/usr/bin/env python3
"""A report in a real browser: headless Chromium loads a report made by the
built QuorvexReport.exe from a fixture log, and the DOM it prints holds the
figures and the chart's points, with nothing written to its console.

Usage: report_browser_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only); the page reaches for nothing outside.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def fixture():
    """Ten probes a minute apart, newest first; three failures in a row, one broken line."""
    lines = []
    for minute in range(9, -1, -1):
        stamp = f"2026年12月16日10时{minute}分" if minute else "2026年12月16日10时"
        connect = [5, 1, 2, 3, 0, 0, 0, 8, 9, 10][minute]
        if minute == 3:
            result = "连接失败"
        elif minute == 4:
            result = f"连接延时:{connect}ms   发送数据失败"
        elif minute == 5:
            result = f"连接延时:{connect}ms   接收数据失败"
        else:
            result = f"连接延时:{connect}ms   接收数据延时:{10 * connect}ms   接收数据长度:38"
        lines.append(f"{stamp}   {result}\r\n")
    lines.insert(4, "<script>alert(1)</script>\r\n")
    return "".join(lines).encode("gbk")


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    folder = tempfile.mkdtemp(prefix="qv-report-", dir=os.path.dirname(exe))
    try:
        log = os.path.join(folder, "ping日志.log")
        with open(log, "wb") as f:
            f.write(fixture())
        made = subprocess.run([*wine, exe, "--no-open", "Z:" + log.replace("/", "\\")], capture_output=True,
                              timeout=120)
        check(made.returncode == 0, f"the report is made (exit code {made.returncode})")
        page = os.path.join(folder, "ping日志.html")
        if not check(os.path.exists(page), "ping日志.html stands beside the log"):
            return
        profile = os.path.join(folder, "profile")
        browser = subprocess.run(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--enable-logging=stderr", "--v=0", f"--user-data-dir={profile}", "--dump-dom", "file://" + page],
            capture_output=True, text=True, timeout=120)
        dom = browser.stdout
        check(browser.returncode == 0 and "<table" in dom, "Chromium loads the page and prints its DOM")
        cells = [re.sub(r"<[^>]+>", "", c) for c in re.findall(r"<td[^>]*>(.*?)</td>", dom)]
        check("10" in cells, "the number of probes")
        check("1" in cells and "10.00 %" in cells, "each failure as a count and a share")
        row = re.search(r"<th>连接延时</th>((?:<td[^>]*>[^<]*</td>){5})", dom)
        figures = re.findall(r">([^<]*)</td>", row.group(1)) if row else []
        check(figures == ["2", "10", "10", "10", "9"], f"the connect times' median, 90 %, 99 %, largest, count {figures}")
        check(re.search(r"<td[^>]*>3</td><td>2026年12月16日10时3分</td><td>2026年12月16日10时5分</td>", dom) is not None,
              "the longest stretch of failures, with its start and end")
        points = re.search(r'class="connect-median" points="([^"]*)"', dom)
        check(points is not None and len(points.group(1).split()) == 9, "the chart's connect line has a point "
              "for each minute with a connect")
        check(dom.count('class="failures"') == 3, "the chart marks the three minutes with failures")
        check("<script>" not in dom and "&lt;script&gt;" not in dom, "a broken line of the log is skipped, not shown")
        check("跳过的行" in dom and re.search(r"跳过的行 \(skipped\)</th><td[^>]*>1</td>", dom) is not None,
              "and counted as skipped")
        console = [l for l in browser.stderr.splitlines() if "CONSOLE" in l or "Uncaught" in l]
        check(not console, "nothing on the page's console" + (": " + console[0] if console else ""))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    print(f"{len(failures)} failure(s)")
    sys.exit(1 if failures else 0)
