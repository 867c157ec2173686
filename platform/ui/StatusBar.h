#pragma once
// The status bar: a row of panes along the bottom of a frame. The first pane (ID_SEPARATOR)
// stretches and carries messages: the prompt of the command under the pointer or "Ready"; the
// others are as wide as the strings of their ids and show what their update handlers set. The
// lock-key panes show their text only while the key is on.
#include "platform/ui/ControlBar.h"

#include <vector>

// Pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_OWNERDRAW = 0x1000;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

// The lock keys whose state the indicator panes show.
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;

#define STATUSCLASSNAME "msctls_statusbar32"

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT id = AFX_IDW_STATUS_BAR);
    using CWnd::CreateEx;

    // One pane per id; a pane other than ID_SEPARATOR shows the string of its id and is as wide
    // as that text. A leading ID_SEPARATOR becomes the stretching message pane. FALSE when an id
    // has no string.
    BOOL SetIndicators(const UINT* ids, int count);
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    // The pane as wide as the text it shows now, and 4 pixels of air (nothing but its border when
    // empty).
    void FitPaneToText(int index);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    // A new text takes the bar's own background back: a colour goes with the text it was set for
    // (a command's prompt that replaces a warning is not shown in the warning's colour).
    BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
    // The background of the pane's text until its text changes; kNoPaneColour: the bar's face.
    static constexpr COLORREF kNoPaneColour = 0xFFFFFFFF;
    void SetPaneBackground(int index, COLORREF colour);
    COLORREF GetPaneBackground(int index) const;
    CString GetPaneText(int index) const;
    void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    // The pane's rectangle in the bar's client coordinates (a stretching pane takes what the
    // others leave).
    void GetItemRect(int index, LPRECT rect) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // Pixels a bordered pane adds to its text width; the gap between panes.
    static constexpr int kPaneBorder = 6;
    static constexpr int kPaneGap = 2;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    // A pane too narrow for its text gives the whole text as the tip under the pointer.
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
        COLORREF background = kNoPaneColour;
    };
    void Layout(std::vector<CRect>& rects, int clientWidth) const;
    int TextHeight() const;
    void InvalidatePane(int index);
    // The whole text of the pane at index when it is cut where it is drawn; empty otherwise.
    CString CutPaneText(int index) const;
    void UpdateTip();
    CPoint m_pointer{-1, -1};
    std::vector<Pane> m_panes;
};

namespace dv {
// Shows in the message pane of wnd's status bar the prompt of command id, or the idle message
// for AFX_IDS_IDLEMESSAGE (nothing when wnd has no status bar).
void ShowMessageString(CWnd* wnd, UINT id);
// The toggled state of a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL) as the status bar shows it.
bool LockKeyOn(UINT virtualKey);
// Sets that state (the layer learns it from the keyboard; tests set it directly).
void SetLockKeyOn(UINT virtualKey, bool on);
} // namespace dv
