#pragma once
// CSelecColor: the modal "Select color" palette: 15 swatches in two rows; a click selects one, a
// double click selects it and closes the dialog as OK. The caller reads GetColor after IDOK.
#include "platform/ui/Dialog.h"

#include <array>

class CSelecColor : public CDialog {
public:
    enum { IDD = 185 };
    static constexpr int kSwatches = 15;

    explicit CSelecColor(CWnd* parent = nullptr);

    COLORREF GetColor() const { return m_colours[static_cast<size_t>(m_selected)]; }
    int GetSelected() const { return m_selected; }
    // The swatch strictly inside whose rectangle the client point lies (its border pixels
    // belong to none), or -1.
    int HitTest(CPoint point) const;
    const RECT& GetSwatch(int i) const { return m_rects[static_cast<size_t>(i)]; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::array<RECT, kSwatches> m_rects{};
    std::array<COLORREF, kSwatches> m_colours{};
    int m_selected = 0;
};
