// The "Output data" window through the program's host: its template, where it opens, how it
// lays out, and Exit.
#include "document/CtrolDoc.h"
#include "document/ui/OutData.h"
#include "shell/app/DesignHost.h"
#include "platform/ui/Render.h"
#include "tests/TestOutput.h"

#include "platform/base/Screen.h"
#include "platform/ui/TestDriver.h"
#include "tests/document/ui/Gui.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using dv::testing::EnsureGui;

struct OutDataFixture : ::testing::Test {
    void SetUp() override
    {
        EnsureGui();
        screen.workArea = CRect(0, 0, 1920, 1040);
        doc = std::make_unique<CCtrolDoc>();
        AttachDesignHost(*doc);
    }
    void TearDown() override
    {
        doc.reset();
        dv::test::ProcessEvents();
    }
    dv::HeadlessScreen screen;
    dv::ScreenScope scope{&screen};
    std::unique_ptr<CCtrolDoc> doc;
    COutData* OpenWindow() { return dynamic_cast<CDesignHost&>(doc->Host()).GetOutputReportWindow(); }
};

TEST(OutData, StoredPlaceIsUsedOnlyStrictlyInsideTheWorkArea)
{
    const RECT work{0, 0, 1920, 1040};
    struct Case {
        RECT place;
        bool used;
    };
    const Case cases[] = {
        {{360, 105, 710, 1038}, true}, {{0, 105, 710, 1038}, false},  {{360, 0, 710, 1038}, false},
        {{360, 105, 1920, 1038}, false}, {{360, 105, 710, 1040}, false}, {{-5, 105, 710, 1038}, false},
        // The place a new document holds (no bottom yet) would give a window without height.
        {{360, 105, 710, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COutData::IsUsablePlace(c.place, work), c.used) << c.place.left << "," << c.place.top << ","
                                                                  << c.place.right << "," << c.place.bottom;
}

TEST_F(OutDataFixture, OpensAtTheStoredPlaceAndRemembersWhereItWasMoved)
{
    doc->m_outputReportRect = RECT{360, 105, 710, 1038};
    ASSERT_TRUE(doc->Host().OpenOutputReportWindow());
    doc->m_outputReportShown = 1;
    EXPECT_TRUE(doc->Host().HasReportWindows());
    COutData* out = OpenWindow();
    ASSERT_NE(out, nullptr);
    CString caption;
    out->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Output data"));
    CRect place;
    out->GetWindowRect(&place);
    EXPECT_EQ(place, CRect(360, 105, 710, 1038));
    // The layout: the text over the client less the button strip, the button in the corner.
    const auto expectLayout = [](COutData& window) {
        CRect client, text, button;
        window.GetClientRect(&client);
        window.GetDlgItem(COutData::IDC_REPORT)->GetWindowRect(&text);
        window.GetDlgItem(IDCANCEL)->GetWindowRect(&button);
        window.ScreenToClient(&text);
        window.ScreenToClient(&button);
        EXPECT_EQ(text, CRect(0, 0, client.Width(), client.Height() - 34));
        EXPECT_EQ(button.right, client.Width() - 7);
        EXPECT_EQ(button.bottom, client.Height() - 6);
    };
    expectLayout(*out);
    // The text is set by the document's report refresh; it cannot be typed into.
    doc->Host().SetReportTexts("in", "Results\r\n\r\n\tfc (Hz):\t1000\r\n\tPhase margin:\t60");
    EXPECT_TRUE(dv::SavePng(out, CString(dv::testing::TestOutputFolder("document-ui") + "/output-data.png")));
    doc->Host().SetReportTexts("in", "Results");
    EXPECT_EQ(dv::test::Text(*out, COutData::IDC_REPORT), CString("Results"));
    EXPECT_TRUE(out->m_text.GetStyle() & ES_READONLY);

    // Moved, closed with Exit, opened again: at the moved place.
    out->MoveWindow(400, 200, 350, 600);
    dv::test::ProcessEvents();
    EXPECT_EQ(CRect(doc->m_outputReportRect), CRect(400, 200, 750, 800));
    expectLayout(*out); // the resize lays the window out again
    dv::test::Click(*out, IDCANCEL);
    dv::test::ProcessEvents();
    EXPECT_EQ(doc->m_outputReportShown, 0);
    EXPECT_FALSE(doc->Host().HasReportWindows());
    EXPECT_EQ(OpenWindow(), nullptr);
    // The View menu's command opens it again, at the moved place.
    doc->OnCmdMsg(33018, CN_COMMAND, nullptr, nullptr);
    out = OpenWindow();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(doc->m_outputReportShown, 1);
    out->GetWindowRect(&place);
    EXPECT_EQ(place, CRect(400, 200, 750, 800));
    doc->Host().CloseOutputReportWindow();
    EXPECT_EQ(OpenWindow(), nullptr);
}

TEST_F(OutDataFixture, APlaceTouchingTheEdgeKeepsTheTemplatesPlace)
{
    doc->m_outputReportRect = RECT{0, 105, 710, 1038};
    ASSERT_TRUE(doc->Host().OpenOutputReportWindow());
    COutData* out = OpenWindow();
    ASSERT_NE(out, nullptr);
    CRect place;
    out->GetWindowRect(&place);
    EXPECT_NE(place, CRect(0, 105, 710, 1038));
    // The template's size: 240 x 198 dialog units of client area.
    CRect client;
    out->GetClientRect(&client);
    const CRect templateClient = dv::DialogUnitsToPixels(RECT{0, 0, 240, 198});
    EXPECT_EQ(client.Width(), templateClient.Width());
    EXPECT_EQ(client.Height(), templateClient.Height());
    doc->Host().CloseOutputReportWindow();
}

} // namespace
