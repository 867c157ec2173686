#!/usr/bin/env python3
"""Reference values of the PFC line-model tests (tests/document/PfcLineModelTest.cpp).

Without ripple at twice the line frequency the line current is a pure sine, so its true THD is 0.
The model takes the rms of the fundamental as the peak over the rounded crest factor 1.4142135624,
whose square is a little above 2; the THD it reports is then sqrt(c^2/2 - 1).
"""
from mpmath import mp, mpf, sqrt

mp.dps = 40
c = mpf("1.4142135624")
print("THD without ripple:", mp.nstr(sqrt(c * c / 2 - 1), 17))
