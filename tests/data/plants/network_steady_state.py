"""The periodic steady state of the output network R ∥ (Rc + 1/(sC)) driven by a piecewise-linear
current, shared by the reference scripts of this folder.

With x = vC − R·I (the capacitor voltage less its average, I the current's average) the capacitor
obeys (R + Rc)·C·dx/dt = R·(i − I) − x and the output is Vo + R·(Rc·(i − I) + x)/(R + Rc). One
period maps x(0) to a·x(0) + b; the steady state is its fixed point. Integrated piece by piece
between the current's corners (`edges`, from 0 to Ts).
"""
import math

from scipy import integrate


def steady_output(i, edges, R, Rc, C, Vo, Ts, times):
    I = sum(integrate.quad(i, a, b, epsabs=1e-15, epsrel=1e-13)[0] for a, b in zip(edges, edges[1:])) / Ts
    tau = (R + Rc) * C

    def advance(x, t0, t1):
        if t1 <= t0:
            return x
        # The current read just inside the piece, so that at a corner it is the piece's own.
        lo, hi = t0 + 1e-12 * Ts, t1 - 1e-12 * Ts

        def rate(t, y):
            return [(R * (i(min(max(t, lo), hi)) - I) - y[0]) / tau]
        return integrate.solve_ivp(rate, (t0, t1), [x], method='DOP853', rtol=1e-13, atol=1e-18).y[0][-1]

    def period(x):
        for a, b in zip(edges, edges[1:]):
            x = advance(x, a, b)
        return x

    b = period(0.0)
    a = period(1.0) - b
    x0 = b / (1 - a)
    out = []
    for t in times:
        tp = t - Ts * math.floor(t / Ts)
        x = x0
        for e0, e1 in zip(edges, edges[1:]):
            if tp <= e0:
                break
            x = advance(x, e0, min(tp, e1))
        out.append(Vo + R * (Rc * (i(tp) - I) + x) / (R + Rc))
    return out
