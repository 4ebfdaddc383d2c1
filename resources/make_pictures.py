#!/usr/bin/env python3
"""Draws the program's icon (ICON0, 32x32 PNG, 24 bits per pixel) and menu bitmap (BITMAP0,
32x32 BMP, 32 bits per pixel): a blue gas flame over a green burner on the light green of the
input fields. The same drawing, scaled, gives the desktop icons that are installed in the
hicolor theme (dist/icons/<N>x<N>/gascalc.png). Standard library only; run it after changing
the picture and commit the files."""

import math
import os
import struct
import zlib

SIZE = 32  # the drawing's own grid: colour_at takes coordinates in 0..SIZE
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SAMPLES = 4  # per pixel side: edges are smoothed by averaging SAMPLES x SAMPLES points

LIGHT_GREEN = (192, 220, 192)
NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
LIGHT_BLUE = (166, 202, 240)
CREAM = (255, 251, 240)
GREEN = (0, 128, 0)


def in_teardrop(x, y, apex_y, centre_y, radius, centre_x=16.0):
    """A flame shape: a round base of `radius` at centre_y narrowing to a point at apex_y."""
    dx, dy = x - centre_x, y - centre_y
    if dx * dx + dy * dy <= radius * radius:
        return True
    height = centre_y - apex_y
    if not apex_y <= y <= centre_y:
        return False
    # The cone from the apex tangent to the base circle, down to the tangent points.
    half_angle = math.asin(radius / height)
    reach = (height * height - radius * radius) / height
    depth = y - apex_y
    return depth <= reach and abs(dx) <= depth * math.tan(half_angle)


def colour_at(x, y):
    if 6.0 <= x <= 26.0 and 27.0 <= y <= 30.0:
        return GREEN
    if in_teardrop(x, y, 17.0, 23.0, 2.2):
        return CREAM
    if in_teardrop(x, y, 10.0, 21.5, 4.3):
        return LIGHT_BLUE
    if in_teardrop(x, y, 4.0, 19.0, 6.6):
        return BLUE
    if in_teardrop(x, y, 1.5, 19.0, 8.0):
        return NAVY
    return LIGHT_GREEN


def draw(size=SIZE):
    scale = SIZE / size
    rows = []
    for row in range(size):
        pixels = []
        for column in range(size):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((column + (sx + 0.5) / SAMPLES) * scale,
                                       (row + (sy + 0.5) / SAMPLES) * scale)
                    for i in range(3):
                        total[i] += colour[i]
            pixels.append(tuple(round(t / (SAMPLES * SAMPLES)) for t in total))
        rows.append(pixels)
    return rows  # top row first, (red, green, blue)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)  # 8 bits x RGB = 24 bpp
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(data)


def write_bmp(path, rows):
    # Bottom-up rows of blue, green, red and a fourth byte; the fourth byte is set to 255 so
    # that readers which take it as alpha show the picture opaque as well.
    pixels = b"".join(bytes((b, g, r, 255)) for row in reversed(rows) for (r, g, b) in row)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = draw()
    write_png(os.path.join(here, "icon0.png"), rows)
    write_bmp(os.path.join(here, "bitmap0.bmp"), rows)
    for size in DESKTOP_SIZES:
        folder = os.path.join(here, "..", "dist", "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "gascalc.png"), rows if size == SIZE else draw(size))


if __name__ == "__main__":
    main()
