// The peak-current-mode plants' control-to-output response against the switching circuit itself,
// cycle by cycle: each interval of the period solved exactly (its matrix exponential), the switch
// turned off where the sensed current plus the ramp reaches the control voltage. The response to a
// small control perturbation e^(jωt) is read from the circuit linearised about its periodic steady
// state: the state at the start of each period, the instant of each turn-off and the state after
// it follow from the last period's exactly, and the output's component at ω is its integral over
// the period. Nothing of the program's models is used, only the plant's inputs and its answer.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/helpers/StateSpace.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <sstream>
#include <utility>

namespace {

using dv::testing::Expm;
using dv::testing::Mat;
using dv::testing::Vec;
using C = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = 180 / kPi;

// ---- The switched circuit -----------------------------------------------------------------------

// The state is the current of the converter's inductor (the flyback's magnetizing current, on the
// primary; the forward's output inductor) and the output capacitor's voltage. In each interval
// the inductor sees a·Vin − RL·i − β·vo and the output network receives γ·i; the output node
// vo = k·(vC + Rc·γ·i), k = 1/(1 + Rc/R).
struct Interval {
    double a, beta, gamma;
};

struct Circuit {
    Interval on{}, off{};
    double Vin = 0, R = 0, L = 0, RL = 0, C = 0, Rc = 0, fs = 0;
    // The comparator's input: sense·i while the switch conducts, plus the ramp rising at `ramp`
    // (V/s) from the start of the period (the compensating ramp and, in the forward, the
    // magnetizing current's own rise as the sensing resistor sees it).
    double sense = 0, ramp = 0;
};

struct IntervalModel {
    Mat A;    // 2 × 2
    Vec b;    // the input's share, b·Vin
    Vec out;  // vo = out·x
};

IntervalModel ModelOf(const Circuit& c, const Interval& in)
{
    const double k = 1 / (1 + c.Rc / c.R);
    IntervalModel m;
    m.A = {{-(c.RL + in.beta * k * c.Rc * in.gamma) / c.L, -in.beta * k / c.L}, {k * in.gamma / c.C, -k / (c.R * c.C)}};
    m.b = {in.a * c.Vin / c.L, 0};
    m.out = {k * c.Rc * in.gamma, k};
    return m;
}

// Over an interval of length h: x(h) = Φ·x(0) + γ, and ∫vo = ρ·x(0) + σ, from one exponential of
// the state, the constant input and the output's integral.
struct Step {
    Mat Phi;
    Vec gamma, rho;
    double sigma;
};

Step StepOf(const IntervalModel& m, double h)
{
    Mat M = dv::testing::Zeros(4, 4);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) M[i][j] = m.A[i][j] * h;
        M[i][2] = m.b[i] * h;
        M[3][i] = m.out[i] * h;
    }
    const Mat E = Expm(M);
    Step s;
    s.Phi = {{E[0][0], E[0][1]}, {E[1][0], E[1][1]}};
    s.gamma = {E[0][2], E[1][2]};
    s.rho = {E[3][0], E[3][1]};
    s.sigma = E[3][2];
    return s;
}

Vec Apply(const Mat& M, const Vec& x) { return {M[0][0] * x[0] + M[0][1] * x[1], M[1][0] * x[0] + M[1][1] * x[1]}; }

// The periodic steady state at duty cycle D: the state at the start of the period and at the
// turn-off, and the output's mean.
struct Steady {
    double D;
    Vec x0, xOff;
    double mean;
};

Steady SteadyAt(const Circuit& c, double D)
{
    const double T = 1 / c.fs;
    const Step on = StepOf(ModelOf(c, c.on), D * T), off = StepOf(ModelOf(c, c.off), (1 - D) * T);
    // x0 = Φoff·(Φon·x0 + γon) + γoff.
    const Mat P = dv::testing::Times(off.Phi, on.Phi);
    const Vec r = Apply(off.Phi, on.gamma);
    const Mat I_P = {{1 - P[0][0], -P[0][1]}, {-P[1][0], 1 - P[1][1]}};
    const Mat x0m = dv::testing::Solve(I_P, {{r[0] + off.gamma[0]}, {r[1] + off.gamma[1]}});
    Steady s;
    s.D = D;
    s.x0 = {x0m[0][0], x0m[1][0]};
    const Vec xon = Apply(on.Phi, s.x0);
    s.xOff = {xon[0] + on.gamma[0], xon[1] + on.gamma[1]};
    s.mean = (on.rho[0] * s.x0[0] + on.rho[1] * s.x0[1] + on.sigma + off.rho[0] * s.xOff[0] + off.rho[1] * s.xOff[1] +
              off.sigma) /
             T;
    return s;
}

// The duty cycle at which the circuit's output averages Vo (secant steps from the plant's own).
Steady SteadyForOutput(const Circuit& c, double Vo, double D0)
{
    double a = D0, b = D0 * 1.01;
    double fa = SteadyAt(c, a).mean - Vo, fb = SteadyAt(c, b).mean - Vo;
    for (int k = 0; k < 30 && std::abs(fb) > 1e-12 * Vo; ++k) {
        const double next = b - fb * (b - a) / (fb - fa);
        a = b, fa = fb;
        b = next, fb = SteadyAt(c, b).mean - Vo;
    }
    return SteadyAt(c, b);
}

using CVec = std::array<C, 2>;

// ∫ e^(−jωτ)·out·e^(Aτ)·x dτ over an interval [0, h] = out·(A − jωI)⁻¹·(e^(Ah)·e^(−jωh) − I)·x.
C Integral(const IntervalModel& m, const Step& s, double h, double w, const CVec& x)
{
    const C e = std::polar(1.0, -w * h);
    const CVec y{(s.Phi[0][0] * e - 1.0) * x[0] + s.Phi[0][1] * e * x[1],
                 s.Phi[1][0] * e * x[0] + (s.Phi[1][1] * e - 1.0) * x[1]};
    const C a00 = m.A[0][0] - C(0, w), a11 = m.A[1][1] - C(0, w), a01 = m.A[0][1], a10 = m.A[1][0];
    const C dd = a00 * a11 - a01 * a10;
    const C z0 = (y[0] * a11 - a01 * y[1]) / dd, z1 = (a00 * y[1] - a10 * y[0]) / dd;
    return m.out[0] * z0 + m.out[1] * z1;
}

// The output's component at ω for a control voltage Vc + e^(jωt).
C SwitchedControlToOutput(const Circuit& c, const Steady& st, double w)
{
    const double T = 1 / c.fs, D = st.D;
    const IntervalModel mOn = ModelOf(c, c.on), mOff = ModelOf(c, c.off);
    const Step on = StepOf(mOn, D * T), off = StepOf(mOff, (1 - D) * T);
    // The state's rates either side of the turn-off, and the output's jump there.
    const auto rate = [&](const IntervalModel& m) {
        const Vec ax = Apply(m.A, st.xOff);
        return Vec{ax[0] + m.b[0], ax[1] + m.b[1]};
    };
    const Vec fOn = rate(mOn), fOff = rate(mOff);
    const double jump = (mOff.out[0] - mOn.out[0]) * st.xOff[0] + (mOff.out[1] - mOn.out[1]) * st.xOff[1];
    // The turn-off moves by δt = (δvc − sense·δi)/(sense·di/dt + ramp); the state crosses it with
    // its jump of rate (fOn − fOff)·δt.
    const double den = c.sense * fOn[0] + c.ramp;
    const Vec g{(fOn[0] - fOff[0]) / den, (fOn[1] - fOff[1]) / den};
    // With δx(kT) = X·e^(jωkT): X·e^(jωT) = Φoff·[(I − g·sense·e1ᵀ)·Φon·X + g·e^(jωDT)].
    const C eT = std::polar(1.0, w * T), eD = std::polar(1.0, w * D * T);
    std::array<std::array<C, 2>, 2> M{};
    Mat K = on.Phi; // (I − g·sense·e1ᵀ)·Φon
    for (int j = 0; j < 2; ++j) {
        K[0][j] -= g[0] * c.sense * on.Phi[0][j];
        K[1][j] -= g[1] * c.sense * on.Phi[0][j];
    }
    const Mat PK = dv::testing::Times(off.Phi, K);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) M[i][j] = (i == j ? eT : C(0)) - PK[i][j];
    const Vec pg = Apply(off.Phi, g);
    const C r0 = pg[0] * eD, r1 = pg[1] * eD;
    const C det = M[0][0] * M[1][1] - M[0][1] * M[1][0];
    const CVec X{(r0 * M[1][1] - M[0][1] * r1) / det, (M[0][0] * r1 - M[1][0] * r0) / det};
    const C dt = (eD - c.sense * (on.Phi[0][0] * X[0] + on.Phi[0][1] * X[1])) / den;
    const CVec Y{on.Phi[0][0] * X[0] + on.Phi[0][1] * X[1] + (fOn[0] - fOff[0]) * dt,
                             on.Phi[1][0] * X[0] + on.Phi[1][1] * X[1] + (fOn[1] - fOff[1]) * dt};
    // The perturbation in period k is e^(jωkT) times one shape p(τ) over the period, so that the
    // output's component at ω is (1/T)·∫ e^(−jωτ)·vo(p(τ)) dτ: the on-interval from X, the
    // off-interval from Y, and the turn-off's shift, which leaves the output δt longer at its
    // on-interval value (−jump·δt at DT).
    const C v = Integral(mOn, on, D * T, w, X) + std::conj(eD) * Integral(mOff, off, (1 - D) * T, w, Y) -
                jump * dt * std::conj(eD);
    return v / T;
}

// ---- Discontinuous conduction ------------------------------------------------------------------

// The inductor current reaches zero before the period ends and stays there, switch and diode both
// open: a third interval in which the inductor holds no current and feeds the output nothing.
constexpr Interval kIdle{0, 0, 0};

Vec Rate(const IntervalModel& m, const Vec& x)
{
    const Vec ax = Apply(m.A, x);
    return {ax[0] + m.b[0], ax[1] + m.b[1]};
}

// One period that starts with no inductor current: the on-time D·T, the fall until the current
// reaches zero (its length a fraction `fall` of the period), the rest idle.
struct DcmPeriod {
    double D = 0, fall = 0;
    Vec x0, xOff, xZero, xEnd; // at the start, the turn-off, the current's zero and the end
    double mean = 0;           // the output's mean over the period
};

// Where the off-interval's current reaches zero from the turn-off's state (Newton steps on the
// interval's exact solution).
double FallTime(const IntervalModel& m, const Vec& xOff, double T)
{
    double h = -xOff[0] / Rate(m, xOff)[0];
    for (int k = 0; k < 60; ++k) {
        const Step st = StepOf(m, h);
        const Vec a = Apply(st.Phi, xOff);
        const Vec x{a[0] + st.gamma[0], a[1] + st.gamma[1]};
        const double dh = -x[0] / Rate(m, x)[0];
        h += dh;
        if (std::abs(dh) < 1e-14 * T) break;
    }
    return h;
}

DcmPeriod DcmPeriodFrom(const Circuit& c, double D, double v0)
{
    const double T = 1 / c.fs;
    const IntervalModel mOn = ModelOf(c, c.on), mOff = ModelOf(c, c.off), mIdle = ModelOf(c, kIdle);
    DcmPeriod p;
    p.D = D;
    p.x0 = {0, v0};
    const Step on = StepOf(mOn, D * T);
    const Vec a = Apply(on.Phi, p.x0);
    p.xOff = {a[0] + on.gamma[0], a[1] + on.gamma[1]};
    const double h2 = FallTime(mOff, p.xOff, T);
    p.fall = h2 / T;
    const Step off = StepOf(mOff, h2);
    const Vec b = Apply(off.Phi, p.xOff);
    p.xZero = {0, b[1] + off.gamma[1]};
    const Step idle = StepOf(mIdle, T - D * T - h2);
    p.xEnd = Apply(idle.Phi, p.xZero);
    const auto share = [](const Step& st, const Vec& x) { return st.rho[0] * x[0] + st.rho[1] * x[1] + st.sigma; };
    p.mean = (share(on, p.x0) + share(off, p.xOff) + share(idle, p.xZero)) / T;
    return p;
}

// The periodic steady state at an on-time D·T: the capacitor's voltage that the period brings
// back (secant steps).
DcmPeriod DcmSteadyAt(const Circuit& c, double D, double vGuess)
{
    double a = vGuess, b = vGuess * 1.001;
    double fa = DcmPeriodFrom(c, D, a).xEnd[1] - a, fb = DcmPeriodFrom(c, D, b).xEnd[1] - b;
    for (int k = 0; k < 40 && std::abs(fb) > 1e-13 * std::abs(b); ++k) {
        const double next = b - fb * (b - a) / (fb - fa);
        a = b, fa = fb;
        b = next, fb = DcmPeriodFrom(c, D, b).xEnd[1] - b;
    }
    return DcmPeriodFrom(c, D, b);
}

DcmPeriod DcmSteadyForOutput(const Circuit& c, double Vo, double D0)
{
    double a = D0, b = D0 * 1.01;
    double fa = DcmSteadyAt(c, a, Vo).mean - Vo, fb = DcmSteadyAt(c, b, Vo).mean - Vo;
    for (int k = 0; k < 40 && std::abs(fb) > 1e-12 * Vo; ++k) {
        const double next = b - fb * (b - a) / (fb - fa);
        a = b, fa = fb;
        b = next, fb = DcmSteadyAt(c, b, Vo).mean - Vo;
    }
    return DcmSteadyAt(c, b, Vo);
}

CVec ApplyC(const Mat& M, const CVec& x) { return {M[0][0] * x[0] + M[0][1] * x[1], M[1][0] * x[0] + M[1][1] * x[1]}; }

// The output's component at ω for a control voltage Vc + e^(jωt), as in continuous conduction
// with two events in the period: the turn-off, moved by the control and the sensed current, and
// the current's zero, moved by the current's perturbation there (after it the current is zero
// again, whatever came before: δi = 0 and the output does not jump).
C SwitchedDcmControlToOutput(const Circuit& c, const DcmPeriod& st, double w)
{
    const double T = 1 / c.fs, ton = st.D * T, h2 = st.fall * T, h3 = T - ton - h2;
    const IntervalModel mOn = ModelOf(c, c.on), mOff = ModelOf(c, c.off), mIdle = ModelOf(c, kIdle);
    const Step on = StepOf(mOn, ton), off = StepOf(mOff, h2), idle = StepOf(mIdle, h3);
    const Vec fOn = Rate(mOn, st.xOff), fOff = Rate(mOff, st.xOff), fFall = Rate(mOff, st.xZero),
              fIdle = Rate(mIdle, st.xZero);
    const double den = c.sense * fOn[0] + c.ramp;
    const C eD = std::polar(1.0, w * ton), eF = std::polar(1.0, w * (ton + h2)), eT = std::polar(1.0, w * T);
    struct Pieces {
        CVec afterOff, afterZero, end;
        C dtOff;
    };
    // One period from δx(0) = X under the control's share u, linear in both.
    const auto period = [&](const CVec& X, C u) {
        Pieces p;
        const CVec x1 = ApplyC(on.Phi, X);
        p.dtOff = (u * eD - c.sense * x1[0]) / den;
        p.afterOff = {x1[0] + (fOn[0] - fOff[0]) * p.dtOff, x1[1] + (fOn[1] - fOff[1]) * p.dtOff};
        const CVec x2 = ApplyC(off.Phi, p.afterOff);
        const C dtZero = -x2[0] / fFall[0];
        p.afterZero = {x2[0] + (fFall[0] - fIdle[0]) * dtZero, x2[1] + (fFall[1] - fIdle[1]) * dtZero};
        p.end = ApplyC(idle.Phi, p.afterZero);
        return p;
    };
    const Pieces e0 = period({1.0, 0.0}, 0.0), e1 = period({0.0, 1.0}, 0.0), r = period({0.0, 0.0}, 1.0);
    // X·e^(jωT) = M·X + r.
    const C m00 = eT - e0.end[0], m01 = -e1.end[0], m10 = -e0.end[1], m11 = eT - e1.end[1];
    const C det = m00 * m11 - m01 * m10;
    const CVec X{(r.end[0] * m11 - m01 * r.end[1]) / det, (m00 * r.end[1] - m10 * r.end[0]) / det};
    const Pieces p = period(X, 1.0);
    const double jump = (mOff.out[0] - mOn.out[0]) * st.xOff[0] + (mOff.out[1] - mOn.out[1]) * st.xOff[1];
    const C v = Integral(mOn, on, ton, w, X) + std::conj(eD) * (Integral(mOff, off, h2, w, p.afterOff) - jump * p.dtOff) +
                std::conj(eF) * Integral(mIdle, idle, h3, w, p.afterZero);
    return v / T;
}

// ---- The plants ---------------------------------------------------------------------------------

// A plant on its defaults with its input voltage (and the forward's magnetizing inductance)
// changed where given, sensed with Ri (V/A at the sensing resistor) under a compensating ramp Se
// (V/s): given, or about 1 V of sensed current at the operating point and a ramp of `rampShare`
// times the sensed current's fall.
struct Point {
    int plant;
    double Vin = NAN, Lm = NAN;
    double rampShare = 0.5;
    double Ri = 0, Se = 0;
    const char* what = "";
    double Po = NAN; // the output power, where given
    int mode = 0;    // the conduction mode the point is meant to be in (1 discontinuous)
};

struct Case {
    std::unique_ptr<CPlant> plant;
    Circuit circuit;
    Steady steady;  // in continuous conduction
    DcmPeriod dcm;  // in discontinuous conduction
};

Case Make(const Point& at)
{
    Case m;
    m.plant.reset(CreatePlant(at.plant));
    CPlant& p = *m.plant;
    p.SetDefaults();
    if (!std::isnan(at.Vin)) p.m_Vin = at.Vin;
    if (!std::isnan(at.Lm)) p.m_Lm = at.Lm;
    if (!std::isnan(at.Po)) p.m_Po = at.Po;
    EXPECT_EQ(p.ValidateInputs(), CPlant::CheckResult(0, 0));
    EXPECT_EQ(p.m_mode, at.mode) << "the point is meant to conduct " << (at.mode ? "discontinuously" : "continuously");
    Circuit& c = m.circuit;
    c.Vin = p.m_Vin, c.R = p.m_R, c.L = p.m_L, c.RL = p.m_RL, c.C = p.m_C, c.Rc = p.m_Rc, c.fs = p.m_Fsw;
    // Nt is the secondary's turns over the primary's. The sensed current is the inductor current
    // (the flyback's magnetizing current on the primary); the forward's is the output inductor's
    // reflected to the primary, n·iL, plus the magnetizing current Vin·τ/Lm that the transformer
    // starts afresh each period, a ramp of its own at the sensing resistor.
    const double n = p.m_Nt;
    double fall = 0, scale = 1, magnetizing = 0; // fall in A/s of the state's current
    switch (at.plant) {
    case 80: c.on = {1, 1, 1}, c.off = {0, 1, 1}, fall = p.m_Vo / p.m_L; break;
    case 81: c.on = {1, 0, 0}, c.off = {1, 1, 1}, fall = (p.m_Vo - p.m_Vin) / p.m_L; break;
    case 82: c.on = {1, 0, 0}, c.off = {0, 1, 1}, fall = p.m_Vo / p.m_L; break;
    case 83: c.on = {1, 0, 0}, c.off = {0, 1 / n, 1 / n}, fall = p.m_Vo / (n * p.m_L); break;
    case 84:
        c.on = {n, 1, 1}, c.off = {0, 1, 1}, fall = p.m_Vo / p.m_L, scale = n;
        magnetizing = p.m_Vin / p.m_Lm;
        break;
    }
    const double Ri = at.Ri > 0 ? at.Ri : 1 / (scale * p.m_IL);
    const double Se = at.Ri > 0 ? at.Se : at.rampShare * Ri * scale * fall;
    c.sense = Ri * scale;
    c.ramp = Se + Ri * magnetizing;
    EXPECT_EQ(p.GetPcmcFlag(Ri, Se), 1);
    if (at.mode == 0) {
        m.steady = SteadyForOutput(c, p.m_Vo, p.m_D);
    } else {
        m.dcm = DcmSteadyForOutput(c, p.m_Vo, p.m_D);
        EXPECT_LT(m.dcm.D + m.dcm.fall, 1) << "the circuit conducts continuously";
    }
    return m;
}

const Point kPoints[] = {
    {80, NAN, NAN, 0, 0.25, 40e3, "buck, the sample's sensing (0.25 V/A) and ramp (40 kV/s)"},
    {80, 9, NAN, 0.1, 0, 0, "buck, D 0.37, a light ramp"},
    {81, NAN, NAN, 0.5, 0, 0, "boost, D 0.75"},
    {82, 24, NAN, 0.5, 0, 0, "buck-boost, D 1/3"},
    {83, NAN, NAN, 0.5, 0, 0, "flyback, D 1/3"},
    {83, 12, NAN, 1.5, 0, 0, "flyback, D 0.45, a ramp steeper than the fall"},
    {84, NAN, NAN, 0.5, 0, 0, "forward, its magnetizing ramp alone steeper than the reflected fall"},
    {84, NAN, 5e-3, 0.5, 0, 0, "forward, a tenth of the magnetizing ramp"},
    {84, NAN, NAN, 0, 0, 0, "forward, no compensating ramp: its magnetizing ramp alone (mc·D′ 1.11)"},
};

// The circuit read on its own: its response at a frequency far below the switching frequency is
// the slope of its steady states, the mean output against the control voltage that holds each
// (the sensed current at the turn-off plus the ramp there).
TEST(PeakCurrentSwitching, CircuitsResponseAtLowFrequencyIsTheSlopeOfItsSteadyStates)
{
    for (const Point& at : kPoints) {
        SCOPED_TRACE(at.what);
        const Case m = Make(at);
        const Circuit& c = m.circuit;
        const auto control = [&](const Steady& st) { return c.sense * st.xOff[0] + c.ramp * st.D / c.fs; };
        const double h = 1e-5;
        const Steady lo = SteadyAt(c, m.steady.D - h), hi = SteadyAt(c, m.steady.D + h);
        const double slope = (hi.mean - lo.mean) / (control(hi) - control(lo));
        const C got = SwitchedControlToOutput(c, m.steady, 2 * kPi * c.fs * 1e-9);
        EXPECT_NEAR(got.real(), slope, 1e-4 * std::abs(slope));
        EXPECT_LE(std::abs(got.imag()), 1e-4 * std::abs(slope));
    }
}

// The plant's control-to-output response from fs/50 to fs/2 against the circuit's: within 1 dB
// and 3° up to fs/3, 10° at fs/2 (where the sampled current loop's double pole sits and the
// circuit's response is its component at fs/2 of e^(jωt), the clock's phase aside).
TEST(PeakCurrentSwitching, ControlToOutputFollowsTheSwitchingCircuit)
{
    for (const Point& at : kPoints) {
        SCOPED_TRACE(at.what);
        const Case m = Make(at);
        const CPlant& p = *m.plant;
        for (double r : {50.0, 20.0, 10.0, 5.0, 3.0, 2.0}) {
            const double w = 2 * kPi * p.m_Fsw / r;
            const C want = SwitchedControlToOutput(m.circuit, m.steady, w);
            const C got = p.Evaluate(0, w);
            const double dB = 20 * std::log10(std::abs(got) / std::abs(want));
            const double deg = std::arg(got / want) * kDeg;
            EXPECT_LE(std::abs(dB), 1.0) << "fs/" << r << ": the circuit " << 20 * std::log10(std::abs(want)) << " dB, "
                                         << std::arg(want) * kDeg << " deg";
            EXPECT_LE(std::abs(deg), r >= 3 ? 3.0 : 10.0) << "fs/" << r << ": the circuit "
                                                          << 20 * std::log10(std::abs(want)) << " dB, "
                                                          << std::arg(want) * kDeg << " deg, the plant "
                                                          << 20 * std::log10(std::abs(got)) << " dB, "
                                                          << std::arg(got) * kDeg << " deg";
        }
    }
}

// Light loads, where the inductor current stops at zero each period: the points of each
// family and lighter ones.
const Point kDcmPoints[] = {
    {.plant = 80, .what = "buck, Po 0.2 W", .Po = 0.2, .mode = 1},
    {.plant = 80, .rampShare = 1.5, .what = "buck, Po 0.05 W, a steep ramp", .Po = 0.05, .mode = 1},
    {.plant = 81, .Vin = 200, .what = "boost, Vin 200 V, Po 100 W", .Po = 100, .mode = 1},
    {.plant = 81, .rampShare = 0.2, .what = "boost, Po 20 W, a light ramp", .Po = 20, .mode = 1},
    {.plant = 82, .what = "buck-boost, Po 2 W", .Po = 2, .mode = 1},
    {.plant = 82, .Vin = 48, .what = "buck-boost, Vin 48 V, Po 0.5 W", .Po = 0.5, .mode = 1},
    {.plant = 83, .what = "flyback, Po 0.5 W", .Po = 0.5, .mode = 1},
    {.plant = 83, .Vin = 12, .what = "flyback, Vin 12 V, Po 0.2 W", .Po = 0.2, .mode = 1},
    {.plant = 84, .what = "forward, Po 100 W", .Po = 100, .mode = 1},
    {.plant = 84, .Lm = 5e-3, .what = "forward, Po 20 W, a tenth of the magnetizing ramp", .Po = 20, .mode = 1},
};

// The circuit in discontinuous conduction read on its own, as above.
TEST(PeakCurrentSwitching, DiscontinuousCircuitsResponseAtLowFrequencyIsTheSlopeOfItsSteadyStates)
{
    for (const Point& at : kDcmPoints) {
        SCOPED_TRACE(at.what);
        const Case m = Make(at);
        const Circuit& c = m.circuit;
        const auto control = [&](const DcmPeriod& st) { return c.sense * st.xOff[0] + c.ramp * st.D / c.fs; };
        const double h = 1e-5 * m.dcm.D;
        const DcmPeriod lo = DcmSteadyAt(c, m.dcm.D - h, m.dcm.x0[1]), hi = DcmSteadyAt(c, m.dcm.D + h, m.dcm.x0[1]);
        const double slope = (hi.mean - lo.mean) / (control(hi) - control(lo));
        const C got = SwitchedDcmControlToOutput(c, m.dcm, 2 * kPi * c.fs * 1e-11);
        EXPECT_NEAR(got.real(), slope, 1e-4 * std::abs(slope));
        EXPECT_LE(std::abs(got.imag()), 1e-4 * std::abs(slope));
    }
}

// The plant's control-to-output response in discontinuous conduction from fs/100000 to fs/2.5
// against the circuit's: within 1 dB, and 3° up to fs/10, 6° at fs/5, 10° at fs/3 and fs/2.5. A
// single averaged pole lags the circuit by 8° or more at fs/10 and by 30° or more at fs/2.5; the
// buck-derived stages also lose the output voltage's hold on their rise below the load's pole (2
// to 7 dB at fs/100000).
TEST(PeakCurrentSwitching, DiscontinuousControlToOutputFollowsTheSwitchingCircuit)
{
    for (const Point& at : kDcmPoints) {
        SCOPED_TRACE(at.what);
        const Case m = Make(at);
        const CPlant& p = *m.plant;
        for (const auto& [r, limit] : {std::pair{100000.0, 3.0}, {10000.0, 3.0}, {1000.0, 3.0}, {50.0, 3.0}, {20.0, 3.0}, {10.0, 3.0}, {5.0, 6.0}, {3.0, 10.0}, {2.5, 10.0}}) {
            const double w = 2 * kPi * p.m_Fsw / r;
            const C want = SwitchedDcmControlToOutput(m.circuit, m.dcm, w);
            const C got = p.Evaluate(0, w);
            const double dB = 20 * std::log10(std::abs(got) / std::abs(want));
            const double deg = std::arg(got / want) * kDeg;
            const auto said = [&] {
                std::ostringstream o;
                o << "fs/" << r << ": the circuit " << 20 * std::log10(std::abs(want)) << " dB, " << std::arg(want) * kDeg
                  << " deg, the plant " << 20 * std::log10(std::abs(got)) << " dB, " << std::arg(got) * kDeg << " deg";
                return o.str();
            };
            EXPECT_LE(std::abs(dB), 1.0) << said();
            EXPECT_LE(std::abs(deg), limit) << said();
        }
    }
}

} // namespace
