#include "core/DigitalCompAlgor.h"

#include "core/ComplexDivision.h"
#include "core/PhaseAngle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

IMPLEMENT_SERIAL(CDigitalCompAlgor, CObject, 1)

namespace {

constexpr double kPi = 3.14159265358979323846;

double argOf(std::complex<double> v) { return dv::Atan2(v.imag(), v.real()); }
double absOf(std::complex<double> v) { return std::hypot(v.real(), v.imag()); }
// How far below 0 a zero designed onto the origin may land by rounding.
constexpr double kZeroSlack = 1e-12;

} // namespace

CDigitalCompAlgor::CDigitalCompAlgor() { zeroAll(); }

CDigitalCompAlgor::~CDigitalCompAlgor() { zeroAll(); }

CDigitalCompAlgor::CDigitalCompAlgor(const CDigitalCompAlgor& other) : CObject()
{
    zeroAll();
    *this = other;
}

void CDigitalCompAlgor::zeroAll()
{
    Nsteps = tsync = Gmod = tdelay = Vmin = Vmax = Nbits = Fsamp = Vref_Digital = X = Y = 0;
    m_compType = m_dpwmType = m_coefFormat = 0;
    m_loopMagnitude = m_loopPhase = m_fc = m_phaseMargin = 0;
    m_piZero = m_piGain = m_pidZero = m_pidGain = 0;
    m_scaleExponent = m_quantStep = 0;
    b0 = b1 = b2 = a0 = a1 = a2 = 0;
}

CDigitalCompAlgor& CDigitalCompAlgor::operator=(const CDigitalCompAlgor& o)
{
    if (this == &o) return *this;
    Nsteps = o.Nsteps;
    tsync = o.tsync;
    Gmod = o.Gmod;
    tdelay = o.tdelay;
    Vmin = o.Vmin;
    Vmax = o.Vmax;
    Nbits = o.Nbits;
    Fsamp = o.Fsamp;
    Vref_Digital = o.Vref_Digital;
    X = o.X;
    Y = o.Y;
    m_compType = o.m_compType;
    m_dpwmType = o.m_dpwmType;
    m_coefFormat = o.m_coefFormat;
    m_loopMagnitude = o.m_loopMagnitude;
    m_loopPhase = o.m_loopPhase;
    m_fc = o.m_fc;
    m_phaseMargin = o.m_phaseMargin;
    m_piZero = o.m_piZero;
    m_piGain = o.m_piGain;
    m_pidZero = o.m_pidZero;
    m_pidGain = o.m_pidGain;
    m_scaleExponent = o.m_scaleExponent;
    m_quantStep = o.m_quantStep;
    b0 = o.b0;
    b1 = o.b1;
    b2 = o.b2;
    a0 = o.a0;
    a1 = o.a1;
    a2 = o.a2;
    return *this;
}

std::complex<double> CDigitalCompAlgor::unitCircleAt(double f) const
{
    const double theta = 2 * kPi * f / Fsamp;
    return {std::cos(theta), std::sin(theta)};
}

std::complex<double> CDigitalCompAlgor::EvaluateCompensator(std::complex<double> z, int type,
                                                            double d, double K)
{
    const std::complex<double> zd = z - d;
    const std::complex<double> z1 = z - 1.0;
    if (type == kPIDDigital)
        return dv::DivideScaled(K * dv::MulPlain(zd, zd), dv::MulPlain(z, z1));
    return dv::DivideScaled(K * zd, z1);
}

bool CDigitalCompAlgor::DesignAt(int type, double f, double phaseMargin, double loopPhaseDeg,
                                 double loopMagnitude, double& d, double& K)
{
    return designAtRadians(type, f, phaseMargin, loopPhaseDeg * kPi / 180, loopMagnitude, d, K);
}

bool CDigitalCompAlgor::designAtRadians(int type, double f, double phaseMargin, double loopPhase,
                                        double loopMagnitude, double& d, double& K)
{
    if (type != kPIDigital && type != kPIDDigital) return false;
    // z = c + j·s is the point of the unit circle at f; only below half the sampling frequency
    // (s > 0) does a real zero have a phase of its own there.
    const double theta = 2 * kPi * f / Fsamp;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    auto noSolution = [&] {
        d = K = std::numeric_limits<double>::quiet_NaN();
        return false;
    };
    if (!(s > 0) || !(theta < kPi)) return noSolution();
    // The compensator must turn the loop to −180° + phase margin, that is add
    // Δ − π with Δ = phase margin − loop phase. Its integrator 1/(z − 1) contributes −arg(z − 1),
    // taken in its own quadrant (π/2 .. π here): a one-argument arctangent would fold it by 180°
    // and place the loop's phase half a turn away from the margin asked for.
    const double delta = phaseMargin - loopPhase;
    const double zMinus1Angle = std::atan2(s, c - 1);
    const double zMinus1 = std::hypot(c - 1, s);
    if (type == kPIDigital) {
        // The zero must supply the angle ψ = arg(z − d); a real d reaches only 0 < ψ < π.
        const double psi = zMinus1Angle - kPi + delta;
        if (!(std::sin(psi) > 0)) return noSolution();
        d = c - s / std::tan(psi);
    } else {
        // The double zero supplies the phase of the integrator and of the extra 1/z as well: 2ψ
        // is fixed modulo 2π, so ψ modulo π, and one of the two always lies in (0, π).
        d = c - s / std::tan((zMinus1Angle - kPi + delta + theta) / 2);
    }
    // The zero must lie in [0, 1]: right of 1 the integral gain K·(1 − d) (PI) turns negative,
    // or the double zero leaves the unit circle (PID); left of 0 the compensator lags by more
    // than its integrator, which no continuous PI or PID does. The slack is the rounding of a
    // zero placed on the origin or on the integrator's pole; a zero a rounding past the pole is
    // put on it, so that the integral gain is never negative.
    if (!(d >= -kZeroSlack && d <= 1 + kZeroSlack)) return noSolution();
    if (d > 1) d = 1;
    const double zd = std::hypot(c - d, s);
    K = zMinus1 / ((type == kPIDigital ? zd : zd * zd) * loopMagnitude);
    if (!std::isfinite(K) || !(K > 0)) return noSolution();
    if (type == kPIDigital) {
        m_piZero = d;
        m_piGain = K;
    } else {
        m_pidZero = d;
        m_pidGain = K;
    }
    return true;
}

int CDigitalCompAlgor::CalculateCoefficients()
{
    if (m_compType != kPIDigital && m_compType != kPIDDigital) return 1;
    double d = 0, K = 0;
    // The stored loop phase is in radians already: no round trip through degrees, whose rounding
    // would move the last bits of d and K.
    if (!designAtRadians(m_compType, m_fc, m_phaseMargin, m_loopPhase, m_loopMagnitude, d, K)) return 0;
    if (m_compType == kPIDigital) {
        // R(z) = K·(z − d)/(z − 1)
        b0 = 0;
        b1 = K;
        b2 = -K * d;
        a0 = 0;
        a1 = 1;
        a2 = -1;
    } else {
        // R(z) = K·(z − d)²/(z·(z − 1))
        b0 = K;
        b1 = -2 * K * d;
        b2 = K * d * d;
        a0 = 1;
        a1 = -1;
        a2 = 0;
    }
    if (m_coefFormat == 1) quantize();
    return 1;
}

double CDigitalCompAlgor::QuantizeQ(double x, double r, double q)
{
    // Nearest, halfway up. floor(u + 0.5) would round u = 0.49999999999999994 up, since the sum
    // rounds to 1; the distance to floor(u) is exact.
    const double u = x * r / q;
    double v = std::floor(u);
    if (u - v >= 0.5) v += 1;
    std::int32_t word = 0;
    if (v >= 2147483647.0) word = std::numeric_limits<std::int32_t>::max();
    else if (v <= -2147483648.0) word = std::numeric_limits<std::int32_t>::min();
    else if (v == v) word = static_cast<std::int32_t>(v);
    return word * q;
}

void CDigitalCompAlgor::quantize()
{
    // The largest coefficient by signed value sets the scale 2^p that brings it just inside the
    // X integer bits; numerator and denominator share the scale, so R(z) keeps its value.
    double g = b1;
    for (double v : {b0, b2, a0, a1, a2})
        if (v > g) g = v;
    const double h = g > 0 ? std::log2(g) : 0.0;
    const double p = X - std::ceil(h);
    const double q = std::pow(2.0, -Y);
    const double r = std::pow(2.0, p);
    m_scaleExponent = p;
    m_quantStep = q;
    b0 = QuantizeQ(b0, r, q);
    b1 = QuantizeQ(b1, r, q);
    b2 = QuantizeQ(b2, r, q);
    a0 = QuantizeQ(a0, r, q);
    a1 = QuantizeQ(a1, r, q);
    // Keeps the integrator's pole at z = 1 exactly.
    a2 = -(a0 + a1);
}

int CDigitalCompAlgor::CountGainCrossings(int type, double d, double K, int n, const double* F,
                                          const double* M) const
{
    if (n < 0) return 0;
    int count = 0;
    double prev = std::log10(absOf(EvaluateCompensator(unitCircleAt(F[0]), type, d, K)) * M[0]);
    for (int i = 1; i <= n; ++i) {
        const double cur =
            std::log10(absOf(EvaluateCompensator(unitCircleAt(F[i]), type, d, K)) * M[i]);
        if (cur * prev < 0) ++count;
        prev = cur;
    }
    return count;
}

bool CDigitalCompAlgor::HasConditionalStability(double fc, int type, double d, double K, int n,
                                                const double* F, const double* M,
                                                const double* P) const
{
    if (n < 1 || fc <= F[0]) return false;
    for (int j = 0; j < n && F[j] < fc; ++j) {
        const std::complex<double> r = EvaluateCompensator(unitCircleAt(F[j]), type, d, K);
        double angle = argOf(r) + P[j] * kPi / 180;
        const double gainDb = 20 * std::log10(absOf(r) * M[j]);
        if (angle > 0) angle -= 2 * kPi;
        if (angle < -kPi && gainDb > 0) return true;
    }
    return false;
}

void CDigitalCompAlgor::SolutionMapSweep(int n, const double* F, const double* M, const double* P,
                                         double* lower, double* upper, double* conditional,
                                         int type)
{
    if (n < 1) return;
    const bool designs = type == kPIDigital || type == kPIDDigital;
    for (int i = 0; i < n; ++i) {
        const std::complex<double> zi = unitCircleAt(F[i]);
        double lo = argOf(EvaluateCompensator(zi, type, 0, 1)) * 180 / kPi + P[i] + 180;
        if (lo < 0) lo = 0;
        lower[i] = lo;
        const double thetaS = lo * kPi / 180;
        const double step = (kPi - thetaS) / (n - 1);

        if (!designs) {
            // No zero and gain are designed for this type (the equation compensator): nothing
            // narrows the band above the lower limit.
            upper[i] = 180;
            conditional[i] = 180;
            continue;
        }

        // Walks the phase margin up from the lower limit until the design stops being usable:
        // more than one gain crossing, a zero outside the unit circle, or (for the second walk)
        // the loop is no longer conditionally stable. The walk covers (π − θs) in n − 1 steps;
        // the step count is bounded so that a step too small to move θ cannot hang the sweep.
        auto walk = [&](bool conditionalWalk) {
            double sigma = -1, omega = 0;
            double theta = thetaS;
            double d = 0, K = 0;
            for (long steps = 0; theta < kPi && steps <= n; ++steps) {
                // A margin that no zero in [0, 1] gives ends the band like a zero outside the
                // unit circle does.
                const bool designed = DesignAt(type, F[i], theta, P[i], M[i], d, K);
                // The lower limit itself puts the zero on the origin, the most lag the compensator
                // has, where rounding alone decides whether the zero lands a hair inside or outside
                // [0, 1]; that says nothing of the band above it. The band's designs are tried from
                // a step above.
                if (steps == 0) {
                    theta += step;
                    continue;
                }
                if (!designed) return std::max(thetaS, theta - step) * 180 / kPi;
                if (d != 0) {
                    sigma = -std::log(std::fabs(d)) / (2 * kPi);
                    omega = d > 0 ? 0.0 : -0.5;
                }
                bool stop = CountGainCrossings(type, d, K, n - 1, F, M) > 1 || sigma < 0 ||
                            omega > 0.001 * sigma;
                if (!stop && conditionalWalk)
                    stop = !HasConditionalStability(F[i], type, d, K, n, F, M, P);
                if (stop) return std::max(thetaS, theta - step) * 180 / kPi;
                theta += step;
            }
            return 180.0;
        };
        upper[i] = walk(false);
        conditional[i] = walk(true);
    }
}

void CDigitalCompAlgor::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Nsteps << tsync << Gmod << tdelay << Vmin << Vmax << Nbits << Fsamp << Vref_Digital
           << X << Y;
        ar << m_compType << m_dpwmType << m_coefFormat;
        ar << m_loopMagnitude << m_loopPhase << m_fc << m_phaseMargin << m_piZero << m_piGain
           << m_pidZero << m_pidGain << m_scaleExponent << m_quantStep << b0 << b1 << b2 << a0
           << a1 << a2;
    } else {
        ar >> Nsteps >> tsync >> Gmod >> tdelay >> Vmin >> Vmax >> Nbits >> Fsamp >> Vref_Digital >>
            X >> Y;
        ar >> m_compType >> m_dpwmType >> m_coefFormat;
        ar >> m_loopMagnitude >> m_loopPhase >> m_fc >> m_phaseMargin >> m_piZero >> m_piGain >>
            m_pidZero >> m_pidGain >> m_scaleExponent >> m_quantStep >> b0 >> b1 >> b2 >> a0 >>
            a1 >> a2;
    }
}
