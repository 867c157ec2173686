// CPlantPhaseShifted: operating point, small-signal functions, waveforms and modulator of the
// phase-shifted full bridge.
#include "plants/PlantPhaseShifted.h"

#include "plants/PlantContext.h"
#include "plants/PlantTiming.h"
#include "plants/Trafunci.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {

constexpr double kPi = 3.14159265358979323846;
// 2·√6: the ZVS bound n·Ia > 2·√6·√Coss·Vin/(3·√Llk) is the current whose leakage energy charges
// the switch capacitances of one leg.
constexpr double kZvsFactor = 4.898979485566357;
// Harmonics are counted from twice the bridge frequency, because the inductor current repeats each
// half period. At 10 kHz the 20 voltage harmonics reach 400 kHz and the 25 ripple harmonics reach
// 500 kHz. VoltageHarmonics is indexed up to the first count, so its arrays must hold at least
// that many entries.
constexpr int kVoltageHarmonics = 20;
constexpr int kRippleHarmonics = 25;

// Input-error codes of this plant.
constexpr int kErrorZeroVin = 3;
// CheckInputs reports this code and the Vin one; the next two come from CheckOperatingPoint, after
// the duty cycle and R have been computed.
constexpr int kErrorZeroLlk = 15;
constexpr int kErrorZeroR = 22;
constexpr int kErrorDutyAboveOne = 23;

// ∫ (y0 + slope·(t − t0))·cos(w·t) dt and the sine counterpart over [t0, t1], in closed form.
void LinearPieceHarmonic(double t0, double t1, double y0, double y1, double w, double& cosPart, double& sinPart)
{
    // A piece without width adds nothing, and leaving here keeps the slope from dividing by zero.
    // This happens, for instance, to the duty-loss piece when D equals De.
    if (t1 <= t0) return;
    const double slope = (y1 - y0) / (t1 - t0);
    const auto primitiveCos = [&](double t, double y) {
        return y * std::sin(w * t) / w + slope * std::cos(w * t) / (w * w);
    };
    const auto primitiveSin = [&](double t, double y) {
        return -y * std::cos(w * t) / w + slope * std::sin(w * t) / (w * w);
    };
    // The results are added to the arguments, not assigned, so a waveform is integrated by calling
    // this once per straight piece. The caller must set both sums to 0 first, and w must not be 0.
    cosPart += primitiveCos(t1, y1) - primitiveCos(t0, y0);
    sinPart += primitiveSin(t1, y1) - primitiveSin(t0, y0);
}

double Lerp(double t, double t0, double t1, double y0, double y1)
{
    // For a piece without width the end value is returned instead of 0/0. Times outside [t0, t1]
    // are extrapolated, not clamped, so callers choose the piece first.
    if (t1 <= t0) return y1;
    return y0 + (y1 - y0) * (t - t0) / (t1 - t0);
}

} // namespace

// --- Inputs ------------------------------------------------------------------------------------

std::vector<CString> CPlantPhaseShifted::GetInputNames()
{
    // The order is shared with GetInputPtrs and GetDefaultValues, and CheckInputs reports
    // positions in it: Vin is 0, Llk is 5 and Fsw is 8. Moving an entry means changing all four.
    return {"Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Llk(H)", "Po(W)", "Nt", "Fsw(Hz)", "Coss(F)", "Vo(V)"};
}

std::vector<double*> CPlantPhaseShifted::GetInputPtrs()
{
    // The pointers reach into the plant itself, so a write through them changes the input at once
    // but leaves the operating point as it was until ComputeOperatingPoint runs again. Llk and
    // Coss sit in m_Dn, beside results such as kDe and kIa.
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Dn[kLlk], &m_Po, &m_Nt, &m_Fsw, &m_Dn[kCoss], &m_Vo};
}

std::vector<double> CPlantPhaseShifted::GetDefaultValues()
{
    // These give Io = 3500/67 = 52.2 A, R = 67²/3500 = 1.28 ohm and a reflected input n·Vin of 100
    // V, 33 V above Vo. They lead to conduction mode 0.
    return {200, 1e-12, 1.8e-5, 1e-12, 0.001, 3e-5, 3500, 0.5, 10000, 1e-9, 67};
}

CheckResult CPlantPhaseShifted::CheckInputs()
{
    // The switching frequency is input 8 of this plant.
    if (m_Fsw == 0) return {kErrorZeroFrequency, 8};
    // Vin and Llk are divisors in the closed-form duty cycle, so a zero must be caught before
    // ComputeOperatingPoint. The first failing check is the one reported.
    if (m_Vin == 0) return {kErrorZeroVin, 0};
    if (Llk() == 0) return {kErrorZeroLlk, 5};
    return {0, 0};
}

// --- Operating point -----------------------------------------------------------------------------

int CPlantPhaseShifted::ComputeOperatingPoint()
{
    // The continuous solution is worked out first, whatever the load, because its currents decide
    // the mode; only then is one set of results stored. Lt is the filter inductance plus the
    // leakage seen through the turns ratio, 25.5 µH with the default inputs, and m is the voltage
    // that drives the rising current.
    const double Vin = m_Vin, Vo = m_Vo, L = m_L, llk = Llk(), n = m_Nt;
    const double T = 1.0 / m_Fsw;
    m_R = Vo * Vo / m_Po;
    m_Io = m_Po / Vo;
    const double Io = m_Io;
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    const double Lt = L + n2 * llk;
    const double A = L * Vin + n * llk * Vo;
    const double W = L * Vin - n * llk * Vo;
    const double m = n * Vin - Vo;

    const double M1 = Lt * A * T *
                      (T * L * llk * Vin * Vin * n2 + T * L * L * Vin * Vin - 3 * T * L * llk * Vo * Vin * n -
                       16 * Io * llk * llk * llk * Vo * n4 + T * llk * llk * Vo * Vin * n3) /
                      Vin;
    // This is the smaller root of a quadratic in the duty cycle, in closed form. The default
    // inputs give Dc = 0.824.
    const double Dc = (T * llk * llk * Vo * n3 + T * L * L * Vin + T * L * llk * Vin * n2 - T * L * llk * Vo * n -
                       std::sqrt(M1)) /
                      (2 * T * llk * llk * Vo * n3);
    const double B2 = T * (Dc * llk * llk * Vo * n3 - L * L * Vin - L * llk * Vo * n + Dc * L * llk * Vin * n2);
    const double x = Dc;
    const double Q = T * A *
                     (T * Vin * L * llk * llk * n4 * x * x + T * Vo * llk * llk * llk * n5 * x * x -
                      2 * T * Vin * L * L * llk * n2 * x - 4 * T * Vin * L * llk * llk * n4 * x +
                      2 * T * Vo * L * llk * llk * n3 * x + T * Vin * L * L * L + T * Vo * L * L * llk * n +
                      16 * Io * L * L * llk * llk * n3 + 16 * Io * L * llk * llk * llk * n5);
    const double sq = std::sqrt(Q);
    // dDc is the part of the duty cycle lost while the leakage current reverses, and Dec is what
    // remains for the output. With the defaults 0.824 − 0.120 = 0.704.
    const double dDc = (sq + B2) / (2 * T * llk * n2 * A);
    const double Dec = Dc - dDc;
    const double ILminc = (sq + B2) * W / (8 * L * llk * llk * n3 * A);
    const double ILmaxc = ILminc + Dec * m * T / (2 * Lt);
    const double k = n * llk * Vo / (L * Vin);
    // Ia is the inductor current at the end of the half period, where the next duty-loss interval
    // starts. With the defaults k = 0.279, ILminc = 28.9 A and Ia = 51.3 A. It is stored in either
    // mode, though in mode 1 it still belongs to the continuous solution.
    const double Ia = ILminc * (1 + k) / (1 - k);
    m_Dn[kIa] = Ia;
    const double z = n * Ia <= kZvsFactor * std::sqrt(Coss()) * Vin / (3 * std::sqrt(llk)) ? kZvsNotAchieved : kZvsAchieved;
    // The discontinuous duty cycle follows from Io being the mean of a triangle: peak
    // m·D·T/(2·Lt), base D·n·Vin/Vo. For Po = 670 W and the other defaults, Io = 10 A gives Dd =
    // 0.455 and a peak of 29.4 A.
    const double Dd = std::sqrt(2 * Io * Lt / ((n * Vin / Vo) * m * T / 2));
    // Ib is the mean of the three-piece current with the ILminc terms left out, so comparing it
    // with Io tells whether the valley is above zero. With the defaults Ib = 40.3 A against Io =
    // 52.2 A, hence mode 0; at 670 W ILminc turns negative, Ib = 13.3 A exceeds Io = 10 A and the
    // mode is 1.
    const double Ib = ((1 - dDc) * ILmaxc + (1 - Dec) * Ia) / 2;
    if (Io > Ib) m_mode = 0;
    else if (Io < Ib) m_mode = 1;
    else m_mode = 2; // equal, or not comparable (NaN): validation refuses the NaN values it leaves

    if (static_cast<int>(m_mode) == 1) {
        // No duty is lost here because the current starts from zero, so De equals D. The ZVS test
        // belongs to the continuous solution and is replaced by the not-applicable state.
        m_D = Dd;
        m_Dn[kDe] = Dd;
        m_ILmax = m * Dd * T / (2 * Lt);
        m_ILmin = 0;
        m_Dn[kI2p] = 0;
        m_Dn[kZvs] = kZvsNotApplicable;
    } else {
        m_D = Dc;
        m_Dn[kDe] = Dec;
        m_ILmax = ILmaxc;
        m_ILmin = ILminc;
        m_Dn[kI2p] = n * Ia;
        m_Dn[kZvs] = z;
    }
    return 1;
}

std::vector<CString> CPlantPhaseShifted::GetOperatingPointNames() const
{
    // Names, values and texts are three parallel lists of nine entries. CheckOperatingPoint also
    // refers to positions in them, so a new row has to be added in step everywhere.
    return {"Conduction mode", "Duty cycle", "De", "IL avg(A)", "IL max(A)", "IL min(A)", "I2p(A)", "ZVS", "R(Ohms)"};
}

std::vector<double> CPlantPhaseShifted::GetOperatingPointValues() const
{
    return {m_mode, m_D, De(), m_Io, m_ILmax, m_ILmin, I2p(), Zvs(), m_R};
}

CString CPlantPhaseShifted::GetAuxText(double state) const
{
    // Only the three states have a text; a value outside int's range (or NaN) has none.
    if (!(state > -1.0 && state < 3.0)) return "";
    // The cast drops the fraction, so 1.9 reads as state 1.
    switch (static_cast<int>(state)) {
    case 0: return "Achieved";
    case 1: return "Not achieved";
    case 2: return "NA";
    default: return "";
    }
}

std::vector<CString> CPlantPhaseShifted::GetOperatingPointTexts() const
{
    // Only the conduction mode (0) and the ZVS state (7) are codes that need words; the other
    // texts stay empty.
    std::vector<CString> texts(9);
    texts[0] = GetConductionModeName(m_mode);
    texts[7] = GetAuxText(Zvs());
    return texts;
}

CheckResult CPlantPhaseShifted::CheckOperatingPoint() const
{
    // The duty check is made second and wins over the resistance check.
    if (m_D >= 1) return {kErrorDutyAboveOne, 1};
    // The second value is a position in the operating-point lists, unlike CheckInputs, where it is
    // an input position: 1 is the duty cycle and 8 is R.
    if (m_R == 0) return {kErrorZeroR, 8};
    return {0, 0};
}

CString CPlantPhaseShifted::GetControlledMagnitudeName() const { return "Vo(V)"; }

// --- Small-signal functions ------------------------------------------------------------------------

Complex CPlantPhaseShifted::LoadImpedance(Complex s) const
{
    // The load in parallel with the capacitor branch.
    const Complex branch = m_Rc + plant_context::DivOrZero(1.0, s * m_C);
    return plant_context::DivOrZero(m_R * branch, m_R + branch);
}

CPlantPhaseShifted::Response CPlantPhaseShifted::Blocks(Complex s) const
{
    // Gives the coefficients the responses are built from, at the stored operating point, so
    // ComputeOperatingPoint must have run since the last input change. The output node obeys Y·vo
    // = GN·d + VN·vin, and the input current is Yi·vin − Hi·vo + Hd·d. The minus before Hi matters
    // to whoever combines them.
    const double Vin = m_Vin, Vo = m_Vo, L = m_L, llk = Llk(), n = m_Nt, Io = m_Io, RL = m_RL;
    const double D = m_D, de = De(), ILmin = m_ILmin, R = m_R;
    const double T = 1.0 / m_Fsw;
    const double dD = D - de;
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    const double l2 = llk * llk, l3 = l2 * llk, l4 = l3 * llk;
    const double L2 = L * L, L3 = L2 * L, L4 = L3 * L;
    const double Lt = L + n2 * llk;
    const double A = L * Vin + n * llk * Vo;
    const double W = L * Vin - n * llk * Vo;
    const double m = n * Vin - Vo;
    const double U = L * Vin - n * llk * Vo * de;

    Response r;
    const Complex Zload = LoadImpedance(s);
    if (static_cast<int>(m_mode) == 1) {
        const Complex P = 4 * Vo * Lt + (RL + s * L) * D * T * m;
        const Complex YL = plant_context::DivOrZero(4 * Io * n * Vin * Lt, m * P);
        r.GN = plant_context::DivOrZero(T * D * D * n * Vin * m + 4 * Io * Vo * Lt, D * P);
        r.VN = plant_context::DivOrZero(T * D * D * n * m * m + 4 * Io * Vo * n * Lt, m * P);
        // These three are slopes of the mean input current n·m·D²·T/(4·Lt) with respect to −Vo,
        // Vin and D. At 670 W that mean is 0.5·29.4·0.455/2 = 3.35 A, which times 200 V returns
        // the 670 W.
        r.Hi = T * D * D * n / (4 * Lt);
        r.Yi = T * D * D * n2 / (4 * Lt);
        r.Hd = T * D * n * m / (2 * Lt);
        r.Y = plant_context::DivOrZero(1.0, Zload) + YL;
        (void)R;
        return r;
    }
    const double x = D;
    // The same root as sq in ComputeOperatingPoint, with the same polynomial in D; a change to one
    // must be made in the other, or the small-signal model no longer fits the operating point.
    const double S = std::sqrt(T * A *
                               (T * Vin * L * l2 * n4 * x * x + T * Vo * l3 * n5 * x * x - 2 * T * Vin * L2 * llk * n2 * x -
                                4 * T * Vin * L * l2 * n4 * x + 2 * T * Vo * L * l2 * n3 * x + T * Vin * L3 + T * Vo * L2 * llk * n +
                                16 * Io * L2 * l2 * n3 + 16 * Io * L * l3 * n5));
    // The inductor branch has a resistive term beyond RL, caused by the duty loss growing with
    // current: about 0.56 ohm with the defaults. It damps the output filter, and Zs divides GN, VN
    // and YL alike.
    const Complex Zs = s * L + RL + 4 * llk * n2 * Lt * A / S;
    // c1 is the rise of the duty loss per ampere of inductor current, about 0.0044 with the
    // defaults.
    const double c1 = 4 * L * llk * n * Lt / S;
    const double X1 = T * T * (D * D * Vin * L * l3 * n5 + D * D * Vo * l4 * n6 - 2 * D * Vin * L * l3 * n5 + 2 * D * Vo * L * l3 * n4 +
                               L3 * Vin * llk * n + L2 * Vo * l2 * n2) +
                      8 * T * Io * (L2 * l3 * n4 + L * l4 * n6);
    const double K1 = -(X1 / S + T * llk * n * (llk * D * n2 - L)) / (2 * L * llk * T * n);
    const double X2 = T * T * (D * D * Vin * L2 * l2 * n4 + D * D * Vo * L * l3 * n5 - 2 * D * Vin * L3 * llk * n2 -
                               4 * D * Vin * L2 * l2 * n4 - 2 * D * Vo * L * l3 * n5 + L4 * Vin + L3 * Vo * llk * n) +
                      8 * T * Io * (L3 * l2 * n3 + L2 * l3 * n5);
    const double K2 = (L2 * T - X2 / S + D * L * llk * T * n2) / (2 * L * llk * T * n);
    const double NG = -(T * T * llk * n2 * A *
                            (D * l2 * Vo * n3 - L2 * Vin + L * llk * Vo * n - 2 * L * llk * Vin * n2 + D * L * llk * Vin * n2) / S +
                        T * llk * n2 * (n * llk * Vo - L * Vin)) /
                      (2 * L * llk * T * n);
    const double B3 = T * (D * l2 * Vo * n3 - L2 * Vin - 2 * L * llk * Vin * n2 + L * llk * Vo * n + D * L * llk * Vin * n2);
    // The slope of the duty loss dD with D at constant current, found by differentiating the dDc
    // formula. With the defaults it is about −0.076, so De grows slightly faster than D.
    const double K3 = (S + B3) / (2 * S);
    // K4 is the slope of ILmin with the duty loss at constant D. It and S4 below come from writing
    // ILmin as I1·W/U, where de stands for D − dD, so U and I1 both move with it.
    const double K4 = -W * (T * m * (n * llk * Vo * de * de - L * Vin * (1 + de - dD)) + 4 * Io * n * llk * Vo * Lt) / (4 * Lt * U * U);
    // c2 is the slope of the mean input current with De, and c4 its slope with ILmin. The part
    // subtracted in c4 comes from the interval in which the leakage current reverses.
    const double c2 = n * (T * de * m + 2 * ILmin * Lt) / (2 * Lt);
    const double c3 = W / U;
    const double c4 = n * de - 8 * ILmin * L * l2 * Vo * n3 / (T * W * W);
    // I1·W/U gives back ILmin: with the defaults 32.2·0.897 = 28.9 A.
    const double I1 = Io + m * T * de * (dD - 1) / (4 * Lt);
    const double S4 = W * (4 * Io * n * llk * Vo * Lt - L * T * Vin * m * (1 - dD)) / (4 * Lt * U * U);

    const Complex YL = plant_context::DivOrZero(1 - K1, Zs);
    r.GN = plant_context::DivOrZero(NG, Zs);
    r.VN = plant_context::DivOrZero(K2, Zs);
    // P1 and P2 are the total changes of dD and ILmin with the output voltage, R1 and R2 those
    // with the input voltage. Each adds the direct effect to the one carried by the inductor
    // current, through YL or VN, so those must be ready first.
    const Complex P1 = (T * D * Vin - 4 * Io * n * llk) * L * llk * n * Lt / (S * A) - c1 * YL;
    const Complex P2 = K4 * P1 - n * llk * I1 / U + n * llk * de * I1 * W / (U * U) - T * de * W * (dD - 1) / (4 * U * Lt) - c3 * YL;
    const Complex R1 = c1 * r.VN - (T * D * Vo + 4 * Io * L) * L * llk * n * Lt / (S * A);
    const Complex R2 = K4 * R1 + L * I1 / U - L * I1 * W / (U * U) + T * n * de * W * (dD - 1) / (4 * U * Lt) + c3 * r.VN;
    r.Hi = de * de * T * n / (4 * Lt) + 4 * ILmin * ILmin * L * l2 * n3 * A / (T * W * W * W) - c4 * P2 + c2 * P1;
    r.Yi = de * de * T * n2 / (4 * Lt) + 8 * ILmin * ILmin * L2 * l2 * Vo * n3 / (T * W * W * W) + c4 * R2 - c2 * R1;
    // K3 + c1·GN is the full change of the duty loss with D, and the second bracket is that minus
    // one, which is the change of De with its sign reversed. This is why the c2 term is
    // subtracted.
    r.Hd = c4 * (K4 * (K3 + c1 * r.GN) + S4 + c3 * r.GN) - c2 * (K3 - 1.0 + c1 * r.GN);
    r.Y = plant_context::DivOrZero(1.0, Zload) + YL;
    return r;
}

Complex CPlantPhaseShifted::Evaluate(double re, double im) const
{
    const Response r = Blocks({re, im});
    return plant_context::DivOrZero(r.GN, r.Y);
}

Complex CPlantPhaseShifted::GetControlToOutput(Complex s) { return Evaluate(s.real(), s.imag()); }

Complex CPlantPhaseShifted::GetAudiosusceptibility(Complex s)
{
    const Response r = Blocks(s);
    return plant_context::DivOrZero(r.VN, r.Y);
}

Complex CPlantPhaseShifted::GetOutputImpedance(Complex s)
{
    // The sign of the output impedance is kept as the model gives it.
    const Response r = Blocks(s);
    return -plant_context::DivOrZero(1.0, r.Y);
}

Complex CPlantPhaseShifted::GetInputImpedance(Complex s) const
{
    const Response r = Blocks(s);
    // With the duty cycle held, a change of vin moves vo by VN/Y, and that movement acts back on
    // the input current through Hi.
    return plant_context::DivOrZero(1.0, r.Yi - r.Hi * plant_context::DivOrZero(r.VN, r.Y));
}

Complex CPlantPhaseShifted::CalcClosedLoopZi(Complex s, CDocDat* record, CDocDat*)
{
    const CMetaFunci* sensor = plant_context::Sensor(record);
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const CMetaFunci* modulator = plant_context::Modulator(record);
    const Complex Ks = sensor ? sensor->Evaluate(s.real(), s.imag()) : Complex(0.0, 0.0);
    const Complex Cs = compensator ? compensator->Evaluate(s.real(), s.imag()) : Complex(0.0, 0.0);
    // The modulator counts as a constant gain: the magnitude of its response at zero frequency is
    // used at all frequencies.
    const double Fm = modulator ? std::abs(modulator->Evaluate(0.0, 0.0)) : 0.0;
    const Response r = Blocks(s);
    const Complex loop = Ks * Cs * Fm;
    // Closing the loop sets d = −loop·vo, which turns Hi into Hi + loop·Hd and Y into Y + loop·GN.
    // With loop = 0 the expression reduces to that of GetInputImpedance.
    return plant_context::DivOrZero(1.0, r.Yi - r.VN * plant_context::DivOrZero(r.Hi + loop * r.Hd, r.Y + loop * r.GN));
}

Complex CPlantPhaseShifted::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlantVoltage::EvaluateKind(functionId, s, record, otherRecord);
}

// These ids are the cases of EvaluateCurve, so a new curve needs an entry in both; an id without a
// case evaluates to 0.
std::vector<int> CPlantPhaseShifted::GetCurveIds() { return {1, 2, 3, 8}; }

Complex CPlantPhaseShifted::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 2: return GetAudiosusceptibility(s);
    case 3: return GetOutputImpedance(s);
    case 8: return GetInputImpedance(s);
    default: return {0.0, 0.0};
    }
}

// --- Waveforms -------------------------------------------------------------------------------------

double CPlantPhaseShifted::Reduce(double t) const
{
    const double T = 1.0 / m_Fsw;
    if (!(t > T)) return t;
    // One subtraction of T per period, done at once; a time that lands on a period end stays T.
    const double r = std::fmod(t, T);
    // For instance 2.5·T becomes 0.5·T, while 2·T becomes T and not 0. The waveforms then take the
    // last piece at a period's end instead of the first piece of the next.
    return r == 0.0 ? T : r;
}

double CPlantPhaseShifted::InductorCurrent(double t) const
{
    const double Th = 0.5 / m_Fsw;
    t = Reduce(t);
    // The rectified current repeats each half period, so the second half is folded onto the first.
    const double u = t > Th ? t - Th : t;
    const double D = m_D;
    if (static_cast<int>(m_mode) == 1) {
        // d2 is the share of the half period in which the current falls to zero, from the mean Io
        // = ILmax·(D + d2)/2. At 670 W it is 20/29.4 − 0.455 = 0.224.
        const double d2 = 2 * m_Io / m_ILmax - D;
        if (u <= D * Th) return Lerp(u, 0, D * Th, 0, m_ILmax);
        if (u <= (D + d2) * Th) return Lerp(u, D * Th, (D + d2) * Th, m_ILmax, 0);
        return 0;
    }
    const double dD = D - De();
    // With the defaults the current falls from 51.3 A to 28.9 A in the first 6.0 µs, rises to 74.4
    // A at 41.2 µs and is back at 51.3 A at 50 µs.
    if (u <= dD * Th) return Lerp(u, 0, dD * Th, Ia(), m_ILmin);
    if (u <= D * Th) return Lerp(u, dD * Th, D * Th, m_ILmin, m_ILmax);
    return Lerp(u, D * Th, Th, m_ILmax, Ia());
}

double CPlantPhaseShifted::LeakageCurrent(double t) const
{
    const double Th = 0.5 / m_Fsw;
    t = Reduce(t);
    const double sign = t > Th ? -1.0 : 1.0;
    const double u = t > Th ? t - Th : t;
    const double n = m_Nt;
    if (static_cast<int>(m_mode) == 1) return sign * n * InductorCurrent(u);
    const double D = m_D;
    const double dD = D - De();
    // During the duty loss the leakage current swings from −n·Ia to n·ILmin, −25.6 A to 14.4 A
    // with the defaults. The sign change at the half period keeps it continuous: the first half
    // ends at n·Ia, where the mirrored second half starts.
    if (u <= dD * Th) return sign * Lerp(u, 0, dD * Th, -n * Ia(), n * m_ILmin);
    if (u <= D * Th) return sign * Lerp(u, dD * Th, D * Th, n * m_ILmin, n * m_ILmax);
    return sign * Lerp(u, D * Th, Th, n * m_ILmax, n * Ia());
}

double CPlantPhaseShifted::GetDiodeCurrent(double t, CDocDat*) { return InductorCurrent(t); }

double CPlantPhaseShifted::GetWaveformPart2(double t)
{
    const double Th = 0.5 / m_Fsw;
    t = Reduce(t);
    const double u = t > Th ? t - Th : t;
    const double D = m_D, de = De(), n = m_Nt, llk = Llk();
    const double dD = D - de;
    // The voltage on the filter inductor in the three continuous intervals, where the leakage
    // takes its share of the reflected voltage. With the defaults it is −67 V, 23.3 V and −47.3 V
    // for 0.120, 0.704 and 0.176 of the half period, which averages to zero.
    if (u <= dD * Th) return -m_Vo;
    if (u <= D * Th) return n * m_Vin - n * n * llk * (m_ILmax - m_ILmin) / (de * Th) - m_Vo;
    return n * n * llk * (m_ILmax - Ia()) / ((1 - D) * Th) - m_Vo;
}

double CPlantPhaseShifted::GetWaveformPart3(double t)
{
    const double Th = 0.5 / m_Fsw;
    t = Reduce(t);
    const double u = t > Th ? t - Th : t;
    const double D = m_D, n = m_Nt, llk = Llk();
    const double d2 = 2 * m_Io / m_ILmax - D;
    if (u <= D * Th) return n * m_Vin - n * n * llk * m_ILmax / (D * Th) - m_Vo;
    if (u <= (D + d2) * Th) return n * n * llk * m_ILmax / (d2 * Th) - m_Vo;
    // Once the discontinuous current has reached zero, the inductor carries no voltage until the
    // half period ends.
    return 0;
}

double CPlantPhaseShifted::GetStructureValue(int functionId, double t)
{
    const double T = 1.0 / m_Fsw;
    const double Th = T / 2;
    const double D = m_D, n = m_Nt, llk = Llk();
    const bool dcm = static_cast<int>(m_mode) == 1;
    switch (functionId) {
    case 57: return GetWaveformPart1(t);
    case 63: return InductorCurrent(t);
    case 65: return GetSteadyWaveform(t);
    case 79: return LeakageCurrent(t);
    case 77: {
        const double r = Reduce(t);
        if (r <= Th) return InductorCurrent(r);
        if (dcm) return 0;
        const double dD = D - De();
        if (r <= Th + dD * Th) return Lerp(r, Th, Th + dD * Th, Ia(), 0);
        return 0;
    }
    case 78: {
        const double r = Reduce(t);
        if (dcm) return r <= Th ? 0 : InductorCurrent(r);
        const double dD = D - De();
        if (r <= dD * Th) return Lerp(r, 0, dD * Th, Ia(), 0);
        if (r <= Th) return 0;
        // In the duty-loss interval of the second half this current rises from 0 to ILmin while
        // curve 77 falls from Ia to 0, so the two add up to the inductor current.
        if (r <= Th + dD * Th) return Lerp(r, Th, Th + dD * Th, 0, m_ILmin);
        return InductorCurrent(r);
    }
    case 75: {
        const double r = Reduce(t);
        const double sign = r > Th ? -1.0 : 1.0;
        const double u = r > Th ? r - Th : r;
        if (dcm) {
            const double d2 = 2 * m_Io / m_ILmax - D;
            if (u <= D * Th) return sign * (n * m_Vin - n * n * llk * m_ILmax / (D * Th));
            if (u <= (D + d2) * Th) return sign * (n * n * llk * m_ILmax / (d2 * Th));
            return 0;
        }
        const double dD = D - De();
        // Curve 75 is still zero here although curve 76 is already at full Vin. With the defaults
        // curve 76 is on for 41.2 µs of the half period, but the high level of curve 75 lasts only
        // 35.2 µs.
        if (u <= dD * Th) return 0;
        if (u <= D * Th) return sign * (n * m_Vin - n * n * llk * (m_ILmax - m_ILmin) / (De() * Th));
        return sign * (n * n * llk * (m_ILmax - Ia()) / ((1 - D) * Th));
    }
    case 76: {
        const double r = Reduce(t);
        if (r <= D * Th) return m_Vin;
        if (r <= Th) return 0;
        if (r <= Th + D * Th) return -m_Vin;
        return 0;
    }
    default: return 0;
    }
}

// --- Fourier sums ---------------------------------------------------------------------------------

double CPlantPhaseShifted::InductorHarmonicCos(int k) const
{
    const double Th = 0.5 / m_Fsw;
    // The fundamental period is the half period Th, so w equals the 4·π·k·Fsw used where the
    // harmonics are summed. The pieces must stay the same as those of InductorCurrent and of the
    // sine version below.
    const double w = 2 * kPi * k / Th;
    double c = 0, s = 0;
    const double D = m_D;
    if (static_cast<int>(m_mode) == 1) {
        const double d2 = 2 * m_Io / m_ILmax - D;
        LinearPieceHarmonic(0, D * Th, 0, m_ILmax, w, c, s);
        LinearPieceHarmonic(D * Th, (D + d2) * Th, m_ILmax, 0, w, c, s);
    } else {
        const double dD = D - De();
        LinearPieceHarmonic(0, dD * Th, Ia(), m_ILmin, w, c, s);
        LinearPieceHarmonic(dD * Th, D * Th, m_ILmin, m_ILmax, w, c, s);
        LinearPieceHarmonic(D * Th, Th, m_ILmax, Ia(), w, c, s);
    }
    return 2 / Th * c;
}

double CPlantPhaseShifted::InductorHarmonicSin(int k) const
{
    const double Th = 0.5 / m_Fsw;
    const double w = 2 * kPi * k / Th;
    double c = 0, s = 0;
    const double D = m_D;
    if (static_cast<int>(m_mode) == 1) {
        const double d2 = 2 * m_Io / m_ILmax - D;
        LinearPieceHarmonic(0, D * Th, 0, m_ILmax, w, c, s);
        LinearPieceHarmonic(D * Th, (D + d2) * Th, m_ILmax, 0, w, c, s);
    } else {
        const double dD = D - De();
        LinearPieceHarmonic(0, dD * Th, Ia(), m_ILmin, w, c, s);
        LinearPieceHarmonic(dD * Th, D * Th, m_ILmin, m_ILmax, w, c, s);
        LinearPieceHarmonic(D * Th, Th, m_ILmax, Ia(), w, c, s);
    }
    return 2 / Th * s;
}

void CPlantPhaseShifted::ComputeVoltageHarmonics(VoltageHarmonics& h) const
{
    for (int k = 1; k <= kVoltageHarmonics; ++k) {
        const double wk = 4 * kPi * k * m_Fsw;
        const double ak = InductorHarmonicCos(k), bk = InductorHarmonicSin(k);
        const Complex Zk = LoadImpedance({0.0, wk});
        h.amplitude[k - 1] = std::abs(Zk) * std::sqrt(ak * ak + bk * bk);
        // A sum a·cos + b·sin equals an amplitude times sin(wt + atan2(a, b)), with the cosine
        // part as first argument: a = 1 and b = 0 give a phase of π/2, a pure cosine. The angle of
        // the load impedance is added because the ripple current flows through it.
        h.phase[k - 1] = std::arg(Zk) + std::atan2(ak, bk);
    }
}

double CPlantPhaseShifted::SumVoltageHarmonics(const VoltageHarmonics& h, double t) const
{
    double v = m_Vo;
    for (int k = 1; k <= kVoltageHarmonics; ++k) v += h.amplitude[k - 1] * std::sin(4 * kPi * k * m_Fsw * t + h.phase[k - 1]);
    return v;
}

double CPlantPhaseShifted::GetSteadyWaveform(double t)
{
    VoltageHarmonics h;
    ComputeVoltageHarmonics(h);
    return SumVoltageHarmonics(h, t);
}

void CPlantPhaseShifted::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                      CGraphicsSetData* set)
{
    if (functionId != 65) {
        CPlant::FillWaveform(functionId, x, y, set);
        return;
    }
    // The harmonics do not depend on time, so they are computed once for the whole curve instead
    // of once per instant as in GetSteadyWaveform. The vector y only grows; entries beyond the
    // length of x keep their values.
    VoltageHarmonics h;
    ComputeVoltageHarmonics(h);
    if (y.size() < x.size()) y.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = SumVoltageHarmonics(h, x[i]);
}

double CPlantPhaseShifted::CompensatedRipple(double t, CDocDat* record) const
{
    const CMetaFunci* sensor = plant_context::Sensor(record);
    const CMetaFunci* compensator = plant_context::Compensator(record);
    // Without both a sensor and a compensator there is no ripple at the modulator, and the
    // modulating signal stays flat.
    if (!sensor || !compensator) return 0;
    double r = 0;
    for (int k = 1; k <= kRippleHarmonics; ++k) {
        const double wk = 4 * kPi * k * m_Fsw;
        const double ak = InductorHarmonicCos(k), bk = InductorHarmonicSin(k);
        const Complex Zk = LoadImpedance({0.0, wk});
        const double Ak = std::abs(Zk) * std::sqrt(ak * ak + bk * bk);
        const Complex Ks = sensor->Evaluate(0.0, wk);
        const Complex Cs = compensator->Evaluate(0.0, wk);
        // Sensor and compensator scale each harmonic by their magnitude at its frequency and shift
        // it by their angle. The result holds ripple only; the steady level is added by
        // GetModulatingSignal.
        r += Ak * std::abs(Ks) * std::abs(Cs) *
             std::sin(wk * t + std::arg(Zk) + std::atan2(ak, bk) + std::arg(Cs) + std::arg(Ks));
    }
    return r;
}

// --- Modulator ------------------------------------------------------------------------------------

double CPlantPhaseShifted::GetCarrier(double t, CDocDat* record)
{
    return plant_timing::BridgeCarrier(record, m_Fsw, m_D, t);
}

double CPlantPhaseShifted::GetModulatingSignal(double t, CDocDat* record)
{
    // Placed so that the steady carrier and modulating signal meet where they cross for D (at
    // t = D·Th on a rising ramp).
    double at = 0, level = 0;
    if (!plant_timing::BridgeCrossing(record, m_Fsw, m_D, at, level)) return 0;
    // At t = at the two ripple terms cancel and the signal equals level, which keeps the crossing
    // in place whatever the ripple. The ripple at t is subtracted because the loop inverts the
    // output voltage.
    return level + CompensatedRipple(at, record) - CompensatedRipple(t, record);
}

double CPlantPhaseShifted::GetPwmOutput(double t, CDocDat* record)
{
    return plant_timing::BridgeGate(record, m_Fsw, m_D, t, GetModulatingSignal(t, record));
}

// --- Fixed answers ---------------------------------------------------------------------------------

bool CPlantPhaseShifted::GetNaturalFrequency(double& f) const
{
    switch (static_cast<int>(m_mode)) {
    case 0: {
        const double root = std::sqrt(m_L * m_C);
        // A zero product returns false before f is written. With the defaults the resonance is
        // about 1.19 kHz, from L and C alone, without the leakage.
        if (root == 0) return false;
        f = 1 / (2 * kPi * root);
        return true;
    }
    case 1: {
        const double M = m_Vo / m_Vin;
        const double den = m_R * m_C * (1 - M);
        if (den == 0) return false;
        f = (2 - M) / den;
        return true;
    }
    default: return true;
    }
}

std::vector<CPlant::ExportParameter> CPlantPhaseShifted::GetExportParameters(int) const
{
    // R is a result and not an input, so the list is up to date only after ComputeOperatingPoint.
    return {{"V", "Vin", m_Vin},     {"Ohm", "RL", m_RL}, {"H", "L", m_L},       {"Ohm", "RC", m_Rc},
            {"F", "C", m_C},         {"H", "Llk", Llk()}, {"W", "Po", m_Po},     {"", "n", m_Nt},
            {"Hz", "Fsw", m_Fsw},    {"F", "Coss", Coss()}, {"V", "Vo", m_Vo},   {"Ohm", "R", m_R}};
}

int CPlantPhaseShifted::GetSubKind(CTrafunci& set)
{
    // The voltage elements come first, and when they cannot be filled the current elements are
    // left untouched.
    if (!set.FillVoltageElements()) return 0;
    // No current loop: its compensator and sensor are the constant 0.
    set.m_fun[CTrafunci::kCurrentCompensator].SetCoefs(0, 0, 0, 0, 1, 0, 0, 0);
    set.m_fun[CTrafunci::kCurrentSensor].SetCoefs(0, 0, 0, 0, 1, 0, 0, 0);
    return 1;
}

// The level of each step kind, the same for the response's scale and for the drawn step.
double CPlantPhaseShifted::GetStepScale(int, int stepKind, CDocDat* record, CDocDat*)
{
    // Kinds 0, 1 and 2 step the reference, the load current and the input voltage; −1 marks an
    // unknown kind.
    switch (stepKind) {
    case 0: return GetVref(record);
    case 1: return m_Io;
    case 2: return m_Vin;
    default: return -1;
    }
}

double CPlantPhaseShifted::GetStepStartLevel(int, CDocDat*, CDocDat*) { return m_Vo; }

CurveMap CPlantPhaseShifted::GetStageGraphs1() { return {{3, {57}}}; }
CurveMap CPlantPhaseShifted::GetStageGraphs2() { return {{7, {63}}}; }
// The inner numbers are cases of GetStructureValue, so an id listed here needs a case there to
// draw more than a zero line.
CurveMap CPlantPhaseShifted::GetExtraStageGraphs() { return {{12, {75, 76}}, {13, {77, 78}}, {14, {79}}}; }
CurveMap CPlantPhaseShifted::GetDesignDataGraphs() { return {}; }

bool CPlantPhaseShifted::IsSingleLoop() const { return true; }
bool CPlantPhaseShifted::IsVoltageLoop() const { return true; }
CString CPlantPhaseShifted::GetStructureTemplateName() const { return "SinglePhaseShifted"; }
CString CPlantPhaseShifted::GetModulatorTemplateName() const { return "PhaseShiftedModulator"; }
CString CPlantPhaseShifted::GetDigitalModulatorTemplateName() const { return "PhaseShiftedModulatorDigital"; }
bool CPlantPhaseShifted::RegulatesOutputVoltage() const { return true; }
int CPlantPhaseShifted::GetTopologyCode() const { return 33; }
// The output filter sees twice the bridge frequency.
double CPlantPhaseShifted::GetModulationFrequency(double x) const { return 2 * x; }
// Callers get the doubled frequency, while this class uses m_Fsw, the bridge frequency, in its own
// formulas. Mixing the two would halve or double the period.
double CPlantPhaseShifted::GetFsw() const { return 2 * m_Fsw; }
double CPlantPhaseShifted::GetModulationPeriod(double x) const { return x / 2; }
// This is 99 % of the half period: 49.5 µs at 10 kHz. The fallback for a frequency that is not
// positive equals the value at 125 kHz.
double CPlantPhaseShifted::GetDeadTime(double x) const { return x > 0 ? 0.99 / (2 * x) : 3.96e-6; }
double CPlantPhaseShifted::GetDefaultRampPeak() const { return 1.0; }
double CPlantPhaseShifted::GetDefaultRampValley() const { return 0.0; }
// The text must agree with GetModulationPeriod, which halves the period it is given.
CString CPlantPhaseShifted::GetTsExpression() const { return "1/(2*fsw)"; }
int CPlantPhaseShifted::GetModulatorPictureId() const { return 350; }
bool CPlantPhaseShifted::IsAdHocModulation() const { return true; }
double CPlantPhaseShifted::GetSensedCurrent() const { return m_Io; }
int CPlantPhaseShifted::GetTimeRangeMode() const { return 0; }
bool CPlantPhaseShifted::IsBuckVoltageOrInductorLoop() const { return false; }
bool CPlantPhaseShifted::IsPhaseShiftedBridge() const { return true; }
bool CPlantPhaseShifted::HasDutyLoss() const { return true; }
bool CPlantPhaseShifted::IsSingleSwitchConverter() const { return false; }
bool CPlantPhaseShifted::IsDutyControlledConverter() const { return true; }
