#pragma once
// The converter's filter as a digital current loop drives it. The controller samples the current,
// computes for one period and updates the duty at the next sample, which then holds until the
// sample after: the filter sees its voltage through a zero-order hold one period late. Over a
// period the filter's state space of one axis (converter voltage in, grid current out, the grid a
// short) goes exactly from sample to sample, x[k+1] = Φ·x[k] + Γ·v[k] with Φ = e^(A·T), so the
// sampled loop's path from the controller to the current is z⁻¹·C·(z·I − Φ)⁻¹·Γ at z = e^(s·T).
//
// Written as delays this is no fixed time: with an L filter it is one and a half periods in phase
// but gains (ωT/2)/sin(ωT/2) in size, 0.2 dB at an eighth of the sampling frequency, and an LCL
// filter's resonance moves and changes its peak near half the sampling frequency. The analog
// model takes the sampled path as the filter times HoldAndDelay(s): the modulator's share of the
// loop becomes the sampled one while the DC link and the dq terms stay as the analog model forms
// them.
#include <complex>

namespace three_phase {

// The filter's circuit, one axis. The passive damping branch (Rd in series with Cd) stands beside
// the Cf branch; active damping is no part of the circuit (the controller forms it).
struct FilterCircuit {
    enum Kind { kL, kLCL, kLCLPassive };
    Kind kind = kL;
    double L = 0.0, RL = 0.0;
    double L1 = 0.0, RL1 = 0.0, L2 = 0.0, RL2 = 0.0, Cf = 0.0, Rcf = 0.0;
    double Rd = 0.0, Cd = 0.0;
    bool operator==(const FilterCircuit&) const = default;
};

class SampledFilter {
public:
    using Complex = std::complex<double>;
    static constexpr int kMaxStates = 4;

    // Nothing sampled: Valid() is false.
    SampledFilter() = default;
    // The circuit discretised at period T. Valid() is false for a period or a circuit that has no
    // such model (an inductance or capacitance that is not positive, a resistance below 0, a value
    // that is not finite).
    SampledFilter(const FilterCircuit& circuit, double T);

    bool Valid() const { return m_n > 0; }
    const FilterCircuit& Circuit() const { return m_circuit; }
    double Period() const { return m_T; }

    // The sampled path over the continuous one at s: z⁻¹·C·(z·I − Φ)⁻¹·Γ at z = e^(s·T) over the
    // filter's C·(s·I − A)⁻¹·B from converter voltage to grid current. 1 at s = 0 (the hold passes
    // a constant unchanged); below half the sampling frequency a smooth function, whatever the
    // filter's resonance, for both sides share its poles (z − e^(pT) vanishes where s − p does).
    Complex HoldAndDelay(Complex s) const;

private:
    FilterCircuit m_circuit;
    double m_T = 0.0;
    // Both sides as ratios of polynomials, ascending powers up to the state count n (i for the L
    // filter; i1, vCf, i2 and with damping vCd for the LCL filters): the sampled one in z, the
    // continuous one in σ = s·T, so that their coefficients stay within a few decades of each other.
    // Formed once; a sweep then evaluates four short polynomials at each s.
    int m_n = 0;
    double m_zNum[kMaxStates + 1] = {}, m_zDen[kMaxStates + 1] = {};
    double m_sNum[kMaxStates + 1] = {}, m_sDen[kMaxStates + 1] = {};
};

} // namespace three_phase
