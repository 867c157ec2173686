// The Nyquist pane: polar drawing, the compression and the cursor.
#include "shell/panes/TCView.h"

#include "libs/common/HelpTopics.h"
#include "core/ui/NoSolutionMessage.h"
#include "document/CtrolDoc.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/DocDat.h"

#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/UiServices.h"

#include <cmath>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kUnitCircleWidth = 2;
// The compression of a graph whose upper bound is 1, where the formula has no value.
constexpr double kCompressionForUnitBound = 8;
// Compression runs from 1 (magnitude 1 at the rim) to 1000 (the graph's maximum at the rim).
constexpr double kCompressionSpan = 999;

// Only the upper y bound is wanted, but the graph hands out all four bounds together. Both
// compression formulas take it as the magnitude at the rim.
double UpperBound(const CGrafi& graph)
{
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    graph.getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
    return yMax;
}

} // namespace

IMPLEMENT_DYNCREATE(CTCView, CViewPane)

BEGIN_MESSAGE_MAP(CTCView, CViewPane)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND(pane_ids::kHelpNyquist, &CTCView::OnHelpNyquist)
END_MESSAGE_MAP()

CTCView::CTCView() { m_paneName = "tcview"; }
CTCView::~CTCView() = default;

UINT CTCView::GetEnhanceCommand() const { return pane_ids::kEnhanceNyquist; }

UINT CTCView::GetContextMenuId(UINT)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return 0;
    // The test reads the outer record's magnitude graph, not the Nyquist graph or the active loop.
    // Returning 0 makes OnRButtonUp show no menu.
    return doc->m_outerRecord.m_graphs[CDocDat::kGraphBodeMagnitude].getnNumFuncis() >= 1 ? pane_ids::kMenuNyquist : 0;
}

BOOL CTCView::OnPreparePrinting(CPrintInfo* info) { return PrepareWithPrintDialog(info); }

void CTCView::OnHelpNyquist() { OpenHelpTopic(pane_ids::kHelpTopicNyquist); }

// Gives what CompressionAt yields at the column where its power term equals 2. A bound of 10 gives
// 999 / 9 + 1 = 112, a bound of 1000 gives 2.
double CTCView::InitialCompression(double ymax)
{
    if (ymax == 1) return kCompressionForUnitBound;
    return kCompressionSpan / (ymax - 1) + 1;
}

bool CTCView::CompressionAt(int x, int w, double R, double* compression)
{
    // log10 R and the division by R - 1 need R > 0 and R != 1; the position needs w > 1.
    if (!(R > 0) || R == 1 || w <= 1) return false;
    // The power runs from 1 at x = 1 to R at x = w, and the rest maps that range linearly onto 1
    // to 1000. With R = 100, w = 101 and x = 51 the power is 10, so c = 9 * 999 / 99 + 1, about
    // 91.8. The logarithm makes the product a double, so dividing by w - 1 does not truncate.
    const double c = (std::pow(10.0, std::log10(R) * (x - 1) / (w - 1)) - 1) * kCompressionSpan / (R - 1) + 1;
    // A column far outside the pane can overflow the power; the caller's value is then left
    // untouched.
    if (!std::isfinite(c)) return false;
    *compression = c;
    return true;
}

void CTCView::DrawPane(CDC* memory, const CRect& client)
{
    CCtrolDoc* doc = GetCtrolDoc();
    // ScreenRecord also answers null for the outer loop of a double loop whose inner loop has no
    // solution, and the pane then stays white.
    CDocDat* record = ScreenRecord(doc);
    CGrafi* graph = record ? &record->m_graphs[CDocDat::kGraphNyquist] : nullptr;
    if (!graph || !graph->IsPaintEnable()) {
        CBrush white(kWhite);
        memory->FillRect(&client, &white);
        return;
    }
    // Taken before the test for a solution, so the scroll range follows the graph even while only
    // the message is shown.
    TakeScrollSizeFromGraph(*graph, client);
    if (record->m_values.noSolution) {
        PaintNoSolutionMessage(memory, client);
        return;
    }
    DocDatValues& v = record->m_values;
    // The insertion succeeds only the first time this pane draws the record. Later paints
    // therefore keep the compression the user has set with Shift.
    if (m_compressionInitialised.insert(record).second) v.nyquistScale = InitialCompression(UpperBound(*graph));
    CPoint cursor(v.nyquistCursor[0], v.nyquistCursor[1]);
    graph->DibujaPolar(memory, client.Width(), client.Height(), m_printing, v.paneValues[1], v.paneValues[2],
                       &v.nyquistScale, &cursor, doc->GetNyquistViewMode(), GetSysColor(COLOR_BTNFACE), kWhite,
                       kUnitCircleWidth, kBlue, kRed);
    // DibujaPolar receives the cursor by pointer, so the position it leaves there goes back into
    // the record.
    v.nyquistCursor = {cursor.x, cursor.y};
}

void CTCView::PrintPane(CDC* printer)
{
    CCtrolDoc* doc = GetCtrolDoc();
    // Printing takes the active record directly, without the inner-loop condition that
    // ScreenRecord applies on screen. A record without a solution prints nothing, not even the
    // message.
    CDocDat* record = doc ? doc->GetActiveDocDat() : nullptr;
    if (!record) return;
    CGrafi& graph = record->m_graphs[CDocDat::kGraphNyquist];
    if (!graph.IsPaintEnable() || record->m_values.noSolution) return;
    if (!SetPrintLayout(printer, graph)) return;
    DocDatValues& v = record->m_values;
    CPoint cursor(v.nyquistCursor[0], v.nyquistCursor[1]);
    // Paper is white: the disc is drawn black-edged on it, without the cursor.
    graph.DibujaPolar(printer, 200, 200, 1, v.paneValues[1], v.paneValues[2], &v.nyquistScale, &cursor, 0,
                      GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0), kUnitCircleWidth, kBlue, kRed);
    v.nyquistCursor = {cursor.x, cursor.y};
}

// Each call first switches the cursor mode off, and only the Ctrl branch switches it on again, so
// moving the pointer without Ctrl removes the cursor. The flags are compared for equality: a
// further key or button held down matches neither branch.
void CTCView::OnMouse(UINT flags, CPoint point, bool press)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return;
    doc->SetNyquistViewMode(0);
    CDocDat* record = nullptr;
    switch (doc->m_designType) {
    case CCtrolDoc::kDesignSingleLoop:
    case CCtrolDoc::kDesignPeakCurrentMode: record = &doc->m_outerRecord; break;
    case CCtrolDoc::kDesignDoubleLoop:
    case CCtrolDoc::kDesignPfc:
        // Any other loop number leaves the record null. Neither compression nor cursor is stored
        // then, but the view mode still changes.
        if (doc->m_activeLoop == 0) record = &doc->m_outerRecord;
        else if (doc->m_activeLoop == 1) record = &doc->m_innerRecord;
        break;
    default: break;
    }
    if (flags == pane_keys::kShiftLeft) {
        const CGrafi* graph = doc->GetGrafi(2);
        CRect client;
        GetClientRect(&client);
        double c = 0;
        // A bound or a pane that gives no value keeps the compression as it was.
        if (record && graph && CompressionAt(point.x, client.Width(), UpperBound(*graph), &c))
            record->m_values.nyquistScale = c;
    } else if (flags == pane_keys::kControl) {
        doc->SetNyquistViewMode(1);
        if (record) record->m_values.nyquistCursor = {point.x, point.y};
    } else if (press) {
        // A plain press asks for no repaint; a plain move falls through and repaints.
        return;
    }
    Invalidate(FALSE);
}

void CTCView::OnMouseMove(UINT flags, CPoint point)
{
    OnMouse(flags, point, false);
    CViewPane::OnMouseMove(flags, point);
}

void CTCView::OnLButtonDown(UINT flags, CPoint point)
{
    OnMouse(flags, point, true);
    // Passes straight to CWnd, skipping the button handlers of the view classes between, whereas
    // moves go through CViewPane.
    CWnd::OnLButtonDown(flags, point);
}
