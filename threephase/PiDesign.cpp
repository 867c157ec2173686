#include "threephase/PiDesign.h"

#include <cmath>

namespace pidesign {

namespace {

constexpr double kPi = 3.141592653589793;

double MagnitudeDb(const LoopFunction& loop, double f)
{
    return 20.0 * std::log10(std::abs(loop(Complex(0.0, kTwoPi * f))));
}

double Modulus(Complex x) { return std::hypot(x.real(), x.imag()); }

} // namespace

double GridFrequency(int k) { return std::exp((k / 1000.0) * std::log(1e6)); }

double FindCrossover(const LoopFunction& loop)
{
    // Each grid point is evaluated once: its magnitude is the upper end of one interval and the
    // lower end of the next.
    double lower = GridFrequency(0);
    double lowerDb = MagnitudeDb(loop, lower);
    for (int k = 1; k < 1000; ++k) {
        const double upper = GridFrequency(k);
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

CrossoverPoint AnalyseLoop(const LoopFunction& loop)
{
    CrossoverPoint p;
    p.Fc = FindCrossover(loop);
    p.PhM = LoopPhase(loop, p.Fc) + 180.0;
    return p;
}

PiGains DesignAnalogPi(Complex G, double wc, double phm)
{
    PiGains g;
    const double angle = std::atan2(G.imag(), G.real());
    g.Ti = std::tan(phm - kPi / 2.0 - angle) / wc;
    g.Kp = g.Ti * wc / (Modulus(G) * std::sqrt(1.0 + g.Ti * g.Ti * wc * wc));
    return g;
}

DigitalPi DesignDigitalPi(Complex G, double wc, double phm, double T)
{
    DigitalPi d;
    const double angle = std::atan2(G.imag(), G.real());
    const double theta = wc * T;
    const double s = std::sin(theta), c = std::cos(theta);
    // atan (not atan2) of the angle of z1 - 1 is off by pi; the tangent absorbs it.
    const double C = std::tan(std::atan(s / (c - 1.0)) + phm - angle - kPi);
    d.Rz = -(s - C * c) / C;
    const Complex z1(c, s);
    d.Kz = Modulus(z1 - 1.0) / (Modulus(z1 - d.Rz) * Modulus(G));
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

ResonantGains DesignResonant(Complex G, double wc, double phm, double w0)
{
    ResonantGains r;
    const double angle = std::atan2(G.imag(), G.real());
    const double t = std::tan(phm - kPi - angle);
    r.Kp = 1.0 / (Modulus(G) * std::sqrt(1.0 + t * t));
    r.Ki = (w0 * w0 - wc * wc) * r.Kp * t / wc;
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
