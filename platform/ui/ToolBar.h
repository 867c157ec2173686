#pragma once
// Toolbars: a row of buttons with pictures from one image strip, loaded from a toolbar table
// (button size and command ids, 0 for a separator) and the bitmap resource of the same id. A
// click sends WM_COMMAND to the owner; a check button toggles its state first. With
// CBRS_TOOLTIPS a button shows the tip part of its command string, with CBRS_FLYBY the prompt
// part goes to the status bar of the window while the pointer is over it.
#include "platform/ui/ControlBar.h"

#include <vector>

namespace dv {

// A toolbar table, as a resource script's TOOLBAR statement: the size of one image of the strip
// and the command of each button in order, 0 (ID_SEPARATOR) for a separator.
struct ToolBarTemplate {
    UINT id;
    int imageWidth;
    int imageHeight;
    std::vector<UINT> items;
};

void RegisterToolBarTemplate(const ToolBarTemplate* toolBar);
const ToolBarTemplate* FindToolBarTemplate(UINT id);

struct ToolBarTemplateRegistrar {
    explicit ToolBarTemplateRegistrar(const ToolBarTemplate& t) { RegisterToolBarTemplate(&t); }
};

} // namespace dv

// Toolbar control styles (the low word of CreateEx's control style).
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

// Button styles: the kind in the low word, the state in the high word.
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;
inline constexpr UINT TBBS_GROUP = 0x0004;
inline constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
inline constexpr UINT TBBS_CHECKED = 0x00010000;
inline constexpr UINT TBBS_PRESSED = 0x00020000;
inline constexpr UINT TBBS_DISABLED = 0x00040000;
inline constexpr UINT TBBS_HIDDEN = 0x00080000;
inline constexpr UINT TBBS_INDETERMINATE = 0x00100000;

// Messages of the toolbar control (wParam: the command id).
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// Answers the button size: width in the low word, height in the high word.
inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;

// The tool tip text request a bar sends its owner before it falls back to the command string.
inline constexpr UINT TTN_NEEDTEXTA = static_cast<UINT>(-520);
inline constexpr UINT TTN_NEEDTEXTW = static_cast<UINT>(-530);
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
inline constexpr UINT TTF_IDISHWND = 0x0001;
struct NMTTDISPINFOA {
    NMHDR hdr;
    char* lpszText = nullptr;
    char szText[80] = {};
    void* hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using NMTTDISPINFO = NMTTDISPINFOA;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using TOOLTIPTEXT = NMTTDISPINFOA;

#define TOOLBARCLASSNAME "ToolbarWindow32"

class CToolBar;

// The button operations of the toolbar control by command id.
class CToolBarCtrl {
public:
    explicit CToolBarCtrl(CToolBar* bar) : m_bar(bar) {}
    BOOL EnableButton(int id, BOOL enable = TRUE);
    BOOL CheckButton(int id, BOOL check = TRUE);
    BOOL IsButtonEnabled(int id) const;
    BOOL IsButtonChecked(int id) const;
    int GetButtonCount() const;

private:
    CToolBar* m_bar;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    // style: window and CBRS_ bits; the bar's window has the window bits and the control style.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR);
    using CWnd::CreateEx;

    // The table of id and its image strip (bitmap resource id); buttons are the image size plus
    // 7 x 6 pixels of border.
    BOOL LoadToolBar(UINT id);
    BOOL LoadBitmap(UINT id);
    // Button and image sizes; the image size must fit inside the button.
    void SetSizes(SIZE button, SIZE image);
    void SetHeight(int height) { m_nHeight = height; }
    // The buttons: ids in order, ID_SEPARATOR for a separator, images counted over the buttons.
    // Without ids, count blank separators that SetButtonInfo fills in.
    BOOL SetButtons(const UINT* ids, int count);
    // One item; for a separator the image is its width in pixels.
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    // Why the button is greyed, as its update handler says (empty: nothing said). A greyed button
    // shows it under its tip.
    void SetButtonWhy(int index, const CString& why);
    // What the button's tip shows: the command's tip (or the owner's answer) and, greyed, why.
    CString GetButtonTip(int index);
    // The item's rectangle in the bar's client coordinates, separators taking their width. A bar
    // laid out in a width (CalcDynamicLayout) puts what does not fit in further rows: a group of
    // buttons between separators starts a new row whole where the row has no room for it, and a
    // separator where a row breaks takes no room.
    void GetItemRect(int index, LPRECT rect) const;
    CToolBarCtrl& GetToolBarCtrl() { return m_ctrl; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // The default width of a separator.
    static constexpr int kSeparatorWidth = 8;

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnEnableButton(WPARAM, LPARAM);
    afx_msg LRESULT OnCheckButton(WPARAM, LPARAM);
    afx_msg LRESULT OnIsButtonEnabled(WPARAM, LPARAM);
    afx_msg LRESULT OnIsButtonChecked(WPARAM, LPARAM);
    afx_msg LRESULT OnButtonCount(WPARAM, LPARAM);
    afx_msg LRESULT OnGetButtonSize(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    friend class CToolBarCmdUI;
    struct Button {
        UINT id = 0;
        UINT style = TBBS_SEPARATOR;
        int image = 0;
        CString why;
    };
    int HitTest(CPoint point) const;
    // Every item's rectangle with the rows broken at `width` (0: one row).
    std::vector<CRect> ItemRects(int width) const;
    // The least width up to `width` that breaks the buttons into as many rows as `width` does:
    // the rows then share the buttons evenly, where breaking at `width` itself would fill the
    // first rows and leave a button or two alone on the last.
    int BalancedWidth(int width) const;
    void SetHot(int index);
    CString TipText(UINT id);
    void InvalidateButton(int index);

    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    int m_nHeight = -1;
    int m_wrapWidth = 0; // the width the rows are broken at; 0: one row
    CBitmap m_images;
    CBitmap m_disabledImages;
    int m_hot = -1;
    int m_pressed = -1;
    CToolBarCtrl m_ctrl;
};
