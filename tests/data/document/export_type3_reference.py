# Reference values of the Type 3 compensator export: R(s) = (1 + s/wz)^2 / ((s/wp0)(1 + s/wp)^2)
# with fz = 1 kHz (double zero), fp = 50 kHz (double pole), fp0 = 1 kHz, from its factored closed
# form at 5 logarithmic points from 100 Hz to 1 MHz, printed as "%g" rows of the export table.
import numpy as np

fz, fp, fp0 = 1e3, 50e3, 1e3
wz, wp, wp0 = (2 * np.pi * f for f in (fz, fp, fp0))
for f in np.logspace(2, 6, 5):
    s = 2j * np.pi * f
    r = (1 + s / wz) ** 2 / ((s / wp0) * (1 + s / wp) ** 2)
    # Phase from the factors, so no wrapping question arises.
    ph = 2 * np.degrees(np.arctan(f / fz)) - 90 - 2 * np.degrees(np.arctan(f / fp))
    print("%g\t%g\t%g" % (f, 20 * np.log10(abs(r)), ph))
