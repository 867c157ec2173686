#pragma once
// The list view ("SysListView32") in its report form: rows of cells under a header of columns,
// each row with its item data, its state (selected, focused) and an image of a small image list.
// A cell's text is either kept by the control or asked of the parent each time it is shown
// (LPSTR_TEXTCALLBACK: LVN_GETDISPINFO). Other view types (icons, list) are shown as a report.
#include "platform/ui/Wnd.h"

#include <memory>

class CBitmap;

namespace dv::detail {
struct ImageListData;
}
using HIMAGELIST = dv::detail::ImageListData*;

// Image list flags and the image-list slots of a list view.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;

// A row of equally sized images, each with an optional transparent part (the mask colour of
// the bitmap it came from).
class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Images of cx x cy pixels; initial and grow are accepted for the usual call form.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    // Adds every cx-wide slice of the bitmap (at least one image); pixels of the mask colour
    // become transparent when the list was made with ILC_MASK. Answers the first new index, -1
    // on failure.
    int Add(CBitmap* bitmap, COLORREF mask);
    // Adds a bitmap without a transparent part.
    int Add(CBitmap* bitmap, CBitmap* mask);
    BOOL Remove(int index);
    int GetImageCount() const;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    HIMAGELIST m_hImageList = nullptr;

private:
    std::shared_ptr<dv::detail::ImageListData> m_data;
};

// List view styles (the view type is the low two bits).
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
inline constexpr DWORD LVS_NOLABELWRAP = 0x0080;
inline constexpr DWORD LVS_AUTOARRANGE = 0x0100;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;

#define WC_LISTVIEW "SysListView32"

// Items and columns.
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr int I_IMAGENONE = -2;
// A cell whose text the parent gives on request (LVN_GETDISPINFO).
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPTSTR>(static_cast<INT_PTR>(-1)))

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
using LPLVITEM = LVITEM*;

inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr int LVSCW_AUTOSIZE = -1;
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};
using LPLVCOLUMN = LVCOLUMN*;

// GetNextItem flags.
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

// Notifications (WM_NOTIFY codes) and their records.
inline constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
inline constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 50;

// LVN_ITEMCHANGED, LVN_COLUMNCLICK (iSubItem: the column).
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
// NM_CLICK, NM_DBLCLK and LVN_ITEMACTIVATE from a list view.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{};
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;
// LVN_GETDISPINFO: the parent puts the cell's text into item.pszText (a buffer of
// item.cchTextMax characters) or points item.pszText at its own text.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

// The list view's own messages.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;   // wParam: slot, lParam: HIMAGELIST; answers the old one
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEM = LVM_FIRST + 5;        // lParam: LVITEM*
inline constexpr UINT LVM_SETITEM = LVM_FIRST + 6;        // lParam: LVITEM*
inline constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7;     // lParam: LVITEM*; answers the index or -1
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;     // wParam: index
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;   // wParam: start (-1: from the top), lParam: LVNI_*
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19; // wParam: index
inline constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 25;     // wParam: column, lParam: LVCOLUMN*
inline constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27;  // wParam: column, lParam: LVCOLUMN*
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;  // wParam: index (-1: every item), lParam: LVITEM*
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;  // wParam: index, lParam: mask
inline constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 45;   // wParam: index, lParam: LVITEM*; answers the length
inline constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;   // wParam: index, lParam: LVITEM*
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;     // wParam: data, lParam: PFNLVCOMPARE
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54; // wParam: mask (0: all), lParam: style
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;

// Compares two items by their item data: negative, zero or positive.
using PFNLVCOMPARE = int (*)(LPARAM item1, LPARAM item2, LPARAM sortData);

// A place in the walk over the selected items; null at the end.
struct DvListPosition;
using POSITION = DvListPosition*;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns.
    int InsertColumn(int column, const LVCOLUMN* col);
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // The number of columns (the header's item count).
    int GetColumnCount() const;
    BOOL GetColumn(int column, LVCOLUMN* col) const;

    // Items.
    int InsertItem(const LVITEM* item);
    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItem(const LVITEM* item);
    BOOL SetItemText(int index, int subItem, LPCTSTR text);
    // The cell's text; a callback cell's text comes from the parent.
    CString GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPTSTR text, int length) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const;

    // Selection.
    UINT GetSelectedCount() const;
    // The next item after start (-1: the first) with every state in flags; -1 when none.
    int GetNextItem(int start, int flags) const;
    POSITION GetFirstSelectedItemPosition() const;
    // The selected item at pos; pos moves on to the next one (null after the last).
    int GetNextSelectedItem(POSITION& pos) const;

    BOOL EnsureVisible(int index, BOOL partialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    // Orders the items with compare(data of one, data of the other, sortData); the items keep
    // their state.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);

    CImageList* SetImageList(CImageList* list, int slot);
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;
};
