#pragma once
// The circuit of the input EMI filter, as pure functions of its component values, its structure,
// the power stage's impedances and the complex frequency: the differential- and common-mode
// attenuations (noise at the measuring network with the filter over noise without it, for a unit
// source at the converter) and the filter's output impedance in the grid's dq frame.
#include <complex>

namespace emi {

using Complex = std::complex<double>;

// The 23 stored values of the filter, in record order.
struct Components {
    double Ldm1 = 40e-6, rLdm1 = 0.01, rCdm1 = 0.05, Cdm1 = 1e-6, Lcm1 = 1e-3, Llk_cm1 = 14e-6, rCcm1 = 0.05,
           Ccm1 = 330e-9, Cmos = 60e-12, Cr_gnd = 120e-12;
    double rCdamp = 10.0, Cdamp = 1e-6;
    double Ldm2 = 40e-6, rLdm2 = 0.01, rCdm2 = 0.05, Cdm2 = 1e-6, Lcm2 = 1e-3, Llk_cm2 = 25e-6, rCcm2 = 0.05,
           Ccm2 = 330e-9;
    // The measuring network (LISN): inductance, capacitance, measuring resistance.
    double Llisn = 50e-6, Clisn = 0.25e-6, Rlisn = 50.0;
    bool operator==(const Components&) const = default;
};

// Structures 1..4 as 0..3; kNone: no filter.
enum Structure { kStructure1 = 0, kStructure2 = 1, kStructure3 = 2, kStructure4 = 3, kNone = 4 };

// The power stage as the filter sees it at one complex frequency.
struct Stage {
    Complex ZLgrid; // grid-side inductor
    Complex ZL1L2;  // both inductors of an LCL filter in series
    Complex ZLCL;   // the whole LCL filter seen from the grid
    bool filterL = true;
};

// Common-mode divider of the switch and ground capacitances; independent of s.
double CommonModeDivider(const Components& c);

// Att_dm(s), Att_cm(s); complex 0 without a filter.
Complex AttenuationDM(const Components& c, int structure, const Stage& stage, Complex s);
Complex AttenuationCM(const Components& c, int structure, const Stage& stage, Complex s);

// Zo(s) of the filter alone; complex 0 without a filter.
Complex OutputImpedance(const Components& c, int structure, Complex s);
// Zo seen in the dq frame of a grid of frequency fline: (Zo(s + jωl) + Zo(s − jωl))/2.
Complex OutputImpedanceDq(const Components& c, int structure, double fline, Complex s);

} // namespace emi
