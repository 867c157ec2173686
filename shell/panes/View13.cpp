// The top waveform pane: drawing, read-out, curve pick and the PFC operating point.
#include "shell/panes/View13.h"

#include "core/ui/NoSolutionMessage.h"
#include "document/CtrolDoc.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"

#include <algorithm>
#include <cmath>
#include <numbers>

IMPLEMENT_DYNCREATE(CView13, CWaveformPane)

BEGIN_MESSAGE_MAP(CView13, CWaveformPane)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CView13::CView13() { m_paneName = "view13"; }
CView13::~CView13() = default;

// Relies on the three waveform graphs having consecutive indices in the record; k is 0 to 2, from
// top to bottom.
int CView13::RecordGraphIndex(int k) const { return CDocDat::kGraphWaveform1 + k; }

std::vector<int> CView13::CurveIds(CPlant& plant, int k) const
{
    // A graph number outside the stack yields an empty list, so there is no curve to read or pick.
    switch (k) {
    case 0: return plant.GetWaveformIds1();
    case 1: return plant.GetWaveformIds2();
    case 2: return plant.GetWaveformIds3();
    default: return {};
    }
}

double CView13::CurveValue(CPlant& plant, int id, double t) { return plant.GetStructureValue(id, t); }

int CView13::NearestCurve(CPlant& plant, const std::vector<int>& ids, double t, double y)
{
    return plant.FindNearestWaveform(ids, t, y);
}

// The middle graph holds the currents.
const char* CView13::ValueUnit(int k) const { return k == 1 ? "A" : "V"; }

UINT CView13::GetEnhanceCommand() const { return pane_ids::kEnhanceTopRight; }

UINT CView13::GetContextMenuId(UINT)
{
    const CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return 0;
    switch (doc->m_designType) {
    case CCtrolDoc::kDesignSingleLoop:
    case CCtrolDoc::kDesignDoubleLoop:
    case CCtrolDoc::kDesignPeakCurrentMode: return pane_ids::kMenuWaveformsTop;
    case CCtrolDoc::kDesignPfc: return pane_ids::kMenuPfcWaveformsTop;
    default: return 0;
    }
}

void CView13::DrawGraphs(CDC* dc, const CRect& client)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CGrafi* g0 = GetGraph(0);
    // A missing document or a first graph that cannot be painted blanks the whole pane; the state
    // of the other two graphs is not looked at here.
    if (!doc || !g0 || !g0->IsPaintEnable()) {
        CBrush white(RGB(255, 255, 255));
        dc->FillRect(&client, &white);
        return;
    }
    const bool pfc = doc->m_designType == CCtrolDoc::kDesignPfc;
    // GraphCount stays 3 in every design, so the PFC case must ask for a stack of one itself. On
    // paper the rectangle is used as given, without the screen layout.
    const CRect area = m_printing ? client : LayOutStack(*g0, client, pfc ? 1 : GraphCount());
    // Only the outer record decides here, also when the inner loop is the active one.
    if (doc->m_outerRecord.m_values.noSolution) {
        PaintNoSolutionMessage(dc, client);
        return;
    }
    switch (doc->m_designType) {
    case CCtrolDoc::kDesignSingleLoop:
    case CCtrolDoc::kDesignDoubleLoop:
    case CCtrolDoc::kDesignPeakCurrentMode:
        DrawGraph(dc, 0, area, CGrafi::kModeUpperThird);
        DrawGraph(dc, 1, area, CGrafi::kModeMiddleThird);
        DrawGraph(dc, 2, area, CGrafi::kModeLowerThird);
        break;
    case CCtrolDoc::kDesignPfc: DrawGraph(dc, 0, area, CGrafi::kModeWhole); break;
    default: break;
    }
}

void CView13::UpdateReadout(UINT flags, CPoint point)
{
    // A negative index means that the pointer is over none of the graphs.
    const int k = HitGraph(point);
    if (k < 0) {
        // Between the graphs (or outside them) every cross goes.
        for (int i = 0; i < GraphCount(); ++i)
            if (CGrafi* g = GetGraph(i)) HideCrosses(*g, point);
        Invalidate(FALSE);
        return;
    }
    // Over a graph the crosses stay until the pointer leaves the graphs.
    ShowReadoutOver(k, flags, point);
}

bool CView13::OperatingAngle(double y, double Vpk, double lineFrequency, double* angle)
{
    // Without a line or a positive peak there is no line angle to pick.
    if (lineFrequency == 0 || !(Vpk > 0)) return false;
    // Limits the voltage to 0 up to the peak, the range in which the arcsine gives the first
    // quarter of the line period. A click above the peak therefore gives 90 degrees and one below
    // zero gives 0. For a peak of 325, y = 162.5 and 50 Hz the ratio is 0.5, the time 1/600 s and
    // the angle 30 degrees.
    double r = std::min(Vpk, y);
    if (r < 0) r = 0;
    r = std::clamp(r / Vpk, -1.0, 1.0);
    // The time of that voltage within the line period, as a phase angle.
    const double t = std::asin(r) / (2 * std::numbers::pi * lineFrequency);
    *angle = t * 360 * lineFrequency;
    return true;
}

// Only the height of the click counts; its column is ignored, and the voltage is matched to the
// rising quarter of the sine.
void CView13::PickOperatingPoint(CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CGrafi* g0 = GetGraph(0);
    const CPlant* inner = doc ? doc->m_innerRecord.GetPlant() : nullptr;
    const CPlant* outer = doc ? doc->m_outerRecord.GetPlant() : nullptr;
    if (!g0 || !inner) return;
    const double y = g0->getYRealUnits(point.y);
    // The plant's input voltage is an RMS line voltage.
    const double Vpk = std::sqrt(2.0) * inner->GetParamB();
    // The voltage comes from the inner plant, the frequency from the outer one. Without an outer
    // plant the frequency is 0, which OperatingAngle refuses, so the operating point stays as it
    // was.
    const double fl = outer ? outer->m_fline : 0.0;
    double angle = 0;
    if (OperatingAngle(y, Vpk, fl, &angle)) doc->SetPfcOperatingPoint(angle);
}

void CView13::OnLButtonUp(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    // The operating point is set before PickCurve runs, so the pick already works on the document
    // with the new angle.
    if (doc && doc->m_designType == CCtrolDoc::kDesignPfc) PickOperatingPoint(point);
    PickCurve(flags, point);
    CWaveformPane::OnLButtonUp(flags, point);
}
