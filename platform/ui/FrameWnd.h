#pragma once
// CFrameWnd: a top-level window (or an MDI child, see MDIChildWnd.h) that holds a view, a menu
// bar, accelerators and the bars around its client area. LoadFrame(id) takes the menu, the
// accelerators, the icon and the title registered under one id; OnCreateClient makes the
// view (or splitter) from the CCreateContext; the frame keeps track of its active view and
// routes commands to it first: active view (then its document), the frame itself, then the
// application.
//
// Layout: the frame's outer widget holds its menu bar above the client widget, as a Windows
// menu bar lies outside the client area. Bars and the pane (the view or splitter, id
// AFX_IDW_PANE_FIRST) are children of the client area; RecalcLayout gives the pane what the
// bars leave.
#include "platform/base/String.h"
#include "platform/ui/AfxRes.h"
#include "platform/ui/EventPath.h"
#include "platform/ui/Wnd.h"

#include <memory>
#include <vector>

struct CCreateContext;
class CControlBar;
class CDocument;
class CMenu;
class CView;
class QWidget;

// Frame styles (the high word of a window style is free on a frame).
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;  // the title shows the active document's name first
inline constexpr DWORD FWS_PREFIXTITLE = 0x00040000; // the document's name first (always so here)
inline constexpr DWORD FWS_SNAPTOBARS = 0x00020000;

namespace dv {

// The resources of one frame id, as a resource script gives them: the title (its string), the
// icon (a picture file), the menu and the accelerators. Menus are the registered menu tables
// (MenuTemplateRegistrar); the other three are registered here.
struct FrameResources {
    UINT id = 0;
    const char* title = nullptr;          // the string of that id ("App" or a template's "\n" fields)
    const char* iconPath = nullptr;       // a picture file, null for none
    std::vector<ACCEL> accelerators;      // empty for none
};
void RegisterFrameResources(const FrameResources* resources);
const FrameResources* FindFrameResources(UINT id);
struct FrameResourcesRegistrar {
    explicit FrameResourcesRegistrar(const FrameResources& r) { RegisterFrameResources(&r); }
};

// The menu bar a frame shows (for tests): its top-level items as the user sees them.
QWidget* QtMenuBar(const CWnd* frame);

} // namespace dv

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault; // lets the window system choose the place and size

    // menuName: MAKEINTRESOURCE(id) of a registered menu table, or null.
    virtual BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCTSTR menuName = nullptr,
                        DWORD exStyle = 0, CCreateContext* context = nullptr);
    // Creates the frame with the menu, accelerators, icon and title registered under id.
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);

    // Views
    virtual CView* GetActiveView() const;
    // Makes view the active view (null: none), telling the old and the new one through
    // OnActivateView when notify is set; the new one takes the focus.
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    // The document of the active view (an MDI frame: of its active child).
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: the frame itself, or an MDI frame's active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Creates the view class of context as a child with the given id.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Makes the first view active, sends OnInitialUpdate to the frame's views and shows it.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void ActivateFrame(int cmdShow = -1);

    // Idle time: the title (and, through the bars, their items) brought up to date.
    virtual void OnIdleUpdateCmdUI();

    // Layout of the client area: the bars along its edges, the pane (AFX_IDW_PANE_FIRST) in
    // what they leave. Bars re-run it.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // How much of a client area `clientWidth` wide a bar along the top or bottom that breaks its
    // items into rows (CBRS_SIZE_DYNAMIC) lays them out in: all of it here.
    virtual int BarRowWidth(int clientWidth) const { return clientWidth; }
    // The frame's bar of that id (null when none); shows or hides a bar and lays out again
    // (unless delay, for a caller that does it later) (ControlBar.h).
    CControlBar* GetControlBar(UINT id);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);

    // Title
    void SetTitle(LPCTSTR title) { m_strTitle = title ? title : ""; }
    CString GetTitle() const { return m_strTitle; }
    // Shows the title with the active document's name when the frame has FWS_ADDTOTITLE.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    // Menus: the frame's own menu (from LoadFrame), the one shown now.
    virtual HMENU GetDefaultMenu() { return m_hMenuDefault; }
    CMenu* GetMenu() const;
    // Shows menu in the frame's menu bar (null: an empty bar). The frame does not own it.
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar();
    // With accept, files dropped on the frame open as documents (local files only; other
    // addresses are ignored, and a path this program's text cannot hold is refused with a
    // message that names it).
    void DragAcceptFiles(BOOL accept = TRUE);

    // The items of a popup of the menu bar are brought up to date (CCmdUI) before it opens.
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The Qt menu bar (null for frames without one), for dv::QtMenuBar.
    QWidget* MenuBarWidget() const;

    BOOL m_bAutoMenuEnable = TRUE; // items no map handles are greyed
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;             // the id the frame was loaded from

protected:
    // Creates the view (or the splitter and its panes) from the context.
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    // Shows the menu bar a frame shows now (a child frame: none; its MDI frame shows it).
    virtual void OnMenuChanged();
    // The client widget the frame's children live in.
    QWidget* ClientArea() const;

    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    CView* m_pViewActive = nullptr;
    struct Impl;
    std::unique_ptr<Impl> m_impl;

private:
    friend struct Impl;
    void RebuildMenuBar();
};

namespace dv {
// Brings the items of menu up to date through target's update handlers (CCmdUI); with
// autoEnable, items no handler decides on are enabled exactly when a command handler exists.
// Separators, popups and system commands (0xF000 and above) are left alone.
void UpdateMenuItems(CMenu* menu, CCmdTarget* target, BOOL autoEnable);
} // namespace dv
