#!/usr/bin/env python3
"""Reference data of the PFC dialog's inner small map, computed apart from the program.

The loop without compensator of the inner (current) loop of a boost PFC stage with a resistive
load, at the top of the line cycle, through a Hall-effect sensor with one pole and a constant
modulator gain; the map holds, at 50 log-spaced frequencies, the unwrapped phase, the magnitude
and the phase-margin band a Type 2 compensator can reach there.

Run:  python3 pfc_inner_map.py > pfc_inner_map.tsv
"""
import cmath
import math

# The power stage (SI units): 230 V rms line at its crest, 400 V out, 1 kW into 160 ohm.
VIN_RMS, LINE_ANGLE, VO, PO, R = 230.0, 90.0, 400.0, 1000.0, 160.0
L, RL, C, RC = 1e-3, 0.05, 470e-6, 0.1
# Hall sensor 0.1 V/A with its pole at 200 kHz; modulator gain 0.4 /V.
K_HALL, F_POLE, G_MOD = 0.1, 200e3, 0.4
FMIN, FMAX, N = 10.0, 1e6, 50


def plant(s):
    """Inductor current over duty of the boost PFC stage, small signal at the line angle."""
    vg = math.sqrt(2.0) * VIN_RMS * math.sin(math.radians(LINE_ANGLE))
    v2 = VO * VO
    num = VO * (R * PO + v2) + s * VO * C * (R * RC * PO + v2 * (R + RC))
    den = (R * vg * vg + RL * v2) + s * (R * RC * C * vg * vg + v2 * (L + C * RL * (R + RC))) \
        + s * s * v2 * L * C * (R + RC)
    return num / den


def loop(f):
    s = 2j * math.pi * f
    tau = 1.0 / (2.0 * math.pi * F_POLE)
    return plant(s) * K_HALL / (1.0 + tau * s) * G_MOD


def main():
    step = (math.log10(FMAX) - math.log10(FMIN)) / (N - 1)
    previous = None
    offset = 0.0
    print("f\tlower\tupper\tphase\tmagnitude")
    for i in range(N):
        f = 10.0 ** (math.log10(FMIN) + i * step)
        a = loop(f)
        phase = math.degrees(cmath.phase(a))
        # Unwrapped: no step of more than half a turn between neighbours.
        if previous is not None:
            while phase + offset - previous > 180.0:
                offset -= 360.0
            while phase + offset - previous < -180.0:
                offset += 360.0
        phase += offset
        previous = phase
        # Type 2: from the integrator's -90 degrees up to its largest boost, 2 atan(8) - 90.
        lower = max(0.0, phase + 90.0)
        upper = max(0.0, phase + math.degrees(2.0 * math.atan(8.0)))
        print(f"{f:.17g}\t{lower:.17g}\t{upper:.17g}\t{phase:.17g}\t{abs(a):.17g}")


if __name__ == "__main__":
    main()
