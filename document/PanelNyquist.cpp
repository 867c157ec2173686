// The Nyquist panel of the active loop (graph 2 of its record): the loop gain T as phase against
// magnitude, drawn in polar form, with the compensator's frequencies marked on it.
#include "document/CtrolDoc.h"
#include "document/PanelStyle.h"

#include "plants/Plant.h"
#include "libs/orvand/LoadFunciVectors.h"

#include <array>

namespace {
constexpr int kLoopGainId = 40;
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

    ApplyPanelStyle(graph, panel_style::kNyquist, set.getTitle(0), set.getXLabel(0), set.isLogX(0) ? 1 : 0,
                    set.getYLabel(0));
    graph.AllocNumFuncis(1);
    CFunci* series = graph.getPtrFunci(0);
    LoadFunciVectors(series, *set.getXptr(0, 0), *set.getYptr(0, 0));
    series->setName(set.getName(0, 0));
    series->setColor(set.getColor(0, 0));
    series->setTipoGraf(set.getTipoGraf(0, 0));

    // Every frequency gets its marker, wherever it falls and also before a design set it.
    graph.AllocatePuntos(5);
    const std::array<double, 5>& f = d->m_values.savedManualFreqs;
    for (int i = 0; i < 5; ++i) {
        const double x = plant->GetArgDeg(kLoopGainId, f[static_cast<size_t>(i)], &m_outerRecord, &m_innerRecord);
        graph.setPunto(i, x, d->GetTMod(f[static_cast<size_t>(i)]), kMarkerStyle[i], kMarkerColor[i]);
    }

    // The radial scale spans the magnitudes of T; the rest of the scale stays as it was.
    double smallest = 0, largest = 0;
    set.getXRange(0, 0, smallest, largest);
    double xMin, xMax, xMajor, xMinor, yMin, yMax, yMajor, yMinor;
    graph.getMinMaxDivmayDivmen(&xMin, &xMax, &xMajor, &xMinor, &yMin, &yMax, &yMajor, &yMinor);
    graph.setMinMaxDivmayDivmen(xMin, xMax, xMajor, xMinor, smallest, largest, yMajor, yMinor);
    graph.setEnablePaint(1);
    return 1;
}
