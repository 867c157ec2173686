// The transient panel (graph 3 of the outer record): the step responses of the loop with the
// steps drawn beside them, or for the PFC design the plant's design-data waveforms.
#include "document/CtrolDoc.h"
#include "document/PanelStyle.h"

#include "core/GraphicInterface.h"
#include "loopdesign/method/MethodRules.h"
#include "loopdesign/RunningStep.h"
#include "plants/Plant.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kTransientSamples = 300;
// The drawn step reaches 8 % of the plotted span before the first and after the last sample.
constexpr double kStepOverhang = 0.08;
// The title of the pane of a loop whose closed loop is unstable.
constexpr const char* kUnstableTitle = "Transients: the loop is unstable, no step response";
// A loop run digitally whose sampled loop is unstable: the analog loop's steps are not what the
// converter does.
constexpr const char* kDigitalUnstableTitle = "No step response: ";

struct Response {
    const CMatrix* rows;
    const CMatrix* shape; // the drawn input step; null for the ramp
    CString name;
    COLORREF color;
    COLORREF stepColor;
    bool shown;
};

// A response is drawn when it is switched on and has rows of (time, value).
bool Drawable(int flag, const CMatrix& m) { return flag != 0 && m.GetRowCount() > 0 && m.GetColumnCount() >= 2; }

// The title's words for the steps shown. The output-current step is a rise of the current the
// load draws, the output dipping first: the title calls it the load current's step.
CString TitleOfSteps(bool ref, bool io, bool vin)
{
    CString t;
    const int shown = (ref ? 1 : 0) + (io ? 1 : 0) + (vin ? 1 : 0);
    if (shown == 0) return t;
    if (shown == 3) return CString("reference") + ", Iload" + " and Vin" + " steps (small signal, 0.1%)";
    if (ref) t = "reference";
    else if (io) t = "load current";
    else t = "input voltage";
    if (shown == 1) return t + " step (small signal, 0.1%)";
    if (ref && io) t += " and load current";
    else t += " and input voltage";
    return t + " steps (small signal, 0.1%)";
}

// Value k (0 to 3) of the drawn step: from its 4 by 2 shape matrix, else from the response.
double StepValue(const Response& r, int k, int c)
{
    if (r.shape && r.shape->GetRowCount() == 4 && r.shape->GetColumnCount() == 2) return (*r.shape)[k][1];
    // A response shorter than four rows repeats its last row.
    return (*r.rows)[std::min(k, c - 1)][1];
}

// The Y title of the responses: the name of the plant's controlled magnitude. A peak-current-mode
// plant names none of its own (its inner current loop is closed in the modulator), yet what its
// step responses show is the output voltage that its outer loop controls.
CString TransientAxisTitle(const CPlant* plant)
{
    if (!plant) return CString();
    const CString name = plant->GetControlledMagnitudeName();
    if (name.IsEmpty() && plant->IsPCMC()) return CString("Vo(V)");
    return name;
}

// A step series' name: its kind followed by the unit of the magnitude the responses show, as
// the axis title gives it in parentheses ("IL(A)": "RefeStep(A)"); volts when it gives none.
CString StepSeriesName(const char* kind, const CString& axisTitle)
{
    CString unit("V");
    const int open = axisTitle.ReverseFind('(');
    const int close = axisTitle.ReverseFind(')');
    if (open >= 0 && close > open + 1) unit = axisTitle.Mid(open + 1, close - open - 1);
    return CString(kind) + "(" + unit + ")";
}

// The small-signal step: the transient generator's unit response scaled by a thousandth of the
// step's scale (0.1 %).
constexpr double kSmallSignalStep = 0.001;
// The samples of a loop run digitally that its step pane draws at most.
constexpr int kMostRunningSamples = 4096;
constexpr const char* kRunningStepTitle = "reference step (small signal, 0.1%) of the loop as it runs digitally";
constexpr const char* kRunningStepOnly =
    "Transients: of the loop as it runs digitally only the reference step is drawn";

// The reference step of a loop run digitally (running_step::ReferenceStep) at its sampling
// instants, scaled and drawn as the analog loop's is: from the plant's start level by 0.1 % of its
// scale, beside the reference step drawn.
int DrawRunningStep(CDocDat& d, CGrafi& graph, CDocDat* inner, const CString& axisTitle, bool drawStep)
{
    CPlant* plant = d.GetPlant();
    const DocDatValues& v = d.m_values;
    if (v.refStepEnable == 0) {
        ApplyPanelStyle(graph, panel_style::kTransient, CString(kRunningStepOnly), CString("Time(s)"), 0, axisTitle);
        graph.setEnablePaint(1);
        return 1;
    }
    // The span the analog loop's step took, or the one its settings give; longer while the running
    // loop's step has not settled.
    double span = v.transientPoints * v.transientTimeStep;
    if (d.m_refStep.GetRowCount() > 1) span = d.m_refStep[d.m_refStep.GetRowCount() - 1][0];
    std::vector<double> unit;
    double final = 0;
    const double start = plant->GetStepStartLevel(0, &d, inner);
    const double scale = plant->GetStepScale(0, 0, &d, inner);
    const double height = plant->GetStepScale(1, 0, &d, inner);
    if (start == -1.0 || scale == -1.0 || height == -1.0 ||
        !running_step::SettledReferenceStep(d, span, kMostRunningSamples, unit, final))
        return 0;
    const double Ts = 1 / d.m_compensator.m_fs;
    std::vector<double> t(unit.size()), y(unit.size());
    for (size_t k = 0; k < unit.size(); ++k) {
        t[k] = static_cast<double>(k) * Ts;
        y[k] = start + kSmallSignalStep * scale * unit[k];
    }
    ApplyPanelStyle(graph, panel_style::kTransient, plant->GetOperatingValueLabel() + kRunningStepTitle,
                    CString("Time(s)"), 0, axisTitle);
    graph.AllocNumFuncis(drawStep ? 2 : 1);
    int k = 0;
    const double tc = t.back();
    const double level = start + std::fabs(final) * kSmallSignalStep * height;
    const double sx[4] = {-kStepOverhang * tc, 0, 0, tc + kStepOverhang * tc};
    const double sy[4] = {start, start, level, level};
    if (drawStep) {
        CFunci* shape = graph.getPtrFunci(k++);
        shape->LoadFunci(4, sx, sy);
        SetFunciName(shape, CString("Step"));
        shape->setTipoGraf(CFunci::kLine2);
        shape->setColor(0xA0A0FF);
    }
    CFunci* series = graph.getPtrFunci(k);
    series->LoadFunci(static_cast<int>(t.size()), t.data(), y.data());
    SetFunciName(series, StepSeriesName("RefeStep", axisTitle) + " as it runs");
    series->setTipoGraf(CFunci::kLine2);
    series->setColor(0xFF);
    graph.CalMinMaxDivMayMen();
    graph.setEnablePaint(1);
    return 1;
}

} // namespace

int CCtrolDoc::BuildTransientPanel()
{
    if (CDocDat* active = GetActiveDocDat()) m_outerRecord.m_values.noSolution = active->m_values.noSolution;
    CDocDat& d = m_outerRecord;
    CGrafi& graph = d.m_graphs[CDocDat::kGraphTransients];
    graph.ResetContent();

    DocDatValues& v = d.m_values;
    const CPlant* plant = d.GetPlant();
    const CString axisTitle = TransientAxisTitle(plant);
    // A step taken from the frequency response is a response only of a stable loop: an unstable
    // one gets no curve, and the pane says why.
    const bool asked = v.refStepEnable != 0 || v.ioStepEnable != 0 || v.vinStepEnable != 0;
    const bool doubleLoop = m_designType == kDesignDoubleLoop || m_designType == kDesignPfc;
    if (asked && plant && !plant->IsEmpty() && !d.m_compensator.IsEmpty()) {
        const char* unstable = nullptr;
        if (!d.IsClosedLoopStable(doubleLoop ? &m_innerRecord : nullptr))
            unstable = kUnstableTitle;
        // A loop run digitally whose sampled loop is unstable: said as the status bar says it.
        CString title = unstable ? CString(unstable) : CString();
        if (!unstable && d.RunsDigitalVersion()) {
            const loop_analysis::LoopAnalysis a = d.AnalyseDigitalVersion();
            if (!a.Stable()) title = CString(kDigitalUnstableTitle) + method::DigitalUnstableShort(a.unstablePoles, a.finite);
        }
        if (!title.IsEmpty()) {
            ApplyPanelStyle(graph, panel_style::kTransient, title, CString("Time(s)"), 0, axisTitle);
            graph.setEnablePaint(1);
            return 1;
        }
    }
    // A loop that runs digitally: the step of the sampled loop that runs, not of its analog twin.
    if (asked && plant && !plant->IsEmpty() && !d.m_compensator.IsEmpty() && d.RunsDigitalVersion())
        return DrawRunningStep(d, graph, doubleLoop ? &m_innerRecord : nullptr, axisTitle, m_curveOption != 0);
    // In the order the series are drawn.
    Response responses[4] = {
        {&d.m_vinStep, &d.m_vinStepShape, StepSeriesName("AudioSus", axisTitle), 0xFF00FF, 0xFFA0FF,
         Drawable(v.vinStepEnable, d.m_vinStep)},
        {&d.m_ioStep, &d.m_ioStepShape, StepSeriesName("ImpedSal", axisTitle), 0xFF0000, 0xFFA0A0,
         Drawable(v.ioStepEnable, d.m_ioStep)},
        {&d.m_refStep, &d.m_refStepShape, StepSeriesName("RefeStep", axisTitle), 0xFF, 0xA0A0FF,
         Drawable(v.refStepEnable, d.m_refStep)},
        {&d.m_refRamp, nullptr, StepSeriesName("RefeRamp", axisTitle), 0x8700, 0, Drawable(v.rampEnable, d.m_refRamp)},
    };
    int rmax = 0;
    int shownSteps = 0;
    bool anyShown = false;
    for (const Response& r : responses) {
        if (!r.shown) continue;
        anyShown = true;
        rmax = std::max(rmax, r.rows->GetRowCount());
        if (r.shape) ++shownSteps;
    }
    if (!anyShown || rmax < 2) return 0;

    const CString title = (plant ? plant->GetOperatingValueLabel() : CString()) +
                          TitleOfSteps(responses[2].shown, responses[1].shown, responses[0].shown);
    ApplyPanelStyle(graph, panel_style::kTransient, title, CString("Time(s)"), 0, axisTitle);

    const bool drawSteps = m_curveOption != 0;
    graph.AllocNumFuncis((responses[3].shown ? 1 : 0) + (drawSteps ? 2 : 1) * shownSteps);

    double h = 1.0;
    if (v.transientMode != 0)
        h = v.transientShown;
    else
        v.transientShown = 1.0;
    const int npts = std::min(rmax, std::max(10, static_cast<int>(rmax * h)));
    std::vector<double> x(static_cast<size_t>(npts)), y(static_cast<size_t>(npts));

    int k = 0;
    for (const Response& r : responses) {
        if (!r.shown) continue;
        const CMatrix& m = *r.rows;
        const int c = std::min(m.GetRowCount(), npts);
        if (r.shape && drawSteps) {
            const double t0 = m[0][0];
            const double tc = m[c - 1][0];
            const double span = tc - t0;
            const double sx[4] = {t0 - kStepOverhang * span, t0, t0, tc + kStepOverhang * span};
            const double sy[4] = {StepValue(r, 0, c), StepValue(r, 1, c), StepValue(r, 2, c), StepValue(r, 3, c)};
            CFunci* step = graph.getPtrFunci(k++);
            step->LoadFunci(4, sx, sy);
            SetFunciName(step, CString("Step"));
            step->setTipoGraf(CFunci::kLine2);
            step->setColor(r.stepColor);
        }
        // The ramp's stored times are plotted a thousand times larger, as the ramp has always been
        // drawn.
        const double scale = r.shape ? 1.0 : 1000.0;
        for (int i = 0; i < c; ++i) {
            x[static_cast<size_t>(i)] = m[i][0] * scale;
            y[static_cast<size_t>(i)] = m[i][1];
        }
        CFunci* series = graph.getPtrFunci(k++);
        series->LoadFunci(c, x.data(), y.data());
        SetFunciName(series, r.name);
        series->setTipoGraf(CFunci::kLine2);
        series->setColor(r.color);
    }

    graph.CalMinMaxDivMayMen();
    graph.setEnablePaint(1);
    return 1;
}

int CCtrolDoc::BuildPfcTransientPanel()
{
    CDocDat& d = m_outerRecord;
    if (d.m_values.pfcLine[DocDatValues::kPfcOmega] == 0) return 0;
    CPlant* plant = GetPlant();
    if (!plant) return 0;
    CGraphicsSetData set;
    FillWaveformGraphicsWithDesign(set, *plant, &m_outerRecord, &m_innerRecord, kTransientSamples);
    CGrafi& graph = d.m_graphs[CDocDat::kGraphTransients];
    CopyFirstGraphOfSet(graph, set, panel_style::kTransient);
    graph.CalMinMaxDivMayMen();
    graph.m_verticalTextDirect = 1;
    graph.setEnablePaint(1);
    return 1;
}
