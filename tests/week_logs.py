"""Logs of a week as the program writes them, of known shape: two lines'
probes ten seconds apart, one of them slow every evening and down for twelve
minutes once. Made by the browser test and the page's benchmark alike."""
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


def week_line(seed, slow_evenings, outage):
    """A line of receive times around 60 ms, two and a half times that from 20 to 23 o'clock where
    slow_evenings, and the outage's twelve minutes failing where outage."""
    noise = random.Random(seed)
    lines = []
    for i in range(1, 7 * 8640 + 1):
        t = WEEK_END - datetime.timedelta(seconds=10 * i)
        receive = noise.randint(50, 70) * (2.5 if slow_evenings and 20 <= t.hour < 23 else 1)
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
