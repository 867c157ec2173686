/*
 * Guards the small impedance, sensor and resonance formulas against undefined results.
 */
#include "plants/PlantTopology.h"

#include "core/ComplexDivision.h"

#include <cmath>

namespace plant_topology {

Complex RealOverInductor(double x, Complex s, double RL, double L)
{
    const Complex ZL = Complex(RL, 0.0) + s * L;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With RL = 0 and s = 0 the impedance is 0, so this returns before the division.
    if (!std::isfinite(ZL.real()) || !std::isfinite(ZL.imag()) || ZL == Complex(0.0, 0.0)) return {nan, nan};
    return dv::DivideScaled({x, 0.0}, ZL);
}

double SensorDcModulus(const CMetaFunci* sensor) { return sensor ? std::abs(sensor->Evaluate(0.0, 0.0)) : 0.0; }

bool ResonanceFrequency(double LC, double& f)
{
    constexpr double kTwoPi = 6.283185307179586;
    const double p = kTwoPi * std::sqrt(LC);
    // LC = 1e-8 gives p of about 6.28e-4 and f near 1592.
    if (p == 0.0) return false;
    f = 1.0 / p;
    return true;
}

} // namespace plant_topology
