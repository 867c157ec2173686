#!/usr/bin/env python3
"""Writes the merged-curve fixtures of this folder from the record layout, independently of the
C++ reader and writer.

  funmer_list3.bin  a list of three curves: 2 points, no points, 3 points (values below).

A curve: path and comment as archived strings (one length byte, then cp1252 bytes), type (int32),
colour (uint32), point count (int32), then per point frequency, magnitude, phase (doubles).
A list: its count (int32), then each curve.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

def d(x): return struct.pack('<d', x)
def i(x): return struct.pack('<i', x)
def u(x): return struct.pack('<I', x)
def s(text):
    raw = text.encode('cp1252')
    assert len(raw) < 255
    return bytes([len(raw)]) + raw

def curve(path, comment, kind, colour, points):
    out = s(path) + s(comment) + i(kind) + u(colour) + i(len(points))
    for f, m, p in points:
        out += d(f) + d(m) + d(p)
    return out

CURVES = [
    ('C:\\curves\\loop.txt', 'measured', 0, 0x0000FF, [(10.0, 20.5, -90.25), (1000.0, -3.0, -135.5)]),
    ('', '', 5, 0x800080, []),
    ('pasted', 'gain \xb0', 10, 0x00FF00, [(1.0, 0.0, 0.0), (2.0, -6.0, -45.0), (4.0, -12.0, -180.0)]),
]

def main():
    data = i(len(CURVES)) + b''.join(curve(*c) for c in CURVES)
    with open(os.path.join(HERE, 'funmer_list3.bin'), 'wb') as f:
        f.write(data)

if __name__ == '__main__':
    main()
