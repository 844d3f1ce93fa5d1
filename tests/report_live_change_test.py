#!/usr/bin/env python3
"""QuorvexReport --watch of two logs that grow at their heads, an outage
coming and going among them, its page open in headless Chromium from the
start: the page takes the watch's changes (its grids or its charts in view, so
each change draws what changed of them), one update it missed makes it take
the whole, and a change from a sidecar it does not hold is refused. Once the
logs are still, the page equals, in its data, its tables, its grids' cells and
its charts' data, the page opened late in a second browser, which took the whole.

Usage: report_live_change_test.py REPORT-EXE WINE-COMMAND...
Runs inside the test sandbox; nothing here reaches past the build folder.
"""
import datetime
import json
import os
import pathlib
import re
import signal
import subprocess
import sys
import tempfile

from checks import check, finish, wait_for
from zoned_browser import chromium
from report_cli_test import log_of, windows
from report_watch_test import clean_up, now_on_the_logs_clock, put_in_front

EVERY = 1

# Each sidecar the page is handed: a change or the whole, and whether the page took it.
RECORD = """
var take = window.QuorvexLive, note = document.getElementById("live");
window.handed = [];
window.QuorvexLive = function (p) {
  if (window.dropping) { window.handed.push("dropped"); return; }
  take(p);
  window.handed.push((p.base != null ? "change" : "whole") + (note.dataset.stamp === p.stamp ? "" : " refused"));
};
"""

# What the page holds and shows, once its charts and grids are drawn in view: its data, the tables and
# words a sidecar hands it, its grids and its charts' data.
SHOWN = """
var done = arguments[0], out = {};
var when = document.getElementById("when"), tail = [];
for (var n = when.nextSibling; n && n.nodeName !== "SCRIPT"; n = n.nextSibling) tail.push(n.outerHTML || n.textContent);
["headline", "order", "findings"].forEach(function (id) { out[id] = document.getElementById(id).outerHTML; });
out.tail = tail.join("");
out.title = document.title;
out.data = JSON.stringify(window.QuorvexPage.held());
// In view, a part is drawn once the browser has seen it there, a frame or two after the scroll.
function frames(count, then) {
  requestAnimationFrame(function () { setTimeout(count > 1 ? function () { frames(count - 1, then); } : then, 0); });
}
document.getElementById("grids").scrollIntoView();
frames(3, function () {
  out.grids = document.getElementById("grids").innerHTML;
  document.getElementById("charts").scrollIntoView();
  frames(3, function () {
    out.charts = JSON.stringify(window.reportCharts.map(function (u) { return [u.data, u.scales.x.min, u.scales.x.max]; }));
    done(out);
  });
});
"""


def found_on_disk(path, pattern):
    """The first group of pattern in the file; None where the file or the pattern is not there."""
    try:
        with open(path, encoding="utf-8") as f:
            found = re.search(pattern, f.read())
    except OSError:
        return None
    return found and found.group(1)


def stamp_on_disk(page):
    return found_on_disk(page + ".live.stamp.js", r'^window\.QuorvexLiveStamp\("([0-9a-f]{16})"')


def newest_on_disk(page):
    """The newest probe the whole sidecar in place hands the page."""
    return found_on_disk(page + ".live.js", r'"newest":"([^"]*)"')


def stamp_shown(driver):
    return driver.execute_script("return document.getElementById('live').dataset.stamp || null")


def newest_shown(driver):
    return driver.execute_script("return document.documentElement.getAttribute('data-newest')")


def iso(seconds):
    return (datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=seconds)).strftime("%Y-%m-%dT%H:%M:%S")


def main():
    exe, wine = sys.argv[1], sys.argv[2:]
    folder = tempfile.mkdtemp(prefix="qv-live-change-", dir=os.path.dirname(exe))
    profiles = [tempfile.mkdtemp(prefix="qv-live-change-profile-", dir=os.path.dirname(exe)) for _ in range(2)]
    watch = early = late = None
    try:
        now = now_on_the_logs_clock()
        a, b = (os.path.join(folder, name, "ping日志.log") for name in ("线路A", "线路B"))
        for log, lines in ((a, 20000), (b, 8000)):
            os.makedirs(os.path.dirname(log))
            with open(log, "wb") as f:
                f.write(log_of(lines, now))
        page = os.path.join(folder, "两条.html")
        watch = subprocess.Popen([*wine, exe, "--watch", "--every", str(EVERY), "--no-open", "--out", windows(page),
                                  windows(a), windows(b)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        check(wait_for(lambda: stamp_on_disk(page), 60), "the watch writes its page and the stamp beside it")
        early = chromium(profiles[0])
        early.get(pathlib.Path(page).resolve().as_uri())
        check(wait_for(lambda: stamp_shown(early), 2 * EVERY + 5), "the page opened takes its first sidecar")
        early.execute_script(RECORD)

        # Rounds of new probes, one of them a stretch of failures on line A that comes and goes (a table
        # that was not there comes, and goes); in the fifth and sixth the page takes nothing, as a page
        # whose timer was held back, so the watch's change is then from a sidecar it does not hold. The
        # grids in view for the first rounds, the charts for the rest, so each change draws them (their
        # hours that changed, the charts' new data) as it comes, not once they come into view.
        for k in range(8):
            early.execute_script(f"document.getElementById('{'grids' if k < 4 else 'charts'}').scrollIntoView();")
            now += 15
            window = k in (4, 5)
            early.execute_script(f"window.dropping = {'true' if window else 'false'};")
            put_in_front(a, 15, now, failed=k in (2, 3))
            put_in_front(b, 15, now)
            if window:
                check(wait_for(lambda: newest_on_disk(page) == iso(now), 4 * EVERY + 5), f"round {k}: the watch writes it")
                continue
            check(wait_for(lambda: newest_shown(early) == iso(now), 4 * EVERY + 5),
                  f"round {k}: the page shows the newest probe ({newest_shown(early)}, {iso(now)} put in)")
        handed = early.execute_script("return window.handed")
        after = handed[len(handed) - handed[::-1].index("dropped"):] if "dropped" in handed else []
        check(handed.count("change") >= 5 and "change refused" not in handed, f"the page took the watch's changes ({handed})")
        check(after[:1] == ["whole"] and "whole" not in handed[:len(handed) - len(after)],
              f"and the whole only after the updates it missed ({handed})")

        # The logs still: the early page and one opened now hold the same sidecar.
        check(wait_for(lambda: stamp_shown(early) is not None and stamp_shown(early) == stamp_on_disk(page), 4 * EVERY + 5),
              "the page holds the stamp on disk once the logs are still")
        late = chromium(profiles[1])
        late.get(pathlib.Path(page).resolve().as_uri())
        check(wait_for(lambda: stamp_shown(late) == stamp_shown(early), 4 * EVERY + 5),
              f"the page opened late takes the same ({stamp_shown(late)}, {stamp_shown(early)})")
        early_shown, late_shown = early.execute_async_script(SHOWN), late.execute_async_script(SHOWN)
        for part in ("data", "headline", "order", "findings", "tail", "title", "grids", "charts"):
            same = early_shown[part] == late_shown[part]
            at = next((i for i, (x, y) in enumerate(zip(early_shown[part], late_shown[part])) if x != y),
                      min(len(early_shown[part]), len(late_shown[part])))
            check(same, f"its {part} the same as the page opened late's" +
                  ("" if same else f": they part at {at}: {early_shown[part][max(0, at - 60):at + 60]!r} / "
                                   f"{late_shown[part][max(0, at - 60):at + 60]!r}"))
        probes = json.loads(early_shown["data"])["lines"]
        check(len(probes) == 2 and all(line["levels"][0]["x"] for line in probes), "both lines' buckets are held")

        # A change from a sidecar the page does not hold, as when the watch wrote the next one between the
        # page's loading the stamp and the change: refused, the page as it was.
        stamp = stamp_shown(early)
        early.execute_script("window.QuorvexLive({base: '0000000000000000', stamp: 'ffffffffffffffff', parts: [],"
                             " title: '', newest: '', said: '', data: {lines: []}});")
        check(stamp_shown(early) == stamp and early.execute_script("return window.handed.slice(-1)[0]") == "change refused" and
              early.execute_script("return JSON.stringify(window.QuorvexPage.held())") == early_shown["data"],
              "a change from a sidecar the page does not hold is refused, and the page keeps what it has")
        watch.send_signal(signal.SIGINT)
        watch.wait(timeout=30)
    finally:
        if late:
            late.quit()
        clean_up(early, [watch], [folder, *profiles])
    finish()


if __name__ == "__main__":
    main()
