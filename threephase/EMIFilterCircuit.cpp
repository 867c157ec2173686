#include "threephase/EMIFilterCircuit.h"

#include "core/ComplexDivision.h"

#include <numbers>
#include <vector>

namespace emi {

namespace {

Complex Div(Complex n, Complex d) { return dv::DivideScaled(n, d); }
Complex Mul(Complex a, Complex b) { return dv::MulPlain(a, b); }
Complex Par(Complex a, Complex b) { return Div(Mul(a, b), a + b); }
// A capacitor with its series resistance.
Complex Cap(Complex s, double C, double r) { return Div(1.0, Mul(s, Complex(C, 0.0))) + r; }

bool HasFilter(int structure) { return structure >= kStructure1 && structure <= kStructure4; }
bool TwoStages(int structure) { return structure == kStructure3 || structure == kStructure4; }

// One element of a ladder: an impedance in series with the line, or one from the line to the
// return.
struct Element {
    bool shunt;
    Complex z;
};
using Ladder = std::vector<Element>;

// The filter as it is built, stage by stage from the measuring network towards the converter:
// the differential-mode inductor, the X capacitors, the common-mode choke, the Y capacitors.
// Between the X and the Y capacitors the choke shows its leakage to the differential mode and
// its common-mode inductance to the common mode, so the two capacitor nodes form two sections.
// Structure 4 has no Y capacitors of their own after the choke: they tie the X capacitors' star
// point to ground, so for the common mode they stand at the X node, in series with a third of the
// X capacitors (the three phases in parallel).
struct Ladders {
    Ladder dm, cm;
};

Ladders LaddersAt(const Components& c, int structure, Complex s)
{
    struct Stage {
        double Ldm, rLdm, Cdm, rCdm, Lcm, Llk, Ccm, rCcm;
    };
    const Stage stages[2] = {{c.Ldm1, c.rLdm1, c.Cdm1, c.rCdm1, c.Lcm1, c.Llk_cm1, c.Ccm1, c.rCcm1},
                             {c.Ldm2, c.rLdm2, c.Cdm2, c.rCdm2, c.Lcm2, c.Llk_cm2, c.Ccm2, c.rCcm2}};
    Ladders l;
    const int count = TwoStages(structure) ? 2 : 1;
    for (int k = 0; k < count; ++k) {
        const Stage& t = stages[k];
        const Complex Ldm = s * t.Ldm + t.rLdm;
        const Complex Cd = Cap(s, t.Cdm, t.rCdm), Cc = Cap(s, t.Ccm, t.rCcm);
        // The damping branch of Structure 2 stands across the X capacitors of its only stage.
        const Complex X = structure == kStructure2 ? Par(Cd, Cap(s, c.Cdamp, c.rCdamp)) : Cd;
        l.dm.push_back({false, Ldm});
        l.dm.push_back({true, X});
        l.dm.push_back({false, s * t.Llk});
        l.cm.push_back({false, Ldm / 3.0});
        if (structure == kStructure4) {
            l.cm.push_back({true, Cd / 3.0 + Cc});
            l.cm.push_back({false, s * t.Lcm});
        } else {
            l.cm.push_back({false, s * t.Lcm});
            l.dm.push_back({true, Cc});
            l.cm.push_back({true, Cc / 3.0});
        }
    }
    return l;
}

// The source seen through the ladder from the measuring network's side: its open-circuit voltage
// h and its impedance x, for a source of voltage v behind z at the ladder's far end.
void Thevenin(const Ladder& ladder, Complex v, Complex z, Complex& h, Complex& x)
{
    for (auto e = ladder.rbegin(); e != ladder.rend(); ++e) {
        if (e->shunt) {
            v = Mul(v, Div(e->z, e->z + z));
            z = Par(z, e->z);
        } else {
            z = z + e->z;
        }
    }
    h = v;
    x = z;
}

} // namespace

double CommonModeDivider(const Components& c)
{
    return (2 * c.Cr_gnd + 3 * c.Cmos) / (2 * c.Cr_gnd + 6 * c.Cmos);
}

Complex AttenuationDM(const Components& c, int structure, const Stage& stage, Complex s)
{
    if (!HasFilter(structure)) return {};
    const Complex Zdm = stage.filterL ? stage.ZLgrid : stage.ZLCL;
    Complex H, X;
    Thevenin(LaddersAt(c, structure, s).dm, 1.0, Zdm, H, X);
    const Complex ZL = s * c.Llisn, ZC = Div(1.0, Mul(s, Complex(c.Clisn, 0.0))), R = c.Rlisn;
    const Complex withFilter = Div(Mul(Mul(H, ZL), R), Mul(X + ZL, R + ZC) + Mul(X, ZL));
    const Complex without = Div(Mul(ZL, R), Mul(Zdm + ZL, R + ZC) + Mul(Zdm, ZL));
    return Div(withFilter, without);
}

Complex AttenuationCM(const Components& c, int structure, const Stage& stage, Complex s)
{
    if (!HasFilter(structure)) return {};
    const Complex Zcm = stage.filterL ? stage.ZLgrid : stage.ZL1L2;
    // The source: the switches' capacitance against the one to ground, seen from the three phases
    // in parallel.
    const Complex Zm = Div(1.0, Mul(3.0 * s, Complex(c.Cmos, 0.0)));
    const Complex Zg = Div(1.0, Mul(s, Complex(2 * c.Cr_gnd + 3 * c.Cmos, 0.0)));
    const Complex K = Div(Zm, Zm + Zg);
    const Complex Y = Zcm / 3.0 + Par(Zm, Zg);
    Complex H, X;
    Thevenin(LaddersAt(c, structure, s).cm, K, Y, H, X);
    const Complex ZL3 = s * c.Llisn / 3.0, ZC = Div(1.0, Mul(s, Complex(c.Clisn, 0.0))), R = c.Rlisn;
    const Complex RZ = R * ZL3;
    const Complex withFilter = Div(Mul(H, RZ), Mul(X + ZL3, (R + ZC) / 3.0) + Mul(X, ZL3));
    const Complex without = Div(Mul(K, RZ), Mul(Y + ZL3, (R + ZC) / 3.0) + Mul(Y, ZL3));
    return Div(withFilter, without);
}

Complex OutputImpedance(const Components& c, int structure, Complex s)
{
    if (!HasFilter(structure)) return {};
    // Seen from the converter with the grid side short-circuited.
    Complex z = 0.0;
    for (const Element& e : LaddersAt(c, structure, s).dm) z = e.shunt ? Par(z, e.z) : z + e.z;
    return z;
}

Complex OutputImpedanceDq(const Components& c, int structure, double fline, Complex s)
{
    const double wl = 2 * std::numbers::pi * fline;
    return (OutputImpedance(c, structure, s + Complex(0.0, wl)) + OutputImpedance(c, structure, s - Complex(0.0, wl))) /
           2.0;
}

} // namespace emi
