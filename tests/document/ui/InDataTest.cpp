// The "Input data" window through the program's host: the command that opens and closes it,
// where it opens, its layout, what moving and Exit tell the document, activation; and the
// comments board of the document.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "shell/dialogkit/Board.h"
#include "shell/dialogkit/InData.h"

#include "platform/base/Screen.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/document/ui/Gui.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Checks the report window and the comments board by driving the document and reading back the
// window, the host and the document's stored fields. The fixture puts a screen with a fixed work
// area in force, builds a buck document with its report already made and attaches the program's
// host. Commands go to the document and the host opens or destroys the window; moving and closing
// the window travel the other way, into m_inputReportRect and m_inputReportShown. The check of
// stored places is a plain TEST because it calls a static function and needs no window.
struct InDataHost : ::testing::Test {
    void SetUp() override
    {
        dv::testing::EnsureGui();
        screen.workArea = CRect(0, 0, 1920, 1040);
        doc = dv::testing::MakeBuckDocument();
        doc->MakeInputReport();
        AttachDesignHost(*doc);
    }
    void TearDown() override
    {
        doc.reset();
        dv::test::ProcessEvents();
    }
    CDesignHost& Host() { return dynamic_cast<CDesignHost&>(doc->Host()); }
    void Command(UINT id) { ASSERT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)); }
    CRect PlaceOf(CWnd* w)
    {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    }

    // Declared before the scope that points at it: members are destroyed in reverse order, so the
    // screen outlives the scope.
    dv::HeadlessScreen screen;
    dv::ScreenScope scope{&screen};
    std::unique_ptr<CCtrolDoc> doc;
};

// The bounds are exclusive on all four sides: left 0, top 0, right 1920 and bottom 1040 each fail
// alone, while 10, 105, 360, 1038 passes with two pixels to spare at the bottom.
TEST(InData, StoredPlaceIsUsedOnlyStrictlyInsideTheWorkAreaAndUpright)
{
    const RECT work{0, 0, 1920, 1040};
    struct Case {
        RECT place;
        bool used;
    } cases[] = {
        {{10, 105, 360, 1038}, true},   {{0, 105, 360, 1038}, false},  {{10, 0, 360, 1038}, false},
        {{10, 105, 1920, 1038}, false}, {{10, 105, 360, 1040}, false},
        // A damaged file's inverted rectangle lies "inside" by its numbers but is no place.
        {{360, 105, 10, 1038}, false},  {{10, 1038, 360, 105}, false}, {{10, 105, 360, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInData::IsUsablePlace(c.place, work), c.used)
            << c.place.left << "," << c.place.top << "," << c.place.right << "," << c.place.bottom;
}

TEST_F(InDataHost, CommandOpensAFilledWindowAtTheStoredPlaceAndClosesIt)
{
    // Strictly inside the 1920 by 1040 work area, so the window must take this place unchanged.
    doc->m_inputReportRect = RECT{10, 105, 360, 1038};
    Command(doc_cmd::kCmdViewInputData);
    CInData* w = Host().GetInputReportWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(doc->m_inputReportShown, 1);
    EXPECT_EQ(w->GetParent(), nullptr);
    EXPECT_EQ(PlaceOf(w), CRect(10, 105, 360, 1038));
    CString caption;
    w->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Input data"));
    EXPECT_EQ(dv::test::Text(*w, CInData::IDC_REPORT), doc->GetInputReport());
    EXPECT_FALSE(doc->GetInputReport().IsEmpty());
    EXPECT_TRUE(w->m_text.GetStyle() & ES_READONLY);
    // The picture is for a person to look at; nothing is checked on it.
    dv::RenderWindow(w).save(QString::fromStdString(dv::testing::TestOutputFolder() + "/indata.png"));

    Command(doc_cmd::kCmdViewInputData);
    EXPECT_EQ(Host().GetInputReportWindow(), nullptr);
    EXPECT_EQ(doc->m_inputReportShown, 0);
}

TEST_F(InDataHost, APlaceTouchingTheEdgeKeepsTheTemplatesPlace)
{
    // Only the left side is at fault here: 0 touches the work area's edge, which is enough for the
    // whole stored place to be dropped, its size included.
    doc->m_inputReportRect = RECT{0, 105, 360, 1038};
    Command(doc_cmd::kCmdViewInputData);
    CInData* w = Host().GetInputReportWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(PlaceOf(w), CRect(0, 105, 360, 1038));
    CRect client;
    w->GetClientRect(&client);
    // The template's width is in dialog units, whose size in pixels depends on the dialog's font,
    // so the expected width is converted and not written as a number.
    EXPECT_EQ(client.Width(), dv::DialogUnitsToPixels(RECT{0, 0, 240, 198}).Width());
}

TEST_F(InDataHost, LayoutFollowsTheSizeAndTheDocumentKeepsThePlace)
{
    Command(doc_cmd::kCmdViewInputData);
    CInData* w = Host().GetInputReportWindow();
    ASSERT_NE(w, nullptr);
    // The second place is smaller than the first in both directions, 320 by 400 after 500 by 750,
    // so the controls must also follow a shrinking window.
    for (const CRect& place : {CRect(200, 150, 700, 900), CRect(300, 100, 620, 500)}) {
        w->MoveWindow(&place);
        dv::test::ProcessEvents();
        EXPECT_EQ(CRect(doc->m_inputReportRect), place);
        CRect client, text, button;
        w->GetClientRect(&client);
        w->GetDlgItem(CInData::IDC_REPORT)->GetWindowRect(&text);
        w->GetDlgItem(IDCANCEL)->GetWindowRect(&button);
        // GetWindowRect answers in screen coordinates, while the expected places below are
        // measured in the window's client area.
        w->ScreenToClient(&text);
        w->ScreenToClient(&button);
        // The text takes the full width and leaves a strip of 34 pixels at the bottom, where the
        // button keeps 7 pixels from the right and 6 from the lower edge.
        EXPECT_EQ(text, CRect(0, 0, client.Width(), client.Height() - 34));
        EXPECT_EQ(button.right, client.Width() - 7);
        EXPECT_EQ(button.bottom, client.Height() - 6);
    }
    // Laying out for a proposed rectangle works from the difference to the present one.
    CRect now = PlaceOf(w), client;
    // The client size is read before the call. The proposed rectangle is 40 wider and 30 taller,
    // so the button's right edge must land at the old width + 40 - 7, which is 33 pixels beyond
    // the old client area.
    w->GetClientRect(&client);
    w->ResizeControls(RECT{now.left, now.top, now.right + 40, now.bottom + 30});
    CRect button;
    w->GetDlgItem(IDCANCEL)->GetWindowRect(&button);
    w->ScreenToClient(&button);
    EXPECT_EQ(button.right, client.Width() + 40 - 7);
    EXPECT_EQ(button.bottom, client.Height() + 30 - 6);
}

// The widest line of a text in the text box's own font, in pixels.
int WidestLineInBox(CInData& w, const CString& text)
{
    // A device context starts with a default font and not the control's, so the box's font has to
    // be selected before measuring.
    CClientDC dc(&w.m_text);
    CFont* old = dc.SelectObject(w.m_text.GetFont());
    int widest = 0;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        // The reports end their lines in CR LF and getline removes only the LF; a CR left behind
        // could be measured as part of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(CString(line.c_str())).cx));
    }
    // The old font goes back in before the device context is destroyed, so the box's font isn't
    // left selected in it.
    dc.SelectObject(old);
    return widest;
}

// The reports are laid out in columns with the value last: at the window's default width (the
// 350 pixels a document gives a new window) every line shows whole. The text box keeps the
// report's font, Courier New of cell height 14 (7 pixels a character), while the longest line fits,
// and takes a smaller height of it when a line would not (the dual active bridge's plant name is
// 60 characters, 420 pixels at 7).
TEST_F(InDataHost, EveryLineOfAReportShowsWholeAtTheDefaultWidth)
{
    doc->m_inputReportRect = RECT{10, 105, 360, 1038};
    Command(doc_cmd::kCmdViewInputData);
    CInData* w = Host().GetInputReportWindow();
    ASSERT_NE(w, nullptr);
    w->ShowWindow(SW_SHOW);
    // Eight blanks and 52 characters make up the plant line's 60. The PhF line has 55, which is
    // 385 pixels at 7 each, so it too is wider than the 350 pixel window.
    const CString wide = "RESULTS\r\n\r\n        Phase Shifted Dual Active Bridge (VMC RL - V1 to V2)\r\n"
                         "        PhF ( Hz ) = out of frequency range under study\r\n";
    const struct {
        const char* name;
        CString text;
        bool smaller;
    } cases[] = {{"the buck's input report", doc->GetInputReport(), false}, {"60-character lines", wide, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->SetText(c.text);
        dv::test::ProcessEvents();
        CRect room;
        // The formatting rectangle is the part of the edit box that text is laid out in, so it is
        // the width the lines have to fit, not that of the control.
        w->m_text.GetRect(&room);
        EXPECT_GT(room.Width(), 300);
        EXPECT_LE(WidestLineInBox(*w, c.text), room.Width());
        EXPECT_EQ(w->FontHeight() < CInData::kFontHeight, c.smaller) << "font height " << w->FontHeight();
        EXPECT_GE(w->FontHeight(), CInData::kSmallestFontHeight);
        LOGFONT lf{};
        w->m_text.GetFont()->GetLogFont(&lf);
        EXPECT_STREQ(lf.lfFaceName, "Courier New");
        // In a LOGFONT a positive height means the cell height and a negative one the character
        // height, so the sign matters here as well as the number.
        EXPECT_EQ(lf.lfHeight, w->FontHeight());
    }
    dv::RenderWindow(w).save(QString::fromStdString(dv::testing::TestOutputFolder() + "/indata-wide.png"));
    // A wider window takes the report's own size again.
    CRect place;
    w->GetWindowRect(&place);
    // The box still holds the wide text of the last case. Its longest line needs 420 pixels at the
    // full font height, which a 600 pixel window has room for.
    place.right = place.left + 600;
    w->MoveWindow(&place);
    dv::test::ProcessEvents();
    EXPECT_EQ(w->FontHeight(), CInData::kFontHeight);
}

TEST_F(InDataHost, ExitForgetsTheWindowAndRecalculationRefreshesIt)
{
    Command(doc_cmd::kCmdViewInputData);
    CInData* w = Host().GetInputReportWindow();
    ASSERT_NE(w, nullptr);
    // Text set from outside plays the part of an outdated report, so the comparison after the
    // update can't pass on what the window showed when it opened.
    dv::test::SetText(*w, CInData::IDC_REPORT, "stale");
    doc->UpdateAllWindows();
    EXPECT_EQ(dv::test::Text(*w, CInData::IDC_REPORT), doc->GetInputReport());

    // The button closes the window without the document's command, yet the shown flag must drop to
    // 0; otherwise the next command would take the window for open.
    dv::test::Click(*w, IDCANCEL);
    dv::test::ProcessEvents();
    EXPECT_EQ(Host().GetInputReportWindow(), nullptr);
    EXPECT_EQ(doc->m_inputReportShown, 0);
    // The next command opens it again.
    Command(doc_cmd::kCmdViewInputData);
    EXPECT_NE(Host().GetInputReportWindow(), nullptr);
}

TEST_F(InDataHost, ADesignReadWithTheWindowOpenShowsItFilled)
{
    // The flag decides whether a read opens the window: with 0 nothing appears even after a read,
    // and with 1 a read does open it.
    doc->m_inputReportShown = 0;
    Host().AfterFileTransfer(true);
    EXPECT_EQ(Host().GetInputReportWindow(), nullptr);
    doc->m_inputReportShown = 1;
    Host().AfterFileTransfer(false);
    EXPECT_EQ(Host().GetInputReportWindow(), nullptr) << "writing brings nothing back";
    Host().AfterFileTransfer(true);
    CInData* w = Host().GetInputReportWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dv::test::Text(*w, CInData::IDC_REPORT), doc->GetInputReport());
    // A second read while the window is open must keep the same window and not put another beside
    // it.
    Host().AfterFileTransfer(true);
    EXPECT_EQ(Host().GetInputReportWindow(), w) << "one window";
}

TEST_F(InDataHost, ActivationHidesAndShowsWithoutDestroying)
{
    Command(doc_cmd::kCmdViewInputData);
    CInData* w = Host().GetInputReportWindow();
    ASSERT_NE(w, nullptr);
    // Hiding is not closing: the host keeps the same window, only its visible style goes, and the
    // shown flag still reads 1 at the end.
    doc->ShowInDataWnd(FALSE);
    EXPECT_EQ(Host().GetInputReportWindow(), w);
    EXPECT_FALSE(w->GetStyle() & WS_VISIBLE);
    doc->ShowInDataWnd(TRUE);
    EXPECT_TRUE(w->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(doc->m_inputReportShown, 1);
    // Closing the document takes the window with it.
    doc->OnCloseDocument();
    dv::test::ProcessEvents();
    EXPECT_EQ(Host().GetInputReportWindow(), nullptr);
}

TEST_F(InDataHost, CommentsBoardEditsTheDocumentsComments)
{
    // Both cases type the same text and differ only in the button: Cancel must drop "second" and
    // leave the document unmodified, OK must store it and mark the document.
    struct Case {
        int button;
        const char* comments;
        bool modified;
    } cases[] = {{IDCANCEL, "first", false}, {IDOK, "second", true}};
    for (const Case& c : cases) {
        doc->m_comments = "first";
        // Cleared after the comments are set and before the dialog runs, so the flag read at the
        // end tells of the dialog alone.
        doc->SetModifiedFlag(FALSE);
        dv::ModalScripts scripts;
        // The script has to be in place before the command, because the dialog is modal and the
        // command comes back only once the script's click has ended it.
        scripts.Expect(CBoard::IDD, [&](CDialog& d) {
            CString caption;
            d.GetWindowText(caption);
            EXPECT_EQ(caption, CString("Document comments"));
            EXPECT_EQ(dv::test::Text(d, CBoard::IDC_TEXT), CString("first"));
            dv::test::SetText(d, CBoard::IDC_TEXT, "second");
            dv::test::Click(d, c.button);
        });
        Command(doc_cmd::kCmdComments);
        EXPECT_EQ(doc->m_comments, CString(c.comments));
        EXPECT_EQ(doc->IsModified() != FALSE, c.modified);
    }
}

} // namespace
