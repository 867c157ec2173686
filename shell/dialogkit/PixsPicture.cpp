/*
 * Wraps the picture's stored pixel bytes in a temporary bitmap and copies it unscaled through a
 * memory context.
 */
#include "shell/dialogkit/PixsPicture.h"

#include "libs/pixoran/BmpPixs.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

CSize DrawPixsPicture(CDC& dc, const CBmpPixs* pixels, int x, int y)
{
    if (!pixels || pixels->m_nCount <= 0 || pixels->m_bm.bmWidth <= 0 || pixels->m_bm.bmHeight <= 0) return CSize(0, 0);
    // Works on a copy, so setting the bits pointer leaves the const picture unchanged.
    BITMAP header = pixels->m_bm;
    header.bmBits = const_cast<BYTE*>(pixels->GetBytes());
    CBitmap bitmap;
    if (!bitmap.CreateBitmapIndirect(&header)) return CSize(0, 0);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.BitBlt(x, y, header.bmWidth, header.bmHeight, &memory, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap while it is selected into a context.
    memory.SelectObject(old);
    return CSize(header.bmWidth, header.bmHeight);
}
