#!/usr/bin/env python3
"""Reference values for tests/plants/FlybackForwardReferenceTest.cpp.

Computed from textbook converter models, independently of the program:

* Operating points: R = Vo²/Po, K = 2·L·Fsw/R. Continuous conduction: the duty cycle from volt-second
  balance on the magnetizing inductance (flyback: Vin·D = (Vo/Nt)·(1 − D)) or on the output inductor
  (forward: (Nt·Vin − Vo)·D = Vo·(1 − D)), solved numerically; peak and valley from the inductor's
  volt-seconds. Discontinuous conduction: the flyback's M = Vo/Vin = D/sqrt(K) and the forward's
  buck ratio M = Vo/(Nt·Vin) = 2/(1 + sqrt(1 + 4K/D²)), solved numerically for D.
* Continuous conduction: state-space averaging of the two switch states with the inductor
  resistance RL, the capacitor ESR Rc, a resistive load R and a load current io drawn from the
  output, linearised at the plant's operating point (states iL = IL, vC = Vo). Flyback: iL is the
  magnetizing current on the primary, L·diL/dt = d·vin − RL·iL − (1 − d)·vo/Nt, and the diode hands
  (1 − d)·iL/Nt to the output. Forward: L·diL/dt = d·Nt·vin − RL·iL − vo, all of iL to the output.
  Gvd = vo/d, Gvv = vo/vin, Zo = vo/io (io drawn: minus the output impedance), the diode current's
  response GiDd (flyback) and the inductor current's GiLd (forward).
* Discontinuous conduction: the reduced-order model G(s) = G0·(1 + s·Rc·C)/(1 + s·C·(Rc + Req)):
  flyback (the buck-boost through the transformer) G0 = Vo/D, Req = R/2; forward (a buck fed with
  Nt·Vin) G0 = 2·Vo·(1 − M)/(D·(2 − M)), Req = R·(1 − M)/(2 − M), M = Vo/(Nt·Vin).

* Output-voltage waveform: Vo plus the ripple of the output network Z(s) = R ∥ (Rc + 1/(sC)) in
  its periodic steady state, integrated numerically over one period (t = 0 at the start of the
  on-time) from the piecewise-linear current (no truncated harmonic sum: it would ring at the
  secondary current's jumps). The flyback's current is the secondary (diode) current: 0 while the
  switch conducts, then the magnetizing current divided by Nt, falling to its valley (continuous
  conduction) or to 0 after D2·Ts with D2 = D·Vin·Nt/Vo. The forward's is the output inductor
  current: rising during the on-time, falling after it (to 0 after D2·Ts, D2 = D·(Nt·Vin − Vo)/Vo).

Run: python3 flyback_forward_reference.py  (prints the C++ tables pasted into the test).
"""
import math

import numpy as np
import sympy as sp
from scipy import optimize

from network_steady_state import steady_output

TWO_PI = 2 * math.pi


def op_point(topo, Vin, Vo, Po, L, Fsw, Nt):
    R = Vo * Vo / Po
    Io = Po / Vo
    K = 2 * L * Fsw / R
    Ts = 1 / Fsw
    if topo == 'flyback':
        Dc = optimize.brentq(lambda d: Vin * d - Vo / Nt * (1 - d), 1e-12, 1)
        if K > (1 - Dc) ** 2 / Nt ** 2:
            IL = Io * Nt / (1 - Dc)  # the diode's average (1 − D)·IL/Nt is Io
            dI = Vin * Dc * Ts / L
            return dict(mode=0, D=Dc, R=R, Io=Io, IL=IL, ILmax=IL + dI / 2, ILmin=IL - dI / 2)
        D = optimize.brentq(lambda d: d / math.sqrt(K) - Vo / Vin, 1e-9, 1)
        pk = Vin * D * Ts / L
        D2 = pk * L * Nt / (Vo * Ts)
        return dict(mode=1, D=D, R=R, Io=Io, IL=pk * (D + D2) / 2, ILmax=pk, ILmin=0.0)
    f = Nt * Vin
    Dc = optimize.brentq(lambda d: (f - Vo) * d - Vo * (1 - d), 1e-12, 1)
    if K > 1 - Vo / f:
        dI = (f - Vo) * Dc * Ts / L
        return dict(mode=0, D=Dc, R=R, Io=Io, IL=Io, ILmax=Io + dI / 2, ILmin=Io - dI / 2)
    M = Vo / f
    D = optimize.brentq(lambda d: 2 / (1 + math.sqrt(1 + 4 * K / d ** 2)) - M, 1e-9, 1)
    pk = (f - Vo) * D * Ts / L
    return dict(mode=1, D=D, R=R, Io=Io, IL=Io, ILmax=pk, ILmin=0.0)


iL, vC, vin, io, d = sp.symbols('iL vC vin io d')


def ccm_functions(topo, Vin, RL, L, Rc, C, R, Nt, op):
    if topo == 'flyback':
        drive = d * vin
        back = (1 - d) / Nt
        iout = (1 - d) * iL / Nt
    else:
        drive = d * Nt * vin
        back = 1
        iout = iL
    vo = R / (R + Rc) * (vC + Rc * (iout - io))
    f = sp.Matrix([(drive - RL * iL - back * vo) / L, (iout - vo / R - io) / C])
    x = sp.Matrix([iL, vC])
    at = {iL: op['IL'], vC: op['Vo'], vin: Vin, io: 0, d: op['D']}
    A = np.array(f.jacobian(x).subs(at), dtype=float)
    outs = {'vo': vo, 'iL': iL, 'iout': iout}

    def H(s, inp, out):
        u = {'d': d, 'vin': vin, 'io': io}[inp]
        Bu = np.array(f.diff(u).subs(at), dtype=float).reshape(2)
        y = sp.Matrix([outs[out]])
        Cx = np.array(y.jacobian(x).subs(at), dtype=float)
        Du = float(sp.diff(outs[out], u).subs(at))
        xs = np.linalg.solve(s * np.eye(2) - A, Bu)
        return (Cx @ xs)[0] + Du
    return H


def dcm_gvd(topo, Vin, Vo, D, R, Rc, C, Nt):
    if topo == 'flyback':
        G0, Req = Vo / D, R / 2
    else:
        M = Vo / (Nt * Vin)
        G0 = 2 * Vo * (1 - M) / (D * (2 - M))
        Req = R * (1 - M) / (2 - M)
    return lambda s: G0 * (1 + s * Rc * C) / (1 + s * C * (Rc + Req))


def output_current(topo, op, Vin, Vo, Fsw, Nt):
    Ts = 1 / Fsw
    D = op['D']
    on = D * Ts
    if op['mode'] == 0:
        lo, hi = op['ILmin'], op['ILmax']
        fall_end = Ts
    else:
        lo, hi = 0.0, op['ILmax']
        D2 = D * Vin * Nt / Vo if topo == 'flyback' else D * (Nt * Vin - Vo) / Vo
        fall_end = (D + D2) * Ts
    scale = 1 / Nt if topo == 'flyback' else 1.0

    def i(t):
        if t <= on:
            return 0.0 if topo == 'flyback' else lo + (hi - lo) * t / on
        if t >= fall_end:
            return 0.0
        return scale * (hi - (hi - lo) * (t - on) / (fall_end - on))
    return i, sorted({on, min(fall_end, Ts)})


def vo_waveform(topo, op, p, times):
    Ts = 1 / p['Fsw']
    i, breaks = output_current(topo, op, p['Vin'], p['Vo'], p['Fsw'], p['Nt'])
    edges = [0.0] + [b for b in breaks if 0 < b < Ts] + [Ts]
    return steady_output(i, edges, op['R'], p['Rc'], p['C'], p['Vo'], Ts, times)


def fmt(x):
    return repr(float(x))


def cplx(z):
    return '{' + fmt(z.real) + ', ' + fmt(z.imag) + '}'


def main():
    print('// --- operating points: topology, Vin, Vo, Po, L, Fsw, Nt, mode, D, IL, ILmax, ILmin')
    cases = [
        ('flyback', 48.0, 12.0, 36.0, 200e-6, 100000.0, 0.25),
        ('flyback', 48.0, 12.0, 3.0, 20e-6, 100000.0, 0.25),
        ('forward', 100.0, 15.0, 60.0, 40e-6, 150000.0, 0.3),
        ('forward', 100.0, 15.0, 3.0, 5e-6, 100000.0, 0.3),
    ]
    for topo, Vin, Vo, Po, L, Fsw, Nt in cases:
        op = op_point(topo, Vin, Vo, Po, L, Fsw, Nt)
        print('    {"%s", %s, %s, %s, %s, %s, %s, %d, %s, %s, %s, %s},' % (
            topo, fmt(Vin), fmt(Vo), fmt(Po), fmt(L), fmt(Fsw), fmt(Nt), op['mode'], fmt(op['D']),
            fmt(op['IL']), fmt(op['ILmax']), fmt(op['ILmin'])))

    print('// --- continuous conduction: inputs Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo; f, G, Gvv, Zo')
    ccm = [
        ('flyback', dict(Vin=36.0, RL=0.05, L=150e-6, Rc=0.02, C=470e-6, Po=24.0, Nt=0.4, Fsw=120000.0, Vo=12.0)),
        ('forward', dict(Vin=200.0, RL=0.01, L=20e-6, Rc=0.015, C=1000e-6, Po=120.0, Nt=0.25, Fsw=150000.0, Vo=24.0)),
    ]
    for topo, p in ccm:
        op = op_point(topo, p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'], p['Nt'])
        assert op['mode'] == 0
        op['Vo'] = p['Vo']
        H = ccm_functions(topo, p['Vin'], p['RL'], p['L'], p['Rc'], p['C'], op['R'], p['Nt'], op)
        sensed = 'iout' if topo == 'flyback' else 'iL'
        print('// %s %s' % (topo, ', '.join('%s=%s' % (k, fmt(v)) for k, v in p.items())))
        for f in (10.0, 1000.0, 20000.0, p['Fsw'] / 2):
            s = 1j * TWO_PI * f
            print('    {%s, %s, %s, %s, %s},' % (fmt(f), cplx(H(s, 'd', 'vo')), cplx(H(s, 'vin', 'vo')),
                                               cplx(H(s, 'io', 'vo')), cplx(H(s, 'd', sensed))))

    print('// --- discontinuous conduction: f, G')
    dcm = [
        ('flyback', dict(Vin=48.0, RL=1e-9, L=20e-6, Rc=0.05, C=220e-6, Po=3.0, Nt=0.25, Fsw=100000.0, Vo=12.0)),
        ('forward', dict(Vin=100.0, RL=1e-9, L=5e-6, Rc=0.05, C=220e-6, Po=3.0, Nt=0.3, Fsw=100000.0, Vo=15.0)),
    ]
    for topo, p in dcm:
        op = op_point(topo, p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'], p['Nt'])
        assert op['mode'] == 1
        G = dcm_gvd(topo, p['Vin'], p['Vo'], op['D'], op['R'], p['Rc'], p['C'], p['Nt'])
        print('// %s %s' % (topo, ', '.join('%s=%s' % (k, fmt(v)) for k, v in p.items())))
        for f in (10.0, 1000.0, 20000.0, p['Fsw'] / 2):
            print('    {%s, %s},' % (fmt(f), cplx(G(1j * TWO_PI * f))))

    print('// --- output-voltage waveform: type, inputs, (t/Ts, vo)')
    waves = [
        (12, 'flyback', dict(Vin=36.0, RL=1e-9, L=150e-6, Rc=0.02, C=47e-6, Po=24.0, Nt=0.4, Fsw=120000.0, Vo=12.0)),
        (12, 'flyback', dict(Vin=48.0, RL=1e-9, L=20e-6, Rc=0.05, C=47e-6, Po=3.0, Nt=0.25, Fsw=100000.0, Vo=12.0)),
        (32, 'forward', dict(Vin=200.0, RL=1e-9, L=20e-6, Rc=0.015, C=100e-6, Po=120.0, Nt=0.25, Fsw=150000.0, Vo=24.0)),
        (32, 'forward', dict(Vin=100.0, RL=1e-9, L=5e-6, Rc=0.05, C=47e-6, Po=3.0, Nt=0.3, Fsw=100000.0, Vo=15.0)),
    ]
    for tid, topo, p in waves:
        op = op_point(topo, p['Vin'], p['Vo'], p['Po'], p['L'], p['Fsw'], p['Nt'])
        Ts = 1 / p['Fsw']
        times = [0.0, 0.13 * Ts, 0.5 * Ts, 0.77 * Ts, 1.31 * Ts]
        v = vo_waveform(topo, op, p, times)
        ins = '{' + ', '.join(fmt(p[k]) for k in ('Vin', 'RL', 'L', 'Rc', 'C', 'Po', 'Nt', 'Fsw', 'Vo')) + '}'
        print('    {%d, %s, {%s}},  // mode %d' % (tid, ins, ', '.join('{' + fmt(t / Ts) + ', ' + fmt(x) + '}'
                                                              for t, x in zip(times, v)), op['mode']))


if __name__ == '__main__':
    main()
