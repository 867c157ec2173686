// CConverterEntityWithoutRi: the operating point, the current plant and the texts. The matrices at
// s are in CurrentLoopMatrices.cpp.
#include "blocks/ConverterEntityWithoutRi.h"

#include "blocks/Converter.h"
#include "blocks/ConverterEntityMatrixKit.h"
#include "libs/nimbrel/Nimbrel.h"

#include <cmath>

using namespace three_phase;

namespace {

constexpr int kPlantChanged = 46;
constexpr int kCurvesChanged = 47;
constexpr int kCurvePlant = 9;
constexpr int kCurveLoop = 10;

// H+ and Hx of a stationary-frame response at s for the grid angular frequency w.
Complex Plus(const ThreePhaseLoopElements::Response& h, Complex s, double w)
{
    const Complex jw(0.0, w);
    return 0.5 * (ThreePhaseInputs::Eval(h, s + jw) + ThreePhaseInputs::Eval(h, s - jw));
}
Complex Cross(const ThreePhaseLoopElements::Response& h, Complex s, double w)
{
    const Complex jw(0.0, w);
    return Complex(0.0, 0.5) * (ThreePhaseInputs::Eval(h, s + jw) - ThreePhaseInputs::Eval(h, s - jw));
}

// A line of the C code, which the circuit simulator reads: its numbers keep the form they always had.
void Line(CString& text, const char* label, double value)
{
    text += label;
    text += NumbToElectForFiles(value, true);
    text += "\r\n";
}

} // namespace

CConverterEntityWithoutRi::CConverterEntityWithoutRi(CConverter* owner, int type) : CEntity(type, owner)
{
    const std::vector<int> reemit{kPlantChanged, kCurvesChanged};
    for (int id : {0, 1, 2, 3}) Observe(0, id, reemit);
    Observe(1, 7, reemit);   // power stage
    Observe(3, 20, reemit);  // current sensor
    Observe(3, 21, reemit);
    Observe(4, 24, reemit);  // grid voltage sensor
    Observe(5, 32, reemit);  // output voltage sensor
    Observe(6, 34, reemit);  // phase-locked loop
    Observe(8, 45, reemit);  // modulator
}

ThreePhaseInputs CConverterEntityWithoutRi::Inputs()
{
    return GetOwner() ? ReadThreePhaseInputs(*GetOwner()) : ThreePhaseInputs{};
}

CConverterEntityWithoutRi::Matrix CConverterEntityWithoutRi::DqMatrix(const ThreePhaseLoopElements::Response& h,
                                                                      Complex s, double w)
{
    return ToMatrix(DqFixed(h, s, w));
}

Fixed22 CConverterEntityWithoutRi::DqFixed(const ThreePhaseLoopElements::Response& h, Complex s, double w)
{
    // The response is asked once at each of s ± jw; the four entries are formed from the two.
    const Complex jw(0.0, w);
    const Complex above = ThreePhaseInputs::Eval(h, s + jw), below = ThreePhaseInputs::Eval(h, s - jw);
    const Complex plus = 0.5 * (above + below);
    const Complex cross = Complex(0.0, 0.5) * (above - below);
    const Complex lower = Complex(0.0, 0.5) * (below - above);
    return FixedSquare(plus, cross, lower, plus);
}

std::vector<int> CConverterEntityWithoutRi::GetCurveIds() { return {kCurvePlant, kCurveLoop}; }

CGraphicInterface::Complex CConverterEntityWithoutRi::EvaluateCurve(int functionId, Complex s)
{
    if (functionId == kCurvePlant) return GetCurrentPlant(s);
    if (functionId == kCurveLoop) return GetUncompensatedLoop(s);
    return {};
}

bool CConverterEntityWithoutRi::IsCompensatorLike() { return true; }

double CConverterEntityWithoutRi::GetCurveTopFrequency(int)
{
    return GetOwner() ? GetOwner()->GetSampledModelTopFrequency() : CEntity::GetCurveTopFrequency(0);
}

void CConverterEntityWithoutRi::BeginEvaluation()
{
    m_in = Inputs();
    const double T = m_in.loop.updatePeriod;
    if (T <= 0.0) {
        m_sampled = SampledFilter();
    } else {
        const FilterCircuit circuit = CircuitOf(m_in);
        if (!m_sampled.Valid() || m_sampled.Period() != T || !(m_sampled.Circuit() == circuit))
            m_sampled = SampledFilter(circuit, T);
    }
    SetOperatingPoint(GridPower());
}

FilterCircuit CConverterEntityWithoutRi::CircuitOf(const ThreePhaseInputs& in)
{
    FilterCircuit c;
    c.kind = in.filterL ? FilterCircuit::kL : in.filterLCLPassive ? FilterCircuit::kLCLPassive : FilterCircuit::kLCL;
    c.L = in.L;
    c.RL = in.RL;
    c.L1 = in.L1;
    c.RL1 = in.RL1;
    c.L2 = in.L2;
    c.RL2 = in.RL2;
    c.Cf = in.Cf;
    c.Rcf = in.Rcf;
    if (in.filterLCLPassive) {
        c.Rd = in.Rd;
        c.Cd = in.Cd;
    }
    return c;
}

double CConverterEntityWithoutRi::GridPower()
{
    const double po = m_in.Po;
    // A constant-power load takes Po whatever the losses: the grid gives Po and the losses of the
    // filter, or the DC link's balance at the operating point is off by the losses and the
    // linearised load shows a pole in the right half plane near the origin that the converter
    // does not have. The power at the DC link is quadratic in the grid's (the currents scale with
    // it, the losses with their squares), so three operating points give it exactly.
    if (!m_in.loadCPL) return po;
    SetOperatingPoint(0.0);
    const double c = DcLinkPower();
    SetOperatingPoint(po);
    const double d1 = DcLinkPower() - c;
    SetOperatingPoint(2 * po);
    const double d2 = DcLinkPower() - c;
    // DcLinkPower(p) = a·p² + b·p + c; the smaller root of DcLinkPower(p) = Po, written so that no
    // difference of near equals is formed. Without a root the filter cannot pass Po at all, and
    // the lossless point stands.
    const double a = (d2 - 2 * d1) / (2 * po * po), b = (4 * d1 - d2) / (2 * po);
    const double need = po - c, root = b * b + 4 * a * need;
    return root >= 0 && b > 0 && std::isfinite(root) ? 2 * need / (b + std::sqrt(root)) : po;
}

double CConverterEntityWithoutRi::DcLinkPower() const
{
    // The DC link's current is (0.75/Vp)·(Dd·id + Dq·iq) with the converter-side current (the
    // small-signal matrices linearise this product).
    const OperatingPoint& o = m_op;
    const Complex xd = m_in.filterL ? o.Id : o.I1d, xq = m_in.filterL ? o.Iq : o.I1q;
    return (m_in.Vo * 0.75 / m_in.loop.carrierPeak * (o.Dd * xd + o.Dq * xq)).real();
}

void CConverterEntityWithoutRi::SetOperatingPoint(double power)
{
    const ThreePhaseInputs& in = m_in;
    OperatingPoint& o = m_op;
    const double w = in.w;
    const auto& hi = in.loop.currentSensor;
    const Complex hiPlus0 = Plus(hi, 0.0, w);
    const Complex hiCross0 = Cross(hi, 0.0, w);
    // The grid voltage lies on d unless a phase-locked loop puts it on q.
    const bool onD = in.synchNone || in.alignD;

    o.VosRef = in.Hv(0.0) * in.Vo;
    o.Ed = onD ? in.Epk : 0.0;
    o.Eq = onD ? 0.0 : in.Epk;
    if (in.dq) {
        o.Id = onD ? 2.0 * power / (3.0 * o.Ed) : 0.0;
        o.Iq = onD ? Complex() : 2.0 * power / (3.0 * o.Eq);
        o.IdS = hiPlus0 * o.Id + hiCross0 * o.Iq;
        o.IqS = hiPlus0 * o.Iq - hiCross0 * o.Id;
    } else {
        const auto& he = in.loop.gridSensor;
        o.Eab = Complex(in.Epk, 0.0);
        const double re = o.Eab.real(), im = o.Eab.imag();
        o.EsD = Plus(he, 0.0, w) * re + Cross(he, 0.0, w) * im;
        o.EsQ = Plus(he, 0.0, w) * im - Cross(he, 0.0, w) * re;
        const double mag2 = re * re + im * im;
        o.IdS = in.Hi(0.0) * (2.0 / 3.0) * power * re / mag2;
        o.IqS = in.Hi(0.0) * (2.0 / 3.0) * power * im / mag2;
        // HiDq(0)·[Id; Iq] = [IdS; IqS], solved by elimination.
        o.Id = (o.IdS - (hiCross0 / hiPlus0) * o.IqS) / (hiPlus0 + hiCross0 * hiCross0 / hiPlus0);
        o.Iq = (o.IqS + hiCross0 * o.Id) / hiPlus0;
        o.Ed = re;
        o.Eq = im;
    }

    const Complex k = 2.0 * in.loop.carrierPeak / in.Vo;
    const Complex g = o.VosRef / (2.0 * in.loop.carrierPeak);
    if (in.filterL) {
        o.Dd = k * (o.Ed + w * in.L * o.Iq - in.RL * o.Id);
        o.Dq = k * (o.Eq - w * in.L * o.Id - in.RL * o.Iq);
        o.Ud = -o.Dd * g;
        o.Uq = -o.Dq * g;
        if (in.dq) {
            o.Ud += w * in.L * o.IqS;
            o.Uq -= w * in.L * o.IdS;
        }
        return;
    }

    o.VbD = o.Ed + w * in.L2 * o.Iq - in.RL2 * o.Id;
    o.VbQ = o.Eq - w * in.L2 * o.Id - in.RL2 * o.Iq;
    const double kf = w * in.Rcf * in.Cf;
    o.VcfQ = (o.VbQ - kf * o.VbD) / (1.0 + kf * kf);
    o.VcfD = o.VbD + kf * o.VcfQ;
    if (in.filterLCLPassive) {
        const double kd = w * in.Rd * in.Cd;
        o.VcdQ = (o.VbQ - kd * o.VbD) / (1.0 + kd * kd);
        o.VcdD = o.VbD + kd * o.VcdQ;
        o.IaD = o.Id + w * in.Cf * o.VcfQ;
        o.IaQ = o.Iq - w * in.Cf * o.VcfD;
        // The damping branch draws its current as the Cf branch does: its d part from the q
        // voltage and its q part from the d voltage.
        o.I1d = o.IaD + w * in.Cd * o.VcdQ;
        o.I1q = o.IaQ - w * in.Cd * o.VcdD;
    } else {
        o.I1d = o.Id + w * in.Cf * o.VcfQ;
        o.I1q = o.Iq - w * in.Cf * o.VcfD;
    }
    o.I1dS = hiPlus0 * o.I1d + hiCross0 * o.I1q;
    o.I1qS = hiPlus0 * o.I1q - hiCross0 * o.I1d;
    o.IcD = in.filterLCLPassive ? o.IaD - o.Id : o.Id - o.I1d;
    o.IcQ = in.filterLCLPassive ? o.IaQ - o.Iq : o.Iq - o.I1q;
    o.IcDS = hiPlus0 * o.IcD + hiCross0 * o.IcQ;
    o.IcQS = hiPlus0 * o.IcQ - hiCross0 * o.IcD;

    o.Dd = k * (o.VbD + w * in.L1 * o.I1q - in.RL1 * o.I1d);
    o.Dq = k * (o.VbQ - w * in.L1 * o.I1d - in.RL1 * o.I1q);
    o.Ud = -o.Dd * g - in.Kd * o.IcDS;
    o.Uq = -o.Dq * g - in.Kd * o.IcQS;
    if (in.dq) {
        o.Ud += w * in.L1 * o.I1qS + w * in.L2 * o.IqS;
        o.Uq -= w * in.L2 * o.IdS + w * in.L1 * o.I1dS;
    }
}

CGraphicInterface::Complex CConverterEntityWithoutRi::GetCurrentPlant(Complex s)
{
    const ThreePhaseInputs& in = m_in;
    if (in.dq) {
        if (in.filterL) {
            const Matrix p = m_M[18].Inverse() * m_M[19];
            return in.alignD ? p(0, 0) : p(1, 1);
        }
        const Fixed22& p = GetLclPlantMatrix();
        return in.alignD ? p(0, 0) : p(1, 1);
    }
    const double vp = in.loop.carrierPeak;
    const Complex gain = m_Dly * (in.Vo / (2.0 * vp)) * ((2.0 * vp) / m_op.VosRef);
    if (in.filterL) return gain * (1.0 / (s * in.L + in.RL));
    const Complex zsh = m_Zsh;
    const Complex zl1 = in.RL1 + s * in.L1;
    const Complex zl2 = s * in.L2 + in.RL2;
    return gain * zsh / ((zl2 + zsh) * (zl1 + in.Kd + zsh) - (in.Kd + zsh) * zsh);
}

CGraphicInterface::Complex CConverterEntityWithoutRi::GetUncompensatedLoop(Complex s)
{
    const ThreePhaseInputs& in = m_in;
    const Complex sensor = in.dq ? m_hiDqFixed(0, 0) : in.Hi(s);
    return GetCurrentPlant(s) * sensor;
}

CGraphicInterface::Complex CConverterEntityWithoutRi::EvalUncompensatedLoop(Complex s)
{
    BeginEvaluation();
    SetEvaluationPoint(s);
    return GetUncompensatedLoop(s);
}

// The texts compute the operating point first, so they never show one of an older design.
CString CConverterEntityWithoutRi::GetCCodeBlock()
{
    BeginEvaluation();
    const ThreePhaseInputs& in = m_in;
    CString c = "\r\n// Other\r\n";
    Line(c, "Cv_limit = ", in.dq ? 1.5 * (in.alignQ ? m_op.IqS : m_op.IdS).real() : in.Po * 1.3 * in.loop.kes);
    Line(c, "Vos_ref = ", m_op.VosRef.real());
    if (in.dq) {
        if (in.alignD)
            Line(c, in.filterL ? "Iqs_ref = " : "I2_qs_ref = ", m_op.IqS.real());
        else
            Line(c, in.filterL ? "Ids_ref = " : "I2_ds_ref = ", m_op.IdS.real());
    }
    c += "\r\n// Calculations\r\n";
    Line(c, "W = ", in.w);
    c += "\r\n";
    return c;
}

CString CConverterEntityWithoutRi::GetPythonBlock(CString)
{
    BeginEvaluation();
    const ThreePhaseInputs& in = m_in;
    CString p;
    p.Format("Vos_ref = %e\r\nIs_ref = %e\r\n\r\n", m_op.VosRef.real(), (in.alignD ? m_op.IqS : m_op.IdS).real());
    return p;
}
