#!/usr/bin/env python3
"""Reference scales and tick texts for the axis-rounding table of tests/libs/orvand/ScaleTest.cpp.

The rounding (grid fit from 0, finer try, lower snap, halving, trims, minor step) is worked here in
exact rational arithmetic, so the results are what the rules give without any floating rounding:
the scales a person computes by hand. On a logarithmic axis the major step is then made a whole
number of decades and the ends whole exponents. Tick values are min + i*step (inner ones more than
a hundredth of a step below the maximum), printed with "%3g" (Y) and in engineering form (X).
Not run by the build: run it by hand and copy the printed rows into the test.
"""
from fractions import Fraction as F
import math


def pow10(e):
    return F(10) ** e if e >= 0 else F(1, 10 ** -e)


def trunc_log10(r):
    # trunc(log10(r)) for a positive rational r, exactly.
    e = 0
    if r >= 1:
        while pow10(e + 1) <= r:
            e += 1
        return e
    while pow10(e - 1) >= r:
        e -= 1
    # log10(r) lies in (e - 1, e]; truncated toward zero that is e.
    return e


def grid_fit(a, b, s):
    if b > 0:
        k = 1
        while not (k * s > b + s / 20):
            k += 1
        hi = k * s
    else:
        t = s + b + s / 20
        if t >= 0:
            hi = F(0)
        else:
            k = 1
            while not (-k * s <= t):
                k += 1
            hi = -k * s
    m = 1
    while hi - m * s >= a - s / 20:
        m += 1
    return hi, hi - m * s


def variant_a(a, b, log=False):
    a, b = F(repr(a)), F(repr(b))  # the decimal values as written, not their binary neighbours
    if a == b:
        a = F(-1) if a == 0 else F(0)
    if a > b:
        a, b = b, a
    r = b - a
    s = pow10(trunc_log10(r))
    hi, lo = grid_fit(a, b, s)
    if r / (hi - lo) < F(1, 2) or (hi - lo) / s < 3:
        fs = s / 10
        h2, l2 = grid_fit(a, b, fs)
        if (h2 - l2) / fs < 14:
            hi, lo, s = h2, l2, fs
    if a >= lo + s:
        lo += s
    n = (hi - lo) / s
    if r / (hi - lo) < F(4, 5) or n < 4:
        s /= 2
        n *= 2
    for _ in range(4):
        if hi - s >= b:
            hi -= s
    for _ in range(4):
        if lo + s <= a:
            lo += s
    if log:
        s = F(1) if s < 1 else F(math.floor(s))
        lo = F(math.floor(lo))
        hi = lo + max(1, math.ceil((hi - lo) / s)) * s
        n = (hi - lo) / s
    minor = s / 2 if n > 6 else s / 5
    return lo, hi, s, minor


def ticks(lo, hi, s):
    out = [lo]
    i = 1
    while lo + i * s < hi - s / 100:
        out.append(lo + i * s)
        i += 1
    out.append(hi)
    return out


def electro(v):
    v = float(v)
    if v == 0:
        return "0"
    rows = [(1e-9, 1e12, " p"), (1e-6, 1e9, " n"), (1e-3, 1e6, " u"), (1, 1e3, " m"),
            (1e3, 1, ""), (1e6, 1e-3, " k"), (1e9, 1e-6, " M")]
    printed = float("%.5e" % v)
    for bound, factor, suffix in rows:
        if (printed < bound) if printed > 0 else (printed > -bound):
            return "%g" % (v * factor) + suffix
    return "%g" % (v * 1e-9) + " G"


def plain(v, s):
    return "0" if abs(s) * F(1, 100000) > abs(v) else "%3g" % float(v)


def log_bounds(lo, hi):
    # Decade bounds of data lo..hi: the minimum rounded down, the maximum truncated plus one.
    return math.floor(math.log10(lo)), math.trunc(math.log10(hi)) + 1


CASES = [
    ("+-0.25 A ripple", -0.25, 0.25, False),
    ("0 .. 0.09", 0, 0.09, False),
    ("0 .. 0.9", 0, 0.9, False),
    ("0 .. 0.3", 0, 0.3, False),
    ("0 .. 20 us", 0, 20e-6, False),
    ("0 .. 1", 0, 1, False),
    ("sweep 0.5 Hz .. 1 MHz", *log_bounds(0.5, 1e6), True),
    ("impedance 7 mOhm .. 159 Ohm", *log_bounds(7e-3, 159), True),
    ("0.002 .. 0.005", *log_bounds(0.002, 0.005), True),
    ("two decades", 1, 3, True),
    ("four decades", 1, 5, True),
    ("one decade", 0, 1, True),
]

if __name__ == "__main__":
    for name, a, b, log in CASES:
        lo, hi, s, minor = variant_a(a, b, log)
        t = ticks(lo, hi, s)
        print(name, a, b, "log" if log else "lin")
        print("   scale %r %r %r %r" % (float(lo), float(hi), float(s), float(minor)))
        if not log:
            print("   Y", [plain(v, s) for v in t])
            print("   X", [electro(v) for v in t])
