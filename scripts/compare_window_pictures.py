#!/usr/bin/env python3
"""Compares two pictures of the same window (the program's own, from --grab), the Linux build's
and the Windows build's: both must be the same size, and most of the window must agree (a
blank, unpainted or garbled window does not).

    compare_window_pictures.py LINUX.png WINDOWS.png DIFFERENCES.png

A pixel differs when a colour channel differs by more than a small tolerance. Glyphs differ
in small groups of pixels within a text's line (each system rasterises them itself); a
control placed or sized otherwise differs along the length of its frame, so the longest run
of differing pixels along a row and down a column is reported, with where it is. Where each
control is and that its text fits is asserted by the GUI suite, run on Windows too; this
picture is for looking at: the differences are written as one (black where the two agree,
red where they differ).
"""
import struct
import sys
import zlib

TOLERANCE = 48  # of 255, per channel: anti-aliasing, not a moved edge
MOST_DIFFERING = 0.25  # of the window's pixels: more is not the same window drawn otherwise


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA, non-interlaced PNG as rows of (r, g, b) tuples."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    position, chunks, header = 8, [], None
    while position < len(data):
        (length,) = struct.unpack(">I", data[position : position + 4])
        kind = data[position + 4 : position + 8]
        body = data[position + 8 : position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA, non-interlaced")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + nearest) & 255
        rows.append([tuple(line[x : x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(value for pixel in row for value in pixel) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def longest_run(flags):
    longest = run = 0
    for flag in flags:
        run = run + 1 if flag else 0
        longest = max(longest, run)
    return longest


def main():
    linux_path, windows_path, differences_path = sys.argv[1:4]
    width, height, linux = read_png(linux_path)
    windows_size = read_png(windows_path)
    if windows_size[:2] != (width, height):
        sys.exit(f"the window is {windows_size[0]}x{windows_size[1]} on Windows, "
                 f"{width}x{height} on Linux")
    windows = windows_size[2]
    differs = [[max(abs(a - b) for a, b in zip(p, q)) > TOLERANCE for p, q in zip(row, other)]
               for row, other in zip(linux, windows)]
    write_png(differences_path, width, height,
              [[(255, 0, 0) if flag else (0, 0, 0) for flag in row] for row in differs])
    count = sum(map(sum, differs))
    worst_row = max(range(height), key=lambda y: longest_run(differs[y]))
    worst_column = max(range(width), key=lambda x: longest_run(row[x] for row in differs))
    row_run = longest_run(differs[worst_row])
    column_run = longest_run(row[worst_column] for row in differs)
    print(f"window {width}x{height}: {count} pixels differ ({100 * count / (width * height):.2f}%),"
          f" longest run {row_run} along row {worst_row}, {column_run} down column {worst_column}")
    if count > MOST_DIFFERING * width * height:
        sys.exit(f"the window is drawn otherwise on Windows than on Linux (see {differences_path})")


if __name__ == "__main__":
    main()
