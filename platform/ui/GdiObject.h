#pragma once
// GDI objects: pens, brushes, fonts, bitmaps and regions, the stock objects, and the check that
// every object selected into a device context is put back by the code that selected it.
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/ui/WinDefs.h"

#include <memory>
#include <string>
#include <vector>

class CDC;

namespace dv::detail {
struct GdiData;
}

// Windows' MulDiv: a * b / c rounded to the nearest integer (halves away from zero); -1 when c is 0.
int MulDiv(int a, int b, int c);

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Releases the object. Deleting an object that a device context still has selected is a
    // fault of the calling code: the check reports it (the context keeps a working copy).
    BOOL DeleteObject();
    // Takes over a handle (from ::CreateSolidBrush and the like); Detach gives it back up.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL CreateStockObject(int index);
    // Copies the LOGPEN, LOGBRUSH, LOGFONT or BITMAP of the object into buffer.
    int GetObject(int count, LPVOID buffer) const;
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    // The object behind a handle: its owner, or a wrapper that lives as long as the handle.
    static CGdiObject* FromHandle(HGDIOBJ handle);

    dv::detail::GdiData* Data() const;

protected:
    BOOL Own(std::shared_ptr<dv::detail::GdiData> data);

private:
    friend struct dv::detail::GdiData;
    std::shared_ptr<dv::detail::GdiData> m_own;
    bool m_wrapper = false; // a FromHandle or stock wrapper: owns nothing
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);

    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const;

    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN handle);
};

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    CBrush(int hatchIndex, COLORREF color);
    explicit CBrush(CBitmap* pattern);

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatchIndex, COLORREF color);
    BOOL CreatePatternBrush(CBitmap* pattern);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    BOOL CreateSysColorBrush(int colorIndex);
    int GetLogBrush(LOGBRUSH* logBrush) const;

    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH handle);
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    // pointSize in tenths of a point, converted with the vertical resolution of dc (the screen
    // when dc is null).
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const;

    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT handle);
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    // planes must be 1; bitsPerPixel 1, 4, 8, 16, 24 or 32; bits rows top to bottom, each row
    // padded to an even number of bytes (null: black).
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // The pixel record form: a BITMAP header whose bmBits points at the rows (bmWidthBytes apart).
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    // A colour bitmap of width x height for drawing through a memory context compatible with dc.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
    // A bitmap the program registered under resourceId (dv::RegisterBitmapResource).
    BOOL LoadBitmap(UINT resourceId);
    // A picture file (BMP, PNG, JPEG, GIF) read from disk.
    BOOL LoadPictureFile(const CString& path);
    // Rebuilds a bitmap from a packed device-independent bitmap (header, colour table, bits).
    BOOL CreateFromPackedDib(const std::vector<BYTE>& packedDib);

    int GetBitmap(BITMAP* bitmap) const;
    // The pixels as 32-bit B, G, R, 0 quadruples, rows top to bottom.
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const;
    DWORD SetBitmapBits(DWORD count, const void* bits);
    CSize GetBitmapDimension() const;

    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP handle);
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    void SetRectRgn(int left, int top, int right, int bottom);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    BOOL EqualRgn(const CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const;
    int GetRgnBox(LPRECT rect) const;

    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN handle);
};

// Handle-level functions, for code that keeps raw handles.
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ handle);
int GetObject(HGDIOBJ handle, int count, LPVOID buffer);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);

namespace dv {

// Registers the picture file that CBitmap::LoadBitmap(resourceId) reads.
void RegisterBitmapResource(UINT resourceId, const CString& path);

// A packed 24-bit device-independent bitmap of a bitmap: the 40-byte BITMAPINFOHEADER
// (bottom-up rows, no colour table) followed by B, G, R rows padded to four bytes, as the
// clipboard takes it. Empty for an empty bitmap.
std::vector<BYTE> PackedDib24(const CBitmap& bitmap);

// The font family that stands for a Windows face name (fonts metric-compatible with the ones
// the program was designed with): "MS Sans Serif", "MS Shell Dlg", "Arial" and the other sans
// faces become Liberation Sans, "Courier" and "Courier New" Liberation Mono, "Times New Roman"
// Liberation Serif; an unknown face is chosen by the pitch and family bits.
std::string FontFamilyFor(const char* faceName, BYTE pitchAndFamily);

// The selection check. A finding is a GDI object deleted while a device context still had it
// selected, or a device context released with an object of the caller still selected. Findings
// go to standard error (and abort the process when DRAVOLINE_GDI_CHECK=abort); while a
// GdiCheckScope lives they are collected in it instead.
void ReportGdiFinding(const std::string& text);

class GdiCheckScope {
public:
    GdiCheckScope();
    ~GdiCheckScope();
    GdiCheckScope(const GdiCheckScope&) = delete;
    GdiCheckScope& operator=(const GdiCheckScope&) = delete;
    const std::vector<std::string>& Findings() const { return m_findings; }
    void Clear() { m_findings.clear(); }

private:
    friend void ReportGdiFinding(const std::string& text);
    std::vector<std::string> m_findings;
    GdiCheckScope* m_previous;
};

} // namespace dv
