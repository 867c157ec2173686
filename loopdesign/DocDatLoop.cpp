// Loop results of a design record: response getters, the tabulated loop without compensator, the
// 0 dB crossing and phase crossover of the loop gain, the gain margin, step responses,
// attenuations and the limit-cycle index.
#include "loopdesign/DocDat.h"

#include "core/ComplexDivision.h"
#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "loopdesign/ClassicElements.h"
#include "loopdesign/LoopDesignContext.h"
#include "plants/Plant.h"

#include <cmath>
#include <numbers>

using cplx = std::complex<double>;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRadToDeg = 57.29577951308232;
// Points of the design sweeps.
constexpr int kSweepPoints = 100;
// Catalogue ids: the plant's own function, the sensor, the compensator and the loop gain.
constexpr int kPlantFunction = 1;
constexpr int kSensorCurve = 21;
constexpr int kCompensatorCurve = 22;
constexpr int kLoopGain = 40;
// The magnitude a digital response reports where it vanishes, in place of minus infinity.
constexpr double kZeroMagnitudeDb = 1e-15;
// Gain margin of a loop without phase crossover (the status bar shows an empty pane).
constexpr double kNoGainMargin = -51235.895;

cplx at(const CMetaFunci& e, double f) { return e.EvaluateElement({0.0, kTwoPi * f}); }

double db(double magnitude) { return 20 * std::log10(magnitude); }
// The magnitude of z in dB from |z|² where the square neither overflows nor underflows (no square
// root and none of hypot's scaling), from |z| elsewhere. 10·log10 as (10/ln 10)·ln: the natural
// logarithm is the faster of the two and as accurate.
double dbOf(cplx z)
{
    constexpr double kTenOverLn10 = 4.342944819032518;
    const double n = z.real() * z.real() + z.imag() * z.imag();
    if (n > 1e-290 && n < 1e290) return kTenOverLn10 * std::log(n);
    return db(std::hypot(z.real(), z.imag()));
}
double argDeg(cplx z) { return dv::Atan2(z.imag(), z.real()) * kRadToDeg; }

// n log-spaced frequencies from fmin to fmax; false when the range is not positive and increasing
// or n is below 2.
bool sweep(const CDat& dat, int n, std::vector<double>& f)
{
    if (n < 2 || !(dat.fmin > 0) || !(dat.fmax > dat.fmin) || !std::isfinite(dat.fmax)) return false;
    // A design asks for the same grid several times (the tabulated loop, the phase crossover, the
    // 0 dB crossing): the last grid of this thread is kept, since each point costs a pow.
    struct Grid {
        double fmin = 0, fmax = 0;
        std::vector<double> f;
    };
    thread_local Grid last;
    if (last.fmin == dat.fmin && last.fmax == dat.fmax && last.f.size() == static_cast<size_t>(n)) {
        f = last.f;
        return true;
    }
    const double a = std::log10(dat.fmin);
    const double step = (std::log10(dat.fmax) - a) / (n - 1);
    if (!(step > 0)) return false;
    f.resize(n);
    for (int i = 0; i < n; ++i) f[i] = std::pow(10.0, a + i * step);
    last.fmin = dat.fmin;
    last.fmax = dat.fmax;
    last.f = f;
    return true;
}

// The angular frequencies 2π·f of a sweep.
std::vector<double> angular(const std::vector<double>& f)
{
    std::vector<double> w(f.size());
    for (size_t i = 0; i < f.size(); ++i) w[i] = kTwoPi * f[i];
    return w;
}

// The loop gain of the record's plant over a sweep, as EvaluateKind gives it point by point.
std::vector<cplx> loopGainOverSweep(CPlant& plant, const std::vector<double>& f, const LoopDesignContext& context)
{
    const std::vector<double> w = angular(f);
    std::vector<cplx> t(f.size());
    plant.EvaluateKindOnAxis(CPlant::kLoopGain, w.data(), static_cast<int>(w.size()), t.data(), context.outer,
                             context.inner);
    return t;
}

// The record of the plant that gives line and switching frequency: the document's inner record
// for the outer loop of a double loop.
const CPlant* attenuationPlant(const CDocDat& record)
{
    const CPlant* plant = record.GetPlant();
    LoopDesignHost* design = record.m_values.loopKind == 2 ? LoopDesignOwnerOf(plant) : nullptr;
    if (design) return design->GetLoopDesignContext().inner->GetPlant();
    return plant;
}

} // namespace

cplx CDocDat::EvalDigitalClosedLoop(double f) const
{
    const cplx t = dv::MulPlain(m_compensator.getQuantizedResponseWithDelay(f), EvalLoopWithoutCompensator({0.0, kTwoPi * f}));
    const cplx den = dv::MulPlain(1.0 + t, at(m_sensor, f));
    if (den.real() == 0 && den.imag() == 0) return {0.0, 0.0};
    return dv::DivideScaled(t, den);
}

double CDocDat::GetKModdB(double f) const { return CloneSensor(m_sensor)->getMagnitude(kSensorCurve, f); }
double CDocDat::GetKArg(double f) const { return CloneSensor(m_sensor)->getPhase(kSensorCurve, f); }
double CDocDat::GetRModdB(double f) const
{
    return CloneCompensatorOld(m_compensator)->getMagnitude(kCompensatorCurve, f);
}
double CDocDat::GetRArg(double f) const { return CloneCompensatorOld(m_compensator)->getPhase(kCompensatorCurve, f); }

double CDocDat::GetKRMod(double f) const { return std::abs(dv::MulPlain(at(m_sensor, f), at(m_compensator, f))); }
double CDocDat::GetKRModdB(double f) const
{
    const cplx kr = dv::MulPlain(at(m_sensor, f), at(m_compensator, f));
    if (kr.real() == 0 && kr.imag() == 0) return 0;
    return db(std::abs(kr));
}
double CDocDat::GetKRArg(double f) const { return argDeg(dv::MulPlain(at(m_sensor, f), at(m_compensator, f))); }

double CDocDat::GetTMod(double f) const
{
    return std::abs(dv::MulPlain(at(m_compensator, f), EvalLoopWithoutCompensator({0.0, kTwoPi * f})));
}

namespace {
double dbOrFloor(cplx z)
{
    const double m = std::abs(z);
    return m > 0 ? db(m) : kZeroMagnitudeDb;
}
} // namespace

double CDocDat::GetTzModdB(double f) const
{
    return dbOrFloor(dv::MulPlain(m_compensator.getQuantizedResponseWithDelay(f), EvalLoopWithoutCompensator({0.0, kTwoPi * f})));
}
double CDocDat::GetTzArg(double f) const
{
    return argDeg(dv::MulPlain(m_compensator.getQuantizedResponseWithDelay(f), EvalLoopWithoutCompensator({0.0, kTwoPi * f})));
}
double CDocDat::GetCLzModdB(double f) const { return dbOrFloor(EvalDigitalClosedLoop(f)); }
double CDocDat::GetCLzArg(double f) const { return argDeg(EvalDigitalClosedLoop(f)); }

int CDocDat::TabulateLoopWithoutCompensator()
{
    if (m_plant->IsEmpty() || m_sensor.IsEmpty() || m_modulator.IsEmpty()) return 0;
    std::vector<double> f;
    if (!sweep(m_dat, kSweepPoints, f)) return 0;
    std::vector<double> mag(kSweepPoints), phase(kSweepPoints);
    const std::vector<double> w = angular(f);
    std::vector<cplx> a(kSweepPoints);
    EvalLoopWithoutCompensatorOnAxis(w.data(), kSweepPoints, a.data());
    for (int i = 0; i < kSweepPoints; ++i) {
        mag[i] = dbOf(a[i]);
        phase[i] = argDeg(a[i]);
    }
    UnwrapPhase(phase);
    m_A.SetTable(kSweepPoints, f, mag, phase, 51);
    return 1;
}

int CDocDat::FindCrossFrequency(double& fCross, double& phaseMargin, int& count)
{
    count = 0;
    std::vector<double> f;
    if (!sweep(m_dat, kSweepPoints, f)) return 0;
    const LoopDesignContext context = GetLoopDesignContext(*this, m_designInner);
    std::vector<double> m(kSweepPoints), p(kSweepPoints);
    // One loop-gain evaluation per point gives both the magnitude and the phase.
    const std::vector<cplx> t = loopGainOverSweep(*m_plant, f, context);
    for (int i = 0; i < kSweepPoints; ++i) {
        m[i] = dbOf(t[i]);
        p[i] = dv::Atan2(t[i].imag(), t[i].real()) * 180.0 / std::numbers::pi;
    }
    UnwrapPhase(p);
    double x[4];
    FindZeroCrossings(kSweepPoints, f.data(), m.data(), 4, count, x);
    if (count == 0) return 0;
    int best = 0;
    double bestPm = 0;
    for (int k = 0; k < count; ++k) {
        const double pm = InterpolateTable(x[k], kSweepPoints, f.data(), p.data()) + 180;
        if (k == 0 || pm < bestPm) {
            best = k;
            bestPm = pm;
        }
    }
    fCross = x[best];
    phaseMargin = bestPm;
    return 1;
}

int CDocDat::UpdateDesignPoint()
{
    double f = 0, pm = 0;
    int count = 0;
    if (FindCrossFrequency(f, pm, count) == 0) return 0;
    m_dat.setFc(f);
    m_dat.setPhM(pm);
    return 1;
}

int CDocDat::FindPhaseCrossover(int n)
{
    std::vector<double> f;
    if (!sweep(m_dat, n, f)) {
        m_values.phaseCrossover = 0;
        return 0;
    }
    const LoopDesignContext context = GetLoopDesignContext(*this, m_designInner);
    // The loop gain's phase as GetArgDeg gives it, over the whole sweep at once.
    const std::vector<cplx> t = loopGainOverSweep(*m_plant, f, context);
    std::vector<double> q(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const cplx v = t[static_cast<size_t>(i)];
        q[static_cast<size_t>(i)] = dv::Atan2(v.imag(), v.real()) * 180.0 / std::numbers::pi + 180;
    }
    UnwrapPhase(q);
    double x[3];
    int count = 0;
    FindZeroCrossings(n, f.data(), q.data(), 3, count, x);
    if (count == 0) {
        m_values.phaseCrossover = 0;
        return 0;
    }
    int best = 0;
    double bestGm = 0;
    for (int k = 0; count > 1 && k < count; ++k) {
        const double gm = -m_plant->GetModdB(kLoopGain, x[k], context.outer, context.inner);
        if (k == 0 || gm < bestGm) {
            best = k;
            bestGm = gm;
        }
    }
    m_values.phaseCrossover = x[best];
    return 1;
}

namespace {

// The step responses of the enabled steps. A custom setting without at least two points or with
// a time step that is not positive computes none and clears the enable flags, as a step that
// cannot be computed does.
void computeSteps(CDocDat& r, CDocDat* inner)
{
    DocDatValues& v = r.m_values;
    if (v.refStepEnable == 0 && v.ioStepEnable == 0 && v.vinStepEnable == 0) return;
    CPlant& plant = *r.GetPlant();
    if (v.transientMode == 0) {
        plant.GetTransientSettings(v.transientBandwidth, v.transientPoints, v.transientTimeStep, &r, inner);
    } else if (v.transientMode == 1 && v.transientPoints >= 2 && v.transientTimeStep > 0) {
        const double N = v.transientPoints;
        v.transientBandwidth = N / (2 * (N + 1) * v.transientTimeStep);
    }
    const bool usable = v.transientPoints >= 2 && v.transientTimeStep > 0 && std::isfinite(v.transientTimeStep);
    struct Step {
        int kind;
        int& enable;
        CMatrix& response;
        CMatrix& shape;
    };
    const Step steps[] = {{0, v.refStepEnable, r.m_refStep, r.m_refStepShape},
                          {1, v.ioStepEnable, r.m_ioStep, r.m_ioStepShape},
                          {2, v.vinStepEnable, r.m_vinStep, r.m_vinStepShape}};
    for (const Step& s : steps) {
        if (s.enable == 0) continue;
        if (!usable || !plant.getStepResponse(s.kind, v.transientPoints, v.transientTimeStep, s.response, s.shape, &r,
                                               inner))
            s.enable = 0;
    }
}

} // namespace

void CDocDat::CalculateTransients(CDocDat* inner)
{
    const DesignInnerScope scope(*this, inner);
    if (!m_plant->IsPFC()) computeSteps(*this, inner);
    const LoopDesignContext context = GetLoopDesignContext(*this, inner);
    double gm = kNoGainMargin;
    if (FindPhaseCrossover(kSweepPoints) != 0) {
        gm = -m_plant->GetModdB(kLoopGain, m_values.phaseCrossover, context.outer, context.inner);
    } else {
        m_values.phaseCrossover = -1;
    }
    m_values.gainMargin = gm;
    m_dat.setGainMargin(gm);
    CalculateAttenuations();
    m_values.calculated = 1;
}

void CDocDat::UpdateTransients(CDocDat* inner) { computeSteps(*this, inner); }

double CDocDat::SwitchingFrequency() const
{
    const CPlant* plant = attenuationPlant(*this);
    return plant ? plant->m_Fsw : 0.0;
}

void CDocDat::CalculateAttenuations()
{
    const CPlant* plant = attenuationPlant(*this);
    const double fsw = SwitchingFrequency();
    double fline = plant ? plant->m_fline : 0.0;
    if (fline == 0) fline = 50;
    m_dat.setAttenuationFsw(db(std::abs(dv::MulPlain(at(m_sensor, fsw), at(m_compensator, fsw)))));
    if (fline < 0) {
        m_dat.setLoopGain2fl(-1);
        return;
    }
    const double w = 12.566370614359172 * fline;
    const cplx r = m_compensator.Evaluate(0.0, w);
    const cplx other = m_values.loopKind == 2 ? m_sensor.Evaluate(0.0, w) : EvalLoopWithoutCompensator({0.0, w});
    m_dat.setLoopGain2fl(db(std::abs(dv::MulPlain(r, other))));
}

void CDocDat::CalculateLimitCycleIndex()
{
    // The product of the plant's and the sensor's DC gains as plain magnitudes: in dB a unity gain
    // would null the index and two attenuations would multiply to a positive value.
    const double G = std::pow(10.0, m_plant->getMagnitude(kPlantFunction, 0.0) / 20);
    const double K = std::pow(10.0, GetKModdB(0.0) / 20);
    m_values.limitCycleIndex = 2 * G * K * m_compensator.m_integralGain;
}
