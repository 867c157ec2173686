#!/usr/bin/env python3
"""Writes the graph archive fixtures of this folder field by field from the record layout, with
nothing of the library's code: little-endian int32 and u32, IEEE doubles, strings with a one-byte
length (all texts here are shorter than 255 characters).

    python3 tests/data/orvand/make_graph_fixtures.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Record:
    def __init__(self):
        self.b = bytearray()

    def i32(self, *vs):
        for v in vs:
            self.b += struct.pack('<i', v)

    def u32(self, *vs):
        for v in vs:
            self.b += struct.pack('<I', v)

    def f64(self, *vs):
        for v in vs:
            self.b += struct.pack('<d', v)

    def text(self, s):
        data = s.encode('cp1252')
        assert len(data) < 255
        self.b += bytes([len(data)]) + data

    def axis(self, title, log, mn, mx, major, minor, size, auto, margins, min_size, extent):
        self.text(title)
        self.i32(log, mn, mx, major, minor, size, auto, margins, min_size, extent)

    def series(self, name, points, logs, attribs, avail_x, avail_y, bounds, log_bounds, colour, plot_type,
               lightness, shade_mode, shade_colour):
        self.text(name)
        self.i32(len(points))
        for x, y in points:
            self.f64(x, y)
        for lx, ly in logs:
            self.f64(lx, ly)
        for c, f in attribs:
            self.i32(c, f)
        self.i32(avail_x, avail_y)
        self.f64(*bounds)
        self.f64(*log_bounds)
        self.u32(colour)
        self.i32(plot_type, lightness, shade_mode)
        self.u32(shade_colour)

    def settings(self, colours, x_scale, y_scale, margins, print_margins, paint, min_client, enable, client,
                 print_layout, printing, lightness, switches):
        self.u32(*colours)
        self.f64(*x_scale)
        self.f64(*y_scale)  # minimum, maximum, major step, minor step
        self.i32(*margins)
        self.i32(*print_margins)
        self.i32(paint)
        self.i32(*min_client)
        self.i32(enable)
        self.i32(*client)
        self.i32(*print_layout)
        self.i32(printing, lightness)
        self.i32(*switches)


def small_graph():
    """A version-1 graph with two series (one without points), one entry in each marker table and
    one element in each decoration list."""
    r = Record()
    r.text('kestro120703_00001')
    r.text('Bode')
    r.i32(2)
    r.series('Gvd', [(10.0, -20.0), (1000.0, 6.0)], [(1.0, 0.0), (3.0, 0.7781512503836436)], [(0, 1), (2, 3)],
             0, 1, (1000.0, 10.0, 6.0, -20.0), (4.0, 1.0, 1.0, 0.0), 0x0000FF, 21, 0, 0, 0xF0F0F0)
    r.series('', [], [], [], 2, 2, (0.0, 0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 0.0), 0xFF0000, 20, -10, 1, 0x00FF00)
    r.i32(1)                        # vertical lines
    r.f64(1000.0)
    r.text('fc')
    r.i32(1)                        # general vertical lines
    r.f64(2000.0)
    r.i32(1200, 1)
    r.u32(0x00FF00)
    r.text('fs')
    r.i32(1)                        # horizontal lines
    r.f64(-3.0)
    r.text('-3 dB')
    r.i32(1)                        # point markers
    r.f64(5.0, 6.0)
    r.i32(1)
    r.u32(0x123456)
    r.settings((0xE0E0E0, 0xFFFFFF, 0x000000, 0x3C3C3C, 0xC8C8C8, 0x000000), (1.0, 4.0, 1.0, 0.2),
               (-40.0, 20.0, 10.0, 5.0), (35, 45, 55, 5), (80, 60), 1, (300, 200), 1, (640, 480),
               (1, 2, 3, 4, 5, 6), 0, 0, (1, 1, 1, 1, 0, 1, 1, 1, 1))
    r.axis('Hz', 1, 0, 100, 10, 2, 300, 1, 60, 300, 640)
    r.axis('dB', 0, 0, 100, 10, 2, 300, 1, 80, 200, 480)
    r.i32(1)                        # bands: value, orientation, side, colour, spare
    r.f64(0.5)
    r.i32(1, 0)
    r.u32(0xB4F2FF)
    r.i32(0)
    r.i32(1)                        # marker lines
    r.f64(100.0)
    r.i32(1)
    r.u32(0xFF0000)
    r.i32(2, 1)
    r.text('fc')
    r.i32(11)
    r.u32(0xF0FFF0)
    r.i32(1)                        # marked points
    r.f64(1.5, 2.5)
    r.u32(0x0000FF)
    r.i32(2)
    r.i32(1)                        # rectangles: y1, y2, x1, x2, logical corners, fill, border
    r.f64(-10.0, 0.0, 1.0, 2.0)
    r.i32(10, 20, 30, 40)
    r.u32(0xFFFFFF, 0x000000)
    return bytes(r.b)


def old_graph():
    """The older layout: no marker, the title first, no rectangle list at the end."""
    r = Record()
    r.text('Old')
    r.i32(0, 0, 0, 0, 0)            # series, vertical, general vertical, horizontal lines, point markers
    r.settings((0xFFFFFF, 0xFFFFFF, 0, 0x3C3C3C, 0xC8C8C8, 0), (0.0, 100.0, 20.0, 2.0), (0.0, 100.0, 20.0, 2.0),
               (35, 45, 55, 5), (80, 60), 0, (300, 200), 0, (0, 0), (0, 0, 0, 0, 0, 0), 0, 0, (1,) * 9)
    r.axis('', 0, 0, 100, 10, 2, 300, 0, 20, 100, 100)
    r.axis('', 0, 0, 100, 10, 2, 300, 0, 20, 100, 100)
    r.i32(0, 0, 0)                  # bands, marker lines, marked points
    return bytes(r.b)


if __name__ == '__main__':
    for name, data in (('graph-v1-small.bin', small_graph()), ('graph-no-marker.bin', old_graph())):
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)
        print(name, len(data))
