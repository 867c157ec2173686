#include "threephase/EMIFilterCircuit.h"

#include "core/ComplexDivision.h"

#include <numbers>

namespace emi {

namespace {

Complex Div(Complex n, Complex d) { return dv::DivideScaled(n, d); }
Complex Mul(Complex a, Complex b) { return dv::MulPlain(a, b); }
Complex Par(Complex a, Complex b) { return Div(Mul(a, b), a + b); }
// A capacitor with its series resistance.
Complex Cap(Complex s, double C, double r) { return Div(1.0, Mul(s, Complex(C, 0.0))) + r; }

bool HasFilter(int structure) { return structure >= kStructure1 && structure <= kStructure4; }
bool TwoStages(int structure) { return structure == kStructure3 || structure == kStructure4; }

// The branches of one evaluation.
struct Branches {
    Complex Ls1, Ls2, Lc1, Lc2; // series: differential and common mode, stages 1 and 2
    Complex Sh1, Sh2, W1, W2;   // shunts: differential and common mode, stages 1 and 2
};

Branches BranchesAt(const Components& c, int structure, Complex s)
{
    Branches b;
    b.Ls1 = s * c.Ldm1 + c.rLdm1 + s * c.Llk_cm1;
    b.Ls2 = s * c.Ldm2 + c.rLdm2 + s * c.Llk_cm2;
    b.Lc1 = (s * c.Ldm1 + c.rLdm1) / 3.0 + s * c.Lcm1;
    b.Lc2 = (s * c.Ldm2 + c.rLdm2) / 3.0 + s * c.Lcm2;
    const Complex Cd1 = Cap(s, c.Cdm1, c.rCdm1), Cc1 = Cap(s, c.Ccm1, c.rCcm1);
    const Complex Cd2 = Cap(s, c.Cdm2, c.rCdm2), Cc2 = Cap(s, c.Ccm2, c.rCcm2);
    switch (structure) {
    case kStructure1: b.Sh1 = Par(Cd1, Cc1); b.W1 = Cc1 / 3.0; break;
    case kStructure2: b.Sh1 = Par(Par(Cd1, Cap(s, c.Cdamp, c.rCdamp)), Cc1); b.W1 = Cc1 / 3.0; break;
    case kStructure3:
        b.Sh1 = Par(Cd1, Cc1);
        b.Sh2 = Par(Cd2, Cc2);
        b.W1 = Cc1 / 3.0;
        b.W2 = Cc2 / 3.0;
        break;
    default: // Structure 4: the common-mode capacitor in series with a third of the X capacitor
        b.Sh1 = Cd1;
        b.Sh2 = Cd2;
        b.W1 = Cd1 / 3.0 + Cc1;
        b.W2 = Cd2 / 3.0 + Cc2;
        break;
    }
    return b;
}

} // namespace

double CommonModeDivider(const Components& c)
{
    return (2 * c.Cr_gnd + 3 * c.Cmos) / (2 * c.Cr_gnd + 6 * c.Cmos);
}

Complex AttenuationDM(const Components& c, int structure, const Stage& stage, Complex s)
{
    if (!HasFilter(structure)) return {};
    const Branches b = BranchesAt(c, structure, s);
    const Complex Zdm = stage.filterL ? stage.ZLgrid : stage.ZLCL;
    Complex H, X;
    if (TwoStages(structure)) {
        const Complex Zi2 = Par(Zdm, b.Sh2);
        const Complex H2 = Div(b.Sh2, b.Sh2 + Zdm);
        H = Mul(H2, Div(b.Sh1, b.Ls2 + Zi2 + b.Sh1));
        X = b.Ls1 + Par(b.Ls2 + Zi2, b.Sh1);
    } else {
        H = Div(b.Sh1, b.Sh1 + Zdm);
        X = b.Ls1 + Par(Zdm, b.Sh1);
    }
    const Complex ZL = s * c.Llisn, ZC = Div(1.0, Mul(s, Complex(c.Clisn, 0.0))), R = c.Rlisn;
    const Complex withFilter = Div(Mul(Mul(H, ZL), R), Mul(X + ZL, R + ZC) + Mul(X, ZL));
    const Complex without = Div(Mul(ZL, R), Mul(Zdm + ZL, R + ZC) + Mul(Zdm, ZL));
    return Div(withFilter, without);
}

Complex AttenuationCM(const Components& c, int structure, const Stage& stage, Complex s)
{
    if (!HasFilter(structure)) return {};
    const Branches b = BranchesAt(c, structure, s);
    const Complex Zcm = stage.filterL ? stage.ZLgrid : stage.ZL1L2;
    // The source: the switches' capacitance against the one to ground, seen from the three phases
    // in parallel.
    const Complex Zm = Div(1.0, Mul(3.0 * s, Complex(c.Cmos, 0.0)));
    const Complex Zg = Div(1.0, Mul(s, Complex(2 * c.Cr_gnd + 3 * c.Cmos, 0.0)));
    const Complex K = Div(Zm, Zm + Zg);
    const Complex Y = Zcm / 3.0 + Par(Zm, Zg);
    Complex H, X;
    if (TwoStages(structure)) {
        const Complex H2 = Mul(K, Div(b.W2, Y + b.W2));
        const Complex Zi2 = Par(Y, b.W2);
        H = Mul(H2, Div(b.W1, b.Lc2 + Zi2 + b.W1));
        X = b.Lc1 + Par(b.Lc2 + Zi2, b.W1);
    } else {
        H = Mul(K, Div(b.W1, Y + b.W1));
        X = b.Lc1 + Par(Y, b.W1);
    }
    const Complex ZL3 = s * c.Llisn / 3.0, ZC = Div(1.0, Mul(s, Complex(c.Clisn, 0.0))), R = c.Rlisn;
    const Complex RZ = R * ZL3;
    const Complex withFilter = Div(Mul(H, RZ), Mul(X + ZL3, (R + ZC) / 3.0) + Mul(X, ZL3));
    const Complex without = Div(Mul(K, RZ), Mul(Y + ZL3, (R + ZC) / 3.0) + Mul(Y, ZL3));
    return Div(withFilter, without);
}

Complex OutputImpedance(const Components& c, int structure, Complex s)
{
    if (!HasFilter(structure)) return {};
    const Branches b = BranchesAt(c, structure, s);
    const Complex first = Par(b.Ls1, b.Sh1);
    return TwoStages(structure) ? Par(b.Ls2 + first, b.Sh2) : first;
}

Complex OutputImpedanceDq(const Components& c, int structure, double fline, Complex s)
{
    const double wl = 2 * std::numbers::pi * fline;
    return (OutputImpedance(c, structure, s + Complex(0.0, wl)) + OutputImpedance(c, structure, s - Complex(0.0, wl))) /
           2.0;
}

} // namespace emi
