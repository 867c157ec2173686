/*
 * Runs report lists inside real modal dialogs and compares what the control answers with what its
 * Qt view shows. Each test queues a script and calls DoModal; the dialog fills its lists in
 * OnInitDialog, then the script acts on them and closes the dialog with EndDialog. Notification
 * handlers append short texts to a notes vector, so a test can check both which messages reached
 * the parent and their order. Rows of the first list carry a pointer to their cells as item data,
 * which the text callback and the sort comparison both read.
 */
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTreeView>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT IDD_LISTS = 9310;
constexpr int IDC_REPORT = 9311;
constexpr int IDC_SINGLE = 9312;

using namespace dv::rc;
// IDC_REPORT has no LVS_SINGLESEL and so accepts several selected rows, while IDC_SINGLE holds at
// most one.
const dv::DialogTemplate kLists = {
    IDD_LISTS, "Lists", 0, 0, 300, 200, DS_MODALFRAME | WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {
        CONTROL("", IDC_REPORT, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 200, 60),
        CONTROL("", IDC_SINGLE, WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 7, 80, 200, 60),
        DEFPUSHBUTTON("OK", IDOK, 243, 180, 50, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kLists)

// The cells a row's item data points at, as a program keeps them for text callbacks.
struct Cells {
    std::string type, comment;
};

// A dialog with two report lists; the first asks its parent for every text of column 1.
class CListsDlg : public CDialog {
public:
    CListsDlg() : CDialog(IDD_LISTS) {}
    CListCtrl m_list;
    CListCtrl m_single;
    // The rows keep the addresses of these elements as item data. Texts may change in place, but
    // adding or removing elements while the list is filled could move them and leave the rows
    // pointing at freed memory.
    std::vector<Cells> cells{{"G", "plant"}, {"T", "open loop"}, {"CL", "closed loop"}};
    std::vector<std::string> notes;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_REPORT, m_list);
        DDX_Control(dx, IDC_SINGLE, m_single);
    }
    BOOL OnInitDialog() override
    {
        // The base call runs DoDataExchange, which ties m_list and m_single to their controls.
        // Using either list before it would address no window.
        CDialog::OnInitDialog();
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(0, "Type", LVCFMT_LEFT, 50);
        m_list.InsertColumn(1, "Comment", LVCFMT_LEFT, 120);
        for (size_t i = 0; i < cells.size(); ++i) {
            int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(i), cells[i].type.c_str(), 0, 0, 0,
                                        reinterpret_cast<LPARAM>(&cells[i]));
            // No text is stored for this cell. The control asks with LVN_GETDISPINFO whenever it
            // needs the text, and OnGetDispInfo answers from the row's Cells.
            m_list.SetItemText(row, 1, LPSTR_TEXTCALLBACK);
        }
        m_single.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        for (const char* s : {"a", "b", "c"}) m_single.InsertItem(m_single.GetItemCount(), s);
        return TRUE;
    }
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result)
    {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
        const Cells* c = reinterpret_cast<const Cells*>(info->item.lParam);
        // Requests for anything other than the text of column 1 are left unanswered, as the
        // control holds the text of column 0 itself.
        if ((info->item.mask & LVIF_TEXT) && info->item.iSubItem == 1) {
            // strncpy writes no terminator when it cuts the text, so the last byte is set
            // separately. With cchTextMax of 5, "open loop" is copied as "open" and byte 4 becomes
            // the zero.
            std::strncpy(info->item.pszText, c->comment.c_str(), static_cast<size_t>(info->item.cchTextMax) - 1);
            info->item.pszText[info->item.cchTextMax - 1] = '\0';
        }
        *result = 0;
    }
    afx_msg void OnItemChanged(NMHDR* header, LRESULT*)
    {
        auto* n = reinterpret_cast<NMLISTVIEW*>(header);
        // Only the new state is looked at: a change that leaves the row without LVIS_SELECTED is
        // noted as off.
        notes.push_back("changed " + std::to_string(n->iItem) + ((n->uNewState & LVIS_SELECTED) ? " on" : " off"));
    }
    afx_msg void OnColumnClick(NMHDR* header, LRESULT*)
    {
        notes.push_back("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem));
    }
    afx_msg void OnActivate(NMHDR* header, LRESULT*)
    {
        notes.push_back("activate " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem));
    }
    afx_msg void OnDoubleClick(NMHDR* header, LRESULT*)
    {
        notes.push_back("double " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem));
    }
    DECLARE_MESSAGE_MAP()
};

// The entries all name IDC_REPORT, so nothing done to IDC_SINGLE appears in notes.
BEGIN_MESSAGE_MAP(CListsDlg, CDialog)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_REPORT, &CListsDlg::OnGetDispInfo)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_REPORT, &CListsDlg::OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_REPORT, &CListsDlg::OnColumnClick)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_REPORT, &CListsDlg::OnActivate)
    ON_NOTIFY(NM_DBLCLK, IDC_REPORT, &CListsDlg::OnDoubleClick)
END_MESSAGE_MAP()

class ListCtrlTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no script is carried over from one test to
    // the next.
    dv::ModalScripts scripts;
};

// What the view shows in a cell.
QString Shown(CDialog& d, int id, int row, int column)
{
    // This reads the Qt model directly instead of asking the control. If the control is not a tree
    // view, the returned marker makes the comparison fail with a readable text.
    auto* v = qobject_cast<QTreeView*>(dv::test::Control(d, id));
    return v ? v->model()->index(row, column).data().toString() : QString("<no view>");
}

std::vector<int> Selected(const CListCtrl& list)
{
    std::vector<int> rows;
    // GetNextSelectedItem returns the row at pos and moves pos on, to null after the last one.
    // With nothing selected the loop does not run and the result is empty.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) rows.push_back(list.GetNextSelectedItem(pos));
    return rows;
}

int CompareTypes(LPARAM a, LPARAM b, LPARAM descending)
{
    // The control passes the item data of two rows, not their indexes, so this suits only lists
    // whose rows point at Cells. With descending set, "T" against "G" compares positive, is
    // negated, and T sorts first.
    int c = reinterpret_cast<const Cells*>(a)->type.compare(reinterpret_cast<const Cells*>(b)->type);
    return descending ? -c : c;
}

TEST_F(ListCtrlTest, CellsKeptOrAskedOfTheParent)
{
    CListsDlg dlg;
    scripts.Add([&](CDialog& d) {
        EXPECT_EQ(dlg.m_list.GetColumnCount(), 2);
        EXPECT_EQ(dlg.m_list.GetColumnWidth(1), 120);
        EXPECT_EQ(dlg.m_list.GetExtendedStyle(), LVS_EX_FULLROWSELECT);
        ASSERT_EQ(dlg.m_list.GetItemCount(), 3);
        // Column 0 is kept by the control; column 1 comes from the parent each time.
        EXPECT_EQ(dlg.m_list.GetItemText(1, 0), "T");
        EXPECT_EQ(dlg.m_list.GetItemText(1, 1), "open loop");
        EXPECT_EQ(Shown(d, IDC_REPORT, 2, 1), "closed loop");
        // Only the program's string changes here and the list is not told. The new text must still
        // show, as a callback cell is asked for again on each read.
        dlg.cells[2].comment = "changed by the program";
        EXPECT_EQ(Shown(d, IDC_REPORT, 2, 1), "changed by the program");
        // A buffer too small gets the text cut to fit.
        char small[5];
        // The result counts characters without the terminator: 4 in a buffer of 5.
        EXPECT_EQ(dlg.m_list.GetItemText(1, 1, small, sizeof small), 4);
        EXPECT_STREQ(small, "open");
        EXPECT_EQ(dlg.m_list.GetItemData(0), reinterpret_cast<DWORD_PTR>(&dlg.cells[0]));
        // A kept text replaced, an item deleted, then all.
        dlg.m_list.SetItemText(0, 0, "K");
        EXPECT_EQ(Shown(d, IDC_REPORT, 0, 0), "K");
        // The rows below move up, so the former row 1, "T", becomes row 0. Two rows are left, and
        // deleting index 5 is refused.
        EXPECT_TRUE(dlg.m_list.DeleteItem(0));
        EXPECT_FALSE(dlg.m_list.DeleteItem(5));
        EXPECT_EQ(dlg.m_list.GetItemText(0, 0), "T");
        EXPECT_TRUE(dlg.m_list.DeleteAllItems());
        EXPECT_EQ(dlg.m_list.GetItemCount(), 0);
        EXPECT_EQ(dlg.m_list.GetItemText(0, 0), "");
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// A dialog that fills its list from handlers: at initialisation (the dialog not shown yet) and
// from a button while the list is hidden, asking the list about its rows halfway.
constexpr UINT IDD_FILL = 9320;
constexpr int IDC_FILL = 9321;
const dv::DialogTemplate kFill = {
    IDD_FILL, "Fill", 0, 0, 300, 200, DS_MODALFRAME | WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {
        CONTROL("", IDC_REPORT, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 200, 150),
        PUSHBUTTON("Fill", IDC_FILL, 243, 160, 50, 14),
        DEFPUSHBUTTON("OK", IDOK, 243, 180, 50, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kFill)

class CFillDlg : public CDialog {
public:
    CFillDlg() : CDialog(IDD_FILL) {}
    CListCtrl m_list;
    // A count cannot be negative, so -1 here and in countAtEnd shows that the handler has not run.
    int countHalfway = -1;
    CString textHalfway;
    int countAtEnd = -1;
    std::vector<std::string> notes;

    // Rows are inserted at their own number, so the list must already hold exactly first rows.
    // Fill(40, 25, "row ") adds rows 40 to 64, each with its number as item data and "v" plus the
    // number in column 1.
    void Fill(int first, int count, const char* prefix)
    {
        for (int i = first; i < first + count; ++i) {
            const std::string n = std::to_string(i);
            m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, (prefix + n).c_str(), 0, 0, 0, i);
            m_list.SetItemText(i, 1, ("v" + n).c_str());
        }
    }

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_REPORT, m_list);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
        m_list.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
        Fill(0, 40, "row ");
        // These questions come in the middle of the filling on purpose: rows not yet passed to the
        // view must already count and give their texts.
        countHalfway = m_list.GetItemCount();
        textHalfway = m_list.GetItemText(39, 1);
        // Selection and focus are set in one call, and the test expects a single notification for
        // it. More rows follow, so the selection also has to survive the rest of the filling.
        m_list.SetItemState(39, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Fill(40, 25, "row ");
        return TRUE;
    }
    afx_msg void OnFill()
    {
        m_list.ShowWindow(SW_HIDE);
        m_list.DeleteAllItems();
        Fill(0, 30, "new ");
        // Five more rows are added after this count, so the test expects 30 here and 35 once the
        // handler has returned.
        countAtEnd = m_list.GetItemCount();
        Fill(30, 5, "new ");
    }
    afx_msg void OnItemChanged(NMHDR* header, LRESULT*)
    {
        auto* n = reinterpret_cast<NMLISTVIEW*>(header);
        notes.push_back("changed " + std::to_string(n->iItem) + ((n->uNewState & LVIS_SELECTED) ? " on" : " off"));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFillDlg, CDialog)
    ON_BN_CLICKED(IDC_FILL, &CFillDlg::OnFill)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_REPORT, &CFillDlg::OnItemChanged)
END_MESSAGE_MAP()

// Rows a handler adds to a hidden list reach the view as one change, but never late: every message
// in between sees them all, and the view knows each of them once the handler has returned,
// before any other message to the list.
TEST_F(ListCtrlTest, RowsFilledFromAHandlerReachTheViewWhenItEnds)
{
    CFillDlg dlg;
    scripts.Add([&](CDialog& d) {
        auto* v = qobject_cast<QTreeView*>(dv::test::Control(d, IDC_REPORT));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(dlg.countHalfway, 40);
        EXPECT_EQ(dlg.textHalfway, "v39");
        EXPECT_EQ(v->model()->rowCount(), 65);
        EXPECT_EQ(Shown(d, IDC_REPORT, 64, 0), "row 64");
        EXPECT_EQ(Shown(d, IDC_REPORT, 64, 1), "v64");
        EXPECT_TRUE(v->selectionModel()->isRowSelected(39, {}));
        EXPECT_EQ(v->selectionModel()->currentIndex().row(), 39);
        // Adding 65 rows reports nothing to the parent; the selection of row 39 is the one change
        // noted.
        EXPECT_EQ(dlg.notes, (std::vector<std::string>{"changed 39 on"}));

        ASSERT_TRUE(dv::test::Click(d, IDC_FILL));
        // Straight after the handler, asked of the view alone.
        EXPECT_EQ(v->model()->rowCount(), 35);
        EXPECT_EQ(Shown(d, IDC_REPORT, 0, 0), "new 0");
        EXPECT_EQ(Shown(d, IDC_REPORT, 34, 0), "new 34");
        EXPECT_EQ(Shown(d, IDC_REPORT, 34, 1), "v34");
        EXPECT_EQ(dlg.countAtEnd, 30);
        // The control is asked only after the view checks above, since a message to the list could
        // itself bring the view up to date and hide a late delivery.
        EXPECT_EQ(dlg.m_list.GetItemCount(), 35);
        EXPECT_EQ(dlg.m_list.GetItemData(34), 34u);
        // Row 39, selected during initialisation, went with DeleteAllItems, and the new row
        // numbers must not inherit its selection.
        EXPECT_TRUE(Selected(dlg.m_list).empty());
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ListCtrlTest, SelectionNotificationsSortingAndActivation)
{
    CListsDlg dlg;
    scripts.Add([&](CDialog& d) {
        using namespace dv::test;
        // A person picks row 0, then adds row 2 with Ctrl.
        EXPECT_TRUE(Choose(d, IDC_REPORT, 0));
        EXPECT_TRUE(ChooseAlso(d, IDC_REPORT, 2));
        EXPECT_EQ(Selected(dlg.m_list), (std::vector<int>{0, 2}));
        EXPECT_EQ(dlg.m_list.GetSelectedCount(), 2u);
        // The focus goes to the row chosen last, while both rows stay selected.
        EXPECT_EQ(dlg.m_list.GetNextItem(-1, LVNI_FOCUSED), 2);
        EXPECT_EQ(dlg.notes, (std::vector<std::string>{"changed 0 on", "changed 2 on"}));
        dlg.notes.clear();

        // The program sorts descending by type (T, G, CL): selection and focus follow the items.
        EXPECT_TRUE(dlg.m_list.SortItems(&CompareTypes, 1));
        EXPECT_EQ(dlg.m_list.GetItemText(0, 0), "T");
        // This is a callback text, so it comes out right only if the item data moved along with
        // the row.
        EXPECT_EQ(dlg.m_list.GetItemText(1, 1), "plant");
        EXPECT_EQ(dlg.m_list.GetItemText(2, 0), "CL");
        EXPECT_EQ(Selected(dlg.m_list), (std::vector<int>{1, 2}));
        EXPECT_EQ(dlg.m_list.GetItemState(2, LVIS_FOCUSED | LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED);
        EXPECT_TRUE(dlg.notes.empty()) << "sorting reports no selection change";

        // The program deselects one row; the parent hears of it.
        dlg.m_list.SetItemState(1, 0, LVIS_SELECTED);
        EXPECT_EQ(Selected(dlg.m_list), (std::vector<int>{2}));
        EXPECT_EQ(dlg.notes, (std::vector<std::string>{"changed 1 off"}));
        dlg.notes.clear();

        EXPECT_TRUE(ClickColumn(d, IDC_REPORT, 1));
        EXPECT_TRUE(ActivateItem(d, IDC_REPORT, 0));
        // Activating row 0 first drops the old selection of row 2, then selects row 0, and only
        // then come the double click and the activation.
        EXPECT_EQ(dlg.notes,
                  (std::vector<std::string>{"column 1", "changed 2 off", "changed 0 on", "double 0", "activate 0"}));
        EXPECT_EQ(Selected(dlg.m_list), (std::vector<int>{0}));

        // A single-selection list keeps one selected row whoever selects.
        dlg.m_single.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Selecting row 2 has to drop row 0. The choice with Ctrl below replaces the selection
        // too, where the first list would have extended it.
        dlg.m_single.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(Selected(dlg.m_single), (std::vector<int>{2}));
        EXPECT_TRUE(ChooseAlso(d, IDC_SINGLE, 1));
        EXPECT_EQ(Selected(dlg.m_single), (std::vector<int>{1}));
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ListCtrlTest, LongListScrollsTheAskedItemIntoView)
{
    CListsDlg dlg;
    scripts.Add([&](CDialog& d) {
        // The dialog already put three rows in, so the list ends with 63 and the last valid index
        // is 62.
        for (int i = 0; i < 60; ++i) dlg.m_single.InsertItem(dlg.m_single.GetItemCount(), "row");
        EXPECT_EQ(dlg.m_single.GetTopIndex(), 0);
        int perPage = dlg.m_single.GetCountPerPage();
        EXPECT_GT(perPage, 1);
        EXPECT_LT(perPage, 60);
        EXPECT_TRUE(dlg.m_single.EnsureVisible(62, FALSE));
        dv::test::ProcessEvents();
        // The bound leaves one row of slack for a partly visible line. With 5 rows per page the
        // top index must be at least 57, while 58 would put row 62 on the last full line.
        EXPECT_GT(dlg.m_single.GetTopIndex(), 62 - perPage - 1);
        EXPECT_FALSE(dlg.m_single.EnsureVisible(63, FALSE));
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// A 32-bit bitmap of width x 16 filled with colour, with a centre square of another colour.
void MakeSwatches(CBitmap& bitmap, int width, COLORREF fill, COLORREF square)
{
    std::vector<BYTE> bits(static_cast<size_t>(width) * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < width; ++x) {
            // The pattern repeats every 16 pixels, so a strip 32 wide gets squares at columns 4 to
            // 11 and 20 to 27, one for each image.
            bool inSquare = (x % 16) >= 4 && (x % 16) < 12 && y >= 4 && y < 12;
            COLORREF c = inSquare ? square : fill;
            BYTE* p = &bits[(static_cast<size_t>(y) * width + x) * 4];
            // The bytes of a 32-bit pixel run blue, green, red. The fourth byte keeps the zero the
            // vector was filled with.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    ASSERT_TRUE(bitmap.CreateBitmap(width, 16, 1, 32, bits.data()));
}

TEST_F(ListCtrlTest, ImageListMasksAndShowsImagesInTheFirstColumn)
{
    CImageList images;
    // There is room for two images at first, growing by one, so the third image added below makes
    // the list grow.
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1));
    CBitmap strip;
    MakeSwatches(strip, 32, RGB(0, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(images.Add(&strip, RGB(0, 0, 0)), 0) << "a strip two images wide adds two";
    CBitmap one;
    MakeSwatches(one, 16, RGB(255, 255, 255), RGB(0, 0, 255));
    // The mask colour is black again, but this picture is white and blue, so none of it becomes
    // transparent. Add returns the index of the first new image, here 2.
    EXPECT_EQ(images.Add(&one, RGB(0, 0, 0)), 2);
    EXPECT_EQ(images.GetImageCount(), 3);

    CListsDlg dlg;
    scripts.Add([&](CDialog& d) {
        EXPECT_EQ(dlg.m_single.SetImageList(&images, LVSIL_SMALL), nullptr);
        LVITEM it;
        // With only LVIF_IMAGE in the mask, SetItem changes the image and leaves the row's text
        // alone. The same structure then serves row 1.
        it.mask = LVIF_IMAGE;
        it.iItem = 0;
        it.iImage = 2;
        EXPECT_TRUE(dlg.m_single.SetItem(&it));
        it.iItem = 1;
        it.iImage = 0;
        EXPECT_TRUE(dlg.m_single.SetItem(&it));
        auto* v = qobject_cast<QTreeView*>(dv::test::Control(d, IDC_SINGLE));
        ASSERT_NE(v, nullptr);
        QImage blue = v->model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
        QImage red = v->model()->index(1, 0).data(Qt::DecorationRole).value<QImage>();
        ASSERT_EQ(blue.size(), QSize(16, 16));
        ASSERT_EQ(red.size(), QSize(16, 16));
        EXPECT_EQ(blue.pixel(8, 8), qRgb(0, 0, 255));
        EXPECT_EQ(blue.pixel(0, 0), qRgb(255, 255, 255)) << "only the mask colour becomes transparent";
        EXPECT_EQ(red.pixel(8, 8), qRgb(255, 0, 0));
        EXPECT_EQ(qAlpha(red.pixel(0, 0)), 0) << "black was the mask colour";
        EXPECT_TRUE(v->model()->index(2, 0).data(Qt::DecorationRole).isNull()) << "row 2 has no image";
        // SetImageList returns the list used before. The control only borrows it: images is
        // declared ahead of the dialog, outlives it, and is still used after DoModal.
        EXPECT_EQ(dlg.m_single.SetImageList(nullptr, LVSIL_SMALL), &images);
        EXPECT_TRUE(v->model()->index(0, 0).data(Qt::DecorationRole).isNull());
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(images.GetImageCount(), 2);
}

} // namespace
