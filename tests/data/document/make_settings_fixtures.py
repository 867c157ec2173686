#!/usr/bin/env python3
"""Writes the settings-file fixtures from the file's layout alone (not run by the build).

Layout: identifier string (one-byte length prefix when shorter than 255), then int32 D, E, F, A,
double B, int32 C; version >= 1: double fmin, double fmax; version >= 2: int32 organise after
loading, int32 organise after modifications. Little-endian throughout.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def cstring(text):
    data = text.encode("cp1252")
    assert len(data) < 255
    return bytes([len(data)]) + data


def settings(identifier, d, e, f, a, b, c, fmin=None, fmax=None, on_load=None, on_change=None):
    out = cstring(identifier) + struct.pack("<iiiidi", d, e, f, a, b, c)
    if fmin is not None:
        out += struct.pack("<dd", fmin, fmax)
    if on_load is not None:
        out += struct.pack("<ii", on_load, on_change)
    return out


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as fh:
        fh.write(data)


# A new document with the organise options off: 32 + 6 values (28) + 16 + 8 = 84 bytes.
new = settings("dvlsettings_qvlqvl_121216_00002", 0, 0, 0, 800, 4.0, 2, 1.0, 999000.0, 0, 0)
assert len(new) == 84
write("settings_new.bin", new)
# Version 0: a 25-character identifier and the six values only.
write("settings_v0.bin", settings("dvlsettings_qvlqvl_121216", 7, 8, 9, 640, 2.5, 3))
# Version 1: the frequency range follows.
write("settings_v1.bin", settings("dvlsettings_qvlqvl_121216_00001", 1, 2, 3, 900, 5.5, 4, 10.0, 2.0e6))
# Version 2 whose two organise options differ.
v2 = settings("dvlsettings_qvlqvl_121216_00002", 4, 5, 6, 700, 3.25, 1, 20.0, 5.0e5, 1, 0)
write("settings_v2.bin", v2)
# The same file cut inside the maximum frequency.
write("settings_v2_truncated.bin", v2[: 32 + 28 + 8 + 3])
# An identifier that is not a settings file's.
write("settings_wrong_id.bin", settings("DVLsettings_qvlqvl_121216_00002", 4, 5, 6, 700, 3.25, 1, 20.0, 5.0e5, 1, 0))
