#!/usr/bin/env python3
"""Writes the design-file fixtures of this folder from the document layout, independently of the C++
reader and writer. The loop records inside come from the loop-record fixture script.

    python3 tests/data/document/make_tro_fixtures.py

It writes, for each format version on both sides of every gate of the document's own fields,
  tro_vNN.bin     a design file of that version (NN = m1 for the version -1 of an identifier of
                  unexpected length): distinct values in every field that version carries, a filled
                  outer record and a new inner record in that version's layout, no nested records;
  tro_vNN_expect.bin  the version-50 file a reader must save after loading it: whatever the old file
                  lacks keeps the value of a new document;
  tro_plant24_vNN.bin  a DC-DC double loop (type 2) of versions 49 and 50 whose outer plant has the old
                  closed-loop kind 24 and whose inner plant is the inductor-current buck (kind 40);
  tro_sensorref_*.bin  new-document designs of versions 1, -1 and 2 with a current or Hall sensor of
                  gain 0.25 over an inductor-current buck sensing 2.5 A (and the cases a reader must
                  leave alone), whose stored sensor reference is 0.7 (see SENSOR_REFERENCE_CASES).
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


docdat = _load('docdat_fixtures', os.path.join(DATA, 'loopdesign', 'make_docdat_fixtures.py'))


def d(x): return struct.pack('<d', x)
def i(x): return struct.pack('<i', x)
def rect(l, t, r, b): return i(l) + i(t) + i(r) + i(b)
def s(text):
    raw = text.encode('cp1252')
    assert len(raw) < 255
    return bytes([len(raw)]) + raw


IDENT_BODY = 'QVL...._IDENTIF_0839292484'
# Bottom of the report windows of a new headless document: a 768-pixel work area minus 2.
REPORT_BOTTOM = 766


def new_document():
    return {
        'active': 0, 'methodLoop': 0, 'type': 0, 'keyword': 'components', 'comments': '',
        'solutionRect': (0, 0, 400, 400), 'inShown': 0, 'inRect': (10, 105, 360, REPORT_BOTTOM),
        'outShown': 0, 'outRect': (360, 105, 710, REPORT_BOTTOM), 'get1': 1, 'get2': 1,
        'spare': (100, 100, 500, 400), 'phase': [0.0] * 19, 'done': 0, 'fresh': 1, 'repeat': 0,
        'results': [0.0] * 10, 'mosfet': '', 'diode': '', 'more': [0.0] * 3, 'third': '', 'ints': (1, 0),
        'wizard': 1.5, 'waveRect': (0, 0, 0, 0), 'waveShown': 0,
    }


def filled_document():
    return {
        'active': 0, 'methodLoop': 1, 'type': 1, 'keyword': 'kw', 'comments': 'note',
        'solutionRect': (1, 2, 3, 4), 'inShown': 1, 'inRect': (5, 6, 7, 8),
        'outShown': 1, 'outRect': (9, 10, 11, 12), 'get1': 0, 'get2': 0,
        'spare': (13, 14, 15, 16), 'phase': [360.0 * (k % 3) for k in range(19)], 'done': 1, 'fresh': 0,
        'repeat': 1, 'results': [0.5 + k for k in range(10)], 'mosfet': 'M1', 'diode': 'D2',
        'more': [7.25, 8.25, 9.25], 'third': 'C3', 'ints': (5, 6), 'wizard': 2.75,
        'waveRect': (17, 18, 19, 20), 'waveShown': 1,
    }


# Which document fields a version carries: (name, first version that has it).
GATES = [('solutionRect', 4), ('inShown', 5), ('inRect', 5), ('outShown', 5), ('outRect', 5),
         ('get1', 16), ('get2', 16), ('spare', 18), ('phase', 29), ('done', 31), ('fresh', 31),
         ('repeat', 33), ('results', 33), ('mosfet', 33), ('diode', 33), ('more', 33), ('third', 34),
         ('ints', 34), ('wizard', 39), ('waveRect', 42), ('waveShown', 50)]


def has(field, v):
    for name, first in GATES:
        if name == field:
            return v >= first
    return True


def document_bytes(doc, v, identifier, outer, inner):
    out = s(identifier) + i(doc['active']) + i(doc['methodLoop']) + i(doc['type'])
    out += s(doc['keyword']) + s(doc['comments'])
    if has('solutionRect', v): out += rect(*doc['solutionRect'])
    if has('inShown', v): out += i(doc['inShown']) + rect(*doc['inRect']) + i(doc['outShown']) + rect(*doc['outRect'])
    out += outer + inner + i(0)
    if has('get1', v): out += i(doc['get1']) + i(doc['get2'])
    if has('spare', v): out += rect(*doc['spare'])
    if has('phase', v): out += b''.join(d(x) for x in doc['phase'])
    if has('done', v): out += i(doc['done']) + i(doc['fresh'])
    if has('repeat', v):
        out += i(doc['repeat']) + b''.join(d(x) for x in doc['results']) + s(doc['mosfet']) + s(doc['diode'])
        out += b''.join(d(x) for x in doc['more'])
    if has('third', v): out += s(doc['third']) + i(doc['ints'][0]) + i(doc['ints'][1])
    if has('wizard', v): out += d(doc['wizard'])
    if has('waveRect', v): out += rect(*doc['waveRect'])
    if has('waveShown', v): out += bytes([doc['waveShown']])
    return out


def expected_document(v):
    new, filled = new_document(), filled_document()
    return {k: (filled[k] if has(k, v) else new[k]) for k in new}


# Both sides of every gate of the document's fields; 1 is the 26-character identifier, -1 one of
# unexpected length, read as version -1 by every record.
VERSIONS = [1, -1, 3, 4, 5, 15, 16, 17, 18, 28, 29, 30, 31, 32, 33, 34, 38, 39, 41, 42, 49, 50]


def identifier_of(v):
    if v == 1:
        return IDENT_BODY
    if v == -1:
        return IDENT_BODY + '_5'
    return IDENT_BODY + '_%02d' % v


def reset_record():
    """A loop record as a new document resets it: no reference step, and the modulator a plain gain of
    0.825 (kind 23; constant terms of the numerator and denominator rows)."""
    r = docdat.new_record()
    r['refStep'] = 0
    m = copy.deepcopy(r['modulator'])
    m['type'] = 23
    m['poly'][2][4] = 0.825
    m['poly'][3][4] = 1.0
    r['modulator'] = m
    return r


def main():
    new_doc = new_document()
    new_record = docdat.record(reset_record(), 50)
    with open(os.path.join(HERE, 'tro_new.bin'), 'wb') as f:
        f.write(document_bytes(new_doc, 50, IDENT_BODY + '_50', new_record, new_record))
    for v in VERSIONS:
        record_version = v
        filled = docdat.filled_at(record_version)
        outer = docdat.record(filled, record_version)
        inner = docdat.record(docdat.new_record(), record_version)
        name = 'm1' if v == -1 else '%02d' % v
        gate_v = v if v != -1 else 0
        with open(os.path.join(HERE, 'tro_v%s.bin' % name), 'wb') as f:
            f.write(document_bytes(filled_document(), gate_v, identifier_of(v), outer, inner))
        expect_outer = docdat.record(docdat.expected_after_reading(filled, record_version), 50)
        expect_inner = docdat.record(docdat.expected_after_reading(docdat.new_record(), record_version), 50)
        with open(os.path.join(HERE, 'tro_v%s_expect.bin' % name), 'wb') as f:
            f.write(document_bytes(expected_document(gate_v), 50, IDENT_BODY + '_50', expect_outer, expect_inner))
    for v in (49, 50):
        doc = filled_document()
        doc['type'] = 2
        outer_record = docdat.filled_at(v)
        outer_record['plant'] = docdat.element_of_type(24)
        inner_record = docdat.new_record()
        inner_record['plant'] = docdat.element_of_type(40)
        with open(os.path.join(HERE, 'tro_plant24_v%02d.bin' % v), 'wb') as f:
            f.write(document_bytes(doc, v, identifier_of(v), docdat.record(outer_record, v),
                                   docdat.record(inner_record, v)))
    for name, v, design, sensor_type, plant_type in SENSOR_REFERENCE_CASES:
        doc = new_document()
        doc['type'] = design
        outer_record = docdat.new_record()
        outer_record['plant'] = current_buck(plant_type)
        outer_record['sensor'] = current_sensor(sensor_type)
        with open(os.path.join(HERE, 'tro_sensorref_%s.bin' % name), 'wb') as f:
            f.write(document_bytes(doc, v, identifier_of(v), docdat.record(outer_record, v),
                                   docdat.record(docdat.new_record(), v)))


# The first files kept no reference for a current sensor; a reader computes it as the sensed current
# times the sensor's gain. Cases: (name, version, design type, sensor kind, plant kind).
SENSOR_REFERENCE_CASES = [
    ('v01_current', 1, 1, 20, 6),    # current sensor on the inductor-current buck: fixed
    ('v01_hall', 1, 1, 21, 6),       # Hall effect sensor: fixed
    ('m1_current', -1, 1, 20, 6),    # an identifier of unexpected length reads as below 2: fixed
    ('v02_current', 2, 1, 20, 6),    # from version 2 on the file's reference stands
    ('v01_divider', 1, 1, 2, 6),     # not a current sensor: stands
    ('v01_voltage', 1, 1, 20, 3),    # a plant regulating the output voltage: stands
    ('v01_double', 1, 2, 20, 6),     # not a single loop: stands
]
# Inputs of the inductor-current buck (row 4: Vin RL L Rc C Vo R ... Po; row 6: ... Fsw at 5, IL at 7)
# and of the sensor: the sensed current is the average inductor current IL.
SENSED_IL = 2.5
SENSOR_GAIN = 0.25
FILE_REFERENCE = 0.7
# 2.5 A through 0.25 V/A: 0.625 V, exact in binary.
FIXED_REFERENCE = SENSED_IL * SENSOR_GAIN


def current_buck(type_id):
    e = docdat.element_of_type(type_id)
    e['row4'] = [60.0, 1e-9, 15e-6, 1e-9, 47e-6, 0.0, 6.5, 0.0, 0.0, 0.0, 0.0, 104.0, 0.0, 0.0]
    e['row6'] = [0.0, 0.0, 0.0, 0.0, 0.0, 160000.0, 0.0, SENSED_IL]
    return e


def current_sensor(type_id):
    e = docdat.element_of_type(type_id)
    e['poly'][2][4] = SENSOR_GAIN
    e['poly'][3][4] = 1.0
    e['row6'] = [0.0, FILE_REFERENCE, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]
    return e


if __name__ == '__main__':
    main()
