#include "threephase/SynchDesign.h"

#include "libs/orvand/Roots.h"
#include "threephase/PiDesign.h"

#include <cmath>
#include <limits>
#include <optional>

namespace synch {

namespace {

constexpr double kPi = 3.141592653589793;

// The roots of c[0] + c[1]·x + ... (trailing zeros dropped); none when the search fails.
std::vector<Complex> Roots(std::vector<double> c)
{
    while (!c.empty() && c.back() == 0.0) c.pop_back();
    if (c.size() < 2) return {};
    std::vector<Complex> roots(c.size() - 1);
    double lastStep = 0.0;
    if (!rootsPolinomio(static_cast<int>(roots.size()), c.data(), roots.data(), 1, &lastStep)) return {};
    return roots;
}

} // namespace

void DampingAndSettling(Values& v, const Loop& loop)
{
    if (loop.qsg <= 0.0) {
        v.zeta = 0.5 * std::sqrt(loop.G * v.Kp * v.Ti);
        v.ts = 4 / (v.zeta * std::sqrt(loop.G * v.Kp / v.Ti));
        return;
    }
    const std::vector<Complex> poles = ClosedLoopPoles(v, loop);
    double decay = std::numeric_limits<double>::infinity();
    Complex slowest;
    for (const Complex& z : poles) {
        const Complex p = loop.digital ? std::log(z) / loop.Ts : z;
        if (-p.real() < decay) decay = -p.real(), slowest = p;
    }
    if (poles.empty() || !std::isfinite(decay)) {
        v.zeta = v.ts = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    v.zeta = decay / std::abs(slowest);
    v.ts = decay > 0 ? 4 / decay : std::numeric_limits<double>::infinity();
}

namespace {

// The exact crossover of L(s) = G·Kp·(1 + s·Ti)/(s²·Ti) and its margin atan(ωc·Ti); with a
// generator, the crossover search on the loop.
void AnalogCrossover(Values& v, double G, double qsg)
{
    if (qsg > 0.0) {
        const pidesign::CrossoverPoint p =
            pidesign::AnalyseLoop([&](Complex s) { return OpenLoop(v, G, false, 0.0, s, qsg); });
        v.Fc = p.Fc;
        v.PhM = p.PhM;
        return;
    }
    const double x = G * v.Kp * v.Ti;
    v.Fc = std::sqrt((std::sqrt(x * x + 4) + x) * G * v.Kp / (8 * kPi * kPi * v.Ti));
    v.PhM = std::atan(2 * kPi * v.Fc * v.Ti) * 180 / kPi;
}

// The damping ratio and settling time ask for ωn = 4/(ζ·ts).
void FromSettling(Values& v, double G)
{
    v.Ti = 2 * v.zeta / (4 / (v.zeta * v.ts));
    v.Kp = 4 * v.zeta * v.zeta / (G * v.Ti);
}

// The digital loop's crossover, searched below half the sampling frequency, and its margin.
void Analyse(Values& v, double G, double Ts, double qsg)
{
    const pidesign::CrossoverPoint p =
        pidesign::AnalyseLoop([&](Complex s) { return OpenLoop(v, G, true, Ts, s, qsg); }, 0.5 / Ts);
    v.Fc = p.Fc;
    v.PhM = p.PhM;
}

} // namespace

double Gain(bool normalized, int transformation, double Epeak)
{
    if (normalized) return 1.0;
    return transformation != 0 ? Epeak : 1.224744871391589 * Epeak;
}

double QsgCorner(double gridFrequencyHz) { return kQsgGain * pidesign::kTwoPi * gridFrequencyHz / 2; }

Complex Plant(double G, bool digital, double Ts, Complex s, double qsg)
{
    if (!digital) {
        const Complex p = G / s;
        return qsg > 0.0 ? p * qsg / (s + qsg) : p;
    }
    // The integrator G·Ts/(1 − z⁻¹) and the sample from error to angle, z⁻¹; the generator's low
    // pass by backward Euler, as the detector runs it.
    const Complex zi = std::exp(-s * Ts);
    const Complex p = G * Ts * zi / (1.0 - zi);
    return qsg > 0.0 ? p * (qsg * Ts) / (1.0 + qsg * Ts - zi) : p;
}

double PlantPhase(const Loop& loop, double f)
{
    const double w = pidesign::kTwoPi * f;
    if (!loop.digital) return -kPi / 2 - (loop.qsg > 0.0 ? std::atan(w / loop.qsg) : 0.0);
    // z − 1 = 2·sin(θ/2)·e^(j(π + θ)/2): the integrator and its delay lag by (π + θ)/2. The low
    // pass's denominator has a real part of at least a·Ts: its lag stays below a quarter turn.
    const double theta = w * loop.Ts;
    const double lowPass =
        loop.qsg > 0.0 ? std::atan2(std::sin(theta), 1.0 + loop.qsg * loop.Ts - std::cos(theta)) : 0.0;
    return -kPi / 2 - theta / 2 - lowPass;
}

Complex Compensator(const Values& v, bool digital, double Ts, Complex s)
{
    if (!digital) return pidesign::EvalAnalogPiStandard(v.Kp, v.Ti, s);
    return pidesign::EvalDigitalPi(v.Kz, v.Rz, Ts, s);
}

Complex OpenLoop(const Values& v, double G, bool digital, double Ts, Complex s, double qsg)
{
    return Compensator(v, digital, Ts, s) * Plant(G, digital, Ts, s, qsg);
}

Complex ClosedLoop(const Values& v, double G, bool digital, double Ts, Complex s, double qsg)
{
    const Complex L = OpenLoop(v, G, digital, Ts, s, qsg);
    return L / (1.0 + L);
}

std::vector<Complex> ClosedLoopPoles(const Values& v, const Loop& loop)
{
    const double G = loop.G, a = loop.qsg;
    if (!loop.digital) {
        const double k = G * v.Kp;
        // Ti·s² + k·Ti·s + k, with the generator Ti·s³ + a·Ti·s² + a·k·Ti·s + a·k.
        if (a <= 0.0) return Roots({k, k * v.Ti, v.Ti});
        return Roots({a * k, a * k * v.Ti, a * v.Ti, v.Ti});
    }
    const double b = G * loop.Ts * v.Kz;
    // (z − 1)² + b·(z − Rz), with the generator (z − 1)²·((1 + a·Ts)·z − 1) + b·a·Ts·z·(z − Rz).
    if (a <= 0.0) return Roots({1.0 - b * v.Rz, b - 2.0, 1.0});
    const double aT = a * loop.Ts;
    return Roots({-1.0, 2.0 + (1.0 + aT) - b * aT * v.Rz, -(1.0 + 2.0 * (1.0 + aT)) + b * aT, 1.0 + aT});
}

bool IsStable(const Values& v, const Loop& loop)
{
    const std::vector<Complex> poles = ClosedLoopPoles(v, loop);
    if (poles.empty()) return false;
    for (const Complex& p : poles) {
        if (!std::isfinite(p.real()) || !std::isfinite(p.imag())) return false;
        if (loop.digital ? !(std::abs(p) < 1.0) : !(p.real() < 0.0)) return false;
    }
    return true;
}

namespace {

pidesign::MarginBand Band(const Loop& loop, double f)
{
    return pidesign::PiMarginBand(PlantPhase(loop, f) * 180.0 / kPi, pidesign::kTwoPi * f, loop.digital ? loop.Ts : 0.0);
}

} // namespace

void MarginBounds(const Loop& loop, double f, double& low, double& high)
{
    pidesign::MarginBand band = Band(loop, f);
    if (!(band.high > band.low)) band = {180.0, 180.0};
    low = band.low;
    high = band.high;
}

double GainMargin(const Values& v, const Loop& loop)
{
    const auto L = [&](Complex s) { return OpenLoop(v, loop.G, loop.digital, loop.Ts, s, loop.qsg); };
    // Sampled, up to half the sampling frequency, where the loop is real and may pass -180 degrees.
    return pidesign::GainMargin(L, loop.digital ? 0.5 / loop.Ts : pidesign::kNoLimit);
}

double SharedLagCrossover(const Loop& loop, double PhM, double below)
{
    if (!(PhM > 0.0 && PhM < 90.0) || !(below > 0.0)) return 0.0;
    if (loop.digital) below = std::min(below, 0.5 / loop.Ts);
    // The plant's lag beyond its integrator grows from 0 at 0 Hz: the first frequency where it
    // reaches half of what the margin leaves, on a logarithmic scan and then by bisection.
    const double share = (90.0 - PhM) / 2.0 * kPi / 180.0;
    const auto excess = [&](double f) { return -kPi / 2 - PlantPhase(loop, f) - share; };
    double low = below * 1e-6;
    if (!(excess(low) < 0.0)) return 0.0;
    double high = low;
    while (high < below && excess(high) < 0.0) low = high, high = std::min(high * 1.05, below);
    if (excess(high) < 0.0) return 0.0;
    for (int i = 0; i < 100; ++i) {
        const double mid = std::sqrt(low * high);
        (excess(mid) < 0.0 ? low : high) = mid;
    }
    return std::sqrt(low * high);
}

bool Design(Values& v, int group, bool digital, double G, double Ts, double qsg)
{
    const Loop loop{G, digital, Ts, qsg};
    if (!digital) {
        switch (group) {
        case kPhMFc: {
            const double wc = pidesign::kTwoPi * v.Fc;
            const std::optional<pidesign::PiGains> g = pidesign::DesignAnalogPi(
                Plant(G, false, Ts, Complex(0.0, wc), qsg), wc, v.PhM * pidesign::kRadPerDegree, PlantPhase(loop, v.Fc));
            if (!g) return false;
            Values designed = v;
            designed.Ti = g->Ti;
            designed.Kp = g->Kp;
            if (!IsStable(designed, loop)) return false;
            v = designed;
            DampingAndSettling(v, loop);
            break;
        }
        case kTsZeta:
            FromSettling(v, G);
            AnalogCrossover(v, G, qsg);
            break;
        case kKpTi:
            AnalogCrossover(v, G, qsg);
            DampingAndSettling(v, loop);
            break;
        default: return true;
        }
        v.Kz = 0;
        v.Rz = 0;
        return true;
    }
    switch (group) {
    case kPhMFc: {
        const double wc = pidesign::kTwoPi * v.Fc;
        const Complex P = Plant(G, true, Ts, Complex(0.0, wc), qsg);
        const std::optional<pidesign::DigitalPi> d =
            pidesign::DesignDigitalPi(P, wc, v.PhM * kPi / 180, Ts, PlantPhase(loop, v.Fc));
        if (!d) return false;
        Values designed = v;
        designed.Rz = d->Rz;
        designed.Kz = d->Kz;
        designed.Ti = d->Ti;
        designed.Kp = d->Kp;
        if (!IsStable(designed, loop)) return false;
        v = designed;
        DampingAndSettling(v, loop);
        break;
    }
    case kTsZeta: {
        FromSettling(v, G);
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKpTi(v.Kp, v.Ti, Ts);
        v.Kz = d.Kz;
        v.Rz = 1 / (Ts / v.Ti + 1);
        Analyse(v, G, Ts, qsg);
        break;
    }
    case kKpTi: {
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKpTi(v.Kp, v.Ti, Ts);
        v.Kz = d.Kz;
        v.Rz = 1 / (Ts / v.Ti + 1);
        DampingAndSettling(v, loop);
        Analyse(v, G, Ts, qsg);
        break;
    }
    case kKzRz: {
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKzRz(v.Kz, v.Rz, Ts);
        v.Ti = d.Ti;
        v.Kp = d.Kp;
        DampingAndSettling(v, loop);
        Analyse(v, G, Ts, qsg);
        break;
    }
    default: break;
    }
    return true;
}

} // namespace synch
