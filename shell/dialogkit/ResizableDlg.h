#pragma once
// CResizableDlg: the base of every dialog window the user may resize and that remembers where it
// was (parameter dialogs, graph windows). It keeps the window's last normal rectangle, a minimum
// size and an optional fixed size, places a new window at the right edge of the work area, and
// calls a few layout hooks through which a derived dialog moves its controls and fills its
// drawing area when the window changes size. It serves modal dialogs and modeless windows alike.
//
// The saved rectangle is in screen pixels. One whose left and top are both 0 holds no position:
// its right and bottom are then a width and a height. One whose bottom is 0 holds nothing.
#include "platform/ui/Dialog.h"

class CResizableDlg : public CDialog {
    DECLARE_DYNAMIC(CResizableDlg)
public:
    // A dialog of that template with no parent window; every member starts at 0.
    explicit CResizableDlg(UINT templateId);

    using CDialog::Create;
    // Creates the window modeless from the template given to the constructor, without a parent.
    // Answers 0 when that fails; else shows the window when `show` is nonzero and answers 1.
    BOOL Create(BOOL show);

    // Fills rect with the drawing area (GetAreaLeft, GetAreaRight, GetAreaTop, GetAreaBottom,
    // asked in that order).
    void GetAreaRect(LPRECT rect);
    // Moves child control `id` by (dx, dy), size and z-order kept.
    void MoveItem(int id, int dx, int dy);
    // Changes the width of child control `id` by dw and its height by dh, position kept.
    void ResizeItem(int id, int dw, int dh);
    // Stores a rectangle read from a file as the saved rectangle. A bottom of 0 stores the
    // minimum size at the origin instead (a default size, no position). A window already up that
    // has no minimum yet takes its minimum now and grows to it.
    void SetWindowRect(int left, int top, int right, int bottom);
    // Places the window from the saved rectangle into the work area (see the .cpp).
    void FitInWorkArea();
    // Once the window is up: takes the minimum size afresh and enlarges the window to it.
    void ApplyMinSize();

    // The window's last normal rectangle (screen pixels), for an owner that keeps it.
    CRect GetSavedRect() const { return CRect(m_savedRect); }
    bool IsInitialised() const { return m_initialised != 0; }

    // Gives the window, at its current position, the minimum size enlarged by the extra percents.
    virtual void InitLayout();
    // Moves the controls after the client area changed by (dx, dy). The base moves nothing and
    // answers true unless the window is fixed-size.
    virtual bool MoveControls(int dx, int dy);
    // Stores the window rectangle as the saved one unless the window is minimised or maximised.
    virtual void SaveWindowRect();
    // The drawing area, in client pixels: the base offers the whole client area.
    virtual int GetAreaLeft();
    virtual int GetAreaRight();
    virtual int GetAreaBottom();
    virtual int GetAreaTop();
    // Fills the drawing area after a change of (dx, dy). The base draws nothing and answers false
    // for a fixed-size window whose size changed, else true.
    virtual bool LayoutArea(int dx, int dy);
    // The minimum window size: the saved rectangle's size when fixed-size, else 0.
    virtual int GetMinWidth();
    virtual int GetMinHeight();

    // Placement of a window that has no saved position: its top at this screen y, and this gap
    // between its right edge and the work area's.
    int m_topOffset = 0;
    int m_rightMargin = 0;
    // InitLayout makes the window this many percent wider and higher than the minimum.
    int m_extraHeight = 0;
    int m_extraWidth = 0;
    // The window keeps the size of its saved rectangle.
    bool m_fixedSize = false;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

    // Moves the window to its place by the placement rule.
    void PlaceWindow();

    int m_initialised = 0;   // size and move messages are ignored until OnInitDialog has run
    UINT m_templateId = 0;
    int m_minHeight = 0;     // window pixels
    int m_minWidth = 0;
    RECT m_clientRect{};     // client area as of the last size change
    RECT m_savedRect{};      // screen pixels; see the note at the top
};
