// The document's windows: the views, the floating graph windows, the report windows, the panes
// and the arrangement of the main window and the method box. Every window is reached through a
// pointer the document holds and a hook the application installs; headless, nothing moves.
#include "document/CtrolDocWindows.h"

#include "document/CtrolDoc.h"

#include "core/AppState.h"

namespace {

CtrolDocWindowHooks g_hooks;

bool IsDoubleLoopType(int type) { return type == CCtrolDoc::kDesignDoubleLoop || type == CCtrolDoc::kDesignPfc; }

} // namespace

const CtrolDocWindowHooks& GetCtrolDocWindowHooks() { return g_hooks; }

CtrolDocWindowHooks SetCtrolDocWindowHooks(const CtrolDocWindowHooks& hooks)
{
    const CtrolDocWindowHooks previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

OrganizeLayout ComputeOrganizeLayout(const RECT& workArea, bool methodBoxShown, const RECT& methodBoxRect)
{
    OrganizeLayout layout;
    layout.mainFrame = workArea;
    if (!methodBoxShown) return layout;
    const LONG w = methodBoxRect.right - methodBoxRect.left;
    layout.mainFrame.right = workArea.right - w;
    layout.moveMethodBox = true;
    layout.methodBox = RECT{workArea.right - w, workArea.top, workArea.right, workArea.bottom};
    return layout;
}

void CCtrolDoc::OrganizeAll()
{
    RECT area;
    if (!g_hooks.getMainFrameWorkArea || !g_hooks.getMainFrameWorkArea(area)) return;
    const OrganizeLayout layout =
        ComputeOrganizeLayout(area, m_outerRecord.m_values.methodBoxFlag != 0, m_methodBoxRect);
    if (g_hooks.moveMainFrame) g_hooks.moveMainFrame(layout.mainFrame);
    if (layout.moveMethodBox && m_methodBox && g_hooks.moveMethodBox) g_hooks.moveMethodBox(m_methodBox, layout.methodBox);
}

void CCtrolDoc::UpdateAllWindows(CDocumentView* sender, long hint, CObject* hintObject)
{
    if (g_hooks.organizePanelsFirstTime) g_hooks.organizePanelsFirstTime();
    UpdateAllViews(sender, hint, hintObject);
    UpdateWaveformsWnd();
    UpdateReportWindows();
}

void CCtrolDoc::UpdateWaveformsWnd()
{
    if (m_waveformsShown && m_waveformsWnd && g_hooks.refreshWaveformsWindow)
        g_hooks.refreshWaveformsWindow(m_waveformsWnd, m_waveformGraphs);
}

void CCtrolDoc::UpdateTransferFunctionsWnd()
{
    if (m_transferFunctionsShown && m_transferFunctionsWnd && g_hooks.refreshTransferFunctionsWindow)
        g_hooks.refreshTransferFunctionsWindow(m_transferFunctionsWnd, m_transferFunctionGraphs);
}

CCtrolDoc::ReportWindowTexts CCtrolDoc::GetReportWindowTexts()
{
    ReportWindowTexts texts;
    // The outer loop of a double loop means nothing while the inner loop has no solution.
    if (IsDoubleLoopType(m_designType) && m_activeLoop == 0 && m_innerRecord.m_values.noSolution != 0)
        return texts;
    const CDocDat* active = GetActiveDocDat();
    texts.input = GetInputReport();
    texts.output = active && active->m_values.noSolution == 0 ? GetOutputReport() : CString(kNoSolutionReport);
    return texts;
}

void CCtrolDoc::UpdateReportWindows()
{
    if (!m_inputReportWnd && !m_outputReportWnd) return;
    const ReportWindowTexts texts = GetReportWindowTexts();
    if (m_inputReportWnd && g_hooks.setInputReportText) g_hooks.setInputReportText(m_inputReportWnd, texts.input);
    if (m_outputReportWnd && g_hooks.setOutputReportText)
        g_hooks.setOutputReportText(m_outputReportWnd, texts.output);
}

namespace {

void Repaint(CDocumentView* view, bool erase, bool now)
{
    if (view && g_hooks.repaintView) g_hooks.repaintView(view, erase, now);
}

// The panes by their position in the view list, when the view there has the pane's name.
CDocumentView* PaneAt(const std::vector<CDocumentView*>& views, size_t position, const char* name)
{
    if (position >= views.size() || !views[position]) return nullptr;
    return views[position]->GetPaneName() == CString(name) ? views[position] : nullptr;
}

} // namespace

void CCtrolDoc::RedrawPhaseView() { Repaint(PaneAt(GetViews(), 1, "blview"), false, true); }

void CCtrolDoc::RedrawNyquistView() { Repaint(GetNyquistView(), false, true); }

void CCtrolDoc::InvalidateTransientsView() { Repaint(PaneAt(GetViews(), 3, "bcview"), true, false); }

void CCtrolDoc::UpdatePaneWindows()
{
    Repaint(PaneAt(GetViews(), 0, "ctrolview"), true, true);
    Repaint(PaneAt(GetViews(), 1, "blview"), true, true);
    Repaint(GetNyquistView(), true, true);
    Repaint(PaneAt(GetViews(), 3, "bcview"), true, true);
}

namespace {

void ShowFloating(CCtrolDoc& doc, bool open, DocFloatingWindow window, BOOL show)
{
    if (open && g_hooks.showFloatingWindow) g_hooks.showFloatingWindow(doc, window, show);
}

} // namespace

void CCtrolDoc::ShowMethodBoxWnd(BOOL show)
{
    ShowFloating(*this, m_outerRecord.m_values.methodBoxFlag != 0, DocFloatingWindow::MethodBox, show);
}

void CCtrolDoc::ShowParamSweepWnd(BOOL show)
{
    ShowFloating(*this, m_paramSweepActive != 0, DocFloatingWindow::ParamSweep, show);
}

void CCtrolDoc::ShowRegulatorSweepWnd(BOOL show)
{
    ShowFloating(*this, m_regulatorSweepActive != 0, DocFloatingWindow::RegulatorSweep, show);
}

void CCtrolDoc::ShowInDataWnd(BOOL show) { ShowFloating(*this, m_inputReportWnd != nullptr, DocFloatingWindow::InputReport, show); }

void CCtrolDoc::ShowOutDataWnd(BOOL show)
{
    ShowFloating(*this, m_outputReportWnd != nullptr, DocFloatingWindow::OutputReport, show);
}

void CCtrolDoc::ShowWaveformsWnd(BOOL show) { ShowFloating(*this, m_waveformsShown, DocFloatingWindow::Waveforms, show); }
