// The shared picture: one CBmpPixs of the library that every lookup fills.
#include "libs/pixoran/Pixoran.h"
#include "libs/pixoran/PixoranInternal.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Resources.h"

#include <vector>

namespace {

// Made when the library loads, destroyed when it unloads.
CBmpPixs g_shared;

constexpr const char* kModule = "Pixoran";

} // namespace

namespace pixoran {

CBmpPixs* FillSharedPicture(UINT id)
{
    // Whatever was there goes first, so that a picture that cannot be loaded leaves an empty
    // record (callers then draw nothing) rather than the previous caller's picture.
    g_shared.ResetContent();
    g_shared.m_bm = BITMAP{};
    g_shared.m_bm.bmPlanes = 0;

    // Without the module a null handle would mean the program's own resources.
    HMODULE module = GetModuleHandle(kModule);
    if (!module) return &g_shared;
    auto handle = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!handle) return &g_shared;
    CBitmap bitmap;
    bitmap.Attach(static_cast<HGDIOBJ>(static_cast<HANDLE>(handle)));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // Rows are padded to an even number of bytes.
    const long rowBytes = (static_cast<long>(info.bmWidthBytes) + 1) / 2 * 2;
    const long count = rowBytes * static_cast<long>(info.bmHeight);
    if (info.bmWidth > 0 && info.bmHeight > 0 && count > 0) {
        std::vector<BYTE> bytes(static_cast<size_t>(count));
        const DWORD got = bitmap.GetBitmapBits(static_cast<DWORD>(count), bytes.data());
        if (got == static_cast<DWORD>(count)) {
            g_shared.m_bm = info;
            g_shared.LoadArray(static_cast<int>(count), bytes.data());
        }
    }
    bitmap.DeleteObject();
    return &g_shared;
}

} // namespace pixoran
