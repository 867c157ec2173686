// The host of a design document's windows and the program's document template.
#include "shell/app/DesignHost.h"

#include "document/CtrolDoc.h"
#include "shell/app/AppResources.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"
#include "shell/panes/ViewBlank.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Menu.h"

#include <memory>

namespace {

void PostToMainFrame(int id)
{
    if (CMainFrame* frame = GetMainFrame()) frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Design documents are made with their host; the frame builds its own panes, so the template's
// view class is never made.
class CDesignDocTemplate : public CMultiDocTemplate {
public:
    CDesignDocTemplate()
        : CMultiDocTemplate(IDR_CONTROLTYPE, RUNTIME_CLASS(CCtrolDoc), RUNTIME_CLASS(CChildFrame),
                            RUNTIME_CLASS(CViewBlank))
    {
    }
    CDocument* CreateNewDocument() override
    {
        CDocument* doc = CMultiDocTemplate::CreateNewDocument();
        if (auto* design = dynamic_cast<CCtrolDoc*>(doc)) AttachDesignHost(*design);
        return doc;
    }
};

} // namespace

bool CDesignHost::GetMainFrameWorkArea(RECT& area)
{
    if (!GetMainFrame()) return false;
    ::GetMainFrameWorkArea(area);
    return true;
}

void CDesignHost::MoveMainFrame(const RECT& rect)
{
    if (GetMainFrame()) ::MoveMainFrame(rect);
}

HMENU__* CDesignHost::GetMainMenu() { return ::GetMainMenu().GetSafeHmenu(); }

void CDesignHost::OrganizePanelsFirstTime() { CChildFrame::OrganizeActiveFirstTime(); }

void CDesignHost::AfterFileTransfer(bool /*reading*/)
{
    // The report windows a file had open (m_inputReportShown, m_outputReportShown) are to come
    // back, filled, on reading, when those windows join this host. Posted, not sent: the design
    // window is maximised and its panes organised once the file's reading or writing has returned
    // and the window shows the document.
    PostMainFrameCommand(CCtrolDoc::kCommandMaximizeActiveWindow);
    PostMainFrameCommand(CCtrolDoc::kCommandOrganizePanels);
}

void CDesignHost::PostMainFrameCommand(int id) { PostToMainFrame(id); }

void AttachDesignHost(CCtrolDoc& doc) { doc.SetHost(std::make_unique<CDesignHost>(doc)); }

CDocTemplate* CreateDesignTemplate() { return new CDesignDocTemplate; }
