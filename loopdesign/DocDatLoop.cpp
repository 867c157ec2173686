// Loop results of a design record: response getters, the tabulated loop without compensator, the
// 0 dB crossing and phase crossover of the loop gain, the gain margin, step responses,
// attenuations and the limit-cycle index.
#include "loopdesign/DocDat.h"

#include "core/ComplexDivision.h"
#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "core/RationalStep.h"
#include "core/StepSettling.h"
#include "loopdesign/ClassicElements.h"
#include "loopdesign/LoopDesignContext.h"
#include "plants/Plant.h"
#include "plants/SampledLoop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using cplx = std::complex<double>;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kSweepPoints = CDocDat::kSweepPoints;
// Catalogue ids: the plant's own function, the sensor, the compensator and the loop gain.
constexpr int kPlantFunction = 1;
constexpr int kSensorCurve = 21;
constexpr int kCompensatorCurve = 22;
// The magnitude a digital response reports where it vanishes, in place of minus infinity.
constexpr double kZeroMagnitudeDb = 1e-15;
// Gain margin of a loop without phase crossover, and any figure that does not apply: the no-value
// marker of the status bar.
constexpr double kNoValue = -51235.895;

cplx at(const CMetaFunci& e, double f) { return e.EvaluateElement({0.0, kTwoPi * f}); }

double db(double magnitude) { return 20 * std::log10(magnitude); }
// 20·log10|z|: from |z|² where the square neither overflows nor underflows (no square root and
// none of hypot's scaling), through the natural logarithm, the faster of the two and as accurate.
double dbOf(cplx z)
{
    constexpr double kTenOverLn10 = 4.342944819032518;
    const double n = z.real() * z.real() + z.imag() * z.imag();
    if (n > 1e-290 && n < 1e290) return kTenOverLn10 * std::log(n);
    return 20 * std::log10(std::hypot(z.real(), z.imag()));
}
double argDeg(cplx z) { return dv::Atan2(z.imag(), z.real()) * 57.29577951308232; }

// n log-spaced frequencies from fmin to fmax; false when the range is not positive and increasing
// or n is below 2.
bool sweep(double fmin, double fmax, int n, std::vector<double>& f)
{
    if (n < 2 || !(fmin > 0) || !(fmax > fmin) || !std::isfinite(fmax)) return false;
    // A design asks for the same grid several times (the tabulated loop, the phase crossover, the
    // 0 dB crossing): the last grid of this thread is kept, since each point costs a pow.
    struct Grid {
        double fmin = 0, fmax = 0;
        std::vector<double> f;
    };
    thread_local Grid last;
    if (last.fmin == fmin && last.fmax == fmax && last.f.size() == static_cast<size_t>(n)) {
        f = last.f;
        return true;
    }
    const double a = std::log10(fmin);
    const double step = (std::log10(fmax) - a) / (n - 1);
    if (!(step > 0)) return false;
    f.resize(n);
    for (int i = 0; i < n; ++i) f[i] = std::pow(10.0, a + i * step);
    last.fmin = fmin;
    last.fmax = fmax;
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

// The record of the plant that gives line and switching frequency: the document's inner record
// for the outer loop of a double loop.
const CPlant* attenuationPlant(const CDocDat& record)
{
    const CPlant* plant = record.GetPlant();
    if (record.m_values.loopKind != 2) return plant;
    const std::optional<LoopDesignContext> own = LoopDesignOwnerOf(plant);
    return own ? own->inner->GetPlant() : plant;
}

} // namespace

cplx CDocDat::EvalDigitalLoopGain(double f) const
{
    const double w = kTwoPi * f;
    if (const sampled_loop::Timing t = SampleTiming(); t.Sampled())
        return sampled_loop::LoopGain(t, *m_plant, this, w);
    const sampled_loop::Timing held = sampled_loop::HeldTiming(m_compensator.m_fs, m_compensator.m_td);
    if (!held.Sampled())
        return dv::MulPlain(m_compensator.getQuantizedResponseWithDelay(f), EvalLoopWithoutCompensator({0.0, w}));
    return dv::MulPlain(m_compensator.getQuantizedResponse(f), heldLoopWithoutCompensator(w));
}

cplx CDocDat::EvalDigitalClosedLoop(double f) const
{
    const cplx t = EvalDigitalLoopGain(f);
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

double CDocDat::GetTzModdB(double f) const { return dbOrFloor(EvalDigitalLoopGain(f)); }
double CDocDat::GetTzArg(double f) const { return argDeg(EvalDigitalLoopGain(f)); }
double CDocDat::GetCLzModdB(double f) const { return dbOrFloor(EvalDigitalClosedLoop(f)); }
double CDocDat::GetCLzArg(double f) const { return argDeg(EvalDigitalClosedLoop(f)); }

int CDocDat::TabulateLoopWithoutCompensator()
{
    if (m_plant->IsEmpty() || m_sensor.IsEmpty() || m_modulator.IsEmpty()) return 0;
    std::vector<double> f;
    if (!sweep(m_dat.fmin, LoopTopFrequency(), kSweepPoints, f)) return 0;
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
    const loop_analysis::LoopAnalysis& a = AnalyseLoop();
    count = static_cast<int>(a.crossings.size());
    if (a.crossings.empty()) return 0;
    const loop_analysis::CrossoverPoint shown = a.Least();
    fCross = shown.Fc;
    phaseMargin = shown.PhM;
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

double CDocDat::LoopTopFrequency() const
{
    const sampled_loop::Timing timing = SampleTiming();
    return timing.Sampled() ? std::min(m_dat.fmax, 0.5 * timing.fs) : m_dat.fmax;
}

bool CDocDat::IsClosedLoopStable(CDocDat* inner)
{
    const DesignInnerScope scope(*this, inner);
    return AnalyseLoop().Stable();
}

int CDocDat::FindPhaseCrossover()
{
    const loop_analysis::LoopAnalysis& a = AnalyseLoop();
    const bool found = std::isfinite(a.gmLevelDb);
    m_values.phaseCrossover = found ? a.gmFrequency : 0;
    return found ? 1 : 0;
}

namespace {

// The step responses of the enabled steps. A custom setting without at least two points or with
// a time step that is not positive computes none and clears the enable flags, as a step that
// cannot be computed does. In the automatic setting the span the plant proposes is doubled, with
// its time step kept, until every response has settled within three quarters of it: the plant's
// span follows the crossover frequency, and a loop with a slow closed-loop pole settles long
// after that.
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
    // A step taken from the frequency response is a response only of a stable loop: an unstable
    // one has none (its enable flags stay as they are).
    if (!r.IsClosedLoopStable(inner)) {
        for (const Step& s : steps) {
            s.response.Deallocate();
            s.shape.Deallocate();
        }
        return;
    }
    // A longer span starts from the transforms the shorter one formed last.
    StepSpanMemory memory;
    for (;;) {
        bool settled = true;
        for (const Step& s : steps) {
            if (s.enable == 0) continue;
            double finalValue = 0;
            if (!usable || !plant.getStepResponse(s.kind, v.transientPoints, v.transientTimeStep, s.response, s.shape,
                                                   &r, inner, &finalValue, &memory)) {
                s.enable = 0;
                continue;
            }
            // Only the automatic setting looks at how far the response has settled.
            if (v.transientMode == 0) settled = settled && step_settling::SettledWithin(s.response, finalValue);
        }
        const int longer = step_settling::LongerSpan(v.transientPoints);
        if (v.transientMode != 0 || !usable || settled || longer == 0) break;
        v.transientPoints = longer;
        const double N = longer;
        v.transientBandwidth = N / (2 * (N + 1) * v.transientTimeStep);
    }
}

} // namespace

void CDocDat::CalculateTransients(CDocDat* inner)
{
    const DesignInnerScope scope(*this, inner);
    if (!m_plant->IsPFC()) computeSteps(*this, inner);
    CalculateMargins(inner);
}

void CDocDat::CalculateMargins(CDocDat* inner)
{
    const DesignInnerScope scope(*this, inner);
    // The gain margin as the loop's own level at the passage nearest 0 dB, negated: negative where
    // the loop passes -180 degrees above 0 dB (a gain cut by that much makes it unstable).
    double gm = kNoValue;
    if (FindPhaseCrossover() != 0) {
        gm = -AnalyseLoop().gmLevelDb;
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

namespace {
// A figure that is not a number (no switching frequency, as an equation plant has none, or a gain
// of 0 or without bound there) does not apply: it is left empty, not shown as infinite.
double figure(double db) { return std::isfinite(db) ? db : kNoValue; }
} // namespace

double CDocDat::AttenuationAtFsw() const
{
    const CPlant* plant = attenuationPlant(*this);
    // The ripple the loop has to attenuate is at the plant's output frequency: twice the
    // switching frequency for a bridge.
    const double fsw = plant ? plant->GetFsw() : 0.0;
    if (!(fsw > 0 && std::isfinite(fsw))) return kNoValue;
    // A compensator sampling at the switching frequency or a whole fraction of it sees the ripple
    // as its own DC, where its integrator has no bound: no attenuation applies.
    const sampled_loop::Timing timing = SampleTiming();
    const double images = timing.Sampled() ? fsw / timing.compensatorFs : 0.0;
    if (images >= 1 && std::fabs(images - std::round(images)) <= 1e-9 * images) return kNoValue;
    return figure(db(std::abs(dv::MulPlain(at(m_sensor, fsw), at(m_compensator, fsw)))));
}

void CDocDat::CalculateAttenuations()
{
    const CPlant* plant = attenuationPlant(*this);
    double fline = plant ? plant->m_fline : 0.0;
    if (fline == 0) fline = 50;
    m_dat.setAttenuationFsw(AttenuationAtFsw());
    if (fline < 0) {
        m_dat.setLoopGain2fl(-1);
        return;
    }
    const double w = 12.566370614359172 * fline;
    const cplx r = m_compensator.Evaluate(0.0, w);
    const cplx other = m_values.loopKind == 2 ? m_sensor.Evaluate(0.0, w) : EvalLoopWithoutCompensator({0.0, w});
    m_dat.setLoopGain2fl(figure(db(std::abs(dv::MulPlain(r, other)))));
}

void CDocDat::CalculateLimitCycleIndex()
{
    // The product of the plant's and the sensor's DC gains as plain magnitudes: in dB a unity gain
    // would null the index and two attenuations would multiply to a positive value.
    const double G = std::pow(10.0, m_plant->getMagnitude(kPlantFunction, 0.0) / 20);
    const double K = std::pow(10.0, GetKModdB(0.0) / 20);
    m_values.limitCycleIndex = 2 * G * K * m_compensator.m_integralGain;
}
