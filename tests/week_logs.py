"""Logs of a week as the program writes them, of known shape: two lines'
probes ten seconds apart, one of them slow every evening and down for twelve
minutes once; and eight lines of clear and alike speeds. Made by the browser
test, the page's benchmark and the README's pictures alike."""
import datetime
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
# evening and down once, then two lines slower still, each alone.
EIGHT = (("线路1", 40, False, False), ("线路2", 40, False, False), ("线路3", 60, False, False),
         ("线路4", 60, True, True), ("线路5", 90, False, False), ("线路6", 90, False, False),
         ("线路7", 130, False, False), ("线路8", 200, False, False))
EIGHT_RANKS = {"线路1": 1, "线路2": 1, "线路3": 2, "线路4": 2, "线路5": 3, "线路6": 3, "线路7": 4, "线路8": 5}


def write_eight(folder, days=7):
    """The eight lines of EIGHT over days, each in a folder of its own under folder; their paths."""
    logs = []
    for seed, (name, base, slow, outage) in enumerate(EIGHT, start=10):
        os.makedirs(os.path.join(folder, name))
        logs.append(os.path.join(folder, name, "ping日志.log"))
        with open(logs[-1], "wb") as f:
            f.write(week_line(seed, slow, outage, base, days))
    return logs


# Eight lines of a week with outages planted: each line's own (start, minutes, result) of 3 minutes to
# 3 hours, one twelve minutes long all lines share, scattered single failures on two lines (a share
# of their probes, never two in a row), and one line that never fails: it was not probed while the
# others all failed. Given in an order other than their speeds'.
SHARED_OUTAGE = (datetime.datetime(2026, 12, 4, 3, 10), 12)
PLANTED = (
    ("戊", 90, 0.0005, ((datetime.datetime(2026, 12, 3, 21, 30), 20, "连接延时:20ms   发送数据失败"),)),
    ("甲", 40, 0, ()),
    ("辛", 200, 0, ((datetime.datetime(2026, 12, 3, 1, 0), 30, "连接失败"),)),
    ("丙", 60, 0, ((datetime.datetime(2026, 12, 6, 14, 0), 180, "连接延时:20ms   接收数据失败"),)),
    ("乙", 45, 0, ((datetime.datetime(2026, 12, 2, 9, 0), 3, "连接失败"),)),
    ("己", 90, 0, ((datetime.datetime(2026, 12, 1, 12, 0), 45, "连接失败"),
                   (datetime.datetime(2026, 12, 7, 6, 15), 60, "连接延时:20ms   接收数据失败"))),
    ("丁", 60, 0.03, ()),
    ("庚", 130, 0, ((datetime.datetime(2026, 12, 5, 18, 5), 7, "连接失败"),)),
)


def planted_line(seed, base, loss, outages):
    """A week of probes ten seconds apart around base ms: failing within each of outages and the shared
    one, and a share loss of the rest failing alone."""
    noise = random.Random(seed)
    spans = [(s, s + datetime.timedelta(minutes=m), r) for s, m, r in outages]
    shared = (SHARED_OUTAGE[0], SHARED_OUTAGE[0] + datetime.timedelta(minutes=SHARED_OUTAGE[1]), "连接失败")
    spans.append(shared)
    lines, last_failed = [], False
    for i in range(1, 7 * 8640 + 1):
        t = WEEK_END - datetime.timedelta(seconds=10 * i)
        if not outages and not loss and shared[0] <= t < shared[1]:
            continue
        down = next((r for s, e, r in spans if s <= t < e), None)
        near = any(s - datetime.timedelta(seconds=10) <= t < e + datetime.timedelta(seconds=10) for s, e, _ in spans)
        lost = not down and not near and not last_failed and noise.random() < loss
        last_failed = lost
        if down or lost:
            result = down or "连接失败"
        else:
            result = f"连接延时:{noise.randint(15, 25)}ms   接收数据延时:{base + noise.randint(-10, 10)}ms   接收数据长度:38"
        lines.append(f"{log_stamp(t)}   {result}\r\n")
    return "".join(lines).encode("gbk")


def write_planted(folder):
    """The eight lines of PLANTED, each in a folder of its own under folder; their paths."""
    logs = []
    for seed, (name, base, loss, outages) in enumerate(PLANTED, start=30):
        os.makedirs(os.path.join(folder, name))
        logs.append(os.path.join(folder, name, "ping日志.log"))
        with open(logs[-1], "wb") as f:
            f.write(planted_line(seed, base, loss, outages))
    return logs
