#!/usr/bin/env python3
"""Finds marks that a line wrap added after the last letter of a line.

Usage: wrapped-lines.py PICTURE.pgm

PICTURE is the inside of a text box, as a binary greyscale PGM, holding a
text of the letters n, m and h only (after a first line that may hold
others) that wraps over several lines. Every one of these letters ends on
the right with a stem that reaches the baseline, so on every wrapped line
the rightmost dark pixel lies in the line's lowest rows. A hyphen shown at
the wrap sits at mid-height, further right. The first and the last line are
not judged (the first may hold other letters, the last is not wrapped and
holds the cursor). Prints each line's two right ends; exits 1 when a line
ends in such a mark, 2 when fewer than four lines are found.
"""
import sys


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] != b"\n":
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    magic, width, height, _ = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P5":
        sys.exit("not a binary PGM: %s" % path)
    pixels = data[i + 1:i + 1 + width * height]
    return width, [pixels[r * width:(r + 1) * width] for r in range(height)]


def main():
    width, rows = read_pgm(sys.argv[1])
    dark = [[x for x, value in enumerate(row) if value < 128] for row in rows]
    lines = []  # (first row, last row) of each band of rows with ink
    start = None
    for y, columns in enumerate(dark + [[]]):
        if columns and start is None:
            start = y
        elif not columns and start is not None:
            lines.append((start, y - 1))
            start = None
    if len(lines) < 4:
        print("only %d lines of text" % len(lines))
        return 2
    marked = 0
    for number, (top, bottom) in enumerate(lines[1:-1], start=2):
        lowest = bottom - max(1, (bottom - top + 1) // 4) + 1
        right = max(max(dark[y]) for y in range(top, bottom + 1))
        right_at_baseline = max(max(dark[y], default=-1) for y in range(lowest, bottom + 1))
        print("line %d: rightmost ink at x %d, near the baseline at x %d" % (number, right, right_at_baseline))
        if right - right_at_baseline > 1:
            marked += 1
    return 1 if marked else 0


if __name__ == "__main__":
    sys.exit(main())
