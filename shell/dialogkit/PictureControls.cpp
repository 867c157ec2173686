#include "shell/dialogkit/PictureControls.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinDefs.h"

#include <cmath>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// Width over height of the metafile's frame; 0 when the header cannot be read or the frame has no
// height, so that callers never divide by an infinite or undefined ratio.
double FrameRatio(HENHMETAFILE metafile)
{
    ENHMETAHEADER header;
    if (!metafile || GetEnhMetaFileHeader(metafile, sizeof(header), &header) == 0) return 0.0;
    const double w = static_cast<double>(header.rclFrame.right) - header.rclFrame.left;
    const double h = static_cast<double>(header.rclFrame.bottom) - header.rclFrame.top;
    if (!(h > 0) || !(w > 0)) return 0.0;
    const double ratio = w / h;
    return std::isfinite(ratio) ? ratio : 0.0;
}

HBITMAP LoadBitmapOf(HMODULE module, UINT id)
{
    return static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}

void MoveTo(CWnd* wnd, int left, int top, int width, int height)
{
    if (wnd->GetSafeHwnd()) wnd->SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

HENHMETAFILE LoadPixoranMetafile(UINT id)
{
    HMODULE module = GetModuleHandle(kPixoranModule);
    if (!module) return nullptr;
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), "emf");
    if (!found) return nullptr;
    HGLOBAL data = LoadResource(module, found);
    if (!data) return nullptr;
    const void* bytes = LockResource(data);
    const DWORD size = SizeofResource(module, found);
    if (!bytes || size == 0) return nullptr;
    return SetEnhMetaFileBits(size, static_cast<const BYTE*>(bytes));
}

bool DrawMetafile(CDC* dc, HENHMETAFILE metafile, const RECT& rect)
{
    // The platform plays metafiles smoothed and anti-aliased, text included, which is the
    // high-quality rendering the pictures are drawn with.
    if (!dc || !metafile) return false;
    return PlayEnhMetaFile(dc, metafile, &rect) != FALSE;
}

// ---- CBitmapPicture ----

BEGIN_MESSAGE_MAP(CBitmapPicture, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

CBitmapPicture::~CBitmapPicture()
{
    if (m_bitmap) DeleteObject(static_cast<HGDIOBJ>(static_cast<HANDLE>(m_bitmap)));
}

void CBitmapPicture::Take(HBITMAP bitmap)
{
    if (!bitmap) return; // a bitmap that cannot be loaded leaves the one shown
    if (m_bitmap) DeleteObject(static_cast<HGDIOBJ>(static_cast<HANDLE>(m_bitmap)));
    m_bitmap = bitmap;
    m_info = BITMAP{};
    GetObject(static_cast<HGDIOBJ>(static_cast<HANDLE>(m_bitmap)), sizeof(m_info), &m_info);
}

void CBitmapPicture::SetBitmap(UINT id)
{
    Take(LoadBitmapOf(nullptr, id));
}

void CBitmapPicture::SetPixoranBitmap(UINT id)
{
    // Without the picture library there is nothing to load: a null module would mean the
    // program's own resources.
    HMODULE module = GetModuleHandle(kPixoranModule);
    if (!module) return;
    Take(LoadBitmapOf(module, id));
}

void CBitmapPicture::SetPictureRect(int left, int top, int right, int bottom)
{
    MoveTo(this, left, top, right - left, bottom - top);
}

void CBitmapPicture::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // A plain static of a template becomes owner-drawn, so that it reports its drawing here.
    ModifyStyle(0, SS_OWNERDRAW);
}

BOOL CBitmapPicture::OnEraseBkgnd(CDC* dc)
{
    if (!m_bitmap || !dc) return TRUE;
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(static_cast<HANDLE>(m_bitmap)));
    // The last row and column of the pictures are a border the stretch leaves out.
    dc->StretchBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0,
                   static_cast<int>(m_info.bmWidth) - 1, static_cast<int>(m_info.bmHeight) - 1, SRCCOPY);
    memory.SelectObject(old);
    return TRUE;
}

void CBitmapPicture::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT& r = item->rcItem;
    const int w = r.right - r.left, h = r.bottom - r.top;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&black);
    dc->MoveTo(r.left, r.top);
    dc->LineTo(w - 1, r.top);
    dc->LineTo(w - 1, h - 1);
    dc->LineTo(r.left, h - 1);
    dc->LineTo(r.left, r.top);
    dc->SelectObject(old);
}

// ---- CEMFPicture ----

BEGIN_MESSAGE_MAP(CEMFPicture, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

CEMFPicture::~CEMFPicture()
{
    if (m_metafile) DeleteEnhMetaFile(m_metafile);
}

bool CEMFPicture::SetPicture(UINT id)
{
    if (m_metafile) DeleteEnhMetaFile(m_metafile);
    m_metafile = LoadPixoranMetafile(id);
    m_ratio = FrameRatio(m_metafile);
    return m_metafile != nullptr;
}

void CEMFPicture::SetPictureRect(int left, int top, int right, int bottom)
{
    int w = right - left, h = bottom - top;
    if (w > 0 && h > 0) {
        // Largest rectangle of the picture's ratio inside, kept at the top-left corner. A ratio
        // of 0 (no readable picture) gives no width.
        if (m_ratio < static_cast<double>(w) / h) w = static_cast<int>(h * m_ratio);
        else h = static_cast<int>(w / m_ratio);
    }
    MoveTo(this, left, top, w, h);
}

void CEMFPicture::DrawPicture(CDC* dc, int left, int top, int right, int bottom)
{
    if (m_metafile) DrawMetafile(dc, m_metafile, CRect(left, top, right, bottom));
}

BOOL CEMFPicture::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return TRUE;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kWhite);
    return TRUE;
}

void CEMFPicture::DrawItem(LPDRAWITEMSTRUCT)
{
    CDC* dc = GetDC();
    if (!dc) return;
    CRect client;
    GetClientRect(&client);
    DrawPicture(dc, client.left, client.top, client.right, client.bottom);
    ReleaseDC(dc);
}

// ---- CEMFManyPictures ----

CEMFManyPictures::~CEMFManyPictures()
{
    for (HENHMETAFILE m : m_metafiles)
        if (m) DeleteEnhMetaFile(m);
}

void CEMFManyPictures::AddPicture(const Placement& placement)
{
    m_metafiles.push_back(nullptr);
    m_ratios.push_back(1.0);
    m_placements.push_back(placement);
}

bool CEMFManyPictures::SetPicture(int slot, UINT id)
{
    if (slot < 0 || slot >= GetSlotCount()) return false;
    const size_t i = static_cast<size_t>(slot);
    if (m_metafiles[i]) DeleteEnhMetaFile(m_metafiles[i]);
    m_metafiles[i] = LoadPixoranMetafile(id);
    m_ratios[i] = FrameRatio(m_metafiles[i]);
    return true;
}

HENHMETAFILE CEMFManyPictures::GetSlotMetafile(int slot) const
{
    return slot >= 0 && slot < GetSlotCount() ? m_metafiles[static_cast<size_t>(slot)] : nullptr;
}

double CEMFManyPictures::GetSlotAspectRatio(int slot) const
{
    return slot >= 0 && slot < GetSlotCount() ? m_ratios[static_cast<size_t>(slot)] : 0.0;
}

void CEMFManyPictures::SetPictureRect(int left, int top, int right, int bottom)
{
    MoveTo(this, left, top, right - left, bottom - top);
}

bool CEMFManyPictures::SlotRect(int slot, int left, int top, int right, int bottom, RECT* out) const
{
    if (slot < 0 || slot >= GetSlotCount() || !out) return false;
    const Placement& p = m_placements[static_cast<size_t>(slot)];
    const double a = m_ratios[static_cast<size_t>(slot)];
    const long long W = static_cast<long long>(right) - left, H = static_cast<long long>(bottom) - top;
    int x = static_cast<int>(left + p.x * W / 100), y = static_cast<int>(top + p.y * H / 100);
    int w = static_cast<int>(p.w * W / 100), h = static_cast<int>(p.h * H / 100);
    if (w > 0 && h > 0) {
        // A ratio of 0 or one that is not a number would give a picture of no size or of an
        // undefined one.
        if (!(a > 0) || !std::isfinite(a)) return false;
        // Compared in floating point: w / h in whole numbers would round 3 / 2 down to 1.
        if (static_cast<double>(w) / h > a) {
            const int w2 = static_cast<int>(h * a);
            x += (w - w2) / 2;
            w = w2;
        } else {
            const int h2 = static_cast<int>(w / a);
            y += (h - h2) / 2;
            h = h2;
        }
    }
    *out = RECT{x, y, x + w, y + h};
    return true;
}

void CEMFManyPictures::DrawPicture(CDC* dc, int left, int top, int right, int bottom)
{
    for (int i = 0; i < GetSlotCount(); ++i) {
        HENHMETAFILE m = m_metafiles[static_cast<size_t>(i)];
        RECT r;
        if (!m || !SlotRect(i, left, top, right, bottom, &r)) continue;
        DrawMetafile(dc, m, r);
    }
}
