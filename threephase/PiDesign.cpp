#include "threephase/PiDesign.h"

#include "core/FigureNames.h"
#include "libs/nimbrel/Nimbrel.h"
#include "threephase/LoopMargins.h"

#include <algorithm>
#include <cmath>

namespace pidesign {

namespace {

constexpr double kPi = 3.141592653589793;

double MagnitudeDb(const LoopFunction& loop, double f)
{
    return 20.0 * std::log10(std::abs(loop(Complex(0.0, kTwoPi * f))));
}

double Modulus(Complex x) { return std::hypot(x.real(), x.imag()); }

double Angle(Complex x) { return std::atan2(x.imag(), x.real()); }

// A design point asks for a margin strictly between 0 and half a turn.
bool MarginAskable(double phm) { return phm > 0.0 && phm < kPi; }

// How far below 0 a zero placed on the origin may land by rounding.
constexpr double kZeroSlack = 1e-12;

// The principal angle `principal` (degrees) at a frequency just above one where the followed phase
// was `phase`, with the whole turns that phase has made: a loop that never turns past half a turn
// gives its principal angle exactly.
double WholeTurns(double phase, double principal)
{
    const double followed = phase + std::remainder(principal - phase, 360.0);
    return principal + 360.0 * std::round((followed - principal) / 360.0);
}

} // namespace

double FindCrossover(const LoopFunction& loop, double fTop)
{
    // Each grid point is evaluated once: its magnitude is the upper end of one interval and the
    // lower end of the next.
    double lower = GridFrequency(0);
    double lowerDb = MagnitudeDb(loop, lower);
    for (int k = 1; k < 1000; ++k) {
        const double upper = GridFrequency(k);
        if (!(upper < fTop)) break;
        const double upperDb = MagnitudeDb(loop, upper);
        if (lowerDb * upperDb <= 0.0) return (lower + upper) * 0.5;
        lower = upper;
        lowerDb = upperDb;
    }
    return 1.0;
}

double LoopPhase(const LoopFunction& loop, double f)
{
    const Complex L = loop(Complex(0.0, kTwoPi * f));
    return std::atan2(L.imag(), L.real()) * 180.0 / kPi;
}

CrossoverPoint AnalyseLoop(const LoopFunction& loop, double fTop)
{
    // The crossover search of FindCrossover, the phase followed along the way.
    double lower = GridFrequency(0);
    Complex lowerL = loop(Complex(0.0, kTwoPi * lower));
    double lowerDb = 20.0 * std::log10(Modulus(lowerL));
    double phase = Angle(lowerL) * 180.0 / kPi;
    if (phase > 90.0) phase -= 360.0;
    for (int k = 1; k < 1000; ++k) {
        const double upper = GridFrequency(k);
        if (!(upper < fTop)) break;
        const Complex upperL = loop(Complex(0.0, kTwoPi * upper));
        const double upperDb = 20.0 * std::log10(Modulus(upperL));
        if (lowerDb * upperDb <= 0.0) {
            CrossoverPoint p;
            p.Fc = (lower + upper) * 0.5;
            const Complex atFc = loop(Complex(0.0, kTwoPi * p.Fc));
            p.PhM = MarginOfPhase(WholeTurns(phase, Angle(atFc) * 180.0 / kPi));
            return p;
        }
        phase += Angle(upperL * std::conj(lowerL)) * 180.0 / kPi;
        lower = upper;
        lowerL = upperL;
        lowerDb = upperDb;
    }
    CrossoverPoint p;
    p.Fc = 1.0;
    p.PhM = MarginOfPhase(LoopPhase(loop, p.Fc));
    return p;
}

double FollowedPhase(const LoopFunction& loop, double f)
{
    // Every other grid point: the phase turns by far less than half a turn between them, even with
    // the delay of a sampled loop just below half its sampling frequency.
    Complex previous = loop(Complex(0.0, kTwoPi * GridFrequency(0)));
    double phase = Angle(previous) * 180.0 / kPi;
    for (int k = 2; k < 1000 && GridFrequency(k) < f; k += 2) {
        const Complex L = loop(Complex(0.0, kTwoPi * GridFrequency(k)));
        phase += Angle(L * std::conj(previous)) * 180.0 / kPi;
        previous = L;
    }
    return WholeTurns(phase, Angle(loop(Complex(0.0, kTwoPi * f))) * 180.0 / kPi);
}

double GainMargin(const LoopFunction& loop, double fTop)
{
    LoopShape shape;
    shape.fTop = fTop;
    return AnalyseWholeLoop(loop, shape).GM;
}

CString MarginFigures(double Fc, double PhM, double GM, bool stable)
{
    CString gm;
    if (!stable) gm = figure_names::kGainMarginUnstable;
    else if (std::isinf(GM)) gm = figure_names::kGainMarginUnbounded;
    else gm = NumbToElect(GM, false);
    return "fc(Hz) = " + NumbToElect(Fc, false) + "    PhM(\xBA) = " + NumbToElect(PhM, false) + "    GM(dB) = " + gm;
}

CString MarginStatus(double Fc, double PhM, double GM)
{
    if (!(PhM > 0.0))
        return "Unstable system, phase margin should be greater than zero\r\n" + MarginFigures(Fc, PhM, GM, false);
    return "OK    " + MarginFigures(Fc, PhM, GM, true);
}

CString KeptGainsStatus(const CString& problem, double Fc, double PhM, double GM)
{
    return KeptGainsStatus(problem, Fc, PhM, GM, PhM > 0.0);
}

CString KeptGainsStatus(const CString& problem, double Fc, double PhM, double GM, bool stable)
{
    return problem + "\r\nThey give " + MarginFigures(Fc, PhM, GM, stable) + (stable ? "." : ": unstable.");
}

CString ReportLines(const CString& text)
{
    if (text.IsEmpty()) return CString();
    CString lines = text;
    lines.Replace("\r\n", "\r\n\t");
    return "\r\n\t" + lines + "\r\n";
}

double RequiredPhase(Complex G, double phm) { return std::remainder(phm - kPi - Angle(G), 2.0 * kPi); }

double RequiredPhase(double followedAngle, double phm) { return phm - kPi - followedAngle; }

MarginBand PiMarginBand(double angleDeg, double wc, double T)
{
    MarginBand band;
    const double theta = wc * T;
    if (T > 0.0 && !(theta < kPi)) return band;
    // The PI's lag puts the reachable margins in one interval, cut to (0, 180).
    const double u = angleDeg;
    band.low = std::clamp(u + 90.0 + theta * 90.0 / kPi, 0.0, 180.0);
    band.high = std::clamp(u + 180.0, 0.0, 180.0);
    return band;
}

Complex ResonantTerm(double w, double w0, double T)
{
    if (!(T > 0.0)) return Complex(0.0, w) / (w0 * w0 - w * w);
    const Complex zi = std::polar(1.0, -w * T);
    return T * (1.0 - zi) / (1.0 + w0 * w0 * T * T - 2.0 * zi + zi * zi);
}

namespace {

// A lead of more than 90 degrees does not occur in these loops: such an angle is the lag a turn
// less (as the resonant design takes it).
double ResonantLoopAngle(double angleDeg) { return angleDeg > 90.0 && angleDeg <= 180.0 ? angleDeg - 360.0 : angleDeg; }

} // namespace

MarginBand ResonantMarginBand(double angleDeg, double wc, double w0, double T)
{
    // Kp > 0 and Ki > 0 turn the loop by the angles between 0 and that of the resonant term.
    const Complex R = ResonantTerm(wc, w0, T);
    if (!std::isfinite(R.imag()) || R.imag() == 0.0) return {};
    const double psi = Angle(R) * 180.0 / kPi, u = ResonantLoopAngle(angleDeg);
    return {std::clamp(u + 180.0 + std::min(0.0, psi), 0.0, 180.0), std::clamp(u + 180.0 + std::max(0.0, psi), 0.0, 180.0)};
}

MarginBand StableBand(const MarginBand& band, const std::function<bool(double)>& stable)
{
    constexpr double kEdge = 0.1;
    const auto edge = [&](double in, double out) {
        while (std::fabs(out - in) > kEdge) {
            const double m = 0.5 * (in + out);
            (stable(m) ? in : out) = m;
        }
        return in;
    };
    const double inset = std::min(kEdge, 0.25 * (band.high - band.low));
    const double lo = band.low + inset, hi = band.high - inset;
    const bool lowStable = stable(lo), highStable = stable(hi);
    if (lowStable && highStable) return band;
    if (lowStable) return {band.low, edge(lo, hi)};
    if (highStable) return {edge(hi, lo), band.high};
    const double mid = 0.5 * (lo + hi);
    if (!stable(mid)) return {};
    return {edge(mid, lo), edge(mid, hi)};
}

std::optional<PiGains> DesignAnalogPi(Complex G, double wc, double phm, std::optional<double> followed)
{
    // The PI's phase at wc is -atan(1/(wc*Ti)): a lag between 0 and 90 degrees.
    const double lag = followed ? RequiredPhase(*followed, phm) : RequiredPhase(G, phm);
    if (!MarginAskable(phm) || !(lag > -kPi / 2.0 && lag < 0.0)) return std::nullopt;
    PiGains g;
    g.Ti = std::tan(lag + kPi / 2.0) / wc;
    g.Kp = g.Ti * wc / (Modulus(G) * std::sqrt(1.0 + g.Ti * g.Ti * wc * wc));
    if (!(g.Ti > 0.0 && g.Kp > 0.0) || !std::isfinite(g.Ti) || !std::isfinite(g.Kp)) return std::nullopt;
    return g;
}

std::optional<DigitalPi> DesignDigitalPi(Complex G, double wc, double phm, double T, std::optional<double> followed)
{
    // z1 = c + j*s on the unit circle; only below half the sampling frequency (s > 0) has a real
    // zero a phase of its own there.
    const double theta = wc * T;
    const double s = std::sin(theta), c = std::cos(theta);
    if (!MarginAskable(phm) || !(s > 0.0) || !(theta < kPi)) return std::nullopt;
    // The controller's phase is arg(z1 - Rz) - arg(z1 - 1), the latter taken in its own quadrant
    // (pi/2 .. pi): the zero must supply psi = arg(z1 - Rz), which a real Rz reaches in (0, pi).
    // From a followed phase psi is not folded: a loop a turn further round has no design.
    const double psi = followed ? RequiredPhase(*followed, phm) + std::atan2(s, c - 1.0)
                                : std::remainder(RequiredPhase(G, phm) + std::atan2(s, c - 1.0), 2.0 * kPi);
    if (!(psi > 0.0 && psi < kPi)) return std::nullopt;
    DigitalPi d;
    d.Rz = c - s / std::tan(psi);
    // Right of 1 the integral gain Kz*(1 - Rz) turns negative; left of 0 the controller lags by
    // more than its integrator, which no PI does. A zero a rounding below 0 is put on it.
    if (!(d.Rz >= -kZeroSlack && d.Rz < 1.0)) return std::nullopt;
    d.Rz = std::max(d.Rz, 0.0);
    const Complex z1(c, s);
    d.Kz = Modulus(z1 - 1.0) / (Modulus(z1 - d.Rz) * Modulus(G));
    if (!(d.Kz > 0.0) || !std::isfinite(d.Kz)) return std::nullopt;
    d.Ti = T / (1.0 / d.Rz - 1.0);
    d.Kp = d.Ti * d.Kz / (d.Ti + T);
    return d;
}

DigitalPi DigitalPiFromKpTi(double Kp, double Ti, double T)
{
    DigitalPi d;
    d.Kp = Kp;
    d.Ti = Ti;
    d.Rz = Ti / (Ti + T);
    d.Kz = (Ti + T) * Kp / Ti;
    return d;
}

DigitalPi DigitalPiFromKzRz(double Kz, double Rz, double T)
{
    DigitalPi d;
    d.Kz = Kz;
    d.Rz = Rz;
    d.Ti = T / (1.0 / Rz - 1.0);
    d.Kp = d.Ti * Kz / (d.Ti + T);
    return d;
}

std::optional<ResonantGains> DesignResonant(Complex G, double wc, double phm, double w0, std::optional<double> followed,
                                            double T)
{
    // K(j*wc) = Kp + Ki*R with R the resonant term: the gains are the two real coordinates of the
    // controller value the crossover needs along 1 and R, both positive.
    const double turn = followed ? RequiredPhase(ResonantLoopAngle(*followed / kRadPerDegree) * kRadPerDegree, phm)
                                 : RequiredPhase(G, phm);
    const Complex R = ResonantTerm(wc, w0, T);
    if (!MarginAskable(phm) || !std::isfinite(R.imag()) || R.imag() == 0.0 || !(std::fabs(turn) < kPi)) return std::nullopt;
    const Complex K = std::polar(1.0 / Modulus(G), turn);
    ResonantGains r;
    r.Ki = K.imag() / R.imag();
    r.Kp = K.real() - r.Ki * R.real();
    if (!(r.Kp > 0.0 && r.Ki > 0.0) || !std::isfinite(r.Kp) || !std::isfinite(r.Ki)) return std::nullopt;
    return r;
}

Coefficients AnalogPiRow(double Kp, double Ti) { return {0.0, Kp * Ti, Kp, 0.0, Ti, 0.0}; }

Coefficients DigitalPiRow(double Kz, double Rz) { return {0.0, Kz, -Kz * Rz, 0.0, 1.0, -1.0}; }

Coefficients AnalogResonantRow(double Kp, double Ki, double w0)
{
    return {Kp, Ki, Kp * w0 * w0, 1.0, 0.0, w0 * w0};
}

Coefficients DigitalResonantRow(double Kp, double Ki, double w0, double T)
{
    return {Kp + T * Ki + Kp * w0 * w0 * T * T, -2.0 * Kp - T * Ki, Kp, 1.0 + w0 * w0 * T * T, -2.0, 1.0};
}

Complex EvalAnalogPiStandard(double Kp, double Ti, Complex s) { return Kp * (1.0 + Ti * s) / (Ti * s); }

Complex EvalAnalogPiParallel(double Kp, double Ki, Complex s) { return Kp + Ki / s; }

Complex EvalDigitalPi(double Kz, double Rz, double T, Complex s)
{
    const Complex z = std::exp(s * T);
    return Kz * (z - Rz) / (z - 1.0);
}

Complex EvalAnalogResonant(double Kp, double Ki, double w0, Complex s)
{
    return Kp + Ki * s / (s * s + w0 * w0);
}

Complex EvalDigitalResonant(const Coefficients& c, double T, Complex s)
{
    const Complex zi = 1.0 / std::exp(s * T);
    return (c.b2 + c.b1 * zi + c.b0 * zi * zi) / (c.a2 + c.a1 * zi + c.a0 * zi * zi);
}

} // namespace pidesign
