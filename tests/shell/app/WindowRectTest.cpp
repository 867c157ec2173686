// The window rectangle rule on Qt's offscreen platform: the table of windows that save their
// rectangle (WindowRectTable.h), and a design file whose floating windows' rectangles are read
// from it, shown, saved into it and written again without a byte changing.
#include "tests/shell/app/WindowRectTable.h"

#include "document/CtrolDoc.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/TestDriver.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

DV_REGISTER_DIALOG_TEMPLATE(dv::windowrecttest::kPlainTemplate)
DV_REGISTER_DIALOG_TEMPLATE(dv::windowrecttest::kResizableTemplate)

void Settle()
{
    dv::test::ProcessEvents();
    QCoreApplication::processEvents();
}

class WindowRects : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }
};

TEST_F(WindowRects, EachKindOfWindowReadsBackTheRectangleItWasGivenTenTimesOver)
{
    dv::windowrecttest::RunTable(&Settle);
}

TEST_F(WindowRects, ADesignWhoseFloatingWindowsWereShownSavesTheSameBytesWhenReopened)
{
    // The report windows and the solution map keep their rectangles in the design file; each is
    // stood for by a resizable window, placed from the file's rectangle and saving into it as
    // those windows do, then the design is written.
    const std::string folder = dv::testing::TestOutputFolder("window-rects");
    std::string path = dv::testing::WriteBuckDesignFile(folder + "/floating-0.tro");
    std::string written[3];
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        for (RECT* rect : {&doc.m_inputReportRect, &doc.m_outputReportRect, &doc.m_solutionMapRect}) {
            CResizableDlg window(dv::windowrecttest::kResizableDialog);
            window.SetWindowRect(rect->left, rect->top, rect->right, rect->bottom);
            ASSERT_TRUE(window.Create(TRUE));
            Settle();
            *rect = window.GetSavedRect();
            window.DestroyWindow();
        }
        path = folder + "/floating-" + std::to_string(round) + ".tro";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        written[round - 1] = dv::uitest::ReadFileBytes(path);
    }
    // The first round may place a window that had no place yet; from then on nothing moves.
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[2], written[1]);
}

} // namespace
