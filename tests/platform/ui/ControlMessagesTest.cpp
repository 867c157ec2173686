// The control kinds answer their own messages (CB_, LB_, EM_, SBM_, PBM_, TBM_, TCM_ ...) the way
// the public control classes use them, so code that only has a window (SendDlgItemMessage) works
// a control as well as the class does.
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TestDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace dv::rc;

constexpr UINT IDD_MESSAGES = 920;
// The numbers run on from 1201 in this order. The message rows work the first eight controls;
// IDC_VTRACK is left to the keyboard test, which needs its notices.
enum : int { IDC_COMBO = 1201, IDC_LIST, IDC_LINE, IDC_TEXT, IDC_BAR, IDC_PROGRESS, IDC_TRACK, IDC_TABS, IDC_VTRACK };

// The styles here decide many of the expected answers: CBS_SORT and LBS_SORT set where added items
// land, LBS_EXTENDEDSEL allows several selected items, and ES_MULTILINE lets the second edit hold
// three lines. Sizes are in dialog units, which scale with the font: 90 units wide at a base width
// of 6 is 90 * 6 / 4 = 135 pixels, the figure the dropped-width row refers to.
const dv::DialogTemplate kMessages = {
    IDD_MESSAGES, "Messages", 0, 0, 260, 180, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Sans Serif", 8,
    {
        COMBOBOX(IDC_COMBO, 7, 7, 90, 60, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL),
        LISTBOX(IDC_LIST, 7, 25, 90, 40, LBS_SORT | LBS_EXTENDEDSEL | WS_VSCROLL),
        EDITTEXT(IDC_LINE, 7, 70, 90, 14, ES_AUTOHSCROLL),
        EDITTEXT(IDC_TEXT, 7, 90, 90, 40, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL),
        CONTROL("", IDC_BAR, WC_SCROLLBAR, SBS_HORZ, 110, 7, 100, 10),
        CONTROL("", IDC_PROGRESS, PROGRESS_CLASS, WS_BORDER, 110, 25, 100, 10),
        CONTROL("", IDC_TRACK, TRACKBAR_CLASS, WS_TABSTOP, 110, 40, 100, 15),
        CONTROL("", IDC_TABS, WC_TABCONTROL, WS_TABSTOP, 110, 60, 140, 60),
        CONTROL("", IDC_VTRACK, TRACKBAR_CLASS, TBS_VERT | WS_TABSTOP, 230, 7, 15, 100),
        DEFPUSHBUTTON("OK", IDOK, 200, 160, 50, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kMessages)

// Records what reaches the dialog from its controls: code working a control must send nothing.
class CMessagesDlg : public CDialog {
public:
    CMessagesDlg() : CDialog(IDD_MESSAGES) {}
    // One line for each notice, in order of arrival. Most tests require it to stay empty; the
    // trackbar test clears it after its setup and then compares the whole sequence.
    std::vector<std::string> notes;

protected:
    afx_msg void OnHScroll(UINT code, UINT, CScrollBar*) { notes.push_back("hscroll " + std::to_string(code)); }
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar*)
    {
        // The position is logged with the code, so the keyboard test can check that a notice
        // already carries the new thumb position and not the old one.
        notes.push_back("vscroll " + std::to_string(code) + " " + std::to_string(position));
    }
    afx_msg void OnComboChange() { notes.push_back("combo selchange"); }
    afx_msg void OnListChange() { notes.push_back("list selchange"); }
    afx_msg void OnTabChange(NMHDR*, LRESULT*) { notes.push_back("tab selchange"); }
    DECLARE_MESSAGE_MAP()
};

// The scroll entries name no control, so notices from the scroll bar and both trackbars would be
// logged. The combo box, list box and tab control are matched by their numbers.
BEGIN_MESSAGE_MAP(CMessagesDlg, CDialog)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_CBN_SELCHANGE(IDC_COMBO, &CMessagesDlg::OnComboChange)
    ON_LBN_SELCHANGE(IDC_LIST, &CMessagesDlg::OnListChange)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, &CMessagesDlg::OnTabChange)
END_MESSAGE_MAP()

LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }
// WPARAM is unsigned, so the -1 has to be converted. In the search messages it means start from
// the first item, in CB_INSERTSTRING it means append. LB_SETSEL takes its item in lParam, which is
// signed, and needs no such cast.
constexpr WPARAM kMinusOne = static_cast<WPARAM>(-1);

// One message to one control and the answer it must give. The rows run in order on one dialog,
// so each row sees what the rows before it left; the expected answers are worked out by hand
// from the messages' documented meaning.
struct Step {
    int id;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Signed, so error answers such as CB_ERR compare as -1.
    LRESULT expected;
    const char* what;
};

// Builds the rows afresh for each call, grouped by control. The string pointers refer to literals,
// so they stay valid after the return. The edit rows do not set their own starting text: the
// caller must first put "hello world" in IDC_LINE and three lines in IDC_TEXT. Inserting or moving
// a row changes what the later rows of the same control find.
std::vector<Step> Steps()
{
    // The combo box shows how rows build on each other: the sorted adds give Apple, fig, pear, and
    // banana goes to index 3 unsorted. Deleting item 0 leaves three items with fig, and its data
    // 77, at index 0. Pairs come packed in one value, the first in the low 16 bits: margins 4 and
    // 7 are 4 + 7 * 65536 = 458756. A trackbar's new range also replaces a page size set by hand:
    // 6 becomes 20 / 5 = 4.
    return {
        // A sorted drop-down combo box: items sort without regard to case, CB_INSERTSTRING does not sort.
        {IDC_COMBO, CB_ADDSTRING, 0, Str("pear"), 0, "first item"},
        {IDC_COMBO, CB_ADDSTRING, 0, Str("Apple"), 0, "sorts before pear"},
        {IDC_COMBO, CB_ADDSTRING, 0, Str("fig"), 1, "sorts between"},
        {IDC_COMBO, CB_INSERTSTRING, kMinusOne, Str("banana"), 3, "-1 inserts at the end, unsorted"},
        {IDC_COMBO, CB_GETCOUNT, 0, 0, 4, "four items"},
        {IDC_COMBO, CB_FINDSTRING, kMinusOne, Str("F"), 1, "prefix, any case"},
        {IDC_COMBO, CB_FINDSTRINGEXACT, kMinusOne, Str("PEAR"), 2, "whole text, any case"},
        {IDC_COMBO, CB_FINDSTRINGEXACT, kMinusOne, Str("pea"), CB_ERR, "a prefix is no exact match"},
        {IDC_COMBO, CB_SELECTSTRING, kMinusOne, Str("ban"), 3, "selects the match"},
        {IDC_COMBO, CB_GETCURSEL, 0, 0, 3, "the selection"},
        {IDC_COMBO, CB_GETLBTEXTLEN, 0, 0, 5, "length of Apple"},
        {IDC_COMBO, CB_GETLBTEXTLEN, 4, 0, CB_ERR, "no item 4"},
        {IDC_COMBO, CB_SETITEMDATA, 1, 77, CB_OKAY, "data on fig"},
        {IDC_COMBO, CB_GETITEMDATA, 1, 0, 77, "fig's data"},
        {IDC_COMBO, CB_GETITEMDATA, 9, 0, CB_ERR, "no item 9"},
        {IDC_COMBO, CB_DELETESTRING, 0, 0, 3, "answers the items left"},
        {IDC_COMBO, CB_GETITEMDATA, 0, 0, 77, "the data moved with fig"},
        {IDC_COMBO, CB_DELETESTRING, 7, 0, CB_ERR, "no item 7"},
        {IDC_COMBO, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(1, 4)), TRUE, "select 'ana' of banana"},
        {IDC_COMBO, CB_GETEDITSEL, 0, 0, static_cast<LRESULT>(MAKELONG(1, 4)), "the edit selection"},
        {IDC_COMBO, CB_LIMITTEXT, 4, 0, TRUE, "the edit field takes a limit"},
        {IDC_COMBO, CB_GETDROPPEDSTATE, 0, 0, FALSE, "the list is closed"},
        {IDC_COMBO, CB_SETDROPPEDWIDTH, 200, 0, 200, "answers the width"},
        {IDC_COMBO, CB_GETDROPPEDWIDTH, 0, 0, 200, "wider than the 135-pixel box"},
        {IDC_COMBO, CB_RESETCONTENT, 0, 0, CB_OKAY, "empties the box"},
        {IDC_COMBO, CB_GETCOUNT, 0, 0, 0, "nothing left"},

        // A sorted extended-selection list box.
        {IDC_LIST, LB_ADDSTRING, 0, Str("delta"), 0, "first item"},
        {IDC_LIST, LB_ADDSTRING, 0, Str("Bravo"), 0, "sorts first"},
        {IDC_LIST, LB_ADDSTRING, 0, Str("charlie"), 1, "sorts between"},
        {IDC_LIST, LB_GETCOUNT, 0, 0, 3, "three items"},
        {IDC_LIST, LB_SETSEL, TRUE, 0, LB_OKAY, "select Bravo (lParam is the item)"},
        {IDC_LIST, LB_SETSEL, TRUE, 2, LB_OKAY, "select delta"},
        {IDC_LIST, LB_GETSELCOUNT, 0, 0, 2, "two selected"},
        {IDC_LIST, LB_GETSEL, 1, 0, 0, "charlie is not"},
        {IDC_LIST, LB_GETSEL, 2, 0, 1, "delta is"},
        {IDC_LIST, LB_GETSEL, 5, 0, LB_ERR, "no item 5"},
        {IDC_LIST, LB_SETSEL, TRUE, 7, LB_ERR, "no item 7"},
        {IDC_LIST, LB_SETSEL, FALSE, -1, LB_OKAY, "-1: every item"},
        {IDC_LIST, LB_GETSELCOUNT, 0, 0, 0, "none selected"},
        {IDC_LIST, LB_SETITEMDATA, 2, 1234, LB_OKAY, "data on delta"},
        {IDC_LIST, LB_DELETESTRING, 0, 0, 2, "answers the items left"},
        {IDC_LIST, LB_GETITEMDATA, 1, 0, 1234, "the data moved with delta"},
        {IDC_LIST, LB_GETTEXTLEN, 0, 0, 7, "length of charlie"},
        {IDC_LIST, LB_SELECTSTRING, kMinusOne, Str("DEL"), 1, "prefix, any case"},
        {IDC_LIST, LB_GETCURSEL, 0, 0, 1, "the selection"},
        {IDC_LIST, LB_SETTOPINDEX, 1, 0, LB_OKAY, "an item that exists"},
        {IDC_LIST, LB_SETTOPINDEX, 3, 0, LB_ERR, "no item 3"},
        {IDC_LIST, LB_SETITEMHEIGHT, 0, 20, LB_ERR, "a list that draws no items keeps the font's height"},
        {IDC_LIST, LB_RESETCONTENT, 0, 0, LB_OKAY, "empties the list"},
        {IDC_LIST, LB_GETCOUNT, 0, 0, 0, "nothing left"},

        // A single-line edit holding "hello world".
        {IDC_LINE, EM_GETLINECOUNT, 0, 0, 1, "one line"},
        {IDC_LINE, EM_SETSEL, 6, -1, 0, "select from 6 to the end"},
        {IDC_LINE, EM_GETSEL, 0, 0, static_cast<LRESULT>(MAKELONG(6, 11)), "world is selected"},
        {IDC_LINE, EM_REPLACESEL, FALSE, Str("there"), 0, "replaces world"},
        {IDC_LINE, EM_GETSEL, 0, 0, static_cast<LRESULT>(MAKELONG(11, 11)), "the caret after the new text"},
        {IDC_LINE, EM_SETMODIFY, TRUE, 0, 0, "mark modified"},
        {IDC_LINE, EM_GETMODIFY, 0, 0, TRUE, "modified"},
        {IDC_LINE, EM_SETMODIFY, FALSE, 0, 0, "clear the mark"},
        {IDC_LINE, EM_GETMODIFY, 0, 0, FALSE, "not modified"},
        {IDC_LINE, EM_SETLIMITTEXT, 20, 0, 0, "a limit"},
        {IDC_LINE, EM_GETLIMITTEXT, 0, 0, 20, "the limit"},
        {IDC_LINE, EM_LIMITTEXT, 0, 0, 0, "0 lifts the limit"},
        {IDC_LINE, EM_GETLIMITTEXT, 0, 0, 0x7FFFFFFE, "the largest limit"},
        {IDC_LINE, EM_SETMARGINS, EC_LEFTMARGIN, static_cast<LPARAM>(MAKELONG(4, 9)), 0, "left margin only"},
        {IDC_LINE, EM_GETMARGINS, 0, 0, 4, "left 4, right still 0"},
        {IDC_LINE, EM_SETMARGINS, EC_RIGHTMARGIN, static_cast<LPARAM>(MAKELONG(1, 7)), 0, "right margin only"},
        {IDC_LINE, EM_GETMARGINS, 0, 0, 4 + 7 * 65536, "left 4, right 7"},
        {IDC_LINE, WM_SETTEXT, 0, Str("a text longer than the edit is wide, seen from its start"), TRUE, "new text"},
        {IDC_LINE, EM_GETSEL, 0, 0, 0, "the caret before the first character, so the text shows from its start"},
        {IDC_LINE, EM_SETREADONLY, TRUE, 0, TRUE, "read-only"},

        // A multi-line edit holding three lines.
        {IDC_TEXT, EM_GETLINECOUNT, 0, 0, 3, "three lines"},
        {IDC_TEXT, EM_SETSEL, 4, 7, 0, "select 'two'"},
        {IDC_TEXT, EM_GETSEL, 0, 0, static_cast<LRESULT>(MAKELONG(4, 7)), "the selection"},

        // A scroll bar (0 ... 100 when made).
        {IDC_BAR, SBM_SETRANGE, 0, 50, 0, "0 ... 50; the thumb stays at 0"},
        {IDC_BAR, SBM_SETPOS, 20, TRUE, 0, "answers the previous position"},
        {IDC_BAR, SBM_GETPOS, 0, 0, 20, "the position"},
        {IDC_BAR, SBM_SETPOS, 80, TRUE, 20, "past the end"},
        {IDC_BAR, SBM_GETPOS, 0, 0, 50, "kept inside the range"},

        // A progress bar (0 ... 100, step 10 when made).
        {IDC_PROGRESS, PBM_SETRANGE32, 0, 200, static_cast<LRESULT>(MAKELONG(0, 100)), "answers the previous range"},
        {IDC_PROGRESS, PBM_SETPOS, 150, 0, 0, "answers the previous position"},
        {IDC_PROGRESS, PBM_DELTAPOS, 30, 0, 150, "answers the previous position"},
        {IDC_PROGRESS, PBM_GETPOS, 0, 0, 180, "150 + 30"},
        {IDC_PROGRESS, PBM_SETPOS, 500, 0, 180, "past the end"},
        {IDC_PROGRESS, PBM_GETPOS, 0, 0, 200, "kept inside the range"},
        {IDC_PROGRESS, PBM_GETRANGE, TRUE, 0, 0, "the lower end"},
        {IDC_PROGRESS, PBM_GETRANGE, FALSE, 0, 200, "the upper end"},
        {IDC_PROGRESS, PBM_SETSTEP, 30, 0, 10, "answers the previous step"},
        {IDC_PROGRESS, PBM_STEPIT, 0, 0, 200, "answers the previous position"},
        {IDC_PROGRESS, PBM_GETPOS, 0, 0, 30, "200 + 30 wraps round to 0 + 30"},
        {IDC_PROGRESS, PBM_SETRANGE, 0, static_cast<LPARAM>(MAKELONG(10, 20)), static_cast<LRESULT>(MAKELONG(0, 200)), "16-bit ends"},
        {IDC_PROGRESS, PBM_GETPOS, 0, 0, 20, "30 kept inside 10 ... 20"},

        // A trackbar (0 ... 100 when made).
        {IDC_TRACK, TBM_SETRANGEMIN, FALSE, 10, 0, "lower end"},
        {IDC_TRACK, TBM_SETRANGEMAX, TRUE, 60, 0, "upper end"},
        {IDC_TRACK, TBM_GETRANGEMIN, 0, 0, 10, "the lower end"},
        {IDC_TRACK, TBM_GETRANGEMAX, 0, 0, 60, "the upper end"},
        {IDC_TRACK, TBM_GETPAGESIZE, 0, 0, 10, "a fifth of 10 ... 60"},
        {IDC_TRACK, TBM_SETPOS, TRUE, 35, 0, "move the thumb"},
        {IDC_TRACK, TBM_GETPOS, 0, 0, 35, "the thumb"},
        {IDC_TRACK, TBM_SETLINESIZE, 0, 3, 1, "answers the previous line size"},
        {IDC_TRACK, TBM_GETLINESIZE, 0, 0, 3, "the line size"},
        {IDC_TRACK, TBM_SETPAGESIZE, 0, 6, 10, "answers the previous page size"},
        {IDC_TRACK, TBM_SETRANGE, TRUE, static_cast<LPARAM>(MAKELONG(0, 20)), 0, "both ends at once"},
        {IDC_TRACK, TBM_GETPOS, 0, 0, 20, "35 kept inside 0 ... 20"},
        {IDC_TRACK, TBM_GETPAGESIZE, 0, 0, 4, "a fifth of 0 ... 20"},

        // A tab control without tabs.
        {IDC_TABS, TCM_GETITEMCOUNT, 0, 0, 0, "no tabs"},
        {IDC_TABS, TCM_GETCURSEL, 0, 0, -1, "no selection"},
        {IDC_TABS, TCM_SETCURSEL, 0, 0, -1, "no tab 0"},
        {IDC_TABS, TCM_DELETEITEM, 0, 0, FALSE, "no tab 0"},
    };
}

// Sends all rows to one open dialog and then checks that none of them caused a notice. The work
// happens in the script, which runs while DoModal has the dialog open.
TEST(ControlMessages, EachKindAnswersItsMessages)
{
    // Declared before its scope object, so it is destroyed after it and the scope does not outlive
    // what it points to.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ModalScripts scripts;
    CMessagesDlg dlg;
    // The script has to be in place before DoModal, since the test gets no control back until the
    // dialog closes. It sees the dialog as a plain CDialog, so it reaches the notes through the
    // captured dlg.
    scripts.Expect(IDD_MESSAGES, [&](CDialog& d) {
        // Starting text for the edit rows: in "hello world" the second word covers positions 6 to
        // 11, which is what the first EM_GETSEL row expects.
        d.SetDlgItemText(IDC_LINE, "hello world");
        d.SetDlgItemText(IDC_TEXT, "one\r\ntwo\r\nthree");
        // EXPECT and not ASSERT, so the remaining rows still run after a wrong answer. As the rows
        // share state, one failure can bring on others, and the first one reported is the one to
        // look at.
        for (const Step& s : Steps()) {
            EXPECT_EQ(d.SendDlgItemMessage(s.id, s.message, s.wParam, s.lParam), s.expected)
                << "control " << s.id << ", message 0x" << std::hex << s.message << std::dec << ": " << s.what;
        }
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(dlg.notes.empty()) << "code working a control notifies nobody; first: " << dlg.notes.front();
        // Ends the modal loop with IDOK. DoModal would otherwise keep waiting.
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
}

// The messages that fill buffers and records the caller hands over.
TEST(ControlMessages, BuffersAndRecordsAreFilled)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ModalScripts scripts;
    CMessagesDlg dlg;
    scripts.Expect(IDD_MESSAGES, [&](CDialog& d) {
        char text[32];
        // Filled with a visible character, so a missing terminating zero shows up in the string
        // comparison. The answer 4 counts the letters of kiwi without that zero.
        std::memset(text, '#', sizeof text);
        d.SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, Str("kiwi"));
        EXPECT_EQ(d.SendDlgItemMessage(IDC_COMBO, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 4);
        EXPECT_STREQ(text, "kiwi");

        // LB_GETSELITEMS fills at most wParam entries.
        for (const char* s : {"a", "b", "c", "d"}) d.SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, Str(s));
        // Three items are selected but the call offers room for two, so the answer must be 2 and
        // not the selection count.
        for (int i : {0, 2, 3}) d.SendDlgItemMessage(IDC_LIST, LB_SETSEL, TRUE, i);
        // The array is one entry longer than the room announced. The last -7 is no valid item
        // index, so it shows whether the control wrote past that room.
        int items[3] = {-7, -7, -7};
        EXPECT_EQ(d.SendDlgItemMessage(IDC_LIST, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(items)), 2);
        EXPECT_EQ(items[0], 0);
        EXPECT_EQ(items[1], 2);
        EXPECT_EQ(items[2], -7) << "no entry past the room given";

        // EM_GETLINE: the buffer's first WORD gives its room; the line comes without a zero.
        d.SetDlgItemText(IDC_TEXT, "one\r\ntwo\r\nthree");
        // Filled again so the byte after the copied letters is known. The room of 3 goes into the
        // first two bytes and is overwritten by the line: "three" is cut to "thr", and the '#' at
        // index 3 proves that no zero was added.
        std::memset(text, '#', sizeof text);
        WORD room = 3;
        std::memcpy(text, &room, sizeof room);
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TEXT, EM_GETLINE, 2, reinterpret_cast<LPARAM>(text)), 3);
        EXPECT_EQ(std::string(text, 4), "thr#");
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TEXT, EM_GETLINE, 5, reinterpret_cast<LPARAM>(text)), 0) << "no line 5";

        // SBM_GETRANGE and PBM_GETRANGE write both ends where they are told.
        d.SendDlgItemMessage(IDC_BAR, SBM_SETRANGE, 5, 45);
        // Both start outside the range 5 to 45, so an end that is not written cannot pass.
        int low = -1, high = -1;
        d.SendDlgItemMessage(IDC_BAR, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 5);
        EXPECT_EQ(high, 45);
        // The lower end travels in an unsigned WPARAM and must come back as a signed -50. The
        // 32-bit form is needed because PBM_SETRANGE packs each end into 16 bits.
        d.SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE32, static_cast<WPARAM>(-50), 50);
        PBRANGE range;
        // TRUE asks for the lower end as the answer; the record receives both ends whichever is
        // asked for.
        EXPECT_EQ(d.SendDlgItemMessage(IDC_PROGRESS, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), -50);
        EXPECT_EQ(range.iLow, -50);
        EXPECT_EQ(range.iHigh, 50);

        // Tabs keep their TCIF_PARAM value when tabs before them go.
        TCITEM item;
        // The mask says which fields count: here the text and the lParam value. The same record is
        // used for all three inserts, with only text and value changed.
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<LPTSTR>("First");
        item.lParam = 11;
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TABS, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
        item.pszText = const_cast<LPTSTR>("Zeroth");
        item.lParam = 22;
        // Inserting at 0 moves First to index 1, and the insert at 99 lands at 2, giving Zeroth,
        // First, Zeroth. Deleting tab 0 then brings First back to index 0, where its value must
        // still be 11 and not the 22 of the tab that went.
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TABS, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TABS, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item)), 2)
            << "past the end: appended";
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TABS, TCM_DELETEITEM, 0, 0), TRUE);
        TCITEM got;
        got.mask = TCIF_TEXT | TCIF_PARAM;
        got.pszText = text;
        // The room includes the terminating zero, so 4 leaves three letters of "First". The buffer
        // still holds text from the edit check, so the comparison also proves the zero was
        // written.
        got.cchTextMax = 4;
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TABS, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&got)), TRUE);
        EXPECT_STREQ(text, "Fir") << "cut to the room given, with its zero";
        EXPECT_EQ(got.lParam, 11);
        // The answer 0 means a tab was already current before any selection was made here; a
        // control without tabs answers -1 to the same message.
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TABS, TCM_SETCURSEL, 1, 0), 0) << "answers the previous tab";
        EXPECT_EQ(d.SendDlgItemMessage(IDC_TABS, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(dlg.notes.empty()) << "code working a control notifies nobody; first: " << dlg.notes.front();
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
}

// The public classes send those messages, so a subclass's map sees them as it would on Windows.
class CCountingList : public CListBox {
public:
    // Counts the messages that arrive, not the items stored, so the test can check the two
    // separately.
    int adds = 0;

protected:
    // Sees LB_ADDSTRING before the list box does and passes it on with both parameters unchanged.
    afx_msg LRESULT OnAddString(WPARAM wParam, LPARAM lParam)
    {
        ++adds;
        // Hands the message to the control's own handling and returns its answer, the new item's
        // index, which is what AddString gives its caller. Without this call the count would rise
        // but the list would stay empty.
        return DefWindowProc(LB_ADDSTRING, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingList, CListBox)
    ON_MESSAGE(LB_ADDSTRING, &CCountingList::OnAddString)
END_MESSAGE_MAP()

TEST(ControlMessages, ASubclassMapSeesTheMessagesOfThePublicClass)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ModalScripts scripts;
    CMessagesDlg dlg;
    CCountingList list;
    scripts.Expect(IDD_MESSAGES, [&](CDialog& d) {
        // Attaches the object to the list box the dialog has already made, which puts the object's
        // message map in front of the control's own handling.
        ASSERT_TRUE(list.SubclassDlgItem(IDC_LIST, &d));
        EXPECT_EQ(list.AddString("b"), 0);
        // Index 0 again, because the template's list box sorts and "a" goes ahead of "b". This
        // shows the control's real answer coming back through the handler.
        EXPECT_EQ(list.AddString("a"), 0);
        EXPECT_EQ(list.adds, 2);
        EXPECT_EQ(list.GetCount(), 2);
        // Detached while the control still exists, so the dialog closes with its list box no
        // longer tied to the local object.
        list.UnsubclassWindow();
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
}

// An object without a window answers as an empty control does.
TEST(ControlMessages, ObjectsWithoutAWindowAnswerAsEmptyControls)
{
    // None of these objects is created or attached to a control, so each call below has to answer
    // without a window to send a message to.
    CComboBox combo;
    CListBox list;
    CEdit edit;
    CTabCtrl tabs;
    CProgressCtrl progress;
    CSliderCtrl track;
    // The call's name is kept beside its result because all rows are checked in one loop, and the
    // name is what tells a failing row apart.
    struct Row {
        const char* call;
        LRESULT got;
        LRESULT expected;
    };
    // The answers are not all errors: an edit reports one line even when empty, and SetStep
    // answers 10, the default step it would replace. The calls run while the array is being
    // filled, in the order written.
    const Row rows[] = {
        {"CComboBox::GetCount", combo.GetCount(), CB_ERR},
        {"CComboBox::GetCurSel", combo.GetCurSel(), CB_ERR},
        {"CComboBox::SetItemHeight(-1)", combo.SetItemHeight(-1, 20), 0},
        {"CListBox::AddString", list.AddString("x"), LB_ERR},
        {"CEdit::GetLineCount", edit.GetLineCount(), 1},
        {"CEdit::GetLimitText", static_cast<LRESULT>(edit.GetLimitText()), 0x7FFFFFFE},
        {"CTabCtrl::GetCurSel", tabs.GetCurSel(), -1},
        {"CTabCtrl::InsertItem", tabs.InsertItem(0, "x"), -1},
        {"CProgressCtrl::SetStep", progress.SetStep(5), 10},
        {"CSliderCtrl::SetTicFreq", track.SetTicFreq(5), FALSE},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.call;
}

} // namespace

namespace {

// A vertical trackbar has its minimum at the top, and its keys move the thumb the way they point:
// Up and Page Up towards the top (smaller positions), by the line and page sizes, each key one
// TB_LINEUP / TB_LINEDOWN / TB_PAGEUP / TB_PAGEDOWN notice with the new position.
TEST(ControlMessages, AVerticalTrackbarsKeysMoveTheThumbTheWayTheyPoint)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    dv::ModalScripts scripts;
    CMessagesDlg dlg;
    scripts.Expect(IDD_MESSAGES, [&](CDialog& d) {
        // The cast is unchecked and relies on the template making IDC_VTRACK a trackbar.
        auto* track = static_cast<CSliderCtrl*>(d.GetDlgItem(IDC_VTRACK));
        // The thumb starts far from both ends, so no key press is cut short by the range. Line and
        // page sizes differ tenfold, so each new position tells which of them was used.
        track->SetRange(0, 1000);
        track->SetLineSize(10);
        track->SetPageSize(100);
        track->SetPos(500);
        QWidget* w = dv::test::Control(d, IDC_VTRACK);
        // Leaves the script here if there is no widget, before the calls below use the pointer.
        ASSERT_NE(w, nullptr);
        w->setFocus();
        // Sends a press and its release, as a real key stroke does. sendEvent delivers at once, so
        // the position can be read straight after, and it does not take ownership, so the events
        // may live on the stack.
        const auto press = [w](int key) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(w, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(w, &up);
        };
        // Drops whatever the setup above may have logged, so that only notices caused by keys are
        // compared.
        dlg.notes.clear();
        press(Qt::Key_Up);
        EXPECT_EQ(track->GetPos(), 490);
        press(Qt::Key_Up);
        EXPECT_EQ(track->GetPos(), 480);
        press(Qt::Key_Down);
        EXPECT_EQ(track->GetPos(), 490);
        press(Qt::Key_PageUp);
        EXPECT_EQ(track->GetPos(), 390);
        press(Qt::Key_PageDown);
        EXPECT_EQ(track->GetPos(), 490);
        // Each entry is the notice code and the position after the move: 0 is line up, 1 line
        // down, 2 page up and 3 page down. From 500 the five keys give 490, 480, 490, 390 and 490.
        const std::vector<std::string> moves{"vscroll 0 490", "vscroll 0 480", "vscroll 1 490", "vscroll 2 390",
                                             "vscroll 3 490"};
        // Collects the movement notices only. Searching backwards from position 0 can match just
        // at the start of the string, so rfind acts as a prefix test and drops entries such as
        // "vscroll 8 490".
        std::vector<std::string> seen;
        for (const std::string& n : dlg.notes)
            if (n.rfind("vscroll 8", 0) != 0) seen.push_back(n); // TB_ENDTRACK follows each key
        // Comparing whole vectors checks order and number too, so a key that sent two movement
        // notices would fail here even with the right final position.
        EXPECT_EQ(seen, moves);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace
