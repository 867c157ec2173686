/*
 * Shows the devices of one kind in a sortable list, and either lets the user edit that list or
 * pick one device from it, depending on m_SelectMode. The handlers reach the records through the
 * view that KindView makes, so they need no code per kind. The control stores no texts: refresh
 * copies them into m_cells, and each item carries the index of its record as item data. Sorting
 * moves items but not records, so a handler must go from item to record through that data. Any
 * change to the records must be followed by refresh, or the indexes and texts go stale.
 */
#include "libs/zurorezor/ui/DevicesDlg.h"

#include "libs/zurorezor/ui/DeviceDlg.h"

#include "libs/common/HelpTopics.h"
#include "libs/common/PathHelpers.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Holds the controls of both modes; OnInitDialog hides the ones the current mode does not use. The
// list has no single-selection style, so several items can be selected for deletion, and the
// handlers that need exactly one device check the count themselves.
const dv::DialogTemplate kTemplate = {
    CDevicesDlg::IDD,
    "Devices dialog",
    0, 0, 622, 303,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::CONTROL("", CDevicesDlg::IDC_LIST, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
                        7, 7, 480, 289),
        dv::rc::GROUPBOX(" Device ", CDevicesDlg::IDC_DEVICE_GROUP, 495, 7, 120, 112),
        dv::rc::PUSHBUTTON("Add...", CDevicesDlg::IDC_ADD, 510, 21, 90, 14),
        dv::rc::PUSHBUTTON("Delete...", CDevicesDlg::IDC_DELETE, 510, 39, 90, 14),
        dv::rc::PUSHBUTTON("Delete all...", CDevicesDlg::IDC_DELETE_ALL, 510, 57, 90, 14),
        dv::rc::PUSHBUTTON("Modify...", CDevicesDlg::IDC_MODIFY, 510, 75, 90, 14),
        dv::rc::PUSHBUTTON("Select", CDevicesDlg::IDC_SELECT, 510, 95, 90, 14),
        dv::rc::GROUPBOX(" Data base ", CDevicesDlg::IDC_DATABASE_GROUP, 495, 127, 120, 58),
        dv::rc::PUSHBUTTON("Add from txt file...", CDevicesDlg::IDC_IMPORT, 505, 142, 100, 14),
        dv::rc::PUSHBUTTON("Export to txt file...", CDevicesDlg::IDC_EXPORT, 505, 162, 100, 14),
        dv::rc::PUSHBUTTON("Help", CDevicesDlg::IDC_HELP, 510, 242, 90, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 510, 262, 90, 14),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 510, 282, 90, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// The direction of the next column sort: ascending first, then inverted after every sort,
// whichever column was clicked, for as long as the program runs.
bool g_sortDescending = false;

// What compareRows needs for one sort. It lives on the stack of OnColumnClick, which is enough
// because SortItems returns only when the sort is done.
struct SortData {
    const std::vector<std::vector<CString>>* cells;
    int column;
    bool descending;
};

// Pairs of description and pattern parted by a bar, with a double bar closing the list.
const char* const kTableFilter = "Txt files (*.txt)|*.txt||";

} // namespace

IMPLEMENT_DYNAMIC(CDevicesDlg, CDialog)

BEGIN_MESSAGE_MAP(CDevicesDlg, CDialog)
    ON_BN_CLICKED(IDC_ADD, &CDevicesDlg::OnAdd)
    ON_BN_CLICKED(IDC_DELETE, &CDevicesDlg::OnDelete)
    ON_BN_CLICKED(IDC_DELETE_ALL, &CDevicesDlg::OnDeleteAll)
    ON_BN_CLICKED(IDC_MODIFY, &CDevicesDlg::OnModify)
    ON_BN_CLICKED(IDC_SELECT, &CDevicesDlg::OnSelect)
    ON_BN_CLICKED(IDC_IMPORT, &CDevicesDlg::OnImport)
    ON_BN_CLICKED(IDC_EXPORT, &CDevicesDlg::OnExport)
    ON_BN_CLICKED(IDC_HELP, &CDevicesDlg::OnHelp)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, &CDevicesDlg::OnColumnClick)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_LIST, &CDevicesDlg::OnItemActivate)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_LIST, &CDevicesDlg::OnGetDispInfo)
END_MESSAGE_MAP()

CDevicesDlg::CDevicesDlg(CWnd* parent) : CDialog(IDD, parent) {}

CDevicesDlg::~CDevicesDlg() = default;

// Makes a new view of the list m_Kind selects. A value outside the first five kinds falls through
// to the core materials. The caller owns the view and must keep it alive while a form holds its
// raw pointer.
std::unique_ptr<zuro::KindList> CDevicesDlg::KindView()
{
    switch (m_Kind) {
    case zuro::kConductors: return zuro::ViewOf(m_ConductorLst);
    case zuro::kCapacitors: return zuro::ViewOf(m_CapacitorLst);
    case zuro::kDiodes: return zuro::ViewOf(m_DiodeLst);
    case zuro::kMosfets: return zuro::ViewOf(m_MosfetLst);
    case zuro::kCores: return zuro::ViewOf(m_CoreLst);
    default: return zuro::ViewOf(m_FerromagLst);
    }
}

// Binds m_ListCtrl to the list window. The base OnInitDialog triggers this exchange, so the
// control can be used only after that call.
void CDevicesDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_ListCtrl);
}

BOOL CDevicesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const zuro::KindWords& words = zuro::WordsOf(m_Kind);
    SetWindowText(words.plural);
    SetDlgItemText(IDC_DEVICE_GROUP, CString(" ") + words.singular + " ");
    m_ListCtrl.SetExtendedStyle(m_ListCtrl.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const auto view = KindView();
    // Column widths in dialog units, as the rest of the dialog.
    const auto width = [this](int units) {
        // MapDialogRect turns dialog units into pixels for the dialog's font, and column widths
        // are wanted in pixels.
        CRect r(0, 0, units, 8);
        MapDialogRect(&r);
        return r.Width();
    };
    m_ListCtrl.InsertColumn(0, "Name", LVCFMT_LEFT, width(m_Kind == zuro::kMosfets ? 140 : 150));
    // Column 0 is the name, so value c stands in column c + 1, the same order as the cells of a
    // row in m_cells.
    for (int c = 0; c < view->ValueCount(); ++c) m_ListCtrl.InsertColumn(c + 1, view->ValueName(c), LVCFMT_CENTER, width(60));
    // The columns must exist before this call, which sets texts in them, and the search for
    // m_SelectedName below needs the m_cells it fills.
    refresh();
    m_Changed = 0;
    if (m_SelectMode == 0) {
        GetDlgItem(IDC_SELECT)->ShowWindow(SW_HIDE);
    } else {
        for (int id : {IDC_ADD, IDC_DELETE, IDC_DELETE_ALL, IDC_MODIFY, IDC_DATABASE_GROUP, IDC_IMPORT, IDC_EXPORT})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    // Nothing has been sorted yet, so item i still shows record i and the index serves for both.
    // When several records share the name, the first one is selected.
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i][0] == m_SelectedName) {
            m_ListCtrl.EnsureVisible(static_cast<int>(i), FALSE);
            m_ListCtrl.SetItemState(static_cast<int>(i), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_ListCtrl.SetFocus();
            break;
        }
    }
    return TRUE;
}

// Rebuilds the cell texts and the items from the records, in record order, which drops any sorting
// and selection.
void CDevicesDlg::refresh()
{
    // The items go before the cells, so that no item is left asking for a text that is being
    // replaced.
    m_ListCtrl.DeleteAllItems();
    const auto view = KindView();
    m_cells.clear();
    m_cells.reserve(static_cast<size_t>(view->Count()));
    for (int i = 0; i < view->Count(); ++i) m_cells.push_back(view->Cells(i));
    const int columns = view->ValueCount() + 1;
    for (int i = 0; i < view->Count(); ++i) {
        // The record index goes in as item data and stays with the item through later sorts. The
        // callback text makes the control ask OnGetDispInfo whenever it needs a cell.
        m_ListCtrl.InsertItem(LVIF_TEXT | LVIF_PARAM, i, LPSTR_TEXTCALLBACK, 0, 0, 0, static_cast<LPARAM>(i));
        for (int c = 1; c < columns; ++c) m_ListCtrl.SetItemText(i, c, LPSTR_TEXTCALLBACK);
    }
}

// Supplies the text of a cell when the control asks for it. The row comes from the item data, not
// from the item's place on screen, so the answer stays right after a sort.
void CDevicesDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    const size_t row = static_cast<size_t>(info->item.lParam);
    const size_t column = static_cast<size_t>(info->item.iSubItem);
    // The control gets a pointer into m_cells, not a copy, so those strings must stay unchanged
    // until the next refresh. A row or column out of range leaves the request unanswered.
    if ((info->item.mask & LVIF_TEXT) && row < m_cells.size() && column < m_cells[row].size())
        info->item.pszText = const_cast<LPTSTR>(m_cells[row][column].c_str());
    *result = 0;
}

// Called by SortItems with the item data of two items, which are record indexes and so lead
// straight to their cells. Descending order only flips the sign: a result of -1 becomes 1, and
// equal cells stay equal.
int CDevicesDlg::compareRows(LPARAM a, LPARAM b, LPARAM sortData)
{
    const auto* s = reinterpret_cast<const SortData*>(sortData);
    const auto& rowA = (*s->cells)[static_cast<size_t>(a)];
    const auto& rowB = (*s->cells)[static_cast<size_t>(b)];
    const int c = zuro::CompareCells(s->column, rowA[static_cast<size_t>(s->column)], rowB[static_cast<size_t>(s->column)]);
    return s->descending ? -c : c;
}

void CDevicesDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    SortData data{&m_cells, nm->iSubItem, g_sortDescending};
    m_ListCtrl.SortItems(&CDevicesDlg::compareRows, reinterpret_cast<DWORD_PTR>(&data));
    // The flag is flipped after the sort has used it: the first click sorts ascending and the
    // second descending, even on another column.
    g_sortDescending = !g_sortDescending;
    *result = 0;
}

// The rows of the records behind the selected items.
std::vector<int> CDevicesDlg::selectedRows() const
{
    std::vector<int> rows;
    // The item's index is its place on screen, while its data is the record. With three records
    // sorted in reverse, item 0 carries 2. The rows therefore come in screen order, not in record
    // order.
    POSITION pos = m_ListCtrl.GetFirstSelectedItemPosition();
    while (pos) rows.push_back(static_cast<int>(m_ListCtrl.GetItemData(m_ListCtrl.GetNextSelectedItem(pos))));
    return rows;
}

void CDevicesDlg::OnAdd()
{
    const auto view = KindView();
    CDeviceDlg form;
    form.m_Kind = m_Kind;
    form.m_List = view.get();
    // Makes OK in the form refuse a name the list already holds.
    form.m_NewDevice = true;
    if (form.DoModal() != IDOK) return;
    // The form has eleven value slots; only the first ValueCount() belong to this kind and are
    // handed on.
    view->Append(form.m_Name, std::vector<CString>(form.m_Values, form.m_Values + view->ValueCount()));
    refresh();
    m_Changed = 1;
}

void CDevicesDlg::OnModify()
{
    m_Changed = 1;
    const zuro::KindWords& words = zuro::WordsOf(m_Kind);
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        AfxMessageBox(CString("Please, select the ") + words.lower + " you wish to modify", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (rows.size() > 1) {
        AfxMessageBox(CString("Only one ") + words.lower + " should be selected.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The selected record itself, not the first of its name: names need not be unique.
    const auto view = KindView();
    const int row = rows[0];
    // Guards the reads and the write below against an index the list does not have.
    if (row < 0 || row >= view->Count()) {
        AfxMessageBox(CString(words.singular) + " couldn't be found", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDeviceDlg form;
    form.m_Kind = m_Kind;
    // m_NewDevice stays false here, so the device may keep the name it already has in the list.
    form.m_List = view.get();
    form.m_Name = view->Name(row);
    const std::vector<CString> texts = view->ValueTexts(row);
    // The texts are copied into a fixed array, so a kind may not have more values than
    // CDeviceDlg::kRows.
    for (size_t i = 0; i < texts.size(); ++i) form.m_Values[i] = texts[i];
    if (form.DoModal() == IDOK)
        view->Write(row, form.m_Name, std::vector<CString>(form.m_Values, form.m_Values + view->ValueCount()));
    refresh();
}

void CDevicesDlg::OnDelete()
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        AfxMessageBox("Select the item you wish to delete", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (AfxMessageBox("Do you really wish to delete items selected?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Only the selected records go; another record of the same name stays.
    const auto view = KindView();
    // One mark per record, then a single pass. With five records and rows 1 and 3 selected, the
    // marks are true, false, true, false, true. Removing records one at a time would shift the
    // indexes still to be handled.
    std::vector<bool> keep(static_cast<size_t>(view->Count()), true);
    for (int r : rows)
        if (r >= 0 && r < view->Count()) keep[static_cast<size_t>(r)] = false;
    view->Filter(keep);
    refresh();
    m_Changed = 1;
}

void CDevicesDlg::OnDeleteAll()
{
    if (AfxMessageBox(CString("Do you really wish to delete all of the ") + zuro::WordsOf(m_Kind).lowerPlural + "?",
                      MB_YESNO) != IDYES)
        return;
    // The temporary view lasts to the end of this statement, which is enough because it works on
    // the dialog's own list.
    KindView()->Clear();
    refresh();
    m_Changed = 1;
}

// Takes the one selected device as the result and closes the dialog. With none or several selected
// it shows a message and leaves the dialog open.
void CDevicesDlg::OnSelect()
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        AfxMessageBox("Please, select a device in the list control at the left", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (rows.size() > 1) {
        AfxMessageBox("Only one device should be selected.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_SelectedName = m_cells[static_cast<size_t>(rows[0])][0];
    // The base OnOK is called by name: this class's own OnOK would call OnSelect again in select
    // mode and never end.
    CDialog::OnOK();
}

// In select mode OK means the same as the Select button, so the dialog cannot close with OK until
// exactly one device is selected.
void CDevicesDlg::OnOK()
{
    if (m_SelectMode) {
        OnSelect();
        return;
    }
    CDialog::OnOK();
}

// Activating an item, by default with a double click or Enter, acts like the Select button in
// either mode.
void CDevicesDlg::OnItemActivate(NMHDR*, LRESULT* result)
{
    OnSelect();
    *result = 0;
}

// Reads a text table chosen by the user and adds its rows to the current list. Cancelling the file
// dialog or failing to open or read the file returns before the list is touched.
void CDevicesDlg::OnImport()
{
    CWaitCursor wait;
    CString path;
    if (!SelectFileToOpen("txt", kTableFilter, "Load table...", path)) return;
    const auto view = KindView();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        AfxMessageBox("It wasn't possible to open the table.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    zuro::CReadTabla reader;
    reader.KeepCells = 1;
    reader.ShowCells = 0;
    if (!reader.ReadTabla(&file)) {
        AfxMessageBox("It wasn't possible to read the table.", MB_OK | MB_ICONINFORMATION);
        file.Close();
        return;
    }
    // The import works from the cells the reader holds in memory, so the file is no longer needed.
    file.Close();
    const zuro::ImportResult r = view->Import(reader.m_Tablacs);
    // A refused table leaves the list as it was, so the items on screen still match and keep their
    // order. The message is shown either way.
    if (r.imported) refresh();
    wait.Restore();
    AfxMessageBox(r.message);
    m_Changed = 1;
}

// Writes the records as a text table in list order; sorting on screen has no effect on the file.
void CDevicesDlg::OnExport()
{
    const auto view = KindView();
    const CString text = view->Export();
    CString path;
    const CString title = CString("Saving ") + zuro::WordsOf(m_Kind).lowerPlural + " data base...";
    if (!SelectFileToSave("txt", kTableFilter, title, path)) return;
    const std::string& s = text.str();
    // The text is passed on byte for byte, so its CR LF line ends reach the file unchanged.
    if (!dv::WriteFileSafely(path, std::vector<std::uint8_t>(s.begin(), s.end()))) {
        AfxMessageBox("File \n" + path + "\ncouldn't be opened");
        return;
    }
    AfxMessageBox("Data base was successfully saved", MB_OK | MB_ICONINFORMATION);
}

void CDevicesDlg::OnHelp() { OpenHelpTopic(113); }
