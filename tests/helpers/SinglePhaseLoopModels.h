#pragma once
// The loops of the single-phase designs built from the circuit models of
// SinglePhaseCircuitModels.h: a single loop around a stage (the voltage or a sensed current), peak
// current mode, the inner and the outer loop of a double loop, the PFC's current loop at a line
// angle and its voltage loop over the line's cycle, and a digital single loop sampled exactly. Each
// gives the loop without the compensator under design (at the frequency where the design puts its
// crossing) and, for any compensator of its network, the loop gain and the closed loop's state
// matrix; the compensators of a kind that meet a point exactly are built here too, to say whether
// a point is within the kind's reach.
#include "tests/helpers/SampledBuckModel.h"
#include "tests/helpers/SinglePhaseCircuitModels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dv::testing::circuit {

// ---- Analog loops -------------------------------------------------------------------------------

// A loop whose compensator is the one under design: A(s), the loop broken at the compensator's
// input with the compensator taken out (so that T = R·A), and the closed loop's state matrix for
// any compensator.
class AnalogLoop {
public:
    virtual ~AnalogLoop() = default;
    virtual Complex WithoutCompensator(Complex s) const = 0;
    virtual Mat ClosedLoop(const Compensator& k) const = 0;
    Complex LoopGain(const Compensator& k, double f) const
    {
        const Complex s(0, 2 * kPi * f);
        return k.At(s) * WithoutCompensator(s);
    }
};

// One loop around the stage: the sensed quantity (vo, iL or iD) through the sensor to the
// compensator, whose control voltage reaches the duty cycle through the modulator's gain.
class SingleLoop : public AnalogLoop {
public:
    SingleLoop(const Stage& stage, StageOutput sensed, const Sensor& sensor, double Fm)
        : stage_(stage), sensed_(sensed), sensor_(sensor), Fm_(Fm)
    {
    }
    Complex WithoutCompensator(Complex s) const override
    {
        const Output& y = sensed_ == kVo ? stage_.vo : sensed_ == kIL ? stage_.iL : stage_.iD;
        return sensor_.At(s) * Fm_ * stage_.At(y, s);
    }
    Mat ClosedLoop(const Compensator& k) const override
    {
        Diagram d;
        const int st = d.Add(StageBlock(stage_)), se = d.Add(SensorBlock(sensor_)), co = d.Add(CompensatorBlock(k)),
                  fm = d.AddGain(Fm_);
        d.Wire(se, 0, st, sensed_, 1);
        d.Wire(co, 0, se, 0, 1);
        d.Wire(fm, 0, co, 0, 1);
        d.Wire(st, 0, fm, 0, 1);
        return d.ClosedLoop();
    }

private:
    Stage stage_;
    StageOutput sensed_;
    Sensor sensor_;
    double Fm_;
};

// The current loop of peak current mode, closed in the modulator: the sampled current loop holds
// the sensed current at Ri·iL = He·(vc − kv·vo), He = 1/(1 + s·wp/wn² + s²/wn²) its double pole at
// wn = π·fs, its damping wp = wn/Qp; the voltage loop's compensator reaches vc through the gain Gp.
// Fm and kf are the averaged modulator's gain and output feedback that kv starts from.
struct PeakCurrentModulator {
    double Fm = 0, Ri = 0, kf = 0, kv = 0, wn = 0, wp = 0, Gp = 1;
};

// The modulator of a stage whose sensed inductor current rises by m1 and falls by m2 (A/s, as
// functions of the input and output voltages), sensed with Ri (V/A), under a compensating ramp of
// Se (V/s) at the comparator, switching at fs. Its turn-off sets the sensed peak to vc − Se·d·Ts;
// over the period the inductor current averages ip − (m1·d² + m2·d′²)·Ts/2 below the peak, so that
// Ri·⟨iL⟩ = vc − Se·Ts·d − Ri·(m1·d² + m2·d′²)·Ts/2. At the operating point m1·D = m2·D′: the duty
// cycle's own terms cancel and the slopes' dependence on vo is the feedback kf =
// Ri·(D²·∂m1/∂vo + D′²·∂m2/∂vo)·Ts/2. The sampled loop holds the current without the duty cycle's
// term: at DC the ramp's Se·Ts·d is the steady duty cycle's change with vo, dDdvo (V⁻¹), so
// kv = kf + Se·Ts·dDdvo. A current ramp of the primary's magnetizing current (Sm, V/s at the
// comparator) adds to the compensating ramp.
inline PeakCurrentModulator PeakCurrentOf(double D, double fs, double Ri, double Se, double m1, double m2,
                                          double dm1dvo, double dm2dvo, double dDdvo, double Gp, double Sm = 0)
{
    PeakCurrentModulator p;
    const double Ts = 1 / fs, Dp = 1 - D, ramp = Se + Sm;
    p.Fm = 1 / (ramp * Ts);
    p.Ri = Ri;
    p.kf = Ri * (D * D * dm1dvo + Dp * Dp * dm2dvo) * Ts / 2;
    p.kv = p.kf + ramp * Ts * dDdvo;
    // mc = 1 + Se/Sn with Sn = Ri·m1 the sensed on-slope; the sensed current's own volt-seconds,
    // m1·D = m2·D′, give D′ = m1/(m1 + m2).
    const double mc = 1 + ramp / (Ri * m1);
    const double Qp = 1 / (kPi * (mc * m1 / (m1 + m2) - 0.5));
    p.wn = kPi * fs;
    p.wp = p.wn / Qp;
    p.Gp = Gp;
    return p;
}
// The sensed current's slopes of a stage in continuous conduction, in amperes per second of the
// stage's inductor current (the flyback's magnetizing current on the primary), and how they change
// with vo; `scale` is the sensed current per inductor current (the forward's reflection to the
// primary), `magnetizing` the forward's magnetizing ramp in amperes per second of sensed current,
// a ramp of its own beside the compensating one (Lm its magnetizing inductance).
struct SensedSlopes {
    double m1 = 0, m2 = 0, dm1 = 0, dm2 = 0;
    double scale = 1;
    double magnetizing = 0;
};

inline SensedSlopes SensedSlopesOf(const StageValues& v, double Lm = 0)
{
    const double L = v.L, Vin = v.Vin, Vo = v.Vo, n = v.n;
    switch (v.topology) {
    case Topology::kBuck: return {(Vin - Vo) / L, Vo / L, -1 / L, 1 / L};
    case Topology::kBoost: return {Vin / L, (Vo - Vin) / L, 0, 1 / L};
    case Topology::kBuckBoost: return {Vin / L, Vo / L, 0, 1 / L};
    case Topology::kFlyback: return {Vin / L, Vo / (n * L), 0, 1 / (n * L)};
    case Topology::kForward: return {(n * Vin - Vo) / L, Vo / L, -1 / L, 1 / L, n, Lm > 0 ? Vin / Lm : 0};
    }
    return {};
}

// The modulator of a stage sensed with Ri (V per ampere of sensed current) under a compensating
// ramp Se (V/s) at the comparator.
inline PeakCurrentModulator PeakCurrentOf(const StageValues& v, double fs, double Ri, double Se, double Gp,
                                          double Lm = 0)
{
    const SensedSlopes s = SensedSlopesOf(v, Lm);
    // The steady duty cycle's change with vo: the averaged stage's own d-to-vo gain at DC.
    const Stage stage = AveragedStage(v);
    const double dDdvo = 1 / stage.At(stage.vo, 0.0).real();
    return PeakCurrentOf(v.D, fs, Ri * s.scale, Se, s.m1, s.m2, s.dm1, s.dm2, dDdvo, Gp, Ri * s.magnetizing);
}

class PeakCurrentLoop : public AnalogLoop {
public:
    PeakCurrentLoop(const Stage& stage, const Sensor& sensor, const PeakCurrentModulator& m)
        : stage_(stage), sensor_(sensor), m_(m)
    {
    }
    // The control voltage's way to the output: He·Gvd/(Ri·GiLd + He·kv·Gvd).
    Complex ControlToOutput(Complex s) const
    {
        const Complex He = 1.0 / (1.0 + s * m_.wp / (m_.wn * m_.wn) + s * s / (m_.wn * m_.wn));
        const Complex Gvd = stage_.At(stage_.vo, s), Gid = stage_.At(stage_.iL, s);
        return He * Gvd / (m_.Ri * Gid + He * m_.kv * Gvd);
    }
    Complex WithoutCompensator(Complex s) const override { return sensor_.At(s) * m_.Gp * ControlToOutput(s); }
    // The stage with its current held is the rational function nv/(Ri·ni/He + kv·nv), nv and ni the
    // numerators of Gvd and GiLd over the stage's poles, 1/He a polynomial: one block of it.
    Mat ClosedLoop(const Compensator& k) const override
    {
        const RealPolynomial nv = StageNumerator(stage_, stage_.vo), ni = StageNumerator(stage_, stage_.iL);
        const RealPolynomial invHe{1, m_.wp / (m_.wn * m_.wn), 1 / (m_.wn * m_.wn)};
        const RealPolynomial den = PlusTimes(Times({m_.Ri}, Times(ni, invHe)), m_.kv, nv);
        Diagram d;
        const int g = d.Add(TransferBlock(nv, den)), se = d.Add(SensorBlock(sensor_)), co = d.Add(CompensatorBlock(k));
        d.Wire(se, 0, g, 0, 1);
        d.Wire(co, 0, se, 0, 1);
        d.Wire(g, 0, co, 0, m_.Gp);
        return d.ClosedLoop();
    }

private:
    Stage stage_;
    Sensor sensor_;
    PeakCurrentModulator m_;
};

// Peak current mode in discontinuous conduction. The inductor current starts every period from
// zero, so the current loop keeps no state of its own: the stage is the output network (C with Rc,
// beside the load) fed by the current the period hands the output, a function io(vc, vo) read off
// the period's waveform: the on-time ends where the sensed current plus the ramps reach vc, the
// current rises by m1 and falls by m2 to zero, and the output takes the share γon of it while the
// switch conducts and γoff after. A later turn-off raises the current over the whole fall and,
// where γon differs from γoff, moves the peak from one share to the other: per unit of delay the
// output gets (γon − γoff)·ip at the turn-off and γoff·(m1 + m2) over the fall t2 after it, whose
// transform, relative to its DC value, shapes the control's way. The closed loop's state matrix
// takes it as the lag 1/(1 + s·τ), τ the pulse's mean delay.
class PeakCurrentDcmLoop : public AnalogLoop {
public:
    PeakCurrentDcmLoop(const StageValues& v, double fs, const Sensor& sensor, double Ri, double Se, double Gp,
                       double Lm = 0)
        : sensor_(sensor), Gp_(Gp)
    {
        double gOn = 1, gOff = 1;
        switch (v.topology) {
        case Topology::kBuck: case Topology::kForward: break;
        case Topology::kBoost: case Topology::kBuckBoost: gOn = 0; break;
        case Topology::kFlyback: gOn = 0, gOff = 1 / v.n; break;
        }
        // The period at a control voltage vc and an output voltage vo: its on-time, its peak, its
        // fall, and the current the output receives on average.
        struct Period {
            double ton, ip, t2, io;
        };
        const auto period = [&](double vc, double vo) {
            StageValues at = v;
            at.Vo = vo;
            const SensedSlopes sl = SensedSlopesOf(at, Lm);
            Period p;
            p.ton = vc / (Ri * sl.scale * sl.m1 + Se + Ri * sl.magnetizing);
            p.ip = sl.m1 * p.ton;
            p.t2 = p.ip / sl.m2;
            p.io = fs * p.ip * (gOn * p.ton + gOff * p.t2) / 2;
            return p;
        };
        // io grows with vc², and at the operating point feeds the load Vo·G.
        const double vc = std::sqrt(v.Vo * v.loadConductance / period(1, v.Vo).io);
        const Period op = period(vc, v.Vo);
        gc_ = 2 * op.io / vc;
        const double h = 1e-6 * v.Vo;
        go_ = -(period(vc, v.Vo + h).io - period(vc, v.Vo - h).io) / (2 * h);
        const SensedSlopes sl = SensedSlopesOf(v, Lm);
        atTurnOff_ = (gOn - gOff) * op.ip;
        overFall_ = gOff * (sl.m1 + sl.m2);
        t2_ = op.t2;
        const double charge = atTurnOff_ + overFall_ * t2_;
        tau_ = overFall_ * t2_ * t2_ / 2 / charge;
        const double R = 1 / v.loadConductance;
        nZ_ = {R, R * v.Rc * v.C};
        dZ_ = {1, (R + v.Rc) * v.C};
    }
    Complex ControlToOutput(Complex s) const
    {
        const Complex nZ = nZ_[0] + s * nZ_[1], dZ = dZ_[0] + s * dZ_[1];
        return gc_ * nZ / (dZ + go_ * nZ) * Pulse(s);
    }
    // The pulse's transform over its DC value.
    Complex Pulse(Complex s) const
    {
        const Complex fall = std::abs(s * t2_) < 1e-6 ? Complex(t2_) : (1.0 - std::exp(-s * t2_)) / s;
        return (atTurnOff_ + overFall_ * fall) / (atTurnOff_ + overFall_ * t2_);
    }
    Complex WithoutCompensator(Complex s) const override { return sensor_.At(s) * Gp_ * ControlToOutput(s); }
    Mat ClosedLoop(const Compensator& k) const override
    {
        const RealPolynomial num = Times({gc_}, nZ_), den = Times(PlusTimes(dZ_, go_, nZ_), {1, tau_});
        Diagram d;
        const int g = d.Add(TransferBlock(num, den)), se = d.Add(SensorBlock(sensor_)), co = d.Add(CompensatorBlock(k));
        d.Wire(se, 0, g, 0, 1);
        d.Wire(co, 0, se, 0, 1);
        d.Wire(g, 0, co, 0, Gp_);
        return d.ClosedLoop();
    }

private:
    Sensor sensor_;
    double Gp_ = 1, gc_ = 0, go_ = 0, tau_ = 0, atTurnOff_ = 0, overFall_ = 0, t2_ = 0;
    RealPolynomial nZ_, dZ_;
};

// Both loops of a double loop: the inner loop senses a current (iL or iD) and drives the duty
// cycle through its modulator Fm2; the outer loop senses vo and its compensator's output, through
// the outer modulator's gain Fmo, is the inner compensator's reference.
struct DoubleLoopParts {
    Stage stage;
    StageOutput innerSensed = kIL;
    Sensor innerSensor, outerSensor;
    double innerFm = 1, outerFm = 1;
};

class DoubleLoopInner : public AnalogLoop {
public:
    // The inner loop alone (the outer loop open), as the program breaks it; the closed loop is
    // the whole converter's with the outer compensator given.
    DoubleLoopInner(const DoubleLoopParts& p, const Compensator& outer) : p_(p), outer_(outer) {}
    Complex WithoutCompensator(Complex s) const override
    {
        const Output& y = p_.innerSensed == kIL ? p_.stage.iL : p_.stage.iD;
        return p_.innerSensor.At(s) * p_.innerFm * p_.stage.At(y, s);
    }
    Mat ClosedLoop(const Compensator& k) const override { return Whole(p_, k, outer_); }

    static Mat Whole(const DoubleLoopParts& p, const Compensator& inner, const Compensator& outer)
    {
        Diagram d;
        const int st = d.Add(StageBlock(p.stage)), ki = d.Add(SensorBlock(p.innerSensor)),
                  ko = d.Add(SensorBlock(p.outerSensor)), ci = d.Add(CompensatorBlock(inner)),
                  co = d.Add(CompensatorBlock(outer)), fi = d.AddGain(p.innerFm), fo = d.AddGain(p.outerFm);
        d.Wire(ki, 0, st, p.innerSensed, 1);
        d.Wire(ko, 0, st, kVo, 1);
        d.Wire(co, 0, ko, 0, 1);
        d.Wire(fo, 0, co, 0, 1);
        d.Wire(ci, 0, ki, 0, 1);
        d.Wire(ci, 1, fo, 0, 1);
        d.Wire(fi, 0, ci, 0, 1);
        d.Wire(st, 0, fi, 0, 1);
        return d.ClosedLoop();
    }

private:
    DoubleLoopParts p_;
    Compensator outer_;
};

class DoubleLoopOuter : public AnalogLoop {
public:
    DoubleLoopOuter(const DoubleLoopParts& p, const Compensator& inner) : p_(p), inner_(inner) {}
    // The outer compensator's output to the sensed output voltage with the inner loop closed:
    // Fmo·K1·Fm2·R2′·Gvd/(1 + Fm2·R2·K2·Gxd), R2′ = 1 + R2 for an op-amp network.
    Complex WithoutCompensator(Complex s) const override
    {
        const Output& y = p_.innerSensed == kIL ? p_.stage.iL : p_.stage.iD;
        const Complex R2 = inner_.At(s), Gvd = p_.stage.At(p_.stage.vo, s), Gxd = p_.stage.At(y, s);
        const Complex path = inner_.opAmp ? 1.0 + R2 : R2;
        return p_.outerFm * p_.outerSensor.At(s) * p_.innerFm * path * Gvd /
               (1.0 + p_.innerFm * R2 * p_.innerSensor.At(s) * Gxd);
    }
    Mat ClosedLoop(const Compensator& k) const override { return DoubleLoopInner::Whole(p_, inner_, k); }

private:
    DoubleLoopParts p_;
    Compensator inner_;
};

// The PFC's voltage loop over the line's cycle: the compensator's output Vea sets, through the
// multiplier and the current loop that follows it, the power drawn from the line, P = kp·Vea; the
// power reaches the output node as P/Vo, where the capacitor (with its series resistance) meets
// the load and the converter's own incremental conductance Po/Vo² (the resistor's load current
// adds 1/R, a constant-power load takes it back).
class PfcVoltageLoop : public AnalogLoop {
public:
    PfcVoltageLoop(double kp, double Vo, double Po, double C, double Rc, double loadConductance, const Sensor& sensor,
                   double Fm)
        : kp_(kp), Vo_(Vo), g_(Po / (Vo * Vo) + loadConductance), C_(C), Rc_(Rc), sensor_(sensor), Fm_(Fm)
    {
    }
    // v̂o/p̂: the current p̂/Vo into the node.
    Complex Node(Complex s) const
    {
        const double k = 1 / (1 + Rc_ * g_);
        // vo = k·(vC + Rc·i), C·vC' = k·i − g·k·vC.
        return k * (Rc_ + k / (C_ * s + g_ * k)) / Vo_;
    }
    Complex WithoutCompensator(Complex s) const override { return sensor_.At(s) * Fm_ * kp_ * Node(s); }
    Mat ClosedLoop(const Compensator& k) const override
    {
        const double kk = 1 / (1 + Rc_ * g_);
        Diagram d;
        const int node = d.Add({{{-g_ * kk / C_}}, {{kk / (C_ * Vo_)}}, {{kk}}, {{kk * Rc_ / Vo_}}});
        const int se = d.Add(SensorBlock(sensor_)), co = d.Add(CompensatorBlock(k)), fm = d.AddGain(Fm_ * kp_);
        d.Wire(se, 0, node, 0, 1);
        d.Wire(co, 0, se, 0, 1);
        d.Wire(fm, 0, co, 0, 1);
        d.Wire(node, 0, fm, 0, 1);
        return d.ClosedLoop();
    }

private:
    double kp_, Vo_, g_, C_, Rc_;
    Sensor sensor_;
    double Fm_;
};

// ---- What the loop and a compensator give ------------------------------------------------------

struct Verdict {
    bool stable = false;
    Margins margins;
};

// The whole loop over a range no crossing escapes: from 0.01 Hz to 1 GHz; poles slower than
// `ignoreBelow` (rad/s) are left to a loop around this one.
inline Verdict Judge(const AnalogLoop& loop, const Compensator& k, double ignoreBelow = 0)
{
    Verdict v;
    v.stable = StablePoles(loop.ClosedLoop(k), ignoreBelow);
    v.margins = FindMargins([&](double f) { return loop.LoopGain(k, f); }, 1e-2, 1e9);
    return v;
}

// The compensator of a kind that turns the loop to 1∠(PhM − 180°) at fc, as its one free parameter
// allows: the Type 3 with its zeros at fc/K and its poles at fc·K (K ≥ 1, the integrator setting
// the gain), the Type 2 with its zero at fc/K and its pole at fc·K, the PI's zero and gain, the
// single pole's pole and gain. None when the phase asked is beyond the kind's reach; `edge` tells
// how far (degrees) the phase asked lies from the ends of that reach.
struct Member {
    std::optional<Compensator> k;
    double edge = 0;
};

inline Member MemberAt(Network kind, Complex A, double fc, double PhM, double R11)
{
    const Complex wanted = std::polar(1.0, (PhM - 180) / kDeg) / A;
    const double phase = std::arg(wanted) * kDeg; // (−180, 180]
    const double w = 2 * kPi * fc;
    Member m;
    // The phase each kind can add at fc: the Type 3 from −90° (K = 1) to 90°, the others from
    // −90° to 0°.
    const double lo = -90, hi = kind == Network::kType3 ? 90 : 0;
    m.edge = std::min(std::abs(phase - lo), std::abs(phase - hi));
    if (!(phase > lo && phase < hi)) return m;
    Components p;
    switch (kind) {
    case Network::kType3: {
        const double K = std::tan((phase + 270) / 4 / kDeg);
        p = ComponentsFromFrequencies(kind, R11, fc / K, fc / K, fc * K, fc * K, 1);
        const double at1 = std::abs(NetworkOf(kind, p).At({0, w}));
        p = ComponentsFromFrequencies(kind, R11, fc / K, fc / K, fc * K, fc * K, std::abs(wanted) / at1);
        break;
    }
    case Network::kType2: {
        const double K = std::tan((phase + 180) / 2 / kDeg);
        p = ComponentsFromFrequencies(kind, R11, fc / K, 0, fc * K, 0, 1);
        const double at1 = std::abs(NetworkOf(kind, p).At({0, w}));
        p = ComponentsFromFrequencies(kind, R11, fc / K, 0, fc * K, 0, std::abs(wanted) / at1);
        break;
    }
    case Network::kPiAnalog:
    case Network::kPiParameters: {
        const double Ti = std::tan((phase + 90) / kDeg) / w;
        const double Kp = std::abs(wanted) / std::abs(1.0 + 1.0 / Complex(0, w * Ti));
        p.R11 = R11;
        if (kind == Network::kPiParameters) {
            p.R2 = Kp, p.C2 = Ti;
        } else {
            p.R2 = Kp * R11, p.C2 = Ti / p.R2;
        }
        break;
    }
    case Network::kSinglePole: {
        const double fp = fc / std::tan(-phase / kDeg);
        const double G = std::abs(wanted) * std::hypot(1.0, fc / fp);
        p.R11 = R11, p.R2 = G * R11, p.C3 = 1 / (2 * kPi * fp * p.R2);
        break;
    }
    }
    m.k = NetworkOf(kind, p);
    return m;
}

// ---- Digital loops ------------------------------------------------------------------------------

// The stage and its sensor as the samples see them (continuous states, the sensed value y = c·x),
// the digital PWM and the computation's timing.
struct DigitalTimingValues {
    double Te = 0;       // modulation period
    double fs = 0;       // sampling frequency
    double tsync = 0;    // from a sample to its compensator output being ready
    int dpwm = 0;        // 0 trailing edge, 1 leading edge, 2 triangle
    double D = 0;        // duty cycle at the operating point
    double Fm = 0;       // compensator output to duty cycle (ADC gain times the DPWM's)
};

// The duty cycle's own share of a sensed value (the output capacitor's resistance carrying the
// diode's current, that current itself) is an impulse at an edge: a sample away from the edges
// does not see it.
class DigitalLoop {
public:
    // A: continuous states (stage and sensor), b: the duty cycle's way in (per unit of duty and
    // second), c: the sensed value the ADC reads (in volts).
    DigitalLoop(const Mat& A, const Vec& b, const Vec& c, const DigitalTimingValues& t) : A_(A), b_(b), c_(c), t_(t)
    {
        // The common period of sampling and modulation: q modulation periods hold p samples.
        const double ratio = t.fs * t.Te;
        for (q_ = 1; q_ <= 16; ++q_) {
            const double pp = ratio * q_;
            if (std::abs(pp - std::round(pp)) < 1e-9 * pp) break;
        }
        p_ = static_cast<int>(std::lround(ratio * q_));
        Ts_ = 1 / t.fs;
        switch (t.dpwm) {
        case 0: edges_ = {{t.D * t.Te, 1}}; break;
        case 1: edges_ = {{(1 - t.D) * t.Te, 1}}; break;
        default: edges_ = {{0.5 * t.D * t.Te, 0.5}, {t.Te - 0.5 * t.D * t.Te, 0.5}}; break;
        }
        // The events of the common period, samples before edges at the same instant.
        for (int j = 0; j < p_; ++j) events_.push_back({j * Ts_, -1, 0});
        for (int m = 0; m < q_; ++m)
            for (size_t i = 0; i < edges_.size(); ++i) events_.push_back({m * t.Te + edges_[i].first, m, static_cast<int>(i)});
        std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.t < b.t || (a.t == b.t && a.period < b.period);
        });
        // Which sample each period's duty cycle comes from: the last one ready by its first edge,
        // counted back from the last sample taken by then.
        int most = 2;
        for (int m = 0; m < q_; ++m) {
            const double edge = m * t.Te + edges_.front().first;
            const long ready = static_cast<long>(std::floor((edge - t.tsync) / Ts_ + 1e-9));
            const long taken = static_cast<long>(std::floor(edge / Ts_ + 1e-9));
            lag_.push_back(static_cast<int>(taken - ready));
            most = std::max(most, lag_.back() + 1);
        }
        H_ = most;
        double last = 0;
        for (const Event& e : events_) {
            steps_.push_back(Expm(Scaled(e.t - last)));
            last = e.t;
        }
        tail_ = Expm(Scaled(q_ * t.Te - last));
    }

    double LoopPeriod() const { return q_ * t_.Te; }
    // The highest frequency the loop's response holds anything new at: half the modulation
    // frequency (one duty cycle loaded per modulation period).
    double Top() const { return 0.5 / t_.Te; }

    struct Lifted {
        Mat M, N, C, D; // z+ = M·z + N·δ, returned = C·z + D·δ
    };
    // The loop over one common period broken at the duty cycles loaded, for the compensator R.
    Lifted Open(const sampled::Biquad& R) const
    {
        const size_t nz = Dimension();
        Lifted l{Zeros(nz, nz), Zeros(nz, static_cast<size_t>(q_)), Zeros(static_cast<size_t>(q_), nz),
                 Zeros(static_cast<size_t>(q_), static_cast<size_t>(q_))};
        for (size_t j = 0; j < nz + static_cast<size_t>(q_); ++j) {
            Vec z(nz, 0.0), in(static_cast<size_t>(q_), 0.0), back;
            if (j < nz) z[j] = 1;
            else in[j - nz] = 1;
            const Vec next = Run(R, z, in, back);
            for (size_t i = 0; i < nz; ++i) (j < nz ? l.M[i][j] : l.N[i][j - nz]) = next[i];
            for (size_t i = 0; i < static_cast<size_t>(q_); ++i) (j < nz ? l.C[i][j] : l.D[i][j - nz]) = back[i];
        }
        return l;
    }
    // The closed loop over one common period: δ = returned = C·z + D·δ.
    Mat Closed(const Lifted& l) const
    {
        const size_t q = static_cast<size_t>(q_);
        Mat I_D = Zeros(q, q);
        for (size_t i = 0; i < q; ++i)
            for (size_t j = 0; j < q; ++j) I_D[i][j] = (i == j ? 1.0 : 0.0) - l.D[i][j];
        const Mat gain = Times(l.N, Solve(I_D, l.C));
        Mat M = l.M;
        for (size_t i = 0; i < M.size(); ++i)
            for (size_t j = 0; j < M.size(); ++j) M[i][j] += gain[i][j];
        return M;
    }
    // The loop gain broken at the duty cycle, −returned/injected, for a sinusoid of f injected at
    // the duty cycle of every modulation period; with several periods in the common one, the part
    // of the returned duty cycles at f itself.
    Complex LoopGain(const Lifted& l, double f) const
    {
        const double P = LoopPeriod();
        const Complex z = std::polar(1.0, 2 * kPi * f * P);
        const size_t nz = l.M.size(), q = static_cast<size_t>(q_);
        // (z·I − M)⁻¹·N column by column.
        Complex sum = 0;
        for (size_t j = 0; j < q; ++j) {
            std::vector<std::vector<Complex>> m(nz, std::vector<Complex>(nz + 1));
            for (size_t r = 0; r < nz; ++r) {
                for (size_t c = 0; c < nz; ++c) m[r][c] = (r == c ? z : Complex(0)) - l.M[r][c];
                m[r][nz] = l.N[r][j];
            }
            const std::vector<Complex> x = SolveAugmented(std::move(m));
            for (size_t i = 0; i < q; ++i) {
                Complex back = l.D[i][j];
                for (size_t k = 0; k < nz; ++k) back += l.C[i][k] * x[k];
                sum += back * std::polar(1.0, 2 * kPi * f * t_.Te * (static_cast<double>(j) - static_cast<double>(i)));
            }
        }
        return -sum / static_cast<double>(q);
    }

private:
    struct Event {
        double t;
        int period; // −1 a sample, else the modulation period whose edge this is
        int edge;
    };
    Mat Scaled(double dt) const
    {
        Mat m = A_;
        for (auto& row : m)
            for (double& x : row) x *= dt;
        return m;
    }
    size_t Dimension() const { return A_.size() + 2 + static_cast<size_t>(H_); }
    // One common period from the state z (stage states, e[k−1], e[k−2], u[k−1] .. u[k−H]) with
    // the duty cycles `in` injected; `back` gets the duty cycles the compensator would load.
    Vec Run(const sampled::Biquad& R, const Vec& z, const Vec& in, Vec& back) const
    {
        const size_t n = A_.size();
        Vec x(z.begin(), z.begin() + static_cast<long>(n));
        double e1 = z[n], e2 = z[n + 1];
        std::vector<double> u(z.begin() + static_cast<long>(n + 2), z.end());
        back.assign(static_cast<size_t>(q_), 0.0);
        for (size_t k = 0; k < events_.size(); ++k) {
            x = Apply(steps_[k], x);
            const Event& ev = events_[k];
            if (ev.period < 0) {
                double y = 0;
                for (size_t i = 0; i < n; ++i) y += c_[i] * x[i];
                const double e0 = -y;
                const double u0 = R.beta[0] * e0 + R.beta[1] * e1 + R.beta[2] * e2 - R.alpha[0] * u[0] - R.alpha[1] * u[1];
                e2 = e1, e1 = e0;
                for (size_t i = u.size() - 1; i > 0; --i) u[i] = u[i - 1];
                u[0] = u0;
            } else {
                const size_t m = static_cast<size_t>(ev.period);
                if (ev.edge == 0) back[m] = t_.Fm * u[static_cast<size_t>(lag_[m])];
                const double area = in[m] * t_.Te * edges_[static_cast<size_t>(ev.edge)].second;
                for (size_t i = 0; i < n; ++i) x[i] += b_[i] * area;
            }
        }
        x = Apply(tail_, x);
        Vec out = x;
        out.push_back(e1);
        out.push_back(e2);
        out.insert(out.end(), u.begin(), u.end());
        return out;
    }
    static Vec Apply(const Mat& m, const Vec& x)
    {
        Vec r(x.size(), 0.0);
        for (size_t i = 0; i < x.size(); ++i)
            for (size_t j = 0; j < x.size(); ++j) r[i] += m[i][j] * x[j];
        return r;
    }
    Mat A_;
    Vec b_, c_;
    DigitalTimingValues t_;
    int p_ = 1, q_ = 1, H_ = 2;
    double Ts_ = 0;
    std::vector<std::pair<double, double>> edges_;
    std::vector<Event> events_;
    std::vector<int> lag_;
    std::vector<Mat> steps_;
    Mat tail_;
};

struct DigitalVerdict {
    bool stable = false;
    Margins margins;
};

inline DigitalVerdict Judge(const DigitalLoop& loop, const sampled::Biquad& R)
{
    const DigitalLoop::Lifted l = loop.Open(R);
    DigitalVerdict v;
    v.stable = SpectralRadius(loop.Closed(l)) < 1;
    const double top = loop.Top() * (1 - 1e-9);
    v.margins = FindMargins([&](double f) { return loop.LoopGain(l, f); }, 1e-2, top, 48, true);
    return v;
}

} // namespace dv::testing::circuit
