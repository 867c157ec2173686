#!/usr/bin/env python3
"""Writes the transfer-function-set fixtures of this folder from the record layout, independently of
the C++ reader and writer.

The record, little-endian, an s-function being b0 b1 b2 b3 a0 a1 a2 a3 as doubles (64 bytes):
     0  704  functions 0..10
   704   40  zb0 zb1 za0 za1 za2
   744    4  plant type id                                  (document version 35 on)
   748    4  conduction mode                                (35 on)
   752  176  sixteen circuit values, six reserved doubles   (35 on)
   928  192  functions 11..13                               (35 on)
  1120    8  modulator gain at s = 0                        (36 on)

Every value is distinct: function k holds 10k+1 .. 10k+8, the feedback-impedance coefficients
901..905, plant type 44, mode 1, circuit values 201..216, reserved values 301..306, modulator gain
0.125. trafunci_vNN.bin is the record as a document of version NN holds it (744, 1120 and 1128
bytes); the version-36 file is also what every later version writes.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

def d(x): return struct.pack('<d', x)
def i(x): return struct.pack('<i', x)

def function(k): return b''.join(d(10 * k + c) for c in range(1, 9))

def record(version):
    out = b''.join(function(k) for k in range(11))
    out += b''.join(d(v) for v in (901, 902, 903, 904, 905))
    if version >= 35:
        out += i(44) + i(1)
        out += b''.join(d(201 + c) for c in range(16))
        out += b''.join(d(301 + c) for c in range(6))
        out += b''.join(function(k) for k in (11, 12, 13))
    if version >= 36:
        out += d(0.125)
    return out

SIZES = {34: 744, 35: 1120, 36: 1128}

if __name__ == '__main__':
    for version, size in SIZES.items():
        data = record(version)
        assert len(data) == size, (version, len(data))
        with open(os.path.join(HERE, 'trafunci_v%02d.bin' % version), 'wb') as f:
            f.write(data)
