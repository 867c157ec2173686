// CDesignHost: the windows of a three-phase design, through the design's window manager.
#include "shell/app/DesignHost.h"

#include "blocks/ui/ConverterUI.h"
#include "shell/app/MainFrame.h"

// Defined here, where ConverterUI.h is included, because the destructor can only run properly if
// the class is complete at the delete.
void CDesignHost::ConverterUIDeleter::operator()(CConverterUI* ui) const { delete ui; }

bool CDesignHost::CreateConverterWindows(CConverter& model)
{
    // The new object is built before reset deletes the previous one, so for a moment both exist.
    // The model goes in by reference.
    m_converterUI.reset(new CConverterUI(model, &m_doc));
    return true;
}

void CDesignHost::ShowConverterWindow(int id)
{
    if (m_converterUI) m_converterUI->ShowWindow(id);
}

void CDesignHost::HideConverterWindow(int id)
{
    if (m_converterUI) m_converterUI->HideWindow(id);
}

// With no converter windows created, the null test ends the expression and the answer is false.
bool CDesignHost::IsConverterWindowShown(int id) { return m_converterUI && m_converterUI->IsWindowShown(id); }

bool CDesignHost::IsConverterDialogActive(int id) { return m_converterUI && m_converterUI->IsDialogActive(id); }

void CDesignHost::ShowAllConverterWindows(bool show)
{
    if (m_converterUI) m_converterUI->ShowAllWindows(show);
}

void CDesignHost::CenterAllConverterWindows()
{
    if (m_converterUI) m_converterUI->CenterAllWindows();
}

bool CDesignHost::SerializeConverterWindows(CArchive& ar)
{
    // False means that the archive was not touched, neither read nor written, so the caller can
    // tell a skipped block from a serialized one.
    if (!m_converterUI) return false;
    m_converterUI->Serialize(ar);
    return true;
}

void CDesignHost::ShowBlockToolBar(bool show)
{
    if (CMainFrame* frame = GetMainFrame()) frame->ShowBlockToolBar(show);
}
