#!/usr/bin/env python3
"""Reference values of the loop-design tests, computed independently of the program.

Run by hand (python3 loop_reference.py); the results are written into tests/loopdesign.

Plants (continuous-conduction averaged models):
  voltage-mode buck, control to output:
      G(s) = Vin*R*(1 + s*Rc*C) / (s^2*L*C*(R + Rc) + s*(L + C*(R*RL + R*Rc + RL*Rc)) + R + RL)
  inductor-current buck, control to inductor current:
      G(s) = Vin*(1 + s*C*(R + Rc)) / (s^2*L*C*(R + Rc) + s*(L + C*(R*RL + R*Rc + RL*Rc)) + R + RL)
Modulator 1/Vramp (kind 28 adds a delay e^(-s*td)); sensor a constant gain.
"""
import numpy as np
from scipy import optimize

TWO_PI = 2 * np.pi


def den(s, L, C, R, Rc, RL):
    return s * s * L * C * (R + Rc) + s * (L + C * (R * RL + R * Rc + RL * Rc)) + R + RL


def buck_current(s, Vin, L, C, R, Rc, RL):
    return Vin * (1 + s * C * (R + Rc)) / den(s, L, C, R, Rc, RL)


def design_phase(A, fmin, fmax, f):
    """The design reads the phase of A at f itself, on the branch of its 100 log-spaced samples
    unwrapped (interpolated linearly in f to pick the branch)."""
    fs = 10 ** np.linspace(np.log10(fmin), np.log10(fmax), 100)
    ph = np.unwrap(np.angle(A(1j * TWO_PI * fs))) * 180 / np.pi
    table = np.interp(f, fs, ph)
    own = np.angle(A(1j * TWO_PI * f)) * 180 / np.pi
    return own + 360 * np.round((table - own) / 360)


def margins_current_buck():
    # Inductor-current buck defaults: Vin 60 V, L 15 uH, C 47 uF, R = Vo/IL = 26/4 = 6.5 ohm,
    # RL = Rc = 1e-9 ohm; sensor 0.1 V/A; modulator 1/1.8 with 1 us delay.
    Vin, L, C, R, Rc, RL = 60.0, 15e-6, 47e-6, 6.5, 1e-9, 1e-9
    K, Fm, td = 0.1, 1 / 1.8, 1e-6
    A = lambda s: Fm * np.exp(-s * td) * K * buck_current(s, Vin, L, C, R, Rc, RL)
    fc, pm = 10e3, 60.0
    wc = TWO_PI * fc
    phi = design_phase(A, 10.0, 1e6, fc)
    theta = (pm - phi) * np.pi / 180 - np.pi / 2
    Ti = np.tan(theta) / wc
    Kp = np.tan(theta) / (np.sqrt(1 + np.tan(theta) ** 2) * abs(A(1j * wc)))
    Rpi = lambda s: Kp * (1 + s * Ti) / (s * Ti)
    T = lambda f: Rpi(1j * TWO_PI * f) * A(1j * TWO_PI * f)
    fs = np.logspace(1, 6, 200001)
    phs = np.unwrap(np.angle(T(fs))) * 180 / np.pi
    mags = 20 * np.log10(abs(T(fs)))
    i = np.where(np.diff(phs > -180))[0]
    j = np.where(np.diff(mags > 0))[0]
    # the phase of -T passes through 0 where T crosses -180 degrees
    fpc = [optimize.brentq(lambda f: np.angle(-T(f)), fs[k], fs[k + 1]) for k in i]
    gm = [-20 * np.log10(abs(T(f))) for f in fpc]
    fcx = [optimize.brentq(lambda f: 20 * np.log10(abs(T(f))), fs[k], fs[k + 1]) for k in j]
    pm = [np.interp(f, fs, phs) + 180 for f in fcx]
    print("current buck PI39: Ti=%.15g Kp=%.15g" % (Ti, Kp))
    print("  phase crossovers", ["%.12g Hz gm %.12g dB" % x for x in zip(fpc, gm)])
    print("  0 dB crossings", ["%.12g Hz pm %.12g deg" % x for x in zip(fcx, pm)])


def type3_crossovers():
    # Voltage-mode buck defaults: Vin 12, L 30 uH, C 160 uF, Rc 0.05, RL 1e-9, R = 3.3^2/2.5.
    Vin, L, C, Rc, RL, R = 12.0, 30e-6, 160e-6, 0.05, 1e-9, 3.3 ** 2 / 2.5
    G = lambda s: Vin * R * (1 + s * Rc * C) / den(s, L, C, R, Rc, RL)
    A = lambda s: (1 / 1.8) * (2.5 / 3.3) * G(s)
    # Where the phase of A alone crosses -180: the uncompensated double pole sits near
    # 1/(2 pi sqrt(LC)); the Type 3 integrator adds -90 and its zeros bring the phase back up,
    # so the loop gain crosses -180 twice below fc.
    f0 = 1 / (TWO_PI * np.sqrt(L * C))
    print("voltage buck: LC resonance %.9g Hz, |A(0)| = %.12g" % (f0, abs(A(0))))
    fc, pm = 20e3, 60.0
    wc = TWO_PI * fc
    phi = design_phase(A, 10.0, 1e6, fc)
    Kf = np.tan(((pm - phi) / 90 + 1) * np.pi * 0.125)
    # K-factor Type 3 as the components place it: R2 = K/(wc*C2) and R2*C23 = 1/(K*wc), and the
    # input branch alike, so a double zero at fc/K and a double pole at fc*K; gain for |T(fc)| = 1
    wz, wp = wc / Kf, wc * Kf
    shape = lambda s: (1 + s / wz) ** 2 / (s * (1 + s / wp) ** 2)
    wi = 1 / abs(shape(1j * wc) * A(1j * wc))
    T = lambda f: wi * shape(1j * TWO_PI * f) * A(1j * TWO_PI * f)
    fs = np.logspace(1, 6, 200001)
    phs = np.unwrap(np.angle(T(fs))) * 180 / np.pi
    i = np.where(np.diff(phs > -180))[0]
    fpc = [optimize.brentq(lambda f: np.angle(-T(f)), fs[k], fs[k + 1]) for k in i]
    gm = [-20 * np.log10(abs(T(f))) for f in fpc]
    print("  phase of A at 20 kHz %.12g deg, K %.12g" % (phi, Kf))
    print("  Type 3 phase crossovers", ["%.12g Hz gm %.12g dB" % x for x in zip(fpc, gm)])
    # What the design's search finds: the phase + 180 on 100 log-spaced points from 10 Hz to
    # 1 MHz, unwrapped, its sign changes interpolated linearly in f.
    grid = 10 ** (1 + np.arange(100) * 5 / 99)
    q = np.unwrap(np.angle(T(grid))) * 180 / np.pi + 180
    k = np.where(np.sign(q[:-1]) * np.sign(q[1:]) < 0)[0]
    found = [grid[j + 1] - q[j + 1] * (grid[j + 1] - grid[j]) / (q[j + 1] - q[j]) for j in k]
    print("  Type 3 phase crossovers of the 100-point search",
          ["%.12g Hz gm %.12g dB" % (x, -20 * np.log10(abs(T(x)))) for x in found])


def swept_inductance():
    # The Type 3 design above with the buck's L swept from 30 uH to 45 uH, the components kept:
    # where the loop gain then crosses 0 dB.
    Vin, C, Rc, RL, R = 12.0, 160e-6, 0.05, 1e-9, 3.3 ** 2 / 2.5
    A = lambda s, L: (1 / 1.8) * (2.5 / 3.3) * Vin * R * (1 + s * Rc * C) / den(s, L, C, R, Rc, RL)
    fc, pm = 20e3, 60.0
    wc = TWO_PI * fc
    phi = design_phase(lambda s: A(s, 30e-6), 10.0, 1e6, fc)
    Kf = np.tan(((pm - phi) / 90 + 1) * np.pi * 0.125)
    wz, wp = wc / Kf, wc * Kf
    shape = lambda s: (1 + s / wz) ** 2 / (s * (1 + s / wp) ** 2)
    wi = 1 / abs(shape(1j * wc) * A(1j * wc, 30e-6))
    T = lambda f: wi * shape(1j * TWO_PI * f) * A(1j * TWO_PI * f, 45e-6)
    f = optimize.brentq(lambda f: 20 * np.log10(abs(T(f))), 2e3, 2e4 - 1)
    print("L swept to 45 uH: 0 dB crossing at %.9f Hz" % f)


def step_reference():
    # Voltage-mode buck, Po 25 W, Rc = RL = 0, proportional compensator r = R2/R11 = 2.
    # Closed loop reference to output of an op-amp compensator: (1 + r)*A/((1 + r*A)*K)
    # = (1 + r)*Fm*Vin / (L*C*s^2 + (L/R)*s + 1 + r*Fm*K*Vin).
    Vin, L, C, Vo, Po = 12.0, 30e-6, 160e-6, 3.3, 25.0
    R = Vo * Vo / Po
    Fm, K, r = 1 / 1.8, 2.5 / 3.3, 2.0
    k0 = 1 + r * Fm * K * Vin
    wn = np.sqrt(k0 / (L * C))
    zeta = 1 / (R * C) / (2 * wn)
    G0 = (1 + r) * Fm * Vin / k0
    print("step: G0=%.15g zeta=%.15g wn=%.15g" % (G0, zeta, wn))


def divider():
    Vo, Po, k = 3.3, 2.5, 2.5 / 3.3
    Rt = Vo * Vo * 1000 / Po
    up, lo = (1 - k) * Rt, k * Rt
    I = Vo / (up + lo)
    print("divider: upper %.12g lower %.12g Pupper %.12g Plower %.12g" % (up, lo, I * I * up, I * I * lo))


if __name__ == "__main__":
    margins_current_buck()
    type3_crossovers()
    swept_inductance()
    step_reference()
    divider()
