#include "shell/dialogkit/ConfigureInputDlg.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

namespace {

using Ids = CConfigureInputDlg;

const char* const kRowsMessage = "Number of rows is not correct.\nPlease, fix the problem and try again.";
const char* const kColumnsMessage = "Number of columns is not correct.\nPlease, fix the problem and try again.";

class ConfigureInputDlg : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
};

TEST_F(ConfigureInputDlg, OpensWithTheCountsAndTheArrangement)
{
    CConfigureInputDlg dlg;
    dlg.m_rowCount = 4;
    dlg.m_columnCount = 1;
    dlg.m_arrangement = 1;
    scripts.Expect(Ids::IDD, [&](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, Ids::IDC_ROWS_TEXT), CString("4"));
        EXPECT_EQ(dv::test::Text(d, Ids::IDC_COLUMNS_TEXT), CString("1"));
        EXPECT_FALSE(dv::test::IsChecked(d, Ids::IDC_BY_ROWS));
        EXPECT_TRUE(dv::test::IsChecked(d, Ids::IDC_BY_COLUMNS));
        // For a person to look at.
        EXPECT_TRUE(dv::SavePng(&d, CString(dv::testing::TestOutputFolder("dialogkit") + "/configure-input.png")));
        // A click on a choice is read at once.
        dv::test::Click(d, Ids::IDC_BY_ROWS);
        EXPECT_EQ(dlg.m_arrangement, 0);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(scripts.Problems().empty());
}

struct CountCase {
    const char* rows;
    const char* columns;
    const char* message; // null: accepted
    int expectedRows, expectedColumns;
};

const CountCase kCounts[] = {
    {"3 words", "2", nullptr, 3, 2},
    {"  5", "1x", nullptr, 5, 1},
    {"0", "2", kRowsMessage, 0, 0},
    {"x", "2", kRowsMessage, 0, 0},
    {"-2", "2", kRowsMessage, 0, 0},
    {"", "2", kRowsMessage, 0, 0},
    {"4", "0", kColumnsMessage, 0, 0},
    {"4", "columns", kColumnsMessage, 0, 0},
};

TEST_F(ConfigureInputDlg, AcceptsOnlyCountsAboveZero)
{
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(std::string(c.rows) + " / " + c.columns);
        boxes.log.clear();
        CConfigureInputDlg dlg;
        dlg.m_rowCount = 7; // what a refused dialog leaves in place
        dlg.m_columnCount = 8;
        scripts.Expect(Ids::IDD, [&](CDialog& d) {
            dv::test::SetText(d, Ids::IDC_ROWS_TEXT, c.rows);
            dv::test::SetText(d, Ids::IDC_COLUMNS_TEXT, c.columns);
            dv::test::Click(d, Ids::IDC_BY_COLUMNS);
            dv::test::Click(d, IDOK);
            if (c.message) {
                EXPECT_FALSE(d.IsEnded()) << "a refused count keeps the dialog open";
                dv::test::Click(d, IDCANCEL);
            }
        });
        const INT_PTR result = dlg.DoModal();
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString(c.message));
            EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_OK));
            EXPECT_EQ(dlg.m_rowCount, 7);
            EXPECT_EQ(dlg.m_columnCount, 8);
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.log.empty());
            EXPECT_EQ(dlg.m_rowCount, c.expectedRows);
            EXPECT_EQ(dlg.m_columnCount, c.expectedColumns);
            EXPECT_EQ(dlg.m_arrangement, 1);
        }
    }
    EXPECT_TRUE(scripts.Problems().empty());
}

} // namespace
