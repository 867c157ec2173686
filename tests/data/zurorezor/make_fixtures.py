#!/usr/bin/env python3
"""Writes the database-file fixtures of the component database's tests, byte by byte, with the
archive rules written out here independently of the program: a name is a length prefix (one byte
below 255, else 0xFF and a 16-bit length) and its Windows-1252 bytes; values are little-endian
doubles; each list is a 32-bit count and its records, in the order conductors, capacitors, diodes,
MOSFETs, core geometries, core materials.

Run from this folder: python3 make_fixtures.py"""
import struct


def name(text):
    raw = text.encode("cp1252")
    if len(raw) < 255:
        return bytes([len(raw)]) + raw
    return b"\xff" + struct.pack("<H", len(raw)) + raw


def record(text, *values):
    return name(text) + b"".join(struct.pack("<d", v) for v in values)


def lst(*records):
    return struct.pack("<i", len(records)) + b"".join(records)


every_kind = (
    lst(record("AWG24", 1, 0.000511, 0.000573), record("Litz60x0.1", 60, 0.0001, 0.00105))
    + lst(record("C1", 400, 1e-6, 2, 0.1), record("C\xba2", 63, 4.7e-4, 1.2, 0.05))
    + lst(record("D1", 0.5, 0.015, 1.1, 5e-8, 1e-6, 6.5e-8, 30, 200), record("Dx", -1, -1, -1, -1, -1, -1, 10, 600))
    + lst(record("M1", 0.27, 2.1e-7, 2.9e-8, 1.1e-7, 5.5, 0, 0, 4.3, 10, 650, 20))
    + lst(record("E25/13/7", 5.2e-5, 6.1e-5, 0.0575, 1105.77, 2.99e-6, 0.048, 0.01))
    + lst(record("3C90", 0.38, 2300, 3.2, 1.46, 2.75), record("3f3", 0.35, 2000, 1.3, 1.6, 2.5))
)

with open("every_kind.wrh", "wb") as f:
    f.write(every_kind)
# Five empty lists and three bytes of the sixth count.
with open("cut_in_sixth_count.wrh", "wb") as f:
    f.write(b"\x00" * 23)
# Capacitors announce two records but the file ends inside the second one's values.
with open("cut_in_capacitor.wrh", "wb") as f:
    f.write(lst(record("AWG24", 1, 0.000511, 0.000573)) + struct.pack("<i", 2) + record("C1", 400, 1e-6, 2, 0.1)
            + name("C2") + struct.pack("<d", 63))
