#!/usr/bin/env python3
"""The window at scaled screens.

Starts the program at each scale with the offscreen platform on a large screen, saves its
first paint (--grab) and checks in the picture that both tab panes keep their left line and
that the "Тевора" button keeps its left outline: at 1.5 these lines once fell between device
pixels and vanished. Then, on a screen smaller than the window at scale 2, that the window
fits the screen.

    scaled_window_lines.py GASCALC
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SCALES = (1.0, 1.25, 1.5, 1.75)
SITE_OUTLINE = (166, 202, 240)


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA picture."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG")
    at, idat = 8, b""
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": not 8-bit RGB(A)")
        elif kind == b"IDAT":
            idat += body
    size = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * size
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        method, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - size] if x >= size else 0
            b = previous[x]
            c = previous[x - size] if x >= size else 0
            if method == 1:
                line[x] = (line[x] + a) & 255
            elif method == 2:
                line[x] = (line[x] + b) & 255
            elif method == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif method == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, size)])
        previous = line
    return width, height, rows


def longest_runs(rows, column, wanted):
    """The vertical runs of pixels in `column` for which wanted(pixel) holds, longest first."""
    runs, run = [], 0
    for row in rows:
        if wanted(row[column]):
            run += 1
        else:
            if run:
                runs.append(run)
            run = 0
    if run:
        runs.append(run)
    return sorted(runs, reverse=True)


def grab(gascalc, scale, folder, screen):
    """The program's first paint at `scale` on a screen of `screen` device pixels."""
    config = os.path.join(folder, "screen.json")
    with open(config, "w") as out:
        out.write('{"screens": [{"name": "s", "x": 0, "y": 0, "width": %d, "height": %d, '
                  '"logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}' % screen)
    picture = os.path.join(folder, "window-%g.png" % scale)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen:configfile=" + config,
                       QT_SCALE_FACTOR=str(scale))
    subprocess.run([gascalc, "--grab=" + picture], env=environment, check=True, timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return picture


def check(gascalc, scale, folder):
    width, height, rows = read_png(grab(gascalc, scale, folder, (2400, 1800)))
    problems = []
    # Both panes' left lines stand at x = 5 of the client area; the sheets' own frames begin
    # at 10 and 12, beyond the columns looked at.
    pane_columns = range(0, int(9 * scale))
    drawn = lambda pixel: sum(pixel) < 3 * 220  # the frame's grey, not its light inner line
    panes = sorted((run for x in pane_columns for run in longest_runs(rows, x, drawn)[:2]),
                   reverse=True)
    if len(panes) < 2 or panes[1] < 150 * scale:
        problems.append("a tab pane has lost its left line (longest lines %s)" % panes[:4])
    # "Тевора" stands at x = 379, 35 high, outlined in its idle colour.
    left = int(379 * scale)
    site = max((longest_runs(rows, x, lambda p: p == SITE_OUTLINE) or [0])[0]
               for x in range(left - 1, left + 2))
    if site < 30 * scale:
        problems.append("Тевора has lost its left outline (longest %d pixels)" % site)
    return ["scale %g: %s" % (scale, problem) for problem in problems]


def main():
    gascalc = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        problems = [p for scale in SCALES for p in check(gascalc, scale, folder)]
        small = (1200, 1000)  # 600 x 500 at scale 2: smaller than the window's 603 x 722
        width, height, _ = read_png(grab(gascalc, 2, folder, small))
        if width > small[0] or height > small[1]:
            problems.append("scale 2: the window (%d x %d) is larger than its screen (%d x %d)"
                            % ((width, height) + small))
    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print("frame lines whole at scales %s; the window fits a small screen at 2"
              % ", ".join("%g" % s for s in SCALES))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
