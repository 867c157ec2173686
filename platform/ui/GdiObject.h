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
class CBitmap;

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

class CBitmap;

// Handle-level functions, for code that keeps raw handles.
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ handle);
int GetObject(HGDIOBJ handle, int count, LPVOID buffer);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);

namespace dv {

// Registers the picture file that CBitmap::LoadBitmap(resourceId) reads.
void RegisterBitmapResource(UINT resourceId, const CString& path);
// Registers every PNG of the folder named by its resource number ("319.png" is bitmap 319);
// other files are left alone. A missing folder registers nothing.
void RegisterNumberedPictures(const CString& folder);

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

} // namespace dv

// The objects, each in its own header.
#include "platform/ui/Pen.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Font.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Rgn.h"
#include "platform/ui/GdiCheck.h"
