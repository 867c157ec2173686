// The "Input data" window and the comments board of a design document.
#include "shell/app/DesignHost.h"

#include "document/CtrolDoc.h"
#include "shell/dialogkit/Board.h"
#include "shell/dialogkit/InData.h"

bool CDesignHost::OpenInputReportWindow()
{
    if (m_inputReport) return true;
    auto* window = new CInData(nullptr);
    window->m_pDoc = &m_doc;
    window->m_onGone = [this] { m_inputReport = nullptr; };
    if (!window->Create()) {
        delete window;
        return false;
    }
    m_inputReport = window;
    window->ShowWindow(SW_SHOW);
    return true;
}

// The window goes without its Exit: whoever closes it keeps the document's flag right.
void CDesignHost::CloseInputReportWindow()
{
    CInData* window = m_inputReport;
    m_inputReport = nullptr;
    if (!window) return;
    window->m_onGone = nullptr;
    window->DestroyWindow();
}

int CDesignHost::RunCommentsBoard(CString& text, const CString& caption)
{
    CBoard board;
    board.m_title = caption;
    board.m_mode = CBoard::kEdit;
    board.m_pTarget = &text;
    return static_cast<int>(board.DoModal());
}
