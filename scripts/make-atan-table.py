#!/usr/bin/env python3
"""Prints the table of core/PhaseAngle.cpp: for c = i/256, i = 0..256, atan(c) as the double
nearest to it plus the double nearest to what is left, then the Taylor coefficients 1 to 6 of atan
at c, all computed with 60 significant digits."""
import mpmath

mpmath.mp.dps = 60
STEPS = 256


def split(value):
    hi = float(value)
    return hi, float(value - mpmath.mpf(hi))


def main():
    print(f"constexpr int kSteps = {STEPS};")
    print("constexpr double kTable[kSteps + 1][8] = {")
    for i in range(STEPS + 1):
        coefficients = mpmath.taylor(mpmath.atan, mpmath.mpf(i) / STEPS, 6)
        row = list(split(coefficients[0])) + [float(a) for a in coefficients[1:]]
        print("    {" + ", ".join(repr(v) for v in row) + "},")
    print("};")
    for name, value in (("kPi", mpmath.pi), ("kHalfPi", mpmath.pi / 2)):
        hi, lo = split(value)
        print(f"constexpr double {name}Hi = {hi!r}, {name}Lo = {lo!r};")


if __name__ == "__main__":
    main()
