#!/usr/bin/env python3
"""Reference values of the boost PFC plant tests, computed outside the product.

1. The inductor current from the duty cycle of a boost averaged over a switching period (state-space
   averaging with RL and the capacitor's Rc), linearised at the instantaneous line voltage
   vg = sqrt(2)*Vin*sin(theta): the duty D' = vg/Vo, the DC output current Po/Vo, IL = Po/vg. The
   load is a resistor R = Vo^2/Po, or a constant-power load whose incremental resistance is -R.
2. The line-cycle waveforms of a PFC design with simple elements: outer sensor a gain Kv, outer
   compensator g/(s + wp), inner sensor a gain Hi, multiplier gain KB without feed-forward.

Not run by the build; the printed values are written into tests/plants/PfcPlantTest.cpp.
"""
import mpmath as mp
import sympy as sp

mp.mp.dps = 40


def gild_reference():
    s, L, C, RL, Rc, Dp, Vo, IL, Rload = sp.symbols("s L C RL Rc Dp Vo IL Rload")
    i, vc, vo, io = sp.symbols("i vc vo io")
    d = 1
    eqs = [
        sp.Eq(L * s * i, -RL * i - Dp * vo + Vo * d),
        sp.Eq(C * s * vc, Dp * i - IL * d - io),
        sp.Eq(vo, vc + Rc * (Dp * i - IL * d - io)),
        sp.Eq(io, vo / Rload),
    ]
    sol = sp.solve(eqs, [i, vc, vo, io], dict=True)[0]
    G = sp.simplify(sol[i])
    Vin, Vout, Po, theta, RLv, Lv, Rcv, Cv = (mp.mpf(120), mp.mpf(380), mp.mpf(500), mp.mpf(60),
                                              mp.mpf("0.05"), mp.mpf("0.6e-3"), mp.mpf("0.03"),
                                              mp.mpf("330e-6"))
    vg = mp.sqrt(2) * Vin * mp.sin(theta * mp.pi / 180)
    R = Vout ** 2 / Po
    print("inputs: Vin 120, RL 0.05, L 0.6e-3, Rc 0.03, C 330e-6, Vo 380, Po 500, angle 60")
    for name, Rl in (("resistive", R), ("constant power", -R)):
        subs = {L: Lv, C: Cv, RL: RLv, Rc: Rcv, Dp: vg / Vout, Vo: Vout, IL: Po / vg, Rload: Rl}
        f = sp.lambdify(s, G.subs({k: sp.Float(str(v), 40) for k, v in subs.items()}), "mpmath")
        for fr in (10, 1000, 30000):
            z = f(mp.mpc(0, 2 * mp.pi * fr))
            print(f"{name} f={fr}: {mp.nstr(z.real, 17)} {mp.nstr(z.imag, 17)}")


def line_reference():
    # Plant: Vin 230, Vo 400, Po 300, C 450e-6, L 1.1e-3, fsw 1e5, fl 50.
    Vin, Vo, Po, C, L, fsw, fl = (mp.mpf(230), mp.mpf(400), mp.mpf(300), mp.mpf("450e-6"),
                                  mp.mpf("1.1e-3"), mp.mpf(100000), mp.mpf(50))
    Kv, g, wp, Hi, KB, Vsat = (mp.mpf("0.01"), mp.mpf(2000), mp.mpf(100), mp.mpf("0.25"),
                               mp.mpf("1e-3"), mp.mpf(6))
    Vpk = mp.mpf("1.4142135624") * Vin
    wl = 2 * mp.pi * fl
    Vm = Vpk * KB
    s2 = mp.mpc(0, 2 * wl)
    Cv = g / (s2 + wp)
    ripple = abs(Kv * Cv) * Po / (2 * wl * C * Vo)
    phi = mp.arg(Cv)
    # The level of the compensator output at which the fundamental of the line current
    # i(t) = Vea(t)*vin(t)*KB/Hi has the peak 2*Po/Vpk (the current of Po at unity power factor),
    # by Fourier integrals over one line period and a numerical root.
    def fundamental(level):
        i = lambda t: (level + ripple * mp.sin(2 * wl * t + phi)) * Vpk * mp.sin(wl * t) * KB / Hi
        a1 = mp.quad(lambda t: i(t) * mp.cos(wl * t), [0, 1 / (2 * fl), 1 / fl]) * 2 * fl
        b1 = mp.quad(lambda t: i(t) * mp.sin(wl * t), [0, 1 / (2 * fl), 1 / fl]) * 2 * fl
        return mp.sqrt(a1 ** 2 + b1 ** 2) - 2 * Po / Vpk
    level = mp.findroot(fundamental, mp.mpf(1))
    print("outer: Kv 0.01, Cv 2000/(s + 100), Hi 0.25, KB 1e-3, Vsat 6")
    print("ripple", mp.nstr(ripple, 17), "phi", mp.nstr(phi, 17), "level", mp.nstr(level, 17))
    for t in (mp.mpf("0.003"), mp.mpf("0.0071")):
        vea = level + ripple * mp.sin(2 * wl * t + phi)
        ig = vea * Vpk * mp.sin(wl * t) * KB / Hi
        print(f"t={t}: Vea {mp.nstr(vea, 17)} ig {mp.nstr(ig, 17)}")


def inner_reference():
    # The inner compensator output at the instant of largest switching ripple: default plant,
    # ramp Vp 4, Vv 1, tr 8e-6, inner compensator Ci = 5e4/s, Hi 0.25, the outer loop above.
    Vin, Vo, Po, C, L, fsw, fl = (mp.mpf(230), mp.mpf(400), mp.mpf(300), mp.mpf("450e-6"),
                                  mp.mpf("1.1e-3"), mp.mpf(100000), mp.mpf(50))
    Kv, g, wp, Hi, KB, Vsat = (mp.mpf("0.01"), mp.mpf(2000), mp.mpf(100), mp.mpf("0.25"),
                               mp.mpf("1e-3"), mp.mpf(6))
    Vp, Vv, tr = mp.mpf(4), mp.mpf(1), mp.mpf("8e-6")
    Vpk = mp.mpf("1.4142135624") * Vin
    wl = 2 * mp.pi * fl
    # First zero of the ripple slope over a line period, by the 199-step scan with linear
    # interpolation inside the step.
    k = Vpk * wl / (L * fsw)
    gfun = lambda t: k * mp.cos(wl * t) * (1 - 2 * Vpk * mp.sin(wl * t) / Vo)
    h = 1 / fl / 199
    ts = 0
    for n in range(199):
        t0, t1 = n * h, (n + 1) * h
        g0, g1 = gfun(t0), gfun(t1)
        if (g0 < 0) != (g1 < 0):
            ts = t0 - g0 * (t1 - t0) / (g1 - g0)
            break
    vo = Vo + (Po / Vo) * mp.sin(2 * wl * ts + mp.pi) / (2 * wl * C)
    vin = abs(Vpk * mp.sin(wl * ts))
    d = min(max(1 - vin / vo, 0), 1)
    di = d * vin / (L * fsw)
    T = 1 / fsw
    V0 = Vv + (Vp - Vv) * d / (tr * fsw)
    # The ripple of the inductor current over one switching period (its mean does not enter).
    ripple = lambda t: di * t / (d * T) if t < d * T else di * (T - t) / ((1 - d) * T)
    ws = 2 * mp.pi * fsw
    print("ramp Vp 4, Vv 1, tr 8e-6; Ci = 5e4/s; t*", mp.nstr(ts, 17), "d*", mp.nstr(d, 17))
    for t in (mp.mpf("3e-6"), mp.mpf("7.3e-6")):
        total = 0
        for n in range(1, 11):
            an = mp.quad(lambda x: ripple(x) * mp.cos(n * ws * x), [0, d * T, T]) * 2 / T
            bn = mp.quad(lambda x: ripple(x) * mp.sin(n * ws * x), [0, d * T, T]) * 2 / T
            # The inner compensator's output is Ci times the sensed ripple (its error's ripple).
            Ci = mp.mpf(50000) / mp.mpc(0, n * ws)
            psi = mp.arg(Ci)
            total += abs(Ci) * (an * mp.cos(n * ws * t + psi) + bn * mp.sin(n * ws * t + psi))
        print(f"t={t}: ico {mp.nstr(V0 - Hi * total, 17)}")


if __name__ == "__main__":
    gild_reference()
    line_reference()
    inner_reference()
