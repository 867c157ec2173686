// Owner-drawn combo box and list box items: measured with WM_MEASUREITEM, painted with
// WM_DRAWITEM by the parent or by a control class of their own.
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace dv::rc;

constexpr UINT IDD_OWNER_ITEMS = 930;
enum : int { IDC_COLOURS = 1301, IDC_SWATCHES, IDC_LAYERS };

// The three controls cover three cases: a combo box and a list box with one height for all items,
// painted by the parent, and a combo box with a height per item that paints itself. IDC_SWATCHES
// has no CBS_HASSTRINGS, which is what turns the value given to AddString into the item data.
const dv::DialogTemplate kOwnerItems = {
    IDD_OWNER_ITEMS, "Colours", 0, 0, 220, 140, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
    {
        COMBOBOX(IDC_COLOURS, 7, 7, 90, 100, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL),
        COMBOBOX(IDC_SWATCHES, 110, 7, 90, 100, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VSCROLL),
        LISTBOX(IDC_LAYERS, 7, 30, 90, 80, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL),
        DEFPUSHBUTTON("OK", IDOK, 163, 119, 50, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kOwnerItems)

struct Swatch {
    const char* name;
    COLORREF colour;
};
// The index in this table is also the item index in all three controls, because none of them has a
// sort style. The tests rely on that when they compare item i with kSwatches[i].
const Swatch kSwatches[] = {
    {"Red", RGB(220, 0, 0)}, {"Green", RGB(0, 160, 0)}, {"Blue", RGB(0, 0, 230)}, {"Gold", RGB(230, 180, 0)},
};
// 20 and 15 differ from each other and from the picker's 10, 14, 18 and 22, so a height taken from
// the wrong control fails a check.
constexpr int kParentItemHeight = 20;
constexpr int kListItemHeight = 15;
// The picker's items grow by four pixels each.
int SwatchHeight(UINT item) { return 10 + 4 * static_cast<int>(item); }

// Values copied from a DRAWITEMSTRUCT while the message is handled, because the structure itself
// is only good during the call. Both drawing handlers fill this by position, so the order of the
// fields must match theirs.
struct Drawn {
    UINT ctlType = 0;
    UINT state = 0;
    CRect rect;
    ULONG_PTR data = 0;
};

// A colour picker that measures and paints its own items: the item data is the colour (the box
// keeps no strings, so AddString is given the colour itself).
class CColourPicker : public CComboBox {
public:
    // Keyed by item, so a later drawing replaces an earlier one. The empty selection field is kept
    // under -1 converted to UINT.
    std::map<UINT, Drawn> drawn;
    std::vector<UINT> measured;

    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        // Recorded before the early return below, so that the drawing of item -1 is seen by the
        // test too.
        drawn[item->itemID] = {item->CtlType, item->itemState, item->rcItem, item->itemData};
        // FromHandle gives a wrapper that does not own the context, so there is nothing to detach
        // here, unlike in the dialog's OnDrawItem.
        CDC* dc = CDC::FromHandle(item->hDC);
        CRect r(item->rcItem);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        if (item->itemID == static_cast<UINT>(-1)) return; // no colour chosen
        // Leaves a white margin of two pixels on each side: item 0, 10 pixels high, gets a swatch
        // 6 pixels high. The test reads both the margin and the swatch.
        r.DeflateRect(2, 2);
        CBrush swatch(static_cast<COLORREF>(item->itemData));
        dc->FillRect(&r, &swatch);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        measured.push_back(item->itemID);
        // With CBS_OWNERDRAWVARIABLE the height is asked for by item, so itemID is a real index
        // here: item 3 answers 10 + 4 * 3 = 22.
        item->itemHeight = static_cast<UINT>(SwatchHeight(item->itemID));
    }
};

// Parent of the three controls. It measures and paints the items of IDC_COLOURS and IDC_LAYERS
// itself and hands the messages for IDC_SWATCHES to CDialog, which passes them on to m_picker.
class COwnerItemsDlg : public CDialog {
public:
    COwnerItemsDlg() : CDialog(IDD_OWNER_ITEMS) {}
    CColourPicker m_picker;
    // The last drawing of each item of the parent-drawn controls, by control and item.
    std::map<int, std::map<UINT, Drawn>> drawn;
    std::map<int, std::vector<MEASUREITEMSTRUCT>> measured;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_SWATCHES, m_picker); }
    BOOL OnInitDialog() override
    {
        // Must come first: the base class runs DoDataExchange, which ties m_picker to its window.
        // Before that the AddString calls on m_picker below would have no control to go to.
        CDialog::OnInitDialog();
        auto* colours = static_cast<CComboBox*>(GetDlgItem(IDC_COLOURS));
        auto* layers = static_cast<CListBox*>(GetDlgItem(IDC_LAYERS));
        for (const Swatch& s : kSwatches) {
            int i = colours->AddString(s.name);
            colours->SetItemData(i, s.colour);
            int k = layers->AddString(s.name);
            layers->SetItemData(k, s.colour);
            // The colour travels in place of the string pointer, so RGB(220, 0, 0) goes as the
            // pointer value 220. No text stands behind it; this works only as long as the box
            // keeps no strings.
            m_picker.AddString(reinterpret_cast<LPCTSTR>(static_cast<DWORD_PTR>(s.colour)));
        }
        return TRUE;
    }
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
    {
        if (id == IDC_SWATCHES) {
            CDialog::OnMeasureItem(id, item);
            return;
        }
        // Copied before the height is filled in, so the record shows the request as it arrived.
        measured[id].push_back(*item);
        item->itemHeight = id == IDC_COLOURS ? kParentItemHeight : kListItemHeight;
    }
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item)
    {
        // Returning before anything is recorded keeps drawn free of the picker's items, which the
        // second test checks.
        if (id == IDC_SWATCHES) {
            CDialog::OnDrawItem(id, item);
            return;
        }
        drawn[id][item->itemID] = {item->CtlType, item->itemState, item->rcItem, item->itemData};
        CDC dc;
        dc.Attach(item->hDC);
        CBrush fill(static_cast<COLORREF>(item->itemData));
        dc.FillRect(&item->rcItem, &fill);
        // The frame goes on after the fill, or the fill would cover it. It blackens the outermost
        // pixels, where the test looks for the selection.
        if (item->itemState & ODS_SELECTED) {
            CBrush black(RGB(0, 0, 0));
            dc.FrameRect(&item->rcItem, &black);
        }
        // The context belongs to the sender of the message. Still attached, it would be deleted by
        // the destructor of dc.
        dc.Detach();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerItemsDlg, CDialog)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// What the open list of a combo box shows.
QImage RenderOpenList(QComboBox* box) { return box->view()->viewport()->grab().toImage(); }

// boxScope takes the address of boxes, so boxes has to be declared before it and is destroyed
// after it.
class OwnerDrawItemsTest : public ::testing::Test {
protected:
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
    dv::GdiCheckScope gdi;
};

TEST_F(OwnerDrawItemsTest, ParentMeasuresAndPaintsComboAndListItems)
{
    COwnerItemsDlg dlg;
    // The script runs while DoModal has the dialog open, so the checks see live controls, and the
    // click on IDOK at its end closes the dialog. A failed ASSERT leaves the lambda only, not the
    // test.
    scripts.Expect(IDD_OWNER_ITEMS, [&](CDialog& d) {
        auto* colours = static_cast<CComboBox*>(d.GetDlgItem(IDC_COLOURS));
        auto* box = qobject_cast<QComboBox*>(dv::test::Control(d, IDC_COLOURS));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(dv::test::Choose(d, IDC_COLOURS, 2));

        // The closed box: the parent paints the chosen item into the selection field.
        dlg.drawn.clear();
        QImage closed = dv::RenderWindow(&d);
        ASSERT_TRUE(dlg.drawn[IDC_COLOURS].count(2));
        // Refers into the map, so it must not be used after the next clear().
        const Drawn& field = dlg.drawn[IDC_COLOURS][2];
        EXPECT_EQ(field.ctlType, ODT_COMBOBOX);
        EXPECT_NE(field.state & ODS_COMBOBOXEDIT, 0u);
        EXPECT_EQ(field.data, kSwatches[2].colour);
        CPoint centre = field.rect.CenterPoint();
        // The recorded rectangle is relative to the combo box while the picture shows the whole
        // dialog, so the position of the box is added.
        QPoint inField = box->geometry().topLeft() + QPoint(centre.x, centre.y);
        EXPECT_EQ(closed.pixel(inField), Rgb(kSwatches[2].colour)) << "the selection field shows the parent's drawing";

        // The open list: one item of the parent's height per entry, each in its colour, and
        // only the chosen one drawn as selected.
        dlg.drawn.clear();
        colours->ShowDropDown(TRUE);
        ASSERT_TRUE(colours->GetDroppedState());
        QImage open = RenderOpenList(box);
        ASSERT_TRUE(dv::SavePng(open, dv::uitest::OutputPath("owner_drawn_combo_list.png")));
        QAbstractItemView* view = box->view();
        for (int i = 0; i < colours->GetCount(); ++i) {
            SCOPED_TRACE(kSwatches[i].name);
            // visualRect and the picture of the open list both use viewport coordinates, so r
            // needs no mapping here. The list box further down does, as it is read from a picture
            // of the dialog.
            QRect r = view->visualRect(box->model()->index(i, 0));
            EXPECT_EQ(r.height(), kParentItemHeight) << "the item takes the height WM_MEASUREITEM gave";
            EXPECT_EQ(open.pixel(r.center()), Rgb(kSwatches[i].colour));
            ASSERT_TRUE(dlg.drawn[IDC_COLOURS].count(static_cast<UINT>(i)));
            const Drawn& item = dlg.drawn[IDC_COLOURS][static_cast<UINT>(i)];
            EXPECT_EQ(item.rect.Height(), kParentItemHeight);
            EXPECT_EQ(item.state & ODS_COMBOBOXEDIT, 0u);
            EXPECT_EQ((item.state & ODS_SELECTED) != 0, i == 2);
            EXPECT_EQ(item.data, kSwatches[i].colour);
            // The selected item carries the frame its parent draws around it.
            EXPECT_EQ(open.pixel(r.left(), r.center().y()) == qRgb(0, 0, 0), i == 2);
        }
        colours->ShowDropDown(FALSE);
        ASSERT_FALSE(dlg.measured[IDC_COLOURS].empty());
        EXPECT_EQ(dlg.measured[IDC_COLOURS].front().CtlType, ODT_COMBOBOX);
        EXPECT_EQ(dlg.measured[IDC_COLOURS].front().CtlID, static_cast<UINT>(IDC_COLOURS));

        // The list box: the same messages with the list box's type.
        auto* layers = static_cast<CListBox*>(d.GetDlgItem(IDC_LAYERS));
        auto* list = qobject_cast<QListWidget*>(dv::test::Control(d, IDC_LAYERS));
        ASSERT_NE(list, nullptr);
        // Another index than the combo box's 2, so that a selection mixed up between the two
        // controls would show.
        layers->SetCurSel(1);
        dlg.drawn.clear();
        QImage picture = dv::RenderWindow(&d);
        ASSERT_TRUE(dv::SavePng(picture, dv::uitest::OutputPath("owner_drawn_items_dialog.png")));
        for (int i = 0; i < layers->GetCount(); ++i) {
            SCOPED_TRACE(kSwatches[i].name);
            QRect r = list->visualItemRect(list->item(i));
            EXPECT_EQ(r.height(), kListItemHeight);
            QPoint centre = list->viewport()->mapTo(list->window(), r.center());
            EXPECT_EQ(picture.pixel(centre), Rgb(kSwatches[i].colour));
            // For an item that was never painted, operator[] adds an empty record. Its ctlType of
            // 0 then fails the next check, since ODT_LISTBOX is not 0.
            const Drawn& item = dlg.drawn[IDC_LAYERS][static_cast<UINT>(i)];
            EXPECT_EQ(item.ctlType, ODT_LISTBOX);
            EXPECT_EQ((item.state & ODS_SELECTED) != 0, i == 1);
        }
        ASSERT_FALSE(dlg.measured[IDC_LAYERS].empty());
        EXPECT_EQ(dlg.measured[IDC_LAYERS].front().CtlType, ODT_LISTBOX);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_TRUE(gdi.Findings().empty());
}

TEST_F(OwnerDrawItemsTest, ControlClassDrawsItsOwnVariableHeightItems)
{
    COwnerItemsDlg dlg;
    scripts.Expect(IDD_OWNER_ITEMS, [&](CDialog& d) {
        CColourPicker& picker = dlg.m_picker;
        auto* box = qobject_cast<QComboBox*>(dv::test::Control(d, IDC_SWATCHES));
        ASSERT_NE(box, nullptr);
        // Gold, RGB(230, 180, 0), is 230 + 180 * 256 = 46310, and that number comes back although
        // SetItemData was not called for the picker.
        EXPECT_EQ(picker.GetItemData(3), kSwatches[3].colour) << "without strings the item data is what was added";
        dv::RenderWindow(&d);
        // Nothing is selected yet, so this first rendering is the one that draws the field as item
        // -1. The SetCurSel below ends that state.
        ASSERT_TRUE(picker.drawn.count(static_cast<UINT>(-1))) << "the empty selection field is drawn as item -1";
        EXPECT_NE(picker.drawn[static_cast<UINT>(-1)].state & ODS_COMBOBOXEDIT, 0u);
        picker.SetCurSel(0);
        picker.ShowDropDown(TRUE);
        QImage open = RenderOpenList(box);
        ASSERT_TRUE(dv::SavePng(open, dv::uitest::OutputPath("owner_drawn_picker_list.png")));
        for (int i = 0; i < picker.GetCount(); ++i) {
            SCOPED_TRACE(kSwatches[i].name);
            QRect r = box->view()->visualRect(box->model()->index(i, 0));
            EXPECT_EQ(r.height(), SwatchHeight(static_cast<UINT>(i))) << "each item has the height measured for it";
            EXPECT_EQ(open.pixel(r.center()), Rgb(kSwatches[i].colour)) << "the swatch";
            EXPECT_EQ(open.pixel(r.left(), r.center().y()), qRgb(255, 255, 255)) << "the margin around it";
            ASSERT_TRUE(picker.drawn.count(static_cast<UINT>(i)));
            EXPECT_EQ((picker.drawn[static_cast<UINT>(i)].state & ODS_SELECTED) != 0, i == 0);
        }
        picker.ShowDropDown(FALSE);
        // The last item was asked about by its own index, not just item 0 on behalf of all.
        EXPECT_NE(std::find(picker.measured.begin(), picker.measured.end(), 3u), picker.measured.end());
        EXPECT_TRUE(dlg.measured[IDC_SWATCHES].empty()) << "the parent left the picker's items to the picker";
        EXPECT_TRUE(dlg.drawn[IDC_SWATCHES].empty());

        // SetItemHeight changes one item of a variable-height box.
        EXPECT_EQ(picker.SetItemHeight(1, 30), 0);
        // Item 1 was measured as 10 + 4 = 14 pixels. Opening the list again shows that the height
        // of 30 set by hand holds against MeasureItem.
        picker.ShowDropDown(TRUE);
        EXPECT_EQ(box->view()->visualRect(box->model()->index(1, 0)).height(), 30);
        picker.ShowDropDown(FALSE);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_TRUE(gdi.Findings().empty());
}

} // namespace
