// The whole loop of a record analysed: the path of its loop without compensator, the compensator
// multiplied in, and the verdict on a design point. Every reader of the loop's stability and
// margins (the design, the status bar, the panes, the reports, the maps, the sweeps) takes it from
// here.
#include "loopdesign/DocDat.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/LoopDesignContext.h"
#include "loopdesign/SolutionMapBands.h"
#include "plants/Plant.h"
#include "plants/SampledLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using cplx = std::complex<double>;
using loop_analysis::LoopAnalysis;
using loop_analysis::LoopPath;
using loop_analysis::LoopShape;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A loop is the same loop while its values at these frequencies (Hz) are the same to the bit: no
// change of a plant, an element or a design leaves all of them untouched.
constexpr std::array<double, 8> kProbes{0.0173, 2.71, 31.4, 577.0, 8.3e3, 61.7e3, 433.0e3, 3.07e6};
// How close the crossing a design shows must come to the point asked for: a compensator whose
// coefficients are rounded to a fixed-point format lands near it, not on it.
constexpr double kFcTolerance = 0.005;
constexpr double kPhMTolerance = 0.5;
constexpr int kGridStride = 8;

// A digital compensator's R(z) = (b0·z² + b1·z + b2)/(a0·z² + a1·z + a2) at z = e^(s/fs).
cplx DigitalAt(const CDigitalCompAlgor& c, double fs, cplx s)
{
    const cplx z = std::exp(s / fs);
    const cplx z2 = z * z;
    return (c.b0 * z2 + c.b1 * z + c.b2) / (c.a0 * z2 + c.a1 * z + c.a2);
}

bool SameShape(const LoopShape& a, const LoopShape& b)
{
    return a.fTop == b.fTop && a.fHigh == b.fHigh && a.fEnd == b.fEnd && a.axisPoles == b.axisPoles &&
           a.gridStride == b.gridStride;
}

// The closed-loop poles of the current loop inside a peak-current-mode plant in continuous
// conduction that lie in the right half-plane: they are open-loop poles of the voltage loop. The
// current loop's return ratio is Fm·He(s)·(kf·F0 + S·F2), He = 1/(1 + s/ωp) with its pole in the
// right half-plane for a negative ωp.
int CurrentLoopUnstablePoles(const CTrafunci0& set)
{
    if (set.m_mode != 0 || !set.IsValid()) return 0;
    const loop_analysis::LoopFunction ratio = [&set](cplx s) {
        const cplx F0 = set.m_fun[0].getValue(s.real(), s.imag());
        const cplx F2 = set.m_fun[2].getValue(s.real(), s.imag());
        return set.Fm * set.GetSamplingGain(s) * (set.kf * F0 + set.S * F2);
    };
    LoopShape shape;
    shape.openLoopUnstable = set.wp < 0 ? 1 : 0;
    return loop_analysis::AnalyseWholeLoop(ratio, shape).unstablePoles;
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

struct CDocDat::AnalysisCache {
    LoopShape shape;
    std::vector<cplx> aKey; // A at the probes
    std::unique_ptr<LoopPath> path;
    // A loop whose compensator runs faster than it is sampled: at each point of the path, its
    // parts (sampled_loop::DecimatedParts) up the axis at the point's distance from the origin.
    std::vector<std::vector<sampled_loop::Part>> parts;
    std::vector<cplx> tKey; // the whole loop at the probes
    bool analysed = false;
    LoopAnalysis analysis;
};

LoopShape CDocDat::AnalysisShape() const
{
    LoopShape shape;
    if (!m_plant) return shape;
    // A converter's loop turns slowly on a log axis but round its resonances, where the path's
    // steps are split: an eighth of the grid's points (21 a decade) is enough.
    shape.gridStride = kGridStride;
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

const LoopPath& CDocDat::UncompensatedPath() const
{
    if (!m_analysisCache) m_analysisCache = std::make_shared<AnalysisCache>();
    AnalysisCache& c = *m_analysisCache;
    std::vector<double> w(kProbes.size());
    for (size_t i = 0; i < w.size(); ++i) w[i] = kTwoPi * kProbes[i];
    std::vector<cplx> a(kProbes.size());
    EvalLoopWithoutCompensatorOnAxis(w.data(), static_cast<int>(w.size()), a.data());
    const LoopShape shape = AnalysisShape();
    if (c.path && a == c.aKey && SameShape(shape, c.shape)) return *c.path;
    c.shape = shape;
    c.aKey = a;
    c.analysed = false;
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
    c.shape.openLoopUnstable = full.openLoopUnstable;
    c.path = std::make_unique<LoopPath>([this](cplx s) { return EvalLoopWithoutCompensator(s); }, full,
                                        [this](const double* x, int n, cplx* out) {
                                            EvalLoopWithoutCompensatorOnAxis(x, n, out);
                                        });
    c.parts.clear();
    if (const sampled_loop::Timing t = SampleTiming(); t.Decimated())
        for (const LoopPath::Point& p : c.path->Points())
            c.parts.push_back(sampled_loop::DecimatedParts(t, *m_plant, this, std::abs(p.s)));
    return *c.path;
}

std::vector<cplx> CDocDat::LoopValuesOnPath(const CMetaFunci& compensator) const
{
    const LoopPath& path = UncompensatedPath();
    const std::vector<LoopPath::Point>& points = path.Points();
    const loop_analysis::ControllerFunction R = CompensatorFunction(compensator);
    std::vector<cplx> values(points.size());
    const std::vector<std::vector<sampled_loop::Part>>& parts = m_analysisCache->parts;
    if (parts.empty()) {
        for (size_t i = 0; i < points.size(); ++i) values[i] = points[i].value * R(points[i].s);
        return values;
    }
    // Each part through the compensator at its own frequency; off the axis, near the origin, the
    // loop is the compensator at the point times what it leaves of the loop as far up the axis.
    for (size_t i = 0; i < points.size(); ++i) {
        const cplx sum = SumOfParts(R, parts[i]);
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

LoopAnalysis CDocDat::CountAndCrossingsOf(const CMetaFunci& compensator) const
{
    const loop_analysis::LoopFunction T = LoopFunctionOf(compensator);
    return loop_analysis::CountAndCrossings(UncompensatedPath(), LoopValuesOnPath(compensator), &T);
}

const LoopAnalysis& CDocDat::AnalyseLoop() const
{
    const LoopPath& path = UncompensatedPath();
    AnalysisCache& c = *m_analysisCache;
    const loop_analysis::LoopFunction T = LoopFunctionOf(m_compensator);
    std::vector<cplx> t(kProbes.size());
    for (size_t i = 0; i < t.size(); ++i) t[i] = T({0.0, kTwoPi * kProbes[i]});
    if (c.analysed && t == c.tKey) return c.analysis;
    c.tKey = t;
    c.analysis = loop_analysis::AnalyseValues(path, LoopValuesOnPath(m_compensator), &T);
    c.analysed = true;
    return c.analysis;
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

CString CDocDat::DesignPointRefusal(const LoopAnalysis& a, double fc, double PhM)
{
    if (MeetsPoint(a, fc, PhM)) return CString();
    CString why;
    if (!a.Stable()) {
        why.Format("the closed loop has %d unstable pole%s", a.unstablePoles, a.unstablePoles == 1 ? "" : "s");
        return why;
    }
    if (!a.followedToItsEnd) return "the loop is still above 0 dB where it is known up to";
    if (a.crossings.empty()) return "the loop does not cross 0 dB";
    const loop_analysis::CrossoverPoint least = a.Least();
    if (std::fabs(least.Fc / fc - 1) > kFcTolerance)
        return "the loop crosses 0 dB at " + NumbToElect(least.Fc) + "Hz with PhM = " + NumbToElect(least.PhM) + "\xBA";
    return "the loop does not cross 0 dB at " + NumbToElect(fc) + "Hz with PhM = " + NumbToElect(PhM) + "\xBA";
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
