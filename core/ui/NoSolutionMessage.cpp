/*
 * Fills a pane's rectangle, then writes two lines of text around its centre with a temporary font.
 */
#include "core/ui/NoSolutionMessage.h"

#include "platform/ui/DC.h"
#include "platform/ui/UiServices.h"

#include <cstring>

void PaintNoSolutionMessage(CDC* dc, const CRect& rect)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    {
        CPen pen(PS_SOLID, 1, face);
        CBrush brush(face);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
        // The old objects go back before pen and brush leave this scope, because a GDI object must
        // not be destroyed while selected.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }

    LOGFONT lf;
    if (CFont* current = dc->GetCurrentFont()) current->GetLogFont(&lf);
    lf.lfWeight = FW_THIN;
    lf.lfHeight = 14;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, "Courier", LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // With TA_BOTTOM the y given is the bottom of the text: for a cy of 100 the lines end at 98
    // and 114.
    dc->SetTextAlign(TA_BOTTOM | TA_CENTER);
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    dc->TextOut(cx, cy - 2, "Using data just introduced, a correct");
    dc->TextOut(cx, cy + 14, "solution cannot be generated!");
    dc->SelectObject(oldFont);
}
