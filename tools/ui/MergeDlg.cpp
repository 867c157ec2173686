/*
 * Edits a list of comparison curves on a working copy, m_work, which reaches the record only
 * through Apply. FillRows turns that copy into text rows, colour swatches and list items, and each
 * successful edit ends by calling it, so that curve, row, swatch and item share one index. The
 * list control holds no cell text: it asks for it through OnGetDispInfo, which reads m_rows. m_doc
 * and m_record have to be set before the dialog runs; Apply skips the part that belongs to a null
 * one.
 */
#include "tools/ui/MergeDlg.h"

#include "tools/ui/AddFun.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <array>

namespace {

using M = CMergeDlg;

const dv::DialogTemplate kTemplate = {
    CMergeDlg::IDD,
    "Functions to be merged",
    0, 0, 446, 178,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::LTEXT("Functions", IDC_STATIC, 7, 5, 80, 8),
        dv::rc::CONTROL("", M::IDC_FUNCTIONS, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7,
                        16, 372, 155),
        dv::rc::PUSHBUTTON("&Add", M::IDC_ADD, 386, 16, 53, 14),
        dv::rc::PUSHBUTTON("&Modify", M::IDC_MODIFY, 386, 34, 53, 14),
        dv::rc::PUSHBUTTON("&Delete", M::IDC_DELETE, 386, 52, 53, 14),
        dv::rc::PUSHBUTTON("Delete a&ll", M::IDC_DELETE_ALL, 386, 70, 53, 14),
        dv::rc::PUSHBUTTON("A&pply", M::IDC_APPLY, 386, 97, 53, 14),
        dv::rc::PUSHBUTTON("&Help", M::IDC_HELP_BUTTON, 386, 115, 53, 14),
        dv::rc::DEFPUSHBUTTON("&OK", IDOK, 386, 139, 53, 14),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 386, 157, 53, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr int kHelpTopic = 97;

// A square of the curve's colour on the window colour; black is the mask colour of the list.
void AddSwatch(CImageList& images, COLORREF colour)
{
    constexpr int n = CMergeDlg::kImageSize;
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // Four bytes per pixel, in the order blue, green, red and an unused zero. With n = 16 that
    // makes 1024 bytes, and the pixel at x = 2, y = 3 starts at byte (3 * 16 + 2) * 4 = 200.
    std::array<BYTE, n * n * 4> bits{};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Leaves a border of two pixels: of 16 columns and rows, 2 to 13 take the curve's
            // colour, a square of 12 by 12.
            const bool inside = x >= 2 && x < n - 2 && y >= 2 && y < n - 2;
            const COLORREF c = inside ? colour : background;
            BYTE* p = &bits[static_cast<size_t>((y * n + x) * 4)];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    CBitmap bitmap;
    bitmap.CreateBitmap(n, n, 1, 32, bits.data());
    images.Add(&bitmap, RGB(0, 0, 0));
}

} // namespace

IMPLEMENT_DYNAMIC(CMergeDlg, CDialog)

BEGIN_MESSAGE_MAP(CMergeDlg, CDialog)
    ON_BN_CLICKED(CMergeDlg::IDC_ADD, &CMergeDlg::OnAdd)
    ON_BN_CLICKED(CMergeDlg::IDC_MODIFY, &CMergeDlg::OnModify)
    ON_BN_CLICKED(CMergeDlg::IDC_DELETE, &CMergeDlg::OnDelete)
    ON_BN_CLICKED(CMergeDlg::IDC_DELETE_ALL, &CMergeDlg::OnDeleteAll)
    ON_BN_CLICKED(CMergeDlg::IDC_APPLY, &CMergeDlg::OnApply)
    ON_BN_CLICKED(CMergeDlg::IDC_HELP_BUTTON, &CMergeDlg::OnHelpButton)
    ON_NOTIFY(LVN_GETDISPINFO, CMergeDlg::IDC_FUNCTIONS, &CMergeDlg::OnGetDispInfo)
    ON_NOTIFY(LVN_ITEMACTIVATE, CMergeDlg::IDC_FUNCTIONS, &CMergeDlg::OnItemActivate)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CMergeDlg::CMergeDlg(CWnd* parent) : CDialog(IDD, parent) {}

CMergeDlg::~CMergeDlg() = default;

BOOL CMergeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_FUNCTIONS, this);
    m_list.InsertColumn(0, "Type", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Comment", LVCFMT_LEFT, 200);
    m_list.InsertColumn(2, "Path", LVCFMT_LEFT, 300);
    if (m_record) m_work = m_record->m_mergedCurves;
    FillRows();
    MoveToCorner();
    // Posted rather than sent, so that the command waits in the queue until OnInitDialog has
    // returned and the Add dialog opens over a finished list.
    if (m_addAtStart) PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED), 0);
    return TRUE;
}

// Out of the way of the design window's graphs, in the bottom-right corner of the work area. Once
// more when shown: only then does the window system know the frame around the client area.
void CMergeDlg::MoveToCorner()
{
    CRect window;
    GetWindowRect(&window);
    const CRect area = dv::Screen().WorkArea();
    // Puts the right and bottom edges on those of the work area: a 400 by 300 window in an area
    // ending at (1920, 1040) goes to (1520, 740).
    SetWindowPos(nullptr, area.right - window.Width(), area.bottom - window.Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMergeDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show) MoveToCorner();
}

void CMergeDlg::FillRows()
{
    m_list.DeleteAllItems();
    m_rows.clear();
    // The list lets go of the image list before its handle is destroyed, and gets it back only
    // when the new swatches are in.
    m_list.SetImageList(nullptr, LVSIL_SMALL);
    m_images.DeleteImageList();
    m_images.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 0, 1);
    const int n = m_work.GetCount();
    for (int i = 0; i < n; ++i) {
        const CFunMer& curve = *m_work.getFunMerPtr(i);
        m_rows.push_back(merge_rows::RowOf(curve));
        AddSwatch(m_images, curve.GetColor());
    }
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    for (int i = 0; i < n; ++i) {
        // The image index and the lParam are both i. OnGetDispInfo finds the row through the
        // lParam, and OnModify and OnDelete use the item number as the curve's index, so this
        // numbering must not be changed in one place alone.
        m_list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, i, LPSTR_TEXTCALLBACK, 0, 0, i, static_cast<LPARAM>(i));
        for (int c = 1; c < 3; ++c) m_list.SetItemText(i, c, LPSTR_TEXTCALLBACK);
    }
    // Deleting the items has dropped the selection and the scroll position, so each rebuild ends
    // with the last row in view. An empty list has no row to scroll to.
    if (n > 0) m_list.EnsureVisible(n - 1, FALSE);
}

void CopyCellText(NMLVDISPINFO& info, const CString& text)
{
    // Nothing is copied unless the list asked for text and offers a buffer with room for at least
    // the terminator.
    if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return;
    // One place is kept for the closing zero: with cchTextMax = 8, a text of 12 characters is cut
    // to 7.
    const int n = std::min(text.GetLength(), info.item.cchTextMax - 1);
    std::copy(text.c_str(), text.c_str() + n, info.item.pszText);
    info.item.pszText[n] = '\0';
}

void CMergeDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    const size_t row = static_cast<size_t>(info->item.lParam);
    // An lParam outside the rows leaves the cell as it is; a negative one turns into a huge size_t
    // and fails the same test.
    if (row < m_rows.size()) {
        const merge_rows::Row& r = m_rows[row];
        CopyCellText(*info, info->item.iSubItem == 0 ? r.type : info->item.iSubItem == 1 ? r.comment : r.path);
    }
    *result = 0;
}

// On IDCANCEL the curve is not written to, so OnAdd and OnModify can simply return. Only the
// modify mode loads the dialog with the curve passed in.
bool CMergeDlg::RunAddFunction(int mode, CFunMer& curve)
{
    CAddFun dialog(this);
    dialog.m_mode = mode;
    if (mode == CAddFun::kModify) dialog.SetCurve(curve);
    if (dialog.DoModal() == IDCANCEL) return false;
    curve = dialog.GetCurve();
    return true;
}

void CMergeDlg::OnAdd()
{
    CFunMer curve;
    if (!RunAddFunction(CAddFun::kAdd, curve)) return;
    m_work.AddFunMer(curve);
    FillRows();
}

void CMergeDlg::OnModify()
{
    const UINT selected = m_list.GetSelectedCount();
    if (selected == 0) {
        AfxMessageBox("Please, select the function to modify and try again");
        return;
    }
    if (selected > 1) {
        AfxMessageBox("Please, select only the function you wish to modify and try again");
        return;
    }
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    CFunMer* curve = m_work.getFunMerPtr(row);
    if (!curve) return;
    // The dialog works on a copy, and the listed curve is overwritten only once the dialog has
    // been accepted.
    CFunMer edited(*curve);
    if (!RunAddFunction(CAddFun::kModify, edited)) return;
    *curve = edited;
    FillRows();
}

// Activating a row, by default with a double-click, does the same as the Modify button, including
// its message when several rows are selected.
void CMergeDlg::OnItemActivate(NMHDR* /*header*/, LRESULT* result)
{
    OnModify();
    *result = 0;
}

void CMergeDlg::OnDelete()
{
    if (m_list.GetSelectedCount() == 0) {
        AfxMessageBox("Please, select items to be deleted and try again");
        return;
    }
    // Row numbers serve as curve indexes below, which holds only while the list and m_work have
    // the same length.
    if (m_list.GetItemCount() != m_work.GetCount()) return;
    std::vector<int> rows;
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    // From the highest index down, so that the indices still to go stay where they were.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_work.DeleteFunMer(*it);
    FillRows();
}

// Empties the working copy without asking; the record keeps its curves until Apply or OK.
void CMergeDlg::OnDeleteAll()
{
    m_work.ResetContent();
    FillRows();
}

void CMergeDlg::CheckDisplays()
{
    if (!m_doc) return;
    // The display switches are taken from the document's outer record, even when m_record is a
    // different one.
    DocDatValues& values = m_doc->m_outerRecord.m_values;
    for (int i = 0; i < m_work.GetCount(); ++i) {
        const int type = m_work.getFunMerPtr(i)->GetType();
        int* shown = merge_rows::DisplaySwitch(values, type);
        // Types without a switch, or already shown, raise no question. After a Yes the switch is
        // 1, so further curves of that type pass silently; after a No the next one asks again.
        if (!shown || *shown != 0) continue;
        if (AfxMessageBox(merge_rows::DisplayQuestion(type), MB_YESNO | MB_ICONQUESTION) == IDYES) *shown = 1;
    }
}

void CMergeDlg::Apply()
{
    if (m_record) {
        if (m_work.GetCount() > 0) m_record->m_mergedCurves = m_work;
        else m_record->m_mergedCurves.ResetContent();
    }
    // Comes before the graphs are rebuilt and the windows updated, so that a display switched on
    // here takes part in the same redraw.
    CheckDisplays();
    if (m_doc) {
        m_doc->BuildBodeGraphs(m_doc->m_outerRecord.m_values.bodePoints);
        m_doc->UpdateAllWindows();
    }
}

void CMergeDlg::OnApply() { Apply(); }

void CMergeDlg::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CMergeDlg::OnOK()
{
    Apply();
    EndDialog(IDOK);
}
