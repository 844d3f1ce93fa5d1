#!/usr/bin/env python3
"""Draws the program's icon: a green pulse trace on a black screen with a grey rim.

Writes one .ico holding 16, 32 and 48 pixel images at 4, 8 and 32 bits per pixel.
"""
import struct
import sys

# The 16 colours every 4-bit icon is drawn with (the classic VGA palette).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]

RIM = (160, 160, 160)
SCREEN = (0, 0, 0)
TRACE = (0, 255, 0)
GRID = (0, 128, 0)

# The trace as points on a 0..1 square: flat, a sharp spike, flat again.
TRACE_POINTS = [(0.12, 0.60), (0.38, 0.60), (0.48, 0.22), (0.58, 0.82), (0.66, 0.50), (0.88, 0.50)]


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5


def picture(size):
    """Rows top to bottom of (r, g, b, a)."""
    rim = max(1, size // 16)
    width = max(1.0, size / 14.0)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            corner = min(x, y, size - 1 - x, size - 1 - y)
            if corner == 0 and (x in (0, size - 1)) and (y in (0, size - 1)):
                row.append((0, 0, 0, 0))
                continue
            if corner < rim:
                row.append(RIM + (255,))
                continue
            px, py = x + 0.5, y + 0.5
            near = min(distance_to_segment(px, py, ax * size, ay * size, bx * size, by * size)
                       for (ax, ay), (bx, by) in zip(TRACE_POINTS, TRACE_POINTS[1:]))
            if near <= width / 2 + 0.5:
                colour = TRACE
            elif size >= 32 and (x % (size // 4) == 0 or y % (size // 4) == 0):
                colour = GRID
            else:
                colour = SCREEN
            row.append(colour + (255,))
        rows.append(row)
    return rows


def nearest(palette, rgb):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], rgb)))


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def and_mask(rows, size):
    out = b""
    for row in reversed(rows):
        line = bytearray((size + 7) // 8)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        out += pad4(bytes(line))
    return out


def image(size, bpp):
    rows = picture(size)
    palette = VGA if bpp == 4 else (VGA + [(0, 0, 0)] * 240 if bpp == 8 else [])
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, 0, 0, 0, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    pixels = b""
    for row in reversed(rows):
        if bpp == 32:
            line = b"".join(struct.pack("<BBBB", b, g, r, a) for r, g, b, a in row)
        elif bpp == 8:
            line = bytes(nearest(palette, px[:3]) for px in row)
        else:
            idx = [nearest(palette, px[:3]) for px in row]
            line = bytes((idx[i] << 4) | idx[i + 1] for i in range(0, size, 2))
        pixels += pad4(line)
    return header + colours + pixels + and_mask(rows, size)


def main(path):
    entries = [(size, bpp) for size in (16, 32, 48) for bpp in (4, 8, 32)]
    blobs = [image(size, bpp) for size, bpp in entries]
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for (size, bpp), blob in zip(entries, blobs):
        out += struct.pack("<BBBBHHII", size, size, 16 if bpp == 4 else 0, 0, 1, bpp, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


if __name__ == "__main__":
    main(sys.argv[1])
