/*
 * Shared arithmetic and checks of the buck, boost and buck-boost plants, working directly on the
 * fields of the CPlant passed in. An operating-point function derives R and Io, picks the
 * conduction mode and fills D and the inductor currents; the duty checks, waveform quantities and
 * harmonic choice then read those fields, so they need the operating point computed first. Checks
 * return a code and the index of a table row, which ties them to the order of the name and pointer
 * lists.
 */
#include "plants/DcDcPlant.h"

#include "core/ComplexDivision.h"

#include <cmath>
#include <limits>

namespace dcdc {

CheckResult CheckInOrder(CPlant& plant, int fswIndex, std::initializer_list<Check> checks)
{
    // The qualified call runs CPlant's own test whatever the plant's class, so a class check built
    // on this function does not re-enter itself.
    const CheckResult base = plant.CPlant::CheckInputs();
    if (base.first == kFrequencyZero) return {kFrequencyZero, fswIndex};
    if (base.first != 0) return base;
    for (const Check& c : checks)
        if (c.fails) return {c.code, c.index};
    return {0, 0};
}

std::vector<CString> VoltageFamilyInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"), CString("Rc(Ohms)"),
            CString("C(F)"),   CString("Po(W)"),    CString("Fsw(Hz)"), CString("Vo(V)")};
}

std::vector<double*> VoltageFamilyInputPtrs(CPlant& p)
{
    // Same order as the names above; the indexes in the checks count in it, so 6 must stay Fsw.
    return {&p.m_Vin, &p.m_RL, &p.m_L, &p.m_Rc, &p.m_C, &p.m_Po, &p.m_Fsw, &p.m_Vo};
}

std::vector<CString> VoltageFamilyOperatingNames()
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL avg(A)"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Io avg(A)"),  CString("R(Ohms)")};
}

std::vector<double> VoltageFamilyOperatingValues(const CPlant& p)
{
    return {p.m_mode, p.m_D, p.m_IL, p.m_ILmax, p.m_ILmin, p.m_Io, p.m_R};
}

std::vector<CString> DiodeFamilyInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"),
            CString("C(F)"),   CString("Po(W)"),    CString("Fsw(Hz)"), CString("Io avg(A)")};
}

std::vector<double*> DiodeFamilyInputPtrs(CPlant& p)
{
    return {&p.m_Vin, &p.m_RL, &p.m_L, &p.m_Rc, &p.m_C, &p.m_Po, &p.m_Fsw, &p.m_Io};
}

std::vector<CString> DiodeFamilyOperatingNames()
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL avg(A)"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Vo(V)"),      CString("R(Ohms)")};
}

std::vector<double> DiodeFamilyOperatingValues(const CPlant& p)
{
    return {p.m_mode, p.m_D, p.m_IL, p.m_ILmax, p.m_ILmin, p.m_Vo, p.m_R};
}

CheckResult DiodeFamilyCheckInputs(CPlant& p, std::initializer_list<Check> further)
{
    // The tests in the list are all evaluated before CheckInOrder runs, so the division is guarded
    // here. NaN compares unequal to 0, which lets an Io of 0 pass the Vo test and reach its own.
    // With Po 0 and Io 2, Vo is 0 and code 12 is reported at the Po field.
    const double Vo = p.m_Io != 0 ? p.m_Po / p.m_Io : std::numeric_limits<double>::quiet_NaN();
    const CheckResult first = CheckInOrder(p, kVoltageFamilyFswIndex,
                                           {{p.m_Vin == 0, kVinZero, 0},
                                            {Vo == 0, kVoZero, 5},
                                            {p.m_L == 0, kInductanceZero, 2},
                                            {p.m_Po == 0, kPoZero, 5},
                                            {p.m_Io == 0, kIoZero, 7}});
    if (first.first != 0) return first;
    for (const Check& c : further)
        if (c.fails) return {c.code, c.index};
    return {0, 0};
}

CheckResult CheckResistanceAndDuty(const CPlant& p, int resistanceIndex)
{
    CheckResult r{0, 0};
    if (p.m_R == 0) r = {kOutputResistanceZero, resistanceIndex};
    const CheckResult duty = CheckDutyOnly(p);
    if (duty.first != 0) r = duty;
    return r;
}

CheckResult CheckDutyOnly(const CPlant& p)
{
    // A NaN duty cycle fails this comparison and goes on to the next test, which is negated so
    // that it catches NaN too.
    if (p.m_D >= 1) return {kDutyNotBelowOne, 1};
    // A switch that never closes (or a duty cycle that is no number) is no operating point.
    if (!(p.m_D > 0)) return {kCalculation, 0};
    return {0, 0};
}

CheckResult VoltageFamilyCheckOperatingPoint(const CPlant& p) { return CheckResistanceAndDuty(p, 6); }

CheckResult VoltageFamilyCheckInputs(CPlant& p, std::initializer_list<Check> further)
{
    const CheckResult first = CheckInOrder(p, kVoltageFamilyFswIndex,
                                           {{p.m_Vin == 0, kVinZero, 0},
                                            {p.m_L == 0, kInductanceZero, 2},
                                            {p.m_Po == 0, kPoZero, 5},
                                            {p.m_Vo == 0, kVoZero, 7}});
    if (first.first != 0) return first;
    for (const Check& c : further)
        if (c.fails) return {c.code, c.index};
    return {0, 0};
}

std::vector<CString> OperatingTexts(double mode, int count)
{
    std::vector<CString> texts(static_cast<size_t>(count));
    if (count > 0) texts[0] = CPlant::GetConductionModeName(mode);
    return texts;
}

// The conduction decision compares K = 2·L·Fsw/R with the topology's critical value: strictly
// above it the inductor current never reaches zero.
void SetContinuousConduction(CPlant& p, double D, double v)
{
    p.m_mode = 0;
    p.m_D = D;
    // Half the peak-to-peak swing: 5 V at D 0.5, 100 kHz and 10 uH swings 2.5 A, so an IL of 5 A
    // runs from 3.75 to 6.25 A.
    const double h = v * p.m_D / (p.m_Fsw * p.m_L) / 2.0;
    p.m_ILmax = p.m_IL + h;
    p.m_ILmin = p.m_IL - h;
}

void SetDiscontinuousConduction(CPlant& p, double D, double v)
{
    p.m_mode = 1;
    p.m_D = D;
    p.m_ILmax = p.m_D * v / (p.m_Fsw * p.m_L);
    p.m_ILmin = 0;
}

void BuckOperatingPoint(CPlant& p)
{
    p.m_R = p.m_Vo * p.m_Vo / p.m_Po;
    p.m_Io = p.m_Po / p.m_Vo;
    p.m_IL = p.m_Io;
    const double K = 2.0 * p.m_L * p.m_Fsw / p.m_R;
    // Vo at or above Vin makes the critical value zero or negative, so a positive K goes the
    // continuous way, clear of the root, and gives a D of 1 or more for CheckDutyOnly to report.
    if (K > 1.0 - p.m_Vo / p.m_Vin)
        SetContinuousConduction(p, p.m_Vo / p.m_Vin, p.m_Vin - p.m_Vo);
    else
        SetDiscontinuousConduction(p, p.m_Vo * std::sqrt(K / ((p.m_Vin - p.m_Vo) * p.m_Vin)), p.m_Vin - p.m_Vo);
}

void BoostOperatingPoint(CPlant& p)
{
    p.m_R = p.m_Vo * p.m_Vo / p.m_Po;
    p.m_Io = p.m_Po / p.m_Vo;
    const double K = 2.0 * p.m_L * p.m_Fsw / p.m_R;
    const double Dc = 1.0 - p.m_Vin / p.m_Vo;
    // Vin 5, Vo 10, Po 10, 10 uH and 100 kHz give R 10, K 0.2 and a critical value of 0.125:
    // continuous, with IL 2 A. At Po 5, K falls to 0.1 and conduction is discontinuous.
    if (K > Dc * (1.0 - Dc) * (1.0 - Dc)) {
        p.m_IL = p.m_Vin / (p.m_R * (1.0 - Dc) * (1.0 - Dc));
        SetContinuousConduction(p, Dc, p.m_Vin);
    } else {
        SetDiscontinuousConduction(p, std::sqrt((p.m_Vo - p.m_Vin) * p.m_Vo * K) / p.m_Vin, p.m_Vin);
        // Uses the D and ILmax just stored, so it must follow the call above; in the continuous
        // branch IL comes first instead, because the swing is laid around it.
        p.m_IL = p.m_D * p.m_ILmax * p.m_Vo / (2.0 * (p.m_Vo - p.m_Vin));
    }
}

void BuckBoostOperatingPoint(CPlant& p)
{
    p.m_R = p.m_Vo * p.m_Vo / p.m_Po;
    p.m_Io = p.m_Po / p.m_Vo;
    const double K = 2.0 * p.m_L * p.m_Fsw / p.m_R;
    const double Dc = p.m_Vo / (p.m_Vin + p.m_Vo);
    // Vo counts as a positive magnitude here: Vin 10 and Vo 10 give Dc 0.5 and a critical K of
    // 0.25.
    if (K > (1.0 - Dc) * (1.0 - Dc)) {
        p.m_IL = p.m_Io / (1.0 - Dc);
        SetContinuousConduction(p, Dc, p.m_Vin);
    } else {
        SetDiscontinuousConduction(p, std::sqrt(K) * p.m_Vo / p.m_Vin, p.m_Vin);
        p.m_IL = p.m_D * p.m_ILmax * (p.m_Vin + p.m_Vo) / (2.0 * p.m_Vo);
    }
}

double InductorOnVoltage(const CPlant& p, Topology t)
{
    return t == Topology::Buck ? p.m_Vin - p.m_Vo : p.m_Vin;
}

double InductorOffVoltage(const CPlant& p, Topology t)
{
    return t == Topology::Boost ? p.m_Vin - p.m_Vo : -p.m_Vo;
}

double AverageInductorCurrent(const CPlant& p, Topology t)
{
    if (t == Topology::Buck) return p.m_Vo / p.m_R;
    // Outside the buck the inductor feeds the output during the off-interval only, hence the
    // division by 1 - D, which holds for continuous conduction.
    return p.m_Vo / (p.m_R * (1.0 - p.m_D));
}

double InductorRipple(const CPlant& p, Topology t)
{
    const double on = t == Topology::Buck ? p.m_Vin - p.m_Vo : p.m_Vin;
    // The full swing, twice the half-swing that SetContinuousConduction adds to and takes from IL.
    return on * p.m_D / (p.m_Fsw * p.m_L);
}

double HarmonicCos(const CPlant& p, Shape shape, int n, double x, double y)
{
    // The mode is stored as a double; y matters only in the discontinuous routines.
    const bool continuous = static_cast<int>(p.m_mode) == 0;
    if (shape == Shape::Inductor) return continuous ? p.CcmCosCoef(n, x) : p.DcmCosCoef(n, x, y);
    return continuous ? p.CcmFallCosCoef(n, x) : p.DcmFallCosCoef(n, x, y);
}

double HarmonicSin(const CPlant& p, Shape shape, int n, double x, double y)
{
    const bool continuous = static_cast<int>(p.m_mode) == 0;
    if (shape == Shape::Inductor) return continuous ? p.CcmSinCoef(n, x) : p.DcmSinCoef(n, x, y);
    return continuous ? p.CcmFallSinCoef(n, x) : p.DcmFallSinCoef(n, x, y);
}

Complex QuotientOrNaN(Complex n, Complex d)
{
    if (d == Complex(0.0, 0.0)) return {0.0, 0.0};
    const Complex q = dv::DivideScaled(n, d);
    // One overflowing part spoils both, so a half-valid value is not passed on.
    if (!std::isfinite(q.real()) || !std::isfinite(q.imag())) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return q;
}

Complex LoadFedByCurrent(const CPlant& p, Complex s, Complex x)
{
    const Complex n = x * p.m_R * (1.0 + s * (p.m_C * p.m_Rc));
    const Complex d = 1.0 + s * (p.m_C * (p.m_R + p.m_Rc));
    return QuotientOrNaN(n, d);
}

namespace {
// Taking the array by reference fixes its size at compile time; slot i holds function i.
void functionsOf(CPlant& p, CFunS* (&out)[kFunctionCountOfPlant])
{
    out[0] = &p.m_CFunS0;
    out[1] = &p.m_CFunS1;
    out[2] = &p.m_CFunS2;
    out[3] = &p.m_CFunS3;
    out[4] = &p.m_CFunS4;
    out[5] = &p.m_CFunS5;
}
} // namespace

int BuildModels(CPlant& plant, const KernelPlan& plan)
{
    CFunS* functions[kFunctionCountOfPlant];
    functionsOf(plant, functions);
    BuildKernelModels(plant, functions, plan.ccm, plan.dcm);
    return 1;
}

int BuildFunctions(CPlant& plant, const KernelPlan& plan)
{
    CFunS* functions[kFunctionCountOfPlant];
    functionsOf(plant, functions);
    StoreKernelFunctions(plant, functions, plan.ccm, plan.dcm);
    return 1;
}

} // namespace dcdc
