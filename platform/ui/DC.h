#pragma once
// Device contexts: CDC draws through Qt onto a window, a memory bitmap, a PDF printer page or an
// SVG file, with GDI's rules: antialiasing off, lines that leave out their last pixel, pens,
// brushes and fonts selected in and out, text aligned on a reference point, clip rectangles and
// regions, saved states, pixel reads, flood fill and blits on raster targets.
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/WinDefs.h"

#include <memory>

class CWnd;

namespace dv::detail {
struct DcImpl;
}

// ExtTextOut options
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // This context's handle (also in DRAWITEMSTRUCT::hDC and the HDC of WM_ERASEBKGND).
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC handle);
    // Makes this object another name for the context behind handle (DrawItem code does this).
    BOOL Attach(HDC handle);
    HDC Detach();

    // A memory context that draws into the bitmap selected into it, compatible with dc (the
    // screen when dc is null). It starts with a 1 x 1 bitmap selected.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    CWnd* GetWindow() const;

    // State
    int SaveDC();
    BOOL RestoreDC(int savedDc);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ handle);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetROP2(int mode);
    int GetROP2() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    COLORREF SetDCBrushColor(COLORREF color);
    COLORREF SetDCPenColor(COLORREF color);

    // Coordinates
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(LPSIZE size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(LPSIZE size) const;

    // Lines and shapes
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    // Counter-clockwise arc of the ellipse in the box, from the ray towards (xStart, yStart) to
    // the ray towards (xEnd, yEnd).
    BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    void DrawFocusRect(LPCRECT rect);
    // Fills with a colour (and leaves the background colour set to it, as the class library does).
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

    // Pixels (raster targets; GetPixel answers CLR_INVALID elsewhere and outside the clip)
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    // Fills with the current brush from (x, y) up to pixels of the border colour.
    BOOL FloodFill(int x, int y, COLORREF border);
    BOOL ExtFloodFill(int x, int y, COLORREF color, UINT fillType);

    // Text
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx = nullptr);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx = nullptr);
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC metrics) const { return GetTextMetrics(metrics); }
    int GetTextFace(CString& face) const;
    BOOL GetCharWidth(UINT first, UINT last, int* widths) const;

    // Clipping (regions are in device units, rectangles in logical units)
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(LPCRECT rect) const;

    // Blits from a raster context
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);

    // The device
    int GetDeviceCaps(int index) const;
    BOOL IsPrinting() const { return m_bPrinting; }
    int StartDoc(const DOCINFO* info);
    int StartDoc(LPCTSTR documentName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    dv::detail::DcImpl* Impl() const { return m_impl.get(); }

protected:
    // Derived contexts (window, printer, SVG) install their implementation through this.
    void SetImpl(std::shared_ptr<dv::detail::DcImpl> impl);
    std::shared_ptr<dv::detail::DcImpl> m_impl;
    bool m_attached = false; // this object only names a context owned by another

private:
    int CombineClipRect(int left, int top, int right, int bottom, bool exclude);
};

// The contexts of the targets, each in its own header.
#include "platform/ui/PaintDC.h"
#include "platform/ui/ClientDC.h" // and WindowDC.h, whose class derives from it
#include "platform/ui/PdfPrinterDC.h"
#include "platform/ui/SvgDC.h"
