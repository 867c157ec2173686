#include "core/MetaFunci.h"

#include "core/AppState.h"
#include "core/ComplexDivision.h"
#include "core/DigitalCoefficients.h"
#include "core/EquationBode.h"
#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "core/SineCosine.h"
#include "libs/nimbrel/Nimbrel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

IMPLEMENT_SERIAL(CMetaFunci, CObject, 1)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = 0.017453292519943295;

using cplx = std::complex<double>;

double magnitudeDb(cplx h) { return 20 * std::log10(std::hypot(h.real(), h.imag())); }
double phaseDeg(cplx h) { return dv::Atan2(h.imag(), h.real()) * 180 / kPi; }

// A tabulated point's value from its magnitude and phase in radians.
[[gnu::always_inline]] inline cplx fromPolar(double magnitude, double phase)
{
    double sine, cosine;
    dv::SinCos(phase, sine, cosine);
    return {magnitude * cosine, magnitude * sine};
}

template <size_t N>
void fill(double (&a)[N], double v)
{
    std::fill(a, a + N, v);
}

template <size_t N>
void copyArray(double (&to)[N], const double (&from)[N])
{
    std::copy(from, from + N, to);
}

} // namespace

CMetaFunci::CMetaFunci()
    : m_pDoc(nullptr), m_n(0), m_outerLoop(false), m_R11(0), m_sensorBandwidth(0),
      m_sensorGain(0), m_sensorTau(0), m_pairCount(kPairCapacity), m_fsStart(50000),
      m_tdStart(1e-7), m_fsEnd(500000), m_tdEnd(1e-5), m_bitsStart(8), m_bitsEnd(24)
{
    fill(m_pairFirst, 0);
    fill(m_pairSecond, 0);
    Reset();
}

CMetaFunci::CMetaFunci(const CMetaFunci& other) : CMetaFunci() { copyFrom(other); }

CMetaFunci& CMetaFunci::operator=(const CMetaFunci& other)
{
    if (this != &other) copyFrom(other);
    return *this;
}

CMetaFunci::~CMetaFunci() { Reset(); }

void CMetaFunci::Reset()
{
    m_Fsw = m_Vo = m_Vin = 0;
    m_A4 = m_A5 = m_aux = m_A7 = m_D = m_A9 = m_IL = m_A11 = m_Io = 0;
    m_type = 0;
    m_n = 0;
    m_tableLoaded = 0;
    m_edit = false;
    m_equation.Empty();
    m_ownTs = false;
    m_Ts = 1e-5;
    m_I1 = 0;
    m_RL = m_L = m_Rc = m_C = m_R = 0;
    m_B6 = m_B7 = m_B8 = m_B9 = 0;
    m_Po = m_B11 = m_B12 = m_Nt = m_B14 = m_Nt3 = m_Lm = 0;
    m_modelsBuilt = 0;
    m_X3 = m_X4 = false;
    m_mode = 0;
    m_ILmax = m_ILmin = m_C4 = 0;
    fill(m_Dn, 0);
    fill(m_En, 0);
    fill(m_Fn, 0);
    for (auto& p : m_poly) fill(p, 0);
    fill(m_Jn, 0);
    m_additionalText.Empty();
    m_fline = 50;
    m_digital = 0;
    m_fs = kNotSet;
    m_bits = static_cast<int>(kNotSet);
    m_td = kNotSet;
    fill(m_zb, 0);
    fill(m_za, 0);
    fill(m_qb, 0);
    fill(m_qa, 0);
    m_integralGain = 0;
    m_K1 = m_K2 = m_K3 = m_K4 = m_K5 = m_K6 = 0;
    fill(m_Mn, 0);
    m_Mn[0] = 1.0;
    m_Mn[1] = 1.0;
    m_Mn[2] = 0.7;
    m_X5 = false;
    m_V = m_KB = m_Rac = m_Rmo = m_lineAngle = 0;
    m_Km = 1.0;
    m_feedForward = 1;
    m_KFF = 0;
    fill(m_digitalParams, 0);
}

void CMetaFunci::Clear()
{
    Reset();
    std::vector<double>().swap(m_freq);
    std::vector<double>().swap(m_mag);
    std::vector<double>().swap(m_phase);
}

void CMetaFunci::copyFrom(const CMetaFunci& o)
{
    m_Fsw = o.m_Fsw;
    m_Vo = o.m_Vo;
    m_Vin = o.m_Vin;
    m_A4 = o.m_A4;
    m_A5 = o.m_A5;
    m_aux = o.m_aux;
    m_A7 = o.m_A7;
    m_D = o.m_D;
    m_A9 = o.m_A9;
    m_IL = o.m_IL;
    m_A11 = o.m_A11;
    m_Io = o.m_Io;
    m_type = o.m_type;
    m_n = o.m_n;
    const int n = o.SampleCount();
    if (n > 0) {
        m_freq.assign(o.m_freq.begin(), o.m_freq.begin() + n);
        m_mag.assign(o.m_mag.begin(), o.m_mag.begin() + n);
        m_phase.assign(o.m_phase.begin(), o.m_phase.begin() + n);
    } else {
        std::vector<double>().swap(m_freq);
        std::vector<double>().swap(m_mag);
        std::vector<double>().swap(m_phase);
    }
    m_tableLoaded = o.m_tableLoaded;
    m_edit = o.m_edit;
    m_equation = o.m_equation;
    m_ownTs = o.m_ownTs;
    m_Ts = o.m_Ts;
    m_I1 = o.m_I1;
    m_outerLoop = o.m_outerLoop;
    m_RL = o.m_RL;
    m_L = o.m_L;
    m_Rc = o.m_Rc;
    m_C = o.m_C;
    m_R = o.m_R;
    m_B6 = o.m_B6;
    m_B7 = o.m_B7;
    m_B8 = o.m_B8;
    m_B9 = o.m_B9;
    m_Po = o.m_Po;
    m_B11 = o.m_B11;
    m_B12 = o.m_B12;
    m_Nt = o.m_Nt;
    m_B14 = o.m_B14;
    m_Nt3 = o.m_Nt3;
    m_Lm = o.m_Lm;
    m_modelsBuilt = o.m_modelsBuilt;
    m_R11 = o.m_R11;
    m_X3 = o.m_X3;
    m_X4 = o.m_X4;
    m_sensorBandwidth = o.m_sensorBandwidth;
    m_sensorGain = o.m_sensorGain;
    m_sensorTau = o.m_sensorTau;
    m_mode = o.m_mode;
    m_ILmax = o.m_ILmax;
    m_ILmin = o.m_ILmin;
    m_C4 = o.m_C4;
    copyArray(m_Dn, o.m_Dn);
    copyArray(m_En, o.m_En);
    copyArray(m_Fn, o.m_Fn);
    // Only the valid pairs travel; the count never exceeds the table.
    m_pairCount = o.m_pairCount;
    for (int i = 0; i < std::min(o.m_pairCount, kPairCapacity); ++i) {
        m_pairFirst[i] = o.m_pairFirst[i];
        m_pairSecond[i] = o.m_pairSecond[i];
    }
    for (int k = 0; k < kPolyCount; ++k) copyArray(m_poly[k], o.m_poly[k]);
    copyArray(m_Jn, o.m_Jn);
    m_additionalText = o.m_additionalText;
    m_fline = o.m_fline;
    m_digital = o.m_digital;
    m_fs = o.m_fs;
    m_bits = o.m_bits;
    m_td = o.m_td;
    m_fsStart = o.m_fsStart;
    m_tdStart = o.m_tdStart;
    m_bitsStart = o.m_bitsStart;
    m_fsEnd = o.m_fsEnd;
    m_tdEnd = o.m_tdEnd;
    m_bitsEnd = o.m_bitsEnd;
    copyArray(m_zb, o.m_zb);
    copyArray(m_za, o.m_za);
    copyArray(m_qb, o.m_qb);
    copyArray(m_qa, o.m_qa);
    m_integralGain = o.m_integralGain;
    m_K1 = o.m_K1;
    m_K2 = o.m_K2;
    m_K3 = o.m_K3;
    m_K4 = o.m_K4;
    m_K5 = o.m_K5;
    m_K6 = o.m_K6;
    copyArray(m_Mn, o.m_Mn);
    m_X5 = o.m_X5;
    m_V = o.m_V;
    m_KB = o.m_KB;
    m_Rac = o.m_Rac;
    m_Rmo = o.m_Rmo;
    m_lineAngle = o.m_lineAngle;
    m_Km = o.m_Km;
    m_feedForward = o.m_feedForward;
    m_KFF = o.m_KFF;
    m_pcmc = o.m_pcmc;
    copyArray(m_digitalParams, o.m_digitalParams);
    m_digitalComp = o.m_digitalComp;
}

int CMetaFunci::SampleCount() const
{
    if (m_n < 1) return 0;
    const size_t held = std::min({m_freq.size(), m_mag.size(), m_phase.size()});
    return static_cast<int>(std::min(static_cast<size_t>(m_n), held));
}

// ---------------------------------------------------------------------------------------------
// Response

namespace {
// Whether the halving search over F[0..n−1] for f ends on the interval [lo, lo + 1]: every probe
// on its way there must have sent it the same way.
bool HalvingReaches(const double* F, int n, double f, int lo)
{
    bool same = true;
    int a = 0, b = n - 1;
    while (b - a > 1) {
        const int mid = (a + b) / 2;
        const bool right = lo >= mid;
        same &= (f > F[mid]) == right;
        a = right ? mid : a;
        b = right ? b : mid;
    }
    return same;
}
} // namespace

void CMetaFunci::interpolate(int n, double f, double& mag, double& phase) const
{
    if (f >= m_freq[n - 1]) {
        mag = m_mag[n - 1];
        phase = m_phase[n - 1];
        return;
    }
    if (f <= m_freq[0]) {
        mag = m_mag[0];
        phase = m_phase[0];
        return;
    }
    // A sweep asks at rising frequencies, so the interval found last time, or one of its near
    // neighbours, is usually the answer. A guess is taken only when the halving search would reach
    // it too: its probes for that interval follow from n alone, so they are all compared at once
    // (no load waits for the one before). Otherwise the halving search runs.
    const int lastLo = m_lastInterval.load(std::memory_order_relaxed);
    const double* F = m_freq.data();
    int lo = -1;
    for (const int step : {0, 1, 2, -1}) {
        const int guess = lastLo + step;
        if (guess < 0 || guess > n - 2 || !(f > F[guess]) || f > F[guess + 1]) continue;
        if (HalvingReaches(F, n, f, guess)) lo = guess;
        break;
    }
    if (lo < 0) {
        lo = 0;
        int hi = n - 1;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (f > F[mid]) lo = mid;
            else hi = mid;
        }
    }
    if (lo != lastLo) m_lastInterval.store(lo, std::memory_order_relaxed);
    const int hi = lo + 1;
    // v[lo] + (v[hi] − v[lo])·(f − F[lo]) / (F[hi] − F[lo]), grouped as written (as
    // InterpolateTable groups it), so that both interpolations give the same bits.
    const double df = f - m_freq[lo];
    const double span = m_freq[hi] - m_freq[lo];
    mag = m_mag[lo] + (m_mag[hi] - m_mag[lo]) * df / span;
    phase = m_phase[lo] + (m_phase[hi] - m_phase[lo]) * df / span;
}

void CMetaFunci::InterpolateResponseOnAxis(const double* w, int n, std::complex<double>* out) const
{
    const int count = SampleCount();
    if (count < 1) {
        for (int i = 0; i < n; ++i) out[i] = {0.0, 0.0};
        return;
    }
    // The interval the halving search finds, F[lo] < f <= F[lo + 1], is the only one where the
    // frequencies rise strictly: walking up to it gives the same one. Anything else (equal
    // frequencies in the table, a sweep that does not rise) is taken point by point, and so are a
    // few points against a long table, where checking the table would cost more than the searches
    // (the crossing searches ask for one point at a time). The checks run to the end without a
    // branch per step.
    const double* F = m_freq.data();
    bool walk = 16 * n >= count;
    if (walk) {
        for (int k = 1; k < count; ++k) walk &= F[k] > F[k - 1];
        for (int i = 1; i < n; ++i) walk &= w[i] >= w[i - 1];
    }
    if (!walk) {
        for (int i = 0; i < n; ++i) InterpolateResponse({0.0, w[i]}, out[i]);
        return;
    }
    // The walk starts from the interval of the first point, found by the halving search: a
    // stretch high in the table does not walk up from its start.
    int lo = 0;
    if (n > 0) {
        const double f = w[0] / (2 * kPi);
        if (f > F[0] && f < F[count - 1]) {
            int hi = count - 1;
            while (hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                if (f > F[mid]) lo = mid;
                else hi = mid;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        const double f = w[i] / (2 * kPi);
        double mag, phase;
        if (f >= F[count - 1]) {
            mag = m_mag[static_cast<size_t>(count) - 1];
            phase = m_phase[static_cast<size_t>(count) - 1];
        } else if (f <= F[0]) {
            mag = m_mag[0];
            phase = m_phase[0];
        } else {
            while (f > F[lo + 1]) ++lo;
            // As interpolate groups it.
            const double df = f - F[lo];
            const double span = F[lo + 1] - F[lo];
            mag = m_mag[static_cast<size_t>(lo)] + (m_mag[static_cast<size_t>(lo) + 1] - m_mag[static_cast<size_t>(lo)]) * df / span;
            phase = m_phase[static_cast<size_t>(lo)] +
                    (m_phase[static_cast<size_t>(lo) + 1] - m_phase[static_cast<size_t>(lo)]) * df / span;
        }
        out[i] = fromPolar(mag, phase);
    }
}

bool CMetaFunci::GetRatio(dv::Polynomial& num, dv::Polynomial& den) const
{
    if (!IsRationalKind(m_type)) return false;
    const double* n = m_poly[2];
    const double* d = m_poly[3];
    num = dv::Polynomial::Cubic(n[4], n[3], n[2], n[1]);
    den = dv::Polynomial::Cubic(d[4], d[3], d[2], d[1]);
    return !den.IsZero();
}

int CMetaFunci::InterpolateResponse(std::complex<double> s, std::complex<double>& result) const
{
    const int n = SampleCount();
    if (n < 1) return 0;
    double mag = 0, phase = 0;
    interpolate(n, s.imag() / (2 * kPi), mag, phase);
    result = fromPolar(mag, phase);
    return 1;
}

double CMetaFunci::GetTableValue(double x) const
{
    const int n = SampleCount();
    if (m_type != 51 || n < 1) return 0;
    if (x <= m_freq[0]) return m_phase[0];
    if (x >= m_freq[n - 1]) return m_phase[n - 1];
    double mag = 0, value = 0;
    interpolate(n, x, mag, value);
    return value;
}

std::complex<double> CMetaFunci::Evaluate(double re, double im) const
{
    const cplx s(re, im);
    if (IsRationalKind(m_type)) return evaluateRational(s);
    switch (m_type) {
    case 19:
        return 1;
    case 20: case 72: case 73:
        return m_poly[2][4];
    case 28: {
        // A gain with a pure delay: G·e^(−j·ω·T).
        const double theta = m_digitalParams[14] * im;
        const double G = m_digitalParams[15] * m_digitalParams[13];
        return {G * std::cos(theta), -G * std::sin(theta)};
    }
    case 56: case 57: {
        const double w = std::hypot(re, im) / m_digitalParams[7];
        const cplx z(std::cos(w), std::sin(w));
        const cplx z2 = dv::MulPlain(z, z);
        const CDigitalCompAlgor& c = m_digitalComp;
        const cplx N = dv::MulPlain(cplx(c.b0, 0), z2) + dv::MulPlain(cplx(c.b1, 0), z) + c.b2;
        const cplx D = dv::MulPlain(cplx(c.a0, 0), z2) + dv::MulPlain(cplx(c.a1, 0), z) + c.a2;
        return dv::DivideScaled(N, D);
    }
    case 85: case 86: case 87: {
        cplx r = 0;
        InterpolateResponse(s, r);
        return r;
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Tables

int CMetaFunci::LoadTable(const std::vector<double>& freqs, const std::vector<double>& magsDb,
                          const std::vector<double>& phasesDeg, int type, bool reset)
{
    if (freqs.empty() || magsDb.size() != freqs.size() || phasesDeg.size() != freqs.size())
        return 0;
    if (reset) {
        const bool ownTs = m_ownTs;
        const double Ts = m_Ts;
        Reset();
        m_ownTs = ownTs;
        m_Ts = Ts;
    }
    const size_t n = freqs.size();
    m_type = type;
    m_n = static_cast<int>(n);
    m_freq = freqs;
    m_mag.resize(n);
    m_phase.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m_mag[i] = std::pow(10.0, magsDb[i] / 20);
        m_phase[i] = phasesDeg[i] * kDegToRad;
    }
    m_tableLoaded = 1;
    return 1;
}

bool CMetaFunci::LoadTableFromEquation(int n, double fmin, double fmax, const CString& equation)
{
    if (n <= 0) return true;
    std::vector<double> freqs(static_cast<size_t>(n)), db(freqs.size()), deg(freqs.size());
    LogSpace(freqs, fmin, fmax);
    if (!EvalEquationBode(equation, freqs, db, deg)) return false;
    m_n = n;
    m_freq = freqs;
    m_mag.resize(freqs.size());
    m_phase.resize(freqs.size());
    for (size_t i = 0; i < freqs.size(); ++i) {
        m_mag[i] = std::pow(10.0, db[i] / 20);
        m_phase[i] = deg[i] * kDegToRad;
    }
    m_tableLoaded = 1;
    return true;
}

int CMetaFunci::SetTable(int n, const std::vector<double>& freqs, const std::vector<double>& mags,
                         const std::vector<double>& phases, int type)
{
    if (n <= 0) return 0;
    const size_t count = static_cast<size_t>(n);
    if (freqs.size() < count || mags.size() < count || phases.size() < count) return 0;
    Reset();
    m_type = type;
    m_n = n;
    m_freq.assign(freqs.begin(), freqs.begin() + n);
    m_mag.assign(mags.begin(), mags.begin() + n);
    m_phase.assign(phases.begin(), phases.begin() + n);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Digital compensator

int CMetaFunci::CalDigitalCoefs(double fp)
{
    if (m_digital == 0) return 0;
    // A prewarp frequency at or beyond half the sampling frequency has no point of the unit circle
    // to be mapped onto (the transform's constant would change its sign or have no value): the
    // transform is then the plain one, as prewarped far below.
    if (m_fs > 0 && fp >= m_fs / 2) fp = m_fs * 1e-6;
    const double* num = m_poly[2];
    const double* den = m_poly[3];
    double zb[4] = {0, 0, 0, 0}, za[4] = {0, 0, 0, 0}, gi = 0;
    bool onlyGainFailed = false;
    const int bilinear = BilinearTransform(num[2], num[3], num[4], den[1], den[2], den[3], den[4],
                                           fp, m_fs, m_type, zb[0], zb[1], zb[2], zb[3], za[0],
                                           za[1], za[2], za[3], gi, &onlyGainFailed);
    if (!bilinear && !onlyGainFailed) {
        // Keep no coefficients of an earlier design: with the digital flag set they would be
        // reported and plotted as this compensator's.
        fill(m_zb, 0);
        fill(m_za, 0);
        fill(m_qb, 0);
        fill(m_qa, 0);
        m_integralGain = 0;
        return 0;
    }
    // A third-order transform whose integral gain alone has no value (its divisor is 0) still
    // gives complete coefficients: they are kept and rounded; the gain of an earlier design is not.
    copyArray(m_zb, zb);
    copyArray(m_za, za);
    m_integralGain = bilinear ? gi : 0;
    double qb[4], qa[4];
    if (!QuantizeCoefficients(zb[0], zb[1], zb[2], zb[3], za[0], za[1], za[2], za[3], m_bits,
                              qb[0], qb[1], qb[2], qb[3], qa[0], qa[1], qa[2], qa[3])) {
        fill(m_qb, 0);
        fill(m_qa, 0);
        return 0;
    }
    copyArray(m_qb, qb);
    copyArray(m_qa, qa);
    return bilinear;
}

std::complex<double> CMetaFunci::discreteResponse(double f, const double* b, const double* a,
                                                  bool withDelay) const
{
    if (m_fs == 0) return 0;
    const double theta = 2 * kPi * f / m_fs;
    const cplx z(std::cos(theta), std::sin(theta));
    const cplx D = hornerReal(a[0], a[1], a[2], a[3], z);
    if (D.real() == 0 && D.imag() == 0) return 0;
    cplx N = hornerReal(b[0], b[1], b[2], b[3], z);
    if (withDelay) {
        const double phi = 2 * kPi * f * m_td;
        N = dv::MulPlain(N, cplx(std::cos(phi), -std::sin(phi)));
    }
    return dv::DivideScaled(N, D);
}

std::complex<double> CMetaFunci::getDigitalResponse(double f) const
{
    return discreteResponse(f, m_zb, m_za, false);
}

double CMetaFunci::getDigitalMagnitude(double f) const { return magnitudeDb(getDigitalResponse(f)); }

double CMetaFunci::getDigitalPhase(double f) const { return phaseDeg(getDigitalResponse(f)); }

std::complex<double> CMetaFunci::getQuantizedResponse(double f) const
{
    return discreteResponse(f, m_qb, m_qa, false);
}

double CMetaFunci::getQuantizedMagnitude(double f) const
{
    const cplx h = getQuantizedResponse(f);
    if (h.real() == 0 && h.imag() == 0) return 0;
    return magnitudeDb(h);
}

double CMetaFunci::getQuantizedPhase(double f) const { return phaseDeg(getQuantizedResponse(f)); }

std::complex<double> CMetaFunci::getQuantizedResponseWithDelay(double f) const
{
    return discreteResponse(f, m_qb, m_qa, true);
}

namespace {

void appendCoefLine(CString& out, const char* name, double value)
{
    // The empty %s is where a unit or index would go; the report keeps the column layout.
    CString line;
    line.Format("        %s%s         = %g\r\n", name, "", value);
    out += line;
}

} // namespace

CString CMetaFunci::DigitalCoefsReport2(int) const
{
    const CDigitalCompAlgor& c = m_digitalComp;
    CString out;
    appendCoefLine(out, "b0", c.b0);
    appendCoefLine(out, "b1", c.b1);
    appendCoefLine(out, "b2", c.b2);
    appendCoefLine(out, "a0", c.a0);
    appendCoefLine(out, "a1", c.a1);
    appendCoefLine(out, "a2", c.a2);
    return out;
}

CString CMetaFunci::DigitalCoefsReport3(int) const
{
    static const char* const bNames[4] = {"b0", "b1", "b2", "b3"};
    static const char* const aNames[4] = {"a0", "a1", "a2", "a3"};
    CString out;
    for (int i = 0; i < 4; ++i) appendCoefLine(out, bNames[i], m_qb[i]);
    out += "\r\n";
    for (int i = 0; i < 4; ++i) appendCoefLine(out, aNames[i], m_qa[i]);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Record

void CMetaFunci::Serialize(CArchive& ar)
{
    const bool storing = ar.IsStoring();
    // Writing always takes every row in the current layout; reading skips the rows that the
    // document's format version does not have yet.
    const int v = storing ? kRecordVersion : ar.GetFormatVersion();
    auto io = [&ar, storing](auto& x) {
        if (storing) ar << x;
        else ar >> x;
    };
    auto ioAll = [&io](double* p, int count) {
        for (int i = 0; i < count; ++i) io(p[i]);
    };

    // 1, 2: type id and sample count.
    if (storing) {
        ar << static_cast<std::int32_t>(m_type);
        const std::int32_t n = SampleCount();
        ar << n;
        for (std::int32_t i = 0; i < n; ++i) ar << m_freq[i] << m_mag[i] << m_phase[i];
    } else {
        std::int32_t type = 0, n = 0;
        ar >> type;
        // Ids 1080..1084 were renumbered 80..84 in version 50.
        if (v < 50 && type >= 1080 && type <= 1084) type -= 1000;
        m_type = type;
        ar >> n;
        std::vector<double>().swap(m_freq);
        std::vector<double>().swap(m_mag);
        std::vector<double>().swap(m_phase);
        m_n = n;
        if (n >= 1) {
            ar.EnsureAvailable(static_cast<std::uint64_t>(n), 3 * sizeof(double));
            m_freq.resize(static_cast<size_t>(n));
            m_mag.resize(static_cast<size_t>(n));
            m_phase.resize(static_cast<size_t>(n));
            for (std::int32_t i = 0; i < n; ++i) ar >> m_freq[i] >> m_mag[i] >> m_phase[i];
        }
    }
    // 4
    for (double* p : {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Vo, &m_R, &m_B6, &m_B7, &m_B8, &m_B9,
                      &m_Po, &m_B11, &m_B12})
        io(*p);
    // 5
    {
        std::int32_t built = m_modelsBuilt;
        io(built);
        m_modelsBuilt = built;
    }
    // 6
    for (double* p : {&m_R11, &m_aux, &m_sensorBandwidth, &m_sensorGain, &m_sensorTau, &m_Fsw,
                      &m_Nt, &m_IL})
        io(*p);
    // 7: the conduction mode was an int before version 42.
    if (storing || v >= 42) {
        io(m_mode);
    } else {
        std::int32_t mode = 0;
        ar >> mode;
        m_mode = mode;
    }
    // 8
    for (double* p : {&m_D, &m_A11, &m_ILmax, &m_ILmin, &m_Io, &m_C4}) io(*p);
    // 9: polynomials 0..3 whole.
    for (int k = 0; k < 4; ++k) ioAll(m_poly[k], kPolyLength);
    // 10: polynomials 4..11 without their s^4 term (which came later, row 19).
    for (int k = 4; k < kPolyCount; ++k) ioAll(&m_poly[k][1], 4);
    // 11: three values of older versions that nothing uses any more.
    if (!storing && v < 50) {
        double unused1 = 0, unused2 = 0;
        std::int32_t unused3 = 0;
        ar >> unused1 >> unused2 >> unused3;
    }
    // 12, 13, 14
    ioAll(m_Jn, 4);
    io(m_additionalText);
    {
        std::int32_t i1 = m_I1;
        io(i1);
        m_I1 = i1;
    }
    // 15: the line frequency was kept as its engineering-notation text before version 50.
    if (storing || v >= 50) {
        io(m_fline);
    } else {
        CString text;
        ar >> text;
        ElectToNumb(text, m_fline);
    }
    // 16, 17: digital flag; current settings, sweep start, sweep end as (td, fs, bits).
    {
        std::int32_t digital = m_digital;
        io(digital);
        m_digital = digital;
        double* td[3] = {&m_td, &m_tdStart, &m_tdEnd};
        double* fs[3] = {&m_fs, &m_fsStart, &m_fsEnd};
        int* bits[3] = {&m_bits, &m_bitsStart, &m_bitsEnd};
        for (int t = 0; t < 3; ++t) {
            std::int32_t b = *bits[t];
            io(*td[t]);
            io(*fs[t]);
            io(b);
            *bits[t] = b;
        }
    }
    // 18
    ioAll(m_zb, 4);
    ioAll(m_za, 4);
    ioAll(m_qb, 4);
    ioAll(m_qa, 4);
    io(m_integralGain);
    // 19
    if (v > 1)
        for (int k = 4; k < kPolyCount; ++k) io(m_poly[k][0]);
    // 20
    if (v > 4)
        for (double* p : {&m_K1, &m_K2, &m_K3, &m_V, &m_KB, &m_Rac, &m_Rmo, &m_lineAngle, &m_Km})
            io(*p);
    // 21, 22
    if (v > 10) io(m_A7);
    if (v > 14) io(m_K4);
    // 23
    if (v > 16) {
        std::int32_t ff = m_feedForward;
        io(ff);
        m_feedForward = ff;
        for (double* p : {&m_Mn[1], &m_K5, &m_K6, &m_KFF, &m_Mn[2], &m_Mn[3]}) io(*p);
    }
    // 24: the value pairs.
    if (v > 18) {
        if (storing) {
            // The count written is the number of pairs that follow: the table holds at most 11,
            // and a larger count would put every later field out of step for the reader.
            const int count = std::min(m_pairCount, kPairCapacity);
            ar << static_cast<std::int32_t>(count);
            for (int i = 0; i < count; ++i) ar << m_pairFirst[i] << m_pairSecond[i];
        } else {
            std::int32_t count = 0;
            ar >> count;
            if (count >= 1) {
                ar.EnsureAvailable(static_cast<std::uint64_t>(count), 2 * sizeof(double));
                // The table holds 11 pairs: a file announcing more is read through, and the
                // pairs beyond the table are skipped.
                for (std::int32_t i = 0; i < count; ++i) {
                    double first = 0, second = 0;
                    ar >> first >> second;
                    if (i < kPairCapacity) {
                        m_pairFirst[i] = first;
                        m_pairSecond[i] = second;
                    }
                }
            }
            m_pairCount = std::min<std::int32_t>(count, kPairCapacity);
        }
    }
    // 25
    if (v > 20) {
        ioAll(&m_Mn[4], 5);
        m_pcmc.Serialize(ar);
    }
    // 26, 27, 28
    if (v > 22) {
        std::int32_t loaded = m_tableLoaded;
        io(loaded);
        m_tableLoaded = loaded;
        io(m_equation);
    }
    if (v > 24) io(m_Lm);
    if (v > 25) {
        io(m_B14);
        io(m_Nt3);
    }
    // 29
    if (v > 26) {
        ioAll(m_digitalParams, kDigitalParamCount);
        m_digitalComp.Serialize(ar);
    }
    // 30
    if (v > 40) {
        io(m_X3);
        io(m_X4);
        io(m_X5);
        io(m_Mn[0]);
        io(m_edit);
        io(m_Ts);
        io(m_ownTs);
    }
    // 31
    if (v > 41) ioAll(m_Dn, 7);
    // 32
    if (v >= 50) {
        io(m_A4);
        io(m_A5);
        ioAll(m_En, 9);
        io(m_A9);
        ioAll(m_Fn, 9);
        io(m_outerLoop);
    }
}
