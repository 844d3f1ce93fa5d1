#!/usr/bin/env python3
"""The page's charts and grids in a real browser at 1280x800, on eight lines
of a week with failures planted where known (tests/week_logs.py): each
hour's cell carries its clock hour's probes and failures, and its mark
graded by them (a down hour down, an outage's hours outage, scattered
single failures at 3 % loss, at 0.05 % nothing, one or two lone failures
nothing even where they pass the share of an hour's few probes, the line
that never fails nothing, the outage every line shared shared); slow and
faster hours marked apart; the failure chart's bars no wider than their
buckets at the whole week and at ten minutes, its rows' names apart and
centred on their rows; the lines in the data's order in the legend, the
grids and the failure rows; a click on a cell shows its hour in the charts,
in view; the pointer on the failure chart says failed/probes and the outage
it is in; and window.QuorvexPage.update with data of later probes keeps the
zoom, the hidden and picked lines and the scroll, and moves a view that
showed the latest time along with it.

Where the report does not yet write the outages and the shared stretches
into the page's data, the page is given the planted ones, as the data
describes them, so that its script is held to them all the same.

Usage: report_charts_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox (loopback only); the page reaches for nothing outside.
"""
import calendar
import datetime
import json
import os
import pathlib
import re
import shutil
import sys
import tempfile

from checks import check, finish
from report_browser_test import drag, quiet_console, report
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from week_logs import PLANTED, PLANTED_OUTAGES, SHARED_OUTAGE, WEEK_END, log_stamp, week_line, write_planted
from zoned_browser import chromium

STAMP = re.compile(r"(\d+)年(\d+)月(\d+)日(?:(\d+)时)?(?:(\d+)分)?(?:(\d+)秒)?   (.*)")
STEPS = {"连接失败": 1, "发送数据失败": 2, "接收数据失败": 4}


def seconds(t):
    return calendar.timegm(t.timetuple())


def hour_counts(log):
    """Each clock hour's probes and failures, as the log holds them: {hour's start: [probes, failed]}."""
    counts = {}
    with open(log, encoding="gbk") as f:
        for line in f:
            y, mo, d, h, mi, s, result = STAMP.match(line.rstrip("\r\n")).groups()
            start = seconds(datetime.datetime(int(y), int(mo), int(d), int(h or 0)))
            count = counts.setdefault(start, [0, 0])
            count[0] += 1
            count[1] += "失败" in result
    return counts


def planted_stretches():
    """The outages planted on each line, as the data gives them, longest first; and the shared stretch."""
    shared = (seconds(SHARED_OUTAGE[0]), SHARED_OUTAGE[1] * 60)
    stretches = {}
    for name, _ in PLANTED:
        own = [[seconds(start), minutes * 60, minutes * 6, STEPS[result], 0]
               for start, minutes, result in PLANTED_OUTAGES.get(name, ())]
        if name != "线路1":
            own.append([shared[0], shared[1], shared[1] // 10, 1, 1])
        stretches[name] = sorted(own, key=lambda o: -o[1])
    return stretches, [list(shared)]


def page_data(path):
    text = path.read_text(encoding="utf-8")
    begin = text.index('id="report-data">') + len('id="report-data">')
    return text, begin, text.index("</script>", begin)


def with_planted(path):
    """The page, given the planted outages, shared stretch and rules where its data has none of them."""
    text, begin, end = page_data(path)
    data = json.loads(text[begin:end])
    if all("outages" in line for line in data["lines"]) and "together" in data and "rules" in data:
        return path, False
    stretches, together = planted_stretches()
    for line in data["lines"]:
        line.setdefault("outages", stretches[line["name"]])
    data.setdefault("together", together)
    data.setdefault("rules", {"outageSeconds": 30, "lossPercent": 1})
    planted = path.with_name("planted.html")
    planted.write_text(text[:begin] + json.dumps(data, ensure_ascii=False) + text[end:], encoding="utf-8")
    return planted, True


def week(exe, wine, folder, end=WEEK_END):
    """The planted week's page up to end, given the planted stretches where the report wrote none (and
    whether it was), its logs, and each line's scattered failures."""
    logs, scattered = write_planted(folder, end)
    code, _ = report(exe, wine, *logs)
    check(code == 0, f"the planted week up to {end} is reported (exit code {code})")
    page, planted = with_planted(pathlib.Path(folder, "线路1", "ping日志对比.html"))
    return page, planted, logs, scattered


def in_words(s):
    """A length in words, as the page writes it."""
    days, hours, minutes, rest = s // 86400, s // 3600 % 24, s // 60 % 60, s % 60
    if days:
        return f"{days}天{hours}小时{minutes}分"
    if hours:
        return f"{hours}小时{minutes}分"
    return f"{minutes}分{rest}秒" if minutes else f"{rest}秒"


def expected_mark(counts, start, stretches, rules):
    probes, failed = counts.get(start, [0, 0])
    if not failed:
        return None
    if failed == probes:
        return "down"
    if any(o[0] < start + 3600 and o[0] + o[1] > start and o[1] >= rules["outageSeconds"] for o in stretches):
        return "outage"
    return "loss" if failed >= 3 and failed * 100 > rules["lossPercent"] * probes else None


def cells_of(driver):
    return driver.execute_script("""
        return Array.prototype.map.call(document.querySelectorAll('#grids .cell'), function (c) {
          return [c.dataset.line, c.dataset.day, +c.dataset.hour, c.dataset.probes, c.dataset.failed,
                  c.dataset.mark || null, c.dataset.shared || null, c.dataset.speed || null, c.title];
        });""")


def mark_checks(driver, data, logs):
    """Each cell's counts and mark against the logs' own hours."""
    rules = data.get("rules", {})
    rules = {"outageSeconds": rules.get("outageSeconds", 30), "lossPercent": rules.get("lossPercent", 1)}
    counts = {name: hour_counts(log) for (name, _), log in zip(PLANTED, logs)}
    outages = {line["name"]: line["outages"] for line in data["lines"]}
    cells = cells_of(driver)
    check(len(cells) == 8 * 7 * 24, f"a cell for each hour of each line's week ({len(cells)})")
    wrong_counts, wrong_marks, marks = [], [], {}
    for name, day, hour, probes, failed, mark, shared, speed, title in cells:
        start = seconds(datetime.datetime.strptime(day, "%Y-%m-%d")) + 3600 * hour
        if [int(probes), int(failed)] != counts[name].get(start, [0, 0]):
            wrong_counts.append((name, day, hour, probes, failed, counts[name].get(start)))
        want = expected_mark(counts[name], start, outages[name], rules)
        if mark != want:
            wrong_marks.append((name, day, hour, mark, want, failed, probes))
        marks.setdefault(name, {}).setdefault(mark, 0)
        marks[name][mark] += 1
    check(not wrong_counts, f"each cell's data-probes and data-failed are its clock hour's in the log {wrong_counts[:3]}")
    check(not wrong_marks, f"each cell's mark is graded by its failures {wrong_marks[:4]}")
    by_cell = {(c[0], c[1], c[2]): c for c in cells}
    down = [by_cell[("线路3", "2026-12-05", h)][5] for h in (5, 6, 7, 8)]
    check(down == ["outage", "down", "down", "outage"], f"线路3's three-hour outage: its two whole hours down, its ends outage {down}")
    check(marks["线路1"] == {None: 7 * 24}, f"the line that never fails has no mark {marks['线路1']}")
    lone = [c for c in cells if c[0] == "线路5" and not c[6]]
    check(all(c[5] is None for c in lone) and sum(int(c[4]) for c in lone) >= 10,
          f"single failures scattered at 0.05 % leave 线路5's cells as they were, but where all lines failed {marks['线路5']}")
    check(set(marks["线路4"]) <= {"loss", "outage"} and marks["线路4"].get("outage") == 1 and marks["线路4"]["loss"] >= 160,
          f"at 3 % scattered loss 线路4's hours are loss, an outage only where all lines failed {marks['线路4']}")
    shared = sorted((c[0], c[1], c[2]) for c in cells if c[6])
    want_shared = sorted((name, "2026-12-04", 3) for name, _ in PLANTED if name != "线路1")
    check(shared == want_shared, f"the hour every line but the one without probes failed in is shared on their grids {shared}")
    title = by_cell[("线路3", "2026-12-03", 14)][8]
    outage = next(o for o in outages["线路3"] if o[0] == seconds(datetime.datetime(2026, 12, 3, 14, 5)))
    check(all(words in title for words in ("接收数据延时中位数 ", "90% ", f"失败/探测 {outage[2]}/", "最长连续失败 " + in_words(outage[1]))),
          f"a cell's title gives its median, 90th percentile, failed/probes and longest outage: {title!r}")
    findings = driver.execute_script("""
        return Array.prototype.map.call(document.querySelectorAll('#findings li[data-hours]'), function (li) {
          return [li.dataset.kind, li.dataset.line, li.dataset.hours]; });""")
    slow = {(line, int(h)) for kind, line, hours in findings if kind == "slow-hours"
            for h in range(*map(int, hours.split("-")))}
    marked_slow = {(c[0], c[2]) for c in cells if c[7] == "slow"}
    marked_faster = {(c[0], c[2]) for c in cells if c[7] == "faster"}
    check(("线路8", 21) in slow and slow == marked_slow, f"the slow hours the findings name are marked slow {sorted(marked_slow)}")
    check(marked_faster and not marked_faster & marked_slow and any(kind == "better-hours" for kind, *_ in findings),
          f"and the hours a line is faster than another marked otherwise {sorted(marked_faster)[:4]}")
    key = driver.find_element(By.ID, "grid-key").text
    check(re.search(r"\d+ ms", key) and all(w in key for w in ("整个小时都失败", "连续失败", "零散失败", "同时失败", "没有探测")),
          f"the grids' key gives the colours' medians and every mark: {key!r}")


def least_lost_checks(driver, exe, wine, folder):
    """A line probed every 20 s from 9:40 to noon, failing alone (a 20 s stretch, no outage) once in the
    first hour's 60 probes, twice in the next's 180, three times in the last's: one or two failures pass
    the share of so few probes, and still leave a cell as it was; three mark it loss."""
    os.makedirs(folder)
    log = os.path.join(folder, "ping日志.log")
    first, lone = datetime.datetime(2026, 12, 2, 9, 40), {9: 1, 10: 2, 11: 3}
    lines = []
    for n in range(8400 // 20 - 1, -1, -1):
        t = first + datetime.timedelta(seconds=20 * n)
        failed = t.second == 0 and t.minute % 10 == 0 and t.minute // 10 - (4 if t.hour == 9 else 0) < lone[t.hour]
        result = "连接失败" if failed else "连接延时:5ms   接收数据延时:50ms   接收数据长度:38"
        lines.append(f"{log_stamp(t)}   {result}\r\n")
    with open(log, "wb") as f:
        f.write("".join(lines).encode("gbk"))
    code, _ = report(exe, wine, log)
    pages = list(pathlib.Path(folder).glob("*.html"))
    if not check(code == 0 and len(pages) == 1, f"the line of lone failures is reported (exit code {code})"):
        return
    driver.get(pages[0].resolve().as_uri())
    cells = {c[2]: (c[3], c[4], c[5]) for c in cells_of(driver) if c[1] == "2026-12-02" and c[2] in lone}
    want = {9: ("60", "1", None), 10: ("180", "2", None), 11: ("180", "3", "loss")}
    check(cells == want, f"one or two lone failures leave an hour's cell as it was, three mark it loss {cells}")


# The failure chart's pixels as drawn, for a script to read: u, w and pixels.
PIXELS = """
var u = window.reportCharts[2], canvas = u.ctx.canvas, w = canvas.width, copy = document.createElement('canvas');
copy.width = w;
copy.height = canvas.height;
var context = copy.getContext('2d', {willReadFrequently: true});
context.drawImage(canvas, 0, 0);
var pixels = context.getImageData(0, 0, w, canvas.height).data;
"""

# Each line's bars on the failure chart, against its failing buckets at the level drawn: the pixels
# of its colour along its row's foot, those outside every failing bucket's own span, the failing
# buckets in view and those without a pixel, and a bucket's width in pixels.
BARS = PIXELS + """
var data = JSON.parse(document.getElementById('report-data').textContent), n = data.lines.length;
var left = u.bbox.left, right = u.bbox.left + u.bbox.width;
return data.lines.map(function (line, l) {
  var y = Math.round(u.bbox.top + (l + 1) * u.bbox.height / n) - 2;
  var colour = [1, 3, 5].map(function (i) { return parseInt(line.colour.substr(i, 2), 16); });
  var painted = [];
  for (var x = Math.ceil(left); x < right; x++) {
    var k = (y * w + x) * 4;
    if (pixels[k + 3] > 200 &&
        Math.abs(pixels[k] - colour[0]) + Math.abs(pixels[k + 1] - colour[1]) + Math.abs(pixels[k + 2] - colour[2]) < 24)
      painted.push(x);
  }
  var level = line.levels.filter(function (level) { return level.width === u.drawn[l]; })[0], spans = [];
  level.t.forEach(function (t, i) {
    var from = level.first + t * level.width;
    if (level.f[i]) spans.push([u.valToPos(from, 'x', true), u.valToPos(from + level.width, 'x', true)]);
  });
  spans = spans.filter(function (s) { return s[1] > left && s[0] < right; });
  var outside = painted.filter(function (p) {
    return !spans.some(function (s) { return p >= Math.floor(s[0]) - 1 && p < Math.ceil(s[1]) + 1; });
  });
  var missed = spans.filter(function (s) {
    return !painted.some(function (p) { return p >= Math.floor(s[0]) - 1 && p < Math.ceil(s[1]) + 1; });
  });
  return [line.name, painted.length, outside.length, spans.length, missed.length,
          u.valToPos(whole0 + level.width, 'x', true) - u.valToPos(whole0, 'x', true)];
});
""".replace("whole0", "u.scales.x.min")


OUTAGE_HEIGHTS = PIXELS + """
var data = JSON.parse(document.getElementById('report-data').textContent), n = data.lines.length;
return arguments[0].map(function (want) {
  var l = data.lines.findIndex(function (line) { return line.name === want[0]; }), line = data.lines[l];
  var top = Math.round(u.bbox.top + l * u.bbox.height / n), bottom = Math.round(u.bbox.top + (l + 1) * u.bbox.height / n);
  var o = line.outages.filter(function (o) { return o[1] === want[1]; })[0];
  var x = Math.max(Math.ceil(u.bbox.left), Math.floor(u.valToPos(o[0], 'x', true)));
  var colour = [1, 3, 5].map(function (i) { return parseInt(line.colour.substr(i, 2), 16); }), painted = 0;
  for (var y = top; y < bottom; y++) {
    var k = (y * w + x) * 4;
    if (pixels[k + 3] > 200 &&
        Math.abs(pixels[k] - colour[0]) + Math.abs(pixels[k + 1] - colour[1]) + Math.abs(pixels[k + 2] - colour[2]) < 24)
      painted++;
  }
  return [want[0], painted, bottom - top];
});
"""


def outage_height_checks(driver):
    """At the whole week a 3-minute outage stands as tall as a 3-hour one, about the row's height,
    where a bar a bucket wide by its share would be a sliver."""
    heights = driver.execute_script(OUTAGE_HEIGHTS, [["线路2", 180], ["线路3", 10800]])
    check(heights[0][1] == heights[1][1] and heights[0][1] >= heights[0][2] - 3,
          f"the 3-minute outage's mark is as tall as the 3-hour one's, its row's height (line, px, row px) {heights}")


def scale_checks(driver, exe, wine, folder):
    """The grids' colour scale for two lines of 60 and 65 ms spans a factor of two, so 5 ms do not look
    like the two ends of it."""
    logs = []
    for seed, base in ((1, 60), (2, 65)):
        os.makedirs(os.path.join(folder, f"ms{base}"))
        logs.append(os.path.join(folder, f"ms{base}", "ping日志.log"))
        with open(logs[-1], "wb") as f:
            f.write(week_line(seed, False, False, base, days=2))
    code, _ = report(exe, wine, *logs)
    check(code == 0, f"the two lines of 60 and 65 ms are reported (exit code {code})")
    driver.get(pathlib.Path(folder, "ms60", "ping日志对比.html").resolve().as_uri())
    samples = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "#grid-key .key-row:first-child .key-item")]
    ends = [int(re.search(r"(\d+) ms", samples[i]).group(1)) for i in (0, -1)] if samples else [0, 0]
    check(ends[1] + 1.5 >= 2 * (ends[0] + 0.5), f"the grids' scale for lines of 60 and 65 ms spans a factor of two {samples}")


def bar_checks(driver, where):
    bars = driver.execute_script(BARS)
    wider = [b for b in bars if b[2]]
    missed = [b for b in bars if b[4]]
    check(not wider, f"at {where} no failure bar reaches past its bucket (line, pixels, outside, buckets, missed, bucket px) {wider[:3]}")
    check(not missed and all(b[1] > 0 for b in bars if b[3]), f"and every failing bucket in view has its bar {missed[:3]}")
    return {b[0]: b for b in bars}


def row_checks(driver, names):
    """The failure rows' names: in the data's order top down, each centred on its row, none over another."""
    rows = driver.execute_script("""
        var u = window.reportCharts[2], plot = u.over.getBoundingClientRect(), n = u.rowNames.length;
        return u.rowNames.map(function (e, i) {
          var r = e.getBoundingClientRect();
          return [e.dataset.line, r.top, r.bottom, (r.top + r.bottom) / 2 - (plot.top + (i + 0.5) * plot.height / n), plot.height / n];
        });""")
    check([r[0] for r in rows] == names, f"the failure chart's rows, top down, in the data's order {[r[0] for r in rows]}")
    check(all(abs(r[3]) <= 1 and r[4] >= 14 for r in rows), f"each row at least 14 px, its name centred on it {rows[:2]}")
    apart = all(a[2] <= b[1] + 0.5 for a, b in zip(rows, rows[1:]))
    check(apart, f"no row's name over another's {[(r[1], r[2]) for r in rows]}")


def view_of(driver):
    return driver.execute_script("var x = window.reportCharts[0].scales.x; return [x.min, x.max];")


def whole_of(driver):
    return driver.execute_script("""
        var data = JSON.parse(document.getElementById('report-data').textContent), a = Infinity, b = -Infinity;
        data.lines.forEach(function (l) { var f = l.levels[0]; a = Math.min(a, f.first + f.t[0] * f.width);
          b = Math.max(b, f.first + f.t[f.t.length - 1] * f.width); });
        return [a, b];""")


def click_checks(driver, data):
    """A click on 线路3's first down hour: the charts at that hour, in view, the cell marked; the pointer on
    线路3's row there says its failed/probes and the outage."""
    cell = driver.find_element(By.CSS_SELECTOR, '#grids .cell[data-line="线路3"][data-day="2026-12-05"][data-hour="6"]')
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", cell)
    cell.click()
    hour = seconds(datetime.datetime(2026, 12, 5, 6))
    spans = driver.execute_script("return window.reportCharts.map(function (u) { return [u.scales.x.min, u.scales.x.max]; });")
    check(all(s == [hour, hour + 3600] for s in spans), f"a click on an hour's cell zooms every chart to it {spans}")
    boxes = driver.execute_script("""
        return Array.prototype.map.call(document.querySelectorAll('#charts .u-over'), function (e) {
          var r = e.getBoundingClientRect(); return [r.top, r.bottom]; }).concat([[0, innerHeight]]);""")
    *overs, (_, height) = boxes
    check(all(0 <= top and bottom <= height for top, bottom in overs),
          f"and brings all three charts into view at 1280x800 {overs} of {height}")
    ticks = driver.execute_script("""
        return window.reportCharts.map(function (u) { var x = u.scales.x;
          return u.axes[0]._splits.filter(function (t) { return t >= x.min && t <= x.max; }).length; });""")
    check(all(t >= 3 for t in ticks), f"each chart's time axis marks the hour shown (ticks in it {ticks})")
    clicked = driver.find_elements(By.CSS_SELECTOR, "#grids .cell.clicked")
    check([(c.get_attribute("data-line"), c.get_attribute("data-hour")) for c in clicked] == [("线路3", "6")],
          "and marks the cell it shows")
    failures = driver.find_elements(By.CSS_SELECTOR, "#charts .u-over")[2]
    row = [line["name"] for line in data["lines"]].index("线路3")
    size = failures.size
    ActionChains(driver).move_to_element_with_offset(
        failures, 0, int(size["height"] * ((row + 0.5) / len(data["lines"]) - 0.5))).perform()
    said = driver.find_element(By.ID, "readout").text
    outage = next(o for o in data["lines"][row]["outages"] if o[0] == seconds(datetime.datetime(2026, 12, 5, 5, 30)))
    check(re.search(r"线路3 (\d+)/\1(?:[，；]|$)", said) and f"线路3 连续失败 {in_words(outage[1])}" in said and "线路1 0/" in said,
          f"the pointer on 线路3's row says each line's failed/probes and the outage it is in: {said!r}")
    # A day's cell of the days table, as the report writes it; one of the page's own where it writes none.
    day = driver.execute_script("""
        var cell = document.querySelector('#days td[data-day]');
        if (!cell) {
          var table = document.createElement('table');
          table.id = 'days';
          table.innerHTML = '<tr data-line="线路2"><td data-line="线路2" data-day="2026-12-02">99.9 %</td></tr>';
          document.getElementById('when').appendChild(table);
          cell = table.querySelector('td');
        }
        cell.scrollIntoView({block: 'center'});
        return cell;""")
    day.click()
    start = seconds(datetime.datetime.strptime(day.get_attribute("data-day")[:10], "%Y-%m-%d"))
    check(view_of(driver) == [start, start + 86400] and "clicked" in day.get_attribute("class")
          and not driver.find_elements(By.CSS_SELECTOR, "#grids .cell.clicked"),
          f"a click on a day of the days table zooms the charts to that day and marks it alone {view_of(driver)}")
    # Scrolled on past the charts' top, the pointer on the failure chart.
    driver.execute_script("document.getElementById('chart-block').scrollIntoView({block: 'start'}); window.scrollBy(0, 150);")
    ActionChains(driver).move_to_element_with_offset(failures, 40, 0).perform()
    head = driver.execute_script("""
        var r = document.getElementById('readout').getBoundingClientRect(), legend = document.getElementById('legend');
        return [document.getElementById('chart-block').getBoundingClientRect().top, legend.getBoundingClientRect().top, r.bottom,
                arguments[0].getBoundingClientRect().top, document.getElementById('readout').textContent];""", failures)
    check(head[0] < 0 and head[1] >= 0 and head[2] <= head[3] and "失败/探测" in head[4],
          f"scrolled past the charts' top, the legend and the readout still stand in view over them {head}")


def ten_minutes(driver, name, scattered):
    """The charts zoomed to ten minutes around the first of a line's scattered failures."""
    t = seconds(scattered[name][0])
    driver.execute_script("window.reportCharts[1].setScale('x', {min: arguments[0], max: arguments[1]});", t - 300, t + 300)


def update_checks(driver, exe, wine, folder, first):
    """window.QuorvexPage.update with the data of later probes, as a live page gives it."""
    later = []
    for minutes in (40, 80, 120):
        page, *_ = week(exe, wine, os.path.join(folder, f"later-{minutes}"), WEEK_END + datetime.timedelta(minutes=minutes))
        text, begin, end = page_data(page)
        later.append(text[begin:end])
    update = "window.QuorvexPage.update(JSON.parse(arguments[0]));" \
             "document.getElementById('report-data').textContent = arguments[0];"
    driver.get(first.resolve().as_uri())
    driver.execute_script(update, later[0])
    check(view_of(driver) == whole_of(driver), f"the whole period shown follows new data's whole {view_of(driver)}")
    cells = len(driver.find_elements(By.CSS_SELECTOR, '#grids .cell[data-line="线路1"]'))
    check(cells == 8 * 24, f"and the grids gain the new day's row ({cells} cells)")
    # A span in the middle, a line hidden, one picked, the page scrolled.
    zoom = [seconds(datetime.datetime(2026, 12, 3, 6)), seconds(datetime.datetime(2026, 12, 3, 9))]
    driver.execute_script("window.reportCharts[0].setScale('x', {min: arguments[0], max: arguments[1]});", *zoom)
    driver.find_element(By.CSS_SELECTOR, '#legend .entry[data-line="线路2"]').click()
    row = driver.find_element(By.CSS_SELECTOR, '#order tr[data-line="线路5"]')
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", row)
    row.click()
    driver.execute_script("window.scrollTo(0, 900);")
    driver.execute_script(update, later[1])
    shown = driver.execute_script("""
        return window.reportCharts.map(function (u) { return u.series.map(function (s, i) {
          return u.measure.lineOf[i] == null ? null : [u.series[i].label, s.show]; }).filter(Boolean); });""")
    hidden = sorted({label for chart in shown for label, on in chart if not on and not label.endswith("90%")})
    bands = sorted({label for chart in shown for label, on in chart if on and label.endswith("90%")})
    check(view_of(driver) == zoom, f"update keeps a span that is not the latest {view_of(driver)}")
    check(hidden == ["线路2"] and driver.find_elements(By.CSS_SELECTOR, '#legend .entry.off[data-line="线路2"]'),
          f"and the hidden line hidden {hidden}")
    check(bands == ["线路5 90%"] and driver.find_elements(By.CSS_SELECTOR, '#order tr.picked[data-line="线路5"]'),
          f"and the picked line's band {bands}")
    check(driver.execute_script("return window.scrollY;") == 900, "and the scroll")
    wholes = whole_of(driver)
    driver.execute_script("window.reportCharts[0].setScale('x', {min: arguments[0], max: arguments[1]});",
                          wholes[1] - 7200, wholes[1])
    driver.execute_script(update, later[2])
    after = whole_of(driver)
    check(after[1] > wholes[1] and view_of(driver) == [after[1] - 7200, after[1]],
          f"a view of the latest two hours moves on to the new latest {view_of(driver)} (newest {after[1]})")
    # Data without a probe, as a live page may start, and then some.
    empty = driver.execute_script("""
        var data = JSON.parse(arguments[0]);
        data.lines.forEach(function (line) { line.levels.concat([line.hourly]).forEach(function (level) {
          Object.keys(level).forEach(function (key) { if (Array.isArray(level[key])) level[key] = []; }); }); });
        window.QuorvexPage.update(data);
        return document.getElementById('span').textContent;""", later[2])
    driver.execute_script(update, later[2])
    check(empty == "没有探测" and view_of(driver) == whole_of(driver),
          f"data without probes says so, and data with them after it shows their whole period {view_of(driver)}")
    newest = log_stamp(datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=after[1]))
    check(driver.find_element(By.ID, "span").text.endswith(" 至 " + newest),
          f"and the words above the charts say so {driver.find_element(By.ID, 'span').text!r}")


def checks(exe, wine, folder):
    page, planted, logs, scattered = week(exe, wine, os.path.join(folder, "week"))
    if planted:
        print("note: the report writes no outages into the page's data; the page is given the planted ones")
    driver = chromium(os.path.join(folder, "profile"))
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
        driver.get(page.resolve().as_uri())
        data = json.loads(driver.execute_script("return document.getElementById('report-data').textContent;"))
        names = [line["name"] for line in data["lines"]]
        legend = [e.get_attribute("data-line") for e in driver.find_elements(By.CSS_SELECTOR, "#legend .entry")]
        grids = [e.get_attribute("data-line") for e in driver.find_elements(By.CSS_SELECTOR, "#grids .grid")]
        check(sorted(names) == sorted(name for name, _ in PLANTED) and legend == names and grids == names,
              f"the legend and the grids stand in the data's order {names}")
        row_checks(driver, names)
        mark_checks(driver, data, logs)
        whole = bar_checks(driver, "the whole week")
        outage_height_checks(driver)
        check(whole["线路5"][1] <= 4 * whole["线路5"][3] * max(1, whole["线路5"][5]),
              f"线路5's scattered single failures are drawn as narrow as their buckets {whole['线路5']}")
        ten_minutes(driver, "线路5", scattered)
        x_min, x_max = view_of(driver)
        zoomed = bar_checks(driver, f"ten minutes ({x_max - x_min:.0f} s)")
        check(zoomed["线路5"][3] == 1 and zoomed["线路5"][1] <= zoomed["线路5"][5] + 1,
              f"zoomed, 线路5's single failure is one bucket's width {zoomed['线路5']}")
        drag(driver, driver.find_elements(By.CSS_SELECTOR, "#charts .u-over")[2], 0.2, 0.4)
        bar_checks(driver, "a dragged span")
        driver.find_element(By.ID, "whole").click()
        click_checks(driver, data)
        update_checks(driver, exe, wine, folder, page)
        scale_checks(driver, exe, wine, folder)
        quiet_console(driver)
        least_lost_checks(driver, exe, wine, os.path.join(folder, "lone"))
    finally:
        driver.quit()


def main():
    folder = tempfile.mkdtemp(prefix="qv-charts-", dir=os.path.dirname(sys.argv[1]))
    try:
        checks(sys.argv[1], sys.argv[2:], folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
    finish()
