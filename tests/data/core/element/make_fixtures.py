#!/usr/bin/env python3
"""Writes the element-record fixtures of this folder from the record layout, independently of the
C++ reader and writer.

For each format version in VERSIONS it writes
  filled_vNN.bin   a record of that version holding a fully set element (row by row, with that
                   version's encodings: id 1080-1084, conduction mode as int below 42, line
                   frequency as text and three discarded values below 50), and
  expect_vNN.bin   the version-50 record of what a reader must make of it: the fields that the
                   old record lacks keep the values of a newly constructed element.
and default_v50.bin (a new element) and pairs20_v50.bin / pairs20_expect.bin (a record announcing
20 value pairs, and what a reader keeps of it).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

def d(x): return struct.pack('<d', x)
def i(x): return struct.pack('<i', x)
def b(x): return bytes([1 if x else 0])
def s(text):
    raw = text.encode('cp1252')
    assert len(raw) < 255
    return bytes([len(raw)]) + raw

def trafunci0(base):
    # 11 functions of 8 doubles, two flags, type, mode, 16 circuit values, S Fm kf V31 u wp.
    out = b''.join(d(base + k * 10 + c) for k in range(11) for c in range(1, 9))
    out += i(1) + i(1) + i(44) + i(0)
    out += b''.join(d(base + 200 + c) for c in range(16))
    out += b''.join(d(base + 300 + c) for c in range(6))
    assert len(out) == 896
    return out

def digital_algor(base):
    out = b''.join(d(base + c) for c in range(11))
    out += i(57) + i(2) + i(1)
    out += b''.join(d(base + 20 + c) for c in range(16))
    assert len(out) == 228
    return out

EMPTY_TRAFUNCI0 = b''.join((d(0) * 4 + d(1) + d(0) * 3) for _ in range(11)) + i(0) * 4 + d(0) * 22
EMPTY_ALGOR = d(0) * 11 + i(0) * 3 + d(0) * 16

def default_element():
    e = {
        'type': 0, 'samples': [],
        'row4': [0.0] * 14, 'built': 0, 'row6': [0.0] * 8, 'mode': 0.0, 'row8': [0.0] * 6,
        'poly': [[0.0] * 5 for _ in range(12)], 'J': [0.0] * 4, 'text': '', 'I1': 0,
        'fline': 50.0, 'digital': 0,
        'triplets': [(-63.0, -63.0, -63), (1e-7, 50000.0, 8), (1e-5, 500000.0, 24)],
        'row18': [0.0] * 17, 'row20': [0.0] * 8 + [1.0], 'A7': 0.0, 'K4': 0.0,
        'ff': 1, 'row23': [1.0, 0.0, 0.0, 0.0, 0.7, 0.0],
        'pairs': [(0.0, 0.0)] * 11, 'M4_8': [0.0] * 5, 'trafunci0': EMPTY_TRAFUNCI0,
        'tableLoaded': 0, 'equation': '', 'Lm': 0.0, 'B14_Nt3': [0.0, 0.0],
        'digitalParams': [0.0] * 16, 'algor': EMPTY_ALGOR,
        'X3': False, 'X4': False, 'X5': False, 'M0': 1.0, 'edit': False, 'Ts': 1e-5, 'ownTs': False,
        'D1_7': [0.0] * 7, 'A4A5': [0.0, 0.0], 'E': [0.0] * 9, 'A9': 0.0, 'F': [0.0] * 9,
        'outer': False,
    }
    return e

def filled_element():
    e = default_element()
    e['type'] = 1082
    e['samples'] = [(10.0, 1.5, -0.25), (100.0, 0.75, -1.0)]
    e['row4'] = [100 + k for k in range(14)]
    e['built'] = 1
    e['row6'] = [200 + k for k in range(8)]
    e['mode'] = 1.0
    e['row8'] = [300 + k for k in range(6)]
    e['poly'] = [[400 + 10 * k + j for j in range(5)] for k in range(12)]
    e['J'] = [600.5, 601.5, 602.5, 603.5]
    e['text'] = 'notes'
    e['I1'] = 7
    e['fline'] = 1200.0
    e['digital'] = 1
    e['triplets'] = [(2e-6, 100000.0, 12), (3e-7, 60000.0, 9), (4e-5, 400000.0, 20)]
    e['row18'] = [700 + k for k in range(17)]
    e['row20'] = [800 + k for k in range(9)]
    e['A7'] = 900.0
    e['K4'] = 901.0
    e['ff'] = 0
    e['row23'] = [910 + k for k in range(6)]
    e['pairs'] = [(1000 + k, 2000 + k) for k in range(11)]
    e['M4_8'] = [1100 + k for k in range(5)]
    e['trafunci0'] = trafunci0(3000)
    e['tableLoaded'] = 1
    e['equation'] = 'return 1/s'
    e['Lm'] = 1200.25
    e['B14_Nt3'] = [1201.0, 1202.0]
    e['digitalParams'] = [1300 + k for k in range(16)]
    e['algor'] = digital_algor(5000)
    e['X3'], e['X4'], e['X5'] = True, False, True
    e['M0'] = 1400.0
    e['edit'] = True
    e['Ts'] = 2e-6
    e['ownTs'] = True
    e['D1_7'] = [1500 + k for k in range(7)]
    e['A4A5'] = [1600.0, 1601.0]
    e['E'] = [1700 + k for k in range(9)]
    e['A9'] = 1800.0
    e['F'] = [1900 + k for k in range(9)]
    e['outer'] = True
    return e

def record(e, v, fline_text='1.2k', pair_count=None):
    out = i(e['type'])
    out += i(len(e['samples']))
    for f, m, p in e['samples']:
        out += d(f) + d(m) + d(p)
    out += b''.join(d(x) for x in e['row4'])
    out += i(e['built'])
    out += b''.join(d(x) for x in e['row6'])
    out += d(e['mode']) if v >= 42 else i(int(e['mode']))
    out += b''.join(d(x) for x in e['row8'])
    for k in range(4):
        out += b''.join(d(x) for x in e['poly'][k])
    for k in range(4, 12):
        out += b''.join(d(x) for x in e['poly'][k][1:])
    if v < 50:
        out += d(-1.0) + d(-2.0) + i(-3)
    out += b''.join(d(x) for x in e['J'])
    out += s(e['text'])
    out += i(e['I1'])
    out += d(e['fline']) if v >= 50 else s(fline_text)
    out += i(e['digital'])
    for td, fs, bits in e['triplets']:
        out += d(td) + d(fs) + i(bits)
    out += b''.join(d(x) for x in e['row18'])
    if v > 1:
        out += b''.join(d(e['poly'][k][0]) for k in range(4, 12))
    if v > 4:
        out += b''.join(d(x) for x in e['row20'])
    if v > 10:
        out += d(e['A7'])
    if v > 14:
        out += d(e['K4'])
    if v > 16:
        out += i(e['ff']) + b''.join(d(x) for x in e['row23'])
    if v > 18:
        pairs = e['pairs']
        out += i(len(pairs) if pair_count is None else pair_count)
        for a, c in pairs:
            out += d(a) + d(c)
    if v > 20:
        out += b''.join(d(x) for x in e['M4_8']) + e['trafunci0']
    if v > 22:
        out += i(e['tableLoaded']) + s(e['equation'])
    if v > 24:
        out += d(e['Lm'])
    if v > 25:
        out += b''.join(d(x) for x in e['B14_Nt3'])
    if v > 26:
        out += b''.join(d(x) for x in e['digitalParams']) + e['algor']
    if v > 40:
        out += b(e['X3']) + b(e['X4']) + b(e['X5']) + d(e['M0']) + b(e['edit']) + d(e['Ts']) + b(e['ownTs'])
    if v > 41:
        out += b''.join(d(x) for x in e['D1_7'])
    if v >= 50:
        out += b''.join(d(x) for x in e['A4A5']) + b''.join(d(x) for x in e['E'])
        out += d(e['A9']) + b''.join(d(x) for x in e['F']) + b(e['outer'])
    return out

# Which keys each version carries (the rest keep the new element's values).
GATED = [(1, ['poly4_11_s4']), (4, ['row20']), (10, ['A7']), (14, ['K4']), (16, ['ff', 'row23']),
         (18, ['pairs']), (20, ['M4_8', 'trafunci0']), (22, ['tableLoaded', 'equation']),
         (24, ['Lm']), (25, ['B14_Nt3']), (26, ['digitalParams', 'algor']),
         (40, ['X3', 'X4', 'X5', 'M0', 'edit', 'Ts', 'ownTs']), (41, ['D1_7'])]
LAST = ['A4A5', 'E', 'A9', 'F', 'outer']

def expected_after_reading(filled, v):
    e = default_element()
    for key in filled:
        if key in LAST and v < 50:
            continue
        gated = [g for g, keys in GATED if key in keys]
        if gated and v <= gated[0]:
            continue
        e[key] = filled[key]
    e['poly'] = [row[:] for row in filled['poly']]
    if v <= 1:
        for k in range(4, 12):
            e['poly'][k][0] = 0.0
    if v < 50 and 1080 <= e['type'] <= 1084:
        e['type'] -= 1000
    return e

VERSIONS = [1, 2, 4, 5, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 40, 41,
            42, 49, 50]

def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)

def main():
    default = record(default_element(), 50)
    write('default_v50.bin', default)
    print('default record:', len(default), 'bytes')
    filled = filled_element()
    for v in VERSIONS:
        write('filled_v%02d.bin' % v, record(filled, v))
        write('expect_v%02d.bin' % v, record(expected_after_reading(filled, v), 50))
    # A record announcing 20 pairs: all 20 are in the file, the element keeps the first 11.
    many = dict(filled)
    many['pairs'] = [(1000 + k, 2000 + k) for k in range(20)]
    write('pairs20_v50.bin', record(many, 50))
    write('pairs20_expect.bin', record(filled, 50))

if __name__ == '__main__':
    main()
