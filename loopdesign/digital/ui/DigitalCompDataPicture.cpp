#include "loopdesign/digital/ui/DigitalCompData.h"

#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"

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
    if (!pixels || pixels->m_nCount <= 0 || pixels->m_bm.bmWidth <= 0 || pixels->m_bm.bmHeight <= 0) return;
    BITMAP header = pixels->m_bm;
    header.bmBits = const_cast<BYTE*>(pixels->GetBytes());
    CBitmap bitmap;
    if (!bitmap.CreateBitmapIndirect(&header)) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    const int x = 18, y = 16, w = header.bmWidth, h = header.bmHeight;
    dc.BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(x - 1, y - 1, x + w + 1, y + h + 1);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
