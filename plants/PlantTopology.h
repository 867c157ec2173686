#pragma once
// Small helpers shared by the topology bases of the buck, boost and buck-boost.
#include "core/MetaFunci.h"

#include <cmath>
#include <complex>
#include <limits>

namespace plant_topology {

using Complex = std::complex<double>;

// The conduction mode's integer part: 0 continuous, 1 discontinuous, 2 boundary.
inline int ModeOf(double mode) { return static_cast<int>(mode); }

// x / ZL(s) with ZL = RL + s·L, a real divided by a complex: NaN + j·NaN when ZL is not finite or 0,
// so that a lossless, inductor-less or broken stage shows as undefined rather than as a number.
Complex RealOverInductor(double x, Complex s, double RL, double L);

// |K0|: the modulus of the sensor's value at s = 0, 0 without a sensor.
double SensorDcModulus(const CMetaFunci* sensor);

// The LC resonance 1/(2π·sqrt(LC)) of an output stage whose effective L·C is LC, into f; false
// (f untouched) when the period is 0.
bool ResonanceFrequency(double LC, double& f);

} // namespace plant_topology
