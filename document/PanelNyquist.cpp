// The Nyquist panel of the active loop (graph 2 of its record): the loop gain T as phase against
// magnitude, drawn in polar form, with the compensator's frequencies marked on it.
#include "document/CtrolDoc.h"
#include "document/PanelStyle.h"

#include "core/NumericHelpers.h"
#include "loopdesign/method/MethodRules.h"
#include "plants/Plant.h"
#include "libs/orvand/LoadFunciVectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace {
constexpr int kLoopGainId = 40;
constexpr const char* kRunningNyquistTitle = "|Tz| vs Tz(deg): the loop as it runs digitally";
constexpr const char* kRunningNyquistName = "|T(z)| vs T(z) phase, as it runs digitally";

// The loop that runs digitally, Tz, from the design range's low end up to half the sampling
// frequency (beyond, it repeats itself mirrored): phases unwrapped, in degrees; magnitudes plain.
struct RunningNyquistCurve {
    std::vector<double> frequency, phase, magnitude;
    double top = 0;
    double smallest = 0, largest = 0;
    // A phase in degrees brought onto the curve's branch at the frequency nearest f.
    double PhaseNear(double f, double degrees) const
    {
        if (frequency.empty()) return degrees;
        const auto it = std::lower_bound(frequency.begin(), frequency.end(), f);
        const size_t i = std::min(static_cast<size_t>(it - frequency.begin()), frequency.size() - 1);
        return degrees + 360 * std::round((phase[i] - degrees) / 360);
    }
};

RunningNyquistCurve RunningNyquistOf(const CDocDat& d, int n)
{
    RunningNyquistCurve c;
    const double fs = d.m_compensator.m_fs;
    c.top = std::min(d.m_dat.fmax, 0.5 * fs);
    const double fmin = d.m_dat.fmin;
    if (!(fmin > 0) || !(c.top > fmin)) return c;
    const double l0 = std::log10(fmin), l1 = std::log10(c.top);
    c.smallest = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
        const double f = i == n - 1 ? c.top : std::pow(10.0, l0 + i * (l1 - l0) / (n - 1));
        const std::complex<double> t = d.EvalDigitalLoopGain(f);
        c.frequency.push_back(f);
        c.phase.push_back(std::arg(t) * 180 / std::numbers::pi);
        c.magnitude.push_back(std::abs(t));
        c.smallest = std::min(c.smallest, c.magnitude.back());
        c.largest = std::max(c.largest, c.magnitude.back());
    }
    UnwrapPhase(c.phase);
    return c;
}
// fz1, fz2, fp1, fp2, fi: point style and colour.
constexpr int kMarkerStyle[5] = {0, 1, 0, 1, 0};
constexpr COLORREF kMarkerColor[5] = {0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF0000};
} // namespace

int CCtrolDoc::BuildNyquistPanel(int n)
{
    CDocDat* d = GetActiveDocDat();
    if (!d) return 0;
    CGrafi& graph = d->m_graphs[CDocDat::kGraphNyquist];
    graph.ResetContent();
    CPlant* plant = d->GetPlant();
    if (n < 2 || n > kMaxPanelPoints || d->m_compensator.IsEmpty() || !plant) return 0;

    CGraphicsSetData set;
    std::vector<double> frequencies;
    // A sampled loop's curve ends at half its sampling frequency, where it turns back mirrored.
    plant->FillNicholsCurve(set, &m_outerRecord, &m_innerRecord, frequencies, d->m_dat.fmin, d->LoopTopFrequency(), n);
    if (set.getNumGraphics() < 1 || set.getNumFunctions(0) < 1) return 0;

    // A design run digitally draws the loop that runs, Tz, not the analog T it was designed as:
    // its stability is that of Tz's curve round -1, and the title says when it is unstable.
    const bool digital = d->RunsDigitalVersion();
    RunningNyquistCurve running;
    if (digital) running = RunningNyquistOf(*d, n);
    CString title = set.getTitle(0);
    if (digital) {
        const loop_analysis::LoopAnalysis a = d->AnalyseDigitalVersion();
        title = a.Stable() ? CString(kRunningNyquistTitle) : "Tz: " + method::DigitalUnstableShort(a.unstablePoles, a.finite);
    }
    ApplyPanelStyle(graph, panel_style::kNyquist, title, set.getXLabel(0), set.isLogX(0) ? 1 : 0, set.getYLabel(0));
    graph.AllocNumFuncis(1);
    CFunci* series = graph.getPtrFunci(0);
    if (digital) {
        LoadFunciVectors(series, running.phase, running.magnitude);
        series->setName(CString(kRunningNyquistName));
    } else {
        LoadFunciVectors(series, *set.getXptr(0, 0), *set.getYptr(0, 0));
        series->setName(set.getName(0, 0));
    }
    series->setColor(set.getColor(0, 0));
    series->setTipoGraf(set.getTipoGraf(0, 0));

    // Every frequency gets its marker, wherever it falls and also before a design set it; on the
    // loop that runs only those below half its sampling frequency, where its curve ends.
    const std::array<double, 5>& f = d->m_values.savedManualFreqs;
    int markers = 0;
    for (double x : f)
        if (!digital || (x > 0 && x <= running.top)) ++markers;
    graph.AllocatePuntos(markers);
    int p = 0;
    for (int i = 0; i < 5; ++i) {
        const double fi = f[static_cast<size_t>(i)];
        if (digital) {
            if (!(fi > 0 && fi <= running.top)) continue;
            const std::complex<double> t = d->EvalDigitalLoopGain(fi);
            graph.setPunto(p++, running.PhaseNear(fi, std::arg(t) * 180 / std::numbers::pi), std::abs(t),
                           kMarkerStyle[i], kMarkerColor[i]);
            continue;
        }
        const double x = plant->GetArgDeg(kLoopGainId, fi, &m_outerRecord, &m_innerRecord);
        graph.setPunto(p++, x, d->GetTMod(fi), kMarkerStyle[i], kMarkerColor[i]);
    }

    // The radial scale spans the magnitudes of the loop drawn; the rest of the scale stays as it was.
    double smallest = 0, largest = 0;
    if (digital) {
        smallest = running.smallest;
        largest = running.largest;
    } else {
        set.getXRange(0, 0, smallest, largest);
    }
    double xMin, xMax, xMajor, xMinor, yMin, yMax, yMajor, yMinor;
    graph.getMinMaxDivmayDivmen(&xMin, &xMax, &xMajor, &xMinor, &yMin, &yMax, &yMajor, &yMinor);
    graph.setMinMaxDivmayDivmen(xMin, xMax, xMajor, xMinor, smallest, largest, yMajor, yMinor);
    graph.setEnablePaint(1);
    return 1;
}
