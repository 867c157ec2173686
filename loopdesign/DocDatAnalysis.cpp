// The whole loop of a record analysed: the path of its loop without compensator, the compensator
// multiplied in, and the verdict on a design point. Every reader of the loop's stability and
// margins (the design, the status bar, the panes, the reports, the maps, the sweeps) takes it from
// here.
#include "loopdesign/DocDat.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/LoopCacheKeys.h"
#include "loopdesign/LoopDesignContext.h"
#include "loopdesign/SolutionMapBands.h"
#include "plants/FrameLoop.h"
#include "plants/PlantContext.h"
#include "plants/Plant.h"
#include "plants/SampledLoop.h"
#include "plants/Trafunci0Plant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using cplx = std::complex<double>;
using loop_analysis::LoopAnalysis;
using loop_analysis::LoopPath;
using loop_analysis::LoopShape;
using loop_cache::kProbes;
using loop_cache::SameBits;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// How close the crossing a design shows must come to the point asked for: a compensator whose
// coefficients are rounded to a fixed-point format lands near it, not on it.
constexpr double kFcTolerance = 0.005;
constexpr double kPhMTolerance = 0.5;

// A digital compensator's R(z) = (b0·z² + b1·z + b2)/(a0·z² + a1·z + a2) at z = e^(s/fs).
cplx DigitalAt(const CDigitalCompAlgor& c, double fs, cplx s)
{
    const cplx z = std::exp(s / fs);
    const cplx z2 = z * z;
    return (c.b0 * z2 + c.b1 * z + c.b2) / (c.a0 * z2 + c.a1 * z + c.a2);
}

bool SameShape(const LoopShape& a, const LoopShape& b)
{
    return SameBits(a.fTop, b.fTop) && SameBits(a.fHigh, b.fHigh) && SameBits(a.fEnd, b.fEnd) &&
           SameBits(a.axisPoles, b.axisPoles) && a.gridStride == b.gridStride;
}

// The closed-loop poles of the current loop inside a peak-current-mode plant in continuous
// conduction that lie in the right half-plane: they are open-loop poles of the voltage loop. The
// sampled current loop holds the sensed current at He·(vc − kv·vo − kg·vin), He the double pole at
// half the switching frequency; its return ratio (pcmc_set::CurrentLoopRatio) has He's poles as
// its own, in the left half-plane while the ramp is large enough for the duty cycle. A ramp too
// small (mc·D′ ≤ ½, the damping ωp at or below 0) leaves the pair at Fsw/2 on or right of the
// axis: the current loop oscillates there, whatever the voltage loop does.
int CurrentLoopUnstablePoles(const CTrafunci0& set)
{
    if (set.m_mode != 0 || !set.IsValid()) return 0;
    if (!(set.wp > 0)) return 2;
    const loop_analysis::LoopFunction ratio = pcmc_set::CurrentLoopRatio(set);
    if (!ratio) return 0;
    return loop_analysis::AnalyseWholeLoop(ratio).unstablePoles;
}

// The loop of a compensator that runs faster than the loop is sampled: each part through the
// compensator at its own frequency. An image that lands exactly on a multiple of the compensator's
// rate reaches its integrator as a constant, which at that one frequency alone makes the mean of
// the loop infinite (half the sampling frequency of the loop at a ratio of 2.5): the image is left
// out there, as it is at every frequency beside it, where its share is its small plant value.
cplx SumOfParts(const loop_analysis::ControllerFunction& R, const std::vector<sampled_loop::Part>& parts)
{
    cplx sum(0.0, 0.0);
    for (const sampled_loop::Part& p : parts) {
        const cplx term = R({0.0, p.w}) * p.value;
        if (std::isfinite(term.real()) && std::isfinite(term.imag())) sum += term;
    }
    return sum;
}

} // namespace

// The path of the loop without compensator and what the analysis keeps of it, made once for a
// loop and never changed: the cache and every analysis running on it share it, so that a path
// made again for a changed loop never takes away the one an analysis is reading.
struct CDocDat::UncompensatedLoop {
    LoopShape shape;        // as asked, without the open-loop unstable poles
    std::vector<cplx> aKey; // A at the probes
    LoopPath path;
    // A loop whose compensator runs faster than it is sampled: at each point of the path, its
    // parts (sampled_loop::DecimatedParts) up the axis at the point's distance from the origin.
    std::vector<std::vector<sampled_loop::Part>> parts;
    // A loop whose sampling is out of step with its modulation, stepped over its frame (none where
    // the loop has no state equations): its stability and gain margin.
    std::shared_ptr<const sampled_loop::FrameLoop> frame;
};

struct CDocDat::AnalysisCache {
    std::shared_ptr<const UncompensatedLoop> loop;
    // The last analysis of the whole loop, the path it was made on and the whole loop at the
    // probes.
    std::shared_ptr<const UncompensatedLoop> analysedOn;
    std::vector<cplx> tKey;
    LoopAnalysis analysis;
};

LoopShape CDocDat::AnalysisShape() const
{
    LoopShape shape;
    if (!m_plant) return shape;
    shape.gridStride = loop_cache::kGridStride;
    if (const sampled_loop::Timing t = SampleTiming(); t.Sampled()) {
        shape.fTop = 0.5 * t.fs;
    } else {
        // The features of a converter's loop lie below its switching frequency and the design's
        // range (the compensator's poles among them): the path goes a decade past them.
        shape.fHigh = 10 * std::max(m_dat.fmax, SwitchingFrequency());
        // A loop read from a table is known up to the table's last row.
        if (!IsPlantBuiltIn() && m_plant->SampleCount() > 1) shape.fEnd = m_plant->m_freq[m_plant->SampleCount() - 1];
    }
    return shape;
}

loop_analysis::ControllerFunction CDocDat::CompensatorFunction(const CMetaFunci& compensator) const
{
    const sampled_loop::Timing t = SampleTiming();
    if (t.Sampled() && (compensator.m_type == 56 || compensator.m_type == 57)) {
        const CDigitalCompAlgor c = compensator.m_digitalComp;
        const double fs = t.compensatorFs;
        return [c, fs](cplx s) { return DigitalAt(c, fs, s); };
    }
    return [&compensator](cplx s) { return compensator.EvaluateElement(s); };
}

std::shared_ptr<const CDocDat::UncompensatedLoop> CDocDat::UncompensatedPath() const
{
    if (!m_analysisCache) m_analysisCache = std::make_shared<AnalysisCache>();
    AnalysisCache& c = *m_analysisCache;
    std::vector<double> w(kProbes.size());
    for (size_t i = 0; i < w.size(); ++i) w[i] = kTwoPi * kProbes[i];
    std::vector<cplx> a(kProbes.size());
    EvalLoopWithoutCompensatorOnAxis(w.data(), static_cast<int>(w.size()), a.data());
    const LoopShape shape = AnalysisShape();
    if (c.loop && SameBits(a, c.loop->aKey) && SameShape(shape, c.loop->shape)) return c.loop;
    LoopShape full = shape;
    // The inner loop's unstable closed-loop poles are poles of the outer loop's A; so are those of
    // the current loop a peak-current-mode plant closes. Neither changes while A does not.
    if (m_plant->m_outerLoop) {
        const std::optional<LoopDesignContext> own = LoopDesignOwnerOf(m_plant.get());
        const CDocDat* inner = own ? own->inner : m_designInner;
        if (inner && inner != this && inner->GetPlant()) full.openLoopUnstable = inner->AnalyseLoop().unstablePoles;
    } else if (m_plant->IsPCMC()) {
        full.openLoopUnstable = CurrentLoopUnstablePoles(m_pcmcSet);
    }
    auto made = std::make_shared<UncompensatedLoop>(UncompensatedLoop{
        shape, std::move(a),
        LoopPath([this](cplx s) { return EvalLoopWithoutCompensator(s); }, full,
                 [this](const double* x, int n, cplx* out) { EvalLoopWithoutCompensatorOnAxis(x, n, out); }),
        {}, {}});
    if (const sampled_loop::Timing t = SampleTiming(); t.Decimated()) {
        for (const LoopPath::Point& p : made->path.Points())
            made->parts.push_back(sampled_loop::DecimatedParts(t, *m_plant, this, std::abs(p.s)));
        made->frame = sampled_loop::FrameLoop::Make(t, *m_plant, plant_context::Sensor(this), plant_context::Modulator(this));
    }
    c.loop = made;
    return made;
}

int CDocDat::OpenLoopUnstablePoles() const { return UncompensatedPath()->path.Shape().openLoopUnstable; }

std::vector<cplx> CDocDat::LoopValuesOnPath(const UncompensatedLoop& loop, const CMetaFunci& compensator) const
{
    const std::vector<LoopPath::Point>& points = loop.path.Points();
    const loop_analysis::ControllerFunction R = CompensatorFunction(compensator);
    std::vector<cplx> values(points.size());
    if (loop.parts.empty()) {
        for (size_t i = 0; i < points.size(); ++i) values[i] = points[i].value * R(points[i].s);
        return values;
    }
    // Each part through the compensator at its own frequency; off the axis, near the origin, the
    // loop is the compensator at the point times what it leaves of the loop as far up the axis.
    for (size_t i = 0; i < points.size(); ++i) {
        const cplx sum = SumOfParts(R, loop.parts[i]);
        const cplx s = points[i].s;
        values[i] = s.real() == 0 ? sum : R(s) * sum / R({0.0, std::abs(s)});
    }
    return values;
}

loop_analysis::LoopFunction CDocDat::LoopFunctionOf(const CMetaFunci& compensator) const
{
    const loop_analysis::ControllerFunction R = CompensatorFunction(compensator);
    const sampled_loop::Timing t = SampleTiming();
    if (!t.Decimated()) return [this, R](cplx s) { return R(s) * EvalLoopWithoutCompensator(s); };
    // Each part through the compensator at its own frequency; off the axis, near the origin, the
    // compensator at the point times what it leaves of the loop as far up the axis.
    return [this, R, t](cplx s) {
        const double y = s.real() == 0 ? std::fabs(s.imag()) : std::abs(s);
        const cplx sum = SumOfParts(R, sampled_loop::DecimatedParts(t, *m_plant, this, y));
        if (s.real() == 0) return s.imag() < 0 ? std::conj(sum) : sum;
        return R(s) * sum / R({0.0, y});
    };
}

namespace {

// A loop out of step with its modulation is stable when its modes over a frame lie inside the unit
// circle, and its gain margin is the change of gain at which one leaves it: what its response
// read at the frequency of a sine put in says of them (its crossings, their margins) does not
// decide either. Its crossings and phase margins stay that response's.
void JudgeOverFrame(const sampled_loop::FrameLoop* frame, const CMetaFunci& compensator, LoopAnalysis& a, bool margin)
{
    if (!frame || !a.finite || (compensator.m_type != 56 && compensator.m_type != 57)) return;
    const CDigitalCompAlgor& c = compensator.m_digitalComp;
    const std::optional<sampled_loop::DifferenceEquation> R =
        sampled_loop::DifferenceEquation::Of(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2);
    if (!R) return;
    a.unstablePoles = frame->UnstableModes(*R);
    if (!margin) return;
    const sampled_loop::FrameMargin m = frame->Margin(*R);
    a.GM = std::fabs(m.db);
    a.gmLevelDb = std::isfinite(m.db) ? -m.db : loop_analysis::kNoLimit;
    a.gmFrequency = std::isfinite(m.db) ? m.f : 0.0;
    if (!a.Stable()) a.GM = -a.GM;
}

} // namespace

LoopAnalysis CDocDat::CountAndCrossingsOf(const CMetaFunci& compensator) const
{
    const std::shared_ptr<const UncompensatedLoop> loop = UncompensatedPath();
    const loop_analysis::LoopFunction T = LoopFunctionOf(compensator);
    LoopAnalysis a = loop_analysis::CountAndCrossings(loop->path, LoopValuesOnPath(*loop, compensator), &T);
    JudgeOverFrame(loop->frame.get(), compensator, a, false);
    return a;
}

LoopAnalysis CDocDat::AnalyseLoop() const
{
    const std::shared_ptr<const UncompensatedLoop> loop = UncompensatedPath();
    AnalysisCache& c = *m_analysisCache;
    const loop_analysis::LoopFunction T = LoopFunctionOf(m_compensator);
    std::vector<cplx> t(kProbes.size());
    for (size_t i = 0; i < t.size(); ++i) t[i] = T({0.0, kTwoPi * kProbes[i]});
    if (c.analysedOn == loop && SameBits(t, c.tKey)) return c.analysis;
    LoopAnalysis analysis = loop_analysis::AnalyseValues(loop->path, LoopValuesOnPath(*loop, m_compensator), &T);
    JudgeOverFrame(loop->frame.get(), m_compensator, analysis, true);
    c.analysedOn = loop;
    c.tKey = std::move(t);
    c.analysis = analysis;
    return analysis;
}

namespace {

bool IsFinite(cplx x) { return std::isfinite(x.real()) && std::isfinite(x.imag()); }

CString NotFiniteAt(const char* what, double f)
{
    return CString(what) + " has no finite value at " + NumbToElect(f) + "Hz";
}

} // namespace

CString CDocDat::NonFiniteLoop(const CMetaFunci* compensator) const
{
    if (!m_plant || m_plant->IsEmpty() || m_sensor.IsEmpty()) return CString();
    const std::shared_ptr<const UncompensatedLoop> loop = UncompensatedPath();
    double f = loop->path.Finite() ? -1.0 : loop->path.NonFiniteHz();
    for (size_t i = 0; f < 0.0 && i < kProbes.size(); ++i)
        if (!IsFinite(loop->aKey[i])) f = kProbes[i];
    if (f >= 0.0) {
        // The element that gives no number there, or the product of finite ones that overflows.
        const cplx s(0.0, kTwoPi * std::max(f, 1e-3));
        if (m_plant->IsPCMC()) {
            if (!std::isfinite(PcmcModulatorGain())) return NotFiniteAt("the modulator", f);
            if (!IsFinite(m_sensor.EvaluateElement(s))) return NotFiniteAt("the sensor", f);
            return NotFiniteAt("the plant", f);
        }
        if (!IsFinite(m_sensor.EvaluateElement(s))) return NotFiniteAt("the sensor", f);
        if (!IsFinite(m_modulator.EvaluateElement(s))) return NotFiniteAt("the modulator", f);
        if (!IsFinite(m_plant->Evaluate(s.real(), s.imag()))) return NotFiniteAt("the plant", f);
        return NotFiniteAt("the loop without its compensator", f);
    }
    // A compensator's coefficients are few: one that is not a number shows at the probes.
    if (!compensator || compensator->IsEmpty()) return CString();
    const loop_analysis::ControllerFunction R = CompensatorFunction(*compensator);
    for (double probe : kProbes)
        if (!IsFinite(R({0.0, kTwoPi * probe}))) return NotFiniteAt("the compensator", probe);
    return CString();
}

bool CDocDat::MeetsPoint(const LoopAnalysis& a, double fc, double PhM)
{
    if (!a.Stable() || !a.followedToItsEnd) return false;
    // The crossing at the point asked, then no crossing whose phase has fallen further (by more
    // than the tolerance): the loop then shows that point, or one of the same margin.
    const auto at = std::find_if(a.crossings.begin(), a.crossings.end(), [&](const loop_analysis::LoopCrossing& c) {
        return std::fabs(c.f / fc - 1) <= kFcTolerance && std::fabs(c.angleMargin - PhM) <= kPhMTolerance;
    });
    if (at == a.crossings.end()) return false;
    return std::all_of(a.crossings.begin(), a.crossings.end(), [&](const loop_analysis::LoopCrossing& c) {
        return c.followedMargin >= at->followedMargin - kPhMTolerance;
    });
}

CString CDocDat::DesignPointRefusal(const LoopAnalysis& a, double fc, double PhM, const CString& loop)
{
    if (MeetsPoint(a, fc, PhM)) return CString();
    // The loop of a design that is the only one is "the loop"; a loop named says which one fails.
    const CString subject = loop.IsEmpty() ? CString("the loop") : loop;
    if (!a.finite) return subject + " has no finite value somewhere";
    CString why;
    if (!a.Stable()) {
        const char* plural = a.unstablePoles == 1 ? "" : "s";
        if (loop.IsEmpty()) why.Format("the closed loop has %d unstable pole%s", a.unstablePoles, plural);
        else why.Format("%s has %d unstable closed-loop pole%s", loop.c_str(), a.unstablePoles, plural);
        return why;
    }
    if (!a.followedToItsEnd) return subject + " is still above 0 dB where it is known up to";
    if (a.crossings.empty()) return subject + " does not cross 0 dB";
    const loop_analysis::CrossoverPoint least = a.Least();
    if (std::fabs(least.Fc / fc - 1) > kFcTolerance)
        return subject + " crosses 0 dB at " + NumbToElect(least.Fc) + "Hz with PhM = " + NumbToElect(least.PhM) + "\xBA";
    return subject + " does not cross 0 dB at " + NumbToElect(fc) + "Hz with PhM = " + NumbToElect(PhM) + "\xBA";
}

bool CDocDat::HasSolutionMap() const
{
    if (!m_plant || m_plant->IsEmpty() || m_sensor.IsEmpty() || !DesignsFromPoint()) return false;
    switch (m_compensator.m_type) {
    case 4: case 35: case 17: case 34: return true;
    // The K plus method is for Type 2 and Type 3 only.
    case 30: case 36: case 39: case 31: case 37: return m_values.designMethod == 0;
    case 56: case 57: return true;
    default: return false;
    }
}

bool CDocDat::MeetsItsPoint()
{
    if (!DesignsFromPoint()) return true;
    const int type = m_compensator.m_type;
    if (type == 85 || type == 86 || type == 87) return true;
    CMetaFunci trial = m_compensator;
    Ccc ccc = m_ccc;
    double kFactor = m_values.kFactor, piGain = m_values.piGain;
    const double fc = m_dat.getFc(), PhM = m_dat.getPhM();
    return DesignForPoint(fc, PhM, trial, ccc, kFactor, piGain, 0) == kDesigned &&
           MeetsPoint(CountAndCrossingsOf(trial), fc, PhM);
}

int CDocDat::SolutionMapMethod() const { return m_values.designMethod == 1 ? 1 : 0; }

void CDocDat::SolutionMapBands(const std::vector<double>& f, std::vector<double>& lower, std::vector<double>& upper)
{
    // The bands are those of the method the map's points are designed by, whatever designed the
    // loop on screen: a Manual design, or gains analysed as given, keeps the K method's map.
    struct MapMethod {
        explicit MapMethod(CDocDat& r)
            : record(r), method(r.m_values.designMethod), fixed(r.m_own.fixedCompensator)
        {
            r.m_values.designMethod = r.SolutionMapMethod();
            r.m_own.fixedCompensator = 0;
        }
        ~MapMethod()
        {
            record.m_values.designMethod = method;
            record.m_own.fixedCompensator = fixed;
        }
        MapMethod(const MapMethod&) = delete;
        MapMethod& operator=(const MapMethod&) = delete;
        CDocDat& record;
        int method, fixed;
    } const mapMethod(*this);
    if (!HasSolutionMap()) {
        lower.assign(f.size(), 180.0);
        upper.assign(f.size(), 180.0);
        return;
    }
    // The inner loop of a double loop is designed with the outer one after it, at the outer's own
    // point, through the inner loop just designed: a point of the inner map is met only where the
    // outer loop is met again too.
    const std::optional<LoopDesignContext> own = LoopDesignOwnerOf(m_plant.get());
    CDocDat* outer = own && own->inner == this && own->outer && own->outer != this ? own->outer : nullptr;
    if (outer && (!outer->GetPlant() || outer->GetPlant()->IsEmpty() || outer->m_compensator.IsEmpty())) outer = nullptr;
    // Each point is designed on copies of the record's compensator, as the design would design it,
    // and judged by the design's acceptance.
    CMetaFunci trial = m_compensator;
    Ccc ccc = m_ccc;
    double kFactor = m_values.kFactor, piGain = m_values.piGain;
    solution_map::Bands(
        f,
        [&](double fc, double PhM) {
            if (DesignForPoint(fc, PhM, trial, ccc, kFactor, piGain, 0) != kDesigned ||
                !MeetsPoint(CountAndCrossingsOf(trial), fc, PhM))
                return false;
            if (!outer) return true;
            std::swap(m_compensator, trial);
            const bool met = outer->MeetsItsPoint();
            std::swap(m_compensator, trial);
            return met;
        },
        lower, upper);
}
