#!/usr/bin/env python3
"""Writes the design-point and components fixtures of this folder from the record layouts,
independently of the C++ reader and writer.

  dat_new.bin        a new design point: fmin 1, fmax 999000, fc 10000, PhM 60, shading 0, gain
                     margin and attenuation -51235.895 (no value), last K solution 1000 Hz, -20 deg,
                     K 4, loop gain at 2*fline 0.
  dat_set.bin        a design point with every member set to a distinct value (see DAT_SET).
  ccc_new.bin        a new components record (version-50 layout: Vcc last).
  ccc_set.bin        a components record with every stored member set (see CCC_SET).
  ccc_set_v2.bin     the same record as a version-2 document holds it: no Vcc.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def d(x): return struct.pack('<d', x)
def i(x): return struct.pack('<i', x)


def dat(fmin, fmax, fc, phm, shade, gm, att, fck, phmk, kk, lg2fl):
    out = b''.join(d(v) for v in (fmin, fmax, fc, phm, shade, gm, att, fck, phmk, kk, lg2fl))
    assert len(out) == 88
    return out


# Member values of the set design point, in file order.
DAT_SET = (2.5, 500000.0, 3300.0, 45.0, 120.0, 12.5, -33.25, 2200.0, 52.0, 3.75, -18.5)

# type, loop kind, C1 C2 C3 R1 R2 R11 C23 fz1 fz2 fp1 fp2 fi Rar, no-solution flag, Vcc
CCC_SET = (35, 1, 1.5e-9, 2.2e-8, 4.7e-10, 1200.0, 33000.0, 10000.0, 4.6e-10, 150.0, 250.0,
           70000.0, 90000.0, 20.0, 8200.0, 0, 12.0)


def ccc(values, with_vcc=True):
    t, kind, *rest = values
    doubles, flag, vcc = rest[:13], rest[13], rest[14]
    out = i(t) + i(kind) + b''.join(d(v) for v in doubles) + i(flag)
    if with_vcc:
        out += d(vcc)
    assert len(out) == (124 if with_vcc else 116)
    return out


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


write('dat_new.bin', dat(1.0, 999000.0, 10000.0, 60.0, 0.0, -51235.895, -51235.895,
                         1000.0, -20.0, 4.0, 0.0))
write('dat_set.bin', dat(*DAT_SET))
write('ccc_new.bin', ccc((0, 0) + (0.0,) * 13 + (1, 0.0)))
write('ccc_set.bin', ccc(CCC_SET))
write('ccc_set_v2.bin', ccc(CCC_SET, with_vcc=False))
