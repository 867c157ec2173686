// Design > Complete design in the program: the document's command runs the wizard through the
// program's host. The reference buck typed into the wizard becomes the single-loop design with its
// losses; a cancelled wizard leaves a new document able to start any design.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "powerstage/ModifyDataValues.h"
#include "powerstage/ui/DesignWizard.h"
#include "powerstage/ui/ModifyData.h"
#include "libs/zurorezor/ui/ParallelCaps.h"
#include "shell/app/DesignHost.h"
#include "tests/TestOutput.h"
#include "tests/powerstage/DesignDatabase.h"
#include "tests/shell/app/ShellAppFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using W = CDesignWizard;

// A design document with the program's host, its message boxes and dialogs scripted.
struct Program {
    Program()
    {
        shelltest::EnsureGui();
        doc.SetHost(std::make_unique<CDesignHost>(doc));
    }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CCtrolDoc doc;
    dv::ModalScripts scripts;
};

bool Enabled(CCtrolDoc& doc, UINT id)
{
    CCtrolDoc::CommandState state;
    EXPECT_TRUE(doc.GetCommandState(id, state));
    return state.enabled;
}

TEST(CompleteDesignEndToEnd, TheReferenceBuckTypedIntoTheWizardIsDesigned)
{
    Program p;
    CCtrolDoc& doc = p.doc;
    dv::testing::FillDesignDatabase(doc.m_completeDesign.m_Selector);
    p.scripts.Expect(W::IDD, [](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, W::IDC_SNUBBER), "1.5");
        const std::pair<int, const char*> typed[] = {{W::IDC_PO_MAX, "60"}, {W::IDC_PO_MIN, "40"},
                                                     {W::IDC_VIN_MAX, "60"}, {W::IDC_VIN_MIN, "40"},
                                                     {W::IDC_VO, "24"},      {W::IDC_RIPPLE, "5"}};
        for (const auto& [id, text] : typed) dv::test::SetText(d, id, text);
        EXPECT_EQ(dv::test::Text(d, W::IDC_CONVERTER), "Buck");
        EXPECT_TRUE(dv::test::IsChecked(d, W::IDC_OPTIMIZE));
        EXPECT_TRUE(dv::SavePng(&d, (dv::testing::TestOutputFolder("complete-design") + "/wizard-reference-buck.png").c_str()));
        dv::test::Click(d, IDOK);
    });
    // Modify Data comes up over the design; L is typed as 120u and the design recalculated through
    // "Get best mosfet" (Recalculate itself is a hidden button). The bank of one
    // 22 uF capacitor no longer carries the ripple current: its warning is answered Continue.
    // The design runs again with the typed values and Modify Data comes back over it.
    p.scripts.Expect(CModifyData::IDD, [](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, modify_data::IDC_L), "96u");
        EXPECT_TRUE(dv::SavePng(&d, (dv::testing::TestOutputFolder("complete-design") + "/modify-data-reference-buck.png").c_str()));
        dv::test::SetText(d, modify_data::IDC_L, "120u");
        dv::test::Click(d, modify_data::IDC_BEST_MOSFET);
    });
    p.scripts.Expect(CParallelCaps::IDD, [](CDialog& d) { dv::test::Click(d, IDCANCEL); });
    p.scripts.Expect(CModifyData::IDD, [](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, modify_data::IDC_L), "120u");
        EXPECT_TRUE(dv::test::IsChecked(d, modify_data::IDC_USING));
        EXPECT_TRUE(dv::SavePng(&d, (dv::testing::TestOutputFolder("complete-design") + "/modify-data-120u.png").c_str()));
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdCompleteDesign, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(p.scripts.Remaining(), 0u);
    for (const std::string& problem : p.scripts.Problems()) ADD_FAILURE() << problem;
    EXPECT_TRUE(p.boxes.log.empty());
    EXPECT_EQ(doc.m_completeDesignRepeat, 1) << "u.. stays ticked";
    EXPECT_EQ(doc.m_completeDesign.m_Selector.m_CoreName, "E32/16/9");
    EXPECT_EQ(static_cast<int>(doc.m_completeDesign.m_Selector.m_CoreN), 11);
    EXPECT_NEAR(doc.m_outerRecord.GetPlant()->m_L, 120e-6, 1e-12);
    EXPECT_NEAR(doc.m_completeDesignResults.moreValues[0], 120e-6, 1e-12);

    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignSingleLoop);
    ASSERT_EQ(doc.m_outerRecord.GetPlant()->m_type, 3);
    EXPECT_EQ(doc.m_completeDesignResults.mosfetName, "M100Vb");
    EXPECT_EQ(doc.m_completeDesignResults.diodeName, "D100V10A");
    EXPECT_NEAR(doc.m_outerRecord.m_losses.m_PlantL, 120e-6, 1e-12) << "the losses follow the recalculated plant";
    EXPECT_FALSE(Enabled(doc, doc_cmd::kCmdCompleteDesign));
    EXPECT_TRUE(Enabled(doc, doc_cmd::kCmdModifyCompleteDesign));
}

// An output voltage of 1e308 is refused in the open wizard naming the field and its range, with the
// focus on it and every text kept. Mended to 3 kV (in range, but beyond every part of the
// database), the design fails with the selector's reason and the wizard opens again on what was
// typed, not on its defaults.
TEST(CompleteDesignEndToEnd, RefusedOrImpossibleRequirementsStayInTheWizard)
{
    Program p;
    CCtrolDoc& doc = p.doc;
    dv::testing::FillDesignDatabase(doc.m_completeDesign.m_Selector);
    const std::pair<int, const char*> typed[] = {{W::IDC_PO_MAX, "60"}, {W::IDC_PO_MIN, "40"}, {W::IDC_VIN_MAX, "5k"},
                                                 {W::IDC_VIN_MIN, "4k"}, {W::IDC_VO, "1e308"},  {W::IDC_RIPPLE, "2"}};
    p.scripts.Expect(W::IDD, [&](CDialog& d) {
        for (const auto& [id, text] : typed) dv::test::SetText(d, id, text);
        dv::test::Click(d, IDOK);
        ASSERT_FALSE(d.IsEnded());
        ASSERT_EQ(p.boxes.log.size(), 1u);
        EXPECT_EQ(p.boxes.log[0].text, "Output voltage is out of range.\nFix the problem and try again.\n\n"
                                       "Field: Vo (V)\nRange: above 0 V, up to 10 kV");
        for (const auto& [id, text] : typed) EXPECT_EQ(dv::test::Text(d, id), text) << id;
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(W::IDC_VO));
        dv::test::SetText(d, W::IDC_VO, "3k");
        EXPECT_EQ(dv::test::Text(d, W::IDC_CONVERTER), "Buck");
        dv::test::Click(d, IDOK);
    });
    p.scripts.Expect(W::IDD, [&](CDialog& d) {
        for (const auto& [id, text] : typed) EXPECT_EQ(dv::test::Text(d, id), id == W::IDC_VO ? "3k" : text) << id;
        EXPECT_EQ(dv::test::Text(d, W::IDC_CONVERTER), "Buck");
        EXPECT_TRUE(dv::SavePng(&d, (dv::testing::TestOutputFolder("complete-design") + "/wizard-reopened.png").c_str()));
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdCompleteDesign, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_EQ(p.scripts.Remaining(), 0u);
    for (const std::string& problem : p.scripts.Problems()) ADD_FAILURE() << problem;
    ASSERT_EQ(p.boxes.log.size(), 2u);
    EXPECT_FALSE(p.boxes.log[1].text.IsEmpty()) << "the selector's reason";
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignNone);
    EXPECT_TRUE(Enabled(doc, doc_cmd::kCmdCompleteDesign));
}

TEST(CompleteDesignEndToEnd, ACancelledWizardLeavesEveryNewDesignCommand)
{
    Program p;
    CCtrolDoc& doc = p.doc;
    p.scripts.Expect(W::IDD, [](CDialog& d) { dv::test::Click(d, IDCANCEL); });
    EXPECT_EQ(doc.OnCmdMsg(doc_cmd::kCmdCompleteDesign, CN_COMMAND, nullptr, nullptr), TRUE);
    EXPECT_TRUE(p.scripts.Problems().empty());
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignNone);
    for (UINT id : {doc_cmd::kCmdCompleteDesign, doc_cmd::kCmdSingleLoop, doc_cmd::kCmdPfcBoost})
        EXPECT_TRUE(Enabled(doc, id)) << id;
    EXPECT_FALSE(Enabled(doc, doc_cmd::kCmdModifyCompleteDesign));
}

} // namespace
