/*
 * Implements image lists and the program's side of the list view control. CImageList cuts bitmaps
 * into equally sized images held in shared data, and a registry of live lists turns a raw handle
 * back into that data or into null. CListCtrl keeps no rows or columns itself: its methods pack
 * their arguments into an LVITEM, an LVCOLUMN or plain message parameters, pass them to Send and
 * convert the answer. The two halves meet in SetImageList, which sends a handle and translates the
 * old handle back into its CImageList.
 */
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/ListCtrlInternal.h"
#include "platform/ui/WndInternal.h"

#include <algorithm>
#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace dv::detail {

namespace {
// The image lists alive now, so that a stale handle given to a list view shows no images
// instead of reading freed memory.
std::map<ImageListData*, std::weak_ptr<ImageListData>>& Owners()
{
    // Weak pointers keep the registry from prolonging a list's life. Being local to the function,
    // the map is built on first use, whatever the order in which other static objects start.
    static std::map<ImageListData*, std::weak_ptr<ImageListData>> owners;
    return owners;
}
} // namespace

std::shared_ptr<ImageListData> ImageListOf(HIMAGELIST handle)
{
    // The handle is only compared as a key and never dereferenced, so even a pointer to freed data
    // may be looked up. A null or unknown handle gives null.
    auto it = Owners().find(handle);
    return it == Owners().end() ? nullptr : it->second.lock();
}

} // namespace dv::detail

using dv::detail::ImageListData;

// Image list --------------------------------------------------------------------------------------
CImageList::CImageList() = default;

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int, int)
{
    // Checked before the old list is dropped, so a refused call leaves the existing images in
    // place. A positive width also matters to AddSlices, which divides by it.
    if (cx <= 0 || cy <= 0) return FALSE;
    DeleteImageList();
    m_data = std::make_shared<ImageListData>();
    m_data->owner = this;
    m_data->cx = cx;
    m_data->cy = cy;
    m_data->masked = (flags & ILC_MASK) != 0;
    m_hImageList = m_data.get();
    dv::detail::Owners()[m_hImageList] = m_data;
    return TRUE;
}

// A list view that shares the data can go on drawing its images; what ends here is the handle's
// validity and the way back to this object.
BOOL CImageList::DeleteImageList()
{
    if (!m_data) return FALSE;
    dv::detail::Owners().erase(m_data.get());
    // Data that outlives this object must not lead SetImageList to a destroyed CImageList.
    m_data->owner = nullptr;
    m_data.reset();
    m_hImageList = nullptr;
    return TRUE;
}

namespace {

// Cuts a bitmap into images of the list's size (at least one, padded with transparency when
// the bitmap is narrower or lower) and makes the pixels of the mask colour transparent.
int AddSlices(ImageListData& list, const QImage& source, const COLORREF* mask)
{
    if (source.isNull()) return -1;
    const int first = static_cast<int>(list.images.size());
    // With 16-pixel images a 50-pixel-wide bitmap gives 3 and its last 2 pixel columns are
    // dropped; a 10-pixel-wide one gives 1 with 6 transparent columns.
    const int count = std::max(1, source.width() / list.cx);
    const QRgb key = mask ? dv::detail::ToQRgb(*mask) : 0;
    for (int n = 0; n < count; ++n) {
        QImage img(list.cx, list.cy, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        for (int y = 0; y < list.cy && y < source.height(); ++y)
            for (int x = 0; x < list.cx && n * list.cx + x < source.width(); ++x) {
                // Source pixels are made opaque, so only the mask colour and the padding end up
                // transparent. The comparison with the key leaves alpha out.
                QRgb p = source.pixel(n * list.cx + x, y) | 0xff000000u;
                if (mask && (p & 0x00ffffffu) == (key & 0x00ffffffu)) continue;
                img.setPixel(x, y, p);
            }
        list.images.push_back(std::move(img));
    }
    return first;
}

} // namespace

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    if (!m_data || !bitmap) return -1;
    dv::detail::GdiData* d = dv::detail::DataOf(bitmap->m_hObject);
    if (!d) return -1;
    // The mask colour counts only if the list was created with ILC_MASK; otherwise the images stay
    // opaque.
    return AddSlices(*m_data, d->image, m_data->masked ? &mask : nullptr);
}

int CImageList::Add(CBitmap* bitmap, CBitmap*)
{
    if (!m_data || !bitmap) return -1;
    dv::detail::GdiData* d = dv::detail::DataOf(bitmap->m_hObject);
    if (!d) return -1;
    return AddSlices(*m_data, d->image, nullptr);
}

// An index of -1 empties the list. Removing one image moves the later ones down by one, while rows
// that refer to images by number keep their old numbers.
BOOL CImageList::Remove(int index)
{
    if (!m_data) return FALSE;
    if (index == -1) {
        m_data->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(m_data->images.size())) return FALSE;
    m_data->images.erase(m_data->images.begin() + index);
    return TRUE;
}

int CImageList::GetImageCount() const { return m_data ? static_cast<int>(m_data->images.size()) : 0; }

// List view --------------------------------------------------------------------------------------
// Worked through the messages its window class answers (ListCtrlClass.cpp); an object without a
// window answers as an empty list.
namespace {

// The noWindow value is the answer for a control without a window. Calls whose failure value is
// not 0 must pass it, as the inserting ones do with -1, since 0 would look like a valid index.
LRESULT Send(const CListCtrl* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT noWindow = 0)
{
    return dv::detail::SendToControl(control, noWindow, message, wParam, lParam);
}

template <class T>
LPARAM P(T* p)
{
    return reinterpret_cast<LPARAM>(p);
}

} // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTVIEW, "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* col)
{
    return static_cast<int>(Send(this, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), P(col), -1));
}

// Negative width and subItem mean "not given": their mask bits stay clear, and the window class
// then uses its own default width.
int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem)
{
    LVCOLUMN c;
    c.mask = LVCF_FMT | LVCF_TEXT;
    c.fmt = format;
    // The cast only fits the structure's type; inserting a column reads the text and does not
    // write to it.
    c.pszText = const_cast<LPTSTR>(heading ? heading : "");
    if (width >= 0) {
        c.mask |= LVCF_WIDTH;
        c.cx = width;
    }
    if (subItem >= 0) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = subItem;
    }
    return InsertColumn(column, &c);
}

BOOL CListCtrl::DeleteColumn(int column) { return Send(this, LVM_DELETECOLUMN, static_cast<WPARAM>(column)) ? TRUE : FALSE; }

int CListCtrl::GetColumnWidth(int column) const
{
    return static_cast<int>(Send(this, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    return Send(this, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), static_cast<LPARAM>(width)) ? TRUE : FALSE;
}

int CListCtrl::GetColumnCount() const
{
    int n = 0;
    // The mask stays 0, so GetColumn copies nothing and merely tells whether column n exists. The
    // first failure ends the count, which is 0 without a window.
    LVCOLUMN c;
    while (GetColumn(n, &c)) ++n;
    return n;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* col) const
{
    return Send(this, LVM_GETCOLUMN, static_cast<WPARAM>(column), P(col)) ? TRUE : FALSE;
}

int CListCtrl::InsertItem(const LVITEM* item) { return static_cast<int>(Send(this, LVM_INSERTITEM, 0, P(item), -1)); }

int CListCtrl::InsertItem(int index, LPCTSTR text)
{
    return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int index, LPCTSTR text, int image)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}

// The other item overloads end up here. Only fields named in mask take effect, so the zeros they
// pass for state and param are ignored.
int CListCtrl::InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param)
{
    LVITEM it;
    it.mask = mask;
    it.iItem = index;
    it.pszText = const_cast<LPTSTR>(text);
    it.state = state;
    it.stateMask = stateMask;
    it.iImage = image;
    it.lParam = param;
    return InsertItem(&it);
}

BOOL CListCtrl::DeleteItem(int index) { return Send(this, LVM_DELETEITEM, static_cast<WPARAM>(index)) ? TRUE : FALSE; }

BOOL CListCtrl::DeleteAllItems() { return Send(this, LVM_DELETEALLITEMS, 0, 0, TRUE) ? TRUE : FALSE; }

int CListCtrl::GetItemCount() const { return static_cast<int>(Send(this, LVM_GETITEMCOUNT)); }

BOOL CListCtrl::GetItem(LVITEM* item) const { return Send(this, LVM_GETITEM, 0, P(item)) ? TRUE : FALSE; }

BOOL CListCtrl::SetItem(const LVITEM* item) { return Send(this, LVM_SETITEM, 0, P(item)) ? TRUE : FALSE; }

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text)
{
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = const_cast<LPTSTR>(text);
    return Send(this, LVM_SETITEMTEXT, static_cast<WPARAM>(index), P(&it)) ? TRUE : FALSE;
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // Grows the buffer until the text fits.
    for (int size = 256;; size *= 4) {
        std::vector<char> buf(static_cast<size_t>(size), '\0');
        int n = GetItemText(index, subItem, buf.data(), size);
        // A text that fills the buffer may have been cut, so 255 characters in a 256-byte buffer
        // lead to another try with 1024. The last size tried is 1 << 20, whose result is taken as
        // it is. A callback cell asks the parent again on each try.
        if (n < size - 1 || size >= (1 << 20)) return CString(buf.data());
    }
}

int CListCtrl::GetItemText(int index, int subItem, LPTSTR text, int length) const
{
    if (!text || length <= 0) return 0;
    // Leaves the caller an empty string if the message writes nothing, for example without a
    // window or for a row that does not exist.
    text[0] = '\0';
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = text;
    it.cchTextMax = length;
    return static_cast<int>(Send(this, LVM_GETITEMTEXT, static_cast<WPARAM>(index), P(&it)));
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = index;
    it.lParam = static_cast<LPARAM>(data);
    return SetItem(&it);
}

// Answers 0 for a missing row, which cannot be told from a row whose data is 0.
DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = index;
    return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEM it;
    it.state = state;
    it.stateMask = mask;
    return Send(this, LVM_SETITEMSTATE, static_cast<WPARAM>(index), P(&it)) ? TRUE : FALSE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    return static_cast<UINT>(Send(this, LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Send(this, LVM_GETSELECTEDCOUNT)); }

int CListCtrl::GetNextItem(int start, int flags) const
{
    return static_cast<int>(Send(this, LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags), -1));
}

// A position is the selected item's index plus one, so that null ends the walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int i = GetNextItem(-1, LVNI_SELECTED);
    return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(i) + 1);
}

// With rows 2 and 5 selected, a pos of 3 answers 2 and becomes 6; the next call answers 5 and sets
// pos to null. A position is just an index, so deleting or sorting rows during the walk makes it
// mean another row. Pass only a non-null pos.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    int i = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int next = GetNextItem(i, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(next) + 1);
    return i;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK)
{
    return Send(this, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOK) ? TRUE : FALSE;
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(Send(this, LVM_GETTOPINDEX)); }

int CListCtrl::GetCountPerPage() const { return static_cast<int>(Send(this, LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData)
{
    return Send(this, LVM_SORTITEMS, static_cast<WPARAM>(sortData), reinterpret_cast<LPARAM>(compare)) ? TRUE : FALSE;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int slot)
{
    LRESULT old = Send(this, LVM_SETIMAGELIST, static_cast<WPARAM>(slot), P(list ? list->GetSafeHandle() : nullptr));
    // The view may have held the last reference to the old data and have released it while
    // handling the message. Looking the answer up in the registry, rather than reading through it,
    // gives null in that case.
    auto previous = dv::detail::ImageListOf(reinterpret_cast<HIMAGELIST>(old));
    return previous ? previous->owner : nullptr;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    return static_cast<DWORD>(Send(this, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Send(this, LVM_GETEXTENDEDLISTVIEWSTYLE)); }
