/*
 * Runs a dialog holding one of nearly each common control through MFC-style calls and checks the
 * Qt widgets underneath. Each test queues a script, then calls DoModal; the script runs while the
 * dialog is open, works on both the control objects and the widgets, and clicks OK. That click
 * saves the dialog's members, so checks after DoModal cover the way back from control to variable.
 * Handlers in the dialog append strings to a shared log, which shows which actions notify the
 * parent and in what order. A second, smaller dialog covers bitmaps on statics and buttons.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/Static.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace dv::rc;

constexpr UINT IDD_CONTROLS = 910;
// The values run on from 1101, so the ids of a radio group are consecutive. GetCheckedRadioButton
// takes a first and a last id, so a new entry must not go between IDC_A1 and IDC_A3.
enum : int {
    IDC_LEFT = 1101,
    IDC_RIGHT,
    IDC_MULTI,
    IDC_READONLY,
    IDC_HIDDEN,
    IDC_DISABLED,
    IDC_DROPDOWN,
    IDC_LIST,
    IDC_A1,
    IDC_A2,
    IDC_A3,
    IDC_B1,
    IDC_B2,
    IDC_PROGRESS,
    IDC_SLIDER,
    IDC_TAB,
    IDC_LISTBOX,
    IDC_THREE,
};

// WS_GROUP on A1 and on B1 starts a new radio group at each, which keeps the A and B buttons
// independent. The hidden edit has WS_VISIBLE taken away with Not, since EDITTEXT controls are
// visible by default. The list box is the one control with LBS_SORT, so its indexes follow the
// sort order and not the order of insertion.
const dv::DialogTemplate kControls = {
    IDD_CONTROLS, "Controls", 0, 0, 300, 200, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Sans Serif", 8,
    {
        LTEXT("Left text", IDC_LEFT, 7, 7, 60, 8),
        RTEXT("Right text", IDC_RIGHT, 70, 7, 60, 8),
        EDITTEXT(IDC_MULTI, 7, 20, 120, 30, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL),
        EDITTEXT(IDC_READONLY, 7, 55, 60, 14, ES_READONLY),
        EDITTEXT(IDC_HIDDEN, 70, 55, 30, 14).Not(WS_VISIBLE),
        EDITTEXT(IDC_DISABLED, 105, 55, 30, 14, WS_DISABLED),
        COMBOBOX(IDC_DROPDOWN, 140, 7, 80, 60, CBS_DROPDOWN | WS_VSCROLL),
        COMBOBOX(IDC_LIST, 140, 25, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
        AUTORADIOBUTTON("A1", IDC_A1, 7, 75, 30, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("A2", IDC_A2, 40, 75, 30, 10),
        AUTORADIOBUTTON("A3", IDC_A3, 73, 75, 30, 10),
        AUTORADIOBUTTON("B1", IDC_B1, 7, 90, 30, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("B2", IDC_B2, 40, 90, 30, 10),
        CONTROL("", IDC_PROGRESS, PROGRESS_CLASS, WS_BORDER, 7, 105, 120, 10),
        CONTROL("", IDC_SLIDER, TRACKBAR_CLASS, TBS_AUTOTICKS | WS_TABSTOP, 7, 120, 120, 15),
        CONTROL("", IDC_TAB, WC_TABCONTROL, WS_TABSTOP, 140, 45, 150, 60),
        LISTBOX(IDC_LISTBOX, 140, 110, 80, 40, LBS_SORT | WS_VSCROLL),
        CONTROL("Three", IDC_THREE, WC_BUTTON, BS_AUTO3STATE | WS_TABSTOP, 7, 140, 60, 10),
        DEFPUSHBUTTON("OK", IDOK, 243, 180, 50, 14),
    }};
// Makes the template available by its id, which is all that the dialog's constructor passes on.
DV_REGISTER_DIALOG_TEMPLATE(kControls)

class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(IDD_CONTROLS) {}
    // Radio members hold the zero-based position in the group: 2 checks A3.
    int m_groupA = 2;
    // -1 means that no button of the group is checked.
    int m_groupB = -1;
    int m_listIndex = 1;
    // Matches none of the strings added to the drop-down, so it has to end up as free text in the
    // edit part.
    CString m_dropdown = "custom value";
    int m_slider = 30;
    CString m_multi = "line one\r\nline two";
    // Log of the notifications received, oldest first. Tests read it while the dialog runs and
    // clear it between steps.
    std::vector<std::string> notes;
    CSliderCtrl m_sliderCtrl;
    CTabCtrl m_tab;
    CToolTipCtrl m_tips;

protected:
    // Runs in both directions: members to controls when the dialog starts, controls to members on
    // OK. DDX_Radio is given the first button of a group, the one with WS_GROUP, and finds the
    // rest from there.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_SLIDER, m_sliderCtrl);
        DDX_Control(dx, IDC_TAB, m_tab);
        DDX_Radio(dx, IDC_A1, m_groupA);
        DDX_Radio(dx, IDC_B1, m_groupB);
        DDX_CBIndex(dx, IDC_LIST, m_listIndex);
        DDX_CBString(dx, IDC_DROPDOWN, m_dropdown);
        DDX_Slider(dx, IDC_SLIDER, m_slider);
        DDX_Text(dx, IDC_MULTI, m_multi);
    }
    // The order matters. CDialog::OnInitDialog loads the members into the controls, so the combo
    // strings and the slider range must exist by then: index 1 can't be selected in an empty list,
    // and position 30 needs the range 0 to 100.
    BOOL OnInitDialog() override
    {
        auto* drop = static_cast<CComboBox*>(GetDlgItem(IDC_DROPDOWN));
        drop->AddString("one");
        drop->AddString("two");
        auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LIST));
        for (const char* s : {"zero", "one", "two"}) list->AddString(s);
        // Attached here, ahead of the DDX_Control calls, because SetRange and InsertItem below
        // already need the control behind the member.
        m_sliderCtrl.SubclassDlgItem(IDC_SLIDER, this);
        m_sliderCtrl.SetRange(0, 100);
        m_tab.SubclassDlgItem(IDC_TAB, this);
        m_tab.InsertItem(0, "Design");
        m_tab.InsertItem(1, "Digital");
        m_tab.InsertItem(2, "Sweep");
        CDialog::OnInitDialog();
        m_tips.Create(this);
        m_tips.AddTool(GetDlgItem(IDOK), "Accept the values");
        return TRUE;
    }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        // The scroll message passes the slider as a CScrollBar pointer, so the sender is
        // identified by comparing addresses; the pointer is not used as a scroll bar.
        if (reinterpret_cast<CWnd*>(bar) == &m_sliderCtrl)
            notes.push_back("hscroll " + std::to_string(code) + " " + std::to_string(pos));
    }
    afx_msg void OnTabChanging(NMHDR*, LRESULT* result)
    {
        // At this point the old tab is still the current one. A result of 0 lets the change go
        // ahead; a nonzero one would refuse it.
        notes.push_back("changing from " + std::to_string(m_tab.GetCurSel()));
        *result = 0;
    }
    afx_msg void OnTabChange(NMHDR*, LRESULT*) { notes.push_back("changed to " + std::to_string(m_tab.GetCurSel())); }
    afx_msg void OnListChange() { notes.push_back("list " + std::to_string(static_cast<CListBox*>(GetDlgItem(IDC_LISTBOX))->GetCurSel())); }
    afx_msg void OnEditChange() { notes.push_back("edit change"); }
    DECLARE_MESSAGE_MAP()
};

// IDC_LIST has no entry for edit changes because a CBS_DROPDOWNLIST box has no edit to type into.
BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
    ON_WM_HSCROLL()
    ON_NOTIFY(TCN_SELCHANGING, IDC_TAB, &CControlsDlg::OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CControlsDlg::OnTabChange)
    ON_LBN_SELCHANGE(IDC_LISTBOX, &CControlsDlg::OnListChange)
    ON_CBN_EDITCHANGE(IDC_DROPDOWN, &CControlsDlg::OnEditChange)
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test {
protected:
    // Must be declared before boxScope, which keeps its address: members are built in this order
    // and destroyed in reverse, so the scope ends while boxes still exists.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
};

// Checks text alignment, line access, refusal of typing, selection and fonts. The multi-line text
// goes in with CR LF, shows as a single line feed in Qt, and must come back with CR LF after OK.
TEST_F(ControlsTest, StaticsAndEditVariants)
{
    CControlsDlg dlg;
    scripts.Add([&](CDialog& d) {
        using namespace dv::test;
        auto* left = qobject_cast<QLabel*>(Control(d, IDC_LEFT));
        auto* right = qobject_cast<QLabel*>(Control(d, IDC_RIGHT));
        EXPECT_TRUE(left->alignment() & Qt::AlignLeft);
        EXPECT_TRUE(right->alignment() & Qt::AlignRight);
        // Multi-line text uses CR LF between lines.
        auto* multi = qobject_cast<QPlainTextEdit*>(Control(d, IDC_MULTI));
        ASSERT_NE(multi, nullptr);
        EXPECT_EQ(multi->toPlainText(), "line one\nline two");
        auto* edit = static_cast<CEdit*>(d.GetDlgItem(IDC_MULTI));
        EXPECT_EQ(edit->GetLineCount(), 2);
        char line[32];
        // Line indexes start at 0, so 1 is the second line. GetLine returns the number of
        // characters copied and does not promise a terminating null, hence the string built from
        // line and n.
        int n = edit->GetLine(1, line, sizeof line);
        EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "line two");
        // Read-only, hidden and disabled edits refuse typing.
        EXPECT_FALSE(SetText(d, IDC_READONLY, "x"));
        EXPECT_FALSE(SetText(d, IDC_HIDDEN, "x"));
        EXPECT_FALSE(SetText(d, IDC_DISABLED, "x"));
        EXPECT_FALSE(IsVisible(d, IDC_HIDDEN));
        EXPECT_FALSE(IsEnabled(d, IDC_DISABLED));
        auto* ro = static_cast<CEdit*>(d.GetDlgItem(IDC_READONLY));
        ro->SetReadOnly(FALSE);
        EXPECT_TRUE(SetText(d, IDC_READONLY, "typed"));
        ro->SetMargins(4, 6);
        // The left margin is in the low word and the right one in the high word.
        EXPECT_EQ(ro->GetMargins(), MAKELONG(4, 6));
        // The end of a selection is exclusive: 1 to 3 in "typed" covers "yp", so replacing it with
        // "XY" gives "tXYed".
        ro->SetSel(1, 3);
        int s = 0, e = 0;
        ro->GetSel(s, e);
        EXPECT_EQ(s, 1);
        EXPECT_EQ(e, 3);
        ro->ReplaceSel("XY");
        EXPECT_EQ(Text(d, IDC_READONLY), "tXYed");
        // A font of its own.
        CFont bold;
        LOGFONT lf;
        // A negative height asks for a character height in pixels, which is why the widget's font
        // must report a pixel size of 14.
        lf.lfHeight = -14;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "Courier New");
        bold.CreateFontIndirect(&lf);
        ro->SetFont(&bold);
        QFont f = Control(d, IDC_READONLY)->font();
        // The requested "Courier New" is expected to resolve to this substitute family.
        EXPECT_EQ(f.family(), "Liberation Mono");
        EXPECT_EQ(f.pixelSize(), 14);
        EXPECT_TRUE(f.bold());
        EXPECT_EQ(ro->GetFont(), &bold);
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_multi, "line one\r\nline two");
}

// The formatting rectangle of a multi-line edit with a vertical scroll bar is where the text is
// laid out once the bar shows, and stays so before it does.
TEST_F(ControlsTest, FormattingRectangleOfAMultiLineEdit)
{
    CControlsDlg dlg;
    scripts.Add([&](CDialog& d) {
        auto* edit = static_cast<CEdit*>(d.GetDlgItem(IDC_MULTI));
        auto* multi = qobject_cast<QPlainTextEdit*>(dv::test::Control(d, IDC_MULTI));
        ASSERT_NE(multi, nullptr);
        d.ShowWindow(SW_SHOW);
        // A short text first, so that the rectangle is measured while no scroll bar is needed.
        edit->SetWindowText("short");
        dv::test::ProcessEvents();
        CRect before;
        edit->GetRect(&before);
        CString lines;
        // Forty lines are far more than the control can show, which forces the vertical bar to
        // appear.
        for (int i = 0; i < 40; ++i) lines += "a line of the text\r\n";
        edit->SetWindowText(lines);
        dv::test::ProcessEvents();
        ASSERT_TRUE(multi->verticalScrollBar()->isVisible());
        CRect after, client;
        edit->GetRect(&after);
        edit->GetClientRect(&client);
        // Equal rectangles mean that the bar's width is set aside from the start, so text does not
        // reflow when the bar appears.
        EXPECT_EQ(after, before);
        const int margin = static_cast<int>(multi->document()->documentMargin());
        EXPECT_EQ(after.Width(), multi->viewport()->width() - 2 * margin);
        EXPECT_EQ(after.left, multi->viewport()->geometry().left() + margin);
        // The + 1 turns "less than" into "at most": the text may use up to the client width minus
        // the scroll bar.
        EXPECT_LT(after.Width(), client.Width() - GetSystemMetrics(SM_CXVSCROLL) + 1);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Tab stops every eight characters, as a report written for them expects: the "=" of each of
// these lines lands in the same column, whatever the length of the text before its tabs, also
// after the edit's font changes and when the text ends right at a stop.
TEST_F(ControlsTest, TabStopsOfAMultiLineEditEveryEightCharacters)
{
    CControlsDlg dlg;
    scripts.Add([&](CDialog& d) {
        auto* edit = static_cast<CEdit*>(d.GetDlgItem(IDC_MULTI));
        auto* multi = qobject_cast<QPlainTextEdit*>(dv::test::Control(d, IDC_MULTI));
        // Clicked before the first ASSERT on purpose: a failing ASSERT returns from the lambda at
        // once, and the dialog must still close then.
        dv::test::Click(d, IDOK); // ends the modal run once the script returns
        ASSERT_NE(multi, nullptr);
        CFont mono;
        LOGFONT lf{};
        lf.lfHeight = -13;
        std::strcpy(lf.lfFaceName, "Courier New");
        mono.CreateFontIndirect(&lf);
        edit->SetFont(&mono);
        edit->MoveWindow(0, 0, 560, 120); // room for the longest line unwrapped
        d.ShowWindow(SW_SHOW);
        // The second and fourth lines have eight characters between their first two tabs, so that
        // text ends exactly at column 16 and the next tab must still move on to 24.
        const char* lines[] = {"\tb2 ( s^2 ) \t\t\t  = 0", "\tb1 ( s )\t\t\t  = 1", "\tb0\t\t\t\t  = 2",
                               "\tFsw (Hz)\t= 3", "\tL (H)\t\t= 4"};
        CString text;
        for (const char* line : lines) text += CString(line) + "\r\n";
        edit->SetWindowText(text);
        dv::test::ProcessEvents();
        // The column of each "=": from the text layout, and in characters of the fixed font.
        const double advance = QFontMetricsF(multi->font()).horizontalAdvance(QChar('x'));
        std::vector<int> columns;
        // Reads the five lines of text; the final CR LF leaves one more, empty block after them.
        for (int i = 0; i < 5; ++i) {
            const QTextBlock block = multi->document()->findBlockByNumber(i);
            auto* layout = qobject_cast<QPlainTextDocumentLayout*>(multi->document()->documentLayout());
            ASSERT_NE(layout, nullptr);
            // Qt lays out plain text blocks on demand, so the layout is forced before its lines
            // are read.
            layout->ensureBlockLayout(block);
            ASSERT_EQ(block.layout()->lineCount(), 1);
            const int at = static_cast<int>(block.text().indexOf('='));
            // Subtracting the position of character 0 removes the left offset, and rounding the
            // quotient absorbs fractions of a pixel.
            const qreal x = block.layout()->lineAt(0).cursorToX(at) - block.layout()->lineAt(0).cursorToX(0);
            columns.push_back(static_cast<int>(std::lround(x / advance)));
        }
        // First line: the tab leads to 8, eleven characters to 19, three tabs to 24, 32 and 40,
        // two spaces to 42. Last line: 8, five characters to 13, then tabs to 16 and 24.
        EXPECT_EQ(columns, (std::vector<int>{42, 42, 42, 24, 24}));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Starts from m_groupA = 2 and m_groupB = -1, so A3 is checked and group B is empty. The final
// clicks leave A1 and B2 checked, which are saved as positions 0 and 1.
TEST_F(ControlsTest, RadioGroupsAndThreeStateBoxes)
{
    CControlsDlg dlg;
    scripts.Add([&](CDialog& d) {
        using namespace dv::test;
        EXPECT_TRUE(IsChecked(d, IDC_A3));
        EXPECT_FALSE(IsChecked(d, IDC_B1));
        EXPECT_FALSE(IsChecked(d, IDC_B2));
        Click(d, IDC_B2);
        EXPECT_TRUE(IsChecked(d, IDC_A3)) << "a click in group B leaves group A alone";
        Click(d, IDC_A1);
        EXPECT_FALSE(IsChecked(d, IDC_A3));
        EXPECT_TRUE(IsChecked(d, IDC_B2));
        Click(d, IDC_A1);
        EXPECT_TRUE(IsChecked(d, IDC_A1)) << "clicking the checked radio button keeps it checked";
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_A1, IDC_A3), IDC_A1);
        // An automatic three-state box goes unchecked, checked, indeterminate.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_THREE), static_cast<UINT>(BST_UNCHECKED));
        Click(d, IDC_THREE);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_THREE), static_cast<UINT>(BST_CHECKED));
        Click(d, IDC_THREE);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_THREE), static_cast<UINT>(BST_INDETERMINATE));
        Click(d, IDC_THREE);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_THREE), static_cast<UINT>(BST_UNCHECKED));
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_groupA, 0);
    EXPECT_EQ(dlg.m_groupB, 1);
}

// Covers the CComboBox calls on the fixed list "zero", "one", "two", then the editable box. The
// return values differ in meaning from call to call: an index, a length, a remaining count or
// CB_ERR.
TEST_F(ControlsTest, ComboBoxes)
{
    CControlsDlg dlg;
    scripts.Add([&](CDialog& d) {
        using namespace dv::test;
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(IDC_LIST));
        EXPECT_EQ(list->GetCurSel(), 1);
        EXPECT_EQ(Text(d, IDC_LIST), "one");
        // A value that no item starts with goes into the edit of a drop-down box.
        EXPECT_EQ(Text(d, IDC_DROPDOWN), "custom value");
        // Three items have indexes 0 to 2, so 3 is the first one out of range.
        EXPECT_EQ(list->SetCurSel(3), CB_ERR);
        EXPECT_EQ(list->GetCurSel(), CB_ERR) << "an index past the end clears the selection";
        EXPECT_EQ(Text(d, IDC_LIST), "");
        // A start of -1 searches from the first item.
        EXPECT_EQ(list->FindString(-1, "T"), 2) << "prefix search ignores case";
        EXPECT_EQ(list->FindStringExact(-1, "ONE"), 1);
        // "on" is a prefix of "one" but not the whole item, so the exact search fails.
        EXPECT_EQ(list->FindStringExact(-1, "on"), CB_ERR);
        EXPECT_EQ(list->SelectString(-1, "ze"), 0);
        EXPECT_EQ(list->SetItemData(2, 77), 0);
        EXPECT_EQ(list->GetItemData(2), 77u);
        EXPECT_EQ(list->GetLBTextLen(0), 4);
        char buffer[16];
        EXPECT_EQ(list->GetLBText(2, buffer), 3);
        EXPECT_STREQ(buffer, "two");
        EXPECT_EQ(list->InsertString(0, "first"), 0);
        EXPECT_EQ(list->GetCount(), 4);
        // DeleteString returns how many items remain. Removing "first" again puts "two" back at
        // index 2, which the choice below and m_listIndex rely on.
        EXPECT_EQ(list->DeleteString(0), 3);
        EXPECT_TRUE(Choose(d, IDC_LIST, 2));
        EXPECT_FALSE(Choose(d, IDC_LIST, 7));
        EXPECT_TRUE(SetText(d, IDC_DROPDOWN, "typed"));
        EXPECT_EQ(dlg.notes.back(), "edit change");
        auto* drop = static_cast<CComboBox*>(d.GetDlgItem(IDC_DROPDOWN));
        // Emptying the list also clears the edit text, so "kept" typed afterwards is saved without
        // any item to match.
        drop->ResetContent();
        EXPECT_EQ(drop->GetCount(), 0);
        EXPECT_EQ(Text(d, IDC_DROPDOWN), "");
        SetText(d, IDC_DROPDOWN, "kept");
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_listIndex, 2);
    EXPECT_EQ(dlg.m_dropdown, "kept");
}

// Works through the controls in turn and clears the log between them, so that each check sees just
// the notes of its own step.
TEST_F(ControlsTest, ProgressSliderTabsListAndTooltips)
{
    CControlsDlg dlg;
    scripts.Add([&](CDialog& d) {
        using namespace dv::test;
        auto* progress = static_cast<CProgressCtrl*>(d.GetDlgItem(IDC_PROGRESS));
        progress->SetRange(0, 50);
        // SetPos and StepIt return the position before the change, not the new one.
        EXPECT_EQ(progress->SetPos(20), 0);
        EXPECT_EQ(progress->GetPos(), 20);
        progress->SetStep(25);
        EXPECT_EQ(progress->StepIt(), 20);
        EXPECT_EQ(progress->GetPos(), 45);
        progress->StepIt();
        // 45 + 25 = 70 overshoots the upper limit of 50 by 20, and that rest is counted from the
        // lower limit 0.
        EXPECT_EQ(progress->GetPos(), 20) << "past the end the bar starts again from the lower end";
        EXPECT_EQ(qobject_cast<QProgressBar*>(Control(d, IDC_PROGRESS))->value(), 20);

        // The slider: code moves it silently; the user's moves reach the parent as WM_HSCROLL.
        EXPECT_EQ(dlg.m_sliderCtrl.GetPos(), 30);
        dlg.m_sliderCtrl.SetPos(40);
        EXPECT_TRUE(dlg.notes.empty());
        EXPECT_TRUE(MoveSlider(d, IDC_SLIDER, 75));
        ASSERT_FALSE(dlg.notes.empty());
        EXPECT_EQ(dlg.notes.back(), "hscroll 8 75"); // TB_ENDTRACK comes last
        EXPECT_NE(std::find(dlg.notes.begin(), dlg.notes.end(), "hscroll 4 75"), dlg.notes.end()); // TB_THUMBPOSITION
        dlg.notes.clear();

        // Tabs: TCN_SELCHANGING sees the old tab, TCN_SELCHANGE the new one.
        EXPECT_EQ(dlg.m_tab.GetItemCount(), 3);
        EXPECT_EQ(dlg.m_tab.GetCurSel(), 0);
        EXPECT_TRUE(SelectTab(d, IDC_TAB, 2));
        ASSERT_EQ(dlg.notes.size(), 2u);
        EXPECT_EQ(dlg.notes[0], "changing from 0");
        EXPECT_EQ(dlg.notes[1], "changed to 2");
        // Returns the index of the tab selected before, 2, as the user's choice left it.
        EXPECT_EQ(dlg.m_tab.SetCurSel(1), 2);
        EXPECT_EQ(dlg.notes.size(), 2u) << "SetCurSel does not notify";
        CRect tab;
        EXPECT_TRUE(dlg.m_tab.GetItemRect(0, &tab));
        EXPECT_GT(tab.Width(), 10);
        CRect page(0, 0, 200, 100);
        // FALSE converts a window rectangle into the page area inside it: the top moves down past
        // the tabs and the sides move in.
        dlg.m_tab.AdjustRect(FALSE, &page);
        EXPECT_GT(page.top, 10);
        EXPECT_LT(page.Width(), 200);
        dlg.notes.clear();

        // A sorted list box notifies its parent when the user picks an item.
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_LISTBOX));
        list->AddString("gamma");
        list->AddString("Alpha");
        list->AddString("beta");
        CString text;
        list->GetText(0, text);
        // Sorted order is Alpha, beta, gamma, although "gamma" was added first. This is also why
        // picking "gamma" below logs index 2.
        EXPECT_EQ(text, "Alpha");
        // A selection made by code must stay silent, as with the slider and the tabs.
        list->SetCurSel(1);
        EXPECT_TRUE(dlg.notes.empty());
        EXPECT_TRUE(Choose(d, IDC_LISTBOX, CString("gamma")));
        EXPECT_EQ(dlg.notes.back(), "list 2");

        EXPECT_EQ(Control(d, IDOK)->toolTip(), "Accept the values");
        // Switching the tips off empties the widget's tooltip; switching them on again must leave
        // the tool registered, so that its text can still be updated.
        dlg.m_tips.Activate(FALSE);
        EXPECT_EQ(Control(d, IDOK)->toolTip(), "");
        dlg.m_tips.Activate(TRUE);
        dlg.m_tips.UpdateTipText("Store", d.GetDlgItem(IDOK));
        EXPECT_EQ(Control(d, IDOK)->toolTip(), "Store");
        dv::SavePng(&d, dv::uitest::OutputPath("controls_dialog.png"));
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_slider, 75);
}

// Checks that the default button set through the dialog and the default flag of the Qt button stay
// in step.
TEST_F(ControlsTest, MnemonicsAndDefaultButtons)
{
    CControlsDlg dlg;
    scripts.Add([&](CDialog& d) {
        auto* ok = qobject_cast<QPushButton*>(dv::test::Control(d, IDOK));
        EXPECT_TRUE(ok->isDefault());
        // The low word holds the id of the default button; the high word is a fixed marker beside
        // it.
        EXPECT_EQ(d.GetDefID(), MAKELONG(IDOK, 0x534B));
        // A radio button's id is given to take the default away from OK; setting IDOK again must
        // bring it back.
        dlg.SetDefID(IDC_A1);
        EXPECT_FALSE(ok->isDefault());
        dlg.SetDefID(IDOK);
        EXPECT_TRUE(ok->isDefault());
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Pictures: a static naming a bitmap resource, a button showing only its bitmap.
constexpr UINT IDD_PICTURES = 911;
// The caption "#777" of the bitmap static is not shown as text: it names the bitmap resource with
// the number 777. The button keeps a normal caption even though it draws just its picture.
const dv::DialogTemplate kPictures = {
    IDD_PICTURES, "Pictures", 0, 0, 120, 60, WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {CONTROL("#777", 1201, WC_STATIC, SS_BITMAP, 7, 7, 20, 20),
     CONTROL("&Start calculations", 1202, WC_BUTTON, BS_BITMAP | WS_TABSTOP, 40, 7, 60, 20),
     DEFPUSHBUTTON("OK", IDOK, 63, 40, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kPictures)

TEST(Pictures, BitmapStaticsAndBitmapOnlyButtons)
{
    // 16 by 12 differs from the 20 by 20 dialog units in the template, so a static that kept its
    // template size would fail the size check.
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(qRgb(0, 90, 200));
    CString path = dv::uitest::OutputPath("picture_16x12.png");
    ASSERT_TRUE(dv::SavePng(image, path));
    // Must come before DoModal, since the static looks up resource 777 when the dialog is created.
    dv::RegisterBitmapResource(777, path);
    dv::ModalScripts scripts;
    CDialog dlg(IDD_PICTURES);
    scripts.Add([&](CDialog& d) {
        auto* picture = qobject_cast<QLabel*>(dv::test::Control(d, 1201));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(16, 12)) << "a picture static takes the size of its picture";
        EXPECT_NE(static_cast<CStatic*>(d.GetDlgItem(1201))->GetBitmap(), nullptr);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(777));
        auto* button = static_cast<CButton*>(d.GetDlgItem(1202));
        // SetBitmap returns the bitmap set before, and this button had none yet.
        EXPECT_EQ(button->SetBitmap(bitmap), nullptr);
        auto* qb = qobject_cast<QPushButton*>(dv::test::Control(d, 1202));
        EXPECT_EQ(qb->text(), "") << "BS_BITMAP shows the picture alone";
        EXPECT_EQ(qb->iconSize(), QSize(16, 12));
        // The window text survives on the control although the Qt button's own text is empty.
        EXPECT_EQ(dv::test::Text(d, 1202), "&Start calculations");
        EXPECT_EQ(button->GetBitmap(), static_cast<HBITMAP>(bitmap));
        QImage shown = dv::RenderWindow(&d);
        QRect at = dv::test::Control(d, 1201)->geometry();
        // PNG keeps colours exactly, so the centre of the picture must match the fill colour
        // without tolerance.
        EXPECT_EQ(QColor(shown.pixel(at.center())), QColor(0, 90, 200));
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace
