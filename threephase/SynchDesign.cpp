#include "threephase/SynchDesign.h"

#include "threephase/PiDesign.h"

#include <cmath>
#include <limits>
#include <optional>

namespace synch {

namespace {

constexpr double kPi = 3.141592653589793;

// The roots of the polynomial with coefficients c[0] + c[1]·x + ... (highest last, non-zero), by
// simultaneous Newton steps on all roots (Weierstrass): enough for the loop's cubics.
std::vector<Complex> Roots(std::vector<double> c)
{
    while (!c.empty() && c.back() == 0.0) c.pop_back();
    const size_t n = c.empty() ? 0 : c.size() - 1;
    std::vector<Complex> z(n);
    if (n == 0) return z;
    double scale = 0.0;
    for (size_t k = 0; k < n; ++k) scale = std::max(scale, std::pow(std::fabs(c[k] / c[n]), 1.0 / double(n - k)));
    for (size_t k = 0; k < n; ++k) z[k] = std::polar(2.0 * scale + 1e-300, 0.4 + 2 * kPi * double(k) / double(n));
    const auto p = [&](Complex x) {
        Complex v = c[n];
        for (size_t k = n; k-- > 0;) v = v * x + c[k];
        return v / c[n];
    };
    for (int it = 0; it < 500; ++it) {
        double moved = 0.0;
        for (size_t i = 0; i < n; ++i) {
            Complex d = 1.0;
            for (size_t j = 0; j < n; ++j)
                if (j != i) d *= z[i] - z[j];
            const Complex step = p(z[i]) / d;
            z[i] -= step;
            moved = std::max(moved, std::abs(step) / (std::abs(z[i]) + 1e-300));
        }
        if (moved < 1e-15) break;
    }
    return z;
}

} // namespace

void DampingAndSettling(Values& v, double G, double qsg)
{
    if (qsg <= 0.0) {
        v.zeta = 0.5 * std::sqrt(G * v.Kp * v.Ti);
        v.ts = 4 / (v.zeta * std::sqrt(G * v.Kp / v.Ti));
        return;
    }
    const std::vector<Complex> poles = ClosedLoopPoles(v, {G, false, 0.0, qsg});
    double decay = std::numeric_limits<double>::infinity();
    Complex slowest;
    for (const Complex& p : poles)
        if (-p.real() < decay) decay = -p.real(), slowest = p;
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
    // Backward-rectangular integrator: G·Ts/(1 − z⁻¹); the generator's low pass the same way.
    const Complex zi = std::exp(-s * Ts);
    const Complex p = G * Ts / (1.0 - zi);
    return qsg > 0.0 ? p * (qsg * Ts) / (1.0 + qsg * Ts - zi) : p;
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
    // (z − 1)² + b·z·(z − Rz), with the generator (z − 1)²·((1 + a·Ts)·z − 1) + b·a·Ts·z²·(z − Rz).
    if (a <= 0.0) return Roots({1.0, -(2.0 + b * v.Rz), 1.0 + b});
    const double aT = a * loop.Ts;
    return Roots({-1.0, 2.0 + (1.0 + aT), -(1.0 + 2.0 * (1.0 + aT)) - b * aT * v.Rz, (1.0 + aT) + b * aT});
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

void MarginBounds(const Loop& loop, double f, double phaseDeg, double& low, double& high)
{
    pidesign::MarginBand band =
        pidesign::PiMarginBand(phaseDeg, pidesign::kTwoPi * f, loop.digital ? loop.Ts : 0.0);
    if (!(band.high > band.low)) band = {180.0, 180.0};
    low = band.low;
    high = band.high;
}

bool Design(Values& v, int group, bool digital, double G, double Ts, double qsg)
{
    if (!digital) {
        switch (group) {
        case kPhMFc: {
            const double wc = pidesign::kTwoPi * v.Fc;
            const std::optional<pidesign::PiGains> g =
                pidesign::DesignAnalogPi(Plant(G, false, Ts, Complex(0.0, wc), qsg), wc, v.PhM * pidesign::kRadPerDegree);
            if (!g) return false;
            v.Ti = g->Ti;
            v.Kp = g->Kp;
            DampingAndSettling(v, G, qsg);
            break;
        }
        case kTsZeta:
            FromSettling(v, G);
            AnalogCrossover(v, G, qsg);
            break;
        case kKpTi:
            AnalogCrossover(v, G, qsg);
            DampingAndSettling(v, G, qsg);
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
        const std::optional<pidesign::DigitalPi> d = pidesign::DesignDigitalPi(P, wc, v.PhM * kPi / 180, Ts);
        if (!d) return false;
        v.Rz = d->Rz;
        v.Kz = d->Kz;
        v.Ti = d->Ti;
        v.Kp = d->Kp;
        DampingAndSettling(v, G, qsg);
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
        DampingAndSettling(v, G, qsg);
        Analyse(v, G, Ts, qsg);
        break;
    }
    case kKzRz: {
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKzRz(v.Kz, v.Rz, Ts);
        v.Ti = d.Ti;
        v.Kp = d.Kp;
        DampingAndSettling(v, G, qsg);
        Analyse(v, G, Ts, qsg);
        break;
    }
    default: break;
    }
    return true;
}

} // namespace synch
