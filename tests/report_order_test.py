#!/usr/bin/env python3
"""The order of the lines and what is said of their pairs, on pages the built
QuorvexReport.exe makes of logs of known truth, one small case a page: a fast
line failing 2.5 % against a slower one failing 0.1 % is a trade-off, not
alike, the steadier first; a line down six hours once stands below its twin;
80 and 130 ms are never alike; two wandering lines of two days are not told
apart yet, with no count of days past 90; six lines tried for 40 minutes stand
in their order where far apart, the order said to hold for those minutes; and
on eight lines of a fortnight every sentence agrees with the places and none
is said twice. On every page no line of a better grade stands below one of a
worse, each row carries its own availability and lost time, and no line that
lost twice another's time and half an hour more stands level with it.

Usage: report_order_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox; nothing here reaches past the build folder.
"""
import datetime
import html.parser
import os
import re
import subprocess
import sys
import tempfile

from checks import check, finish
from week_logs import PLANTED, WEEK_END, known_line, planted_line

GRADES = "-很差差中良优"


class Page(html.parser.HTMLParser):
    """The order table's rows and the findings' items of a page, as a program reads them."""

    def __init__(self, text):
        super().__init__()
        self.rows, self.items, self._table, self._item, self._cell = {}, [], None, None, None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "table":
            self._table = a.get("id")
        elif tag == "tr" and self._table == "order" and "data-line" in a:
            self.rows[a["data-line"]] = dict(a, grade="")
            self._row = a["data-line"]
        elif tag == "td" and self._table == "order" and a.get("class") == "grade":
            self._cell = self._row
        elif tag == "li":
            self._item = dict(a, text="", hidden="hidden" in a)

    def handle_endtag(self, tag):
        if tag == "table":
            self._table = None
        elif tag == "td":
            self._cell = None
        elif tag == "li" and self._item is not None:
            self.items.append(self._item)
            self._item = None

    def handle_data(self, data):
        if self._cell:
            self.rows[self._cell]["grade"] += data
        if self._item is not None:
            self._item["text"] += data

    def rank(self, line):
        return int(self.rows[line]["data-rank"])

    def shown(self, kind=None):
        return [i for i in self.items if not i["hidden"] and (kind is None or i["data-kind"] == kind)]


def page_of(exe, wine, folder, logs):
    """The page the exe makes of logs, {name: bytes}, each in a folder of its own under folder."""
    paths = []
    for name, content in logs.items():
        os.makedirs(os.path.join(folder, name))
        paths.append(os.path.join(folder, name, "ping日志.log"))
        with open(paths[-1], "wb") as f:
            f.write(content)
    made = subprocess.run([*wine, exe, "--no-open", *["Z:" + p.replace("/", "\\") for p in paths]], capture_output=True,
                          timeout=240)
    page = os.path.join(folder, next(iter(logs)), "ping日志对比.html")
    if not check(made.returncode == 0 and os.path.exists(page), f"{folder}: the page is made (exit code {made.returncode})"):
        return None
    with open(page, encoding="utf-8") as f:
        return Page(f.read())


def page_checks(what, page):
    """What holds of every page: the order against the grades and lost time, the sentences against the places."""
    rows = page.rows
    weighed = all(re.fullmatch(r"\d+\.\d\d", r.get("data-availability", "")) and r.get("data-lost-seconds", "").isdigit()
                  for r in rows.values())
    check(weighed, f"{what}: each row carries its own availability and lost time")
    if not weighed:
        return
    grade = {n: GRADES.index(r["grade"]) for n, r in rows.items()}
    lost = {n: int(r["data-lost-seconds"]) for n, r in rows.items()}
    against = [(a, b) for a in rows for b in rows
               if (grade[a] > grade[b] and page.rank(a) > page.rank(b)) or
               (grade[a] >= grade[b] and lost[b] >= 2 * lost[a] and lost[b] - lost[a] >= 1800 and page.rank(b) <= page.rank(a))]
    check(not against, f"{what}: no line stands against the grades or lost time beside it {against}")
    texts = [i["text"] for i in page.shown()]
    check(len(texts) == len(set(texts)), f"{what}: no sentence said twice")
    wrong = [i["text"] for i in page.shown() if i["data-kind"] in ("better", "tradeoff", "alike", "unknown") and not {
        "better": lambda x, y: x < y, "tradeoff": lambda x, y: x <= y, "alike": lambda x, y: x == y, "unknown": lambda x, y: x == y,
    }[i["data-kind"]](page.rank(i["data-line"]), page.rank(i["data-other"]))]
    check(not wrong, f"{what}: every sentence of two lines agrees with their places {wrong}")
    days = [int(d) for d in re.findall(r"约需再多 (\d+) 天", " ".join(texts))]
    check(all(d <= 90 for d in days), f"{what}: no count of days past 90 {days}")


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    week, minutes = datetime.timedelta(days=7), datetime.timedelta(minutes=40)
    with tempfile.TemporaryDirectory(prefix="qv-order-", dir=os.path.dirname(exe)) as folder:
        cases = {
            "trade": {"快线": known_line(1, 60, week, loss=2.5), "稳线": known_line(2, 130, week, loss=0.1)},
            "twin": {"断线": known_line(3, 60, week, down=(datetime.datetime(2026, 12, 3, 2), datetime.timedelta(hours=6))),
                     "孪生": known_line(4, 60, week)},
            "apart": {"八十": known_line(5, 80, datetime.timedelta(days=3)), "一百三": known_line(6, 130, datetime.timedelta(days=3))},
            "wander": {"漂甲": known_line(7, 60, datetime.timedelta(days=2), wander=0.25),
                       "漂乙": known_line(8, 60, datetime.timedelta(days=2), wander=0.25)},
            "trial": {f"试{base}": known_line(base, base, minutes, step=2) for base in (25, 40, 55, 70, 90, 110)},
            "fortnight": {name: planted_line(seed, name, base, days=14)[0] for seed, (name, base) in enumerate(PLANTED, start=30)},
        }
        pages = {}
        for what, logs in cases.items():
            pages[what] = page_of(exe, wine, os.path.join(folder, what), logs)
            if pages[what] is not None:
                page_checks(what, pages[what])
        if pages["trade"]:
            p = pages["trade"]
            traded = [(i["data-line"], i["data-other"]) for i in p.items if i["data-kind"] == "tradeoff"]
            check(traded == [("稳线", "快线")] and not p.shown("alike") and p.rank("稳线") < p.rank("快线"),
                  f"the fast lossy line and the slow steady one: a trade, not alike, the steadier first {traded}")
            order = p.shown("order")[0]["text"]
            check(re.search(r"快线 快 \d+ ms，但失败 2\.\d\d %，稳线 0\.\d\d %", order),
                  f"and the order's sentence names both sides with their figures: {order!r}")
        if pages["twin"]:
            p = pages["twin"]
            check(p.rank("孪生") < p.rank("断线") and "失败时长" in p.rows["断线"].get("title", ""),
                  f"the twin down six hours once stands below the other, its row saying why: {p.rows['断线'].get('title')!r}")
        if pages["apart"]:
            p = pages["apart"]
            check(not [i for i in p.items if i["data-kind"] == "alike"] and p.rank("八十") < p.rank("一百三"),
                  "80 and 130 ms: never alike, the faster first")
        if pages["wander"]:
            p = pages["wander"]
            unknown = [i["text"] for i in p.items if i["data-kind"] == "unknown"]
            check(len(unknown) == 1 and "同时探测的时间太短" not in unknown[0],
                  f"two wandering lines of two days are not told apart yet, for the true reason: {unknown}")
        if pages["trial"]:
            p = pages["trial"]
            ranks = [p.rank(f"试{base}") for base in (25, 40, 55, 70, 90, 110)]
            check(ranks == sorted(ranks) and ranks[0] < ranks[3] < ranks[5], f"six lines of 40 minutes in their order where far apart {ranks}")
            order = p.shown("order")[0]["text"]
            check("只凭同时探测的 " in order, f"and the order says it holds for those minutes: {order!r}")


if __name__ == "__main__":
    main()
    finish()
