// The document's windows: the views, the floating graph windows, the report windows, the panes
// and the arrangement of the main window and the method box. The panes are told through
// UpdateAllViews; every other window is the host's; headless, nothing moves.
#include "document/CtrolDocWindows.h"

#include "document/CtrolDoc.h"

#include "core/AppState.h"

#include <algorithm>

namespace {

bool IsDoubleLoopType(int type) { return type == CCtrolDoc::kDesignDoubleLoop || type == CCtrolDoc::kDesignPfc; }

} // namespace

bool PaneRepaint::Names(const CDocumentView* view) const
{
    return view && std::find(m_panes.begin(), m_panes.end(), view) != m_panes.end();
}

OrganizeLayout ComputeOrganizeLayout(const RECT& workArea, bool methodBoxShown, const RECT& methodBoxRect,
                                     const RECT* solutionMapRect)
{
    OrganizeLayout layout;
    layout.mainFrame = workArea;
    if (!methodBoxShown) return layout;
    const LONG w = methodBoxRect.right - methodBoxRect.left;
    layout.mainFrame.right = workArea.right - w;
    layout.moveMethodBox = true;
    layout.methodBox = RECT{workArea.right - w, workArea.top, workArea.right, workArea.bottom};
    if (solutionMapRect) {
        const LONG right = layout.methodBox.left;
        const LONG left = std::max(workArea.left, right - (solutionMapRect->right - solutionMapRect->left));
        layout.moveSolutionMap = true;
        layout.solutionMap = RECT{left, workArea.top, right, workArea.bottom};
    }
    return layout;
}

void CCtrolDoc::OrganizeAll() { ArrangeWindows(false); }

void CCtrolDoc::OnOrganizeAll()
{
    ArrangeWindows(true);
    // Posted, as a design flow posts them: they reach the design window active once this returns.
    Host().PostMainFrameCommand(kCommandMaximizeActiveWindow);
    Host().PostMainFrameCommand(kCommandOrganizePanels);
}

void CCtrolDoc::ArrangeWindows(bool mapBack)
{
    RECT area;
    if (!Host().GetMainFrameWorkArea(area)) return;
    RECT map{0, 0, 0, 0};
    // A map the person put elsewhere is theirs until they ask for the windows to be organised:
    // arranged after every change of the design, it jumped back at the next click on the panel.
    const bool mapOpen = m_methodPanel && m_methodPanel->HasWindow() && m_methodPanel->GetSolutionMapRect(map) &&
                         (mapBack || !m_methodPanel->SolutionMapPlacedByUser());
    const OrganizeLayout layout = ComputeOrganizeLayout(area, m_outerRecord.m_values.methodBoxFlag != 0,
                                                        m_methodBoxRect, mapOpen ? &map : nullptr);
    // The map first: the main window's design windows keep clear of where it stands.
    if (layout.moveMethodBox && m_methodPanel) m_methodPanel->MoveWindow(layout.methodBox);
    if (layout.moveSolutionMap && m_methodPanel) m_methodPanel->MoveSolutionMap(layout.solutionMap);
    Host().MoveMainFrame(layout.mainFrame);
}

void CCtrolDoc::UpdateAllWindows(CDocumentView* sender, long hint, CObject* hintObject)
{
    Host().OrganizePanelsFirstTime();
    UpdateAllViews(sender, hint, hintObject);
    UpdateWaveformsWnd();
    UpdateReportWindows();
}

void CCtrolDoc::UpdateWaveformsWnd()
{
    if (m_waveformsShown) Host().RefreshWaveforms(m_waveformGraphs);
}

void CCtrolDoc::UpdateTransferFunctionsWnd()
{
    if (m_transferFunctionsShown) Host().RefreshTransferFunctions(m_transferFunctionGraphs);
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
    if (!Host().HasReportWindows()) return;
    const ReportWindowTexts texts = GetReportWindowTexts();
    Host().SetReportTexts(texts.input, texts.output);
}

namespace {

void Repaint(CCtrolDoc& doc, std::vector<CDocumentView*> panes, bool erase, bool now)
{
    std::erase(panes, nullptr);
    if (panes.empty()) return;
    PaneRepaint repaint(std::move(panes), erase, now);
    doc.UpdateAllViews(nullptr, kHintRepaintPanes, &repaint);
}

} // namespace

void CCtrolDoc::RedrawPhaseView() { Repaint(*this, {GetPhaseView()}, false, true); }

void CCtrolDoc::RedrawNyquistView() { Repaint(*this, {GetNyquistView()}, false, true); }

void CCtrolDoc::InvalidateTransientsView() { Repaint(*this, {GetTransientsView()}, true, false); }

void CCtrolDoc::UpdatePaneWindows()
{
    Repaint(*this, {GetMagnitudeView(), GetPhaseView(), GetNyquistView(), GetTransientsView()}, true, true);
}

void CCtrolDoc::ShowMethodBoxWnd(BOOL show)
{
    if (m_outerRecord.m_values.methodBoxFlag == 0 || !m_methodPanel) return;
    m_methodPanel->ShowWindow(show ? CMethodPanel::kShowNoActivate : CMethodPanel::kHide);
    m_methodPanel->ShowSolutionMap(show != FALSE);
}

void CCtrolDoc::ShowParamSweepWnd(BOOL show)
{
    if (m_paramSweepActive != 0) Host().ShowFloatingWindow(DocFloatingWindow::ParamSweep, show);
}

void CCtrolDoc::ShowRegulatorSweepWnd(BOOL show)
{
    if (m_regulatorSweepActive != 0) Host().ShowFloatingWindow(DocFloatingWindow::RegulatorSweep, show);
}

// The report windows are shown while they exist, which only the host knows.
void CCtrolDoc::ShowInDataWnd(BOOL show) { Host().ShowFloatingWindow(DocFloatingWindow::InputReport, show); }

void CCtrolDoc::ShowOutDataWnd(BOOL show)
{
    if (Host().HasOutputReportWindow()) Host().ShowOutputReportWindow(show != FALSE);
}

void CCtrolDoc::OnViewOutputData()
{
    if (Host().HasOutputReportWindow()) {
        Host().CloseOutputReportWindow();
        ClearOutDataWnd();
        return;
    }
    if (!Host().OpenOutputReportWindow()) return;
    UpdateReportWindows();
    m_outputReportShown = 1;
}

void CCtrolDoc::ClearOutDataWnd() { m_outputReportShown = 0; }

void CCtrolDoc::OnViewInputData()
{
    if (Host().HasFloatingWindow(DocFloatingWindow::InputReport)) {
        Host().DestroyFloatingWindow(DocFloatingWindow::InputReport);
        ClearInDataWnd();
        return;
    }
    if (!Host().OpenInputReportWindow()) return;
    UpdateReportWindows();
    m_inputReportShown = 1;
}

void CCtrolDoc::ClearInDataWnd() { m_inputReportShown = 0; }

void CCtrolDoc::OnCloseDocument()
{
    // Every floating window goes before the document: a window left open would call a document
    // that no longer exists. The sweeps end without their restore.
    Host().CloseAllWindows();
    m_waveformsShown = false;
    m_transferFunctionsShown = false;
    m_paramSweepActive = 0;
    m_regulatorSweepActive = 0;
    // The active design's box gave the main window its width: with the box gone, the main window
    // takes the work area's width again (a design window made active next arranges its own).
    const bool arranged = m_methodPanel && m_methodPanel->HasWindow() && GetActiveCtrolDoc() == this &&
                          GetOrganizeOnChange() == 1;
    if (m_methodPanel) {
        m_methodPanel->CloseSolutionMap();
        m_methodPanel->DestroyWindow();
    }
    m_outerRecord.m_values.methodBoxFlag = 0;
    if (arranged) OrganizeAll();
    CDocument::OnCloseDocument();
}

// A Waveforms window the user closed while its flag stayed set comes back with the next
// activation.
void CCtrolDoc::ShowWaveformsWnd(BOOL show)
{
    if (!m_waveformsShown) return;
    if (!Host().HasFloatingWindow(DocFloatingWindow::Waveforms)) OpenWaveformsWnd();
    Host().ShowFloatingWindow(DocFloatingWindow::Waveforms, show);
}

void CCtrolDoc::OpenWaveformsWnd()
{
    if (Host().HasFloatingWindow(DocFloatingWindow::Waveforms)) return;
    if (m_waveformGraphs.IsEmpty()) RefillWaveformsSet();
    if (Host().OpenWaveformsWindow(m_waveformGraphs, m_waveformsRect)) m_waveformsShown = true;
}

void CCtrolDoc::ToggleWaveformsWnd()
{
    if (m_waveformsShown)
        CloseWaveformsWnd();
    else
        OpenWaveformsWnd();
}

void CCtrolDoc::ToggleTransferFunctionsWnd()
{
    if (m_transferFunctionsShown) {
        CloseTransferFunctionsWnd();
        return;
    }
    // A window that exists without its flag is on its way out: leave it.
    if (Host().HasFloatingWindow(DocFloatingWindow::TransferFunctions)) return;
    if (Host().OpenTransferFunctionsWindow(m_transferFunctionGraphs, m_transferFunctionsRect))
        m_transferFunctionsShown = true;
}
