// The data-input dialogs' equation elements go through the equation editor itself: the editor
// opens for the element's kind with the loop's context, and what it confirms comes back.
#include "inputdlg/DLDataInput.h"
#include "inputdlg/EquationEditorRun.h"
#include "tests/inputdlg/InputDlgFixture.h"
#include "tools/ui/EquationEditorDlg.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "platform/base/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using E = CEquationEditorDlg;

// Shared set-up for the editor tests. boxScope takes the address of boxes, so boxes must be
// declared before it; members are destroyed in reverse order, which ends the scope while boxes
// still exists.
class EditorRun : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
};

TEST_F(EditorRun, SensorIsWrittenInTheEditorAndComesBackOverTheDesignRange)
{
    CMetaFunci sensor;
    EquationEditRequest request;
    // The request points at the caller's element, and a confirmed edit is written straight into
    // it, so sensor has to outlive the request.
    request.element = &sensor;
    request.typeId = 85;
    request.kind = EquationEditRequest::kSensor;
    request.fromDefaults = true;
    request.fmin = 10;
    request.fmax = 1e6;
    CString title;
    scripts.Expect(E::IDD, [&](CDialog& d) {
        // The title is copied out while the window exists and compared after the run has returned.
        d.GetWindowText(title);
        dv::test::SetText(d, E::IDC_CODE, "K = 0.5\r\nreturn K");
        dv::test::Click(d, IDOK);
    });
    ASSERT_TRUE(RunEquationEditorDialog(nullptr, request));
    EXPECT_EQ(title, CString("Sensor Equation editor"));
    EXPECT_EQ(sensor.m_type, 85);
    EXPECT_EQ(sensor.m_equation, CString("K = 0.5\r\nreturn K"));
    // This is an ASSERT because front, back and the index 100 below need the samples to be there.
    ASSERT_EQ(sensor.m_freq.size(), 200u);
    EXPECT_NEAR(sensor.m_freq.front(), 10, 1e-9);
    EXPECT_NEAR(sensor.m_freq.back(), 1e6, 1e-3);
    // The source returns the constant 0.5, so any index would do. The magnitude is kept as a plain
    // ratio: in decibels it would be about -6.02.
    EXPECT_NEAR(sensor.m_mag[100], 0.5, 1e-12);

    // Cancel leaves the element as it was.
    const CMetaFunci before = sensor;
    // The same request is used again, now with an element that already holds an equation. The
    // script types a different text before cancelling, so a leak of the edit into the element
    // would show.
    scripts.Expect(E::IDD, [&](CDialog& d) {
        dv::test::SetText(d, E::IDC_CODE, "return 2");
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_FALSE(RunEquationEditorDialog(nullptr, request));
    EXPECT_EQ(sensor.m_equation, before.m_equation);
    EXPECT_EQ(sensor.m_mag, before.m_mag);
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(EditorRun, PlantIsMadeAsAPlantOfItsKind)
{
    CMetaFunci plant;
    EquationEditRequest request;
    request.element = &plant;
    request.typeId = 26;
    request.kind = EquationEditRequest::kPlant;
    request.fromDefaults = true;
    scripts.Expect(E::IDD, [&](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, E::IDC_VO_LABEL), CString("Vo(V)"));
        // The defaults are loaded first, so that the typed output voltage is the last change
        // before OK.
        dv::test::Click(d, E::IDC_SET_DEFAULTS); // the plant's own default text
        dv::test::SetText(d, E::IDC_VO, "5");
        dv::test::Click(d, IDOK);
    });
    ASSERT_TRUE(RunEquationEditorDialog(nullptr, request));
    EXPECT_EQ(plant.m_type, 26);
    // A fresh plant of the same type supplies the expected source, so the test need not repeat the
    // default text.
    std::unique_ptr<CPlant> made(CreatePlant(26));
    EXPECT_EQ(plant.m_equation, made->GetDefaultSource());
    // This request sets no fmin or fmax, yet the confirmed plant still has to carry 200 frequency
    // points.
    EXPECT_EQ(plant.m_freq.size(), 200u);
}

TEST_F(EditorRun, NewAnalogCompensatorCarriesItsModulatorDefaults)
{
    std::unique_ptr<CPlant> loop(CreatePlant(1));
    // Unlike the request in the tests above, this one holds its element by value, so the results
    // are read from request.element. The loop's plant is passed separately as the third argument.
    EquationEditorRequest request;
    request.kind = 86;
    request.element.m_type = 86;
    request.isNew = true;
    request.fswGiven = true;
    request.fsw = 100e3;
    request.fmin = 10;
    request.fmax = 1e6;
    scripts.Expect(E::IDD, [&](CDialog& d) {
        // Visibility is checked before any click, so it reflects how the editor opens for this
        // kind: both modulator controls shown, the ADC and DPWM one hidden.
        EXPECT_TRUE(dv::test::IsVisible(d, E::IDC_PWM_MODULATOR));
        EXPECT_TRUE(dv::test::IsVisible(d, E::IDC_USER_MODULATOR));
        EXPECT_FALSE(dv::test::IsVisible(d, E::IDC_ADC_DPWM));
        dv::test::Click(d, E::IDC_SET_DEFAULTS);
        dv::test::Click(d, IDOK);
    });
    ASSERT_TRUE(RunEquationEditorDialog(nullptr, request, loop.get()));
    // The ramp of the loop's plant at 100 kHz: a peak above the valley and a rise time within
    // the period.
    EXPECT_GT(request.element.m_K1, request.element.m_K2);
    EXPECT_GT(request.element.m_K3, 0);
    // The limit is one switching period: 1 / 100e3 = 1e-5.
    EXPECT_LE(request.element.m_K3, 1e-5);
    EXPECT_EQ(request.element.m_Fsw, 100e3);
    EXPECT_EQ(request.element.m_type, 86);
}

} // namespace
