// The phase translations dialog: its template, the item each stored shift selects, what OK reads
// back, and the whole way from the Bode phase menu command to the shifted curve.
#include "inputdlg/PhaseTranslations.h"

#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "tests/document/GraphFixture.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Script = std::function<void(CDialog&)>;

// Runs the dialog modally and returns the id it was closed with. The script has to be registered
// before DoModal, because DoModal returns only once the script has clicked a button that closes
// the dialog.
int RunDialog(CPhaseTranslations& dialog, const Script& script)
{
    dv::inputdlgtest::EnsureGui();
    dv::ModalScripts scripts;
    scripts.Expect(CPhaseTranslations::IDD, script);
    const int answer = static_cast<int>(dialog.DoModal());
    EXPECT_TRUE(scripts.Problems().empty());
    return answer;
}

TEST(PhaseTranslations, TemplateHasALabelledDropDownListPerFunction)
{
    const dv::DialogTemplate* t = dv::FindDialogTemplate(CPhaseTranslations::IDD);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->caption), "+/- 360\xBA phase translations");
    for (int i = 0; i < CPhaseTranslations::kCount; ++i) {
        const int id = CPhaseTranslations::kComboIds[i];
        const auto combo = std::find_if(t->controls.begin(), t->controls.end(),
                                        [&](const dv::DialogControl& c) { return c.id == id; });
        ASSERT_NE(combo, t->controls.end()) << id;
        EXPECT_EQ(std::string(combo->className), "ComboBox") << id;
        // The two low style bits hold the combo box type: 1 is simple, 2 is an editable drop-down
        // and 3 is a list without free typing. Masking with 3 ignores other styles such as the
        // scroll bar.
        EXPECT_EQ(combo->style & 0x3u, static_cast<DWORD>(CBS_DROPDOWNLIST)) << id;
        // Its label stands just before it, on the same row.
        ASSERT_NE(combo, t->controls.begin());
        // Stepping back one control is valid only because the assertion above has ruled out the
        // first position.
        const dv::DialogControl& label = *(combo - 1);
        EXPECT_EQ(std::string(label.text), CPhaseTranslations::kLabels[i]);
        EXPECT_LT(label.x, combo->x);
        EXPECT_NEAR(label.y, combo->y, 4);
    }
    // Rz, Tz and CLz sit beside R, T and CL.
    auto find = [&](int id) {
        return *std::find_if(t->controls.begin(), t->controls.end(), [&](const dv::DialogControl& c) { return c.id == id; });
    };
    // Equal y values put each pair on one row, with no tolerance here, unlike the label check
    // above.
    EXPECT_EQ(find(1449).y, find(1017).y);
    EXPECT_EQ(find(1450).y, find(1166).y);
    EXPECT_EQ(find(1451).y, find(1803).y);
}

TEST(PhaseTranslations, ShiftsSelectTheirItemsAndOkReadsThemBack)
{
    // Going in: -360, 0, 360, and 180 as an edited file could hold; the user then moves the last
    // function to -360 and clears the selection of G, which reads as 0.
    CPhaseTranslations dialog;
    // The shifts are set before the dialog opens, since opening is what turns them into selected
    // items.
    dialog.m_translation[1] = -360;
    dialog.m_translation[2] = 360;
    dialog.m_translation[3] = 180;
    std::vector<std::string> shown;
    std::vector<int> items;
    const int answer = RunDialog(dialog, [&](CDialog& d) {
        // The first three ids belong to indexes 1, 2 and 3 of m_translation, the fourth to G. The
        // 180 at index 3 matches none of the three items, so "0" is expected there.
        for (int id : {1089, 1017, 1449, 1796}) {
            shown.push_back(std::string(dv::test::Text(d, id)));
            items.push_back(static_cast<CComboBox*>(d.GetDlgItem(id))->GetCount());
        }
        dv::SavePng(&d, CString((dv::testing::TestOutputFolder("inputdlg") + "/phase-translations-318.png").c_str()));
        EXPECT_TRUE(dv::test::Choose(d, 1813, CString("-360")));
        // With -1 the combo box has no current item, so OK has to read a missing selection as 0
        // and not use it as an index.
        static_cast<CComboBox*>(d.GetDlgItem(1796))->SetCurSel(-1);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"-360", "360", "0", "0"}));
    EXPECT_EQ(items, (std::vector<int>{3, 3, 3, 3}));
    // The array starts at zero, so every function not set below must read back as 0.
    double expected[CPhaseTranslations::kCount] = {};
    expected[1] = -360;
    expected[2] = 360;
    expected[18] = -360; // 180 became 0, G with no selection 0
    for (int i = 0; i < CPhaseTranslations::kCount; ++i) EXPECT_EQ(dialog.m_translation[i], expected[i]) << i;
}

TEST(PhaseTranslations, BodePhaseMenuShiftsTheLoopGainOrChangesNothing)
{
    dv::inputdlgtest::EnsureGui();
    struct Case {
        int button;
        double shift;
        bool modified;
    };
    // Both cases choose 360 in the dialog and differ only in the button, so Cancel has to discard
    // a real choice.
    for (const Case& c : {Case{IDOK, 360, true}, Case{IDCANCEL, 0, false}}) {
        SCOPED_TRACE(c.button);
        auto doc = dv::testing::MakeBuckDocument();
        CDocDat& d = doc->m_outerRecord;
        // With every other curve hidden, function 0 of the Bode phase graph is that of T, the one
        // the dialog shifts below.
        d.m_values.showLoop.fill(0);
        d.m_values.showG = d.m_values.showK = 0;
        d.m_values.showLoop[DocDatValues::kShowT] = 1;
        doc->RefreshGraphs();
        // This is a copy, not a reference, so the points from before the command survive whatever
        // it does to the graph.
        const CFunci before = *d.m_graphs[CDocDat::kGraphBodePhase].getPtrFunci(0);
        ASSERT_GT(before.getnNumPoints(), 1);
        // Building and refreshing the document may leave the flag set; clearing it here makes the
        // later check speak for the command alone.
        doc->SetModifiedFlag(FALSE);
        doc->SetHost(std::make_unique<CDesignHost>(*doc));
        dv::ModalScripts scripts;
        scripts.Expect(CPhaseTranslations::IDD, [&](CDialog& dlg) {
            EXPECT_TRUE(dv::test::Choose(dlg, 1166, CString("360"))); // T(s)
            dv::test::Click(dlg, c.button);
        });
        EXPECT_EQ(doc->OnCmdMsg(doc_cmd::kCmdPhaseTranslations, CN_COMMAND, nullptr, nullptr), TRUE);
        EXPECT_TRUE(scripts.Problems().empty());
        EXPECT_EQ(doc->m_phaseTranslation[6], c.shift);
        EXPECT_EQ(doc->IsModified() != FALSE, c.modified);
        const CFunci& after = *d.m_graphs[CDocDat::kGraphBodePhase].getPtrFunci(0);
        // The loop below indexes both curves by the same i, so unequal lengths must end the test
        // first.
        ASSERT_EQ(after.getnNumPoints(), before.getnNumPoints());
        // After OK a point at -120 degrees must stand at 240; after Cancel the shift is 0, so the
        // same line proves the curve unchanged.
        for (int i = 0; i < before.getnNumPoints(); ++i) EXPECT_EQ(after.gety(i), before.gety(i) + c.shift) << i;
    }
}

} // namespace
