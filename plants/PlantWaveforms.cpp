// CPlant: the steady-state waveforms of the power stage over a few switching periods: time base,
// predefined waveform graphs, inductor voltage, the output voltage, the compensator's ripple, and
// the closed-form Fourier coefficients of the piecewise-linear currents the topologies use.
#include "plants/Plant.h"

#include "core/ComplexDivision.h"
#include "core/NumericHelpers.h"
#include "plants/OutputVoltageWave.h"
#include "plants/PlantContext.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTwoPi = 6.283185307179586;

} // namespace

// --- Time base and waveform graphs --------------------------------------------------------------

// Four switching periods from half a period on. A single point has no step: it is the start time.
void CPlant::GetTimeBase(std::vector<double>& times)
{
    const size_t n = times.size();
    if (n == 0) return;
    const double T = 1.0 / m_Fsw;
    if (n == 1) {
        times[0] = 0.5 * T;
        return;
    }
    // Dividing by n - 1 puts the last point exactly four periods after the first. With T = 10 us
    // and n = 5 the step is 10 us and the times are 5, 15, 25, 35 and 45 us.
    const double step = 4.0 * T / static_cast<double>(n - 1);
    for (size_t i = 0; i < n; ++i) times[i] = static_cast<double>(i) * step + 0.5 * T;
}

CurveMap CPlant::GetStageGraphs1() { return {{2, {56}}}; }               // inductor voltage vL
CurveMap CPlant::GetStageGraphs2() { return {{6, {62, 61}}}; }           // diode current iD, inductor current iL
CurveMap CPlant::GetStageGraphs3() { return {{9, {65}}}; }               // output voltage vo
CurveMap CPlant::GetAnalogDesignGraphs1() { return {{24, {90, 91}}}; }   // carrier, modulating signal
CurveMap CPlant::GetAnalogDesignGraphs2() { return {{29, {99}}}; }       // analog PWM
CurveMap CPlant::GetDigitalDesignGraphs1() { return {{28, {97, 98}}}; }  // DPWM counter, duty
CurveMap CPlant::GetDigitalDesignGraphs2() { return {{32, {102}}}; }     // digital PWM

void CPlant::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y, CGraphicsSetData*)
{
    // The output grows when it is too short but is not shrunk: entries beyond x.size() keep their
    // old values.
    if (y.size() < x.size()) y.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = GetStructureValue(functionId, x[i]);
}

void CPlant::FillWaveformWithDesign(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                    CDocDat* record, CDocDat* otherRecord)
{
    if (y.size() < x.size()) y.resize(x.size());
    // The ripple terms are kept only for this series (see KeptRippleTerms).
    struct FillScope {
        RippleCache& cache;
        // Filling starts with nothing kept, so the first ripple request of the series computes its
        // terms afresh. The destructor ends the filling even when an evaluation throws, and terms
        // cannot then outlive a change of the plant's values.
        explicit FillScope(RippleCache& c) : cache(c) { cache = RippleCache{true, false, nullptr, RippleSource::SensedCurrent, {}}; }
        ~FillScope() { cache = RippleCache{}; }
        FillScope(const FillScope&) = delete;
        FillScope& operator=(const FillScope&) = delete;
    } scope(m_rippleCache);
    for (size_t i = 0; i < x.size(); ++i) y[i] = GetTimingValue(functionId, x[i], record, otherRecord);
}

// Gives the kept terms back only during a filling and for the same record and source. Records are
// compared by address, so a change inside a record would go unnoticed; the short life of the cache
// covers that.
const CPlant::RippleTerms* CPlant::KeptRippleTerms(const CDocDat* record, RippleSource source) const
{
    const RippleCache& c = m_rippleCache;
    return c.filling && c.kept && c.record == record && c.source == source ? &c.terms : nullptr;
}

// Does nothing outside a filling. The sums are stored apart from the terms and survive the end of
// a filling, so another waveform with identical terms can reuse them at the same instants.
void CPlant::KeepRippleTerms(const CDocDat* record, RippleSource source, const RippleTerms& terms)
{
    if (!m_rippleCache.filling) return;
    m_rippleCache.kept = true;
    m_rippleCache.record = record;
    m_rippleCache.source = source;
    m_rippleCache.terms = terms;
    // Sums of other terms are forgotten (the terms compared bit for bit).
    if (std::memcmp(&m_rippleSums.terms, &terms, sizeof(RippleTerms)) != 0) {
        m_rippleSums.terms = terms;
        m_rippleSums.Clear();
    }
}

namespace {

// Hashes the bit pattern of an instant. Callers mask the result with kSlots - 1, which reaches
// every slot only if kSlots is a power of two.
size_t SlotOf(std::uint64_t bits)
{
    // The instants of a time base differ in their low mantissa bits: mixed so that they spread.
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return static_cast<size_t>(bits);
}

} // namespace

// Empties the store without touching its entries: an entry counts as occupied only while its mark
// equals the current one, so raising the mark makes them all stale at once.
void CPlant::RippleSums::Clear()
{
    count = 0;
    if (++mark == 0) { // wrapped: no old mark may pass for the new one
        for (Entry& e : entries) e.mark = 0;
        mark = 1;
    }
}

const double* CPlant::RippleSums::Find(std::uint64_t bits) const
{
    if (entries.empty()) return nullptr;
    // Linear probing, wrapping at the end of the table. The search stops at the first stale slot,
    // so at least one must remain: kMostKept has to be smaller than kSlots.
    for (size_t i = SlotOf(bits) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        const Entry& e = entries[i];
        if (e.mark != mark) return nullptr;
        if (e.bits == bits) return &e.sum;
    }
}

// Does not look for an existing entry with the same bits; KeptRippleSum calls Find first and adds
// only what is absent.
void CPlant::RippleSums::Add(std::uint64_t bits, double sum)
{
    // A few waveforms' worth of instants; beyond that the store starts again.
    if (count >= kMostKept) Clear();
    if (entries.empty()) entries.resize(kSlots);
    size_t i = SlotOf(bits) & (kSlots - 1);
    while (entries[i].mark == mark) i = (i + 1) & (kSlots - 1);
    entries[i] = Entry{bits, sum, mark};
    ++count;
}

// Needs m_rippleSums to belong to the terms now in the cache, which KeepRippleTerms ensures
// whenever it stores terms.
double CPlant::KeptRippleSum(double t)
{
    // The key is the exact bit pattern, so two instants that differ in the last bit are separate
    // entries and no tolerance enters the result.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    if (const double* kept = m_rippleSums.Find(bits)) return *kept;
    const double value = SumRippleTerms(m_rippleCache.terms, t);
    m_rippleSums.Add(bits, value);
    return value;
}

// Evaluates the harmonic sum with one cosine and one sine, using powers of z = e^(j·w·t) for the
// higher harmonics.
double CPlant::SumRippleTerms(const RippleTerms& terms, double t)
{
    const Complex z(std::cos(terms.w * t), std::sin(terms.w * t));
    Complex sum(0.0, 0.0);
    // Horner's scheme from the highest harmonic down. With two amplitudes a1 and a2, sum becomes
    // a2, then a2·z + a1; the multiplication by z in the return gives a1·z + a2·z², since the
    // first entry belongs to harmonic 1, not to a constant.
    for (auto a = terms.amplitude.rbegin(); a != terms.amplitude.rend(); ++a) sum = dv::MulPlain(sum, z) + *a;
    return -dv::MulPlain(sum, z).imag();
}

// Builds one complex amplitude per harmonic from the current's Fourier coefficients, the sensor
// and the compensator, then sums them at t. During a filling this work is done once per record and
// source; later instants take the shortcut on the first line. Outside a filling the terms are
// rebuilt on each call.
double CPlant::CompensatorRipple(double t, CDocDat* record, RippleSource source)
{
    if (KeptRippleTerms(record, source)) return KeptRippleSum(t);
    const CMetaFunci* sensor = plant_context::Sensor(record);
    const CMetaFunci* compensator = plant_context::Compensator(record);
    // The sensor enters with its gain at DC for all harmonics, while the compensator is evaluated
    // at each harmonic's own frequency. A missing sensor gives 0, which keeps the loop below from
    // running.
    const double K0 = sensor ? std::abs(sensor->Evaluate(0.0, 0.0)) : 0.0;
    const double D2 = GetFallDuty();
    RippleTerms terms;
    terms.w = kTwoPi * m_Fsw;
    for (int n = 1; n <= kRippleHarmonics && K0 != 0.0 && compensator; ++n) {
        const Complex s(0.0, n * terms.w);
        // The harmonic c·cos(n·ω·t) + d·sin(n·ω·t) is the imaginary part of (d + j·c)·e^(j·n·ω·t).
        Complex x;
        // For the output voltage, the output current's harmonic is turned into a voltage by the
        // network impedance at that frequency; otherwise the ripple current is used directly.
        if (source == RippleSource::OutputVoltage)
            x = dv::MulPlain({GetOutputCurrentSin(n, m_D, D2), GetOutputCurrentCos(n, m_D, D2)}, EvalOutputNetworkImpedance(s));
        else
            x = {GetRippleCurrentSin(n, m_D, D2), GetRippleCurrentCos(n, m_D, D2)};
        // A harmonic of no amplitude adds nothing, also where the network has no finite value (no
        // load or capacitor entered yet).
        if (x == Complex(0.0, 0.0) || !std::isfinite(x.real()) || !std::isfinite(x.imag())) continue;
        // Harmonic n sits at index n - 1, the order SumRippleTerms relies on.
        terms.amplitude[static_cast<size_t>(n - 1)] = K0 * dv::MulPlain(compensator->Evaluate(s.real(), s.imag()), x);
    }
    KeepRippleTerms(record, source, terms);
    return SumRippleTerms(terms, t);
}

// Returns a position in functionIds, not a function id. On a tie the earlier curve wins, and a NaN
// distance fails the comparison and is passed over. An empty list also gives 0, so the caller must
// check for it before indexing.
int CPlant::FindNearestWaveform(const std::vector<int>& functionIds, double t, double y)
{
    int best = 0;
    double bestDistance = DBL_MAX;
    for (size_t i = 0; i < functionIds.size(); ++i) {
        const double distance = std::fabs(y - GetStructureValue(functionIds[i], t));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The same search as FindNearestWaveform, but over the curves that need the design records. It
// runs outside FillWaveformWithDesign, so ripple terms are not kept between its evaluations.
int CPlant::FindNearestExtraWaveform(const std::vector<int>& functionIds, double t, double y, CDocDat* record,
                                     CDocDat* otherRecord)
{
    int best = 0;
    double bestDistance = DBL_MAX;
    for (size_t i = 0; i < functionIds.size(); ++i) {
        const double distance = std::fabs(y - GetTimingValue(functionIds[i], t, record, otherRecord));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// --- Inductor voltage and output voltage ---------------------------------------------------------

double CPlant::GetWaveformPart1(double t)
{
    // Mode 0 has two intervals per period; any other mode adds a third in which the inductor
    // voltage is zero.
    return static_cast<int>(m_mode) != 0 ? GetWaveformPart3(t) : GetWaveformPart2(t);
}

// With m_D = 0.4 and T = 10 us, the on voltage holds from 0 to 4 us inclusive and the off voltage
// for the rest of the period.
double CPlant::GetWaveformPart2(double t)
{
    const double T = 1.0 / m_Fsw;
    const double tau = Modulo(t, T);
    return (tau >= 0 && tau <= m_D * T) ? GetInductorOnVoltage() : GetInductorOffVoltage();
}

// With m_D = 0.4, a fall duty of 0.3 and T = 10 us, the on voltage lasts until 4 us, the off
// voltage until 7 us, and zero follows until the period ends.
double CPlant::GetWaveformPart3(double t)
{
    const double T = 1.0 / m_Fsw;
    const double tau = Modulo(t, T);
    if (tau <= m_D * T) return GetInductorOnVoltage();
    if (tau < (GetFallDuty() + m_D) * T) return GetInductorOffVoltage();
    return 0.0;
}

std::complex<double> CPlant::EvalOutputNetworkImpedance(Complex s) const
{
    const Complex capacitor = dv::DivideScaled({1.0, 0.0}, s * m_C);
    const Complex branch = m_Rc + capacitor;
    return dv::DivideScaled(m_R * branch, m_R + branch);
}

double CPlant::GetSteadyWaveform(double t) { return OutputVoltageWave(*this).At(t); }

// The base offers no piecewise current: it reports false and leaves the argument untouched.
bool CPlant::GetOutputCurrent(PiecewiseCurrent&) const { return false; }

// --- Current shapes --------------------------------------------------------------------------------

double CPlant::GetCurrentMax() const { return GetInductorCurrentAverage() + GetInductorCurrentRipple() / 2.0; }
double CPlant::GetCurrentMin() const { return GetInductorCurrentAverage() - GetInductorCurrentRipple() / 2.0; }
// Follows from volt-second balance: what the inductor gains while on, it loses while off. With m_D
// = 0.4, 6 V on and -4 V off, the fall takes 0.4·6/4 = 0.6 of the period.
double CPlant::GetFallDuty() const { return m_D * GetInductorOnVoltage() / std::fabs(GetInductorOffVoltage()); }

// x is the rising fraction of the period. Mode 0 climbs from minimum to maximum, other modes climb
// from zero to the peak. A ripple of 2 A with x = 0.4 and T = 10 us gives 2 A / 4 us = 500000 A/s.
double CPlant::GetRiseSlope(double x) const
{
    const double T = 1.0 / m_Fsw;
    if (static_cast<int>(m_mode) == 0) return (GetCurrentMax() - GetCurrentMin()) / (x * T);
    return GetInductorCurrentPeak() / (x * T);
}

// The meaning of x changes with the mode. In mode 0 it is the rising fraction, so the fall lasts
// (1 - x)·T; in other modes it is the falling fraction itself. That is why the Ccm functions pass
// the rise duty and the Dcm ones pass v.
double CPlant::GetFallSlope(double x) const
{
    const double T = 1.0 / m_Fsw;
    if (static_cast<int>(m_mode) == 0) return (GetCurrentMin() - GetCurrentMax()) / ((1.0 - x) * T);
    return -GetInductorCurrentPeak() / (x * T);
}

// --- Fourier coefficients ---------------------------------------------------------------------------
// a = 2/T·∫ i(t)·cos(nωt) dt and b = 2/T·∫ i(t)·sin(nωt) dt over one period, integrated by parts.
// The common divisor is K = n²·ω²·T; a divisor of 0 (no harmonic, no frequency, or Nt = 0 for the
// reflected currents) gives 0.

namespace {

struct Harmonic {
    double T, W, K;
    bool valid;
};

Harmonic harmonicOf(int n, double fsw)
{
    Harmonic h{};
    // The returned harmonic is all zeros and not valid, which callers turn into a coefficient of
    // 0. For n = 0 this means the average of the current is not available from these functions.
    if (fsw == 0 || n == 0 || !std::isfinite(fsw)) return h;
    const double w = kTwoPi * fsw;
    h.T = 1.0 / fsw;
    h.W = n * w;
    // The cast makes n² a floating-point product, so a large n cannot overflow an int.
    h.K = static_cast<double>(n) * n * w * w * h.T;
    h.valid = h.K != 0;
    return h;
}

} // namespace

// Cosine coefficient of a current that rises over x·T and falls back over the rest of the period.
// It fits mode 0, where the slopes join minimum and maximum.
double CPlant::CcmCosCoef(int n, double x) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    const double theta1 = n * x * (kTwoPi * m_Fsw) * h.T;
    const double m1 = GetRiseSlope(x), m2 = GetFallSlope(x);
    const double c1 = std::cos(theta1), s1 = std::sin(theta1);
    const double Imax = GetCurrentMax(), Imin = GetCurrentMin();
    // The factor of s1 cancels when m1·x·T equals Imax - Imin, leaving the change of slope. For x
    // = 0.5 and n = 1 the result is -4/pi² times the ripple; for n = 2 it is 0, as a symmetric
    // triangle has no even harmonics.
    return 2.0 * ((m1 - m2) * (c1 - 1.0) - ((Imax - Imin) * h.W - theta1 * m1) * s1) / h.K;
}

// Only the difference between Imax and Imin enters, so the average current has no influence. With
// consistent slopes the W terms cancel and 2·(m1 - m2)·s1/K remains.
double CPlant::CcmSinCoef(int n, double x) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    const double theta1 = n * x * (kTwoPi * m_Fsw) * h.T;
    const double m1 = GetRiseSlope(x), m2 = GetFallSlope(x);
    const double c1 = std::cos(theta1), s1 = std::sin(theta1);
    const double Imax = GetCurrentMax(), Imin = GetCurrentMin();
    return 2.0 *
           (-(m1 * x * h.T + Imin - Imax) * h.W * c1 + (Imin - Imax + (x - 1.0) * m2 * h.T) * h.W + (m1 - m2) * s1) /
           h.K;
}

namespace {

// 2·[...] of the fall-only continuous-conduction current, before the divisor.
void ccmFallNumerators(const CPlant& plant, int n, double x, const Harmonic& h, double& cosNum, double& sinNum)
{
    const double theta1 = n * x * (kTwoPi * plant.m_Fsw) * h.T;
    const double m2 = plant.GetFallSlope(x);
    const double c1 = std::cos(theta1), s1 = std::sin(theta1);
    const double Imax = plant.GetCurrentMax();
    cosNum = 2.0 * (m2 * (1.0 - c1) - Imax * h.W * s1);
    // The current is zero until x·T, jumps to Imax and then falls, so here the level matters as
    // well as the ripple. Imax - (x - 1)·m2·T is the level at the period's end: with Imax = 6,
    // Imin = 4 and x = 0.4, m2·T is -3.33 and the level is 6 - 2 = 4.
    sinNum = 2.0 * (Imax * h.W * c1 - (Imax - (x - 1.0) * m2 * h.T) * h.W - m2 * s1);
}

// 2·[...] of the fall-only discontinuous-conduction current, before the divisor.
void dcmFallNumerators(const CPlant& plant, int n, double u, double v, const Harmonic& h, double& cosNum,
                       double& sinNum)
{
    const double w = kTwoPi * plant.m_Fsw;
    // theta1 marks the start of the fall at u·T and theta2 its end at (u + v)·T; outside these the
    // current is zero.
    const double theta1 = n * u * w * h.T, theta2 = n * (u + v) * w * h.T;
    const double m2 = plant.GetFallSlope(v);
    const double c1 = std::cos(theta1), s1 = std::sin(theta1), c2 = std::cos(theta2), s2 = std::sin(theta2);
    const double Ip = plant.GetInductorCurrentPeak();
    // Ip + m2·v·T is the current left at the end of the fall. In a non-zero mode m2 is -Ip/(v·T),
    // so this term vanishes up to rounding.
    cosNum = 2.0 * ((s2 * (Ip + m2 * v * h.T) - s1 * Ip) * h.W + (c2 - c1) * m2);
    sinNum = 2.0 * (c1 * Ip * h.W - c2 * (m2 * v * h.T + Ip) * h.W + (s2 - s1) * m2);
}

} // namespace

double CPlant::CcmFallCosCoef(int n, double x) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    double a = 0, b = 0;
    ccmFallNumerators(*this, n, x, h, a, b);
    return a / h.K;
}

double CPlant::CcmFallSinCoef(int n, double x) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    double a = 0, b = 0;
    ccmFallNumerators(*this, n, x, h, a, b);
    return b / h.K;
}

// Shares the numerators of CcmFallCosCoef and further divides by m_Nt, so m_Nt = 2 halves the
// coefficient.
double CPlant::CcmFallCosCoefNt(int n, double x) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid || m_Nt == 0) return 0.0;
    double a = 0, b = 0;
    ccmFallNumerators(*this, n, x, h, a, b);
    return a / (h.K * m_Nt);
}

double CPlant::CcmFallSinCoefNt(int n, double x) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid || m_Nt == 0) return 0.0;
    double a = 0, b = 0;
    ccmFallNumerators(*this, n, x, h, a, b);
    return b / (h.K * m_Nt);
}

// Cosine coefficient of a triangle that rises from zero over u·T, falls to zero over v·T and rests
// for the remainder. It needs a non-zero mode, because GetFallSlope would otherwise read v as a
// rise duty.
double CPlant::DcmCosCoef(int n, double u, double v) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    const double w = kTwoPi * m_Fsw;
    const double theta1 = n * u * w * h.T, theta2 = n * (u + v) * w * h.T;
    const double m1 = GetRiseSlope(u), m2 = GetFallSlope(v);
    const double c1 = std::cos(theta1), s1 = std::sin(theta1), c2 = std::cos(theta2), s2 = std::sin(theta2);
    const double Ip = GetInductorCurrentPeak();
    return 2.0 *
           ((Ip + m2 * v * h.T) * h.W * s2 + c1 * (m1 - m2) - m1 + c2 * m2 - s1 * (Ip - m1 * u * h.T) * h.W) /
           h.K;
}

// The counterpart of DcmCosCoef. With matching slopes the W terms cancel, leaving 2·(m2·s2 + (m1 -
// m2)·s1)/K.
double CPlant::DcmSinCoef(int n, double u, double v) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    const double w = kTwoPi * m_Fsw;
    const double theta1 = n * u * w * h.T, theta2 = n * (u + v) * w * h.T;
    const double m1 = GetRiseSlope(u), m2 = GetFallSlope(v);
    const double c1 = std::cos(theta1), s1 = std::sin(theta1), c2 = std::cos(theta2), s2 = std::sin(theta2);
    const double Ip = GetInductorCurrentPeak();
    return -2.0 *
           (-m2 * s2 + c2 * (Ip + m2 * v * h.T) * h.W - c1 * (Ip - m1 * u * h.T) * h.W + s1 * (m2 - m1)) / h.K;
}

double CPlant::DcmFallCosCoef(int n, double u, double v) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    double a = 0, b = 0;
    dcmFallNumerators(*this, n, u, v, h, a, b);
    return a / h.K;
}

double CPlant::DcmFallSinCoef(int n, double u, double v) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid) return 0.0;
    double a = 0, b = 0;
    dcmFallNumerators(*this, n, u, v, h, a, b);
    return b / h.K;
}

// The fall starts at u·T and lasts v·T, as in DcmFallCosCoef; m_Nt scales the result alone and
// leaves the timing as it is.
double CPlant::DcmFallCosCoefNt(int n, double u, double v) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid || m_Nt == 0) return 0.0;
    double a = 0, b = 0;
    dcmFallNumerators(*this, n, u, v, h, a, b);
    return a / (h.K * m_Nt);
}

double CPlant::DcmFallSinCoefNt(int n, double u, double v) const
{
    const Harmonic h = harmonicOf(n, m_Fsw);
    if (!h.valid || m_Nt == 0) return 0.0;
    double a = 0, b = 0;
    dcmFallNumerators(*this, n, u, v, h, a, b);
    return b / (h.K * m_Nt);
}
