#include "threephase/SynchDesign.h"

#include "threephase/PiDesign.h"

#include <cmath>

namespace synch {

namespace {

constexpr double kPi = 3.141592653589793;

// ζ and ts of the analog closed loop (2ζωn·s + ωn²)/(s² + 2ζωn·s + ωn²), ts the 2 % settling time.
void DampingAndSettling(Values& v, double G)
{
    v.zeta = 0.5 * std::sqrt(G * v.Kp * v.Ti);
    v.ts = 4 / (v.zeta * std::sqrt(G * v.Kp / v.Ti));
}

// The exact crossover of L(s) = G·Kp·(1 + s·Ti)/(s²·Ti) and its margin atan(ωc·Ti).
void AnalogCrossover(Values& v, double G)
{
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

void Analyse(Values& v, double G, double Ts)
{
    const pidesign::LoopFunction loop = [&](Complex s) { return OpenLoop(v, G, true, Ts, s); };
    v.Fc = pidesign::FindCrossover(loop);
    v.PhM = pidesign::LoopPhase(loop, v.Fc) + 180;
}

} // namespace

double Gain(bool normalized, int transformation, double Epeak)
{
    if (normalized) return 1.0;
    return transformation != 0 ? Epeak : 1.224744871391589 * Epeak;
}

Complex Plant(double G, bool digital, double Ts, Complex s)
{
    if (!digital) return G / s;
    // Backward-rectangular integrator: G·Ts/(1 − z⁻¹).
    return G * Ts / (1.0 - std::exp(-s * Ts));
}

Complex Compensator(const Values& v, bool digital, double Ts, Complex s)
{
    if (!digital) return pidesign::EvalAnalogPiStandard(v.Kp, v.Ti, s);
    return pidesign::EvalDigitalPi(v.Kz, v.Rz, Ts, s);
}

Complex OpenLoop(const Values& v, double G, bool digital, double Ts, Complex s)
{
    return Compensator(v, digital, Ts, s) * Plant(G, digital, Ts, s);
}

Complex ClosedLoop(const Values& v, double G, bool digital, double Ts, Complex s)
{
    const Complex L = OpenLoop(v, G, digital, Ts, s);
    return L / (1.0 + L);
}

void Design(Values& v, int group, bool digital, double G, double Ts)
{
    if (!digital) {
        switch (group) {
        case kPhMFc: {
            const double wc = pidesign::kTwoPi * v.Fc;
            v.Ti = std::tan(v.PhM * pidesign::kRadPerDegree) / wc;
            v.Kp = wc * wc * v.Ti / (G * std::sqrt(1 + (wc * v.Ti) * (wc * v.Ti)));
            DampingAndSettling(v, G);
            break;
        }
        case kTsZeta:
            FromSettling(v, G);
            AnalogCrossover(v, G);
            break;
        case kKpTi:
            AnalogCrossover(v, G);
            DampingAndSettling(v, G);
            break;
        default: return;
        }
        v.Kz = 0;
        v.Rz = 0;
        return;
    }
    switch (group) {
    case kPhMFc: {
        const double wc = pidesign::kTwoPi * v.Fc;
        const Complex P = Plant(G, true, Ts, Complex(0.0, wc));
        const pidesign::DigitalPi d = pidesign::DesignDigitalPi(P, wc, v.PhM * kPi / 180, Ts);
        v.Rz = d.Rz;
        v.Kz = d.Kz;
        v.Ti = d.Ti;
        v.Kp = d.Kp;
        DampingAndSettling(v, G);
        break;
    }
    case kTsZeta: {
        FromSettling(v, G);
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKpTi(v.Kp, v.Ti, Ts);
        v.Kz = d.Kz;
        v.Rz = 1 / (Ts / v.Ti + 1);
        Analyse(v, G, Ts);
        break;
    }
    case kKpTi: {
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKpTi(v.Kp, v.Ti, Ts);
        v.Kz = d.Kz;
        v.Rz = 1 / (Ts / v.Ti + 1);
        DampingAndSettling(v, G);
        Analyse(v, G, Ts);
        break;
    }
    case kKzRz: {
        const pidesign::DigitalPi d = pidesign::DigitalPiFromKzRz(v.Kz, v.Rz, Ts);
        v.Ti = d.Ti;
        v.Kp = d.Kp;
        DampingAndSettling(v, G);
        Analyse(v, G, Ts);
        break;
    }
    default: break;
    }
}

} // namespace synch
