#pragma once
// The single-phase converters' loops written from their circuits, apart from the program's
// transfer functions, for the tests that hold the program's designs against them.
//
// The power stage is the averaged state-space model of its switched circuit in continuous
// conduction: inductor (or magnetizing) current and capacitor voltage, the capacitor's series
// resistance, the inductor's resistance and the load's incremental conductance, one set of
// equations for the switch's on-interval and one for the diode's, weighted by the duty cycle and
// linearised about the operating point (D, IL, Vo) the plant reports. Sensors are gains with a
// first-order pole where they have a bandwidth; the modulator is 1/(Vp − Vv) of its carrier. The
// compensators are their op-amp networks, built from the resistors and capacitors a design sized:
// the input network and the feedback network each with its capacitor voltages as states, the
// op-amp ideal (its inverting input a virtual ground, or the reference of an inner loop's command).
//
// Peak current mode closes the current loop inside the modulator: the sampled-data model of
// current-programmed control, in which the comparator holds the sensed current at
// Ri·iL = He·(vc − kv·vo), He = 1/(1 + s/(ωn·Qp) + s²/ωn²) the sampled current loop's double pole at
// half the switching frequency (ωn = π·fs, Qp = 1/(π·(mc·D′ − ½))), and kv the output's feedback
// that keeps the peak where the averaged law puts it at DC: the turn-off sets the peak of the
// sensed current to the control voltage less the compensating ramp, the average current lying
// below the peak by the ripple's part that the on- and off-slopes set (their dependence on the
// output voltage), and the ramp's height at the turn-off moving with the steady duty cycle.
//
// Digital loops are sampled exactly: the stage and its sensor between events are the continuous
// state equations stepped by their matrix exponential; a sample reads the sensed value, the
// compensator's difference equation gives its output tsync later, each modulation period loads the
// last output ready by its first moved edge, and a duty cycle δ moves each edge by δ·share·Te, an
// impulse of that area into the averaged stage. Over the common period of the sampling and the
// modulation this is a linear map; its eigenvalues say whether the loop is stable, and broken at
// the duty cycle it gives the loop gain.
//
// The closed loops' poles are the eigenvalues of their state matrices; the loop gains for the
// margins are the same blocks' responses multiplied at each frequency.
#include "tests/helpers/IndependentMargins.h"
#include "tests/helpers/StateSpace.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

namespace dv::testing::circuit {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = 180 / std::numbers::pi;

// ---- Power stages ------------------------------------------------------------------------------

enum class Topology { kBuck, kBoost, kBuckBoost, kFlyback, kForward };

// What the stage is made of and where it works. n is the transformer's turns ratio, secondary to
// primary (the forward's secondary sees n·Vin; the flyback's magnetizing current, on the primary,
// leaves through the secondary as iL/n). The load is its incremental conductance: 1/R for a
// resistor, −1/R for a load that draws constant power.
struct StageValues {
    Topology topology = Topology::kBuck;
    double Vin = 0, Vo = 0, D = 0, IL = 0;
    double L = 0, RL = 0, C = 0, Rc = 0, n = 1;
    double loadConductance = 0;
};

// A quantity of the stage as a function of its states and the duty cycle: y = c·x + e·d.
struct Output {
    Vec c = Vec(2, 0.0);
    double e = 0;
};

// The averaged stage: x' = A·x + b·d, x = (iL, vC).
struct Stage {
    Mat A = Zeros(2, 2);
    Vec b = Vec(2, 0.0);
    Output vo, iL, iD; // output voltage, inductor current, current of the output diode
    Complex At(const Output& y, Complex s) const { return Transfer(A, b, y.c, y.e, s); }
};

// One interval of the switching period: the inductor sees a·Vin − RL·iL − β·vo, and the output
// network receives γ·iL.
struct Interval {
    double a, beta, gamma;
};

inline Stage AveragedStage(const StageValues& v)
{
    Interval on{}, off{};
    switch (v.topology) {
    case Topology::kBuck: on = {1, 1, 1}, off = {0, 1, 1}; break;
    case Topology::kBoost: on = {1, 0, 0}, off = {1, 1, 1}; break;
    case Topology::kBuckBoost: on = {1, 0, 0}, off = {0, 1, 1}; break;
    case Topology::kFlyback: on = {1, 0, 0}, off = {0, 1 / v.n, 1 / v.n}; break;
    case Topology::kForward: on = {v.n, 1, 1}, off = {0, 1, 1}; break;
    }
    // The output node: vo = vC + Rc·iC and iC = γ·iL − g·vo, so vo = k·(vC + Rc·γ·iL) with
    // k = 1/(1 + Rc·g), and C·vC' = k·γ·iL − g·k·vC.
    const double g = v.loadConductance, k = 1 / (1 + v.Rc * g);
    const auto matrix = [&](const Interval& i) {
        return Mat{{-(v.RL + i.beta * k * v.Rc * i.gamma) / v.L, -i.beta * k / v.L},
                   {k * i.gamma / v.C, -g * k / v.C}};
    };
    const Mat A1 = matrix(on), A2 = matrix(off);
    const double D = v.D, Dp = 1 - v.D;
    const Vec X{v.IL, v.Vo};
    Stage s;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) s.A[i][j] = D * A1[i][j] + Dp * A2[i][j];
        s.b[i] = (A1[i][0] - A2[i][0]) * X[0] + (A1[i][1] - A2[i][1]) * X[1];
    }
    s.b[0] += (on.a - off.a) * v.Vin / v.L;
    const double gamma = D * on.gamma + Dp * off.gamma;
    s.vo.c = {k * v.Rc * gamma, k};
    s.vo.e = k * v.Rc * (on.gamma - off.gamma) * v.IL;
    s.iL.c = {1, 0};
    // The output diode carries what the output network receives while the switch is off.
    s.iD.c = {Dp * off.gamma, 0};
    s.iD.e = -off.gamma * v.IL;
    return s;
}

// ---- Sensors and modulator ---------------------------------------------------------------------

// K(s) = k/(1 + s·tau).
struct Sensor {
    double k = 1, tau = 0;
    Complex At(Complex s) const { return k / (1.0 + s * tau); }
};

inline double CarrierGain(double Vp, double Vv) { return 1 / (Vp - Vv); }

// ---- Compensator networks ----------------------------------------------------------------------

// The components a design sized (for the PI given by its parameters, R2 holds Kp and C2 holds Ti).
struct Components {
    double R1 = 0, R2 = 0, R11 = 0, C1 = 0, C2 = 0, C3 = 0;
};

enum class Network { kType3, kType2, kPiAnalog, kSinglePole, kPiParameters };

// A compensator's state equations, x' = A·x + b·w, its answer r = c·x + d·w to the voltage w its
// input sees (the sensed value less the reference at the op-amp's other input). The loop takes
// −r: an op-amp network drives its output to ref − r, a PI given by its parameters acts on the
// error alone (its output is −r).
struct Compensator {
    Mat A;
    Vec b, c;
    double d = 0;
    bool opAmp = true; // the reference at the non-inverting input reaches the output as (1 + R)
    Complex At(Complex s) const { return A.empty() ? Complex(d) : Transfer(A, b, c, d, s); }
};

inline Compensator NetworkOf(Network kind, const Components& p)
{
    Compensator k;
    switch (kind) {
    case Network::kType3: {
        // Input: R11 beside R1 in series with C1 (state v1); feedback: R2 in series with C2 (v2),
        // both beside C3 (v3), whose voltage the output stands at. i = w/R11 + (w − v1)/R1.
        const double g11 = 1 / p.R11, g1 = 1 / p.R1, g2 = 1 / p.R2;
        k.A = {{-g1 / p.C1, 0, 0}, {0, -g2 / p.C2, g2 / p.C2}, {-g1 / p.C3, g2 / p.C3, -g2 / p.C3}};
        k.b = {g1 / p.C1, 0, (g11 + g1) / p.C3};
        k.c = {0, 0, 1};
        break;
    }
    case Network::kType2: {
        const double g11 = 1 / p.R11, g2 = 1 / p.R2;
        k.A = {{-g2 / p.C2, g2 / p.C2}, {g2 / p.C3, -g2 / p.C3}};
        k.b = {0, g11 / p.C3};
        k.c = {0, 1};
        break;
    }
    case Network::kPiAnalog:
        // R2 in series with C2: r = R2·i + v2, C2·v2' = i, i = w/R11.
        k.A = {{0}};
        k.b = {1 / (p.R11 * p.C2)};
        k.c = {1};
        k.d = p.R2 / p.R11;
        break;
    case Network::kSinglePole:
        // R2 beside C3: C3·v3' = i − v3/R2.
        k.A = {{-1 / (p.R2 * p.C3)}};
        k.b = {1 / (p.R11 * p.C3)};
        k.c = {1};
        break;
    case Network::kPiParameters:
        // Kp·(1 + 1/(s·Ti)): the integral of w as the state.
        k.A = {{0}};
        k.b = {1};
        k.c = {p.R2 / p.C2};
        k.d = p.R2;
        k.opAmp = false;
        break;
    }
    return k;
}

// The components that put a network's zeros, poles and integrator where asked (Hz), with the
// input resistor R11: Type 3 zeros fz1, fz2 and poles fp1, fp2, Type 2 its zero fz1 and pole fp1,
// the integrator's frequency fi where the network's integrating part has unit gain.
inline Components ComponentsFromFrequencies(Network kind, double R11, double fz1, double fz2, double fp1, double fp2,
                                            double fi)
{
    Components p;
    p.R11 = R11;
    const double w = 2 * kPi;
    const double Ct = 1 / (w * R11 * fi); // C2 + C3
    switch (kind) {
    case Network::kType3:
        p.R1 = R11 * fz1 / (fp1 - fz1);
        p.C1 = 1 / (w * p.R1 * fp1);
        [[fallthrough]];
    case Network::kType2: {
        const double zero = kind == Network::kType3 ? fz2 : fz1, pole = kind == Network::kType3 ? fp2 : fp1;
        p.C3 = Ct * zero / pole;
        p.C2 = Ct - p.C3;
        p.R2 = 1 / (w * zero * p.C2);
        break;
    }
    default: break;
    }
    return p;
}

// ---- The loop's margins, apart from any design sweep -------------------------------------------

// Every 0 dB crossing with its phase margin and every passage of the negative real axis with its
// gain margin (dB), found on a logarithmic grid made denser wherever the loop turns by more than
// 10° between neighbours, each located by bisection on the loop itself. The phase is followed from
// the lowest frequency (its angle there in (−180°, 180°]) point to point, so that a crossing's
// margin, 180° plus that phase, tells a loop that lags past −180° (a negative margin) from one that
// leads (a margin above 180°).
struct Margins {
    struct Crossing {
        double f, margin;
        // The loop grazes 0 dB (or −180°) there, turning by less than 3 dB (3°) a decade: the
        // slightest change of the loop moves the crossing far or takes it away.
        bool grazing = false;
    };
    std::vector<Crossing> crossings, passages;
    // The crossing of least margin, as the program shows it; none without a crossing.
    std::optional<Crossing> Least() const
    {
        std::optional<Crossing> best;
        for (const Crossing& c : crossings)
            if (!best || c.margin < best->margin) best = c;
        return best;
    }
    // The passage nearest 0 dB: the least change of gain, up or down, that puts the loop on −1.
    std::optional<Crossing> NearestPassage() const
    {
        std::optional<Crossing> best;
        for (const Crossing& c : passages)
            if (!best || std::abs(c.margin) < std::abs(best->margin)) best = c;
        return best;
    }
};

inline Margins FindMargins(const std::function<Complex(double)>& T, double fmin, double fmax, int perDecade = 48,
                           bool mirrorAtTop = false)
{
    struct Sample {
        double f;
        Complex t;
    };
    const auto turn = [](Complex a, Complex b) { return std::arg(b * std::conj(a)) * kDeg; };
    const auto bisect = [&](double a, double b, const std::function<double(double)>& g) {
        const bool below = g(a) < 0;
        for (int k = 0; k < 48; ++k) {
            const double m = std::sqrt(a * b);
            ((g(m) < 0) == below ? a : b) = m;
        }
        return std::sqrt(a * b);
    };
    const int points = std::max(2, static_cast<int>(std::ceil(perDecade * std::log10(fmax / fmin)))) + 1;
    // A crossing's slope, read a percent either side of it (in decades).
    constexpr double kNear = 1.01;
    const double kSpan = 2 * std::log10(kNear);
    std::vector<Sample> samples;
    samples.reserve(static_cast<size_t>(points) * 2);
    const std::function<void(const Sample&, const Sample&, int)> fill = [&](const Sample& a, const Sample& b, int depth) {
        if (depth < 16 && std::abs(turn(a.t, b.t)) > 10) {
            const double m = std::sqrt(a.f * b.f);
            const Sample mid{m, T(m)};
            fill(a, mid, depth + 1);
            samples.push_back(mid);
            fill(mid, b, depth + 1);
        }
    };
    for (int i = 0; i < points; ++i) {
        const double f = fmin * std::pow(fmax / fmin, static_cast<double>(i) / (points - 1));
        const Sample next{f, T(f)};
        if (!samples.empty()) {
            const Sample last = samples.back();
            fill(last, next, 0);
        }
        samples.push_back(next);
    }
    Margins m;
    double phase = samples.empty() ? 0 : std::arg(samples[0].t) * kDeg;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const Sample &a = samples[i], &b = samples[i + 1];
        const double step = turn(a.t, b.t);
        if (std::abs(step) <= 150) { // else across a pole on the axis
            if ((std::abs(a.t) < 1) != (std::abs(b.t) < 1)) {
                const double x = bisect(a.f, b.f, [&](double y) { return std::abs(T(y)) - 1; });
                const double slope = 20 * std::log10(std::abs(T(x * kNear)) / std::abs(T(x / kNear))) / kSpan;
                m.crossings.push_back({x, 180 + phase + turn(a.t, T(x)), std::abs(slope) < 3});
            }
            if ((a.t.imag() < 0) != (b.t.imag() < 0) && (a.t.real() < 0 || b.t.real() < 0)) {
                const double x = bisect(a.f, b.f, [&](double y) { return T(y).imag(); });
                const Complex at = T(x);
                const double slope = turn(T(x / kNear), T(x * kNear)) / kSpan;
                if (at.real() < 0) m.passages.push_back({x, -20 * std::log10(std::abs(at)), std::abs(slope) < 3});
            }
        }
        phase += step;
    }
    // A sampled loop is real at the top of its range, where it meets its mirror image.
    if (mirrorAtTop) {
        const Complex top = T(fmax);
        const bool found = !m.passages.empty() && m.passages.back().f > fmax * (1 - 1e-6);
        if (!found && top.real() < 0 && std::abs(top.imag()) < 1e-6 * std::abs(top))
            m.passages.push_back({fmax, -20 * std::log10(std::abs(top))});
    }
    return m;
}

// Every pole in the left half-plane; poles slower than `ignoreBelow` (rad/s) left to a loop
// around this one.
inline bool StablePoles(const Mat& A, double ignoreBelow = 0)
{
    for (const Complex& p : Eigenvalues(A))
        if (!(p.real() < 0) && std::abs(p) >= ignoreBelow) return false;
    return true;
}

inline double SpectralRadius(const Mat& M)
{
    double r = 0;
    for (const Complex& p : Eigenvalues(M)) r = std::max(r, std::abs(p));
    return r;
}

// ---- Block diagrams ----------------------------------------------------------------------------

// Linear blocks joined by wires: each block x' = A·x + B·u, y = C·x + D·u; each input of a block
// is a weighted sum of the blocks' outputs. The closed loop's state matrix eliminates the wires
// (and any algebraic loop through the blocks' direct terms).
class Diagram {
public:
    struct Block {
        Mat A, B, C, D; // states × inputs, outputs × states, outputs × inputs
    };
    int Add(const Block& b)
    {
        blocks_.push_back(b);
        return static_cast<int>(blocks_.size()) - 1;
    }
    // A gain: one input, one output.
    int AddGain(double g) { return Add({{}, {}, {}, {{g}}}); }
    // Input `in` of block `to` takes `weight` times output `out` of block `from`.
    void Wire(int to, int in, int from, int out, double weight) { wires_.push_back({to, in, from, out, weight}); }

    Mat ClosedLoop() const
    {
        Layout l = layout();
        const size_t n = l.states, ni = l.inputs, no = l.outputs;
        Mat A = Zeros(n, n), B = Zeros(n, ni), C = Zeros(no, n), D = Zeros(no, ni), H = Zeros(ni, no);
        for (size_t k = 0; k < blocks_.size(); ++k) {
            const Block& b = blocks_[k];
            const size_t xs = l.state[k], is = l.input[k], os = l.output[k];
            for (size_t i = 0; i < b.A.size(); ++i)
                for (size_t j = 0; j < b.A[i].size(); ++j) A[xs + i][xs + j] = b.A[i][j];
            for (size_t i = 0; i < b.B.size(); ++i)
                for (size_t j = 0; j < b.B[i].size(); ++j) B[xs + i][is + j] = b.B[i][j];
            for (size_t i = 0; i < b.C.size(); ++i)
                for (size_t j = 0; j < b.C[i].size(); ++j) C[os + i][xs + j] = b.C[i][j];
            for (size_t i = 0; i < b.D.size(); ++i)
                for (size_t j = 0; j < b.D[i].size(); ++j) D[os + i][is + j] = b.D[i][j];
        }
        for (const WireTo& w : wires_) H[l.input[w.to] + w.in][l.output[w.from] + w.out] += w.weight;
        // u = H·(C·x + D·u): (I − H·D)·u = H·C·x.
        Mat M = Times(H, D);
        for (size_t i = 0; i < ni; ++i)
            for (size_t j = 0; j < ni; ++j) M[i][j] = (i == j ? 1.0 : 0.0) - M[i][j];
        const Mat HC = Times(H, C);
        const Mat U = Solve(M, HC); // u = U·x
        const Mat BU = Times(B, U);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) A[i][j] += BU[i][j];
        return A;
    }

private:
    struct WireTo {
        int to, in, from, out;
        double weight;
    };
    struct Layout {
        std::vector<size_t> state, input, output;
        size_t states = 0, inputs = 0, outputs = 0;
    };
    Layout layout() const
    {
        Layout l;
        for (const Block& b : blocks_) {
            l.state.push_back(l.states);
            l.input.push_back(l.inputs);
            l.output.push_back(l.outputs);
            l.states += b.A.size();
            l.inputs += b.D.empty() ? 0 : b.D[0].size();
            l.outputs += b.D.size();
        }
        return l;
    }
    std::vector<Block> blocks_;
    std::vector<WireTo> wires_;
};

// A stage as a block: input the duty cycle (and, for a second input, the input voltage is not
// needed), outputs vo, iL, iD.
inline Diagram::Block StageBlock(const Stage& s)
{
    return {s.A, {{s.b[0]}, {s.b[1]}}, {s.vo.c, s.iL.c, s.iD.c}, {{s.vo.e}, {s.iL.e}, {s.iD.e}}};
}
enum StageOutput { kVo = 0, kIL = 1, kID = 2 };

inline Diagram::Block SensorBlock(const Sensor& k)
{
    if (k.tau == 0) return {{}, {}, {}, {{k.k}}};
    return {{{-1 / k.tau}}, {{k.k / k.tau}}, {{1}}, {{0}}};
}

// A compensator as a block of two inputs, the sensed value (0) and the reference at its op-amp's
// other input (1), and one output, the control voltage: ref − r(sensed − ref) for an op-amp
// network, r(ref − sensed) for a PI given by its parameters.
inline Diagram::Block CompensatorBlock(const Compensator& k)
{
    Diagram::Block b;
    const size_t n = k.A.size();
    b.A = k.A;
    b.B = Zeros(n, 2);
    for (size_t i = 0; i < n; ++i) b.B[i][0] = k.b[i], b.B[i][1] = -k.b[i];
    b.C = {Vec(n)};
    for (size_t i = 0; i < n; ++i) b.C[0][i] = -k.c[i];
    b.D = {{-k.d, k.d + (k.opAmp ? 1.0 : 0.0)}};
    return b;
}

// ---- Transfer functions --------------------------------------------------------------------------

// The stage's characteristic polynomial det(s·I − A), and the numerator of an output's response to
// the duty cycle over it: c·adj(s·I − A)·b + e·det(s·I − A).
inline RealPolynomial StagePoles(const Stage& s)
{
    const Mat& A = s.A;
    return {A[0][0] * A[1][1] - A[0][1] * A[1][0], -(A[0][0] + A[1][1]), 1};
}
inline RealPolynomial StageNumerator(const Stage& s, const Output& y)
{
    const Mat& A = s.A;
    const Vec &b = s.b, &c = y.c;
    const RealPolynomial adj{c[0] * (A[0][1] * b[1] - A[1][1] * b[0]) + c[1] * (A[1][0] * b[0] - A[0][0] * b[1]),
                             c[0] * b[0] + c[1] * b[1]};
    return PlusTimes(adj, y.e, StagePoles(s));
}

// A proper transfer function num/den (den of higher degree) as a block in controllable canonical
// form: one input, one output. The form is taken in σ = s/w0, w0 the geometric mean of the
// denominator's roots, so that its coefficients stay of one order whatever the time scale.
inline Diagram::Block TransferBlock(RealPolynomial num, RealPolynomial den)
{
    while (den.size() > 1 && den.back() == 0) den.pop_back();
    const size_t n = den.size() - 1;
    const double w0 = std::pow(std::abs(den[0] / den[n]), 1.0 / static_cast<double>(n));
    num.resize(n, 0.0);
    for (size_t j = 0; j <= n; ++j) {
        const double scale = std::pow(w0, static_cast<double>(j));
        den[j] *= scale;
        if (j < n) num[j] *= scale;
    }
    const double lead = den[n];
    Diagram::Block b;
    b.A = Zeros(n, n);
    for (size_t i = 0; i + 1 < n; ++i) b.A[i][i + 1] = w0;
    for (size_t j = 0; j < n; ++j) b.A[n - 1][j] = -w0 * den[j] / lead;
    b.B = Zeros(n, 1);
    b.B[n - 1][0] = w0;
    b.C = {Vec(n)};
    for (size_t j = 0; j < n; ++j) b.C[0][j] = num[j] / lead;
    b.D = {{0}};
    return b;
}

// A first-order lag 1/(1 + s/wp).
inline Diagram::Block LagBlock(double wp) { return {{{-wp}}, {{wp}}, {{1}}, {{0}}}; }

} // namespace dv::testing::circuit
