// The PFC boost design from an empty document through every dialog it opens: the multiplier (its
// Hall sensor taken as a new one starts, without a dialog), the plant, both compensators and sensors, both solution maps, and OK; and a
// Cancel after ">" that gives the document back as it was.
#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "inputdlg/FrecPhas.h"
#include "inputdlg/Pfc.h"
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

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

namespace {

using dv::test::Choose;
using dv::test::Click;

void Confirm(dv::ModalScripts& scripts, int idd)
{
    scripts.Expect(idd, [](CDialog& d) { Click(d, IDOK); });
}

// Builds the whole chain with each dialog's own defaults, picking both design points where the
// maps open.
void BuildChain(CDialog& dlg, CCtrolDoc& doc, dv::ModalScripts& scripts)
{
    Confirm(scripts, CPlanta::IDD); // the multiplier
    EXPECT_TRUE(Choose(dlg, CPfc::IDC_MULTIPLIER_COMBO, doc.GetMultiplierComboName(61)));
    Confirm(scripts, CPlantDlg::IDD);
    EXPECT_TRUE(Choose(dlg, CPfc::IDC_PLANT_COMBO, GetPlantName(52)));
    Confirm(scripts, CPlanta::IDD);
    EXPECT_TRUE(Choose(dlg, CPfc::IDC_INNER_COMPENSATOR_COMBO, doc.GetRegulatorComboName(17)));
    Confirm(scripts, CFrecPhas::IDD);
    Click(dlg, CPfc::IDC_INNER_MAP_BUTTON);
    Confirm(scripts, CPlanta::IDD);
    EXPECT_TRUE(Choose(dlg, CPfc::IDC_OUTER_SENSOR_COMBO, doc.GetSensorComboName(50)));
    Confirm(scripts, CPlanta::IDD);
    EXPECT_TRUE(Choose(dlg, CPfc::IDC_OUTER_COMPENSATOR_COMBO, doc.GetRegulatorComboName(17)));
    Confirm(scripts, CFrecPhas::IDD);
    Click(dlg, CPfc::IDC_OUTER_MAP_BUTTON);
}

TEST(PfcEndToEnd, MultiplierHallSensorBoostAndTwoType2Loops)
{
    dv::inputdlgtest::EnsureGui();
    auto owned = std::make_unique<CCtrolDoc>();
    CCtrolDoc& doc = *owned;
    doc.SetHost(std::make_unique<CDesignHost>(doc));
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    scripts.Expect(CPfc::IDD, [&](CDialog& dlg) {
        BuildChain(dlg, doc, scripts);
        EXPECT_EQ(dv::test::Text(dlg, CPfc::IDC_INNER_FC), CString("15k"));
        EXPECT_EQ(dv::test::Text(dlg, CPfc::IDC_OUTER_FC), CString("10"));
        dlg.RedrawWindow();
        EXPECT_TRUE(dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("inputdlg") + "/pfc-designed.png").c_str())));
        Click(dlg, IDOK);
    });
    doc.OnPfcBoostConverter();
    EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_EQ(scripts.Remaining(), 0u);
    for (const auto& box : boxes.log) ADD_FAILURE() << box.text;
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignPfc);
    const CDocDat& inner = doc.m_innerRecord;
    const CDocDat& outer = doc.m_outerRecord;
    ASSERT_NE(inner.GetPlant(), nullptr);
    ASSERT_NE(outer.GetPlant(), nullptr);
    EXPECT_EQ(inner.GetPlant()->m_type, 52);
    EXPECT_EQ(inner.m_sensor.m_type, 21);
    // The Hall sensor as a new one starts: 0.25 V/A, its pole at 200 kHz.
    EXPECT_DOUBLE_EQ(inner.m_sensor.m_sensorGain, 0.25);
    EXPECT_NEAR(inner.m_sensor.m_sensorTau * 2 * std::numbers::pi * 200e3, 1.0, 1e-12);
    EXPECT_EQ(outer.m_sensor.m_type, 50);
    EXPECT_NEAR(inner.m_dat.getFc(), 15e3, 1e-6);
    EXPECT_NEAR(outer.m_dat.getFc(), 10, 1e-9);
    // Both loops cross over where they were designed: |T| = 1 there.
    for (const CDocDat* r : {&inner, &outer}) {
        const double w = 2 * std::numbers::pi * r->m_dat.getFc();
        const std::complex<double> T = r->GetPlant()->Evaluate(0, w) * r->m_sensor.Evaluate(0, w) *
                                       r->m_modulator.Evaluate(0, w) * r->m_compensator.Evaluate(0, w);
        EXPECT_NEAR(std::abs(T), 1.0, 1e-3) << r->m_dat.getFc();
    }
    owned.reset();
    dv::test::ProcessEvents();
}

TEST(PfcEndToEnd, CancelAfterApplyGivesTheDocumentBack)
{
    dv::inputdlgtest::EnsureGui();
    auto owned = std::make_unique<CCtrolDoc>();
    CCtrolDoc& doc = *owned;
    doc.SetHost(std::make_unique<CDesignHost>(doc));
    const int typeBefore = doc.m_designType;
    ASSERT_TRUE(doc.m_innerRecord.m_compensator.IsEmpty());
    ASSERT_TRUE(doc.m_outerRecord.m_compensator.IsEmpty());
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    bool pushed = false;
    scripts.Expect(CPfc::IDD, [&](CDialog& dlg) {
        BuildChain(dlg, doc, scripts);
        Click(dlg, CPfc::IDC_APPLY);
        // While the dialog is open the document holds the whole design.
        pushed = doc.m_designType == CCtrolDoc::kDesignPfc && !doc.m_outerRecord.m_compensator.IsEmpty() &&
                 !doc.m_innerRecord.m_compensator.IsEmpty() && doc.m_outerRecord.m_dat.getFc() == 10;
        Click(dlg, IDCANCEL);
    });
    doc.OnPfcBoostConverter();
    EXPECT_TRUE(scripts.Problems().empty());
    for (const auto& box : boxes.log) ADD_FAILURE() << box.text;
    EXPECT_TRUE(pushed);
    EXPECT_EQ(doc.m_designType, typeBefore);
    EXPECT_TRUE(doc.m_innerRecord.m_compensator.IsEmpty());
    EXPECT_TRUE(doc.m_outerRecord.m_compensator.IsEmpty());
    EXPECT_TRUE(doc.m_outerRecord.GetPlant() == nullptr || doc.m_outerRecord.GetPlant()->IsEmpty());
    owned.reset();
    dv::test::ProcessEvents();
}

} // namespace
