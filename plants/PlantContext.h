#pragma once
// What the plant's loop operations read from the design record of a loop: its sensor K, modulator
// Fm and compensator R (elements evaluated at s), the design point's crossover frequency, two
// component values of the compensator, and the modulator's carrier. Every accessor accepts a null
// record and then answers "nothing": a null element, 0, or false.
#include "core/ComplexDivision.h"
#include "core/CompensatorKinds.h"
#include "core/MetaFunci.h"

#include <complex>
#include <new>

class CDocDat;

namespace plant_context {

const CMetaFunci* Sensor(const CDocDat* record);
const CMetaFunci* Modulator(const CDocDat* record);
const CMetaFunci* Compensator(const CDocDat* record);
// The multiplier of a PFC design.
const CMetaFunci* Multiplier(const CDocDat* record);
// The crossover frequency fc of the design point (Hz).
double CrossoverFrequency(const CDocDat* record);
// The component X of the embedded divider and the compensator resistor Rar.
double DividerComponent(const CDocDat* record);
double CompensatorRar(const CDocDat* record);
// The carrier of the analog modulator: peak Vp, valley Vv and rise time tr. False without one.
bool Carrier(const CDocDat* record, double& Vp, double& Vv, double& tr);

// The response at s of an element of the record (sensor, modulator or compensator, as the
// accessors above give them); 0 without an element.
inline std::complex<double> ValueAt(const CMetaFunci* element, std::complex<double> s)
{
    return element ? element->EvaluateElement(s) : std::complex<double>(0.0, 0.0);
}

// The response at s through the element's own Evaluate, whatever its class; 0 without an element.
inline std::complex<double> EvaluateOrZero(const CMetaFunci* element, std::complex<double> s)
{
    return element ? element->Evaluate(s.real(), s.imag()) : std::complex<double>(0.0, 0.0);
}

// ValueAt at s = j·w[i] for the n angular frequencies w, into out.
inline void ValuesOnAxis(const CMetaFunci* element, const double* w, int n, std::complex<double>* out)
{
    if (!element) {
        for (int i = 0; i < n; ++i) out[i] = {0.0, 0.0};
        return;
    }
    element->EvaluateElementOnAxis(w, n, out);
}

// The sweep forms evaluate each element over a stretch of this many points at a time, held on the
// stack.
constexpr int kStretch = 64;

// Room for the values of one stretch, left unset: a sweep form writes every value before it reads
// it, and the crossing searches ask for single points many times over, where setting a whole
// stretch first would cost more than the point.
class Stretch {
public:
    std::complex<double>* data() { return std::launder(reinterpret_cast<std::complex<double>*>(m_bytes)); }
    std::complex<double>& operator[](int i) { return data()[i]; }

private:
    alignas(std::complex<double>) unsigned char m_bytes[kStretch * sizeof(std::complex<double>)];
};

// Compensators whose output is the error signal itself (PI by parameters, the digital ones and the
// equation ones): the reference enters at their error sum, so the closed loop takes R, not 1 + R,
// in its numerator.
inline bool IsDirectCompensator(int type)
{
    switch (type) {
    case 39: case 56: case 57: case 86: case 87: return true;
    default: return false;
    }
}


inline int TypeOf(const CMetaFunci* element) { return element ? element->m_type : 0; }

// n / d, or 0 when d is exactly 0: the closed-loop and impedance formulas never divide by zero.
inline std::complex<double> QuotientOrZero(std::complex<double> n, std::complex<double> d)
{
    if (d == std::complex<double>(0.0, 0.0)) return {0.0, 0.0};
    return dv::DivideScaled(n, d);
}

// a / b, or 0 when b is exactly 0, by the library's complex division (the bridge plants' rule).
inline std::complex<double> DivOrZero(std::complex<double> a, std::complex<double> b)
{
    if (b == std::complex<double>(0.0, 0.0)) return {0.0, 0.0};
    return a / b;
}

} // namespace plant_context
