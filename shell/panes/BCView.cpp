// The transient pane: drawing, transient information, read-out, context menu and export popup.
#include "shell/panes/BCView.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/Menu.h"

#include <algorithm>

namespace {

constexpr COLORREF kInfoTextColor = RGB(120, 120, 120);
// The information block keeps this far from the edges of the plot.
constexpr int kInfoInset = 3;

// Whether one of the four transient switches of the record is on.
bool AnyTransientSwitch(const DocDatValues& v)
{
    return v.refStepEnable || v.vinStepEnable || v.ioStepEnable || v.rampEnable;
}

} // namespace

const char* const CBCView::kInfoTip =
    "S.t.: the time the responses are shown over, (N - 1) x T.s. x the part shown\n"
    "T.s.: the time step between two samples of a response\n"
    "Bw: the highest frequency of the loop the responses are computed from\n"
    "F.s.: the step between two of those frequencies, Bw / (N / 2)\n"
    "F.r.: N, the number of samples";

IMPLEMENT_DYNCREATE(CBCView, CViewPane)

BEGIN_MESSAGE_MAP(CBCView, CViewPane)
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_COMMAND(pane_ids::kExportTransients, &CBCView::OnExport)
    ON_UPDATE_COMMAND_UI(pane_ids::kExportTransients, &CBCView::OnUpdateExport)
    ON_COMMAND(pane_ids::kHelpTransients, &CBCView::OnHelpTransients)
END_MESSAGE_MAP()

CBCView::CBCView() { m_paneName = "bcview"; }
CBCView::~CBCView() = default;

UINT CBCView::GetEnhanceCommand() const { return pane_ids::kEnhanceTransients; }

BOOL CBCView::OnPreparePrinting(CPrintInfo* info) { return PrepareWithPrintDialog(info); }

void CBCView::OnHelpTransients() { OpenHelpTopic(pane_ids::kHelpTopicTransients); }

CGrafi* CBCView::GetPaneGraph(CDocDat** record)
{
    CCtrolDoc* doc = GetCtrolDoc();
    *record = nullptr;
    if (!doc) return nullptr;
    // The double loops show the responses of the whole converter, kept in the outer record.
    const bool doubleLoop = doc->m_designType == CCtrolDoc::kDesignDoubleLoop || doc->m_designType == CCtrolDoc::kDesignPfc;
    *record = doubleLoop ? &doc->m_outerRecord : doc->GetActiveDocDat();
    return *record ? &(*record)->m_graphs[CDocDat::kGraphTransients] : nullptr;
}

CGrafi* CBCView::GetPrintGraph(CDocDat** record)
{
    CCtrolDoc* doc = GetCtrolDoc();
    *record = doc ? doc->GetActiveDocDat() : nullptr;
    return *record ? &(*record)->m_graphs[CDocDat::kGraphTransients] : nullptr;
}

void CBCView::DrawPane(CDC* memory, const CRect& client)
{
    m_infoRect.SetRectEmpty();
    CDocDat* record = nullptr;
    CGrafi* graph = GetPaneGraph(&record);
    PaintGraph(memory, graph, record, client);
    CCtrolDoc* doc = GetCtrolDoc();
    if (!graph || !record || !graph->IsPaintEnable() || record->m_values.noSolution) return;
    if (doc->m_designType != CCtrolDoc::kDesignSingleLoop && doc->m_designType != CCtrolDoc::kDesignDoubleLoop) return;
    // The block tells the responses' span and sampling: a pane without responses (an unstable
    // loop has none) has nothing for it to tell.
    if (graph->getnNumFuncis() == 0) return;
    if (doc->m_outerRecord.m_values.showTransientParams) DrawTransientInfo(memory, *graph, doc->m_outerRecord.m_values);
}

std::array<CString, 5> CBCView::TransientInfoLines(const DocDatValues& v)
{
    const int n = v.transientPoints;
    const double bw = v.transientBandwidth;
    std::array<CString, 5> lines;
    lines[0] = "S.t.(s) = " + NumbToElect((n - 1) * v.transientTimeStep * v.transientShown);
    lines[1] = "T.s.(s) = " + NumbToElect(v.transientTimeStep, true);
    lines[2] = bw == 0 ? CString("Bw(Hz) =") : "Bw(Hz) = " + NumbToElect(bw);
    // The sampling frequency is the bandwidth over half the point count; with fewer than two
    // points there is no half to divide by.
    const int half = n / 2;
    lines[3] = bw == 0 || half == 0 ? CString("F.s.(Hz) =") : "F.s.(Hz) = " + NumbToElect(bw / half);
    CString last;
    last.Format("F.r. = %d", n);
    lines[4] = last;
    return lines;
}

void CBCView::DrawTransientInfo(CDC* memory, CGrafi& graph, const DocDatValues& values)
{
    TEXTMETRIC tm{};
    memory->GetTextMetrics(&tm);
    const int lineHeight = tm.tmHeight + 2;
    const std::array<CString, 5> lines = TransientInfoLines(values);
    int width = 0;
    for (const CString& line : lines) width = std::max(width, static_cast<int>(memory->GetTextExtent(line).cx));
    // The block is opaque: it goes where no response runs (the top-left corner of the plot when
    // that is free), so that it never hides a part of a curve.
    const CSize block(width, lineHeight * static_cast<int>(lines.size()));
    const CRect at = graph.ClearBoxInPlot(block, kInfoInset);
    // A plot too small to hold the block whole, or anywhere clear of the responses, shows the
    // responses alone: a block cut at the pane's edge reads as nothing.
    if (at.IsRectEmpty() || graph.SeriesInkIn(at) > 0) return;
    const UINT oldAlign = memory->SetTextAlign(TA_LEFT | TA_TOP);
    const int oldMode = memory->SetBkMode(OPAQUE);
    const COLORREF oldColor = memory->SetTextColor(kInfoTextColor);
    int y = at.top;
    for (const CString& line : lines) {
        memory->TextOut(at.left, y, line);
        y += lineHeight;
    }
    m_infoRect = at;
    memory->SetTextColor(oldColor);
    memory->SetBkMode(oldMode);
    memory->SetTextAlign(oldAlign);
}

const char* CBCView::ValueUnit(int designType, int outerPlantType)
{
    if (designType == CCtrolDoc::kDesignDoubleLoop || designType == CCtrolDoc::kDesignPfc) return "V";
    if (designType != CCtrolDoc::kDesignSingleLoop) return "";
    // Plants whose controlled magnitude is a voltage, and those where it is a current.
    static constexpr int kVoltagePlants[] = {3, 5, 9, 12, 32, 41, 42, 43, 45, 46};
    static constexpr int kCurrentPlants[] = {6, 7, 8, 10, 11, 13, 33};
    if (std::find(std::begin(kVoltagePlants), std::end(kVoltagePlants), outerPlantType) != std::end(kVoltagePlants))
        return "V";
    if (std::find(std::begin(kCurrentPlants), std::end(kCurrentPlants), outerPlantType) != std::end(kCurrentPlants))
        return "A";
    return "";
}

void CBCView::UpdateReadout(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return;
    CGrafi& G = doc->m_outerRecord.m_graphs[CDocDat::kGraphTransients];
    const bool ctrl = flags == pane_keys::kControl;
    const bool shift = flags == pane_keys::kShift;
    bool inside = false;
    CString tText;
    double y = 0;
    if (ctrl || shift) {
        const double t = G.getXRealUnits(point.x);
        y = G.getYRealUnits(point.y);
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        G.getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
        inside = t >= xMin && t <= xMax && y >= yMin && y <= yMax;
        tText = NumbToElect(t);
        if (inside) tText = AppendReadoutUnit(tText, "sec");
    }
    if (ctrl && inside) {
        const CPlant* plant = doc->m_outerRecord.GetPlant();
        const char* unit = ValueUnit(doc->m_designType, plant ? plant->m_type : 0);
        const CString value = *unit ? AppendReadoutUnit(NumbToElect(y), unit) : NumbToElect(y);
        ShowCross(G, 1, point, tText, value);
        Invalidate(FALSE);
    } else if (shift && inside) {
        // Shift has nothing to follow in this pane.
    } else {
        HideCrosses(G, point);
        Invalidate(FALSE);
    }
    UpdateWindow();
}

void CBCView::FollowTip(CPoint point)
{
    const char* tip = m_infoRect.PtInRect(point) ? kInfoTip : "";
    if (!m_tip.GetSafeHwnd()) {
        if (!*tip || !m_tip.Create(this)) return;
        m_tip.SetMaxTipWidth(500);
        m_tip.AddTool(this, tip);
        return;
    }
    m_tip.UpdateTipText(tip, this);
}

CString CBCView::CurrentTip() const
{
    CString text;
    if (m_tip.GetSafeHwnd()) m_tip.GetText(text, const_cast<CBCView*>(this));
    return text;
}

void CBCView::OnMouseMove(UINT flags, CPoint point)
{
    FollowTip(point);
    UpdateReadout(flags, point);
    CViewPane::OnMouseMove(flags, point);
}

void CBCView::OnRButtonUp(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (doc && flags == 0) {
        m_menuPoint = point;
        if (doc->m_designType == CCtrolDoc::kDesignPfc)
            ShowContextMenu(pane_ids::kMenuPfcTransients, point);
        else if (AnyTransientSwitch(doc->m_outerRecord.m_values))
            ShowContextMenu(pane_ids::kMenuTransients, point);
    } else if (doc && flags == pane_keys::kControlShift) {
        doc->m_curveOption = doc->m_curveOption ? 0 : 1;
        doc->BuildTransientGraph();
        Invalidate(TRUE);
    }
    CScrollView::OnRButtonUp(flags, point);
}

void CBCView::OnExport()
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return;
    CMenu menu;
    if (!menu.LoadMenu(pane_ids::kMenuTransientExports)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    CPoint screen = m_menuPoint;
    ClientToScreen(&screen);
    // The items show the document's enable rules through this pane's command route; the choice
    // goes to the document, whose File menu owns these exports.
    const UINT chosen = static_cast<UINT>(popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this));
    menu.DestroyMenu();
    if (chosen) doc->OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr);
}

void CBCView::OnUpdateExport(CCmdUI* ui)
{
    CCtrolDoc* doc = GetCtrolDoc();
    ui->Enable(doc && doc->HasTransients());
}
