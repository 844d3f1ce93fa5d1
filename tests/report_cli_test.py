#!/usr/bin/env python3
"""The built QuorvexReport.exe as a script or a person at a prompt starts it:
a word it does not know gets the usage line and exit code 2; a log that is not
there is named with the system's reason and exit code 1, at once, with no wait
for a key, even with an input left open; a log in a folder whose name has
characters outside code page 936 is read, and the page and the export name it
as it is; a big log's progress line is written only when its figure changes,
each figure once, up to 100 %.

Usage: report_cli_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox; nothing here reaches past the build folder.
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

from checks import check, finish
from week_logs import log_stamp

def windows(path):
    return "Z:" + path.replace("/", "\\")


# Wine's loader ends with this code when it could not start a program; the
# program itself never ends with it before saying why.
WINE_COULD_NOT_START = 1


def run_once(exe, wine, args, stdin):
    made = subprocess.Popen([*wine, exe, "--no-open", *args], stdin=stdin, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    try:
        out, err = made.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        made.kill()
        out, err = made.communicate()
        return None, out.decode("gbk", "replace"), err.decode("gbk", "replace")
    return made.returncode, out.decode("gbk", "replace"), err.decode("gbk", "replace")


def report(exe, wine, *args, stdin=subprocess.DEVNULL):
    """The exe's exit code, output and errors; started once more where Wine,
    not the program, could not start it (it ended at once, saying nothing)."""
    code, out, err = run_once(exe, wine, args, stdin)
    if code == WINE_COULD_NOT_START and not out and not err:
        print(f"note {' '.join(args)[:60]!r}: Wine did not start the report (exit code {code}, "
              "nothing said); starting it again", flush=True)
        code, out, err = run_once(exe, wine, args, stdin)
    return code, out, err


def log_of(lines, newest=1797465600):
    """Lines a second apart, newest first, as the program writes them; every 50th fails."""
    out = []
    for i in range(lines):
        stamp = log_stamp(datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=newest - i))
        result = "连接失败" if i % 50 == 0 else f"连接延时:{i % 9}ms   接收数据延时:{20 + i % 31}ms   接收数据长度:38"
        out.append(f"{stamp}   {result}\r\n")
    return "".join(out).encode("gbk")


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    folder = tempfile.mkdtemp(prefix="qv-report-cli-", dir=os.path.dirname(exe))
    try:
        code, _, err = report(exe, wine, "--bogus")
        check(code == 2 and "用法: QuorvexReport" in err, f"an unknown word gets the usage and exit code 2 ({code}, {err!r})")

        missing = os.path.join(folder, "没有", "ping日志.log")
        # An input that is never closed: a report that waited for a key would wait for ever.
        code, _, err = report(exe, wine, windows(missing), stdin=subprocess.PIPE)
        check(code == 1, f"a log that is not there ends the report with exit code 1, without waiting ({code})")
        said = re.search(r"无法读取日志: (.*?): (.+)", err)
        check(said is not None and said.group(1).endswith("没有\\ping日志.log") and said.group(2).strip(),
              f"it is named with the system's reason: {err!r}")
        check(not os.path.exists(os.path.join(folder, "没有")), "and nothing is written")

        name = "线路 한국 \U0001F680"
        line = os.path.join(folder, name)
        os.makedirs(line)
        with open(os.path.join(line, "ping日志.log"), "wb") as f:
            f.write(log_of(600))
        code, out, err = report(exe, wine, windows(os.path.join(line, "ping日志.log")))
        check(code == 0, f"a log in {name!r} is read ({code}, {err!r})")
        page = os.path.join(line, "ping日志.html")
        if check(os.path.exists(page), "its page stands beside it"):
            with open(page, encoding="utf-8") as f:
                html = f.read()
            check(f"</span>{name}</td>" in html and f'"name":"{name}"' in html, "the page names the line as its folder is named")
        csv = os.path.join(line, "ping日志.csv")
        if check(os.path.exists(csv), "and its export"):
            with open(csv, encoding="utf-8-sig") as f:
                check(f.read().count(f'"{name}",') == 11, "the export names the line on each of its 11 minutes")

        big = os.path.join(folder, "线路B")
        os.makedirs(big)
        with open(os.path.join(big, "ping日志.log"), "wb") as f:
            f.write(log_of(400000))
        size = os.path.getsize(os.path.join(big, "ping日志.log"))
        code, out, err = report(exe, wine, windows(os.path.join(big, "ping日志.log")))
        check(code == 0 and "线路B: 400000 次探测" in out, f"a log of {size >> 20} MiB is reported ({code}, {out!r})")
        shown = [int(p) for p in re.findall(r"\r读取 线路B: (\d+) %", err)]
        check(len(shown) >= 2 and shown == sorted(set(shown)) and shown[-1] == 100,
              f"its progress names the line and shows each figure once, rising to 100 %: {shown}")
        check(err.count("\r") == len(shown), f"and nothing else is written in its place ({err.count(chr(13))} writes)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    finish()
