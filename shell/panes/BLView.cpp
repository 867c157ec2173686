// The Bode phase pane: drawing, phase read-out and the phase zoom.
#include "shell/panes/BLView.h"

#include "shell/panes/CtrolView.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/DocDat.h"

#include <cmath>

// Turns mouse input over the phase plot into a read-out and into a zoom of the phase axis. Each
// mouse move passes through UpdateReadout, which converts the pixel to frequency and phase and
// shows or hides the crosses. A zoom needs two events: the button press stores the starting phase,
// and the release orders both ends, hands them to the document and has it rebuild the Bode graphs.
// The zoom in force is held by the document, so a right click undoes it there.
IMPLEMENT_DYNCREATE(CBLView, CViewPane)

BEGIN_MESSAGE_MAP(CBLView, CViewPane)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_COMMAND(pane_ids::kHelpPhase, &CBLView::OnHelpPhase)
END_MESSAGE_MAP()

CBLView::CBLView() { m_paneName = "blview"; }
CBLView::~CBLView() = default;

UINT CBLView::GetEnhanceCommand() const { return pane_ids::kEnhancePhase; }

CGrafi* CBLView::GetPaneGraph(CDocDat** record)
{
    *record = ScreenRecord(GetCtrolDoc());
    return *record ? &(*record)->m_graphs[CDocDat::kGraphBodePhase] : nullptr;
}

CGrafi* CBLView::GetPrintGraph(CDocDat** record)
{
    CCtrolDoc* doc = GetCtrolDoc();
    *record = doc ? doc->GetActiveDocDat() : nullptr;
    return *record ? &(*record)->m_graphs[CDocDat::kGraphBodePhase] : nullptr;
}

BOOL CBLView::OnPreparePrinting(CPrintInfo* info) { return PrepareWithPrintDialog(info); }

void CBLView::OnHelpPhase() { OpenHelpTopic(pane_ids::kHelpTopicBode); }

void CBLView::UpdateReadout(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CGrafi* P = doc ? doc->GetGrafi(1) : nullptr;
    // Compared for equality, not as a bit test: Ctrl with a mouse button also held counts as
    // neither key, and the crosses are hidden.
    const bool ctrl = flags == pane_keys::kControl;
    const bool shift = flags == pane_keys::kShift;
    bool inside = false;
    CString fText;
    double y = 0;
    if ((ctrl || shift) && P) {
        // The x axis holds the base-10 logarithm of the frequency: an axis value of 3 reads as
        // 1000 Hz.
        const double f = std::pow(10.0, P->getXRealUnits(point.x));
        y = P->getYRealUnits(point.y);
        fText = NumbToElect(f);
        inside = CCtrolView::IsInsideGraph(f, y, *P);
        if (inside) fText = AppendReadoutUnit(fText, "Hz");
    }
    if (ctrl && inside) {
        ShowCross(*P, 1, point, fText, AppendReadoutUnit(NumbToElect(y), "\xBA"));
        Invalidate(FALSE);
    } else if (shift && inside) {
        // The Shift cross of this graph follows the magnitude pane.
    } else if (P) {
        HideCrosses(*P, point);
        Invalidate(FALSE);
    }
    // Paints at once instead of waiting for the queue, so the cross keeps up with the pointer.
    UpdateWindow();
}

double CBLView::PhaseAt(CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CGrafi* P = doc ? doc->GetGrafi(1) : nullptr;
    return P ? P->getYRealUnits(point.y) : -1;
}

void CBLView::OnMouseMove(UINT flags, CPoint point)
{
    UpdateReadout(flags, point);
    CViewPane::OnMouseMove(flags, point);
}

void CBLView::OnLButtonDown(UINT flags, CPoint point)
{
    if (flags == pane_keys::kControlShiftLeft) m_zoomStart = PhaseAt(point);
    CWnd::OnLButtonDown(flags, point);
}

void CBLView::OnLButtonUp(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    // The released button is no longer in the flags, hence a different mask from the one tested on
    // the press.
    if (flags == pane_keys::kControlShift && doc) {
        m_zoomEnd = PhaseAt(point);
        // The sweep may run either way: from -90 to -180 gives lower -180 and upper -90.
        if (m_zoomEnd > m_zoomStart) {
            m_zoomLower = m_zoomStart;
            m_zoomUpper = m_zoomEnd;
        } else {
            m_zoomLower = m_zoomEnd;
            m_zoomUpper = m_zoomStart;
        }
        // Stored before the rebuild, so that the new graphs can take up the range.
        doc->m_phaseReadoutSet = true;
        doc->m_phaseReadout = m_zoomLower;
        doc->m_phaseReadout2 = m_zoomUpper;
        doc->BuildBodeGraphs(kZoomPoints);
        doc->UpdateAllWindows();
    }
    CViewPane::OnLButtonUp(flags, point);
}

void CBLView::OnRButtonUp(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (doc && flags == pane_keys::kControlShift) {
        // Clears only the flag; the old bounds stay in the document.
        doc->m_phaseReadoutSet = false;
        doc->BuildBodeGraphs(kZoomPoints);
        doc->UpdateAllWindows();
    } else if (doc && flags == 0 && doc->m_outerRecord.m_graphs[CDocDat::kGraphBodeMagnitude].getnNumFuncis() >= 1) {
        ShowContextMenu(pane_ids::kMenuPhase, point);
    }
    CScrollView::OnRButtonUp(flags, point);
}
