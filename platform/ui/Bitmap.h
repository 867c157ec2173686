#pragma once
// A bitmap: an image that a memory context draws on, or that is loaded from a picture file.
#include "platform/ui/GdiObject.h"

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
