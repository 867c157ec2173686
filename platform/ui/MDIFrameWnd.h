#pragma once
// CMDIFrameWnd: the main window of a program with several document windows. Its client area
// holds the MDI client (id AFX_IDW_PANE_FIRST, a QMdiArea inside) where the child frames
// (CMDIChildWnd) live. The menu bar shows the active child's document menu (the document's
// GetDefaultMenu, else its template's) and the frame's own menu when no child is open; the
// popup with the window commands lists the open windows. Commands go to the active child
// first (its view, its document, the child frame), then to this frame and the application.
#include "platform/ui/FrameWnd.h"

#include <QPointer>

#include <limits>

class CMDIChildWnd;
class QMdiArea;
class QWidget;

inline constexpr int MDITILE_VERTICAL = 0;
inline constexpr int MDITILE_HORIZONTAL = 1;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The active child (null when none is open); maximized tells whether it fills the area.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDICascade();
    // Lays the open windows out as tiles filling the area, the active one first: with
    // MDITILE_VERTICAL side by side (columns, a grid from four windows on, filled column by
    // column), with MDITILE_HORIZONTAL stacked (rows, filled row by row). The last column or row
    // takes the windows left over and the pixels the division leaves. Minimized windows stay.
    void MDITile(int how = 0);
    void MDINext();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    // The open child frames, in the order they were made.
    std::vector<CMDIChildWnd*> MDIChildren() const;
    // Keeps the client area right of the screen column `screenX` free of the windows that cover
    // it, for a tool window that stands over the main window there: those windows end at that
    // column from now on, also when the client area changes size. INT_MAX gives them all of it.
    void SetCoverLimit(int screenX);
    // Makes the client area end at the cover limit where the main window stands now.
    void ApplyCoverLimit();
    // The cover limit that follows a tool window standing over the right part of the main window
    // (from a column to the main window's right edge, within its height): the limit is the tool
    // window's left edge while it stands there, and none once it is moved away, hidden, minimised
    // or closed, kept up to date as the tool window or the main window moves or is sized. Null
    // stops following (and gives the client area back).
    void SetCoveringWindow(CWnd* tool);
    // The tool window the cover limit follows (null when none); a modal dialog keeps clear of it.
    QWidget* CoveringWindow() const;
    // The part of the client area (its own coordinates) that a covering window takes.
    CRect GetCoverRect() const;
    // Places the child over that part; it goes on covering it as the client area changes (a
    // frame that arrives later moves the client area and shrinks it).
    void CoverWithChild(CMDIChildWnd& child);
    // The bars' rows end at the limit too: a button under the tool window could not be reached.
    int BarRowWidth(int clientWidth) const override;

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
    // The Qt area the children live in (for the layer and tests).
    QMdiArea* MdiArea() const;

    afx_msg void OnWindowNew();
    afx_msg void OnWindowCascade() { MDICascade(); }
    afx_msg void OnWindowTileHorz() { MDITile(MDITILE_HORIZONTAL); }
    afx_msg void OnWindowTileVert() { MDITile(MDITILE_VERTICAL); }
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* item);
    // "More Windows...": every open window in a list; the one chosen becomes active.
    void OnMoreWindows();

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    // Called when another child becomes active (null: the last one closed).
    virtual void OnActiveChildChanged(CMDIChildWnd* child);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIChildWnd;
    CWnd* m_pMDIClient = nullptr;
    QMdiArea* m_area = nullptr;
    CMDIChildWnd* m_lastActive = nullptr;
    int m_coverLimit = std::numeric_limits<int>::max();
    // The tool window the cover limit follows (SetCoveringWindow), and what watches it.
    QPointer<QWidget> m_coveringTool;
    QPointer<QObject> m_coveringWatch;
    friend class CoveringToolWatch;
    void FollowCoveringWindow();
};
