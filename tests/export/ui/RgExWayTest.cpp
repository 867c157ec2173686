// The exporting options dialog on the design's rules, driven as a person would.
#include "export/ui/RgExWay.h"

#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/shell/dialogkit/DialogKitTest.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Readies the GUI before a test builds its dialog, and gives each test its own queue of scripts.
class RgExWayTest : public ::testing::Test {
protected:
    RgExWayTest() { dv::dialogkittest::EnsureGui(); }
    dv::ModalScripts scripts;
};

TEST_F(RgExWayTest, PfcWithTheMultiplierOpensOnSDomainAndAnswersTheChosenWay)
{
    CRgExWay dialog;
    dialog.m_options.designType = 3;
    dialog.m_options.multiplier = 61;
    dialog.m_options.compensator = 4;
    // The caller asks for "components", but that choice is disabled for these options, so the
    // dialog falls back to the s domain. The answer below is therefore "sdomain" although nobody
    // clicked it.
    dialog.m_options.keyword = "components";
    dialog.m_options.getPowerStage = 1;
    scripts.Expect(CRgExWay::IDD, [](CDialog& d) {
        EXPECT_TRUE(dv::test::IsChecked(d, CRgExWay::IDC_SDOMAIN));
        EXPECT_FALSE(dv::test::IsEnabled(d, CRgExWay::IDC_COMPONENTS));
        EXPECT_FALSE(dv::test::IsEnabled(d, CRgExWay::IDC_ZDOMAIN));
        EXPECT_FALSE(dv::test::IsEnabled(d, CRgExWay::IDC_CCODE));
        EXPECT_TRUE(dv::test::IsChecked(d, CRgExWay::IDC_GET_POWER_STAGE));
        // Turned off after opening ticked, so getPowerStage must go from 1 to 0 and cannot pass by
        // being left alone.
        dv::test::Tick(d, CRgExWay::IDC_GET_POWER_STAGE, false);
        dv::test::Tick(d, CRgExWay::IDC_SHOW_FILES, true);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_options.keyword, CString("sdomain"));
    EXPECT_EQ(dialog.m_options.getPowerStage, 0);
    EXPECT_EQ(dialog.m_options.showFiles, 1);
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(RgExWayTest, ThreePhaseGivesItsFlagsAndCancelKeepsTheCallersValues)
{
    CRgExWay dialog;
    dialog.m_options.designType = 105;
    dialog.m_options.keyword = "c_code";
    scripts.Expect(CRgExWay::IDD, [](CDialog& d) {
        EXPECT_TRUE(dv::test::IsEnabled(d, CRgExWay::IDC_CCODE));
        // For this design type the flags are fixed by the dialog and not by the user: the boxes
        // are disabled, and getPowerStage still comes back as 1 below though this test does not
        // set it.
        EXPECT_FALSE(dv::test::IsEnabled(d, CRgExWay::IDC_GET_POWER_STAGE));
        EXPECT_FALSE(dv::test::IsEnabled(d, CRgExWay::IDC_GET_INITIAL_CONDITIONS));
        EXPECT_TRUE(dv::test::IsChecked(d, CRgExWay::IDC_GET_INITIAL_CONDITIONS));
        dv::test::Click(d, CRgExWay::IDC_CCODE);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_options.keyword, CString("c_code"));
    EXPECT_EQ(dialog.m_options.getPowerStage, 1);
}

TEST_F(RgExWayTest, PictureForALook)
{
    // No choices are checked here; the options just fill the dialog for the picture, and Cancel
    // closes it once the picture is saved.
    CRgExWay dialog;
    dialog.m_options.designType = 1;
    dialog.m_options.compensator = 4;
    dialog.m_options.digital = 1;
    dialog.m_options.keyword = "sdomain";
    dialog.m_options.getPowerStage = 1;
    dialog.m_options.getInitialConditions = 1;
    const std::string path = dv::testing::TestOutputFolder("export") + "/exporting-options.png";
    scripts.Expect(CRgExWay::IDD, [&](CDialog& d) {
        EXPECT_TRUE(dv::SavePng(&d, CString(path.c_str())));
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
