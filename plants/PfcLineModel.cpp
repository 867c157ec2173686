// The PFC line-cycle model: the outer compensator's output level and ripple, the line current's
// fundamental and distortion.
#include "plants/PfcLineModel.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

bool ComputePfcLineModel(const PfcLineInputs& in, PfcLineValues& out)
{
    // Multiplier gain seen by the reference current: Km·KB/a², a the feed-forward voltage.
    const double a = in.feedForward ? in.kff * in.Vin : 1.0;
    const double A = a * a;
    if (A == 0 || !std::isfinite(A)) return false;
    if (A * in.Hi == 0) return false;
    const double K = in.Km * in.KB;
    const double Q = K / (A * in.Hi);
    if (in.fl == 0) return false;
    const double wl = kTwoPi * in.fl;
    // The twice-line-frequency ripple of the output voltage, through the outer sensor and
    // compensator.
    const double X = 2.0 * wl * in.C * in.Vo;
    if (X == 0) return false;
    const double ripple = in.krMod * in.Po / X;
    const double Vpk = in.Vin * kPfcCrestFactor;
    if (Vpk == 0) return false;
    const double Vm = Vpk * K / A;
    const double Vm2 = Vm * Vm;
    if (Vm2 == 0) return false;
    const double phi = in.rArg * kPi / 180.0;
    const double psi = phi + kHalfPi;
    // The level Vea0 at which the fundamental of the line current carries the output power:
    // the larger root of Vm²·Vea0² + b·Vea0 + c = 0.
    const double b = Vm2 * ripple * std::cos(psi);
    const double half = Vm * ripple * 0.5, need = 2.0 * in.Po * in.Hi / Vpk;
    const double c = half * half - need * need;
    const double D = b * b - 4.0 * Vm2 * c;
    if (!allFinite({Q, wl, ripple, Vm2, phi, b, c, D})) return false;
    if (D < 0) return false;
    const double level = (std::sqrt(D) - b) * (0.5 / Vm2);
    // Fundamental of the line current, in phase (F) and in quadrature (G) with the line voltage.
    const double F = (0.5 * ripple * std::cos(psi) + level) * Vm;
    const double G = 0.5 * Vm * ripple * std::sin(psi);
    const double I1pk = std::sqrt(F * F + G * G) / in.Hi;
    const double I1rms = I1pk / kPfcCrestFactor;
    if (I1rms == 0 || !allFinite({level, I1pk, I1rms})) return false;
    // Mean square of Q·Vpk·sin(ωl·t)·(Vea0 + ΔVea·sin(2ωl·t + φ)) over a line period, less the
    // square of the fundamental's rms value.
    const double R2 = (2.0 * level * level - 2.0 * std::sin(phi) * level * ripple + ripple * ripple) * Q * Q *
                          Vpk * Vpk * 0.25 -
                      I1rms * I1rms;
    if (!std::isfinite(R2) || R2 < 0) return false;
    const double thd = std::sqrt(R2) / I1rms;
    const double k = Vpk * wl / (in.L * in.fsw);
    const double kRatio = 2.0 * k * Vpk / in.Vo;
    const PfcLineValues result{wl, phi, Q, ripple, level, Vpk, I1pk, thd, k, kRatio, in.Vo, in.C, in.L, in.fsw, in.Po};
    for (double v : result)
        if (!std::isfinite(v)) return false;
    out = result;
    return true;
}
