/*
 * Draws the picture of the current compensator type at a fixed spot in the dialog and rules a
 * one-pixel black frame round it, then gives the device context back its own pen and brush.
 */
#include "loopdesign/digital/ui/DigitalCompData.h"

#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "shell/dialogkit/PixsPicture.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

// The compensator's picture at the top left, framed in black.
void CDigitalCompData::DrawPicture(CDC& dc)
{
    const CBmpPixs* pixels = nullptr;
    if (m_compType == 56 || m_compType == 57) pixels = getBMPPixs(m_compType, 0, 0, 0, 0);
    else if (m_compType == 87) pixels = getBMPPixs(107, 0, 0);
    else pixels = getBMPPixs(m_compType, 0, 0);
    const int x = 18, y = 16;
    const CSize size = DrawPixsPicture(dc, pixels, x, y);
    // Leaving here, before anything is selected into dc, means there is nothing to restore.
    if (size.cx <= 0) return;
    const int w = size.cx, h = size.cy;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    // GDI leaves out the right and bottom edge, so the + 1 puts those lines at x + w and y + h,
    // just outside the picture.
    dc.Rectangle(x - 1, y - 1, x + w + 1, y + h + 1);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
