#pragma once
// CMDIChildWnd: a document window inside the main frame's MDI client. It is created by its
// template with LoadFrame(id) (its document's frame resources); its title is the document's
// ("Control1", "Control1:2" when the document has several windows). Commands reach its active
// view, the view's document and the child frame; the main frame passes on what they leave.
#include "platform/ui/FrameWnd.h"

class CMDIFrameWnd;
class QMdiSubWindow;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    BOOL LoadFrame(UINT id, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }
    void ActivateFrame(int cmdShow = -1) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // The menu the main frame shows while this child is active: its document's, else its
    // template's.
    HMENU GetDefaultMenu() override;
    QMdiSubWindow* SubWindow() const;

    HMENU m_hMenuShared = nullptr;

    // WM_MDIACTIVATE: the main frame tells the child losing activation and the one gaining it
    // (activate TRUE for the latter). The active view follows in the main frame itself, so the
    // standard handling has nothing left to do; a derived frame calls it first all the same.
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);

protected:
    void OnMenuChanged() override {}
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIFrameWnd;
    QMdiSubWindow* m_sub = nullptr;
};
