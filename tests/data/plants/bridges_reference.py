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


# --- Dual active bridge ------------------------------------------------------------------------
# Waveforms as the plant defines them over one period; references by quadrature of those shapes
# and by the textbook single-phase-shift power equation P = V1·(V2/n)·φ(π − φ)/(2π²·Fsw·L).

def dab_point(V1, V2, n, L, Lm, Po, Fsw):
    Ts = 1 / Fsw
    # the textbook equation solved for φ (smaller root), written independently of the plant
    k = 2 * pi**2 * Fsw * L * Po / (V1 * V2 / n)
    phi = (pi - sqrt(pi**2 - 4 * k)) / 2
    dphi = phi / pi
    t1, t2, t3 = dphi * Ts / 2, Ts / 2, (1 + dphi) * Ts / 2
    i0 = -(n * V1 - V2 + 2 * V2 * dphi) * Ts / (4 * L * n)
    i1 = V1 * Ts * (2 * dphi - 1) / (4 * L) + V2 * Ts / (4 * L * n)
    m = V2 / (n * Lm)
    j = Ts * V2 * (2 * dphi - 1) / (4 * Lm * n)
    pk = Ts * V2 / (4 * Lm * n)
    iL = [lambda u: i0 + (V1 + V2 / n) * u / L, lambda u: i1 + (V1 - V2 / n) * (u - t1) / L,
          lambda u: -(V1 + V2 / n) * (u - t2) / L - i0, lambda u: (V2 / n - V1) * (u - t3) / L - i1]
    iM = [lambda u: j - m * u, lambda u: -pk + m * (u - t1), lambda u: m * (u - t2) - j, lambda u: pk - m * (u - t3)]
    edges = [0, t1, t2, t3, Ts]
    v11 = [V1, V1, -V1, -V1]
    v22 = [-V2, V2, V2, -V2]
    return dict(Ts=Ts, dphi=dphi, iL=iL, iM=iM, edges=edges, v11=v11, v22=v22, n=n)


def dab_integral(p, f):
    e = p['edges']
    return sum(quad(lambda u, k=k: f(k, u), [e[k], e[k + 1]]) for k in range(4))


def dab_report(name, V1, V2, n, L, Lm, Po, Fsw):
    p = dab_point(V1, V2, n, L, Lm, Po, Fsw)
    Ts, nn = p['Ts'], p['n']
    iL, iM = p['iL'], p['iM']
    print(f"{name}: dphi {mp.nstr(p['dphi'], 17)}")
    print('  mean v11*iL', mp.nstr(dab_integral(p, lambda k, u: p['v11'][k] * iL[k](u)) / Ts, 17))
    print('  ILrms', mp.nstr(sqrt(dab_integral(p, lambda k, u: iL[k](u)**2) / Ts), 17))
    print('  Iprirms', mp.nstr(sqrt(dab_integral(p, lambda k, u: (iL[k](u) - iM[k](u))**2) / Ts), 17))
    e = p['edges']
    ends = [(k, u) for k in range(4) for u in (e[k], e[k + 1])]
    print('  ILmax', mp.nstr(max(iL[k](u) for k, u in ends), 17))
    print('  Iprimax', mp.nstr(max(iL[k](u) - iM[k](u) for k, u in ends), 17))
    print('  ILmmax', mp.nstr(max(iM[k](u) for k, u in ends), 17))
    print('  I1avg', mp.nstr(dab_integral(p, lambda k, u: p['v11'][k] / V1 * iL[k](u)) / Ts, 17))
    print('  I2avg', mp.nstr(dab_integral(p, lambda k, u: p['v22'][k] / V2 * (iL[k](u) - iM[k](u)) / nn) / Ts, 17))
    # harmonics of iload over its period Ts/2 (first half of the period)
    for i in (1, 2, 3):
        w = i * 4 * pi * Fsw
        a = 2 / (Ts / 2) * sum(quad(lambda u, k=k: p['v22'][k] / V2 * (iL[k](u) - iM[k](u)) / nn * cos(w * u), [e[k], e[k + 1]]) for k in range(2))
        b = 2 / (Ts / 2) * sum(quad(lambda u, k=k: p['v22'][k] / V2 * (iL[k](u) - iM[k](u)) / nn * sin(w * u), [e[k], e[k + 1]]) for k in range(2))
        print(f'  a{i} {mp.nstr(a, 17)} b{i} {mp.nstr(b, 17)}')
    # dI2avg/ddphi numerically, of I2avg = V1·dphi·(1 − dphi)/(2·n·Fsw·L)
    print('  dI2avg/ddphi', mp.nstr(diff(lambda d: V1 * d * (1 - d) / (2 * n * Fsw * L), p['dphi']), 17))


dab_report('dab defaults', mpf(600), mpf(120), mpf('0.2'), mpf('6.545e-5'), mpf('0.006545'), mpf(4800), mpf(125000))
dab_report('dab own (V1 > V2/n)', mpf(400), mpf(36), mpf('0.1'), mpf('2e-5'), mpf('1e-3'), mpf(1200), mpf(100000))
dab_report('dab own (V1 < V2/n)', mpf(350), mpf(48), mpf('0.125'), mpf('2.5e-5'), mpf('8e-4'), mpf(2000), mpf(100000))
# Lmag far above L at dphi 0.1: the power that gives dphi = 0.1 at the defaults
Pd = mpf(600) * 120 * mpf('0.1') * mpf('0.9') / (2 * mpf('0.2') * 125000 * mpf('6.545e-5'))
print('power for dphi 0.1', mp.nstr(Pd, 20))
dab_report('dab dphi 0.1, Lmag huge', mpf(600), mpf(120), mpf('0.2'), mpf('6.545e-5'), mpf('1e9'), Pd, mpf(125000))
print('Pmax', mp.nstr(mpf(600) * 120 / (8 * mpf('0.2') * 125000 * mpf('6.545e-5')), 17))
