#pragma once
// A view larger than its window: the document has a total size, the window shows part of it
// and scroll bars appear where the total does not fit. OnPrepareDC moves the drawing origin by
// the scroll position, so OnDraw draws in document coordinates. Only MM_TEXT (pixels) is used.
#include "platform/ui/View.h"

class QScrollBar;

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    // The page defaults to a tenth of the total, the line to a tenth of the page.
    static const SIZE sizeDefault;
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    void GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const;
    CSize GetTotalSize() const { return m_totalDev; }
    // The document point at the window's top-left corner.
    CPoint GetScrollPosition() const { return m_position; }
    CPoint GetDeviceScrollPosition() const { return m_position; }
    // Scrolls so that the point is at the top-left corner (kept inside the scroll range).
    void ScrollToPosition(POINT point);

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Shows the bars the total needs, sizes the client area beside them and sets their ranges.
    void UpdateBars();
    void Scrolled();

    int m_nMapMode = MM_TEXT;
    CSize m_totalDev{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    CPoint m_position{0, 0};
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    bool m_updating = false;
};
