#pragma once
// The scale of a Sweep window's slider: 101 positions 0..100 over a value range, linear or
// logarithmic, and the fitting of a range around a value.

// Widens [minimum, maximum] to take in `value`; a range not yet fitted (equal limits) becomes one
// decade on either side of the value, or 0..1 around a value of 0.
void FitSweepRange(double value, double& minimum, double& maximum);

// The slider position of `value`, truncated toward zero and kept within 0..100; a position that
// is no finite number (equal limits) is 0. A logarithmic scale needs positive limits and a
// positive value: otherwise the range maps linearly.
int SweepSliderPosition(double value, double minimum, double maximum, bool logarithmic);

// The value at slider position `position`; a logarithmic range whose limits are not both positive
// maps linearly.
double SweepSliderValue(int position, double minimum, double maximum, bool logarithmic);
