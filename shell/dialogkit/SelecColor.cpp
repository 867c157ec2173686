/*
 * Shows a fixed palette in a modal dialog and remembers which swatch was picked. The constructor
 * lays out the rectangles and colours once, and painting, hit testing and the accessors all read
 * those same arrays by swatch index. Both mouse handlers go through HitTest and change only the
 * selected index, which OnPaint then turns into a frame.
 */
#include "shell/dialogkit/SelecColor.h"

#include "platform/ui/Brush.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WinDefs.h"

namespace {

// 8 swatches of 25 pixels plus margins across, two rows and the buttons down.
const dv::DialogTemplate kTemplate = {
    CSelecColor::IDD,
    "Select color",
    0, 0, 140, 62,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 28, 42, 40, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 76, 42, 40, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr COLORREF kPalette[CSelecColor::kSwatches] = {
    0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x000000, 0x808080,
    0x000080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080, 0xC0C0C0,
};

} // namespace

BEGIN_MESSAGE_MAP(CSelecColor, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CSelecColor::CSelecColor(CWnd* parent) : CDialog(IDD, parent)
{
    for (int i = 0; i < kSwatches; ++i) {
        // Swatches are 20 pixels square on a 25-pixel pitch. Index 9 gives column 1 and top 30, so
        // its rectangle is 30, 30, 50, 50.
        const int column = i < 8 ? i : i - 8;
        const int top = i < 8 ? 5 : 30;
        m_rects[static_cast<size_t>(i)] = RECT{5 + 25 * column, top, 25 + 25 * column, top + 20};
        m_colours[static_cast<size_t>(i)] = kPalette[i];
    }
}

int CSelecColor::HitTest(CPoint p) const
{
    for (int i = 0; i < kSwatches; ++i) {
        const RECT& r = m_rects[static_cast<size_t>(i)];
        if (r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom) return i;
    }
    return -1;
}

void CSelecColor::OnPaint()
{
    CPaintDC dc(this);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    // The selected swatch sits in a white frame two pixels wider on every side.
    CRect frame(m_rects[static_cast<size_t>(m_selected)]);
    // The gap between swatches is 5 pixels, so the frame stays clear of the neighbours.
    frame.InflateRect(2, 2);
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = dc.SelectObject(&white);
    dc.Rectangle(&frame);
    for (int i = 0; i < kSwatches; ++i) {
        CBrush fill(m_colours[static_cast<size_t>(i)]);
        dc.SelectObject(&fill);
        dc.Rectangle(&m_rects[static_cast<size_t>(i)]);
        // The fill brush dies at the end of each pass, so it must be out of the device context by
        // then.
        dc.SelectObject(&white);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CSelecColor::OnLButtonUp(UINT, CPoint point)
{
    const int i = HitTest(point);
    if (i < 0) return;
    m_selected = i;
    // Erasing the background removes the frame around the previous swatch, which OnPaint does not
    // draw over.
    Invalidate(TRUE);
}

void CSelecColor::OnLButtonDblClk(UINT, CPoint point)
{
    const int i = HitTest(point);
    if (i < 0) return;
    m_selected = i;
    Invalidate(TRUE);
    OnOK();
}
