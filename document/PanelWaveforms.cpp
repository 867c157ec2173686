// The waveform panels of the outer record: graphs 4 to 6 (the power stage's waveforms) and 7, 8
// (the modulator's or, for digital compensators, the sampling and timing waveforms). Each panel is
// graph 0 of a graph set that the document's plant fills from one of its curve maps.
#include "document/CtrolDoc.h"
#include "document/PanelStyle.h"

#include "core/GraphicInterface.h"
#include "plants/PfcLineModel.h"
#include "plants/Plant.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

constexpr int kWaveformSamples = 300;
constexpr int kAdHocDpwm = 3;
constexpr double kPi = 3.14159265358979323846;
// The period of the line when its frequency is not known: 50 Hz mains.
constexpr double kDefaultLinePeriod = 0.02;

enum class Fill { Plain, WithDesign };
enum class Scale { Auto, Limited };

void Rescale(CGrafi& g, Scale scale)
{
    if (scale == Scale::Auto)
        g.CalMinMaxDivMayMen();
    else
        g.CalMinMaxDivMayMen(0, 5);
}

} // namespace

// One waveform panel: the map's graph set, graph 0 copied into the panel, then the caller's
// markers, the scale and the paint flag. Returns the filled set's curve count of graph 0.
namespace {
struct WaveformPanel {
    int graph;
    CurveMap map;
    Fill fill;
    const PanelStyle* style;
    CString titleSuffix;
};

// The waveforms are a steady state, drawn from the element's own time base (a few periods from a
// point of its choosing, half a switching period for the switching stages). The pane's time axis is
// rounded to round times, up to a major step wider than that base on each side: the waveforms are
// drawn on over the whole axis, so that no pane shows empty strips at its ends. The base's own
// samples stay (some sit on the circuit's edges); samples of the same step are added before and
// after it, the outermost on the axis's ends, and every curve is computed again on the whole base.
void ExtendToRoundedAxis(CGraphicsSetData& set, CPlant& plant, const WaveformPanel& p, CCtrolDoc& doc)
{
    if (set.getNumGraphics() == 0 || p.map.empty() || set.getNumFunctions(0) == 0) return;
    const std::vector<int>& ids = p.map.begin()->second;
    const std::vector<double> base = *set.getXptr(0, 0);
    const size_t n = base.size();
    if (n < 2 || !(base.back() > base.front())) return;
    double lo = base.front(), hi = base.back();
    for (double x : base) {
        if (!std::isfinite(x)) return;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // The span rounded as either scale of the panes rounds it; a span rounded once may round wider
    // again (0 .. 25 us takes 0 .. 30 us): rounded until both keep it.
    double axisMin = lo, axisMax = hi, major = 0, minor = 0;
    for (int pass = 0; pass < 6; ++pass) {
        double a = axisMin, b = axisMax, a0 = axisMin, b0 = axisMax;
        CGrafi::CalculaEscala(axisMin, axisMax, &a, &b, &major, &minor, 0);
        CGrafi::CalculaEscala(axisMin, axisMax, &a0, &b0, &major, &minor, 0, 0);
        const double wideMin = std::min({a, a0, axisMin}), wideMax = std::max({b, b0, axisMax});
        if (wideMin == axisMin && wideMax == axisMax) break;
        axisMin = wideMin;
        axisMax = wideMax;
    }
    const double step = (hi - lo) / static_cast<double>(n - 1);
    const double slack = 1e-9 * (hi - lo);
    if (!(axisMin < lo - slack || axisMax > hi + slack) || !(step > 0)) return;
    std::vector<double> times;
    const auto before = static_cast<size_t>(std::ceil((lo - axisMin) / step - 1e-9));
    for (size_t k = before; k >= 1; --k) times.push_back(k == before ? axisMin : lo - static_cast<double>(k) * step);
    times.insert(times.end(), base.begin(), base.end());
    const auto after = static_cast<size_t>(std::ceil((axisMax - hi) / step - 1e-9));
    for (size_t k = 1; k <= after; ++k) times.push_back(k == after ? axisMax : hi + static_cast<double>(k) * step);
    const int curves = std::min(set.getNumFunctions(0), static_cast<int>(ids.size()));
    for (int c = 0; c < curves; ++c) {
        std::vector<double>& x = *set.getXptr(0, c);
        std::vector<double>& y = *set.getYptr(0, c);
        x = times;
        y.assign(times.size(), 0.0);
        const int id = ids[static_cast<size_t>(c)];
        if (p.fill == Fill::Plain)
            plant.FillWaveform(id, x, y, &set);
        else
            plant.FillWaveformWithDesign(id, x, y, &doc.m_outerRecord, &doc.m_innerRecord);
    }
}

int FillPanel(CCtrolDoc& doc, const WaveformPanel& p, CGrafi& graph)
{
    CPlant* plant = doc.GetPlant();
    CGraphicsSetData set;
    if (plant) {
        if (p.fill == Fill::Plain)
            FillWaveformGraphicsOfMap(set, *plant, p.map, kWaveformSamples);
        else
            FillWaveformGraphicsOfMapWithDesign(set, *plant, p.map, &doc.m_outerRecord, &doc.m_innerRecord,
                                                kWaveformSamples);
        ExtendToRoundedAxis(set, *plant, p, doc);
    }
    CopyFirstGraphOfSet(graph, set, *p.style, p.titleSuffix);
    return set.getNumGraphics() > 0 ? set.getNumFunctions(0) : 0;
}

// The analog modulator's curves: the carrier and the modulating signal it is compared with.
constexpr int kCarrierCurve = 90;
constexpr int kModulatingCurve = 91;

// Whether the modulating signal drawn in the carrier's graph leaves the carrier's range. The panes
// draw the steady state of a switching period of duty D, in which the signal meets the carrier once;
// a signal that swings past the carrier's valley or peak drives the modulator into saturation, and
// the circuit then runs at no such steady state: the duty, the PWM and the waveforms drawn from D
// are not what it does. False when the graph holds no carrier and modulating signal.
bool ModulatorSaturates(const CGrafi& graph, const CurveMap& map)
{
    if (map.size() != 1) return false;
    const std::vector<int>& ids = map.begin()->second;
    const auto carrierAt = std::find(ids.begin(), ids.end(), kCarrierCurve);
    const auto modulatingAt = std::find(ids.begin(), ids.end(), kModulatingCurve);
    if (carrierAt == ids.end() || modulatingAt == ids.end()) return false;
    const int carrierIndex = static_cast<int>(carrierAt - ids.begin());
    const int modulatingIndex = static_cast<int>(modulatingAt - ids.begin());
    if (std::max(carrierIndex, modulatingIndex) >= graph.getnNumFuncis()) return false;
    const CFunci* carrier = graph.getPtrFunci(carrierIndex);
    const CFunci* modulating = graph.getPtrFunci(modulatingIndex);
    if (carrier->getnNumPoints() < 2 || modulating->getnNumPoints() < 1) return false;
    double valley = carrier->gety(0), peak = valley;
    for (int i = 1; i < carrier->getnNumPoints(); ++i) {
        valley = std::min(valley, carrier->gety(i));
        peak = std::max(peak, carrier->gety(i));
    }
    // A signal that only touches the ends (rounding) stays inside.
    const double slack = 1e-9 * std::max(peak - valley, 1e-12);
    for (int i = 0; i < modulating->getnNumPoints(); ++i) {
        const double y = modulating->gety(i);
        if (!(y >= valley - slack && y <= peak + slack)) return true;
    }
    return false;
}

// The titles of the modulator's panes of a saturated modulator: the warning first, so that a pane
// too narrow for the whole title still shows it.
CString SaturatedCarrierTitle(const CString& title)
{
    CString rest = title;
    if (!rest.IsEmpty()) rest.SetAt(0, static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0]))));
    return "The modulator saturates: " + rest;
}
CString SaturatedPwmTitle(const CString& title) { return title + ": the modulator saturates"; }

bool LineDataMissing(const CCtrolDoc& doc)
{
    return doc.m_designType == CCtrolDoc::kDesignPfc &&
           doc.m_outerRecord.m_values.pfcLine[DocDatValues::kPfcOmega] == 0;
}

} // namespace

int CCtrolDoc::BuildWaveformPanelA()
{
    if (LineDataMissing(*this)) return 0;
    CPlant* plant = GetPlant();
    const bool pfc = m_designType == kDesignPfc;
    CGrafi& graph = m_outerRecord.m_graphs[CDocDat::kGraphWaveform1];
    FillPanel(*this, {4, plant ? plant->GetStageGraphs1() : CurveMap(), Fill::Plain,
                      pfc ? &panel_style::kWaveformPfc : &panel_style::kWaveform, CString()},
              graph);

    // The PFC operating point on the rectified line voltage, and where the boost starts to
    // conduct.
    if (pfc) {
        const CPlant* inner = m_innerRecord.GetPlant();
        const double fline = inner ? inner->m_fline : 0.0;
        const double theta = inner ? inner->m_lineAngle : 0.0;
        const double A = inner ? inner->GetParamA() : 0.0;
        const double B = inner ? inner->GetParamB() : 0.0;
        const double period = fline != 0 ? 1 / fline : kDefaultLinePeriod;
        graph.AllocatePuntos(2);
        graph.setPunto(0, period * theta / 360, std::sqrt(2.0) * B * std::sin(theta * kPi / 180), 1, 0xFF);
        const double r = A / (2 * std::sqrt(2.0) * B);
        const double t = std::fabs(r) <= 1 ? std::asin(r) / (2 * kPi * fline) : 1 / (4 * fline);
        graph.setPunto(1, t, m_outerRecord.GetRectifiedVin(t), 1, 0xFF6464);
    }
    Rescale(graph, pfc ? Scale::Auto : Scale::Limited);
    graph.setEnablePaint(IsTableOrEquationPlant(m_outerRecord) ? 0 : 1);
    graph.m_verticalTextDirect = 1;
    return 1;
}

int CCtrolDoc::BuildWaveformPanelB()
{
    CPlant* plant = GetPlant();
    CGrafi& graph = m_outerRecord.m_graphs[CDocDat::kGraphWaveform2];
    const int curves =
        FillPanel(*this, {5, plant ? plant->GetStageGraphs2() : CurveMap(), Fill::Plain, &panel_style::kWaveform, CString()},
                  graph);
    Rescale(graph, Scale::Limited);
    graph.setEnablePaint(IsTableOrEquationPlant(m_outerRecord) ? 0 : 1);
    if (curves > 0) graph.m_verticalTextDirect = 1;
    return 1;
}

int CCtrolDoc::BuildWaveformPanelC()
{
    CPlant* plant = GetPlant();
    CGrafi& graph = m_outerRecord.m_graphs[CDocDat::kGraphWaveform3];
    const int curves =
        FillPanel(*this, {6, plant ? plant->GetStageGraphs3() : CurveMap(), Fill::Plain, &panel_style::kWaveform, CString()},
                  graph);
    Rescale(graph, Scale::Limited);
    graph.setEnablePaint(IsTableOrEquationPlant(m_outerRecord) ? 0 : 1);
    if (curves > 0) graph.m_verticalTextDirect = 1;
    return 1;
}

int CCtrolDoc::BuildDesignPanelA()
{
    if (LineDataMissing(*this)) return 0;
    CPlant* plant = GetPlant();
    const bool pfc = m_designType == kDesignPfc;
    CString suffix;
    // The line current's distortion goes with its panel; the model keeps it as a ratio.
    if (pfc) suffix.Format("     (THD=%.3g %%)", 100.0 * m_outerRecord.m_values.pfcLine[kPfcOutThd]);
    CGrafi& graph = m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1];
    const CurveMap map = plant ? plant->GetAnalogDesignGraphs1() : CurveMap();
    FillPanel(*this, {7, map, Fill::WithDesign, &panel_style::kDesignAnalog, suffix}, graph);
    if (ModulatorSaturates(graph, map)) graph.setTitle(SaturatedCarrierTitle(graph.getTitle()));
    Rescale(graph, pfc ? Scale::Auto : Scale::Limited);
    graph.setEnablePaint(IsTableOrEquationPlant(m_outerRecord) ? 0 : 1);
    graph.m_verticalTextDirect = 1;
    return 1;
}

int CCtrolDoc::BuildDesignPanelB()
{
    if (LineDataMissing(*this)) return 0;
    CPlant* plant = GetPlant();
    const bool pfc = m_designType == kDesignPfc;
    CGrafi& graph = m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
    FillPanel(*this, {8, plant ? plant->GetAnalogDesignGraphs2() : CurveMap(), Fill::WithDesign, &panel_style::kDesignAnalog, CString()},
              graph);
    // The PWM is the comparison of the two signals of the panel above, built just before it.
    if (plant && ModulatorSaturates(m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1], plant->GetAnalogDesignGraphs1()))
        graph.setTitle(SaturatedPwmTitle(graph.getTitle()));
    Rescale(graph, pfc ? Scale::Auto : Scale::Limited);
    graph.setEnablePaint(IsTableOrEquationPlant(m_outerRecord) ? 0 : 1);
    graph.m_verticalTextDirect = 1;
    return 1;
}

int CCtrolDoc::BuildDigitalPanelA()
{
    if (m_outerRecord.m_compensator.m_digitalComp.m_dpwmType == kAdHocDpwm) return 0;
    CPlant* plant = GetPlant();
    CGrafi& graph = m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1];
    FillPanel(*this, {7, plant ? plant->GetDigitalDesignGraphs1() : CurveMap(), Fill::WithDesign, &panel_style::kDigitalA, CString()},
              graph);
    Rescale(graph, Scale::Auto);
    graph.setEnablePaint(1);
    graph.m_verticalTextDirect = 1;
    return 1;
}

int CCtrolDoc::BuildDigitalPanelB()
{
    if (m_outerRecord.m_compensator.m_digitalComp.m_dpwmType == kAdHocDpwm) return 0;
    CPlant* plant = GetPlant();
    CGrafi& graph = m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
    FillPanel(*this, {8, plant ? plant->GetDigitalDesignGraphs2() : CurveMap(), Fill::WithDesign, &panel_style::kDigitalB, CString()},
              graph);
    Rescale(graph, Scale::Limited);
    graph.setEnablePaint(1);
    graph.m_verticalTextDirect = 1;
    return 1;
}
