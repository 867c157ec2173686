// The text board: a long text opens scrolled to its end; mode 1 writes the edited text back only
// on OK; mode 3 has no Cancel and drops what was typed.
#include "shell/dialogkit/Board.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using dv::dialogkittest::EnsureGui;

CString Lines(int n)
{
    CString text;
    for (int i = 0; i < n; ++i) text += (i ? "\r\n" : "") + CString(("line " + std::to_string(i)).c_str());
    return text;
}

TEST(Board, ALongTextOpensWithItsEndInView)
{
    EnsureGui();
    // Past 20 lines the first visible line is the count less 15: 30 gives 15 and 21 gives 6. At 20
    // the text still stays at the top, so 20 and 21 pin both sides of the step.
    struct Case {
        int lines;
        int firstVisible;
    } cases[] = {{30, 15}, {20, 0}, {21, 6}, {1, 0}};
    for (const Case& c : cases) {
        CBoard board;
        board.m_mode = CBoard::kShow;
        board.m_text = Lines(c.lines);
        // No line has this index, so a script that never ran fails the check below, even where 0
        // is expected.
        int first = -1;
        dv::ModalScripts scripts;
        scripts.Expect(CBoard::IDD, [&](CDialog& d) {
            // Read while the dialog is open, because the edit control's window is gone once
            // DoModal returns.
            first = board.m_edit.GetFirstVisibleLine();
            d.EndDialog(IDOK);
        });
        board.DoModal();
        EXPECT_EQ(first, c.firstVisible) << c.lines << " lines";
    }
}

TEST(Board, EditModeWritesBackOnlyOnOk)
{
    EnsureGui();
    struct Case {
        int button;
        INT_PTR answer;
        const char* target;
    } cases[] = {{IDOK, IDOK, "new text"}, {IDCANCEL, IDCANCEL, "old"}};
    for (const Case& c : cases) {
        CString target = "old";
        CBoard board;
        board.m_title = "Document comments";
        board.m_mode = CBoard::kEdit;
        // The board works on the caller's string through this pointer, so the string has to
        // outlive DoModal.
        board.m_pTarget = &target;
        dv::ModalScripts scripts;
        scripts.Expect(CBoard::IDD, [&](CDialog& d) {
            CString caption;
            d.GetWindowText(caption);
            EXPECT_EQ(caption, CString("Document comments"));
            EXPECT_EQ(dv::test::Text(d, IDOK), CString("&Save and exit"));
            EXPECT_TRUE(dv::test::IsVisible(d, IDCANCEL));
            EXPECT_EQ(dv::test::Text(d, CBoard::IDC_TEXT), CString("old")) << "opens on the caller's text";
            // Taken before the typing, so the picture shows "old". Both cases write to the same
            // file and the later one stays.
            dv::RenderWindow(&d).save(QString::fromStdString(dv::testing::TestOutputFolder() + "/board.png"));
            dv::test::SetText(d, CBoard::IDC_TEXT, "new text");
            dv::test::Click(d, c.button);
        });
        EXPECT_EQ(board.DoModal(), c.answer);
        EXPECT_EQ(target, CString(c.target));
    }
}

TEST(Board, ShowModeHasNoCancelAndDropsEdits)
{
    EnsureGui();
    CString untouched = "caller's";
    CBoard board;
    board.m_mode = CBoard::kShow;
    // The target is set although this mode shows m_text, so the test can tell that the caller's
    // string is neither displayed nor changed.
    board.m_pTarget = &untouched;
    board.m_text = "parameters";
    dv::ModalScripts scripts;
    scripts.Expect(CBoard::IDD, [&](CDialog& d) {
        EXPECT_FALSE(dv::test::IsVisible(d, IDCANCEL));
        EXPECT_EQ(dv::test::Text(d, IDOK), CString("OK"));
        EXPECT_EQ(dv::test::Text(d, CBoard::IDC_TEXT), CString("parameters"));
        dv::test::SetText(d, CBoard::IDC_TEXT, "typed");
        // OK is the button that writes back in edit mode, so closing with it shows that the mode,
        // not the button, drops the typed text.
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(board.DoModal(), IDOK);
    EXPECT_EQ(board.m_text, CString("parameters"));
    EXPECT_EQ(untouched, CString("caller's"));
}

} // namespace
