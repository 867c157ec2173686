#pragma once
// Control bars: windows docked along an edge of their parent (toolbars, the status bar). A parent
// lays them out with RepositionBars: each visible bar takes its height (or width) off the client
// rectangle, in the order of the windows, and the window named as the left-over one fills what
// remains. A frame does it on every size change; a dialog does it once after creating its bars.
#include "platform/ui/Wnd.h"

#include "platform/base/FrameworkIds.h"
#include "platform/ui/AfxRes.h"

class CFrameWnd;

// Window ids of the frame's parts, as the class library numbers them.
inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;

// Bar styles (the CBRS_ bits of a bar's own style word, kept apart from the window style).
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
inline constexpr DWORD CBRS_BORDER_3D = 0x0080;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
inline constexpr DWORD CBRS_FLOATING = 0x0001;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;
inline constexpr DWORD CBRS_NOALIGN = 0;

// The messages between a parent and its bars.
inline constexpr UINT WM_SIZEPARENT = 0x0361;       // lParam: AFX_SIZEPARENTPARAMS*
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362; // wParam: string id, or lParam: the text
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;  // wParam: TRUE to disable items no map handles
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;

// The modes of CalcDynamicLayout.
inline constexpr DWORD LM_STRETCH = 0x01; // stretch along the edge, as CalcFixedLayout's stretch
inline constexpr DWORD LM_HORZ = 0x02;    // the bar lies along a top or bottom edge
inline constexpr DWORD LM_COMMIT = 0x40;  // the bar keeps the layout it answers

// What RepositionBars passes along the bars: the rectangle still free, and with a query the
// size the bars need in total.
struct AFX_SIZEPARENTPARAMS {
    void* hDWP = nullptr;
    RECT rect{};
    SIZE sizeTotal{};
    BOOL bStretch = TRUE;
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();

    // The size the bar wants: along its edge it stretches when stretch is TRUE; across, its own
    // thickness.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // The size the bar takes with `length` units along its edge. A bar of CBRS_SIZE_DYNAMIC is
    // laid out by it, so that it may put its items in more rows rather than cut them at the
    // parent's edge; by default the fixed layout.
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    // Idle update of the bar's items through the command handlers of target (CCmdUI).
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    BOOL IsHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0; }
    // Bars are never docked or floated in this program; the call is kept for code that makes it.
    void EnableDocking(DWORD) {}
    // Whether the bar shows (it takes space in the layout only then).
    BOOL IsVisible() const { return IsWindowVisible(); }
    int GetCount() const { return m_nCount; }

    // The borders inside the bar around its items, in pixels.
    int m_cxLeftBorder = 0;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    BOOL m_bAutoDelete = FALSE;

protected:
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    DWORD m_dwStyle = 0;
    int m_nCount = 0;
    DECLARE_MESSAGE_MAP()
};

// The flags of RepositionBars.
inline constexpr UINT reposDefault = 0; // moves the bars and the left-over window
inline constexpr UINT reposQuery = 1;   // only answers the free rectangle in rectParam
inline constexpr UINT reposExtra = 2;   // moves them, leaving rectParam's borders inside the free rectangle

namespace dv {
// The whole string of id in the program's strings; false when there is none.
bool LoadCommandText(UINT id, CString& text);
// The bar window of id among the children of wnd's client area (null when there is none).
CControlBar* FindControlBar(CWnd* wnd, UINT id);
} // namespace dv
