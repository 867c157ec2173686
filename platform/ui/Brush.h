/*
 * Declares a drawing object whose fill comes from a colour, a hatch, a bitmap, a LOGBRUSH or a
 * system colour index.
 */
#pragma once
// A brush: solid, hatched or patterned fill of shapes.
#include "platform/ui/GdiObject.h"

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Being explicit, it keeps a bare colour number from silently turning into a brush.
    explicit CBrush(COLORREF color);
    CBrush(int hatchIndex, COLORREF color);
    explicit CBrush(CBitmap* pattern);

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatchIndex, COLORREF color);
    BOOL CreatePatternBrush(CBitmap* pattern);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    BOOL CreateSysColorBrush(int colorIndex);
    int GetLogBrush(LOGBRUSH* logBrush) const;

    // Passes on the handle value already held; no new brush is made.
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH handle);
};
