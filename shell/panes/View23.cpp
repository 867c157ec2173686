// The bottom waveform pane: drawing, read-out and curve pick.
#include "shell/panes/View23.h"

#include "core/CompensatorKinds.h"
#include "core/ui/NoSolutionMessage.h"
#include "document/CtrolDoc.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/UiServices.h"

namespace {

// The twelfth digital-compensator value: 3 leaves the upper extra graph out.
constexpr int kUpperGraphSetting = 11;
// Compared exactly with a double from the compensator's parameters; 3 is representable without
// rounding, so the comparison holds for a value set to 3.
constexpr double kNoUpperGraph = 3;

} // namespace

IMPLEMENT_DYNCREATE(CView23, CWaveformPane)

BEGIN_MESSAGE_MAP(CView23, CWaveformPane)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CView23::CView23() { m_paneName = "view23"; }
CView23::~CView23() = default;

// The two extra graphs must keep consecutive indices in the record, upper one first.
int CView23::RecordGraphIndex(int k) const { return CDocDat::kGraphDesignWaveform1 + k; }

std::vector<int> CView23::CurveIds(CPlant& plant, int k) const
{
    switch (k) {
    case 0: return plant.GetWaveformIdsExtra1();
    case 1: return plant.GetWaveformIdsExtra2();
    default: return {};
    }
}

// Extra waveforms need both loop records besides the plant. The document is used without a test,
// so a caller must make sure that the pane is attached to one.
double CView23::CurveValue(CPlant& plant, int id, double t)
{
    CCtrolDoc* doc = GetCtrolDoc();
    return plant.GetTimingValue(id, t, &doc->m_outerRecord, &doc->m_innerRecord);
}

int CView23::NearestCurve(CPlant& plant, const std::vector<int>& ids, double t, double y)
{
    CCtrolDoc* doc = GetCtrolDoc();
    // Takes the same two records as CurveValue, and has the same need for an attached document.
    return plant.FindNearestExtraWaveform(ids, t, y, &doc->m_outerRecord, &doc->m_innerRecord);
}

// The PFC design's upper graph holds currents.
const char* CView23::ValueUnit(int k) const
{
    const CCtrolDoc* doc = GetCtrolDoc();
    return k == 0 && doc && doc->m_designType == CCtrolDoc::kDesignPfc ? "A" : "V";
}

UINT CView23::GetEnhanceCommand() const { return pane_ids::kEnhanceBottomRight; }

UINT CView23::GetContextMenuId(UINT)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return 0;
    switch (doc->m_designType) {
    case CCtrolDoc::kDesignSingleLoop: {
        CGrafi* e0 = GetGraph(0);
        CGrafi* e1 = GetGraph(1);
        // One paintable graph of the two is enough for the menu.
        return (e0 && e0->IsPaintEnable()) || (e1 && e1->IsPaintEnable()) ? pane_ids::kMenuWaveformsBottom : 0;
    }
    case CCtrolDoc::kDesignDoubleLoop:
    case CCtrolDoc::kDesignPeakCurrentMode: return pane_ids::kMenuWaveformsBottom;
    case CCtrolDoc::kDesignPfc: return pane_ids::kMenuPfcWaveformsBottom;
    default: return 0;
    }
}

void CView23::DrawGraphs(CDC* dc, const CRect& client)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CGrafi* e0 = GetGraph(0);
    CGrafi* e1 = GetGraph(1);
    // Returns without drawing; on screen the white box that OnDraw painted beforehand is what
    // remains.
    if (!doc || !e0 || !e1) return;
    const bool paint0 = e0->IsPaintEnable() != 0;
    const bool paint1 = e1->IsPaintEnable() != 0;
    const CDocDat& outer = doc->m_outerRecord;
    if (!paint0 && !paint1) {
        // An empty pane of a digital design keeps the colour of the digital panels.
        const COLORREF fill = IsDigitalCompensator(outer.m_compensator.m_type) ? GetSysColor(COLOR_BTNFACE)
                                                                                   : RGB(255, 255, 255);
        CBrush brush(fill);
        dc->FillRect(&client, &brush);
        return;
    }
    // Both graphs share one layout; the one that is shown decides it.
    const CRect area = m_printing ? client : LayOutStack(paint0 ? *e0 : *e1, client, 2);
    if (outer.m_values.noSolution) {
        PaintNoSolutionMessage(dc, client);
        return;
    }
    // The face colour is laid down before the test below, so a pane without a waveform design
    // shows a plain area, and a half whose graph is left out shows the same colour.
    CBrush face(GetSysColor(COLOR_BTNFACE));
    dc->FillRect(&area, &face);
    if (!HasWaveformDesign()) return;
    // The setting suppresses the upper graph even when it could be painted. It does not affect the
    // lower graph or the layout chosen above.
    if (paint0 && outer.m_compensator.m_digitalParams[kUpperGraphSetting] != kNoUpperGraph)
        DrawGraph(dc, 0, area, CGrafi::kModeUpperHalf);
    if (paint1) DrawGraph(dc, 1, area, CGrafi::kModeLowerHalf);
}

void CView23::UpdateReadout(UINT flags, CPoint point)
{
    const int k = HitGraph(point);
    // Off both graphs, the crosses of both go, since the pointer may have left either of them.
    if (k < 0) {
        for (int i = 0; i < GraphCount(); ++i)
            if (CGrafi* g = GetGraph(i)) HideCrosses(*g, point);
        Invalidate(FALSE);
        return;
    }
    // A true result means that a cross is being shown, so the clearing below must be skipped or it
    // would remove that cross at once.
    if (ShowReadoutOver(k, flags, point)) return;
    // Over a graph, every state that shows no cross clears the graph's crosses.
    HideCrosses(*GetGraph(k), point);
    Invalidate(FALSE);
}

void CView23::OnLButtonUp(UINT flags, CPoint point)
{
    // The pick gets the release position and flags before the base class handles the message.
    PickCurve(flags, point);
    CWaveformPane::OnLButtonUp(flags, point);
}
