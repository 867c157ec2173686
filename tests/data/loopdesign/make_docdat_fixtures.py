#!/usr/bin/env python3
"""Writes the loop-record fixtures of this folder from the record layout, independently of the C++
reader and writer. Element records come from the element fixture script, graph records are written
with the graph fixture script's record builder; every other embedded record is written here from
its own layout.

    python3 tests/data/loopdesign/make_docdat_fixtures.py

It writes
  default_v50.bin      a new loop record, written at format version 50;
  filled_vNN.bin       a record of format version NN holding distinct values in every item that
                       version carries (embedded records in that version's layout), and
  expect_vNN.bin       the version-50 record of what a reader must make of it: whatever the old
                       record lacks keeps the value of a new record. The versions sit on both sides
                       of every gate of the layout;
  vars25_v50.bin       a version-50 record announcing 25 source-code variables (all in the file),
  vars25_expect.bin    and what a reader keeps of it: the first 22;
  vars_negative_v50.bin  a record whose variable count is -1;
  plant24_vNN.bin      records of versions 49 and 50 whose plant has type id 24;
and the fuzz seeds ../fuzz/fuzz_loopdesign_ddlst/list_vNN (a version byte and a list of one record).
"""
import copy
import importlib.util
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)


def _load(name, path):
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


element = _load('element_fixtures', os.path.join(DATA, 'core', 'element', 'make_fixtures.py'))
graph = _load('graph_fixtures', os.path.join(DATA, 'orvand', 'make_graph_fixtures.py'))


def d(x): return struct.pack('<d', x)
def i(x): return struct.pack('<i', x)
def s(text):
    raw = text.encode('cp1252')
    assert len(raw) < 255
    return bytes([len(raw)]) + raw


TAG = 'CONTROL_PROG_ID_QVL.....'
VERSION_TEXT = '01.01.01'
NO_VALUE = -51235.895

# ---- embedded records ---------------------------------------------------------------------------

def element_bytes(e, v):
    # Pre-50 element records carry the line frequency as text.
    return element.record(e, v, fline_text='%g' % e['fline'])


def element_of_type(type_id, base=None):
    e = element.default_element() if base is None else copy.deepcopy(base)
    e['type'] = type_id
    return e


def graph_bytes(title):
    """A graph as constructed, with only its title set: marker, title, no series or markers,
    default colours, scale, margins and axes, four empty decoration lists."""
    r = graph.Record()
    r.text('kestro120703_00001')
    r.text(title)
    r.i32(0, 0, 0, 0, 0)
    r.settings((0xFFFFFF, 0xFFFFFF, 0, 0x3C3C3C, 0xC8C8C8, 0), (0.0, 100.0, 20.0, 2.0),
               (0.0, 100.0, 20.0, 2.0), (35, 45, 55, 5), (80, 60), 0, (300, 200), 0, (0, 0),
               (0, 0, 0, 0, 0, 0), 0, 0, (1,) * 9)
    r.axis('', 0, 0, 100, 10, 2, 300, 0, 20, 100, 100)
    r.axis('', 0, 0, 100, 10, 2, 300, 0, 20, 100, 100)
    r.i32(0, 0, 0, 0)
    return bytes(r.b)


def matrix_bytes(rows):
    """int32 rows, int32 columns, doubles row by row."""
    if not rows:
        return i(0) + i(0)
    return i(len(rows)) + i(len(rows[0])) + b''.join(d(x) for row in rows for x in row)


def funmer_list_bytes(curves):
    """int32 count; per curve: path, comment, int32 type, u32 colour, int32 n, n (f, m, p)."""
    out = i(len(curves))
    for path, comment, kind, colour, points in curves:
        out += s(path) + s(comment) + i(kind) + struct.pack('<I', colour) + i(len(points))
        out += b''.join(d(f) + d(m) + d(p) for f, m, p in points)
    return out


# The design point: member values in member order 1..11; stored fmin, fmax, fc, PhM, shading
# frequency, gain margin, attenuation, K-method fc, PhM and K, loop gain at twice the line frequency.
DAT_NEW = [10000.0, 60.0, NO_VALUE, NO_VALUE, 0.0, 1.0, 999000.0, 0.0, 1000.0, -20.0, 4.0]
DAT_ORDER = [6, 7, 1, 2, 8, 3, 4, 9, 10, 11, 5]


def dat_bytes(members):
    return b''.join(d(members[k - 1]) for k in DAT_ORDER)


# The components: type, loop kind, 13 doubles, no-solution flag, Vcc (version 3 and later).
CCC_NEW = {'type': 0, 'loop': 0, 'values': [0.0] * 13, 'nosolution': 1, 'vcc': 0.0}


def ccc_bytes(c, v):
    out = i(c['type']) + i(c['loop']) + b''.join(d(x) for x in c['values']) + i(c['nosolution'])
    if v >= 3:
        out += d(c['vcc'])
    return out


# The s-domain function set: 14 functions (b0..b3, a0..a3), five feedback-impedance coefficients,
# plant type, mode, 16 circuit values and 6 reserved doubles, modulator gain at s = 0.
def trafunci_new():
    return {'funcs': [[0.0] * 4 + [1.0] + [0.0] * 3 for _ in range(14)], 'z': [0.0] * 5,
            'type': 0, 'mode': 0, 'values': [0.0] * 22, 'fm0': 0.0}


def trafunci_bytes(t, v):
    out = b''.join(d(x) for f in t['funcs'][:11] for x in f) + b''.join(d(x) for x in t['z'])
    if v >= 35:
        out += i(t['type']) + i(t['mode']) + b''.join(d(x) for x in t['values'])
        out += b''.join(d(x) for f in t['funcs'][11:] for x in f)
    if v >= 36:
        out += d(t['fm0'])
    return out


def trafunci_read(t, v):
    """What a reader of version v keeps of t, read into a new set."""
    r = trafunci_new()
    r['funcs'][:11] = copy.deepcopy(t['funcs'][:11])
    r['z'] = list(t['z'])
    if v >= 35:
        r['type'], r['mode'], r['values'] = t['type'], t['mode'], list(t['values'])
        r['funcs'][11:] = copy.deepcopy(t['funcs'][11:])
    if v >= 36:
        r['fm0'] = t['fm0']
    return r


# The losses: 43 doubles in file order, in four blocks read above versions -, 31, 36 and 37.
# Every value is 0 in a new record but the efficiency (the 20th), 100 %.
LOSSES_NEW = [0.0] * 19 + [100.0] + [0.0] * 23
LOSSES_BLOCKS = [(0, 26, 0), (26, 29, 31), (29, 41, 36), (41, 43, 37)]


def losses_bytes(values, v):
    return b''.join(d(values[k]) for a, b_, above in LOSSES_BLOCKS if v > above for k in range(a, b_))


def losses_read(values, v):
    r = list(LOSSES_NEW)
    for a, b_, above in LOSSES_BLOCKS:
        if v > above:
            r[a:b_] = values[a:b_]
    return r


# ---- the loop record ------------------------------------------------------------------------------

def new_record():
    el = element.default_element()
    return {
        'showG': 0, 'showK': 0, 'showM': 0,
        # R(s), digital compensator, K(s)·R(s), A(s), T(s), digital control to output, CL(s),
        # digital reference to output.
        'loopShow': [0] * 8,
        'plantGroup': [2.0, 6.0, 5.0, 0.1, 3.0, 1.0],
        'sensorGroup': [2.0, 2.0, 5.0, 1.0, 3.0, 1.0, 0.02, 0.00625],
        'modGroup': [0.0] * 6,
        'texts': ['', '', ''],
        'pane': [0] * 5,
        'results': [0.0] * 4,  # K factor, PI gain, phase-crossover frequency, gain margin
        'bodeN': 300, 'nyqN': 600, 'nyqScale': 8.0, 'cursor': [1, 1],
        'method': 0, 'kplus': 4.0, 'manual': [1500.0, 2500.0, 70000.0, 70000.0, 2000.0],
        'methodBox': 0, 'savedManual': [0.0] * 5, 'noSolution': 0,
        'vinStep': 0, 'ioStep': 0, 'refStep': 1, 'ramp': 0,
        'calculated': 0, 'loopKind': 0, 'pairs': [1e-7, 0.0009] * 4, 'limitCycle': 0.0,
        'A': el, 'plant': el, 'sensor': el, 'modulator': el, 'compensator': el,
        'dat': list(DAT_NEW), 'ccc': copy.deepcopy(CCC_NEW),
        'graphs': [''] * 9,
        # responses: input-voltage step, output-current step, reference step, reference ramp
        'responses': [[], [], [], []],
        # shapes: reference step, input-voltage step, output-current step
        'shapes': [[], [], []],
        'merged': [],
        'pfc': [0.0] * 17,
        'multiplier': el,
        'shown': 0.8, 'N': 257, 'dt': 10.101, 'showParams': 1,
        'mode': 0, 'bandwidth': 0.0, 'trafunci': trafunci_new(),
        'addShow': [0] * 14, 'addShowEarly': None,
        'srcSel': 0, 'srcText': '', 'srcPairs': [('return 0.0', 0.0)] * 22, 'srcCount': None,
        'plant2': el, 'currentSensor': el, 'pcmcModulator': el,
        'pcmcSet': element.EMPTY_TRAFUNCI0,
        'pcmc': [0.0] * 26,
        'losses': list(LOSSES_NEW),
        'digital': 0,
    }


# The 26 peak-current-mode values are stored in their own order (1-based record positions).
PCMC_FILE_ORDER = list(range(1, 10)) + [18, 19, 20] + list(range(10, 17)) + [17] + list(range(21, 27))
assert sorted(PCMC_FILE_ORDER) == list(range(1, 27))


def record(r, v, tag=TAG):
    out = s(tag) + s(VERSION_TEXT)
    ls = r['loopShow']
    out += b''.join(i(x) for x in (r['showG'], r['showK'], r['showM'], ls[0], ls[2], ls[3], ls[4], ls[6],
                                    ls[1], ls[5], ls[7]))
    out += b''.join(d(x) for x in r['plantGroup'])
    out += b''.join(d(x) for x in r['sensorGroup'][:6])
    out += b''.join(d(x) for x in r['modGroup'])
    out += b''.join(s(t) for t in r['texts'])
    out += b''.join(i(x) for x in r['pane'])
    out += b''.join(d(x) for x in r['sensorGroup'][6:])
    out += b''.join(d(x) for x in r['results'])
    out += i(r['bodeN']) + i(r['nyqN']) + d(r['nyqScale']) + i(r['cursor'][0]) + i(r['cursor'][1])
    if v < 50:
        out += i(-7001)  # discarded
    out += i(r['method']) + d(r['kplus']) + b''.join(d(x) for x in r['manual']) + i(r['methodBox'])
    if v < 50:
        out += i(-7002)  # discarded
    out += b''.join(d(x) for x in r['savedManual']) + i(r['noSolution'])
    out += i(r['vinStep']) + i(r['ioStep']) + i(r['refStep']) + i(r['ramp'])
    out += i(r['calculated']) + i(r['loopKind'])
    out += b''.join(d(x) for x in r['pairs']) + d(r['limitCycle'])
    out += element_bytes(r['A'], v) + element_bytes(r['plant'], v)
    out += element_bytes(r['sensor'], v) + element_bytes(r['modulator'], v)
    out += element_bytes(r['compensator'], v)
    if v < 50:
        out += b''.join(d(-7100.0 - k) for k in range(21))  # 168 discarded bytes
    out += dat_bytes(r['dat']) + ccc_bytes(r['ccc'], v)
    out += b''.join(graph_bytes(r['graphs'][k]) for k in (0, 1, 2, 3))
    out += b''.join(matrix_bytes(m) for m in r['responses'])
    out += funmer_list_bytes(r['merged'])
    if v >= 5:
        out += b''.join(d(x) for x in r['pfc'])
        out += element_bytes(r['multiplier'], v)
        out += b''.join(graph_bytes(r['graphs'][k]) for k in (4, 7, 8))
    if v >= 6:
        out += d(r['shown']) + i(r['N']) + d(r['dt']) + i(r['showParams'])
    if v >= 7:
        out += b''.join(matrix_bytes(m) for m in r['shapes'])
    if v >= 9:
        out += i(r['mode'])
    if v >= 10:
        out += d(r['bandwidth'])
    if v >= 12:
        out += trafunci_bytes(r['trafunci'], v)
    if v >= 13:
        early = r['addShowEarly'] if r['addShowEarly'] is not None else r['addShow']
        out += b''.join(i(x) for x in early[:9])
    if v >= 20:
        pairs = r['srcPairs']
        count = len(pairs) if r['srcCount'] is None else r['srcCount']
        out += i(r['srcSel']) + i(count) + s(r['srcText'])
        out += b''.join(s(t) + d(x) for t, x in pairs)
    if v >= 22:
        out += element_bytes(r['plant2'], v) + element_bytes(r['currentSensor'], v)
        out += element_bytes(r['pcmcModulator'], v) + r['pcmcSet']
        out += b''.join(d(r['pcmc'][k - 1]) for k in PCMC_FILE_ORDER)
    if v >= 24:
        out += graph_bytes(r['graphs'][6]) + graph_bytes(r['graphs'][5])
    if v >= 28:
        a = r['addShow']
        out += b''.join(i(x) for x in a[:9]) + i(a[13])
    if v >= 30:
        out += losses_bytes(r['losses'], v)
    if v >= 35:
        out += i(r['addShow'][10])
    if v >= 41:
        out += i(r['digital'])
    if v >= 42:
        out += i(r['addShow'][9])
    if v == 42:
        out += i(-7003)  # discarded
    if v >= 50:
        out += i(r['addShow'][11]) + i(r['addShow'][12])
    return out


# ---- a record with a distinct value in every item -------------------------------------------------

def filled_record():
    r = new_record()
    r['showG'], r['showK'], r['showM'] = 11, 12, 13
    r['loopShow'] = [21, 22, 23, 24, 25, 26, 27, 28]
    r['plantGroup'] = [31.5 + k for k in range(6)]
    r['sensorGroup'] = [41.5 + k for k in range(8)]
    r['modGroup'] = [51.5 + k for k in range(6)]
    r['texts'] = ['RESULTS text', 'input text', 'map status']
    r['pane'] = [61, 62, 63, 64, 65]
    r['results'] = [71.5, 72.5, 73.5, 74.5]
    r['bodeN'], r['nyqN'], r['nyqScale'], r['cursor'] = 301, 601, 8.5, [81, 82]
    r['method'], r['kplus'] = 2, 4.5
    r['manual'] = [1501.0, 2501.0, 70001.0, 70002.0, 2001.0]
    r['methodBox'] = 1
    r['savedManual'] = [91.5 + k for k in range(5)]
    r['noSolution'] = 1
    r['vinStep'], r['ioStep'], r['refStep'], r['ramp'] = 101, 102, 103, 104
    r['calculated'], r['loopKind'] = 1, 2
    r['pairs'] = [111.5 + k for k in range(8)]
    r['limitCycle'] = 0.125
    base = element.filled_element()
    base['type'] = 4
    r['A'] = element_of_type(51)
    r['plant'] = element_of_type(3)
    r['sensor'] = element_of_type(18)
    r['modulator'] = element_of_type(23)
    r['compensator'] = element_of_type(4, base)
    r['dat'] = [121.5 + k for k in range(11)]
    r['ccc'] = {'type': 17, 'loop': 1, 'values': [131.5 + k for k in range(13)], 'nosolution': 0,
                'vcc': 12.0}
    r['graphs'] = ['graph %d' % k for k in range(9)]
    r['responses'] = [[[0.0, 141.0], [1e-6, 142.0]], [[0.0, 143.0]], [[0.0, 144.0], [1e-6, 145.0]],
                      [[0.0, 146.0, 147.0]]]
    r['shapes'] = [[[0.0, 151.0]], [[0.0, 152.0], [1.0, 153.0]], [[0.0, 154.0]]]
    r['merged'] = [('C:\\meas\\loop.txt', 'bench', 3, 0x00FF00, [(10.0, -1.5, 20.0), (100.0, -2.5, 30.0)])]
    r['pfc'] = [161.5 + k for k in range(17)]
    r['multiplier'] = element_of_type(61)
    r['shown'], r['N'], r['dt'], r['showParams'] = 0.75, 513, 2e-6, 0
    r['mode'], r['bandwidth'] = 1, 250000.0
    t = trafunci_new()
    t['funcs'] = [[1000.0 + 10 * k + c for c in range(8)] for k in range(14)]
    t['z'] = [1200.5 + k for k in range(5)]
    t['type'], t['mode'] = 5, 1
    t['values'] = [1300.5 + k for k in range(22)]
    t['fm0'] = 0.4
    r['trafunci'] = t
    r['addShow'] = [171 + k for k in range(14)]
    r['srcSel'], r['srcText'] = 3, 'model text'
    r['srcPairs'] = [('return a*%d' % k, 181.5 + k) for k in range(22)]
    r['plant2'] = element_of_type(5)
    r['currentSensor'] = element_of_type(20)
    r['pcmcModulator'] = element_of_type(73)
    r['pcmcSet'] = element.trafunci0(3000)
    r['pcmc'] = [191.5 + k for k in range(26)]
    r['losses'] = [201.5 + k for k in range(43)]
    r['digital'] = 1
    return r


def filled_at(v):
    """The filled record as a version-v writer would have written it: the additional-function flags
    of the earlier copy differ from the later one, which is the one that stays."""
    r = filled_record()
    if v >= 28:
        r['addShowEarly'] = [x + 1000 for x in r['addShow']]
    return r


# Keys each gate brings (a reader of an older version keeps the new record's values for them).
GATES = [
    (5, ['pfc', 'multiplier', 'graph4', 'graph7', 'graph8']),
    (6, ['shown', 'N', 'dt', 'showParams']),
    (7, ['shapes']),
    (9, ['mode']),
    (10, ['bandwidth']),
    (12, ['trafunci']),
    (20, ['srcSel', 'srcText', 'srcPairs']),
    (22, ['plant2', 'currentSensor', 'pcmcModulator', 'pcmcSet', 'pcmc']),
    (24, ['graph5', 'graph6']),
    (30, ['losses']),
    (41, ['digital']),
]
# Additional-function flags by position: which version first carries each.
ADD_SHOW_FROM = [13] * 9 + [42, 35, 50, 50, 28]
ELEMENTS = ['A', 'plant', 'sensor', 'modulator', 'compensator', 'multiplier', 'plant2',
            'currentSensor', 'pcmcModulator']


def expected_after_reading(filled, v):
    e = new_record()
    absent = {key for gate, keys in GATES if v < gate for key in keys}
    for key, value in filled.items():
        if key in absent or key in ('graphs', 'addShow', 'addShowEarly'):
            continue
        e[key] = copy.deepcopy(value)
    for k in range(9):
        if 'graph%d' % k not in absent:
            e['graphs'][k] = filled['graphs'][k]
    for k in range(14):
        if v >= ADD_SHOW_FROM[k]:
            # Below 28 the only copy of flags 1-9 is the early one.
            early = filled['addShowEarly'] if filled['addShowEarly'] is not None else filled['addShow']
            e['addShow'][k] = filled['addShow'][k] if v >= 28 or k >= 9 else early[k]
    for key in ELEMENTS:
        if key not in absent:
            e[key] = element.expected_after_reading(filled[key], v)
    if v < 3:
        e['ccc']['vcc'] = CCC_NEW['vcc']
    if 'trafunci' not in absent:
        e['trafunci'] = trafunci_read(filled['trafunci'], v)
    if 'losses' not in absent:
        e['losses'] = losses_read(filled['losses'], v)
    return e


# Both sides of every gate of the loop record (the embedded records' own gates are theirs to pin).
VERSIONS = [4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20, 21, 22, 23, 24, 27, 28, 29, 30, 34, 35, 40, 41,
            42, 43, 49, 50]


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def main():
    default = record(new_record(), 50)
    write('default_v50.bin', default)
    print('default record:', len(default), 'bytes')
    for v in VERSIONS:
        filled = filled_at(v)
        write('filled_v%02d.bin' % v, record(filled, v))
        write('expect_v%02d.bin' % v, record(expected_after_reading(filled, v), 50))
    # 25 variables in the file: all are read, the first 22 are kept.
    many = filled_record()
    many['srcPairs'] = [('return a*%d' % k, 181.5 + k) for k in range(25)]
    write('vars25_v50.bin', record(many, 50))
    write('vars25_expect.bin', record(filled_record(), 50))
    negative = filled_record()
    negative['srcCount'] = -1
    write('vars_negative_v50.bin', record(negative, 50))
    # Fuzz seeds: a version byte (its value modulo 50, plus 1) and a list of one record.
    seeds = os.path.join(DATA, 'fuzz', 'fuzz_loopdesign_ddlst')
    os.makedirs(seeds, exist_ok=True)
    for v in (50, 21):
        with open(os.path.join(seeds, 'list_v%02d' % v), 'wb') as f:
            f.write(bytes([v - 1]) + i(1) + record(filled_at(v), v))
    # A plant of type 24 in a version-49 and a version-50 document.
    for v in (49, 50):
        r = filled_at(v)
        r['plant'] = element_of_type(24)
        write('plant24_v%02d.bin' % v, record(r, v))


if __name__ == '__main__':
    main()
