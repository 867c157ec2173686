#!/usr/bin/python3
"""Writes the golden report texts of tests/document/ReportTest.cpp.

The texts are assembled from the report formats (CR LF line ends, 0xBA for the degree sign,
"%g" of the C library for the coefficients, engineering notation with three decimals at most for
every other number, its mantissa rounded before its prefix is chosen) and from values
computed here, independently of the program:

  * the buck's operating point from the closed-form CCM relations;
  * the loop without compensator A(s) = Gvd(s) * K * Fm from the textbook averaged model of the
    buck with RL, Rc: Gvd = Vin*(1 + s*Rc*C) / (L*C*(R+Rc)/R*s^2 + (L/R + C*(Rc + RL + Rc*RL/R))*s
    + 1 + RL/R);
  * the K factor of the Type 3 from the phase of A at fc (on the branch of its 100-point log table
    unwrapped), the components from the K-factor relations, and the coefficients
    from the op-amp network Zf/Zi expanded with sympy (not from the program's formulas);
  * the digital PI from the z-domain design at the crossover (zero d and gain K);
  * the Type 2 of the DC-DC double loop's inner loop on iL/d of the same buck (textbook
    form), its components from the K-factor relations and its coefficients from its network;
  * the divider from Rt = Vo^2*1000/Po;
  * the phase crossover from a 100-point log sweep of the loop phase + 180 with linear
    interpolation of the zero crossings (of several, the one with the smallest gain margin), the
    gain margin and attenuation from the exact responses.

The digital PI's margins are not designed here: the test gives the record PhF, GM and Atte
(values below) after its design, so the text checks only how they are written.

Run: /usr/bin/python3 tests/data/document/make_report_goldens.py (from the repository root).
"""
import math
import os

import numpy as np
import sympy as sp

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"
DEG = "\xba"
RULE = "    " + "-" * 39


def g(x):
    return "%g" % x


def en(x):
    """Engineering notation, no blank before the prefix."""
    m = abs(x)
    if m < 1e-16:
        return "0"
    rows = [(1e-9, 1e12, "p"), (1e-6, 1e9, "n"), (1e-3, 1e6, "u"), (1.0, 1e3, "m"),
            (1e3, 1.0, ""), (1e6, 1e-3, "k"), (1e9, 1e-6, "M"), (1e12, 1e-9, "G")]
    # The mantissa is rounded before the prefix is chosen: one that rounds up to 1000 takes the
    # next prefix, one that rounds to 0 (in pico) is "0".
    for i, (below, factor, letter) in enumerate(rows):
        if m < below:
            for _, factor, letter in rows[i:]:
                t = "%.3f" % (x * factor)
                if abs(float(t)) >= 1000:
                    continue
                t = t.rstrip("0").rstrip(".")
                return "0" if t in ("0", "-0") else t + letter
            break
    return "%.3e" % x


def write(name, text):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(text.encode("latin-1"))


def lines(*items):
    return "".join(i + CRLF for i in items)


def nv(name, value):
    return "        " + name.ljust(10) + "= " + value


# ---------------------------------------------------------------------------------------------
# Voltage-mode buck with its default inputs
Vin, RL, L, Rc, C, Po, Fsw, Vo = 12.0, 1e-9, 30e-6, 0.05, 160e-6, 2.5, 250000.0, 3.3
R = Vo * Vo / Po
Io = Po / Vo
D = Vo / Vin
assert 2 * L * Fsw / R > 1 - D  # continuous conduction
ripple_half = (Vin - Vo) * D / (Fsw * L) / 2
ILmax, ILmin = Io + ripple_half, Io - ripple_half

k_sensor = 2.5 / 3.3  # divider gain, reference 2.5 V
Vref = k_sensor * Vo
Fm = 1 / 1.8  # gain modulator
Vp, Vv, tr = 1.8, 0.0, 1 / Fsw  # carrier kept on the compensator
R11 = 10000.0
fmin, fmax = 10.0, 1e6


def gvd(s):
    num = Vin * (1 + s * Rc * C)
    den = L * C * (R + Rc) / R * s**2 + (L / R + C * (Rc + RL + Rc * RL / R)) * s + 1 + RL / R
    return num / den


def A(f):
    return gvd(2j * math.pi * f) * k_sensor * Fm


def log_sweep(n):
    a = math.log10(fmin)
    step = (math.log10(fmax) - a) / (n - 1)
    return [10 ** (a + i * step) for i in range(n)]


def phase_on_branch(F, f0):
    """The phase of F at f0 itself, on the branch of its 100-point log table unwrapped."""
    fs = log_sweep(100)
    ph = np.unwrap(np.angle([F(f) for f in fs])) * 180 / math.pi
    table = float(np.interp(f0, fs, ph))
    own = math.degrees(np.angle(F(f0)))
    return own + 360 * round((table - own) / 360)


def table_phase_at(f0):
    return phase_on_branch(A, f0)


# ---------------------------------------------------------------------------------------------
# Single loop, Type 3 by the K factor at fc = 20 kHz, PhM = 60
fc, PhM = 20000.0, 60.0
wc = 2 * math.pi * fc
absA = abs(A(fc))
phi = table_phase_at(fc)
K = math.tan(((PhM - phi) / 90 + 1) * math.pi / 8)
gsum = K * K * absA / (wc * R11)
C3 = gsum / (K * K)
C2 = gsum - C3
C23 = C2 * C3 / (C2 + C3)
R2 = K / (wc * C2)
R1 = R11 / (K * K - 1)
C1 = K / ((R1 + R11) * wc)
fp = 1 / (2 * math.pi * R2 * C23)
fz = 1 / (2 * math.pi * R2 * C2)
fi = 1 / (2 * math.pi * R11 * (C2 + C3))
kgain = R2 * C2 / ((C2 + C3) * R11)
assert abs(kgain * K * absA - 1) < 1e-12

# The network: Zf = (R2 + 1/(s C2)) || 1/(s C3), Zi = R11 || (R1 + 1/(s C1)); H = Zf/Zi.
s = sp.symbols("s")
sR1, sR2, sR11, sC1, sC2, sC3 = sp.symbols("R1 R2 R11 C1 C2 C3", positive=True)
zf = 1 / (1 / (sR2 + 1 / (s * sC2)) + s * sC3)
zi = 1 / (1 / sR11 + 1 / (sR1 + 1 / (s * sC1)))
num, den = sp.fraction(sp.together(sp.simplify(zf / zi)))
num, den = sp.Poly(sp.expand(num), s), sp.Poly(sp.expand(den), s)
values = {sR1: R1, sR2: R2, sR11: R11, sC1: C1, sC2: C2, sC3: C3}
ncoef = [float(c.subs(values)) for c in num.all_coeffs()][::-1] + [0.0] * 4  # s^0 first
dcoef = [float(c.subs(values)) for c in den.all_coeffs()][::-1] + [0.0] * 4
norm = ncoef[0]  # the constant numerator term becomes 1
b = [c / norm for c in ncoef[:3]]
a = [c / norm for c in dcoef[:4]]
assert abs(b[0] - 1) < 1e-15 and a[0] == 0


def comp(f):
    sv = 2j * math.pi * f
    return (b[2] * sv**2 + b[1] * sv + b[0]) / (a[3] * sv**3 + a[2] * sv**2 + a[1] * sv + a[0])


# Divider
Rt = Vo * Vo * 1000 / Po
Ra, Rb = (1 - k_sensor) * Rt, k_sensor * Rt
I = Vo / (Ra + Rb)
Pa, Pb = I * I * Ra, I * I * Rb

# Margins: the loop phase + 180 on 100 log points, the zero crossing interpolated linearly.
fs = log_sweep(100)
q = np.unwrap(np.angle([comp(f) * A(f) for f in fs])) * 180 / math.pi + 180
crossings = []
for i in range(len(fs) - 1):
    if q[i] == 0:
        crossings.append(fs[i])
    elif q[i] * q[i + 1] < 0:
        crossings.append(fs[i] + (fs[i + 1] - fs[i]) * (0 - q[i]) / (q[i + 1] - q[i]))
# With several crossings the one of the smallest gain margin counts.
margins = [(-20 * math.log10(abs(comp(f) * A(f))), f) for f in crossings[:3]]
GM, PhF = min(margins)
Atte = 20 * math.log10(abs(k_sensor * comp(Fsw)))

x = Vv + (Vp - Vv) * (1 / Fsw) * D / tr  # steady compensator output
dlevel = Vref - x

input_single = lines(
    "INPUT DATA ", "Single loop", "", RULE,
    "    Frequency range (Hz) : (" + en(fmin) + ", " + en(fmax) + ")",
    "    Cross frequency (Hz) = " + en(fc),
    "    Phase margin     (" + DEG + ") = " + en(PhM),
    "", "    Plant", RULE, "        Buck (voltage mode controlled)", "",
    nv("Vin(V)", en(Vin)), nv("RL(Ohms)", en(RL)), nv("L(H)", en(L)), nv("Rc(Ohms)", en(Rc)),
    nv("C(F)", en(C)), nv("Po(W)", en(Po)), nv("Fsw(Hz)", en(Fsw)), nv("Vo(V)", en(Vo)),
    "", "        Steady-state dc operating point", "        " + "-" * 35,
    nv("Conduction mode", "Continuous"), nv("Duty cycle", en(D)), nv("IL avg(A)", en(Io)),
    nv("IL max(A)", en(ILmax)), nv("IL min(A)", en(ILmin)), nv("Io avg(A)", en(Io)), nv("R(Ohms)", en(R)),
    "        Vcomp(V)  = " + en(x),
    "", "    Sensor", RULE, "        Voltage divider", "        Vref/Vo  = " + en(k_sensor),
    "", "    Compensator", RULE, "        Type 3",
    "        Gmod      = " + en(Fm), "        R11(Ohms) = " + en(R11),
    "        Vp(V)     = " + en(Vp), "        Vv(V)     = " + en(Vv), "        tr(sec)   = " + en(tr),
    "        Vref(V)   = " + en(Vref),
    "", "        Steady-state dc operating point", "        " + "-" * 35,
    "        IC_C3(V)  = " + en(dlevel), "        IC_C2(V)  = " + en(dlevel), "        IC_C1(V)  = 0",
    "")

results_single = lines(
    "RESULTS", "", "    Compensator (Analog):", RULE, "",
    "        R1  (Ohms) = " + en(R1), "        R2  (Ohms) = " + en(R2),
    "        C1  (  F ) = " + en(C1), "        C2  (  F ) = " + en(C2), "        C3  (  F ) = " + en(C3),
    "        fz1 ( Hz ) = " + en(fz), "        fz2 ( Hz ) = " + en(fz),
    "        fp1 ( Hz ) = " + en(fp), "        fp2 ( Hz ) = " + en(fp),
    "        fi  ( Hz ) = " + en(fi),
    "        Kgain      = " + en(kgain), "",
    "        b2  ( s^2) = " + g(b[2]), "        b1  ( s  ) = " + g(b[1]), "        b0         = " + g(b[0]),
    "",
    "        a3  ( s^3) = " + g(a[3]), "        a2  ( s^2) = " + g(a[2]), "        a1  ( s  ) = " + g(a[1]),
    "        a0         = " + g(a[0]),
    "", "",
    "    Sensor:", RULE, "",
    "        Ra  (Ohms) = " + en(Ra), "        Rb  (Ohms) = " + en(Rb), "",
    "        Pa (Watts) = " + en(Pa), "        Pb (Watts) = " + en(Pb), "",
    "    Loop performance parameters:", RULE, "",
    "        PhF ( Hz ) = " + en(PhF), "        GM  ( dB ) = " + en(GM), "        Ripple gain ( dB ) = " + en(Atte),
    "")

full_single = (lines("<<<<<<<<<<<<<<<<  INPUT DATA >>>>>>>>>>>>>>>>") + input_single + CRLF + CRLF +
               lines("<<<<<<<<<<<<<<<<  RESULTS >>>>>>>>>>>>>>>>>>>") + results_single + CRLF + CRLF)

# ---------------------------------------------------------------------------------------------
# Single loop, digital PI (56) at fc = 200 Hz, PhM = 100, sampled at Fsamp = 250 kHz; floating-point
# coefficients, DPWM leading edge. The coefficients are given to the record after its design.
fcd, PhMd = 200.0, 100.0
Fsamp = 250000.0
digital = dict(Nsteps=4096, tsync=4e-6, Gmod=2.442e-4, tdelay=6.667e-7, Vmin=0, Vmax=5, Nbits=12,
               Fsamp=Fsamp, Vref_Digital=2457, X=0, Y=15, dpwm=1, fmt=0)
b1_d, b2_d = 0.0123456789, -0.0120987654
PhF_d, GM_d, Atte_d = 61234.5, 8.25, -21.5  # given to the record by the test
Rb_d = 10000.0
Ra_d = (1 / k_sensor - 1) * Rb_d  # the digital divider keeps its lower resistor

input_digital = lines(
    "INPUT DATA ", "Single loop", "", RULE,
    "    Frequency range (Hz) : (" + en(fmin) + ", " + en(fmax) + ")",
    "    Cross frequency (Hz) = " + en(fcd),
    "    Phase margin     (" + DEG + ") = " + en(PhMd),
    "", "    Plant", RULE, "        Buck (voltage mode controlled)", "",
    nv("Vin(V)", en(Vin)), nv("RL(Ohms)", en(RL)), nv("L(H)", en(L)), nv("Rc(Ohms)", en(Rc)),
    nv("C(F)", en(C)), nv("Po(W)", en(Po)), nv("Fsw(Hz)", en(Fsw)), nv("Vo(V)", en(Vo)),
    "", "        Steady-state dc operating point", "        " + "-" * 35,
    nv("Conduction mode", "Continuous"), nv("Duty cycle", en(D)), nv("IL avg(A)", en(Io)),
    nv("IL max(A)", en(ILmax)), nv("IL min(A)", en(ILmin)), nv("Io avg(A)", en(Io)), nv("R(Ohms)", en(R)),
    "", "    Sensor", RULE, "        Voltage divider", "        Vref/Vo  = " + en(k_sensor),
    "", "    Compensator", RULE, "        PI digital",
    "        ---------------------ADC",
    "        Vmin(V)   = " + en(digital["Vmin"]), "        Vmax(V)   = " + en(digital["Vmax"]),
    "        Nbits     = %d" % digital["Nbits"], "        Fsamp(Hz) = " + en(Fsamp),
    "        Vref_dig  = " + en(digital["Vref_Digital"]),
    "        ------------COEFF.FORMAT", "        Floating point",
    "        --------------------DPWM", "        Leading edge",
    "        Nsteps    = %d" % digital["Nsteps"], "        tsync(s)  = " + en(digital["tsync"]))


def coef(name, value):
    return "        " + name + "         = " + g(value)


results_digital = lines(
    "RESULTS", "", "    Compensator (PI-digital):", RULE, "",
    coef("b0", 0.0), coef("b1", b1_d), coef("b2", b2_d), coef("a0", 0.0), coef("a1", 1.0), coef("a2", -1.0),
    "",
    "    Sensor:", RULE, "",
    "        Ra  (Ohms) = " + en(Ra_d), "        Rb  (Ohms) = " + en(Rb_d), "",
    "        Pa (Watts) = 0", "        Pb (Watts) = 0", "",
    "    Loop performance parameters:", RULE, "",
    "        PhF ( Hz ) = " + en(PhF_d), "        GM  ( dB ) = " + en(GM_d), "        Ripple gain ( dB ) = " + en(Atte_d),
    "")


write("report_single_type3_input.txt", input_single)
write("report_single_type3_results.txt", results_single)
write("report_single_type3_full.txt", full_single)
write("report_digital_pi_input.txt", input_digital)
write("report_digital_pi_results.txt", results_digital)

# ---------------------------------------------------------------------------------------------
# DC-DC double loop on the buck with inductor-current sensing (LCS_VMC) and its default inputs.
# Inner loop: current sensor 0.1 V/A, the 1/1.8 gain modulator, a Type 2 by the K factor at
# fc = 25 kHz with 60 degrees, R11 = 10 kΩ, the carrier 1.8 V / 0 V / 4 us. Outer loop: the plant
# that stands for the closed inner loop, the 2.5 V / 3.3 V divider and a PI analog (R11 = 10 kΩ),
# design point 1 kHz, 60 degrees. The inner loop's margins are given to the record by the test.
Hi = 0.1
fci, PhMi = 25000.0, 60.0
wci = 2 * math.pi * fci


def gild(s):
    num = Vin * (1 + s * C * (R + Rc))
    den = L * C * (R + Rc) * s**2 + (L + C * (R * Rc + RL * (R + Rc))) * s + (R + RL)
    return num / den


def Ai(f):
    return gild(2j * math.pi * f) * Hi * Fm


fs_i = log_sweep(100)
phase_i = np.unwrap(np.angle([Ai(f) for f in fs_i])) * 180 / math.pi
phi_i = phase_on_branch(Ai, fci)
Ki = math.tan((PhMi - phi_i) * math.pi / 360)
absAi = abs(Ai(fci))
gi = Ki * absAi / (wci * R11)
C3i = gi / (Ki * Ki)
C2i = gi - C3i
C23i = C2i * C3i / (C2i + C3i)
R2i = Ki / (wci * C2i)
fpi = 1 / (2 * math.pi * R2i * C23i)
fzi = 1 / (2 * math.pi * R2i * C2i)
fii = 1 / (2 * math.pi * R11 * (C2i + C3i))
kgain_i = R2i * C2i / ((C2i + C3i) * R11)
assert abs(kgain_i * absAi - 1) < 1e-12  # a K-factor Type 2 has unit gain Kgain·|A| at fc

# The Type 2 network: Zf = (R2 + 1/(s C2)) || 1/(s C3) over R11.
zf2 = 1 / (1 / (sR2 + 1 / (s * sC2)) + s * sC3)
num2, den2 = sp.fraction(sp.together(sp.simplify(zf2 / sR11)))
num2, den2 = sp.Poly(sp.expand(num2), s), sp.Poly(sp.expand(den2), s)
values2 = {sR2: R2i, sR11: R11, sC2: C2i, sC3: C3i}
n2 = [float(c.subs(values2)) for c in num2.all_coeffs()][::-1] + [0.0] * 4
d2 = [float(c.subs(values2)) for c in den2.all_coeffs()][::-1] + [0.0] * 4
bi = [c / n2[0] for c in n2[:3]]
ai = [c / n2[0] for c in d2[:4]]

# The LCS_VMC plant reports no sensed current of its own (the plant base's 0), so the inner
# sensed level y = Hi·0 is 0.
y = Hi * 0.0
xi = Vv + (Vp - Vv) * (1 / Fsw) * D / tr
PhF_i, GM_i, Atte_i = 0.0, 0.0, -3.75  # given to the record: no phase crossover
fco, PhMo = 1000.0, 60.0

operating = [
    nv("Vin(V)", en(Vin)), nv("RL(Ohms)", en(RL)), nv("L(H)", en(L)), nv("Rc(Ohms)", en(Rc)),
    nv("C(F)", en(C)), nv("Po(W)", en(Po)), nv("Fsw(Hz)", en(Fsw)), nv("Vo(V)", en(Vo)),
    "", "        Steady-state dc operating point", "        " + "-" * 35,
    nv("Conduction mode", "Continuous"), nv("Duty cycle", en(D)), nv("IL avg(A)", en(Io)),
    nv("IL max(A)", en(ILmax)), nv("IL min(A)", en(ILmin)), nv("Io avg(A)", en(Io)), nv("R(Ohms)", en(R))]

input_inner = lines(
    "INPUT DATA ", "DC-DC double loop (inner loop)", "", RULE,
    "    Frequency range (Hz) : (" + en(fmin) + ", " + en(fmax) + ")",
    "    Cross frequency (Hz) = " + en(fci),
    "    Phase margin     (" + DEG + ") = " + en(PhMi),
    "", "    Plant", RULE, "        Buck (LCS_VMC)", "",
    *operating,
    "        Vcomp(V)  = " + en(xi),
    "", "    Sensor", RULE, "        Current sensor", "        Gain      = " + en(Hi),
    "", "    Compensator", RULE, "        Type 2",
    "        Gmod      = " + en(Fm), "        R11i(Ohms)= " + en(R11),
    "        Vp(V)     = " + en(Vp), "        Vv(V)     = " + en(Vv), "        tr(sec)   = " + en(tr),
    "", "        Steady-state dc operating point", "        " + "-" * 35,
    "        IC_C3_i(V) = " + en(y - xi), "        IC_C2_i(V) = " + en(y - xi),
    "")

results_inner = lines(
    "RESULTS", "", "    Compensator (Analog):", RULE, "",
    "        R2i (Ohms) = " + en(R2i), "        C2i (  F ) = " + en(C2i), "        C3i (  F ) = " + en(C3i),
    "        fz1 ( Hz ) = " + en(fzi), "        fz2 ( Hz ) = " + en(fzi),
    "        fp1 ( Hz ) = " + en(fpi), "        fp2 ( Hz ) = " + en(fpi),
    "        fi  ( Hz ) = " + en(fii),
    "        Kgain      = " + en(kgain_i), "",
    "        b2  ( s^2) = " + g(bi[2]), "        b1  ( s  ) = " + g(bi[1]), "        b0         = " + g(bi[0]),
    "",
    "        a3  ( s^3) = " + g(ai[3]), "        a2  ( s^2) = " + g(ai[2]), "        a1  ( s  ) = " + g(ai[1]),
    "        a0         = " + g(ai[0]),
    "", "",
    "    Loop performance parameters:", RULE, "",
    "        PhF ( Hz ) = out of frequency range under study", "        GM  ( dB ) = ...",
    "        Ripple gain ( dB ) = " + en(Atte_i),
    "")

input_outer_own = lines(
    "INPUT DATA ", "DC-DC double loop (outer loop)", "", RULE,
    "    Frequency range (Hz) : (" + en(fmin) + ", " + en(fmax) + ")",
    "    Cross frequency (Hz) = " + en(fco),
    "    Phase margin     (" + DEG + ") = " + en(PhMo),
    "", "    Plant", RULE, "        (inner loop)Buck (LCS_VMC)", "", "        ",
    "", "    Sensor", RULE, "        Voltage divider", "        Vref/Vo  = " + en(k_sensor),
    "", "    Compensator", RULE, "        PI analog",
    "        R11(ohms) = " + en(R11),
    "        Vref(V)   = " + en(Vref),
    "        Vsat_minimum(V) = " + en(1.3 * y),
    "", "        Steady-state dc operating point", "        " + "-" * 35,
    "        IC_C2(V)  = " + en(Vref - y),
    "")
input_outer = input_outer_own + CRLF + "_" * 50 + CRLF + CRLF + input_inner

write("report_double_inner_input.txt", input_inner)
write("report_double_inner_results.txt", results_inner)
write("report_double_outer_input.txt", input_outer)
print("Ki =", Ki, "|Ai| =", absAi)

print("K =", K, "|A| =", absA, "PhF =", PhF)
