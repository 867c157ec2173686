// The equation editor and its formatting object: which characters are coloured, that the user's
// selection survives a recolouring and that an untouched text is not recoloured, the key pad
// inserting at the caret without touching the clipboard, typed equations coming back with CR LF
// and compiling, the editor following the window's size, and a manager without a control.
#include "shell/dialogkit/Editor_Rich.h"
#include "shell/dialogkit/RECManager.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "libs/nimbrel/Nimbrel.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WinDefs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using dv::dialogkittest::EnsureGui;

constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00B400, kBlack = 0;

// Types text into the editor key by key; "\n" presses Return.
void Type(CEditor_Rich& dlg, const std::string& text)
{
    QWidget* w = dv::test::Control(dlg, CEditor_Rich::IDC_EDITOR);
    ASSERT_NE(w, nullptr);
    for (char c : text) {
        const bool enter = c == '\n';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                        enter ? QString("\r") : QString(QChar(c)));
        QApplication::sendEvent(w, &press);
    }
}

// Types text as a keyboard does: each key goes to the widget that has the dialog's focus (the
// dialog itself when no control has it), "\n" is Return.
void Keyboard(CEditor_Rich& dlg, const std::string& text)
{
    QWidget* window = dv::test::Control(dlg, CEditor_Rich::IDC_EDITOR)->window();
    for (char c : text) {
        const bool enter = c == '\n';
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                        enter ? QString("\r") : QString(QChar(c)));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                          enter ? QString("\r") : QString(QChar(c)));
        QApplication::sendEvent(target, &release);
    }
}

CHARFORMAT FormatAt(CRichEditCtrl& rich, long p)
{
    rich.SetSel(p, p + 1);
    CHARFORMAT cf;
    rich.GetSelectionCharFormat(cf);
    return cf;
}

// Runs the editor on text with body inside it; answers what DoModal answered.
template <class Body>
INT_PTR RunEditor(CEditor_Rich& dlg, Body body)
{
    dv::ModalScripts scripts;
    scripts.Expect(CEditor_Rich::IDD, [&](CDialog&) { body(); });
    return dlg.DoModal();
}

TEST(EquationColours, LoneVariablesAndCommentsAreColoured)
{
    // Positions count a line break once: line 2 starts at 18, line 3 at 41, line 4 at 54.
    const CString text = CRECManager::Positions("a=2*s+1 // s here\r\nb=sqrt(s1)+sz+s_1+z2+S\r\nreturn a/b*z\r\ns");
    ASSERT_EQ(text.GetLength(), 55);
    const std::vector<COLORREF> colours = CRECManager::EquationColours(text);
    for (int p = 0; p < 55; ++p) {
        COLORREF expected = kBlack;
        if (p == 4 || p == 54) expected = kRed;
        if (p == 52) expected = kBlue;
        if (p >= 8 && p <= 16) expected = kGreen;
        EXPECT_EQ(colours[static_cast<size_t>(p)], expected) << "position " << p << " '" << text[p] << "'";
    }
    struct Case {
        const char* text;
        std::vector<COLORREF> colours;
    } cases[] = {
        {"x=1//", {kBlack, kBlack, kBlack, kGreen, kGreen}},
        {"s", {kRed}},
        {"z//s//", {kBlue, kGreen, kGreen, kGreen, kGreen, kGreen}},
        {"S sz", {kBlack, kBlack, kBlack, kBlack}},
        {"s\nz", {kRed, kBlack, kBlue}},
    };
    for (const Case& c : cases) EXPECT_EQ(CRECManager::EquationColours(c.text), c.colours) << c.text;
}

TEST(CEditor_Rich, RecolouringFormatsTheTextKeepsTheSelectionAndWaitsForAChange)
{
    EnsureGui();
    CEditor_Rich dlg;
    dlg.m_title = "Equation editor";
    dlg.m_text = "a=2*s+1 // s here\r\nb=sqrt(s1)+sz+s_1+z2+S\r\nreturn a/b*z\r\ns";
    RunEditor(dlg, [&] {
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(caption, CString("Equation editor"));
        EXPECT_FALSE(dlg.m_modified) << "coloured once at the start";
        EXPECT_FALSE(dv::test::IsVisible(dlg, CEditor_Rich::IDC_GUIDE_ORIGIN));
        EXPECT_TRUE(dv::test::IsVisible(dlg, CEditor_Rich::IDC_EDITOR));
        CRichEditCtrl& rich = dlg.m_editor;
        // Characters of each colour and their neighbours; the line breaks (17, 40 and 53, the last
        // one before the red "s") are black.
        for (long p : {0L, 3L, 4L, 5L, 7L, 8L, 11L, 16L, 17L, 18L, 25L, 30L, 31L, 39L, 40L, 41L, 51L, 52L, 53L, 54L}) {
            const CHARFORMAT cf = FormatAt(rich, p);
            COLORREF expected = kBlack;
            if (p == 4 || p == 54) expected = kRed;
            if (p == 52) expected = kBlue;
            if (p >= 8 && p <= 16) expected = kGreen;
            EXPECT_EQ(cf.crTextColor, expected) << p;
            EXPECT_STREQ(cf.szFaceName, "Courier New") << p;
            EXPECT_EQ(cf.yHeight, 200) << p;
        }

        // A picture of the window for a person to look at.
        dv::RenderWindow(&dlg).save(QString::fromStdString(dv::testing::TestOutputFolder() + "/editor_rich.png"));

        // The user's selection survives a recolouring.
        rich.SetSel(20, 24);
        dlg.m_modified = true;
        dlg.SendMessage(WM_TIMER, CEditor_Rich::kRecolourTimer, 0);
        EXPECT_FALSE(dlg.m_modified);
        long start = 0, end = 0;
        rich.GetSel(start, end);
        EXPECT_EQ(start, 20);
        EXPECT_EQ(end, 24);

        // A tick without a change recolours nothing: a colour put by hand stays.
        rich.SetSel(0, 1);
        CHARFORMAT mark;
        mark.dwMask = CFM_COLOR;
        mark.crTextColor = 0x123456;
        rich.SetSelectionCharFormat(mark);
        dlg.SendMessage(WM_TIMER, CEditor_Rich::kRecolourTimer, 0);
        EXPECT_EQ(FormatAt(rich, 0).crTextColor, 0x123456u);
        // Typing is a change: the next tick recolours.
        rich.SetSel(55, 55);
        Type(dlg, " ");
        EXPECT_TRUE(dlg.m_modified);
        dlg.SendMessage(WM_TIMER, CEditor_Rich::kRecolourTimer, 0);
        EXPECT_EQ(FormatAt(rich, 0).crTextColor, kBlack);
        EXPECT_EQ(FormatAt(rich, 54).crTextColor, kRed);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.m_text, CString("a=2*s+1 // s here\r\nb=sqrt(s1)+sz+s_1+z2+S\r\nreturn a/b*z\r\ns"))
        << "Cancel leaves the caller's text";
}

// The editor opens with the focus in the text, after its last character, so that the first keys
// typed land there. The colouring runs on its timer while the user types: Return pressed after it
// makes a new line (it never reaches the default button, OK) and every key typed after it lands
// in the text.
TEST(CEditor_Rich, ReturnAfterARecolouringMakesANewLineAndNoKeyIsLost)
{
    EnsureGui();
    CEditor_Rich dlg;
    dlg.m_title = "Equation editor";
    dlg.m_text = "// model";
    bool openAfterReturn = false;
    const INT_PTR answer = RunEditor(dlg, [&] {
        Keyboard(dlg, "\n");
        for (const char* line : {"wz = 2*PI*1k", "x1 = 3 // s", "return wz*s"}) {
            Keyboard(dlg, line);
            dlg.SendMessage(WM_TIMER, CEditor_Rich::kRecolourTimer, 0);
            Keyboard(dlg, "\n");
        }
        openAfterReturn = dlg.IsWindowVisible() != FALSE;
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_TRUE(openAfterReturn) << "Return closed the editor";
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dlg.m_text, CString("// model\r\nwz = 2*PI*1k\r\nx1 = 3 // s\r\nreturn wz*s\r\n"));
}

TEST(CEditor_Rich, TypedEquationComesBackWithCrLfAndCompiles)
{
    EnsureGui();
    struct Case {
        std::string typed;
        const char* text;
        int compiled;
        double imag;
        const char* message;
    } cases[] = {
        {"K = 2\nreturn K/s", "K = 2\r\nreturn K/s", 1, -1.0 / std::numbers::pi, ""},
        {"x=5^2\nreturn x", "x=5^2\r\nreturn x", 0, 0.0, "ERROR in line: x=5^2\r\nCharacter '^' is not valid.\r\n"},
    };
    for (const Case& c : cases) {
        CEditor_Rich dlg;
        dlg.m_title = "Equation editor";
        EXPECT_EQ(RunEditor(dlg,
                            [&] {
                                Type(dlg, c.typed);
                                dv::test::Click(dlg, IDOK);
                            }),
                  IDOK);
        EXPECT_EQ(dlg.m_text, CString(c.text));
        double real = 99, imag = 99;
        std::complex<double> value;
        CString message;
        int line = -1;
        const int compiled = Compilar(dlg.m_text, 1.0, &real, &imag, &value, &message, &line);
        EXPECT_EQ(compiled, c.compiled) << c.text;
        if (c.compiled == 1) {
            EXPECT_DOUBLE_EQ(real, 0.0);
            EXPECT_NEAR(imag, c.imag, 1e-15);
        } else {
            EXPECT_EQ(message, CString(c.message));
            EXPECT_EQ(line, 1);
        }
    }
}

TEST(CEditor_Rich, KeyPadInsertsAtTheCaretAndLeavesTheClipboard)
{
    EnsureGui();
    dv::MemoryClipboard service;
    dv::ClipboardScope scope(&service);
    service.SetText("the user's");
    QApplication::clipboard()->setText("the desktop's");

    struct Case {
        std::vector<int> keys;
        const char* typedAfter;
        const char* text;
    } cases[] = {
        {{1879, 1615}, "", "sqrt(4)"},
        {{1880}, "2", "pow(2,)"},
        {{1621}, "", "2.718281828459"},
        {{1657, 1713}, "", "(s)"},
        {{1658, 1286, 1630, 1622, 1623, 1628}, "", "return1+0.PI"},
    };
    for (const Case& c : cases) {
        CEditor_Rich dlg;
        RunEditor(dlg, [&] {
            for (int key : c.keys) EXPECT_TRUE(dv::test::Click(dlg, key)) << key;
            Type(dlg, c.typedAfter);
            dv::test::Click(dlg, IDOK);
        });
        EXPECT_EQ(dlg.m_text, CString(c.text));
    }
    // A key over a selection replaces it.
    CEditor_Rich dlg;
    dlg.m_text = "a+b";
    RunEditor(dlg, [&] {
        dlg.m_editor.SetSel(1, 2);
        dv::test::Click(dlg, 1632);
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(dlg.m_text, CString("a*b"));

    CString kept;
    EXPECT_TRUE(service.GetText(kept));
    EXPECT_EQ(kept, CString("the user's"));
    EXPECT_EQ(QApplication::clipboard()->text(), QString("the desktop's"));
}

TEST(CEditor_Rich, EditorFollowsTheProposedWindowRectangle)
{
    EnsureGui();
    CEditor_Rich dlg;
    RunEditor(dlg, [&] {
        CRect window;
        dlg.GetWindowRect(&window);
        for (const RECT& r : {RECT{window.left, window.top, window.right + 120, window.bottom + 80},
                              RECT{window.left, window.top, window.right - 40, window.bottom + 10}}) {
            RECT proposed = r;
            dlg.SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
            CRect editor;
            dlg.m_editor.GetWindowRect(&editor);
            EXPECT_EQ(editor.right, r.right - 18);
            EXPECT_EQ(editor.bottom, r.bottom - 22);
            CRect guide;
            dlg.GetDlgItem(CEditor_Rich::IDC_GUIDE_EDITOR)->GetWindowRect(&guide);
            EXPECT_EQ(editor.left, guide.left);
            EXPECT_EQ(editor.top, guide.top + 11);
        }
        dlg.EndDialog(IDCANCEL);
    });
}

TEST(CRECManager, AppendsFormattedTextCountsPositionsAndNeedsAControl)
{
    EnsureGui();
    CRECManager none;
    bool modified = true;
    none.Recolor(modified);
    EXPECT_TRUE(modified) << "nothing coloured: the flag waits for a control";
    EXPECT_EQ(none.GetTextLength(), 0);
    EXPECT_FALSE(none.IsWordChar(0));
    none.AddText("x");
    none.ClearText();
    none.SetMargins(1, 2, 3, 4);

    CEditor_Rich dlg;
    RunEditor(dlg, [&] {
        CRECManager m;
        m.m_pControl = &dlg.m_editor;
        m.ClearText();
        m.AddText("a\r\n");
        m.m_face = "Times New Roman";
        m.m_height = 300;
        m.m_colour = 0x0000FF;
        m.m_bold = true;
        m.AddText("b_");
        EXPECT_EQ(m.GetTextLength(), 4) << "a, the break, b, _";
        CString text;
        dlg.m_editor.GetWindowText(text);
        EXPECT_EQ(text, CString("a\r\nb_"));
        struct Case {
            int p;
            bool word;
        } words[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}, {-1, false}};
        for (const Case& c : words) EXPECT_EQ(m.IsWordChar(c.p), c.word) << c.p;

        const CHARFORMAT a = FormatAt(dlg.m_editor, 0), b = FormatAt(dlg.m_editor, 2);
        EXPECT_STREQ(a.szFaceName, "Arial");
        EXPECT_EQ(a.yHeight, 200);
        EXPECT_EQ(a.dwEffects & CFE_BOLD, 0u);
        EXPECT_STREQ(b.szFaceName, "Times New Roman");
        EXPECT_EQ(b.yHeight, 300);
        EXPECT_EQ(b.crTextColor, 0x0000FFu);
        EXPECT_EQ(b.dwEffects & CFE_BOLD, CFE_BOLD);

        CRect window;
        dlg.m_editor.GetWindowRect(&window);
        m.SetMargins(10, 5, 3, 4);
        RECT r{};
        dlg.m_editor.GetRect(&r);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 3);
        EXPECT_EQ(r.right, window.Width() - 5);
        EXPECT_EQ(r.bottom, window.Height() - 4);

        m.ClearText();
        EXPECT_EQ(m.GetTextLength(), 0);
        dlg.EndDialog(IDCANCEL);
    });
}

} // namespace
