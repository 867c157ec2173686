#include "core/GraphicInterface.h"

#include "core/GraphPresets.h"
#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "core/FFT.h"
#include "core/Transgen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Waveform graphs get this many samples when the caller leaves the count to the builder.
constexpr int kDefaultWaveformPoints = 300;

// The transient generator works in thousandths: its unit response is scaled by this gain.
constexpr double kStepGain = 0.001;
// No sample is taken at s = 0: the first one is replaced by the response at this frequency (Hz).
constexpr double kNearDcFrequency = 1e-8;
// The drawn input step starts this fraction of the response's span before it and ends as far
// after it.
constexpr double kStepMargin = 0.08;
// The transform behind a step response spans kShortPeriods times the curve it gives, or
// kStepPeriods times where the response has not come within kStillMovingShare of its excursion to its
// final value over the curve's last quarter (powers of two).
constexpr int kShortPeriods = 2;
constexpr int kStepPeriods = 4;
constexpr double kStillMovingShare = 1e-3;

CGraphicInterface::Complex pointAt(double frequency) { return {0.0, kTwoPi * frequency}; }

double magnitudeDb(CGraphicInterface::Complex h) { return 20.0 * std::log10(std::abs(h)); }
double phaseDegrees(CGraphicInterface::Complex h) { return dv::Atan2(h.imag(), h.real()) * 180.0 / kPi; }

std::vector<double> samples(int n)
{
    if (n < 0) throw std::length_error("negative point count for a graph");
    return std::vector<double>(static_cast<size_t>(n), 0.0);
}

std::vector<double> frequencyVector(int n, double fmin, double fmax)
{
    std::vector<double> f = samples(n);
    LogSpace(f, fmin, fmax);
    return f;
}

// Adds the curve of `functionId` to both Bode graphs with the frequencies as x; returns its index.
int addBodeCurve(CGraphicsSetData& set, int functionId, const std::vector<double>& frequencies)
{
    int c = AddCatalogFunctionBode(set, functionId, static_cast<int>(frequencies.size()));
    *set.getXptr(kGraphBodeMagnitude, c) = frequencies;
    *set.getXptr(kGraphBodePhase, c) = frequencies;
    return c;
}

enum class TimeBase { Element, Design };

// One graph per entry of the map; each curve computed by the element, with or without the design
// records.
void fillWaveformGraphs(CGraphicsSetData& set, CGraphicInterface& element, const CurveMap& map, int n,
                        TimeBase timeBase, bool withDesign, CDocDat* record, CDocDat* otherRecord)
{
    if (n == 0) n = kDefaultWaveformPoints;
    std::vector<double> times = samples(n);
    if (timeBase == TimeBase::Element) element.GetTimeBase(times);
    else element.GetDesignTimeBase(times);
    for (const auto& [graphicId, functionIds] : map) {
        int g = AddCatalogGraph(set, graphicId);
        for (int functionId : functionIds) {
            int c = AddCatalogFunctionLast(set, functionId, n);
            std::vector<double>& x = *set.getXptr(g, c);
            x = times;
            std::vector<double>& y = *set.getYptr(g, c);
            if (withDesign) element.FillWaveformWithDesign(functionId, x, y, record, otherRecord);
            else element.FillWaveform(functionId, x, y, &set);
        }
    }
}

} // namespace

std::vector<int> FlattenCurveMap(const CurveMap& map)
{
    std::vector<int> ids;
    for (const auto& entry : map) ids.insert(ids.end(), entry.second.begin(), entry.second.end());
    return ids;
}

// --- Defaults of the interface ------------------------------------------------------------------

void CGraphicInterface::FillBodeMatrix(CGraphicsSetData&) {}
std::vector<int> CGraphicInterface::GetCurveIds() { return {}; }
bool CGraphicInterface::HasCurves(int) { return true; }
std::vector<int> CGraphicInterface::GetLoopCurveIds() { return {}; }
void CGraphicInterface::GetBode(int, const std::vector<double>&, std::vector<double>&, std::vector<double>&,
                                CDocDat*, CDocDat*)
{
}
CGraphicInterface::Complex CGraphicInterface::EvaluateCurve(int, Complex) { return {}; }
bool CGraphicInterface::IsCompensatorLike() { return false; }
void CGraphicInterface::SetEvaluationPoint(Complex) {}
void CGraphicInterface::BeginEvaluation() {}
bool CGraphicInterface::HasMarkerLine(int) { return false; }
double CGraphicInterface::GetMarkerLine(int) { return 0.0; }
double CGraphicInterface::GetCurveTopFrequency(int) { return std::numeric_limits<double>::infinity(); }
void CGraphicInterface::FillGraphs(CGraphicsSetData&) {}
std::vector<int> CGraphicInterface::GetMagnitudeCurveIds() { return {}; }
CGraphicInterface::Complex CGraphicInterface::EvaluateMagnitudeCurve(int, Complex) { return {}; }
void CGraphicInterface::GetTimeBase(std::vector<double>&) {}
void CGraphicInterface::GetDesignTimeBase(std::vector<double>&) {}

std::vector<int> CGraphicInterface::GetStageCurveIds()
{
    std::vector<int> ids = FlattenCurveMap(GetStageGraphs1());
    std::vector<int> more = FlattenCurveMap(GetStageGraphs2());
    ids.insert(ids.end(), more.begin(), more.end());
    more = FlattenCurveMap(GetStageGraphs3());
    ids.insert(ids.end(), more.begin(), more.end());
    return ids;
}

CurveMap CGraphicInterface::GetStageGraphs1() { return {}; }
CurveMap CGraphicInterface::GetStageGraphs2() { return {}; }
CurveMap CGraphicInterface::GetStageGraphs3() { return {}; }
std::vector<int> CGraphicInterface::GetExtraStageCurveIds() { return FlattenCurveMap(GetExtraStageGraphs()); }
CurveMap CGraphicInterface::GetExtraStageGraphs() { return {}; }

std::vector<int> CGraphicInterface::GetAnalogDesignCurveIds()
{
    std::vector<int> ids = FlattenCurveMap(GetAnalogDesignGraphs1());
    std::vector<int> more = FlattenCurveMap(GetAnalogDesignGraphs2());
    ids.insert(ids.end(), more.begin(), more.end());
    return ids;
}

CurveMap CGraphicInterface::GetAnalogDesignGraphs1() { return {}; }
CurveMap CGraphicInterface::GetAnalogDesignGraphs2() { return {}; }
CurveMap CGraphicInterface::GetDigitalDesignGraphs1() { return {}; }
CurveMap CGraphicInterface::GetDigitalDesignGraphs2() { return {}; }
CurveMap CGraphicInterface::GetDesignDataGraphs() { return {}; }
void CGraphicInterface::FillWaveform(int, const std::vector<double>&, std::vector<double>&, CGraphicsSetData*) {}
void CGraphicInterface::FillWaveformWithDesign(int, const std::vector<double>&, std::vector<double>&, CDocDat*,
                                               CDocDat*)
{
}
int CGraphicInterface::GetTimePointCount() { return 0; }
void CGraphicInterface::FillTransients(CGraphicsSetData&, CDocDat*, CDocDat*) {}
int CGraphicInterface::GetTransientSettings(double&, int&, double&, CDocDat*, CDocDat*) { return 1; }
CGraphicInterface::Complex CGraphicInterface::EvaluateKind(Complex, int, CDocDat*, CDocDat*) { return {}; }
void CGraphicInterface::EvaluateStepOnAxis(int stepKind, const double* w, int n, Complex* out, CDocDat* record,
                                           CDocDat* otherRecord)
{
    for (int i = 0; i < n; ++i) out[i] = EvaluateKind(Complex(0.0, w[i]), stepKind, record, otherRecord);
}
void CGraphicInterface::BeginStepSampling(CDocDat*, CDocDat*) {}
bool CGraphicInterface::GetStepRatio(int, CDocDat*, CDocDat*, dv::Polynomial&, dv::Polynomial&) { return false; }
void CGraphicInterface::EndStepSampling() {}
double CGraphicInterface::GetStepScale(int, int, CDocDat*, CDocDat*) { return -1.0; }
double CGraphicInterface::GetStepStartLevel(int, CDocDat*, CDocDat*) { return -1.0; }

// --- Non-virtual helpers ------------------------------------------------------------------------

double CGraphicInterface::getMagnitude(int functionId, double frequency)
{
    return magnitudeDb(EvaluateCurve(functionId, pointAt(frequency)));
}

double CGraphicInterface::getPhase(int functionId, double frequency)
{
    return phaseDegrees(EvaluateCurve(functionId, pointAt(frequency)));
}

void CGraphicInterface::getBode(int functionId, const std::vector<double>& frequencies,
                                std::vector<double>& magnitude, std::vector<double>& phase)
{
    BeginEvaluation();
    if (frequencies.empty()) return;
    if (magnitude.size() < frequencies.size()) magnitude.resize(frequencies.size());
    if (phase.size() < frequencies.size()) phase.resize(frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i) {
        Complex s = pointAt(frequencies[i]);
        SetEvaluationPoint(s);
        Complex h = EvaluateCurve(functionId, s);
        magnitude[i] = magnitudeDb(h);
        phase[i] = phaseDegrees(h);
    }
}

bool CGraphicInterface::getStepResponse(int stepKind, int points, double timeStep, CMatrix& response,
                                        CMatrix& drawing, CDocDat* record, CDocDat* otherRecord, double* finalValue,
                                        StepSpanMemory* memory)
{
    // The curve has 2m − 2 rows, m = points/2 + 1, so points = 2^k gives the FFT a power of two.
    const int m = points / 2 + 1;
    const double span = (2.0 * m - 1.0) * timeStep;
    if (span == 0.0 || static_cast<unsigned>(stepKind) > 2u) return false;
    if (m < 2) return false; // no step response can be formed from fewer than two samples
    const int rows = 2 * m - 2;
    if (rows > INT_MAX / kStepPeriods) return false;

    // The transform sees the response as periodic: sampled every 1/(rows·Δt) it would wrap what
    // is left of the response at the end of the curve onto its start, and the running sum would
    // end on the final value whether the response has settled or not. The samples are taken
    // kShortPeriods, or where the response has not settled by the curve's end kStepPeriods, times closer,
    // so that the transform's period is that many curves long and the rows kept, the first `rows`
    // of it, are the response itself; the time step is Δt exactly.
    const int length = rows * kStepPeriods;
    const int samples = length / 2 + 1;
    const double df = 1.0 / (length * timeStep);

    const double start = GetStepStartLevel(stepKind, record, otherRecord);
    if (start == -1.0) return false;
    const double scale = GetStepScale(0, stepKind, record, otherRecord);
    if (scale == -1.0) return false;
    // The transform takes powers of two only: a curve of any other length is refused (and the
    // response left empty), whichever way it would be formed.
    if (dv::detail::FftStageCount(length) < 0) {
        response.Deallocate();
        return false;
    }

    // A loop of ratios of polynomials has its step exactly, from the ratio: the rows are written
    // unscaled into the response's value column first.
    dv::Polynomial num, den;
    bool exact = false;
    if (GetStepRatio(stepKind, record, otherRecord, num, den)) {
        response.AllocateForOverwrite(rows, 2);
        exact = dv::StepResponseOfRatio(num, den, timeStep, rows, &response[0][1], 2);
    }
    Complex dc;
    // The samples, their frequencies and transforms, kept from one step to the next.
    thread_local std::vector<Complex> h, odd, z;
    thread_local std::vector<double> omega;
    {
        struct Sampling {
            CGraphicInterface& element;
            ~Sampling() { element.EndStepSampling(); }
        } sampling{*this};
        BeginStepSampling(record, otherRecord);
        dc = EvaluateKind(pointAt(kNearDcFrequency), stepKind, record, otherRecord);
        if (!exact) {
            // First a period of kShortPeriods curves: the samples at multiples of its df, the
            // first one replaced by the response just above 0 Hz. A shorter span of the same loop
            // may have formed this very period already as its longer one.
            const int shortLength = rows * kShortPeriods;
            const int count = shortLength / 2 + 1;
            const double shortDf = 1.0 / (shortLength * timeStep);
            StepSpanMemory::Period* kept = memory ? &memory->kinds[stepKind] : nullptr;
            bool formed = false;
            if (kept && kept->length == shortLength && kept->df == shortDf &&
                kept->samples.size() == static_cast<size_t>(count) && kept->samples[0] == dc) {
                h.swap(kept->samples);
                z.swap(kept->transform);
                kept->length = 0;
                formed = true;
            } else {
                h.resize(static_cast<size_t>(count));
                omega.resize(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i) omega[static_cast<size_t>(i)] = pointAt(i * shortDf).imag();
                EvaluateStepOnAxis(stepKind, omega.data(), count, h.data(), record, otherRecord);
                h[0] = dc;
                formed = StepTransform(count, h.data(), z);
            }
            double unsettled = 0;
            if (!formed || !StepRowsFromTransform(z, shortDf, dc.real(), kStepGain, start, scale, rows, response,
                                                  &unsettled)) {
                response.Deallocate();
            } else if (unsettled > kStillMovingShare) {
                // The response may go on long enough after the curve to wrap onto it: the period is
                // made kStepPeriods curves long. Its samples at the even multiples of df are those
                // taken (df is half the short period's, to the bit); the odd ones are taken now.
                const int odds = samples / 2;
                h.resize(static_cast<size_t>(samples));
                for (int i = count - 1; i > 0; --i) h[static_cast<size_t>(2 * i)] = h[static_cast<size_t>(i)];
                omega.resize(static_cast<size_t>(odds));
                odd.resize(static_cast<size_t>(odds));
                for (int j = 0; j < odds; ++j) omega[static_cast<size_t>(j)] = pointAt((2 * j + 1) * df).imag();
                EvaluateStepOnAxis(stepKind, omega.data(), odds, odd.data(), record, otherRecord);
                for (int j = 0; j < odds; ++j) h[static_cast<size_t>(2 * j + 1)] = odd[static_cast<size_t>(j)];
                if (!StepTransform(samples, h.data(), z) ||
                    !StepRowsFromTransform(z, df, dc.real(), kStepGain, start, scale, rows, response)) {
                    response.Deallocate();
                } else if (kept) {
                    kept->length = length;
                    kept->df = df;
                    kept->samples.swap(h);
                    kept->transform.swap(z);
                }
            }
        }
    }

    if (exact) {
        // The rows' times as the transform's pass gives them: Δt = 1/(length·df) added up.
        const double dt = 1.0 / (length * df);
        double t = 0;
        response[0][0] = t;
        response[0][1] = start;
        for (int k = 1; k < rows; ++k) {
            double* row = response[k];
            t += dt;
            row[0] = t;
            row[1] = kStepGain * row[1] * scale + start;
        }
    }

    const double height = GetStepScale(1, stepKind, record, otherRecord);
    if (height == -1.0) return false;
    const double h0 = std::abs(dc) * kStepGain * height;
    if (finalValue) *finalValue = kStepGain * dc.real() * scale + start;

    const int rowCount = response.GetRowCount();
    if (rowCount < 1 || response.GetColumnCount() < 2) return false;
    const double t0 = response[0][0];
    const double t1 = response[std::min(m - 1, rowCount - 1)][0];
    const double w = kStepMargin * (t1 - t0);
    drawing.Allocate(4, 2);
    drawing[0][0] = t0 - w;
    drawing[0][1] = start;
    drawing[1][0] = t0;
    drawing[1][1] = start;
    drawing[2][0] = t0;
    drawing[2][1] = start + h0;
    drawing[3][0] = t1 + w;
    drawing[3][1] = start + h0;
    return true;
}

std::vector<int> CGraphicInterface::GetWaveformIds1() { return FlattenCurveMap(GetStageGraphs1()); }
std::vector<int> CGraphicInterface::GetWaveformIds2() { return FlattenCurveMap(GetStageGraphs2()); }
std::vector<int> CGraphicInterface::GetWaveformIds3() { return FlattenCurveMap(GetStageGraphs3()); }
std::vector<int> CGraphicInterface::GetWaveformIdsExtra1() { return FlattenCurveMap(GetAnalogDesignGraphs1()); }
std::vector<int> CGraphicInterface::GetWaveformIdsExtra2() { return FlattenCurveMap(GetAnalogDesignGraphs2()); }

// --- Builders -----------------------------------------------------------------------------------

namespace {

bool Wanted(const std::vector<int>* only, int functionId)
{
    return !only || std::find(only->begin(), only->end(), functionId) != only->end();
}

} // namespace

void FillBodeGraphics(CGraphicsSetData& set, CGraphicInterface& element, int n, double fmin, double fmax,
                      const std::vector<int>* only)
{
    std::vector<double> frequencies = frequencyVector(n, fmin, fmax);
    if (set.IsEmpty()) AddGraphsBode(set);
    for (int functionId : element.GetCurveIds()) {
        if (!Wanted(only, functionId)) continue;
        int c = addBodeCurve(set, functionId, frequencies);
        bool enabled = element.HasCurves(functionId);
        set.setEnabled(kGraphBodeMagnitude, c, enabled);
        set.setEnabled(kGraphBodePhase, c, enabled);
        if (element.HasMarkerLine(functionId)) {
            double x = element.GetMarkerLine(functionId);
            for (int g : {kGraphBodeMagnitude, kGraphBodePhase}) {
                set.setHasVertLine(g, c, true);
                set.setVertLine(g, c, x);
            }
        }
    }
    element.FillBodeMatrix(set);
}

void FillBodeGraphicsWithDesign(CGraphicsSetData& set, CGraphicInterface& element, CDocDat* record,
                                CDocDat* otherRecord, int n, double fmin, double fmax, const std::vector<int>* only)
{
    std::vector<double> frequencies = frequencyVector(n, fmin, fmax);
    if (set.IsEmpty()) AddGraphsBode(set);
    for (int functionId : element.GetLoopCurveIds()) {
        if (!Wanted(only, functionId)) continue;
        int c = addBodeCurve(set, functionId, frequencies);
        std::vector<double>& phase = *set.getYptr(kGraphBodePhase, c);
        element.GetBode(functionId, frequencies, *set.getYptr(kGraphBodeMagnitude, c), phase, record, otherRecord);
        UnwrapPhase(phase);
    }
}

void FillMagnitudeGraphics(CGraphicsSetData& set, CGraphicInterface& element, int n, double fmin, double fmax)
{
    std::vector<double> frequencies = frequencyVector(n, fmin, fmax);
    if (set.IsEmpty()) AddGraphMagnitude(set);
    for (int functionId : element.GetMagnitudeCurveIds()) {
        int c = AddCatalogFunction(set, functionId, n);
        *set.getXptr(kGraphBodeMagnitude, c) = frequencies;
    }
    element.FillGraphs(set);
}

void FillWaveformGraphics(CGraphicsSetData& set, CGraphicInterface& element, int n)
{
    FillWaveformGraphicsOfMap(set, element, element.GetStageGraphs1(), n);
    FillWaveformGraphicsOfMap(set, element, element.GetStageGraphs2(), n);
    FillWaveformGraphicsOfMap(set, element, element.GetStageGraphs3(), n);
}

void FillWaveformGraphicsOfMap(CGraphicsSetData& set, CGraphicInterface& element, CurveMap map, int n)
{
    fillWaveformGraphs(set, element, map, n, TimeBase::Element, false, nullptr, nullptr);
}

void FillWaveformGraphicsOfMapWithDesign(CGraphicsSetData& set, CGraphicInterface& element, CurveMap map,
                                         CDocDat* record, CDocDat* otherRecord, int n)
{
    fillWaveformGraphs(set, element, map, n, TimeBase::Element, true, record, otherRecord);
}

void FillWaveformGraphicsWithDesign(CGraphicsSetData& set, CGraphicInterface& element, CDocDat* record,
                                    CDocDat* otherRecord, int n)
{
    fillWaveformGraphs(set, element, element.GetDesignDataGraphs(), n, TimeBase::Design, true, record, otherRecord);
}
