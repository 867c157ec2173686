#!/usr/bin/env python3
"""Draws the shell's toolbar image strips and the program icon into data/bitmaps/.

Each button gets a coloured tile with a short label in a 3 x 5 pixel font, over the light grey
(192, 192, 192) that the toolbar turns into the button face. Run it again after changing a label.
"""
import os
import struct
import zlib

FONT = {
    'A': ["010", "101", "111", "101", "101"], 'B': ["110", "101", "110", "101", "110"],
    'C': ["011", "100", "100", "100", "011"], 'D': ["110", "101", "101", "101", "110"],
    'E': ["111", "100", "110", "100", "111"], 'F': ["111", "100", "110", "100", "100"],
    'G': ["011", "100", "101", "101", "011"], 'H': ["101", "101", "111", "101", "101"],
    'I': ["111", "010", "010", "010", "111"], 'J': ["001", "001", "001", "101", "010"],
    'K': ["101", "101", "110", "101", "101"], 'L': ["100", "100", "100", "100", "111"],
    'M': ["101", "111", "111", "101", "101"], 'N': ["110", "101", "101", "101", "101"],
    'O': ["010", "101", "101", "101", "010"], 'P': ["110", "101", "110", "100", "100"],
    'Q': ["010", "101", "101", "110", "011"], 'R': ["110", "101", "110", "101", "101"],
    'S': ["011", "100", "010", "001", "110"], 'T': ["111", "010", "010", "010", "010"],
    'U': ["101", "101", "101", "101", "111"], 'V': ["101", "101", "101", "101", "010"],
    'W': ["101", "101", "111", "111", "101"], 'X': ["101", "101", "010", "101", "101"],
    'Y': ["101", "101", "010", "010", "010"], 'Z': ["111", "001", "010", "100", "111"],
    '0': ["010", "101", "101", "101", "010"], '1': ["010", "110", "010", "010", "111"],
    '2': ["110", "001", "010", "100", "111"], '3': ["110", "001", "010", "001", "110"],
    'z': ["000", "111", "001", "010", "111"], 'i': ["010", "000", "010", "010", "010"],
    'v': ["000", "101", "101", "101", "010"], 'o': ["000", "010", "101", "101", "010"],
    'l': ["010", "010", "010", "010", "011"],
}

GREY = (192, 192, 192)
COLOURS = {
    'file': (40, 90, 170), 'design': (20, 130, 60), 'generic': (150, 90, 20), 'edit': (130, 40, 130),
    'export': (170, 40, 40), 'window': (60, 60, 60), 'data': (20, 110, 130), 'tf': (30, 70, 150),
    'digital': (120, 60, 150), 'step': (160, 80, 20), 'loop': (20, 120, 90), 'sweep': (150, 40, 90),
    'extra': (80, 80, 150), 'block': (30, 100, 120), 'graph': (140, 70, 40),
}

MAIN = [("N", 'file'), ("IN", 'file'), ("O", 'file'), ("SA", 'file'), ("X", 'file'), ("S", 'file'),
        ("RP", 'data'), ("CM", 'data'), ("CD", 'design'), ("SL", 'design'), ("PK", 'design'),
        ("AV", 'design'), ("PF", 'design'), ("3P", 'design'), ("GS", 'generic'), ("GT", 'generic'),
        ("GC", 'generic'), ("MD", 'edit'), ("M1", 'edit'), ("DG", 'digital'), ("EX", 'export'),
        ("IM", 'export'), ("MX", 'window'), ("TL", 'window'), ("OR", 'window'), ("AL", 'window'),
        ("CT", 'window'), ("ID", 'data'), ("OD", 'data'), ("SI", 'export')]
TRANSFER = [("G", 'tf'), ("K", 'tf'), ("A", 'tf'), ("KR", 'tf'), ("R", 'tf'), ("Rz", 'digital'),
            ("T", 'tf'), ("Tz", 'digital'), ("CL", 'tf'), ("CLz", 'digital'), ("IMP", 'tf'),
            ("REF", 'step'), ("IO", 'step'), ("VI", 'step'), ("WAV", 'graph'), ("IN", 'loop'),
            ("OUT", 'loop'), ("MB2", 'loop'), ("MB", 'loop'), ("SWI", 'sweep'), ("SWC", 'sweep'),
            ("SWD", 'sweep'), ("SWV", 'sweep'), ("Gvv", 'extra'), ("Gvi", 'extra'), ("GLV", 'extra'),
            ("GLI", 'extra'), ("GDV", 'extra'), ("G2O", 'extra'), ("ZiO", 'extra'), ("TVV", 'extra'),
            ("TVI", 'extra'), ("TIV", 'extra'), ("TII", 'extra'), ("G2C", 'extra'), ("Zi", 'extra')]
BLOCK = [("SLD", 'block'), ("CTRL", 'block'), ("PWR", 'block'), ("EMI", 'block'), ("PLL", 'block'),
         ("CS", 'block'), ("GVS", 'block'), ("OVS", 'block'), ("MOD", 'block'), ("ICC", 'block'),
         ("OVC", 'block'), ("ATT", 'graph'), ("PLLM", 'graph'), ("NYQ", 'graph'), ("TRN", 'graph'),
         ("WAV", 'graph'), ("ICCM", 'graph'), ("OVCM", 'graph'), ("TF", 'graph'), ("SCH", 'graph')]


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(c for p in pixels[y * width:(y + 1) * width] for c in p) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def strip(path, w, h, buttons):
    width = w * len(buttons)
    pixels = [GREY] * (width * h)
    def put(x, y, c):
        if 0 <= x < width and 0 <= y < h:
            pixels[y * width + x] = c
    for i, (label, kind) in enumerate(buttons):
        x0 = i * w
        colour = COLOURS[kind]
        # A rounded tile one pixel inside the image.
        for y in range(1, h - 1):
            for x in range(1, w - 1):
                corner = (x in (1, w - 2)) and (y in (1, h - 2))
                if not corner:
                    put(x0 + x, y, colour)
        text_w = 4 * len(label) - 1
        tx = x0 + (w - text_w) // 2
        ty = (h - 5) // 2
        for ch in label:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        put(tx + gx, ty + gy, (255, 255, 255))
            tx += 4
    write_png(path, width, h, pixels)


def icon(path):
    size = 48
    pixels = []
    for y in range(size):
        for x in range(size):
            # A Bode-like step on a dark blue square: the program's mark.
            c = (25, 55, 120)
            if 6 <= x < 42 and y in (40, 41):
                c = (230, 230, 230)
            if x in (6, 7) and 6 <= y < 42:
                c = (230, 230, 230)
            curve = 12 if x < 22 else 12 + (x - 22) * 24 // 20
            if 8 <= x < 42 and abs(y - curve) <= 1:
                c = (250, 190, 40)
            pixels.append(c)
    write_png(path, size, size, pixels)


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "bitmaps")
    os.makedirs(out, exist_ok=True)
    strip(os.path.join(out, "toolbar128.png"), 17, 15, MAIN)
    strip(os.path.join(out, "toolbar135.png"), 22, 18, TRANSFER)
    strip(os.path.join(out, "toolbar291.png"), 30, 18, BLOCK)
    icon(os.path.join(out, "dravoline.png"))
