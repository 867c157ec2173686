// The single-loop design from an empty document through every dialog it opens: the plant, the
// sensor and the compensator dialogs, the large solution map, and OK.
#include "document/CtrolDoc.h"
#include "inputdlg/DataInpu.h"
#include "inputdlg/FrecPhas.h"
#include "inputdlg/Planta.h"
#include "plants/Plant.h"
#include "plants/ui/PlantDlg.h"
#include "shell/app/DesignHost.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using dv::test::Choose;
using dv::test::Click;
using dv::test::SetText;

TEST(SingleLoopEndToEnd, BuckWithDividerAndType3)
{
    dv::inputdlgtest::EnsureGui();
    auto owned = std::make_unique<CCtrolDoc>();
    CCtrolDoc& doc = *owned;
    doc.SetHost(std::make_unique<CDesignHost>(doc));
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        scripts.Expect(CPlantDlg::IDD, [](CDialog& plant) { Click(plant, IDOK); });
        EXPECT_TRUE(Choose(dlg, CDataInpu::IDC_PLANT_COMBO, CString("Buck (voltage mode controlled)")));
        scripts.Expect(CPlanta::IDD, [](CDialog& sensor) { Click(sensor, IDOK); });
        EXPECT_TRUE(Choose(dlg, CDataInpu::IDC_SENSOR_COMBO, CString("Voltage divider")));
        scripts.Expect(CPlanta::IDD, [](CDialog& compensator) { Click(compensator, IDOK); });
        EXPECT_TRUE(Choose(dlg, CDataInpu::IDC_COMPENSATOR_COMBO, CString("Type 3")));
        scripts.Expect(CFrecPhas::IDD, [](CDialog& map) {
            SetText(map, CFrecPhas::IDC_FC, "20k");
            SetText(map, CFrecPhas::IDC_PHM, "60");
            Click(map, CFrecPhas::IDC_UPDATE);
            Click(map, IDOK);
        });
        Click(dlg, CDataInpu::IDC_SET);
        EXPECT_TRUE(dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("inputdlg") + "/single-loop-designed.png").c_str())));
        Click(dlg, IDOK);
    });
    doc.OnSingleLoop();
    EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_EQ(scripts.Remaining(), 0u);
    const CDocDat& r = doc.m_outerRecord;
    ASSERT_NE(r.GetPlant(), nullptr);
    EXPECT_EQ(r.GetPlant()->m_type, 3);
    EXPECT_NEAR(r.m_sensor.m_sensorGain, 0.757576, 1e-9);
    EXPECT_NEAR(r.m_modulator.Evaluate(0, 0).real(), 0.4, 1e-12);
    EXPECT_EQ(r.m_compensator.m_type, 4);
    EXPECT_EQ(r.m_dat.fmin, 1);
    EXPECT_EQ(r.m_dat.fmax, 999e3);
    EXPECT_EQ(r.m_dat.getFc(), 20e3);
    EXPECT_EQ(r.m_dat.getPhM(), 60);
    // The K factor of the Type 3 at 20 kHz and 60 degrees on this loop.
    EXPECT_NEAR(r.m_dat.KLastK, 2.881263964, 1e-9);
    EXPECT_TRUE(boxes.log.empty()) << boxes.log.front().text;
    // The design's floating windows go with the document, before the application ends.
    owned.reset();
    dv::test::ProcessEvents();
}

} // namespace
