// The PFC data input's equation elements through a scripted equation editor: the modulator each
// equation compensator gets, the outer one's saturation, the shared sampling clock, the outer
// equation sensor, and an editor that is not there.
#include "inputdlg/Pfc.h"

#include "core/CompensatorKinds.h"
#include "document/CtrolDoc.h"
#include "inputdlg/EquationEditorRun.h"
#include "tests/inputdlg/InputDlgFixture.h"
#include "tests/inputdlg/PfcFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using dv::inputdlgtest::FillReferenceChain;

// The equation editor's answer for one test: the PFC dialogs made while it lives ask it.
struct EditorScope {
    std::vector<EquationEditRequest> requests;
    std::vector<CMetaFunci> presets; // the element as the editor received it
    std::function<bool(CMetaFunci&)> edit;
    explicit EditorScope(std::function<bool(CMetaFunci&)> e) : edit(std::move(e)), previous(active) { active = this; }
    ~EditorScope() { active = previous; }
    bool Run(EquationEditRequest& r)
    {
        requests.push_back(r);
        presets.push_back(*r.element);
        return edit(*r.element);
    }
    static inline EditorScope* active = nullptr;
    EditorScope* previous;
};

class EditorPfc : public CPfc {
protected:
    bool RunEquationEditor(EquationEditRequest& r) override
    {
        return EditorScope::active && EditorScope::active->Run(r);
    }
};

void RunPfc(CPfc& dialog, const std::function<void(CPfc&)>& script)
{
    dv::ModalScripts scripts;
    dv::inputdlgtest::RunPfcDialog(dialog, scripts, script);
    EXPECT_TRUE(scripts.Problems().empty());
}

double Gain(const CMetaFunci& modulator) { return std::abs(modulator.Evaluate(0, 2 * 3.14159 * 1e3)); }

TEST(PfcEquations, AnEquationCompensatorDrivesItsLoopThroughAModulator)
{
    // The editor's element: a carrier of 3 V, 0.5 V and 1 us, and maybe the user's own gain.
    struct Case {
        bool inner;
        bool userGain;
        double modulator;
    };
    const double fsw = dv::inputdlgtest::ReferencePlant()->GetFsw();
    const Case cases[] = {
        {true, false, fsw * 1e-6 / (3 - 0.5)},
        {true, true, 2.5},
        {false, false, 1.0},
        {false, true, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inner ? "inner" : "outer") << (c.userGain ? " with Gmod" : ""));
        EditorScope editor([&](CMetaFunci& e) {
            e.m_K1 = 3, e.m_K2 = 0.5, e.m_K3 = 1e-6;
            e.m_X3 = c.userGain;
            e.m_Mn[0] = 2.5;
            e.m_K4 = 12;
            return true;
        });
        CCtrolDoc doc;
        EditorPfc dialog;
        FillReferenceChain(dialog, doc);
        dialog.m_innerModulator.Clear();
        dialog.m_outerModulator.Clear();
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        RunPfc(dialog, [&](CPfc& d) {
            ASSERT_TRUE(c.inner ? d.EditInnerEquationCompensator(86, true) : d.EditOuterEquationCompensator(86, true));
        });
        const CMetaFunci& modulator = c.inner ? dialog.m_innerModulator : dialog.m_outerModulator;
        const CMetaFunci& compensator = c.inner ? dialog.m_innerCompensator : dialog.m_outerCompensator;
        EXPECT_FALSE(modulator.IsEmpty());
        EXPECT_NEAR(Gain(modulator), c.modulator, c.modulator * 1e-12);
        EXPECT_EQ(compensator.m_type, 86);
        // The voltage loop's output swings to 6 V whatever the editor left.
        EXPECT_EQ(compensator.m_K4, c.inner ? 12 : 6.0);
        ASSERT_EQ(editor.requests.size(), 1u);
        EXPECT_EQ(editor.requests[0].kind, EquationEditRequest::kCompensator);
        EXPECT_TRUE(editor.requests[0].fromDefaults);
        EXPECT_EQ(editor.requests[0].fmin, 10);
        EXPECT_EQ(editor.requests[0].fmax, 1e6);
        EXPECT_EQ(editor.presets[0].m_Fsw, fsw);
        EXPECT_TRUE(boxes.log.empty());
    }
}

TEST(PfcEquations, AnInnerEquationCompensatorIsDesignedAtOnceWithoutAMap)
{
    EditorScope editor([](CMetaFunci& e) {
        e.m_K1 = 3, e.m_K2 = 0.5, e.m_K3 = 1e-6;
        return true;
    });
    CCtrolDoc doc;
    EditorPfc dialog;
    FillReferenceChain(dialog, doc);
    dialog.m_innerCompensator.Clear();
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    RunPfc(dialog, [&](CPfc& d) {
        ASSERT_TRUE(dv::test::Choose(d, CPfc::IDC_INNER_COMPENSATOR_COMBO, doc.GetRegulatorComboName(86)));
        EXPECT_EQ(d.m_innerCompensator.m_type, 86);
        EXPECT_FALSE(d.IsInnerMapShown());
        EXPECT_FALSE(d.IsInnerMapClickable());
        EXPECT_FALSE(dv::test::IsEnabled(d, CPfc::IDC_INNER_MAP_BUTTON));
        EXPECT_EQ(dv::test::Text(d, CPfc::IDC_INNER_FC), CString("0"));
        // The inner loop is designed on the dialog's records; the document keeps its design until OK.
        ASSERT_NE(d.CalculatedInner(), nullptr);
        EXPECT_EQ(d.CalculatedInner()->m_compensator.m_type, 86);
        EXPECT_EQ(d.m_modified, 0);
        EXPECT_EQ(doc.m_designType, 0);
        EXPECT_TRUE(doc.m_innerRecord.m_compensator.IsEmpty());
        // Without a design point the outer level opens all the same.
        EXPECT_TRUE(dv::test::IsEnabled(d, CPfc::IDC_OUTER_SENSOR_COMBO));
    });
    ASSERT_EQ(editor.requests.size(), 1u);
    for (const auto& box : boxes.log) ADD_FAILURE() << box.text;
}

TEST(PfcEquations, ADigitalCompensatorsClockIsEveryDigitalCompensators)
{
    // The outer compensator runs in z at 20 us; the new inner one is offered that clock and, set
    // to 10 us, gives it back to the outer one.
    EditorScope editor([](CMetaFunci& e) {
        e.m_K1 = 3, e.m_K2 = 0.5, e.m_K3 = 1e-6;
        e.m_ownTs = true;
        e.m_Ts = 10e-6;
        return true;
    });
    CCtrolDoc doc;
    EditorPfc dialog;
    FillReferenceChain(dialog, doc);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    RunPfc(dialog, [&](CPfc& d) {
        d.m_outerCompensator.m_type = 86;
        d.m_outerCompensator.m_ownTs = true;
        d.m_outerCompensator.m_Ts = 20e-6;
        ASSERT_TRUE(d.EditInnerEquationCompensator(86, true));
        EXPECT_EQ(d.m_outerCompensator.m_Ts, 10e-6);
        EXPECT_EQ(d.m_innerCompensator.m_Ts, 10e-6);
        // An analog compensator keeps no clock.
        d.m_outerCompensator.Clear();
        d.m_outerCompensator.m_type = 17;
        d.ShareSamplingPeriod(d.m_innerCompensator);
        EXPECT_FALSE(d.m_outerCompensator.m_ownTs);
    });
    ASSERT_EQ(editor.presets.size(), 1u);
    EXPECT_TRUE(editor.presets[0].m_ownTs);
    EXPECT_EQ(editor.presets[0].m_Ts, 20e-6);
}

TEST(PfcEquations, TheOuterEquationSensorAndAMissingEditor)
{
    CCtrolDoc doc;
    {
        EditorScope editor([](CMetaFunci& e) {
            e.m_equation = "2.5/400";
            return true;
        });
        EditorPfc dialog;
        FillReferenceChain(dialog, doc);
        RunPfc(dialog, [&](CPfc& d) { ASSERT_TRUE(d.EditEquationSensor(true)); });
        EXPECT_EQ(dialog.m_outerSensor.m_type, 85);
        EXPECT_EQ(dialog.m_outerSensor.m_equation, CString("2.5/400"));
        EXPECT_EQ(dialog.m_modified, 1);
        ASSERT_EQ(editor.requests.size(), 1u);
        EXPECT_EQ(editor.requests[0].kind, EquationEditRequest::kSensor);
    }
    // No editor: the choice only returns and nothing changes.
    EditorPfc dialog;
    FillReferenceChain(dialog, doc);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    RunPfc(dialog, [&](CPfc& d) {
        const double r11 = d.m_innerCompensator.m_R11;
        dv::test::Choose(d, CPfc::IDC_INNER_COMPENSATOR_COMBO, doc.GetRegulatorComboName(86));
        EXPECT_EQ(d.m_innerCompensator.m_type, 17);
        EXPECT_EQ(d.m_innerCompensator.m_R11, r11);
        EXPECT_EQ(d.m_modified, 0);
    });
    EXPECT_TRUE(boxes.log.empty());
}

} // namespace
