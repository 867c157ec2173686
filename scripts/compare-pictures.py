#!/usr/bin/env python3
"""Compares two folders of pictures the tests wrote, pixel by pixel.

    scripts/compare-pictures.py BEFORE AFTER

BEFORE and AFTER are output folders of test runs (build/test-output); files are matched by their
path below the run folder of the program that wrote them.

PNG files are decoded and compared pixel for pixel (a PNG may be re-encoded differently and
still show the same picture); other files are compared byte for byte, except PDF files, whose
creation date and font order differ from run to run: their streams are compared. Prints one line per
file and exits with 1 when any picture differs or is missing.
"""
import pathlib
import re
import struct
import sys
import zlib


def png_pixels(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace != 0 or colour not in (0, 2, 4, 6):
        raise ValueError(f"{path}: unsupported PNG layout")
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    # Every layout as RGBA, so that a picture saved with or without alpha compares equal.
    out = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if channels == 1:
                out += bytes((px[0], px[0], px[0], 255))
            elif channels == 2:
                out += bytes((px[0], px[0], px[0], px[1]))
            elif channels == 3:
                out += px + b"\xff"
            else:
                out += px
    return (width, height), bytes(out)


def pdf_streams(path):
    # The page streams and embedded fonts, decompressed and in a fixed order: the PDF writer
    # stamps the creation time and may emit the fonts of a page in either order.
    streams = []
    for m in re.finditer(rb"stream\r?\n(.*?)endstream", path.read_bytes(), re.S):
        try:
            streams.append(zlib.decompress(m.group(1)))
        except zlib.error:
            streams.append(m.group(1))
    return sorted(streams)


RUN_FOLDER = re.compile(r"^[A-Za-z0-9_]+-[A-Za-z0-9]{6}$")


def pictures(root):
    """The files under root by their path below the run folder of the test program that wrote
    them (each run writes into a folder of its own, <program>-XXXXXX)."""
    found = {}
    for p in root.rglob("*"):
        if not p.is_file():
            continue
        rel = p.relative_to(root)
        if len(rel.parts) > 1 and RUN_FOLDER.match(rel.parts[0]):
            rel = pathlib.Path(*rel.parts[1:])
        if rel in found and found[rel].stat().st_mtime > p.stat().st_mtime:
            continue  # several runs wrote it: the newest counts
        found[rel] = p
    return found


def main():
    before, after = (pictures(pathlib.Path(a)) for a in sys.argv[1:3])
    names = sorted(set(before) | set(after))
    bad = 0
    for name in names:
        a, b = before.get(name, pathlib.Path("/nonexistent")), after.get(name, pathlib.Path("/nonexistent"))
        if not a.exists() or not b.exists():
            print(f"MISSING  {name} ({'before' if not a.exists() else 'after'})")
            bad += 1
            continue
        if name.suffix == ".png":
            same = png_pixels(a) == png_pixels(b)
            how = "pixels"
        elif name.suffix == ".pdf":
            same = pdf_streams(a) == pdf_streams(b)
            how = "content"
        else:
            same = a.read_bytes() == b.read_bytes()
            how = "bytes"
        print(f"{'same' if same else 'DIFFERS'}  {name} ({how})")
        bad += not same
    print(f"{len(names) - bad} of {len(names)} files identical")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
