#!/usr/bin/env python3
"""Reference values of the formula fills of the transfer-function sets (not run by the build).

Transcribes the closed-form averaged models of each power-stage family and conduction mode and
prints, for the member order 0 Gvd, 1 Gvv, 2 control to sensed current, 3 output current to sensed
current, 4 input voltage to sensed current, 5 output current to output voltage, the value of each
member at s = j*2*pi*1 kHz for the circuit values below. The diode-sensing families and the flyback
sense the diode current, the others the inductor current. The printed rows are pasted into
tests/plants/TrafunciTest.cpp.
"""
import cmath

Vin, Vo, Fsw, R, C, Rc, L, RL, IL, D = 12.0, 20.0, 100e3, 4.0, 100e-6, 0.05, 30e-6, 0.1, 3.0, 0.4
n = 0.5
x = 1 - D
s = 2j * cmath.pi * 1e3

def H(num, den):
    return sum(c * s ** k for k, c in enumerate(num)) / sum(c * s ** k for k, c in enumerate(den))

def ccm_boostlike(nn=1.0):
    # boost / buck-boost / flyback denominator; nn = n^2 for the flyback
    return [nn * RL + R * x * x, nn * L + C * (nn * RL * (R + Rc) + R * Rc * x * x), nn * L * C * (R + Rc)]

ccm_buck_den = [R + RL, L + C * (R * Rc + RL * (R + Rc)), L * C * (R + Rc)]
A = Vin ** 2 * R * D ** 2
def dcm_den(B): return [A + B, C * (A * Rc + B * (R + Rc))]
g = Vin ** 3 * R * D ** 3 / (Fsw * L)
h = Vin ** 2 * R * D ** 4 / (2 * Fsw * L)

def boost(mode, diode):
    if mode == 0:
        den = ccm_boostlike()
        gvd = [R * (x * Vo - RL * IL), R * (Rc * C * (x * Vo - RL * IL) - L * IL), -R * Rc * C * L * IL]
        gvv = [R * x, Rc * C * R * x]
        zo = [-R * RL, -R * (L + RL * Rc * C), -R * Rc * C * L]
        if diode:
            e = x * Vo - RL * IL
            gd = [e, C * (R + Rc) * e - L * IL, -C * (R + Rc) * L * IL]
            gvi = [x, C * (R + Rc) * x]
            gio = [R * x * x, Rc * C * R * x * x]
        else:
            gd = [Vo + R * x * IL, C * (Vo * (R + Rc) + R * Rc * x * IL)]
            gvi = [1, C * (R + Rc)]
            gio = [R * x, Rc * C * R * x]
    else:
        den = dcm_den(2 * Fsw * L * (Vo - Vin) ** 2)
        B = 2 * Fsw * L * (Vo - Vin) ** 2
        b = 2 * Vin ** 2 * R * D * (Vo - Vin); gvd = [b, Rc * C * b]
        b = Vin * R * D ** 2 * (2 * Vo - Vin); gvv = [b, Rc * C * b]
        b = -R * B; zo = [b, Rc * C * b]
        if diode:
            b = 2 * Vin ** 2 * D * (Vo - Vin); gd = [b, C * (R + Rc) * b]
            b = Vin * D ** 2 * (2 * Vo - Vin); gvi = [b, C * (R + Rc) * b]
            b = Vin ** 2 * R * D ** 2; gio = [b, Rc * C * b]
        else:
            k = 2 * Vin * Vo * D * (Vo - Vin)
            gd = [g + k, C * (Rc * g + k * (R + Rc))]
            gvi = [h + Vo ** 2 * D ** 2, C * (Rc * h + Vo ** 2 * D ** 2 * (R + Rc))]
            b = Vin ** 2 * R * D ** 2; gio = [b, Rc * C * b]
    return den, [gvd, gvv, gd, gio, gvi, zo]

def buckboost_like(mode, diode, nn):
    # nn: turns ratio of the flyback (1 for the buck-boost)
    if mode == 0:
        den = ccm_boostlike(nn * nn)
        e = x * (Vo + nn * Vin) - nn * RL * IL
        gvd = [R * e, R * (Rc * C * e - nn * L * IL), -nn * R * Rc * C * L * IL]
        b = nn * R * D * x; gvv = [b, Rc * C * b]
        zo = [-nn * nn * R * RL, -nn * nn * R * (L + RL * Rc * C), -nn * nn * R * Rc * C * L]
        if diode:
            gd = [e, C * (R + Rc) * e - nn * L * IL, -nn * C * (R + Rc) * L * IL]
            b = nn * D * x; gvi = [b, C * (R + Rc) * b]
            b = R * x * x; gio = [b, Rc * C * b]
        else:
            gd = [Vo + Vin + R * x * IL, C * ((Vo + Vin) * (R + Rc) + R * Rc * x * IL)]
            gvi = [D, C * (R + Rc) * D]
            b = R * x; gio = [b, Rc * C * b]
    else:
        den = dcm_den(2 * Fsw * L * Vo ** 2)
        b = 2 * Vin ** 2 * Vo * R * D; gvd = [b, Rc * C * b]
        b = 2 * Vin * Vo * R * D ** 2; gvv = [b, Rc * C * b]
        b = -2 * Fsw * L * R * Vo ** 2; zo = [b, Rc * C * b]
        if diode:
            b = 2 * Vin ** 2 * Vo * D; gd = [b, C * (R + Rc) * b]
            b = 2 * Vin * Vo * D ** 2; gvi = [b, C * (R + Rc) * b]
            b = Vin ** 2 * R * D ** 2; gio = [b, Rc * C * b]
        else:
            k = 2 * Vin * Vo * D * (Vo + Vin)
            gd = [g + k, C * (Rc * g + k * (R + Rc))]
            w = Vo ** 2 * D ** 2 + 2 * Vin * Vo * D ** 2
            gvi = [h + w, C * (Rc * h + w * (R + Rc))]
            b = Vin ** 2 * R * D ** 2; gio = [b, Rc * C * b]
    return den, [gvd, gvv, gd, gio, gvi, zo]

def buck(mode):
    if mode == 0:
        den = ccm_buck_den
        norm = [c / (R + RL) for c in den]
        b = R * Vin / (R + RL); gvd = ([b, Rc * C * b], norm)
        b = R * D / (R + RL); gvv = ([b, Rc * C * b], norm)
        zo = [-R * RL, -R * (L + RL * Rc * C), -R * Rc * C * L]
        gd = [Vin, C * (R + Rc) * Vin]
        gvi = [D, C * (R + Rc) * D]
        gio = [R, Rc * C * R]
        return den, [gvd, gvv, gd, gio, gvi, zo]
    den = dcm_den(2 * Fsw * L * Vo ** 2)
    b = 2 * Vin * Vo * R * D * (Vin - Vo); gvd = [b, Rc * C * b]
    b = Vo * R * D ** 2 * (2 * Vin - Vo); gvv = [b, Rc * C * b]
    b = -2 * Fsw * L * R * Vo ** 2; zo = [b, Rc * C * b]
    b = 2 * Vin * Vo * D * (Vin - Vo); gd = [b, C * (R + Rc) * b]
    b = Vo * D ** 2 * (2 * Vin - Vo); gvi = [b, C * (R + Rc) * b]
    b = Vin ** 2 * R * D ** 2; gio = [b, Rc * C * b]
    return den, [gvd, gvv, gd, gio, gvi, zo]

def forward(mode):
    if mode == 0:
        den = ccm_buck_den
        b = n * Vin * R; gvd = [b, Rc * C * b]
        b = n * R * D; gvv = [b, Rc * C * b]
        zo = [-R * RL, -R * (L + RL * Rc * C), -R * Rc * C * L]
        b = n * Vin; gd = [b, C * (R + Rc) * b]
        b = n * D; gvi = [b, C * (R + Rc) * b]
        gio = [R, Rc * C * R]
        return den, [gvd, gvv, gd, gio, gvi, zo]
    den = dcm_den(2 * Fsw * L * Vo ** 2 / n ** 2)
    q = Vin - Vo / n
    b = 2 * Vin * Vo * R * D * q; gvd = [b, Rc * C * b]
    b = Vo * R * D ** 2 * (2 * Vin - Vo / n); gvv = [b, Rc * C * b]
    b = -2 * Fsw * L * R * Vo ** 2 / n ** 2; zo = [b, Rc * C * b]
    b = 2 * Vin * Vo * D * q; gd = [b, C * (R + Rc) * b]
    b = Vo * D ** 2 * (2 * Vin - Vo / n); gvi = [b, C * (R + Rc) * b]
    b = Vin ** 2 * R * D ** 2; gio = [b, Rc * C * b]
    return den, [gvd, gvv, gd, gio, gvi, zo]

FAMILIES = [
    ('BoostDiode', lambda m: boost(m, True)),
    ('Boost', lambda m: boost(m, False)),
    ('BuckBoostDiode', lambda m: buckboost_like(m, True, 1.0)),
    ('BuckBoost', lambda m: buckboost_like(m, False, 1.0)),
    ('Buck', buck),
    # the flyback's discontinuous model does not use the turns ratio
    ('Flyback', lambda m: buckboost_like(m, True, n if m == 0 else 1.0)),
    ('Forward', forward),
]

for name, f in FAMILIES:
    for mode in (0, 1):
        den, members = f(mode)
        vals = []
        for mem in members:
            num, d = (mem if isinstance(mem, tuple) else (mem, den))
            vals.append(H(num, d))
        body = ', '.join('{%.17g, %.17g}' % (v.real, v.imag) for v in vals)
        print('        {PowerStageFamily::%s, %d, {%s}},' % (name, mode, body))
