// CPlant: the magnitude-against-phase curve of the loop gain and the three step responses with
// the settings they are computed with.
#include "plants/Plant.h"

#include "core/GraphPresets.h"
#include "core/Matrix.h"
#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "core/StepSettling.h"
#include "plants/PlantContext.h"

#include <cfloat>
#include <cmath>

using Complex = std::complex<double>;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// Default point count of the magnitude-against-phase curve.
constexpr int kNicholsPoints = 600;
// Neighbours further apart in phase than this get extra points between them, one per step.
constexpr double kNicholsPhaseStep = 8.0;

double phaseDeg(Complex t) { return dv::Atan2(t.imag(), t.real()) * 180.0 / kPi; }
double modulus(Complex t) { return std::sqrt(t.real() * t.real() + t.imag() * t.imag()); }

} // namespace

void CPlant::FillNicholsCurve(CGraphicsSetData& set, CDocDat* record, CDocDat* otherRecord,
                              std::vector<double>& frequencies, double fmin, double fmax, int points)
{
    const int n = points == 0 ? kNicholsPoints : points;
    if (n < 0) return;
    frequencies.assign(static_cast<size_t>(n), 0.0);
    LogSpace(frequencies, fmin, fmax);
    if (set.IsEmpty()) AddGraphNichols(set);
    const int c = AddFunctionNichols(n, set, true);

    std::vector<double> phase(static_cast<size_t>(n)), magnitude(static_cast<size_t>(n));
    // The loop gain over the whole sweep at once.
    std::vector<double> w(frequencies.size());
    std::vector<Complex> gains(frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i) w[i] = kTwoPi * frequencies[i];
    EvalLoopGainOnAxis(w.data(), n, gains.data(), record, otherRecord);
    double smallest = DBL_MAX, largest = DBL_MIN;
    for (size_t i = 0; i < frequencies.size(); ++i) {
        const Complex T = gains[i];
        phase[i] = phaseDeg(T);
        magnitude[i] = modulus(T);
        if (magnitude[i] < smallest) smallest = magnitude[i];
        if (magnitude[i] > largest) largest = magnitude[i];
    }
    UnwrapPhase(phase);

    // Where the phase jumps, points are inserted so that the curve has no long straight chords.
    // Their phases are brought onto the unwrapped branch of the point before them.
    if (n >= 4) {
        size_t extra = 0;
        for (size_t i = 0; i + 1 < phase.size(); ++i) {
            const double step = std::fabs(phase[i + 1] - phase[i]);
            if (step > kNicholsPhaseStep) extra += static_cast<size_t>(step / kNicholsPhaseStep);
        }
        if (extra > 0) {
            // The inserted frequencies first, then the loop gain at all of them at once.
            std::vector<double> inserted, wInserted;
            inserted.reserve(extra);
            for (size_t i = 0; i + 1 < phase.size(); ++i) {
                const double step = std::fabs(phase[i + 1] - phase[i]);
                if (!(step > kNicholsPhaseStep)) continue;
                const int d = static_cast<int>(step / kNicholsPhaseStep);
                const double l0 = std::log10(frequencies[i]);
                const double dl = (std::log10(frequencies[i + 1]) - l0) / (d + 1);
                for (int k = 1; k <= d; ++k) inserted.push_back(std::pow(10.0, l0 + k * dl));
            }
            wInserted.resize(inserted.size());
            for (size_t j = 0; j < inserted.size(); ++j) wInserted[j] = kTwoPi * inserted[j];
            gains.resize(inserted.size());
            EvalLoopGainOnAxis(wInserted.data(), static_cast<int>(inserted.size()), gains.data(), record, otherRecord);

            std::vector<double> f2, p2, m2;
            f2.reserve(phase.size() + extra);
            p2.reserve(phase.size() + extra);
            m2.reserve(phase.size() + extra);
            size_t next = 0;
            for (size_t i = 0; i < phase.size(); ++i) {
                f2.push_back(frequencies[i]);
                p2.push_back(phase[i]);
                m2.push_back(magnitude[i]);
                if (i + 1 == phase.size()) break;
                const double step = std::fabs(phase[i + 1] - phase[i]);
                if (!(step > kNicholsPhaseStep)) continue;
                const int d = static_cast<int>(step / kNicholsPhaseStep);
                for (int k = 1; k <= d; ++k, ++next) {
                    const Complex T = gains[next];
                    double p = phaseDeg(T);
                    p += 360.0 * std::round((p2.back() - p) / 360.0);
                    f2.push_back(inserted[next]);
                    p2.push_back(p);
                    m2.push_back(modulus(T));
                }
            }
            frequencies.swap(f2);
            phase.swap(p2);
            magnitude.swap(m2);
        }
    }
    *set.getXptr(0, c) = phase;
    *set.getYptr(0, c) = magnitude;
    set.setXRange(0, c, smallest, largest);
}

int CPlant::TransientSettingsFor(double f1, double f2, double& endFrequency, int& points, double& timeStep)
{
    if (f2 == 0 || !std::isfinite(f1) || !std::isfinite(f2)) return 0;
    double F = 0;
    int N = 0;
    if (f2 > f1) {
        F = 50.0 * f2;
        N = 512;
    } else {
        // Enough samples to resolve f1 over a span that shows the loop settle at f2, a power of
        // two for the transform, at most 2^15.
        const double octaves = std::log10(250.0 * f1 / (kPi * f2)) / std::log10(2.0);
        if (!std::isfinite(octaves)) return 0;
        const double k = std::trunc(octaves) + 1.0;
        N = static_cast<int>(std::pow(2.0, std::min(k, 15.0)));
        if (N < 512) N = 512;
        F = 25.0 * f1;
    }
    endFrequency = F;
    points = N;
    timeStep = N / ((N + 1.0) * 2.0 * F);
    return 1;
}

int CPlant::GetTransientSettings(double& endFrequency, int& points, double& timeStep, CDocDat* record,
                                 CDocDat* otherRecord)
{
    double f1 = 0, f2 = 0;
    switch (GetTimeRangeMode()) {
    case 0:
        if (GetParamB() == 0 || !GetNaturalFrequency(f1)) return 0;
        break;
    case 1: f1 = plant_context::CrossoverFrequency(otherRecord); break;
    case 2:
        if (!FindTableCharacteristicFrequency(f1, f2, record)) return 0;
        break;
    default: return 0;
    }
    f2 = plant_context::CrossoverFrequency(record);
    return TransientSettingsFor(f1, f2, endFrequency, points, timeStep);
}

bool CPlant::FindTableCharacteristicFrequency(double& f1, double& f2, CDocDat* record)
{
    f2 = plant_context::CrossoverFrequency(record);
    const int n = SampleCount();
    if (n < 2) return false;
    const std::vector<double>& f = m_freq;
    // The plant's curve at the table's frequencies all at once; magnitudes and phases as
    // getMagnitude and getPhase form them, where the search reads them.
    std::vector<double> w(static_cast<size_t>(n));
    std::vector<Complex> h(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) w[static_cast<size_t>(i)] = kTwoPi * f[static_cast<size_t>(i)];
    EvaluateCurveOnAxis(1, w.data(), n, h.data());
    const auto magnitudeAt = [&](int i) { return 20.0 * std::log10(std::abs(h[static_cast<size_t>(i)])); };
    const auto phaseAt = [&](int i) { return phaseDeg(h[static_cast<size_t>(i)]); };
    if (n >= 4) {
        // Walking down, the magnitudes at i + 1 and i + 2 are the last step's at i and i + 1.
        double m1 = magnitudeAt(n - 2), m2 = magnitudeAt(n - 1);
        for (int i = n - 3; i >= 1; --i) {
            const double m0 = magnitudeAt(i);
            if (m1 > m0 && !(m1 < m2)) {
                f1 = (f[i] + f[i + 1]) / 2.0;
                return true;
            }
            m2 = m1;
            m1 = m0;
        }
    }
    double previous = phaseAt(0);
    for (int i = 1; i < n; ++i) {
        const double current = phaseAt(i);
        for (double level : {-45.0, -315.0}) {
            if ((previous - level) * (current - level) <= 0) {
                f1 = (f[i - 1] + f[i]) / 2.0;
                return true;
            }
        }
        previous = current;
    }
    return false;
}

void CPlant::FillTransients(CGraphicsSetData& set, CDocDat* record, CDocDat* otherRecord)
{
    if (!CanReferenceStep()) return;
    // Used as they stand when the plant gives no settings of its own.
    double F = 1000000.0, x = 10.101;
    int N = 257;
    GetTransientSettings(F, N, x, record, otherRecord);

    const bool userPlant = m_type == 2 || m_type == 16 || m_type == 26 || m_type == 27 || m_type == 38;
    const bool offered[3] = {true, CanOutputCurrentStep(), !userPlant};
    // The span grows, with its time step kept, until every response has settled in it, as the
    // loop's own steps do (step_settling).
    CMatrix responses[3], drawings[3];
    bool computed[3] = {false, false, false};
    StepSpanMemory memory; // a longer span starts from the transforms the shorter one formed last
    for (;;) {
        bool settled = true;
        for (int kind = 0; kind < 3; ++kind) {
            double finalValue = 0;
            computed[kind] = offered[kind] && getStepResponse(kind, N, x, responses[kind], drawings[kind], record,
                                                              otherRecord, &finalValue, &memory);
            if (computed[kind]) settled = settled && step_settling::SettledWithin(responses[kind], finalValue);
        }
        const int longer = step_settling::LongerSpan(N);
        if (settled || longer == 0) break;
        N = longer;
    }

    using Preset = int (*)(int, CGraphicsSetData&);
    const Preset curves[3] = {AddFunctionReferenceStep, AddFunctionOutputCurrent, AddFunctionInputVoltage};
    const Preset steps[3] = {AddFunctionReferenceStepAux, AddFunctionOutputCurrentAux, AddFunctionInputVoltageAux};
    for (int kind = 0; kind < 3; ++kind) {
        if (!computed[kind]) continue;
        const CMatrix& response = responses[kind];
        const CMatrix& drawing = drawings[kind];
        const int rows = response.GetRowCount();
        if (rows < 1 || response.GetColumnCount() < 2) continue;
        if (set.IsEmpty()) AddGraphTransients(set);

        const int c = curves[kind](rows, set);
        std::vector<double>& xs = *set.getXptr(0, c);
        std::vector<double>& ys = *set.getYptr(0, c);
        for (int r = 0; r < rows; ++r) {
            xs[static_cast<size_t>(r)] = response[r][0];
            ys[static_cast<size_t>(r)] = response[r][1];
        }
        const double t0 = response[0][0], tEnd = response[rows - 1][0];
        const double e = 0.08 * (tEnd - t0);
        const int cs = steps[kind](4, set);
        *set.getXptr(0, cs) = {t0 - e, t0, t0, tEnd + e};
        std::vector<double>& stepY = *set.getYptr(0, cs);
        const bool hasShape = drawing.GetRowCount() == 4 && drawing.GetColumnCount() == 2;
        for (int r = 0; r < 4; ++r)
            stepY[static_cast<size_t>(r)] = hasShape ? drawing[r][1] : response[std::min(r, rows - 1)][1];
    }
}
