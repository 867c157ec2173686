#pragma once
// Push buttons (plain, default, showing a bitmap, owner-drawn), check boxes, radio buttons and
// group boxes: the "Button" class with its BS_ styles.
#include "platform/ui/Wnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    using CWnd::Create;
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // Shows the bitmap on the button (with its text, or alone for BS_BITMAP buttons); the
    // button keeps its own copy of the picture. Answers the previous bitmap.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;

    // Owner-drawn buttons (BS_OWNERDRAW) paint here.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
