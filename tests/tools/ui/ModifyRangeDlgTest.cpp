// The "New range" dialog: which ranges it takes, in which order it names what is wrong, and that
// a refusal keeps it open with the texts as typed.
#include "tools/ui/ModifyRangeDlg.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

namespace {

using Ids = CModifyRangeDlg;

// These five texts are compared whole with the logged message, line break included, so a change of
// wording in the dialog must be repeated here.
const char* const kMinFormat = "Minimum value format isn't correct.\nPlease, fix the problem and try again.";
const char* const kMaxFormat = "Maximum value format isn't correct.\nPlease, fix the problem and try again.";
const char* const kOrder = "Maximum value should be greater than the minimum value.\nPlease, fix the problem and try again.";
const char* const kBelow = "The current value is smaller than the minimum introduced.\nPlease, fix the problem and try again.";
const char* const kAbove = "The current value is greater then the maximum introduced.\nPlease, fix the problem and try again.";

TEST(ModifyRangeDlg, TakesWellFormedRangesHoldingTheValue)
{
    dv::dialogkittest::EnsureGui();
    // Some rows break two rules to pin the order of checks: "x" with "y" must name the minimum,
    // and 10k to 1k with 1e9, a value above both ends, must still report the order. In the last
    // row 4.9k is 4900, just under the value 5000.
    struct Case {
        const char* minimum;
        const char* maximum;
        double value;
        const char* message; // null: taken
        // Icon bits expected in the box type; 0 means the refusal shows no icon.
        UINT icon;
    } cases[] = {
        {"1k", "10k", 5000, nullptr, 0},
        {"5k", "5 k", 5000, nullptr, 0}, // one point, the value on it
        {"10k", "1k", 5000, kOrder, 0},
        {"10k", "1k", 1e9, kOrder, 0},
        {"x", "y", 5000, kMinFormat, 0},
        {"1k", "", 5000, kMaxFormat, 0},
        {"6000", "10k", 5000, kBelow, MB_ICONINFORMATION},
        {"1k", "4.9k", 5000, kAbove, MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope{&boxes};
        dv::ModalScripts scripts;
        CModifyRangeDlg dlg;
        // Starting texts that no case types, so the check after the dialog closes can't pass on
        // values left untouched.
        dlg.m_minimumText = "0";
        dlg.m_maximumText = "1";
        dlg.m_currentValue = c.value;
        // Queued before DoModal, which blocks until the dialog ends; the script runs inside that
        // call.
        scripts.Expect(Ids::IDD, [&](CDialog& d) {
            EXPECT_EQ(dv::test::Text(d, Ids::IDC_MINIMUM), CString("0"));
            dv::test::SetText(d, Ids::IDC_MINIMUM, c.minimum);
            dv::test::SetText(d, Ids::IDC_MAXIMUM, c.maximum);
            dv::test::Click(d, IDOK);
            if (c.message) {
                EXPECT_FALSE(d.IsEnded());
                // A refused dialog is still running, so Cancel is what lets DoModal return.
                dv::test::Click(d, IDCANCEL);
            }
        });
        const INT_PTR result = dlg.DoModal();
        EXPECT_TRUE(scripts.Problems().empty());
        if (!c.message) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.log.empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            // Stops here unless exactly one box was logged, since the next lines index it.
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString(c.message));
            EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, c.icon);
        }
        // The texts as typed, for the caller to read (or ignore after Cancel).
        EXPECT_EQ(dlg.m_minimumText, CString(c.minimum));
        // Checked for refused cases too: the typed texts must reach the members even when the
        // dialog ends by Cancel.
        EXPECT_EQ(dlg.m_maximumText, CString(c.maximum));
    }
}

} // namespace
