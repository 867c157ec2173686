// The design's sweep windows. The two modeless sweeps belong to the host while they exist; each
// ends the sweep itself (OK or Cancel) and deletes itself once its window is gone. The
// source-code sweep is modal.
#include "shell/app/DesignHost.h"

#include "document/CtrolDoc.h"
#include "tools/ui/AdjusPar.h"
#include "tools/ui/ModiRegPar.h"
#include "tools/ui/ScodeParSweep.h"

bool CDesignHost::OpenParamSweepWindow(int loops, int loop)
{
    if (m_paramSweep) return true;
    auto* window = new CAdjusPar();
    window->SetDocument(&m_doc, loops, loop);
    window->m_onGone = [this] { m_paramSweep = nullptr; };
    if (!window->Create(nullptr)) {
        window->m_onGone = nullptr;
        delete window;
        return false;
    }
    m_paramSweep = window;
    return true;
}

bool CDesignHost::OpenRegulatorSweepWindow()
{
    if (m_regulatorSweep) return true;
    auto* window = new CModiRegPar();
    window->SetDocument(&m_doc, m_doc.m_designType, m_doc.m_regulatorSweepLoop);
    window->m_onGone = [this] { m_regulatorSweep = nullptr; };
    if (!window->Create(nullptr)) {
        window->m_onGone = nullptr;
        delete window;
        return false;
    }
    m_regulatorSweep = window;
    return true;
}

CWnd* CDesignHost::SweepWindow(DocFloatingWindow window) const
{
    if (window == DocFloatingWindow::ParamSweep) return m_paramSweep;
    if (window == DocFloatingWindow::RegulatorSweep) return m_regulatorSweep;
    return nullptr;
}

void CDesignHost::ActivateFloatingWindow(DocFloatingWindow window)
{
    CWnd* wnd = SweepWindow(window);
    if (wnd && wnd->GetSafeHwnd()) wnd->SetActiveWindow();
}

void CDesignHost::CloseSweepWindows()
{
    // The document is closing: the windows go without ending their sweeps.
    for (CWnd* wnd : {static_cast<CWnd*>(m_paramSweep), static_cast<CWnd*>(m_regulatorSweep)})
        if (wnd && wnd->GetSafeHwnd()) wnd->DestroyWindow();
    m_paramSweep = nullptr;
    m_regulatorSweep = nullptr;
}

int CDesignHost::RunSourceSweep(int& source, const CString& text)
{
    CScodeParSweep dialog;
    dialog.m_pDoc = &m_doc;
    dialog.m_source = source;
    dialog.m_sourceText = text;
    const int answer = static_cast<int>(dialog.DoModal());
    source = dialog.m_source;
    return answer;
}
