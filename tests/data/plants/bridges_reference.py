#!/usr/bin/env python3
"""Reference values for the bridge plant tests, computed once with mpmath and written into
tests/plants/PhaseShiftedTest.cpp and tests/plants/DualActiveBridgeTest.cpp. Not run by the build.

Full bridge: the operating point transcribed independently, the charge and volt-second balance of
the inductor waveforms and their Fourier coefficients by numerical quadrature, and the DC gains of
the small-signal model from finite differences of the operating-point solution."""
from mpmath import mp, mpf, sqrt, quad, cos, sin, pi, diff

mp.dps = 40


def fb_point(Vin, Vo, L, Llk, Po, n, Fsw, Coss=mpf('1e-9')):
    T = 1 / mpf(Fsw)
    Io = Po / Vo
    Lt = L + n**2 * Llk
    A = L * Vin + n * Llk * Vo
    W = L * Vin - n * Llk * Vo
    m = n * Vin - Vo
    M1 = Lt * A * T * (T * L * Llk * Vin**2 * n**2 + T * L**2 * Vin**2 - 3 * T * L * Llk * Vo * Vin * n
                       - 16 * Io * Llk**3 * Vo * n**4 + T * Llk**2 * Vo * Vin * n**3) / Vin
    Dc = (T * Llk**2 * Vo * n**3 + T * L**2 * Vin + T * L * Llk * Vin * n**2 - T * L * Llk * Vo * n - sqrt(M1)) / (2 * T * Llk**2 * Vo * n**3)
    B2 = T * (Dc * Llk**2 * Vo * n**3 - L**2 * Vin - L * Llk * Vo * n + Dc * L * Llk * Vin * n**2)
    x = Dc
    Q = T * A * (T * Vin * L * Llk**2 * n**4 * x**2 + T * Vo * Llk**3 * n**5 * x**2 - 2 * T * Vin * L**2 * Llk * n**2 * x
                 - 4 * T * Vin * L * Llk**2 * n**4 * x + 2 * T * Vo * L * Llk**2 * n**3 * x + T * Vin * L**3
                 + T * Vo * L**2 * Llk * n + 16 * Io * L**2 * Llk**2 * n**3 + 16 * Io * L * Llk**3 * n**5)
    dDc = (sqrt(Q) + B2) / (2 * T * Llk * n**2 * A)
    Dec = Dc - dDc
    ILmin = (sqrt(Q) + B2) * W / (8 * L * Llk**2 * n**3 * A)
    ILmax = ILmin + Dec * m * T / (2 * Lt)
    k = n * Llk * Vo / (L * Vin)
    Ia = ILmin * (1 + k) / (1 - k)
    Dd = sqrt(2 * Io * Lt / ((n * Vin / Vo) * m * T / 2))
    Ib = ((1 - dDc) * ILmax + (1 - Dec) * Ia) / 2
    mode = 0 if Io > Ib else (1 if Io < Ib else 2)
    if mode == 1:
        return dict(mode=1, D=Dd, De=Dd, ILmax=m * Dd * T / (2 * Lt), ILmin=mpf(0), Ia=Ia, Io=Io, T=T, n=n, Vin=Vin, Vo=Vo, Llk=Llk)
    return dict(mode=mode, D=Dc, De=Dec, ILmax=ILmax, ILmin=ILmin, Ia=Ia, Io=Io, T=T, n=n, Vin=Vin, Vo=Vo, Llk=Llk)


def fb_pieces(p):
    """(t0, t1, y0, y1) of the output-inductor current over one half period."""
    Th = p['T'] / 2
    D, De = p['D'], p['De']
    if p['mode'] == 1:
        d2 = 2 * p['Io'] / p['ILmax'] - D
        return [(0, D * Th, 0, p['ILmax']), (D * Th, (D + d2) * Th, p['ILmax'], 0), ((D + d2) * Th, Th, 0, 0)]
    dD = D - De
    return [(0, dD * Th, p['Ia'], p['ILmin']), (dD * Th, D * Th, p['ILmin'], p['ILmax']), (D * Th, Th, p['ILmax'], p['Ia'])]


def fb_vl_pieces(p):
    """(t0, t1, value) of the output-inductor voltage over one half period."""
    Th = p['T'] / 2
    D, De, n, Llk, Vin, Vo = p['D'], p['De'], p['n'], p['Llk'], p['Vin'], p['Vo']
    if p['mode'] == 1:
        d2 = 2 * p['Io'] / p['ILmax'] - D
        return [(0, D * Th, n * Vin - n**2 * Llk * p['ILmax'] / (D * Th) - Vo),
                (D * Th, (D + d2) * Th, n**2 * Llk * p['ILmax'] / (d2 * Th) - Vo), ((D + d2) * Th, Th, 0)]
    dD = D - De
    return [(0, dD * Th, -Vo), (dD * Th, D * Th, n * Vin - n**2 * Llk * (p['ILmax'] - p['ILmin']) / (De * Th) - Vo),
            (D * Th, Th, n**2 * Llk * (p['ILmax'] - p['Ia']) / ((1 - D) * Th) - Vo)]


def piece_integral(pieces, f):
    total = mpf(0)
    for t0, t1, y0, y1 in pieces:
        if t1 > t0:
            total += quad(lambda t: (y0 + (y1 - y0) * (t - t0) / (t1 - t0)) * f(t), [t0, t1])
    return total


def fb_report(name, Vin, Vo, L, Llk, Po, n, Fsw):
    p = fb_point(Vin, Vo, L, Llk, Po, n, Fsw)
    Th = p['T'] / 2
    pieces = fb_pieces(p)
    print(f"{name}: mode {p['mode']} D {mp.nstr(p['D'], 17)} De {mp.nstr(p['De'], 17)} Io {mp.nstr(p['Io'], 17)}")
    print('  mean iL', mp.nstr(piece_integral(pieces, lambda t: 1) / Th, 17))
    vl = sum((t1 - t0) * v for t0, t1, v in fb_vl_pieces(p)) / Th
    print('  mean vL', mp.nstr(vl, 17))
    for k in (1, 2, 3):
        w = 2 * pi * k / Th
        ak = 2 / Th * piece_integral(pieces, lambda t: cos(w * t))
        bk = 2 / Th * piece_integral(pieces, lambda t: sin(w * t))
        print(f'  a{k} {mp.nstr(ak, 17)} b{k} {mp.nstr(bk, 17)}')
    # DC gain of the duty: Vo as a function of D with R held; D as a function of Vo is the
    # operating-point solution with Po = Vo^2/R.
    R = Vo**2 / Po
    dDdVo = diff(lambda v: fb_point(Vin, v, L, Llk, v**2 / R, n, Fsw)['D'], Vo)
    print('  dVo/dD at fixed R', mp.nstr(1 / dDdVo, 17), ' Vo/Vin', mp.nstr(Vo / Vin, 17))


fb_report('full bridge defaults', mpf(200), mpf(67), mpf('1.8e-5'), mpf('3e-5'), mpf(3500), mpf('0.5'), mpf(10000))
fb_report('full bridge Po 300', mpf(200), mpf(67), mpf('1.8e-5'), mpf('3e-5'), mpf(300), mpf('0.5'), mpf(10000))
fb_report('full bridge own CCM', mpf(380), mpf(48), mpf('2.2e-5'), mpf('1.5e-5'), mpf(2400), mpf('0.25'), mpf(50000))
fb_report('full bridge own DCM', mpf(380), mpf(48), mpf('2.2e-5'), mpf('1.5e-5'), mpf(150), mpf('0.25'), mpf(50000))
