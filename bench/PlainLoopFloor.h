#pragma once
// The single-loop design chain written as straight-line C++: the voltage-mode buck's G(s) from its
// closed form, constant sensor and modulator gains, the Type 3 compensator sized by the K factor,
// the step response by FFT, the margins and the Bode sweep of the loop and the closed loop. No
// records, no elements, no virtual calls: the floor against which the program's chain
// (BM_SingleLoopDesignChain) is measured. Products are written out, magnitudes are taken in dB
// from ln|z|², phases by the program's dv::Atan2: the same elementary functions as the chain, so
// that the two differ by structure only. Quotients come from the Quotient policy: ScaledQuotient
// forms them as the program prescribes (dv::DivideScaled: scaled, with its NaN and zero rules),
// PlainQuotient as a·conj(b)/|b|² (cheaper, and unguarded against overflow: a floor below what the
// program may do). It does the chain's work point for point: the 100-point
// table of the loop without compensator that the design takes its phase's branch from, the 1025 samples
// and the 2048-point FFT of the 512-row reference step, the 100-point sweeps of the phase crossover
// and of the 0 dB crossing with each crossing then found between its sweep points, the
// attenuations at fsw and 2·fline, and the 300-point sweep of the loop gain and the closed loop in
// dB and unwrapped degrees.
#include "core/ComplexDivision.h"
#include "core/PhaseAngle.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace plain_floor {

using cplx = std::complex<double>;

struct Inputs {
    // The power stage (continuous conduction).
    double Vin = 0, Vo = 0, L = 0, C = 0, Rc = 0, RL = 0, Po = 0, Fsw = 0;
    // The modulator gain 1/Vramp, the divider gain, the reference, the compensator's R11.
    double Fm = 0, K = 0, Vref = 0, R11 = 0;
    // The design point.
    double fc = 0, PhM = 0;
    // Reference step: N points, dt apart.
    int N = 0;
    double dt = 0;
    // The design sweep (100 points) and the Bode sweep (300 points) with their 2π·f.
    std::vector<double> fDesign, wDesign, fBode, wBode;
};

struct Results {
    double kFactor = 0;
    double R1 = 0, R2 = 0, C1 = 0, C2 = 0, C3 = 0;
    double phaseCrossover = 0, gainMargin = 0;
    double attenuationFsw = 0, loopGain2fl = 0;
    double fCross = 0, phaseMargin = 0;
    int crossings = 0;
    std::vector<double> step;                           // output voltage at k·Δt, k = 0 .. N − 1
    std::vector<double> tMag, tPhase, clMag, clPhase;   // the Bode sweep, dB and degrees
};

// n frequencies from fmin to fmax evenly spaced on a log axis, and their 2π·f.
inline void LogSweep(double fmin, double fmax, int n, std::vector<double>& f, std::vector<double>& w)
{
    const double a = std::log10(fmin);
    const double step = (std::log10(fmax) - a) / (n - 1);
    f.resize(static_cast<size_t>(n));
    w.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < f.size(); ++i) {
        f[i] = std::pow(10.0, a + static_cast<double>(i) * step);
        w[i] = 2 * std::numbers::pi * f[i];
    }
}

inline cplx mul(cplx a, cplx b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
struct PlainQuotient {
    cplx operator()(cplx a, cplx b) const
    {
        const double n = b.real() * b.real() + b.imag() * b.imag();
        return {(a.real() * b.real() + a.imag() * b.imag()) / n, (a.imag() * b.real() - a.real() * b.imag()) / n};
    }
};
struct ScaledQuotient {
    cplx operator()(cplx a, cplx b) const { return dv::DivideScaled(a, b); }
};
inline double dB(cplx z) { return 10 / std::numbers::ln10 * std::log(z.real() * z.real() + z.imag() * z.imag()); }
inline double deg(cplx z) { return dv::Atan2(z.imag(), z.real()) * (180 / std::numbers::pi); }

// Removes the 360° jumps from a phase curve in degrees.
inline void unwrap(std::vector<double>& p)
{
    double offset = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        const double raw = p[i];
        const double d = raw + offset - p[i - 1];
        if (d > 180) offset -= 360;
        else if (d < -180) offset += 360;
        p[i] = raw + offset;
    }
}

// Linear interpolation of y over x at v (x increasing), clamped to the ends.
inline double interpolate(const std::vector<double>& x, const std::vector<double>& y, double v)
{
    if (v <= x.front()) return y.front();
    if (v >= x.back()) return y.back();
    size_t i = 1;
    while (x[i] < v) ++i;
    return y[i - 1] + (y[i] - y[i - 1]) * (v - x[i - 1]) / (x[i] - x[i - 1]);
}

// The root of g between fa and fb (values ga and gb of opposite signs, or one of them 0), in
// log f by regula falsi with the Illinois step, to a relative width of 1e-12.
template <class G>
double root(double fa, double fb, double ga, double gb, const G& g)
{
    if (ga == 0) return fa;
    if (gb == 0) return fb;
    double a = std::log(fa), b = std::log(fb);
    int side = 0;
    for (int i = 0; i < 100 && b - a > 1e-12; ++i) {
        double x = (a * gb - b * ga) / (gb - ga);
        if (!(x > a && x < b)) x = 0.5 * (a + b);
        const double gx = g(std::exp(x));
        if (gx == 0) return std::exp(x);
        if ((gx > 0) == (ga > 0)) {
            a = x;
            ga = gx;
            if (side == -1) gb *= 0.5;
            side = -1;
        } else {
            b = x;
            gb = gx;
            if (side == 1) ga *= 0.5;
            side = 1;
        }
    }
    return std::exp(0.5 * (a + b));
}

// In-place inverse FFT, n a power of two, without the 1/n.
inline void inverseFft(std::vector<cplx>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const cplx step = std::polar(1.0, 2 * std::numbers::pi / static_cast<double>(len));
        cplx w = 1;
        for (size_t k = 0; k < len / 2; ++k) {
            for (size_t u = k; u < n; u += len) {
                const cplx t = mul(w, x[u + len / 2]);
                x[u + len / 2] = x[u] - t;
                x[u] += t;
            }
            w = mul(w, step);
        }
    }
}

// The whole chain for one set of inputs.
template <class Quotient = ScaledQuotient>
void Run(const Inputs& in, Results& out)
{
    const Quotient div;
    constexpr double twoPi = 2 * std::numbers::pi;
    // G(s) = Vin·R/(R + RL) · (1 + s·Rc·C) / (1 + a1·s + a2·s²), R from Vo²/Po.
    const double R = in.Vo * in.Vo / in.Po;
    const double r = R + in.RL;
    const double G0 = R * in.Vin / r;
    const double a1 = (in.L + in.C * (R * in.Rc + in.RL * (R + in.Rc))) / r;
    const double a2 = in.L * in.C * (R + in.Rc) / r;
    const double tauEsr = in.Rc * in.C;
    const auto G = [&](double w) { return div({G0, G0 * w * tauEsr}, {1 - a2 * w * w, a1 * w}); };
    const double FmK = in.Fm * in.K;
    const auto A = [&](double w) { return FmK * G(w); };

    // The table of the loop without compensator: magnitude and unwrapped phase.
    const size_t nd = in.fDesign.size();
    std::vector<double> mag(nd), phase(nd);
    for (size_t i = 0; i < nd; ++i) {
        const cplx a = A(in.wDesign[i]);
        mag[i] = dB(a);
        phase[i] = deg(a);
    }
    unwrap(phase);

    // Type 3 by the K factor: zeros at ωc/K, poles at K·ωc, |R·A| = 1 at ωc. The phase of A at
    // ωc itself, on the branch the table unwrapped.
    const double wc = twoPi * in.fc;
    const double own = deg(A(wc));
    const double phi = own + 360 * std::round((interpolate(in.fDesign, phase, in.fc) - own) / 360);
    const double K = std::tan(((in.PhM - phi) / 90 + 1) * std::numbers::pi / 8);
    const double g = K * K * std::abs(A(wc)) / (wc * in.R11);
    out.kFactor = K;
    out.C3 = g / (K * K);
    out.C2 = g - out.C3;
    out.R2 = K / (wc * out.C2);
    out.R1 = in.R11 / (K * K - 1);
    out.C1 = K / ((out.R1 + in.R11) * wc);
    const double tz1 = (out.R1 + in.R11) * out.C1, tz2 = out.R2 * out.C2;
    const double tp1 = out.R1 * out.C1, tp2 = out.R2 * out.C2 * out.C3 / (out.C2 + out.C3);
    const double ti = in.R11 * (out.C2 + out.C3);
    // R(jω) = (1 + jω·tz1)(1 + jω·tz2) / (jω·ti·(1 + jω·tp1)(1 + jω·tp2)).
    const auto Rc = [&](double w) {
        const cplx num(1 - w * w * tz1 * tz2, w * (tz1 + tz2));
        const cplx den(-w * w * ti * (tp1 + tp2), w * ti * (1 - w * w * tp1 * tp2));
        return div(num, den);
    };

    // Reference step: (1 + R)·G·Fm / (1 + K·G·Fm·R) at 2N + 1 frequencies 1/(4N·Δt) apart,
    // mirrored into a 4N-point spectrum (the transform spans four curves); the inverse transform
    // is the impulse response, summed to each row's own time (half of the row's own sample; the
    // operating point at t = 0).
    const int L = 4 * in.N;
    const int m = L / 2 + 1;
    const double df = 1 / (L * in.dt);
    std::vector<cplx> spectrum(static_cast<size_t>(L));
    for (int k = 0; k < m; ++k) {
        const double w = k == 0 ? twoPi * 1e-8 : twoPi * k * df;
        const cplx rr = Rc(w), gg = G(w);
        spectrum[static_cast<size_t>(k)] = div(mul(1.0 + rr, gg) * in.Fm, 1.0 + mul(FmK * gg, rr));
    }
    for (int k = m; k < L; ++k) spectrum[static_cast<size_t>(k)] = std::conj(spectrum[static_cast<size_t>(L - k)]);
    inverseFft(spectrum);
    out.step.resize(static_cast<size_t>(in.N));
    double sum = 0;
    for (int k = 0; k < in.N; ++k) {
        const double re = spectrum[static_cast<size_t>(k)].real() / L;
        sum += re;
        out.step[static_cast<size_t>(k)] = k == 0 ? in.Vo : in.Vo + 0.001 * in.Vref * (sum - 0.5 * re);
    }

    const auto T = [&](double f) { return mul(Rc(twoPi * f), A(twoPi * f)); };
    const auto turn = [](cplx a, cplx b) { return deg(mul(b, std::conj(a))); };

    // Phase crossover on the design sweep; the gain margin there.
    std::vector<double> q(nd);
    for (size_t i = 0; i < nd; ++i) {
        const double w = in.wDesign[i];
        q[i] = deg(mul(Rc(w), A(w))) + 180;
    }
    unwrap(q);
    // Each interval the sweep sees the phase pass -180° in: the crossing of the negative real axis
    // found in eight sub-steps and the root between them.
    out.phaseCrossover = 0;
    out.gainMargin = 0;
    int count = 0;
    for (size_t j = 0; j + 1 < nd && count < 3; ++j) {
        if (!(q[j] == 0 || (q[j] > 0) != (q[j + 1] > 0))) continue;
        const double fa = in.fDesign[j], fb = in.fDesign[j + 1];
        const auto h = [&](double f) { return deg(-T(f)); };
        double x = 0, f0 = fa, h0 = h(fa);
        for (int k = 1; k <= 8 && x == 0; ++k) {
            const double f1 = fa * std::pow(fb / fa, k / 8.0), h1 = h(f1);
            if ((h0 <= 0) != (h1 <= 0) && std::fabs(h1 - h0) < 180) x = root(f0, f1, h0, h1, h);
            f0 = f1;
            h0 = h1;
        }
        if (x == 0) x = fa + (fb - fa) * q[j] / (q[j] - q[j + 1]);
        const double gm = -dB(T(x));
        if (count == 0 || gm < out.gainMargin) {
            out.phaseCrossover = x;
            out.gainMargin = gm;
        }
        ++count;
    }
    // The attenuation of K·R at the switching frequency, the loop gain at twice a 50 Hz line.
    out.attenuationFsw = dB(in.K * Rc(twoPi * in.Fsw));
    out.loopGain2fl = dB(mul(Rc(twoPi * 100), A(twoPi * 100)));

    // The 0 dB crossing with the least phase margin on the design sweep.
    for (size_t i = 0; i < nd; ++i) {
        const double w = in.wDesign[i];
        const cplx t = mul(Rc(w), A(w));
        mag[i] = dB(t);
        phase[i] = deg(t);
    }
    unwrap(phase);
    // Each 0 dB crossing found between its sweep points, its phase followed there in eight steps.
    out.crossings = 0;
    for (size_t j = 0; j + 1 < nd && out.crossings < 4; ++j) {
        if (!(mag[j] == 0 || (mag[j] > 0) != (mag[j + 1] > 0))) continue;
        const double fa = in.fDesign[j];
        const double fc = root(fa, in.fDesign[j + 1], mag[j], mag[j + 1], [&](double f) { return dB(T(f)); });
        double pm = phase[j] + 180;
        cplx previous = T(fa);
        for (int k = 1; k <= 8; ++k) {
            const cplx t = T(fa * std::pow(fc / fa, k / 8.0));
            pm += turn(previous, t);
            previous = t;
        }
        if (out.crossings == 0 || pm < out.phaseMargin) {
            out.fCross = fc;
            out.phaseMargin = pm;
        }
        ++out.crossings;
    }

    // The Bode sweep of T = R·A and of the closed loop (1 + R)·A / ((1 + T)·K).
    const size_t nb = in.fBode.size();
    out.tMag.resize(nb);
    out.tPhase.resize(nb);
    out.clMag.resize(nb);
    out.clPhase.resize(nb);
    for (size_t i = 0; i < nb; ++i) {
        const double w = in.wBode[i];
        const cplx rr = Rc(w), a = A(w);
        const cplx t = mul(rr, a);
        const cplx cl = div(mul(1.0 + rr, a), (1.0 + t) * in.K);
        out.tMag[i] = dB(t);
        out.tPhase[i] = deg(t);
        out.clMag[i] = dB(cl);
        out.clPhase[i] = deg(cl);
    }
    unwrap(out.tPhase);
    unwrap(out.clPhase);
}

} // namespace plain_floor
