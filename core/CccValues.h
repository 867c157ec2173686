#pragma once
// CccValues: the component values of the classic analog compensator of one loop (the op-amp
// network's resistors and capacitors, its zero, pole and integrator frequencies and the
// operating-point resistor). The design record's Ccc computes them; the elements and the loop's
// function set read them to rebuild a compensator from its components.
#include <cstdint>

// The plain values of the components record, kept together so that copying, resetting and
// comparing cannot miss one.
struct CccValues {
    std::int32_t m_type = 0;     // compensator type id of the last calculation
    std::int32_t m_loopKind = 0; // loop kind of the record; 1 selects the inner-loop report form
    double C1 = 0, C2 = 0, C3 = 0; // F; type 39 keeps the integral time Ti in C2
    double R1 = 0, R2 = 0;         // Ω; type 39 keeps the proportional gain Kp in R2
    double C23 = 0;                // F, series value C2·C3/(C2 + C3)
    double fz1 = 0, fz2 = 0;       // Hz, zeros
    double fp1 = 0, fp2 = 0;       // Hz, poles
    double fi = 0;                 // Hz, integrator
    double Rar = 0;                // Ω, operating-point resistor of the unattenuated types; 0 = none
    std::int32_t m_noSolution = 1; // 1 until a calculation succeeds
    double Vcc = 0;                // V, supply Rar connects to when Vref > Vo (a user value)
    double R11 = 0;                // Ω, the given input resistor, copied in by every method

    bool operator==(const CccValues&) const = default;
};
