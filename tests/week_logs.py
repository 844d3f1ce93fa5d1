"""Logs of a week as the program writes them, of known shape: two lines'
probes ten seconds apart, one of them slow every evening and down for twelve
minutes once; and eight lines of clear and alike speeds. Made by the browser
test, the page's benchmark and the README's pictures alike."""
import datetime
import math
import os
import random

# A week of probes ten seconds apart, newest first, ending 2026年12月7日 at midnight.
WEEK_END = datetime.datetime(2026, 12, 8)
OUTAGE = (datetime.datetime(2026, 12, 4, 3, 10), datetime.datetime(2026, 12, 4, 3, 22))


def log_stamp(t):
    text = f"{t.year}年{t.month}月{t.day}日"
    if t.hour or t.minute or t.second:
        text += f"{t.hour}时"
    if t.minute or t.second:
        text += f"{t.minute}分"
    if t.second:
        text += f"{t.second}秒"
    return text


def week_line(seed, slow_evenings, outage, base=60, days=7):
    """A line of receive times around base ms, two and a half times that from 20 to 23 o'clock where
    slow_evenings, and the outage's twelve minutes failing where outage."""
    noise = random.Random(seed)
    lines = []
    for i in range(1, days * 8640 + 1):
        t = WEEK_END - datetime.timedelta(seconds=10 * i)
        receive = (base + noise.randint(-10, 10)) * (2.5 if slow_evenings and 20 <= t.hour < 23 else 1)
        if outage and OUTAGE[0] <= t < OUTAGE[1]:
            result = "连接失败"
        else:
            result = f"连接延时:{noise.randint(15, 25)}ms   接收数据延时:{int(receive)}ms   接收数据长度:38"
        lines.append(f"{log_stamp(t)}   {result}\r\n")
    return "".join(lines).encode("gbk")


def write_week(folder):
    """The week's two lines, 周A steady and 周B slow every evening with the outage, each in a folder of
    its own under folder as the program keeps them; their paths."""
    logs = []
    for name, content in (("周A", week_line(1, False, False)), ("周B", week_line(2, True, True))):
        os.makedirs(os.path.join(folder, name))
        logs.append(os.path.join(folder, name, "ping日志.log"))
        with open(logs[-1], "wb") as f:
            f.write(content)
    return logs


# Eight lines in five tiers: two alike at each of the first three speeds, one of them slow every
# evening and down once, then two lines slower still, each alone. The one down once is graded below
# the 90 ms lines, so it never stands above them: its twelve minutes against their speed are within
# chance, and it shares their place.
EIGHT = (("线路1", 40, False, False), ("线路2", 40, False, False), ("线路3", 60, False, False),
         ("线路4", 60, True, True), ("线路5", 90, False, False), ("线路6", 90, False, False),
         ("线路7", 130, False, False), ("线路8", 200, False, False))
EIGHT_RANKS = {"线路1": 1, "线路2": 1, "线路3": 2, "线路4": 3, "线路5": 3, "线路6": 3, "线路7": 4, "线路8": 5}


def write_eight(folder, days=7):
    """The eight lines of EIGHT over days, each in a folder of its own under folder; their paths."""
    logs = []
    for seed, (name, base, slow, outage) in enumerate(EIGHT, start=10):
        os.makedirs(os.path.join(folder, name))
        logs.append(os.path.join(folder, name, "ping日志.log"))
        with open(logs[-1], "wb") as f:
            f.write(week_line(seed, slow, outage, base, days))
    return logs


# Eight lines of a week with failures planted where known: outages of one line of 3 minutes to 3 hours
# (each its step's failure), one of every line but 线路1, which has no probes then and never fails,
# single failures scattered at 3 % and at 0.05 %, and 线路8 slow every evening.
PLANTED_OUTAGES = {
    "线路2": ((datetime.datetime(2026, 12, 2, 10, 20), 3, "连接失败"),),
    "线路3": ((datetime.datetime(2026, 12, 3, 14, 5), 12, "接收数据失败"),
              (datetime.datetime(2026, 12, 5, 5, 30), 180, "连接失败")),
    "线路6": ((datetime.datetime(2026, 12, 6, 20, 10), 40, "发送数据失败"),),
    "线路7": ((datetime.datetime(2026, 12, 1, 8, 0), 5, "连接失败"),),
}
SHARED_OUTAGE = (datetime.datetime(2026, 12, 4, 3, 10), 10)
# 线路1's log has no probes around the shared outage.
SHARED_GAP = (datetime.datetime(2026, 12, 4, 3, 0), datetime.datetime(2026, 12, 4, 3, 30))
SCATTERED = {"线路4": 3.0, "线路5": 0.05, "线路7": 0.05}
PLANTED = (("线路1", 60), ("线路2", 45), ("线路3", 80), ("线路4", 50), ("线路5", 70), ("线路6", 55), ("线路7", 65),
           ("线路8", 40))


def planted_line(seed, name, base, end=WEEK_END, days=7):
    """A line of PLANTED as its log holds it, newest first, probes ten seconds apart up to end; and the
    instants of its scattered failures, each alone."""
    noise = random.Random(seed)
    outages = [(start, start + datetime.timedelta(minutes=minutes), result)
               for start, minutes, result in PLANTED_OUTAGES.get(name, ())]
    if name != "线路1":
        outages.append((SHARED_OUTAGE[0], SHARED_OUTAGE[0] + datetime.timedelta(minutes=SHARED_OUTAGE[1]), "连接失败"))
    oldest = WEEK_END - datetime.timedelta(days=days)
    count = int((end - oldest).total_seconds()) // 10
    lines, scattered, previous_failed = [], [], False
    for i in range(count, 0, -1):
        t = oldest + datetime.timedelta(seconds=10 * (count - i))
        if name == "线路1" and SHARED_GAP[0] <= t < SHARED_GAP[1]:
            continue
        result = next((r for start, stop, r in outages if start <= t < stop), None)
        # Alone: neither beside another failure nor within a minute of an outage.
        near = any(start - datetime.timedelta(minutes=1) <= t < stop + datetime.timedelta(minutes=1) for start, stop, _ in outages)
        single = result is None and not previous_failed and not near and noise.random() * 100 < SCATTERED.get(name, 0)
        if single:
            result = "接收数据失败"
            scattered.append(t)
        previous_failed = result is not None
        # A send or receive failure comes after the connect, whose time the log gives first.
        if result in ("发送数据失败", "接收数据失败"):
            result = f"连接延时:{noise.randint(15, 25)}ms   {result}"
        if result is None:
            slow = 2.5 if name == "线路8" and 20 <= t.hour < 23 else 1
            result = (f"连接延时:{noise.randint(15, 25)}ms   接收数据延时:{int((base + noise.randint(-10, 10)) * slow)}ms"
                      "   接收数据长度:38")
        lines.append(f"{log_stamp(t)}   {result}\r\n")
    lines.reverse()
    return "".join(lines).encode("gbk"), scattered


def write_planted(folder, end=WEEK_END):
    """The lines of PLANTED up to end, each in a folder of its own under folder; their paths, and each
    line's scattered failures by its name."""
    logs, scattered = [], {}
    for seed, (name, base) in enumerate(PLANTED, start=30):
        os.makedirs(os.path.join(folder, name), exist_ok=True)
        logs.append(os.path.join(folder, name, "ping日志.log"))
        content, scattered[name] = planted_line(seed, name, base, end)
        with open(logs[-1], "wb") as f:
            f.write(content)
    return logs, scattered


def known_line(seed, base, span, step=10, loss=0.0, down=None, wander=0.0, end=WEEK_END):
    """A line of known truth up to end, newest first, a probe every step seconds over span (a timedelta):
    receive times about base ms, each probe failing alone at loss per cent, every probe failing within
    down (a start and a timedelta), the level wandering by the hour as an AR(1) of its log (0.9 from one
    hour to the next, spread wander)."""
    noise = random.Random(seed)
    oldest = end - span
    hours = int(span.total_seconds()) // 3600 + 1
    level = [noise.gauss(0, wander)]
    for _ in range(hours):
        level.append(0.9 * level[-1] + noise.gauss(0, wander * math.sqrt(1 - 0.81)))
    lines = []
    for i in range(1, int(span.total_seconds()) // step + 1):
        t = end - datetime.timedelta(seconds=step * i)
        failed = noise.random() * 100 < loss or (down is not None and down[0] <= t < down[0] + down[1])
        if failed:
            result = "连接失败"
        else:
            receive = int(base * math.exp(level[int((t - oldest).total_seconds()) // 3600])) + noise.randint(-10, 10)
            result = f"连接延时:{noise.randint(15, 25)}ms   接收数据延时:{receive}ms   接收数据长度:38"
        lines.append(f"{log_stamp(t)}   {result}\r\n")
    return "".join(lines).encode("gbk")
