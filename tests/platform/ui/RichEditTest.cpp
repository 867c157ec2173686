// The rich edit: character formats of the selection, the default and the whole text; positions
// that count a line break once while the window text has "\r\n"; EN_CHANGE only with ENM_CHANGE
// and never for a change of format; a hidden selection that still works; the formatting
// rectangle; the first visible line of both edit kinds.
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstring>
#include <string>

namespace {

using namespace dv::rc;

constexpr UINT IDD_RICH = 921;
enum : int { IDC_RICH = 1301, IDC_PLAIN };

// A rich edit and a plain multiline edit stand in one dialog, so that the last test can ask the
// same of both.
const dv::DialogTemplate kRich = {
    IDD_RICH, "Rich", 0, 0, 200, 160, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
    {
        CONTROL("", IDC_RICH, "RichEdit20A", ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_BORDER, 7, 7, 120, 60),
        EDITTEXT(IDC_PLAIN, 7, 75, 120, 40, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOHSCROLL),
        DEFPUSHBUTTON("OK", IDOK, 140, 140, 50, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kRich)

class CRichDlg : public CDialog {
public:
    CRichDlg() : CDialog(IDD_RICH) {}
    CRichEditCtrl m_rich;
    int changes = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_RICH, m_rich);
    }
    // Counts the EN_CHANGE messages that reach the dialog, which is how the tests see whether the
    // event mask let one through.
    afx_msg void OnRichChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRichDlg, CDialog)
    ON_EN_CHANGE(IDC_RICH, &CRichDlg::OnRichChange)
END_MESSAGE_MAP()

CHARFORMAT Format(DWORD mask, const char* face, LONG twips, COLORREF colour, DWORD effects = 0)
{
    // The mask decides which of the other values count, so callers pass "" or 0 for those they
    // leave out. Heights are in twips, a twentieth of a point: 200 is 10 points. Colours hold blue
    // in the high byte: 0xFF0000 is blue and 0x0000FF red.
    CHARFORMAT cf;
    cf.dwMask = mask;
    std::strncpy(cf.szFaceName, face, LF_FACESIZE - 1);
    cf.yHeight = twips;
    cf.crTextColor = colour;
    cf.dwEffects = effects;
    return cf;
}

// Reads the format of the one character at position by selecting it. The caller's selection is
// lost, so a test has to select again before it formats anything more.
CHARFORMAT At(CRichEditCtrl& rich, long position)
{
    rich.SetSel(position, position + 1);
    CHARFORMAT cf;
    rich.GetSelectionCharFormat(cf);
    return cf;
}

// Runs body on the open dialog, then closes it.
template <class Body>
void WithDialog(Body body)
{
    // The script is set up before DoModal, which does not return until the dialog ends. A failed
    // ASSERT in body leaves only body, so EndDialog still runs and the test cannot hang there.
    dv::ModalScripts scripts;
    CRichDlg dlg;
    scripts.Expect(IDD_RICH, [&](CDialog&) {
        body(dlg);
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Sets one text and reads it by both ways of counting: the window text has two characters for a
// break, the positions have one.
TEST(RichEdit, TextComesBackWithCrLfWhilePositionsCountABreakOnce)
{
    WithDialog([](CRichDlg& d) {
        d.m_rich.SetWindowText("ab\r\ncd");
        CString text;
        d.m_rich.GetWindowText(text);
        EXPECT_EQ(text, CString("ab\r\ncd"));
        // Six here, with "\r\n" as two characters, against the five positions below.
        EXPECT_EQ(d.m_rich.GetWindowTextLength(), 6);
        // An end of -1 selects up to the end of the text.
        d.m_rich.SetSel(0, -1);
        long start = -1, end = -1;
        d.m_rich.GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 5) << "a, b, the break, c, d";
        d.m_rich.SetSel(3, 5);
        EXPECT_EQ(d.m_rich.GetSelText(), CString("cd"));
        // Position 1 is b, 2 the break and 3 c, so three positions give four characters of text.
        d.m_rich.SetSel(1, 4);
        EXPECT_EQ(d.m_rich.GetSelText(), CString("b\r\nc"));
        // Replaces the selected "b\r\nc", so a and d stay around the new text, and its two breaks
        // make three lines.
        d.m_rich.ReplaceSel("X\r\nY\r\nZ");
        d.m_rich.GetWindowText(text);
        EXPECT_EQ(text, CString("aX\r\nY\r\nZd"));
        EXPECT_EQ(d.m_rich.GetLineCount(), 3);
    });
}

// Formats the whole text first, then one character, then the default, and checks after each that
// nothing else changed.
TEST(RichEdit, FormatsApplyToTheSelectionTheWholeTextAndTheDefault)
{
    WithDialog([](CRichDlg& d) {
        d.m_rich.SetWindowText("s+z\r\nq");
        CHARFORMAT all = Format(CFM_FACE | CFM_SIZE | CFM_COLOR, "Courier New", 200, 0);
        ASSERT_TRUE(d.m_rich.SetCharFormat(SCF_ALL, all));
        // In "s+z" and "q" the positions are s 0, + 1, z 2, the break 3 and q 4, so this selects z
        // alone.
        d.m_rich.SetSel(2, 3);
        CHARFORMAT blue = Format(CFM_COLOR | CFM_BOLD, "", 0, 0xFF0000, CFE_BOLD);
        d.m_rich.SetSelectionCharFormat(blue);

        struct Case {
            long position;
            COLORREF colour;
            bool bold;
        } cases[] = {{0, 0x000000, false}, {2, 0xFF0000, true}, {4, 0x000000, false}};
        for (const Case& c : cases) {
            const CHARFORMAT cf = At(d.m_rich, c.position);
            EXPECT_STREQ(cf.szFaceName, "Courier New") << c.position;
            EXPECT_EQ(cf.yHeight, 200) << c.position;
            EXPECT_EQ(cf.crTextColor, c.colour) << c.position;
            EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.bold) << c.position;
            // A colour that was set, even black, is no longer the automatic one, so the flag must
            // be off at each position.
            EXPECT_EQ(cf.dwEffects & CFE_AUTOCOLOR, 0u) << c.position;
        }

        // Only the members the mask names change: an italic switch keeps face, size and colour.
        d.m_rich.SetSel(2, 3);
        // Arial, 400 and green are given on purpose but left out of the mask; any of them showing
        // up on z would mean the mask was ignored.
        CHARFORMAT italic = Format(CFM_ITALIC, "Arial", 400, 0x00FF00, CFE_ITALIC);
        d.m_rich.SetSelectionCharFormat(italic);
        const CHARFORMAT z = At(d.m_rich, 2);
        EXPECT_STREQ(z.szFaceName, "Courier New");
        EXPECT_EQ(z.yHeight, 200);
        EXPECT_EQ(z.crTextColor, 0xFF0000u);
        EXPECT_EQ(z.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_BOLD | CFE_ITALIC);

        // 240 twips are 12 points, unlike the 200 of the text, so the value read back can only
        // come from the default just set.
        CHARFORMAT def = Format(CFM_FACE | CFM_SIZE | CFM_COLOR, "Courier New", 240, 0x000080);
        d.m_rich.SetDefaultCharFormat(def);
        CHARFORMAT back;
        d.m_rich.GetDefaultCharFormat(back);
        EXPECT_STREQ(back.szFaceName, "Courier New");
        EXPECT_EQ(back.yHeight, 240);
        EXPECT_EQ(back.crTextColor, 0x000080u);
        EXPECT_EQ(back.dwEffects & CFE_AUTOCOLOR, 0u);
    });
}

// A break takes a position of its own and so has a format of its own, which must not be borrowed
// from the text before or after it.
TEST(RichEdit, ALineBreakAnswersWithItsOwnFormat)
{
    WithDialog([](CRichDlg& d) {
        // "ab", a break at 2, "cd" at 3..4 and, after a second break at 5, an empty line.
        d.m_rich.SetWindowText("ab\r\ncd\r\n");
        CHARFORMAT black = Format(CFM_COLOR, "", 0, 0x000000);
        d.m_rich.SetCharFormat(SCF_ALL, black);
        // Covers c and d only; the breaks at 2 and 5 lie just outside on either side.
        d.m_rich.SetSel(3, 5);
        CHARFORMAT red = Format(CFM_COLOR, "", 0, 0x0000FF);
        d.m_rich.SetSelectionCharFormat(red);
        EXPECT_EQ(At(d.m_rich, 2).crTextColor, 0x000000u) << "the break before the red line is not red";
        EXPECT_EQ(At(d.m_rich, 3).crTextColor, 0x0000FFu);
        EXPECT_EQ(At(d.m_rich, 5).crTextColor, 0x000000u) << "the break after it";
        // A break given a colour of its own keeps it, whatever follows.
        d.m_rich.SetSel(2, 3);
        CHARFORMAT blue = Format(CFM_COLOR, "", 0, 0xFF0000);
        // Only the break turns blue: b at 1 stays black and c at 3 stays red.
        d.m_rich.SetSelectionCharFormat(blue);
        EXPECT_EQ(At(d.m_rich, 2).crTextColor, 0xFF0000u);
        EXPECT_EQ(At(d.m_rich, 1).crTextColor, 0x000000u);
        EXPECT_EQ(At(d.m_rich, 3).crTextColor, 0x0000FFu);
    });
}

// Tries a new text, formats and a typed key against the event mask, in an order that lets the one
// counter tell them apart.
TEST(RichEdit, ChangeNotificationFollowsTheMaskAndIgnoresFormats)
{
    WithDialog([](CRichDlg& d) {
        d.m_rich.SetWindowText("abc");
        EXPECT_EQ(d.changes, 0) << "no ENM_CHANGE yet";
        // SetEventMask returns the mask it replaces, here ENM_NONE, which shows that nothing was
        // asked for at the start.
        EXPECT_EQ(d.m_rich.SetEventMask(d.m_rich.GetEventMask() | ENM_CHANGE), ENM_NONE);
        EXPECT_EQ(d.m_rich.GetEventMask(), ENM_CHANGE);

        CHARFORMAT red = Format(CFM_COLOR | CFM_SIZE | CFM_FACE, "Arial", 300, 0x0000FF);
        d.m_rich.SetCharFormat(SCF_ALL, red);
        d.m_rich.SetSel(1, 2);
        d.m_rich.SetSelectionCharFormat(red);
        EXPECT_EQ(d.changes, 0) << "formats are no change of the text";

        QWidget* w = dv::test::Control(d, IDC_RICH);
        ASSERT_NE(w, nullptr);
        // Puts the caret behind "abc" with nothing selected, so the typed x is appended and
        // replaces nothing.
        d.m_rich.SetSel(3, 3);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        // The key goes straight to the control's widget, so the test needs no focus and the change
        // counts as the user's typing.
        QApplication::sendEvent(w, &press);
        EXPECT_EQ(d.changes, 1) << "typed";
        CString text;
        d.m_rich.GetWindowText(text);
        EXPECT_EQ(text, CString("abcx"));

        d.m_rich.SetEventMask(ENM_NONE);
        // The same key as before, so only the mask can make the difference in the count.
        QApplication::sendEvent(w, &press);
        EXPECT_EQ(d.changes, 1) << "the mask no longer asks";
    });
}

// Hiding affects the display only: the selection can still be read, moved and formatted while it
// is hidden.
TEST(RichEdit, AHiddenSelectionIsKeptSetAndFormatted)
{
    WithDialog([](CRichDlg& d) {
        d.m_rich.SetWindowText("hello world");
        d.m_rich.SetSel(6, 11);
        d.m_rich.HideSelection(TRUE);
        long start = 0, end = 0;
        d.m_rich.GetSel(start, end);
        EXPECT_EQ(start, 6);
        EXPECT_EQ(end, 11) << "hidden, still there";

        // Moves the hidden selection to "hello", colours it and moves on to "world", so the last
        // range set is the one expected when it is shown.
        d.m_rich.SetSel(0, 5);
        CHARFORMAT green = Format(CFM_COLOR, "", 0, 0x00B400);
        d.m_rich.SetSelectionCharFormat(green);
        d.m_rich.SetSel(6, 11);
        d.m_rich.HideSelection(FALSE);
        d.m_rich.GetSel(start, end);
        EXPECT_EQ(start, 6);
        EXPECT_EQ(end, 11) << "shown again as it was last set";
        EXPECT_EQ(At(d.m_rich, 0).crTextColor, 0x00B400u);
        // Position 5 is the space between the words, outside the coloured range, so it keeps the
        // automatic colour.
        EXPECT_EQ(At(d.m_rich, 5).dwEffects & CFE_AUTOCOLOR, CFE_AUTOCOLOR);
    });
}

TEST(RichEdit, FormattingRectangleAndFirstVisibleLine)
{
    WithDialog([](CRichDlg& d) {
        CRect client;
        d.m_rich.GetClientRect(&client);
        // Right and bottom are coordinates in the client area, not margins, so the insets of 6 and
        // 8 are taken off its width and height.
        const RECT inset{10, 4, client.Width() - 6, client.Height() - 8};
        d.m_rich.SetRect(&inset);
        RECT back{};
        d.m_rich.GetRect(&back);
        EXPECT_EQ(back.left, 10);
        EXPECT_EQ(back.top, 4);
        EXPECT_EQ(back.right, client.Width() - 6);
        EXPECT_EQ(back.bottom, client.Height() - 8);

        // Both kinds scroll by lines and tell the top one.
        CString lines;
        // Forty lines leave enough text below the top for a scroll of 12. The first gets no break
        // in front, so line number and content agree.
        for (int i = 0; i < 40; ++i) lines += (i ? "\r\n" : "") + CString(std::to_string(i).c_str());
        auto* plain = static_cast<CEdit*>(d.GetDlgItem(IDC_PLAIN));
        for (CEdit* edit : {static_cast<CEdit*>(&d.m_rich), plain}) {
            edit->SetWindowText(lines);
            EXPECT_EQ(edit->GetFirstVisibleLine(), 0);
            edit->LineScroll(12);
            EXPECT_EQ(edit->GetFirstVisibleLine(), 12) << edit->GetDlgCtrlID();
        }
    });
}

} // namespace
