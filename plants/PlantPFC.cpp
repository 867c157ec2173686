// CPlantPFC: routing of the plant and loop functions by the outer-loop flag, the shared inputs of
// the PFC plants and the line-cycle waveforms of a PFC design.
#include "plants/PlantPFC.h"

#include "core/ComplexDivision.h"
#include "plants/ParaTransfe.h"
#include "plants/PlantContext.h"
#include "plants/PlantLoopContext.h"
#include "plants/PlantTiming.h"

#include <cmath>
#include <limits>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;
using dv::MulPlain;
using plant_context::EvaluateOrZero;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kCurvePlant = 1;
// Graph ids of the PFC waveform groups.
constexpr int kGraphRectifiedLine = 5;
constexpr int kGraphLineCurrent = 27;
constexpr int kGraphOuterCompensator = 31;
constexpr int kGraphRampAndInnerCompensator = 33;
// The scan for the instant of largest switching ripple, and the harmonics of the inner
// compensator's ripple.
constexpr int kRippleScanSteps = 199;
constexpr int kInnerRippleHarmonics = 10;

// Input-error codes and the positions of the inputs they point at.
constexpr int kVinZero = 3, kInductanceZero = 4, kCapacitanceZero = 6, kPoZero = 8, kFrequencyZero = 9;
constexpr int kVoZero = 12, kVoNotAboveVin = 21;
constexpr int kIndexVin = 0, kIndexL = 2, kIndexC = 4, kIndexVo = 5, kIndexPo = 6, kIndexFsw = 8;
constexpr int kIndexFline = 9;
// Help topic code of the boost topology, which the PFC plants share.
constexpr int kBoostTopology = 29;

// The constant term of an element's own numerator: the gain of a plain sensor. The multiplier path
// reads the current sensor the same way.
double constantGain(const CMetaFunci* element)
{
    return element ? element->m_poly[2][CMetaFunci::kPolyLength - 1] : 0.0;
}

// Horner over one five-coefficient polynomial of the element (s^4 first).
Complex horner(const CMetaFunci& e, int p, Complex s)
{
    Complex v(e.m_poly[p][0], 0.0);
    for (int j = 1; j < CMetaFunci::kPolyLength; ++j) v = MulPlain(v, s) + e.m_poly[p][j];
    return v;
}

// The outer compensator's output over the line cycle and the inner reference current it gives,
// from the plant's own line values, the outer record (sensor, compensator, its output limit and the
// multiplier) and the inner record (current sensor). All 0 where the line model has no solution.
struct LineModel {
    double Vpk = 0, wl = 0, gain = 0; // gain: Km·KB/(a²·Hi), reference current per volt of |vin|·Vea
    double ripple = 0, phi = 0, level = 0, limit = 0;
};

LineModel lineModel(const CPlant& p, const CDocDat* outer, const CDocDat* inner)
{
    PfcLineInputs in;
    in.Vin = p.m_Vin, in.Vo = p.m_Vo, in.Po = p.m_Po, in.C = p.m_C, in.L = p.m_L, in.fsw = p.m_Fsw;
    in.fl = p.m_fline;
    if (const CMetaFunci* multiplier = plant_context::Multiplier(outer)) {
        in.feedForward = multiplier->m_feedForward != 0;
        in.kff = multiplier->m_KFF;
        in.KB = multiplier->m_KB;
        in.Km = multiplier->m_Km;
    }
    in.Hi = constantGain(plant_context::Sensor(inner));
    // Twice the line frequency: the output-voltage ripple the outer loop passes on.
    const Complex s2(0.0, 4.0 * kPi * p.m_fline);
    const Complex Cv = EvaluateOrZero(plant_context::Compensator(outer), s2);
    in.krMod = std::abs(MulPlain(EvaluateOrZero(plant_context::Sensor(outer), s2), Cv));
    in.rArg = std::atan2(Cv.imag(), Cv.real()) * 180 / kPi;
    LineModel m;
    PfcLineValues v{};
    if (!ComputePfcLineModel(in, v)) return m;
    m.Vpk = v[kPfcOutVpk], m.wl = v[kPfcOutOmega], m.gain = v[kPfcOutGain];
    m.ripple = v[kPfcOutRipple], m.phi = v[kPfcOutPhi], m.level = v[kPfcOutLevel];
    m.limit = plant_context::Compensator(outer) ? plant_context::Compensator(outer)->m_K4 : 0.0;
    return m;
}

// The outer compensator's output at t, limited to 0 .. its output limit.
double compensatorOutput(const LineModel& m, double t)
{
    double v = m.level + m.ripple * std::sin(2.0 * m.wl * t + m.phi);
    if (v > m.limit) v = m.limit;
    if (v < 0) v = 0;
    return v;
}

} // namespace

// --- Plant and loop functions ------------------------------------------------------------------

Complex CPlantPFC::Evaluate(double re, double im) const
{
    const Complex s(re, im);
    if (m_outerLoop)
        return m_pDoc ? plant_loop_context::EvalMultiplierPath(s, plant_loop_context::OuterLoopRecordOf(*this),
                                                               plant_loop_context::InnerLoopRecordOf(*this))
                      : Complex(0.0, 0.0);
    if (static_cast<int>(m_mode) != 0) return {0.0, 0.0};
    const Complex den = horner(*this, 1, s);
    if (den == Complex(0.0, 0.0)) return {0.0, 0.0};
    const Complex g = dv::DivideScaled(horner(*this, 0, s), den);
    if (!std::isfinite(g.real()) || !std::isfinite(g.imag())) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return g;
}

bool CPlantPFC::IsPFC() const { return true; }
CString CPlantPFC::GetControlledMagnitudeName() const { return CString("Vo(V)"); }

Complex CPlantPFC::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    switch (functionId) {
    case kOuterPlant: return Evaluate(s.real(), s.imag());
    case kLoopWithoutCompensator: case kOuterUncompensated: return EvalUncompensatedLoop(s, record, otherRecord);
    case kLoopGain: case kOuterLoopGain: return EvalLoopGain(s, record, otherRecord);
    case kClosedLoop: case kOuterClosedLoop: return EvalClosedLoop(s, record, otherRecord);
    default: return {0.0, 0.0};
    }
}

Complex CPlantPFC::EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlant::EvalUncompensatedLoop(s, m_outerLoop ? record : otherRecord, nullptr);
}

Complex CPlantPFC::EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlant::EvalLoopGain(s, m_outerLoop ? record : otherRecord, nullptr);
}

Complex CPlantPFC::EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord)
{
    return CPlant::EvalClosedLoop(s, m_outerLoop ? record : otherRecord, nullptr);
}

bool CPlantPFC::CanReferenceStep() const { return false; }
// The step responses take their time span from the other loop's crossover.
int CPlantPFC::GetTimeRangeMode() const { return 1; }
bool CPlantPFC::IsSingleSwitchConverter() const { return true; }
bool CPlantPFC::IsPfcConverter() const { return true; }
bool CPlantPFC::IsDutyControlledConverter() const { return true; }
bool CPlantPFC::IsOuterLoopPlant() const { return m_outerLoop; }

std::vector<int> CPlantPFC::GetCurveIds() { return {kCurvePlant}; }

std::vector<int> CPlantPFC::GetLoopCurveIds()
{
    if (!m_outerLoop) return CPlant::GetLoopCurveIds();
    return {kOuterPlant, kOuterUncompensated, kOuterLoopGain, kOuterClosedLoop};
}

Complex CPlantPFC::EvaluateCurve(int functionId, Complex s)
{
    return functionId == kCurvePlant ? Evaluate(s.real(), s.imag()) : Complex(0.0, 0.0);
}

// --- Time bases and graph groups -----------------------------------------------------------------

namespace {
// Two periods of frequency f over the instants, from 0. A single instant is t = 0.
void twoPeriods(std::vector<double>& times, double f)
{
    const size_t n = times.size();
    if (n == 0) return;
    times[0] = 0.0;
    for (size_t i = 1; i < n; ++i) times[i] = static_cast<double>(i) * 2.0 / (f * static_cast<double>(n - 1));
}
} // namespace

void CPlantPFC::GetTimeBase(std::vector<double>& times) { twoPeriods(times, m_fline); }
void CPlantPFC::GetDesignTimeBase(std::vector<double>& times) { twoPeriods(times, m_Fsw); }

CurveMap CPlantPFC::GetStageGraphs1() { return {{kGraphRectifiedLine, {kCurveRectifiedLine}}}; }
// The plant base's inductor-current and output-voltage graphs are switching-period waveforms of a
// DC-DC stage; a PFC stage has none.
CurveMap CPlantPFC::GetStageGraphs2() { return {}; }
CurveMap CPlantPFC::GetStageGraphs3() { return {}; }
CurveMap CPlantPFC::GetAnalogDesignGraphs1() { return {{kGraphLineCurrent, {kCurveLineCurrent}}}; }
CurveMap CPlantPFC::GetAnalogDesignGraphs2() { return {{kGraphOuterCompensator, {kCurveOuterCompensator}}}; }
CurveMap CPlantPFC::GetDesignDataGraphs() { return {{kGraphRampAndInnerCompensator, {kCurveRamp, kCurveInnerCompensator}}}; }

// --- Line-cycle waveforms ---------------------------------------------------------------------

double CPlantPFC::GetStructureValue(int functionId, double t)
{
    if (functionId != kCurveRectifiedLine) return 0.0;
    return std::fabs(kCrestFactor * m_Vin * std::sin(kTwoPi * m_fline * t));
}

double CPlantPFC::EvalOutputVoltage(double t) const
{
    const double wl = kTwoPi * m_fline;
    return m_Vo + (m_Po / m_Vo) * std::sin(2.0 * wl * t + kPi) / (2.0 * wl * m_C);
}

double CPlantPFC::EvalLineDuty(double t) const
{
    const double vo = EvalOutputVoltage(t);
    if (vo == 0) return 0.0;
    const double d = 1.0 - std::fabs(kCrestFactor * m_Vin * std::sin(kTwoPi * m_fline * t)) / vo;
    if (d < 0) return 0.0;
    if (d > 1) return 1.0;
    return d;
}

double CPlantPFC::FindLargestRippleInstant() const
{
    const double Vpk = kCrestFactor * m_Vin;
    const double wl = kTwoPi * m_fline;
    const double k = Vpk * wl / (m_L * m_Fsw);
    auto g = [&](double t) { return k * std::cos(wl * t) * (1.0 - 2.0 * Vpk * std::sin(wl * t) / m_Vo); };
    const double h = 1.0 / m_fline / kRippleScanSteps;
    for (int i = 0; i < kRippleScanSteps; ++i) {
        const double t0 = i * h, t1 = (i + 1) * h;
        const double g0 = g(t0), g1 = g(t1);
        if (g0 == 0) return t0;
        if (g1 == 0) return t1;
        if ((g0 < 0) != (g1 < 0)) return t0 - g0 * (t1 - t0) / (g1 - g0);
    }
    return 0.0;
}

double CPlantPFC::GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord)
{
    // The line current and the compensator outputs are those of a design: without its two loop
    // records there is nothing to draw.
    const bool design = record && otherRecord;
    switch (functionId) {
    case kCurveLineCurrent: {
        if (!design) return 0.0;
        const LineModel m = lineModel(*this, record, otherRecord);
        return compensatorOutput(m, t) * m.Vpk * std::sin(m.wl * t) * m.gain;
    }
    case kCurveOuterCompensator:
        return design ? compensatorOutput(lineModel(*this, record, otherRecord), t) : 0.0;
    case kCurveRamp: {
        // A falling sawtooth is reset at the end of the on-time: drawn for the duty cycle of the
        // instant the inner compensator's curve shows (no carrier has no time to keep).
        double Vp = 0, Vv = 0, tr = 0;
        const bool falling = plant_context::Carrier(otherRecord, Vp, Vv, tr) && !(tr > 0) && Vp > Vv;
        const double d = falling ? EvalLineDuty(FindLargestRippleInstant()) : 0.0;
        return plant_timing::Carrier(otherRecord, m_Fsw, d, t);
    }
    case kCurveInnerCompensator: {
        if (!design) return 0.0;
        const LineModel m = lineModel(*this, record, otherRecord);
        const double ts = FindLargestRippleInstant();
        const double d = EvalLineDuty(ts);
        const double vin = std::fabs(m.Vpk * std::sin(m.wl * ts));
        const double level =
            plant_timing::Carrier(otherRecord, m_Fsw, d, plant_timing::CrossingTime(otherRecord, m_Fsw, d));
        // At d = 0 or 1 the inductor current has no ripple (no on- or no off-interval); the slopes
        // of the closed form are then 0/0.
        if (d <= 0 || d >= 1) return level;
        const double di = d * vin / (m_L * m_Fsw);
        const double su = di * m_Fsw / d, sd = -di * m_Fsw / (1.0 - d);
        const double Hi = constantGain(plant_context::Sensor(otherRecord));
        const CMetaFunci* Ci = plant_context::Compensator(otherRecord);
        const double ws = kTwoPi * m_Fsw;
        double sum = 0;
        for (int k = 1; k <= kInnerRippleHarmonics; ++k) {
            const double th = kTwoPi * k * d;
            const double scale = (su - sd) / (2.0 * kPi * kPi * m_Fsw * k * k);
            const double ak = scale * (std::cos(th) - 1.0), bk = scale * std::sin(th);
            // The compensator answers the sensed ripple itself: its output is Ci times the error.
            const Complex Cik = EvaluateOrZero(Ci, {0.0, k * ws});
            sum += std::abs(Cik) * std::sqrt(ak * ak + bk * bk) *
                   std::sin(k * ws * t + std::atan2(ak, bk) + std::atan2(Cik.imag(), Cik.real()));
        }
        return level - Hi * sum;
    }
    default: return 0.0;
    }
}

// --- Inputs shared by the PFC plants ------------------------------------------------------------

std::vector<CString> CPlantPFC::GetInputNames()
{
    return {CString("Vin(rms)(V)"), CString("RL(Ohms)"), CString("L(H)"),     CString("Rc(Ohms)"),
            CString("C(F)"),        CString("Vo(V)"),    CString("Po(W)"),    CString("wta(\xBA)"),
            CString("Fsw(Hz)"),     CString("Line frequency (Hz)")};
}

std::vector<double*> CPlantPFC::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Vo, &m_Po, &m_lineAngle, &m_Fsw, &m_fline};
}

std::vector<double> CPlantPFC::GetDefaultValues()
{
    return {230, 0.01, 1.1e-3, 0.01, 450e-6, 400, 300, 90, 100000, 50};
}

CheckResult CPlantPFC::CheckInputs()
{
    if (CPlant::CheckInputs().first == kFrequencyZero) return {kFrequencyZero, kIndexFsw};
    if (m_Vin == 0) return {kVinZero, kIndexVin};
    if (m_Vo == 0) return {kVoZero, kIndexVo};
    if (m_L == 0) return {kInductanceZero, kIndexL};
    if (m_C == 0) return {kCapacitanceZero, kIndexC};
    if (m_Po == 0) return {kPoZero, kIndexPo};
    // The rms line voltage, not its crest, is what is compared with Vo.
    if (m_Vin >= m_Vo) return {kVoNotAboveVin, kIndexVin};
    // The line frequency sets the line-cycle time base and every line waveform.
    if (m_fline == 0) return {kFrequencyZero, kIndexFline};
    return {0, 0};
}

std::vector<CString> CPlantPFC::GetOperatingPointNames() const { return {CString("R(Ohms)")}; }
std::vector<CString> CPlantPFC::GetOperatingPointTexts() const { return {CString("")}; }

int CPlantPFC::ComputeOperatingPoint()
{
    m_R = m_Vo * m_Vo / m_Po;
    return 1;
}

std::vector<double> CPlantPFC::GetOperatingPointValues() const { return {m_R}; }

int CPlantPFC::GetTopologyCode() const { return kBoostTopology; }

int CPlantPFC::BuildPfcModel(ModelKernel kernel)
{
    CParaTransfe record;
    FillKernelRecord(record);
    kernel(record);
    StoreContinuousModel(record);
    m_modelsBuilt = 1;
    return 1;
}

Complex CPlantPFC::OutputStageQuotient(Complex n, Complex den)
{
    const bool finite = std::isfinite(den.real()) && std::isfinite(den.imag());
    if (!finite || den == Complex(0.0, 0.0)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return dv::DivideScaled(n, den);
}
