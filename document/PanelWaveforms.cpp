// The waveform panels of the outer record: graphs 4 to 6 (the power stage's waveforms) and 7, 8
// (the modulator's or, for digital compensators, the sampling and timing waveforms). Each panel is
// graph 0 of a graph set that the document's plant fills from one of its curve maps.
#include "document/CtrolDoc.h"
#include "document/PanelStyle.h"

#include "core/GraphicInterface.h"
#include "plants/PfcLineModel.h"
#include "plants/Plant.h"

#include <cmath>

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
    }
    CopyFirstGraphOfSet(graph, set, *p.style, p.titleSuffix);
    return set.getNumGraphics() > 0 ? set.getNumFunctions(0) : 0;
}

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
    FillPanel(*this, {7, plant ? plant->GetAnalogDesignGraphs1() : CurveMap(), Fill::WithDesign, &panel_style::kDesignAnalog, suffix},
              graph);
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
