// CPlantDualActiveBridge: the steady-state solution, ZVS test, waveforms, harmonics, modulator and
// fixed answers shared by the dual-active-bridge plants.
#include "plants/PlantDualActiveBridge.h"

#include "plants/PlantContext.h"
#include "plants/PlantTiming.h"
#include "plants/Trafunci.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adds ∫ y(t)·cos(w·t) dt and ∫ y(t)·sin(w·t) dt over [t0, t1] for y linear from y0 to y1.
void AddLinearPiece(double t0, double t1, double y0, double y1, double w, double& c, double& s)
{
    if (t1 <= t0) return;
    const double k = (y1 - y0) / (t1 - t0);
    const auto pc = [&](double t, double y) { return y * std::sin(w * t) / w + k * std::cos(w * t) / (w * w); };
    const auto ps = [&](double t, double y) { return -y * std::cos(w * t) / w + k * std::sin(w * t) / (w * w); };
    c += pc(t1, y1) - pc(t0, y0);
    s += ps(t1, y1) - ps(t0, y0);
}

} // namespace

// --- Steady state --------------------------------------------------------------------------------

int CPlantDualActiveBridge::ComputeOperatingPoint()
{
    const double V1 = m_Vin, V2 = m_Vo, n = m_Nt, L = m_L, Lm = Lmag(), Po = m_Po;
    const double Ts = 1.0 / m_Fsw;
    // The smaller root of Po = V1·V2·dphi·(1 − dphi)/(2·n·Fsw·L); NaN when the power is out of reach.
    const double dphi = 0.5 - std::sqrt(V1 * V1 * V2 * V2 * Ts - 8 * L * Po * n * V1 * V2) / (2 * std::sqrt(Ts) * V1 * V2);
    m_D = dphi;
    const double poly = n * n * V1 * V1 + V2 * V2 - 2 * n * V1 * V2 + 12 * n * V1 * V2 * dphi * dphi -
                        8 * n * V1 * V2 * dphi * dphi * dphi;
    m_Fn[0] = std::sqrt(3 * poly / (n * n)) * Ts / (12 * std::fabs(L));
    const double S = Lm * Lm * poly + L * Lm * (2 * V2 * V2 + n * V1 * V2 * (12 * dphi * dphi - 8 * dphi * dphi * dphi - 2)) +
                     L * L * V2 * V2;
    m_Fn[2] = std::sqrt(3 * S / (n * n * n * n)) * Ts * n / (12 * std::fabs(L) * std::fabs(Lm));
    double Q = 0;
    if (V1 <= V2 / n) {
        m_ILmax = Ts * V1 * (2 * dphi - 1) / (4 * L) + V2 * Ts / (4 * L * n);
        Q = (V2 * Ts / 4 - (V1 - 2 * dphi * V1) * Ts * n / 4) / (L * n * n) + V2 * Ts / (4 * Lm * n * n);
    } else {
        m_ILmax = (2 * V2 * dphi + n * V1 - V2) * Ts / (4 * L * n);
        Q = (2 * dphi - 1) * V2 * Ts * (Lm + L) / (4 * L * Lm * n * n) + Ts * V1 / (4 * L * n);
    }
    m_Fn[3] = Q * n;
    m_Fn[1] = V2 * Ts / (4 * Lm * n);
    m_Fn[4] = V2 * dphi * (1 - dphi) / (2 * n * m_Fsw * L);

    // ZVS of bridge 1: each leg's pair switches softly when the inductor current at its turn-off
    // carries the charge of the switch capacitances; both bounds are written with the
    // magnetizing share Y scaled to the series inductance.
    const double c1 = V1 * std::sqrt(2 * Coss1() / L);
    const double q = std::sqrt(Lm / L);
    const double Y = (2 * dphi - 1) * V2 * Ts / (4 * Lm * n);
    const double Z = -(n * V1 - V2 + 2 * V2 * dphi) * Ts / (4 * L * n);
    double zvs1 = 0;
    if (Z <= -(c1 - Y * q)) zvs1 += 1;
    if (c1 + Y * q <= -Z) zvs1 += 2;
    m_Fn[6] = zvs1;
    // Bridge 2: one comparison decides both pairs.
    const double c2 = V2 * std::sqrt(2 * Coss2() / L);
    const double W = (V2 * Ts - (V1 - 2 * dphi * V1) * Ts * n) / (4 * L * n * n) + V2 * Ts / (4 * Lm * n * n);
    m_Fn[7] = c2 <= W ? 12 : 0;
    return 1;
}

CheckResult CPlantDualActiveBridge::CheckBridgeOperatingPoint() const
{
    const double Ts = 1.0 / m_Fsw;
    const double V1 = m_Vin, V2 = m_Vo;
    int code = 8 * m_L * m_Po * m_Nt * V1 * V2 > V1 * V1 * V2 * V2 * Ts ? kErrorPowerOutOfReach : 0;
    // A NaN phase shift fails both comparisons and keeps the power code.
    if (m_D < 0 || m_D * 180 >= 90) code = kErrorPhaseShift;
    return {code, 0};
}

CString CPlantDualActiveBridge::GetAuxText(double code) const
{
    // Codes are 0..15; a value outside that range (or NaN) shows no pair.
    const int c = code > -1.0 && code < 16.0 ? static_cast<int>(code) : 0;
    CString text;
    if (c & 1) text = "Q1,Q2";
    if (c & 2) {
        if (!text.IsEmpty()) text += ",";
        text += "Q3,Q4";
    }
    if (c & 4) text = "Q5,Q6";
    if (c & 8) {
        if (!text.IsEmpty()) text += ",";
        text += "Q7,Q8";
    }
    return text.IsEmpty() ? CString("None") : text;
}

// --- Small-signal gains ----------------------------------------------------------------------------

double CPlantDualActiveBridge::Gd1() const { return m_Vo * (1 - 2 * m_D) / (2 * m_Nt * m_Fsw * m_L); }
double CPlantDualActiveBridge::Gd2() const { return m_Vin * (1 - 2 * m_D) / (2 * m_Nt * m_Fsw * m_L); }
double CPlantDualActiveBridge::Gv() const { return m_D * (1 - m_D) / (2 * m_Nt * m_Fsw * m_L); }

Complex CPlantDualActiveBridge::Z2(Complex s) const
{
    const Complex branch = Rc2() + plant_context::DivOrZero(1.0, s * C2());
    return plant_context::DivOrZero(m_R * branch, m_R + branch);
}

Complex CPlantDualActiveBridge::Evaluate(double re, double im) const
{
    return const_cast<CPlantDualActiveBridge*>(this)->GetControlToOutput({re, im});
}

// --- Waveforms ---------------------------------------------------------------------------------------

double CPlantDualActiveBridge::Reduce(double t) const
{
    // The time base spans two periods: one subtraction maps the second onto the first.
    const double Ts = 1.0 / m_Fsw;
    return t > Ts ? t - Ts : t;
}

double CPlantDualActiveBridge::InductorCurrent(double t) const
{
    const double V1 = m_Vin, V2 = m_Vo, n = m_Nt, L = m_L, dphi = m_D;
    const double Ts = 1.0 / m_Fsw;
    const double u = Reduce(t);
    const double t1 = dphi * Ts / 2, t2 = Ts / 2, t3 = (1 + dphi) * Ts / 2;
    const double i0 = -(n * V1 - V2 + 2 * V2 * dphi) * Ts / (4 * L * n);
    const double i1 = V1 * Ts * (2 * dphi - 1) / (4 * L) + V2 * Ts / (4 * L * n);
    if (u >= 0 && u < t1) return i0 + (V1 + V2 / n) * u / L;
    if (u >= t1 && u < t2) return i1 + (V1 - V2 / n) * (u - t1) / L;
    if (u >= t2 && u < t3) return -(V1 + V2 / n) * (u - t2) / L - i0;
    if (u >= t3 && u <= Ts) return (V2 / n - V1) * (u - t3) / L - i1;
    return 0;
}

double CPlantDualActiveBridge::MagnetizingCurrent(double t) const
{
    const double V2 = m_Vo, n = m_Nt, Lm = Lmag(), dphi = m_D;
    const double Ts = 1.0 / m_Fsw;
    const double u = Reduce(t);
    const double t1 = dphi * Ts / 2, t2 = Ts / 2, t3 = (1 + dphi) * Ts / 2;
    const double m = V2 / (n * Lm);
    const double j = Ts * V2 * (2 * dphi - 1) / (4 * Lm * n);
    const double peak = Ts * V2 / (4 * Lm * n);
    if (u >= 0 && u < t1) return j - m * u;
    if (u >= t1 && u < t2) return -peak + m * (u - t1);
    if (u >= t2 && u < t3) return m * (u - t2) - j;
    if (u >= t3 && u <= Ts) return peak - m * (u - t3);
    return 0;
}

double CPlantDualActiveBridge::GetMagnetizingCurrent(double t) const { return MagnetizingCurrent(t); }

double CPlantDualActiveBridge::BridgeVoltage1(double t) const
{
    const double Ts = 1.0 / m_Fsw;
    const double u = Reduce(t);
    // At exactly Ts/2 both halves claim the time and the value is 0.
    const double positive = u >= 0 && u <= Ts / 2 ? m_Vin : 0;
    const double negative = u >= Ts / 2 && u <= Ts ? m_Vin : 0;
    return positive - negative;
}

double CPlantDualActiveBridge::BridgeVoltage2(double t) const
{
    const double Ts = 1.0 / m_Fsw;
    const double u = Reduce(t);
    const double t1 = m_D * Ts / 2, t3 = (1 + m_D) * Ts / 2;
    const bool positive = u >= t1 && u <= t1 + Ts / 2;
    const bool negative = (u >= t3 && u <= t3 + Ts / 2) || (t3 > Ts / 4 && u >= 0 && u <= t3 - Ts / 2);
    return (positive ? m_Vo : 0) - (negative ? m_Vo : 0);
}

double CPlantDualActiveBridge::GetWaveformPart1(double t) { return BridgeVoltage1(t) - BridgeVoltage2(t) / m_Nt; }

double CPlantDualActiveBridge::LoadCurrent(double t) const
{
    const double v22 = BridgeVoltage2(t);
    const double isec = (InductorCurrent(t) - MagnetizingCurrent(t)) / m_Nt;
    if (v22 == m_Vo) return isec;
    if (v22 == -m_Vo) return -isec;
    return 0;
}

double CPlantDualActiveBridge::BridgeWaveform(int functionId, double t) const
{
    const double Ts = 1.0 / m_Fsw;
    const double u = Reduce(t);
    const double t1 = m_D * Ts / 2;
    const bool firstHalf = u >= 0 && u <= Ts / 2;
    const bool bridge2On = u >= t1 && u <= t1 + Ts / 2;
    switch (functionId) {
    case 58: return BridgeVoltage1(t);
    case 59: return BridgeVoltage2(t);
    case 64: return InductorCurrent(t);
    case 80: return BridgeVoltage1(t) - BridgeVoltage2(t) / m_Nt;
    case 81: return InductorCurrent(t) - MagnetizingCurrent(t);
    case 82: return BridgeVoltage2(t) / m_Nt;
    case 83: return MagnetizingCurrent(t);
    case 84: return (InductorCurrent(t) - MagnetizingCurrent(t)) / m_Nt;
    case 85: return LoadCurrent(t);
    case 86: return firstHalf ? 0 : m_Vin;
    case 87: return m_Vin == 0 || !firstHalf ? 0 : InductorCurrent(t);
    case 88: return bridge2On ? 0 : m_Vo;
    case 89: return m_Vo == 0 || !bridge2On ? 0 : (InductorCurrent(t) - MagnetizingCurrent(t)) / m_Nt;
    default: return 0;
    }
}

double CPlantDualActiveBridge::GetCurrentWave(double t, CDocDat*) { return InductorCurrent(t); }

void CPlantDualActiveBridge::GetTimeBase(std::vector<double>& times)
{
    const size_t n = times.size();
    if (n == 0) return;
    // A one-point base is the start time.
    if (n == 1) {
        times[0] = 0;
        return;
    }
    const double Ts = 1.0 / m_Fsw, step = 2.0 * Ts / static_cast<double>(n - 1);
    for (size_t k = 0; k < n; ++k) times[k] = static_cast<double>(k) * step;
    // The waveforms turn at the bridges' edges (bridge 1 every half period, bridge 2 dphi·Ts/2
    // after it), where the currents have their corners and the output voltage its peaks: the
    // sample nearest to each edge is moved onto it, so that the drawn curves turn where the
    // circuit does. The first and last samples stay; an edge whose nearest sample is taken by the
    // edge before it keeps none.
    const double half = Ts / 2, lag = m_D * half;
    size_t taken = 0;
    for (int k = 0; k < 4; ++k) {
        for (const double edge : {k * half, k * half + lag}) {
            if (!(edge > 0 && edge < 2 * Ts)) continue;
            const auto nearest = static_cast<size_t>(std::lround(edge / step));
            if (nearest <= taken || nearest >= n - 1) continue;
            times[nearest] = edge;
            taken = nearest;
        }
    }
}

// --- Harmonics of the bridge-2 current ----------------------------------------------------------------

std::array<CPlantDualActiveBridge::CurrentPiece, 2> CPlantDualActiveBridge::BridgeCurrentPieces() const
{
    // iload over its period Ts/2: −isec while bridge 2 still shows −V2 (up to t1), +isec after it.
    // Each piece's end values come from the piece formulas of iL and iLm.
    const double V1 = m_Vin, V2 = m_Vo, n = m_Nt, L = m_L, Lm = Lmag(), dphi = m_D;
    const double Ts = 1.0 / m_Fsw;
    const double t1 = dphi * Ts / 2, t2 = Ts / 2;
    const double i0 = -(n * V1 - V2 + 2 * V2 * dphi) * Ts / (4 * L * n);
    const double i1 = V1 * Ts * (2 * dphi - 1) / (4 * L) + V2 * Ts / (4 * L * n);
    const double m = V2 / (n * Lm);
    const double j = Ts * V2 * (2 * dphi - 1) / (4 * Lm * n);
    const double peak = Ts * V2 / (4 * Lm * n);
    const auto iL1 = [&](double u) { return i0 + (V1 + V2 / n) * u / L; };
    const auto iM1 = [&](double u) { return j - m * u; };
    const auto iL2 = [&](double u) { return i1 + (V1 - V2 / n) * (u - t1) / L; };
    const auto iM2 = [&](double u) { return -peak + m * (u - t1); };
    const auto piece = [](double from, double to, double y0, double y1) {
        return CurrentPiece{from, to - from, y0, to > from ? (y1 - y0) / (to - from) : 0.0};
    };
    return {piece(0, t1, -(iL1(0) - iM1(0)) / n, -(iL1(t1) - iM1(t1)) / n),
            piece(t1, t2, (iL2(t1) - iM2(t1)) / n, (iL2(t2) - iM2(t2)) / n)};
}

static void BridgeHarmonic(const CPlantDualActiveBridge& p, int i, double& a, double& b)
{
    const double w = i * 4 * kPi * p.m_Fsw, half = 0.5 / p.m_Fsw;
    double c = 0, s = 0;
    for (const auto& piece : p.BridgeCurrentPieces())
        AddLinearPiece(piece.start, piece.start + piece.length, piece.value, piece.value + piece.slope * piece.length, w,
                       c, s);
    a = 2 / half * c;
    b = 2 / half * s;
}

double CPlantDualActiveBridge::HarmonicCos(int i) const
{
    double a = 0, b = 0;
    BridgeHarmonic(*this, i, a, b);
    return a;
}

double CPlantDualActiveBridge::HarmonicSin(int i) const
{
    double a = 0, b = 0;
    BridgeHarmonic(*this, i, a, b);
    return b;
}

double CPlantDualActiveBridge::HarmonicMagnitude(int i) const
{
    double a = 0, b = 0;
    BridgeHarmonic(*this, i, a, b);
    return std::sqrt(a * a + b * b);
}

double CPlantDualActiveBridge::HarmonicPhase(int i) const
{
    double a = 0, b = 0;
    BridgeHarmonic(*this, i, a, b);
    return std::atan2(a, b);
}

CPlantDualActiveBridge::OutputRipple CPlantDualActiveBridge::ComputeOutputRipple() const
{
    OutputRipple r;
    r.pieces = BridgeCurrentPieces();
    r.R = m_R;
    r.Rc = Rc2();
    r.tau = C2() * (m_R + Rc2());
    double charge = 0, period = 0;
    for (const CurrentPiece& p : r.pieces) {
        charge += p.value * p.length + p.slope * p.length * p.length / 2;
        period += p.length;
    }
    r.mean = period > 0 ? charge / period : 0;
    if (!(r.tau > 0) || !std::isfinite(r.tau)) return r;
    // Over a piece, with the AC current a + b·s, C2's voltage is vp(s) + (v − vp(0))·e^(−s/τ),
    // vp(s) = R·(a + b·s − b·τ): each piece maps its start voltage v to A·v + B at its end. The
    // steady state is the start voltage the two pieces in turn give back.
    double A[2], B[2];
    for (size_t k = 0; k < 2; ++k) {
        const CurrentPiece& p = r.pieces[k];
        const double a = p.value - r.mean, b = p.slope;
        const auto vp = [&](double s) { return r.R * (a + b * s - b * r.tau); };
        A[k] = std::exp(-p.length / r.tau);
        B[k] = vp(p.length) - A[k] * vp(0);
    }
    const double loop = 1 - A[0] * A[1];
    if (loop == 0) return r;
    r.capacitor[0] = (A[1] * B[0] + B[1]) / loop;
    r.capacitor[1] = A[0] * r.capacitor[0] + B[0];
    return r;
}

double CPlantDualActiveBridge::OutputRippleAt(const OutputRipple& r, double t) const
{
    if (!(r.tau > 0) || !std::isfinite(r.tau) || !(m_Fsw > 0)) return 0;
    const double half = 0.5 / m_Fsw;
    double u = std::fmod(t, half);
    if (u < 0) u += half;
    const size_t k = u < r.pieces[1].start ? 0 : 1;
    const CurrentPiece& p = r.pieces[k];
    const double s = u - p.start, a = p.value - r.mean, b = p.slope, current = a + b * s;
    const double steady = r.R * (a + b * s - b * r.tau);
    const double capacitor = steady + (r.capacitor[k] - r.R * (a - b * r.tau)) * std::exp(-s / r.tau);
    // The output is C2's voltage plus Rc2's drop, the current shared between R and the C2 branch.
    return r.R * (capacitor + r.Rc * current) / (r.R + r.Rc);
}

double CPlantDualActiveBridge::RippleHarmonicGain(int, const CMetaFunci*, const CMetaFunci*) const { return 0; }
double CPlantDualActiveBridge::RippleHarmonicPhase(int, const CMetaFunci*, const CMetaFunci*) const { return 0; }

// --- Modulator ---------------------------------------------------------------------------------------

double CPlantDualActiveBridge::Ripple(double t, CDocDat* record) const
{
    const CMetaFunci* compensator = plant_context::Compensator(record);
    const CMetaFunci* sensor = plant_context::Sensor(record);
    if (!compensator || !sensor) return 0;
    double r = 0;
    for (int i = 1; i <= kHarmonicsOfRipple; ++i)
        r += RippleHarmonicGain(i, compensator, sensor) *
             std::sin(i * 4 * kPi * m_Fsw * t + RippleHarmonicPhase(i, compensator, sensor));
    return r;
}

// Bridge 1 switches at the start of each half period and bridge 2 where the rising carrier meets
// the modulating signal: the comparator's pulse is the phase shift dphi·Ts/2.
double CPlantDualActiveBridge::GetCarrier(double t, CDocDat* record)
{
    return plant_timing::BridgeCarrier(record, m_Fsw, m_D, t);
}

double CPlantDualActiveBridge::GetModulatingSignal(double t, CDocDat* record)
{
    double at = 0, level = 0;
    if (!plant_timing::BridgeCrossing(record, m_Fsw, m_D, at, level)) return 0;
    return level + Ripple(at, record) - Ripple(t, record);
}

double CPlantDualActiveBridge::GetPwmOutput(double t, CDocDat* record)
{
    return plant_timing::BridgeGate(record, m_Fsw, m_D, t, GetModulatingSignal(t, record));
}

double CPlantDualActiveBridge::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat*)
{
    switch (functionId) {
    case 90: return GetCarrier(t, record);
    case 91: return GetModulatingSignal(t, record);
    case 100: return GetPwmOutput(t, record);
    default: return 0;
    }
}

// --- Fixed answers ------------------------------------------------------------------------------------

bool CPlantDualActiveBridge::GetNaturalFrequency(double& f) const
{
    // Only sets the time span of the step responses; Rc2 + 1 is kept as the program has always
    // used it.
    f = (Rc2() + 1) / (2 * kPi * C2() * m_R);
    return true;
}

std::vector<CPlant::ExportParameter> CPlantDualActiveBridge::GetExportParameters(int) const
{
    return {{"V", "V1", m_Vin},        {"Hz", "Fsw", m_Fsw},    {"", "n", m_Nt},         {"F", "C1_filter", C1()},
            {"Ohm", "Rc1", Rc1()},     {"F", "Coss1", Coss1()}, {"F", "C2_filter", C2()}, {"Ohm", "Rc2", Rc2()},
            {"F", "Coss2", Coss2()},   {"H", "L", m_L},         {"H", "Lm", Lmag()},      {"Ohm", "R", m_R}};
}

int CPlantDualActiveBridge::GetSubKind(CTrafunci& set)
{
    if (!set.FillVoltageElements()) return 0;
    // One loop only: the current loop's compensator and sensor are the constant 0.
    set.m_fun[CTrafunci::kCurrentCompensator].SetCoefs(0, 0, 0, 0, 1, 0, 0, 0);
    set.m_fun[CTrafunci::kCurrentSensor].SetCoefs(0, 0, 0, 0, 1, 0, 0, 0);
    return 1;
}

CurveMap CPlantDualActiveBridge::GetStageGraphs1() { return {{4, {58, 59}}}; }
CurveMap CPlantDualActiveBridge::GetStageGraphs2() { return {{8, {64}}}; }
CurveMap CPlantDualActiveBridge::GetExtraStageGraphs()
{
    return {{2, {80}}, {15, {81}}, {16, {82}}, {17, {83}}, {18, {84}}, {19, {85}}, {20, {86}}, {21, {87}}, {22, {88}}, {23, {89}}};
}
CurveMap CPlantDualActiveBridge::GetAnalogDesignGraphs2() { return {{30, {100}}}; }

bool CPlantDualActiveBridge::IsSingleLoop() const { return true; }
CString CPlantDualActiveBridge::GetStructureTemplateName() const { return "SinglePhaseShifted_DAB"; }
CString CPlantDualActiveBridge::GetModulatorTemplateName() const { return "PhaseShiftedModulator_DAB"; }
// The bridge-2 current ripple is at twice the switching frequency.
double CPlantDualActiveBridge::GetModulationFrequency(double x) const { return 2 * x; }
double CPlantDualActiveBridge::GetFsw() const { return 2 * m_Fsw; }
double CPlantDualActiveBridge::GetModulationPeriod(double x) const { return x / 2; }
double CPlantDualActiveBridge::GetDeadTime(double x) const { return x > 0 ? 1 / x : 2e-5; }
bool CPlantDualActiveBridge::UsesDutyModulator() const { return false; }
bool CPlantDualActiveBridge::UsesPhaseShiftModulator() const { return true; }
double CPlantDualActiveBridge::GetDefaultRampPeak() const { return 1.0; }
double CPlantDualActiveBridge::GetDefaultRampValley() const { return -1.0; }
int CPlantDualActiveBridge::GetModulatorPictureId() const { return 387; }
double CPlantDualActiveBridge::GetPhaseModulationFrequency(double x) const { return 2 * x; }
bool CPlantDualActiveBridge::IsAdHocModulation() const { return true; }
double CPlantDualActiveBridge::GetParamA() const { return m_Vo; }
double CPlantDualActiveBridge::GetParamB() const { return m_Vin; }
double CPlantDualActiveBridge::GetParamC() const { return m_D; }
int CPlantDualActiveBridge::GetTimeRangeMode() const { return 0; }
bool CPlantDualActiveBridge::IsSingleSwitchConverter() const { return false; }
bool CPlantDualActiveBridge::IsDutyControlledConverter() const { return false; }
