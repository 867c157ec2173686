// The design's two floating graph windows. The host owns each while it exists; a window goes
// when the document closes it (its own close asks the document) or the host is closing, and
// deletes itself once its window is gone, so that a close from inside its own message handler
// never frees the object under that handler.
#include "shell/app/DesignHost.h"

#include "blocks/ui/ConverterUI.h"

#include "document/CtrolDoc.h"
#include "shell/dialogkit/InData.h"
#include "shell/graphwin/GraphWindows.h"
#include "shell/graphwin/TransferFunctionsDlg.h"

#include <functional>

namespace {

template <class Base>
class HostedWindow : public Base {
public:
    std::function<void()> m_onGone;

protected:
    void PostNcDestroy() override
    {
        Base::PostNcDestroy();
        if (m_onGone) m_onGone();
        delete this;
    }
};

template <class Window>
bool Open(Window*& slot, CCtrolDoc& doc, CGraphicsSetData& graphs, const RECT& rect)
{
    if (slot) return true;
    auto* window = new HostedWindow<Window>();
    window->m_doc = &doc;
    // An empty rectangle keeps the window's default size and placement.
    if (rect.bottom != 0) window->SetWindowRect(rect.left, rect.top, rect.right, rect.bottom);
    window->m_set = graphs;
    window->m_onGone = [&slot] { slot = nullptr; };
    if (!window->Create(TRUE)) {
        window->m_onGone = nullptr;
        delete window;
        return false;
    }
    slot = window;
    return true;
}

template <class Window>
void Destroy(Window*& slot)
{
    Window* window = slot;
    slot = nullptr;
    if (window && window->GetSafeHwnd()) window->DestroyWindow();
}

template <class Window>
void Refresh(Window* window, CGraphicsSetData& graphs)
{
    if (!window || !window->GetSafeHwnd()) return;
    if (&window->m_set != &graphs) window->m_set = graphs;
    window->RefreshGraphs();
}

} // namespace

bool CDesignHost::OpenWaveformsWindow(CGraphicsSetData& graphs, const RECT& rect)
{
    return Open(m_waveforms, m_doc, graphs, rect);
}

bool CDesignHost::OpenTransferFunctionsWindow(CGraphicsSetData& graphs, const RECT& rect)
{
    return Open(m_transferFunctions, m_doc, graphs, rect);
}

bool CDesignHost::HasFloatingWindow(DocFloatingWindow window)
{
    switch (window) {
    case DocFloatingWindow::Waveforms: return m_waveforms != nullptr;
    case DocFloatingWindow::TransferFunctions: return m_transferFunctions != nullptr;
    case DocFloatingWindow::InputReport: return m_inputReport != nullptr;
    default: return SweepWindow(window) != nullptr;
    }
}

void CDesignHost::ShowFloatingWindow(DocFloatingWindow window, bool show)
{
    CWnd* wnd = nullptr;
    if (window == DocFloatingWindow::Waveforms) wnd = m_waveforms;
    if (window == DocFloatingWindow::TransferFunctions) wnd = m_transferFunctions;
    if (window == DocFloatingWindow::InputReport) wnd = m_inputReport;
    if (!wnd) wnd = SweepWindow(window);
    if (wnd && wnd->GetSafeHwnd()) wnd->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CDesignHost::DestroyFloatingWindow(DocFloatingWindow window)
{
    if (window == DocFloatingWindow::Waveforms) Destroy(m_waveforms);
    if (window == DocFloatingWindow::TransferFunctions) Destroy(m_transferFunctions);
    if (window == DocFloatingWindow::InputReport) CloseInputReportWindow();
}

void CDesignHost::RefreshWaveforms(CGraphicsSetData& graphs) { Refresh(m_waveforms, graphs); }

void CDesignHost::RefreshTransferFunctions(CGraphicsSetData& graphs) { Refresh(m_transferFunctions, graphs); }

void CDesignHost::CloseAllWindows()
{
    Destroy(m_waveforms);
    Destroy(m_transferFunctions);
    CloseOutputReportWindow();
    CloseInputReportWindow();
    m_converterUI.reset();
    CloseSweepWindows();
}
