#!/usr/bin/env python3
"""Reference values for tests/plants/ConverterPlantReferenceTest.cpp.

Everything here is computed from textbook converter models, independently of the program:

* Operating points: the plant's inputs turned into R, Io and the conduction decision by
  K = 2·L·Fsw/R; in continuous conduction the duty cycle comes from volt-second balance on the
  inductor (solved numerically); in discontinuous conduction from the conversion ratios
  M = 2/(1 + sqrt(1 + 4K/D²)) (buck), (1 + sqrt(1 + 4D²/K))/2 (boost) and D/sqrt(K) (buck-boost),
  solved numerically for D. Peak and valley inductor currents from the inductor's volt-seconds.
* Continuous conduction: state-space averaging of the two switch states with the inductor
  resistance RL, the capacitor ESR Rc and a resistive load R, plus a load current source io drawn
  from the output; linearised at the operating point (states iL = IL, vC = Vo). Gvd = vo/d,
  Gvv = vo/vin, Zo = vo/io (io drawn, so Zo is minus the output impedance), GiLd = iL/d.
* Discontinuous conduction: the reduced-order averaged-switch model. The switch network is a
  current source j2 = dc gain·d into r2 ∥ R ∥ (Rc + 1/(sC)):
  G(s) = G0·(1 + s·Rc·C)/(1 + s·C·(Rc + Req)) with Req = r2 ∥ R. With Rc = 0 this is the
  textbook pole (2−M)/((1−M)RC) (buck), (2M−1)/((M−1)RC) (boost), 2/(RC) (buck-boost) and the DC
  gains 2Vo(1−M)/(D(2−M)), 2Vo(M−1)/(D(2M−1)), Vo/D.
* Peak current mode: the sampled-data model of current-programmed control. The comparator holds
  the sensed current at Rs·iL = He·(vc − kv·vo), He = 1/(1 + s/(ωn·Qp) + s²/ωn²) the sampled
  current loop's double pole at half the switching frequency, ωn = π·Fsw,
  Qp = 1/(π·(mc·D' − 1/2)), mc = 1 + Se/Sn, D' = Sn/(Sn + Sf) the sensed current's own
  volt-second balance, from the sensed on-slope Sn and off-slope Sf: (Vin − Vo)·Rs/L and Vo·Rs/L
  (buck), Vin·Rs/L and (Vo − Vin)·Rs/L (boost). kv keeps the peak where the averaged law puts it
  at DC: Rs·Fv, Fv = (1−2D)·Ts/(2L) (buck), D'²·Ts/(2L) (boost) the average's distance below the
  peak changing with vo, plus the ramp's Se·Ts times the steady duty cycle's change with vo,
  1/Gvd(0). So G = He·Gvd/(Rs·Gid + He·kv·Gvd).
* Output-voltage waveform: the periodic steady state of the output network R ∥ (Rc + 1/(sC))
  driven by the piecewise-linear current, integrated numerically over one period (no truncated
  harmonic sum: it would ring at the diode current's jumps).

Run: python3 converter_reference.py  (prints the C++ tables pasted into the test).
"""
import math

import numpy as np
import sympy as sp
from scipy import optimize

from network_steady_state import steady_output

TWO_PI = 2 * math.pi

# ------------------------------------------------------------------------------------------------
# Operating points
# ------------------------------------------------------------------------------------------------

def op_voltage(topo, Vin, Vo, Po, L, Fsw):
    R = Vo * Vo / Po
    Io = Po / Vo
    K = 2 * L * Fsw / R
    M = Vo / Vin
    Ts = 1 / Fsw
    if topo == 'buck':
        crit = 1 - M
        if K > crit:
            D = optimize.brentq(lambda d: d * Vin - Vo, 1e-9, 1)  # (Vin−Vo)·D = Vo·(1−D)
            IL = Io
            dI = (Vin - Vo) * D * Ts / L
            return dict(mode=0, D=D, R=R, Io=Io, IL=IL, ILmax=IL + dI / 2, ILmin=IL - dI / 2)
        D = optimize.brentq(lambda d: 2 / (1 + math.sqrt(1 + 4 * K / d ** 2)) - M, 1e-9, 1)
        pk = (Vin - Vo) * D * Ts / L
        return dict(mode=1, D=D, R=R, Io=Io, IL=Io, ILmax=pk, ILmin=0.0)
    if topo == 'boost':
        Dc = optimize.brentq(lambda d: Vin * d - (Vo - Vin) * (1 - d), 1e-12, 1)  # volt-seconds
        if K > Dc * (1 - Dc) ** 2:
            IL = Io / (1 - Dc)
            dI = Vin * Dc * Ts / L
            return dict(mode=0, D=Dc, R=R, Io=Io, IL=IL, ILmax=IL + dI / 2, ILmin=IL - dI / 2)
        D = optimize.brentq(lambda d: (1 + math.sqrt(1 + 4 * d * d / K)) / 2 - M, 1e-9, 1)
        pk = Vin * D * Ts / L
        # The inductor current's average: a triangle of height pk over (D + D2)·Ts,
        # D2 = D·Vin/(Vo − Vin).
        D2 = D * Vin / (Vo - Vin)
        return dict(mode=1, D=D, R=R, Io=Io, IL=pk * (D + D2) / 2, ILmax=pk, ILmin=0.0)
    Dc = optimize.brentq(lambda d: Vin * d - Vo * (1 - d), 1e-12, 1)
    if K > (1 - Dc) ** 2:
        IL = Io / (1 - Dc)
        dI = Vin * Dc * Ts / L
        return dict(mode=0, D=Dc, R=R, Io=Io, IL=IL, ILmax=IL + dI / 2, ILmin=IL - dI / 2)
    D = optimize.brentq(lambda d: d / math.sqrt(K) - M, 1e-9, 1)
    pk = Vin * D * Ts / L
    D2 = D * Vin / Vo
    return dict(mode=1, D=D, R=R, Io=Io, IL=pk * (D + D2) / 2, ILmax=pk, ILmin=0.0)

# ------------------------------------------------------------------------------------------------
# Continuous conduction: state-space averaging
# ------------------------------------------------------------------------------------------------

iL, vC, vin, io, d = sp.symbols('iL vC vin io d')
SWITCH = {  # (a, b, c): L·diL/dt = a·vin − RL·iL − b·vo; current into the output network c·iL
    'buck': ((1, 1, 1), (0, 1, 1)),
    'boost': ((1, 0, 0), (1, 1, 1)),
    'buckboost': ((1, 0, 0), (0, 1, 1)),
}

def averaged(topo, RL, L, Rc, C, R):
    (a1, b1, c1), (a2, b2, c2) = SWITCH[topo]
    a = d * a1 + (1 - d) * a2
    b = d * b1 + (1 - d) * b2
    c = d * c1 + (1 - d) * c2
    iout = c * iL
    vo = R / (R + Rc) * (vC + Rc * (iout - io))
    f = sp.Matrix([(a * vin - RL * iL - b * vo) / L, (iout - vo / R - io) / C])
    return f, vo

def ccm_functions(topo, Vin, RL, L, Rc, C, R, op):
    f, vo = averaged(topo, RL, L, Rc, C, R)
    x = sp.Matrix([iL, vC])
    at = {iL: op['IL'], vC: op['Vo'], vin: Vin, io: 0, d: op['D']}
    A = np.array(f.jacobian(x).subs(at), dtype=float)
    Cx = np.array(sp.Matrix([vo]).jacobian(x).subs(at), dtype=float)
    cols = {}
    for name, u in (('d', d), ('vin', vin), ('io', io)):
        cols[name] = (np.array(f.diff(u).subs(at), dtype=float).reshape(2), float(sp.diff(vo, u).subs(at)))

    def H(s, inp, out):
        Bu, Du = cols[inp]
        xs = np.linalg.solve(s * np.eye(2) - A, Bu)
        if out == 'iL':
            return xs[0]
        return (Cx @ xs)[0] + Du
    return H

# ------------------------------------------------------------------------------------------------
# Discontinuous conduction: reduced-order averaged-switch model
# ------------------------------------------------------------------------------------------------

def dcm_gvd(topo, Vin, Vo, D, R, Rc, C):
    M = Vo / Vin
    if topo == 'buck':
        G0 = 2 * Vo * (1 - M) / (D * (2 - M))
        Req = R * (1 - M) / (2 - M)
    elif topo == 'boost':
        G0 = 2 * Vo * (M - 1) / (D * (2 * M - 1))
        Req = R * (M - 1) / (2 * M - 1)
    else:
        G0 = Vo / D
        Req = R / 2

    def H(s):
        return G0 * (1 + s * Rc * C) / (1 + s * C * (Rc + Req))
    return H

# ------------------------------------------------------------------------------------------------
# Output-voltage waveform by integration of the network
# ------------------------------------------------------------------------------------------------

def current_shape(op, Vin, Vo, Fsw, L, topo, shape):
    Ts = 1 / Fsw
    D = op['D']
    if op['mode'] == 0:
        lo, hi = op['ILmin'], op['ILmax']

        def i(t):
            if t <= D * Ts:
                return 0.0 if shape == 'diode' else lo + (hi - lo) * t / (D * Ts)
            return hi - (hi - lo) * (t - D * Ts) / ((1 - D) * Ts)
        return i, [D * Ts]
    raise NotImplementedError

def vo_waveform(op, Vin, Vo, Fsw, L, R, Rc, C, shape, times):
    Ts = 1 / Fsw
    i, breaks = current_shape(op, Vin, Vo, Fsw, L, None, shape)
    return steady_output(i, [0.0] + list(breaks) + [Ts], R, Rc, C, Vo, Ts, times)

# ------------------------------------------------------------------------------------------------

def fmt(x):
    return repr(float(x))

def inputs(p):
    return '{' + ', '.join(fmt(p[k]) for k in ('Vin', 'RL', 'L', 'Rc', 'C', 'Po', 'Fsw', 'Vo')) + '}'

def cplx(z):
    return '{' + fmt(z.real) + ', ' + fmt(z.imag) + '}'

def main():
    print('// --- operating points')
    op_cases = [
        ('buck', 24.0, 5.0, 10.0, 22e-6, 200000.0),
        ('buck', 24.0, 12.0, 2.0, 5e-6, 100000.0),
        ('boost', 12.0, 30.0, 60.0, 47e-6, 100000.0),
        ('boost', 12.0, 30.0, 3.0, 5e-6, 100000.0),
        ('buckboost', 24.0, 15.0, 30.0, 40e-6, 150000.0),
        ('buckboost', 24.0, 15.0, 3.0, 5e-6, 100000.0),
    ]
    for topo, Vin, Vo, Po, L, Fsw in op_cases:
        op = op_voltage(topo, Vin, Vo, Po, L, Fsw)
        print(f'{{"{topo}", {fmt(Vin)}, {fmt(Vo)}, {fmt(Po)}, {fmt(L)}, {fmt(Fsw)}, {op["mode"]}, {fmt(op["D"])}, {fmt(op["IL"])}, {fmt(op["ILmax"])}, {fmt(op["ILmin"])}}},')

    freqs = [10.0, 100.0, 1000.0, 10000.0]
    print('// --- continuous conduction, voltage mode: Gvd, Gvv, Zo at 10 Hz, 100 Hz, 1 kHz, 10 kHz, Fsw/2')
    ccm_cases = [
        ('buck', 3, dict(Vin=24.0, RL=0.05, L=22e-6, Rc=0.02, C=220e-6, Po=10.0, Fsw=200000.0, Vo=5.0)),
        ('boost', 5, dict(Vin=12.0, RL=0.04, L=47e-6, Rc=0.03, C=100e-6, Po=60.0, Fsw=100000.0, Vo=30.0)),
        ('buckboost', 9, dict(Vin=24.0, RL=0.03, L=40e-6, Rc=0.02, C=150e-6, Po=30.0, Fsw=150000.0, Vo=15.0)),
    ]
    for topo, tid, p in ccm_cases:
        op = op_voltage(topo, p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'])
        op['Vo'] = p['Vo']
        assert op['mode'] == 0
        H = ccm_functions(topo, p['Vin'], p['RL'], p['L'], p['Rc'], p['C'], op['R'], op)
        fs = freqs + [p['Fsw'] / 2]
        rows = []
        for f in fs:
            s = 1j * TWO_PI * f
            rows.append('{' + fmt(f) + ', ' + cplx(H(s, 'd', 'vo')) + ', ' + cplx(H(s, 'vin', 'vo')) + ', ' + cplx(H(s, 'io', 'vo')) + '}')
        print(f'{{{tid}, {inputs(p)}, {{' + ', '.join(rows) + '}},')

    print('// --- current-sensed boost (id 7): GiLd')
    p = dict(Vin=12.0, RL=0.04, L=47e-6, Rc=0.03, C=100e-6, Fsw=100000.0, IL=5.0, Vo=30.0)
    Po = p['Vin'] * p['IL']
    op = op_voltage('boost', p['Vin'], p['Vo'], Po, p['L'], p['Fsw'])
    op['Vo'] = p['Vo']
    op['IL'] = p['IL']
    H = ccm_functions('boost', p['Vin'], p['RL'], p['L'], p['Rc'], p['C'], op['R'], op)
    for f in freqs + [p['Fsw'] / 2]:
        print('{' + fmt(f) + ', ' + cplx(H(1j * TWO_PI * f, 'd', 'iL')) + '},')

    print('// --- discontinuous conduction, voltage mode: Gvd')
    dcm_cases = [
        ('buck', 3, dict(Vin=24.0, RL=1e-9, L=5e-6, Rc=0.05, C=100e-6, Po=2.0, Fsw=100000.0, Vo=12.0)),
        ('boost', 5, dict(Vin=12.0, RL=1e-9, L=5e-6, Rc=0.05, C=100e-6, Po=3.0, Fsw=100000.0, Vo=30.0)),
        ('buckboost', 9, dict(Vin=24.0, RL=1e-9, L=5e-6, Rc=0.05, C=100e-6, Po=3.0, Fsw=100000.0, Vo=15.0)),
    ]
    for topo, tid, p in dcm_cases:
        op = op_voltage(topo, p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'])
        assert op['mode'] == 1
        H = dcm_gvd(topo, p['Vin'], p['Vo'], op['D'], op['R'], p['Rc'], p['C'])
        rows = ['{' + fmt(f) + ', ' + cplx(H(1j * TWO_PI * f)) + '}' for f in freqs + [p['Fsw'] / 2]]
        print(f'{{{tid}, {inputs(p)}, {{' + ', '.join(rows) + '}},')

    print('// --- peak current mode: Evaluate')
    pcmc_cases = [
        ('buck', 80, dict(Vin=24.0, RL=0.05, L=22e-6, Rc=0.02, C=220e-6, Po=10.0, Fsw=200000.0, Vo=5.0), 0.1, 30000.0),
        ('boost', 81, dict(Vin=12.0, RL=0.04, L=47e-6, Rc=0.03, C=100e-6, Po=60.0, Fsw=100000.0, Vo=30.0), 0.05, 20000.0),
    ]
    for topo, tid, p, Rs, Se in pcmc_cases:
        op = op_voltage(topo, p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'])
        op['Vo'] = p['Vo']
        H = ccm_functions(topo, p['Vin'], p['RL'], p['L'], p['Rc'], p['C'], op['R'], op)
        Ts = 1 / p['Fsw']
        D = op['D']
        if topo == 'buck':
            Sn = Rs * (p['Vin'] - p['Vo']) / p['L']
            Sf = Rs * p['Vo'] / p['L']
            Fv = (1 - 2 * D) * Ts / (2 * p['L'])
        else:
            Sn = Rs * p['Vin'] / p['L']
            Sf = Rs * (p['Vo'] - p['Vin']) / p['L']
            Fv = (1 - D) ** 2 * Ts / (2 * p['L'])
        mc = 1 + Se / Sn
        Qp = 1 / (math.pi * (mc * Sn / (Sn + Sf) - 0.5))
        wn = math.pi * p['Fsw']
        kv = Rs * Fv + Se * Ts / H(0, 'd', 'vo').real
        rows = []
        for f in freqs + [p['Fsw'] / 2]:
            s = 1j * TWO_PI * f
            He = 1 / (1 + s / (wn * Qp) + (s / wn) ** 2)
            Gvd = H(s, 'd', 'vo')
            Gid = H(s, 'd', 'iL')
            G = He * Gvd / (Rs * Gid + He * kv * Gvd)
            rows.append('{' + fmt(f) + ', ' + cplx(G) + '}')
        print(f'{{{tid}, {inputs(p)}, {fmt(Rs)}, {fmt(Se)}, {{' + ', '.join(rows) + '}},')

    print('// --- output-voltage waveform (curve 65)')
    wave_cases = [
        ('buck', 3, 'inductor', dict(Vin=24.0, RL=1e-9, L=22e-6, Rc=0.02, C=220e-6, Po=10.0, Fsw=200000.0, Vo=5.0)),
        ('boost', 5, 'diode', dict(Vin=12.0, RL=1e-9, L=47e-6, Rc=0.03, C=100e-6, Po=60.0, Fsw=100000.0, Vo=30.0)),
    ]
    for topo, tid, shape, p in wave_cases:
        op = op_voltage(topo, p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'])
        Ts = 1 / p['Fsw']
        times = [0.0, 0.13 * Ts, 0.5 * Ts, 0.77 * Ts, 1.31 * Ts]
        v = vo_waveform(op, p['Vin'], p['Vo'], p['Fsw'], p['L'], op['R'], p['Rc'], p['C'], shape, times)
        print(f'{{{tid}, {inputs(p)}, {{' + ', '.join('{' + fmt(t / Ts) + ', ' + fmt(x) + '}' for t, x in zip(times, v)) + '}},')
    p = dict(Vin=24.0, L=22e-6, C=220e-6, Po=10.0, Fsw=200000.0, Vo=5.0)
    op = op_voltage('buck', p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'])
    dI = op['ILmax'] - op['ILmin']
    print('// buck with Rc = 0: ΔI/(8·Fsw·C) =', fmt(dI / (8 * p['Fsw'] * p['C'])))

if __name__ == '__main__':
    main()
