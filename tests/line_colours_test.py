#!/usr/bin/env python3
"""The lines' colours, as the page's table gives them, told apart: every two
of them at least MIN_APART in CIEDE2000 as people see them, and as people
with protanopia, deuteranopia and tritanopia see them (the full-severity
simulations of Machado, Oliveira and Fernandes 2009, on linear sRGB). The
formula is held to published pairs (Sharma, Wu and Dalal 2005) first.

Usage: line_colours_test.py LINE_COLOURS.cpp
"""
import itertools
import math
import re
import sys

from checks import check, finish

MIN_APART = 20
MACHADO = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}
# Pairs of CIELAB colours and their CIEDE2000 difference, from Sharma, Wu and Dalal's table.
SHARMA = (((50, 2.6772, -79.7751), (50, 0, -82.7485), 2.0425), ((50, -1.3802, -84.2814), (50, 0, -82.7485), 1.0000),
          ((50, 0, 0), (50, -1, 2), 2.3669), ((50, 2.49, -0.001), (50, -2.49, 0.0009), 7.1792),
          ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
          ((22.7233, 20.0904, -46.694), (23.0331, 14.973, -42.5619), 2.0373),
          ((90.8027, -2.0831, 1.441), (91.1528, -1.6435, 0.0447), 1.4441), ((2.0776, 0.0795, -1.135), (0.9033, -0.0636, -0.5514), 0.9082))


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def encoded(c):
    c = min(1.0, max(0.0, c))
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def srgb(colour):
    return tuple(int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def seen_with(rgb, kind):
    lin = [linear(c) for c in rgb]
    return tuple(encoded(sum(m * v for m, v in zip(row, lin))) for row in MACHADO[kind])


def lab(rgb):
    r, g, b = (linear(c) for c in rgb)
    xyz = ((0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047, 0.2126729 * r + 0.7151522 * g + 0.072175 * b,
           (0.0193339 * r + 0.119192 * g + 0.9503041 * b) / 1.08883)
    fx, fy, fz = (t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116 for t in xyz)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    (l1, a1, b1), (l2, a2, b2) = lab1, lab2
    c7 = ((math.hypot(a1, b1) + math.hypot(a2, b2)) / 2) ** 7
    g = 0.5 * (1 - math.sqrt(c7 / (c7 + 25 ** 7)))
    a1, a2 = (1 + g) * a1, (1 + g) * a2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    h1 = math.degrees(math.atan2(b1, a1)) % 360 if c1 else 0
    h2 = math.degrees(math.atan2(b2, a2)) % 360 if c2 else 0
    dh = 0 if c1 * c2 == 0 else h2 - h1 if abs(h2 - h1) <= 180 else h2 - h1 - 360 if h2 > h1 else h2 - h1 + 360
    big_dh = 2 * math.sqrt(c1 * c2) * math.sin(math.radians(dh / 2))
    l_mean, c_mean = (l1 + l2) / 2, (c1 + c2) / 2
    if c1 * c2 == 0:
        h_mean = h1 + h2
    elif abs(h1 - h2) <= 180:
        h_mean = (h1 + h2) / 2
    else:
        h_mean = (h1 + h2 + 360) / 2 if h1 + h2 < 360 else (h1 + h2 - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(h_mean - 30)) + 0.24 * math.cos(math.radians(2 * h_mean)) +
         0.32 * math.cos(math.radians(3 * h_mean + 6)) - 0.2 * math.cos(math.radians(4 * h_mean - 63)))
    s_l = 1 + 0.015 * (l_mean - 50) ** 2 / math.sqrt(20 + (l_mean - 50) ** 2)
    s_c, s_h = 1 + 0.045 * c_mean, 1 + 0.015 * c_mean * t
    c_mean7 = c_mean ** 7
    r_t = -2 * math.sqrt(c_mean7 / (c_mean7 + 25 ** 7)) * math.sin(math.radians(60 * math.exp(-(((h_mean - 275) / 25) ** 2))))
    dl, dc, dh = (l2 - l1) / s_l, (c2 - c1) / s_c, big_dh / s_h
    return math.sqrt(dl * dl + dc * dc + dh * dh + r_t * dc * dh)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        table = re.search(r"kLineColours\[\] = \{([^}]*)\}", f.read())
    colours = re.findall(r'"(#[0-9a-fA-F]{6})"', table.group(1)) if table else []
    check(len(colours) >= 8, f"the page's table of the lines' colours holds eight at least {colours}")
    off = [(a, b, want, round(ciede2000(a, b), 4)) for a, b, want in SHARMA if abs(ciede2000(a, b) - want) > 1e-4]
    check(not off, f"CIEDE2000 gives the published differences {off}")
    for kind in (None, *MACHADO):
        seen = [lab(seen_with(srgb(c), kind) if kind else srgb(c)) for c in colours]
        closest = min((ciede2000(seen[i], seen[j]), colours[i], colours[j]) for i, j in itertools.combinations(range(len(seen)), 2))
        check(closest[0] >= MIN_APART, f"every two colours at least {MIN_APART} apart, as seen {'with ' + kind if kind else 'by most'}:"
              f" the closest {closest[1]} and {closest[2]}, {closest[0]:.1f}")


if __name__ == "__main__":
    main()
    finish()
