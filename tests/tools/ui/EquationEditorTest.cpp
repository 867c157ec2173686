// The equation editor's checks, curves, sampling period and sweep parameters, on the editor
// window made modeless as the tests need it (its openers run it modal).
#include "tools/ui/EquationEditorDlg.h"
#include "tests/tools/ui/EquationEditorFixture.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/ui/SetTsDlg.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

using E = CEquationEditorDlg;
using dv::editortest::EquationEditor;
using dv::editortest::S;

const char* const kPi = "// PI (Compensator)\r\n\r\nKp = 15 m\r\nTi = 300 u\r\n\r\nR = Kp * (1 + s*Ti) / (s*Ti)\r\nreturn R\r\n";

TEST_F(EquationEditor, CheckCodeRefusesInOrder)
{
    struct Case {
        int kind;
        const char* code;
        const char* initial;
        const char* end;
        const char* error; // "" when taken
    } cases[] = {
        // A blank text is refused before the range is looked at.
        {E::kStandalone, " \t\r\n \r\n", "x", "y", "There are not code lines to be processed"},
        {E::kStandalone, "return 1", "x", "10M", "Initial frequency format is not correct!"},
        {E::kStandalone, "return 1", "10", "", "End frequency format is not correct!"},
        {E::kStandalone, "return 1", "1k", "1k", "End frequency should be greater than initial one!"},
        {E::kStandalone, "a = 1", "10", "10M", "Return sentence was not found"},
        {86, "return 1\r\nreturn 2", "", "", "There should be only one Return sentence."},
        // The element editors ignore the hidden range boxes.
        {86, kPi, "x", "y", ""},
        {E::kStandalone, "return 1\r\nreturn s", "10", "10M", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (editor.GetSafeHwnd()) editor.DestroyWindow();
        Open(c.kind, c.code);
        dv::test::SetText(editor, E::IDC_CODE, c.code);
        dv::test::SetText(editor, E::IDC_INITIAL_FREQUENCY, c.initial);
        dv::test::SetText(editor, E::IDC_END_FREQUENCY, c.end);
        EXPECT_EQ(S(Check()), c.error);
        EXPECT_EQ(checked, *c.error == 0);
    }
}

TEST_F(EquationEditor, BuildsOneCurvePerReturnWithItsName)
{
    Open(E::kStandalone, "k = 2\r\nreturn k\r\nreturn k*s");
    ASSERT_EQ(S(Check()), "");
    CGraphicsSetData& set = editor.GetGraphSet();
    ASSERT_EQ(set.getNumFunctions(0), 2);
    ASSERT_EQ(set.getNumFunctions(1), 2);
    EXPECT_EQ(S(set.getName(0, 0)), "k");
    EXPECT_EQ(S(set.getName(0, 1)), "k*s");
    EXPECT_EQ(set.getColor(0, 0), 0x0000FFu);
    EXPECT_EQ(set.getColor(0, 1), 0xFF0000u);
    const std::vector<double>& f = *set.getXptr(0, 1);
    ASSERT_EQ(f.size(), 200u);
    EXPECT_NEAR(f.front(), 10, 1e-9);
    EXPECT_NEAR(f.back(), 1e7, 1e-2);
    // |2·j·2πf| in dB and +90 degrees at every point.
    for (size_t i : {size_t(0), size_t(99), size_t(199)}) {
        EXPECT_NEAR((*set.getYptr(0, 1))[i], 20 * std::log10(2 * 2 * M_PI * f[i]), 1e-9);
        EXPECT_NEAR((*set.getYptr(1, 1))[i], 90, 1e-9);
        EXPECT_NEAR((*set.getYptr(0, 0))[i], 20 * std::log10(2.0), 1e-12);
    }
    editor.UpdateGraphics();
    EXPECT_TRUE(dv::SavePng(&editor, CString(dv::testing::TestOutputFolder("editor") + "/standalone.png")));
    // A compile error removes the curves and names the line.
    dv::test::SetText(editor, E::IDC_CODE, "k = 2\r\nreturn k +* s");
    const CString error = Check();
    EXPECT_FALSE(checked);
    EXPECT_EQ(S(error).rfind("ERROR in line: ", 0), 0u) << S(error);
    EXPECT_EQ(set.getNumFunctions(0), 0);
}

TEST_F(EquationEditor, EvaluatesAtOneFrequency)
{
    // The one-frequency mode is offered where a single return is allowed.
    Open(E::kStandalone, "return 10*s/s", false, 0, false);
    dv::test::Click(editor, E::IDC_ONE_FREQUENCY);
    EXPECT_TRUE(dv::test::IsVisible(editor, E::IDC_RESULT));
    EXPECT_FALSE(dv::test::IsVisible(editor, E::IDC_INITIAL_FREQUENCY));
    dv::test::SetText(editor, E::IDC_FREQUENCY, "1k");
    EXPECT_TRUE(editor.Evaluate());
    // The multi-line box shows the text's line ends as CR LF.
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_RESULT)), "Mod(dB) = 20 \r\nArg(\xBA)= 0 \r\n(10,0)");
    dv::test::SetText(editor, E::IDC_FREQUENCY, "fast");
    EXPECT_FALSE(editor.Evaluate());
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(S(boxes.log.back().text), "Frequency format isn't correct");
}

TEST_F(EquationEditor, SamplingPeriodIsAskedOnceForAnEquationInZ)
{
    const char* inZ = "a = 500 m\r\nreturn (z - a) / (z - 1)";
    {
        // OK: the period typed becomes the element's and shows in the Ts box.
        Open(87, inZ);
        dv::ModalScripts scripts;
        std::string prompt;
        scripts.Expect(CSetTsDlg::IDD, [&](CDialog& dlg) {
            prompt = S(dv::test::Text(dlg, CSetTsDlg::IDC_PROMPT));
            dv::test::SetText(dlg, CSetTsDlg::IDC_TS, "20u");
            dv::test::Click(dlg, IDOK);
        });
        EXPECT_EQ(S(Check()), "");
        EXPECT_TRUE(checked);
        EXPECT_EQ(scripts.Remaining(), 0u);
        EXPECT_EQ(prompt, "It is necessary to define the sampling period(Ts) to operate with the z-transform.");
        EXPECT_TRUE(editor.GetFunci()->m_ownTs);
        EXPECT_DOUBLE_EQ(editor.GetFunci()->m_Ts, 2e-5);
        EXPECT_TRUE(dv::test::IsVisible(editor, E::IDC_TS));
        EXPECT_EQ(S(dv::test::Text(editor, E::IDC_TS)), "20 u");
        // Asked once: the next check uses it.
        EXPECT_EQ(S(Check()), "");
        EXPECT_EQ(scripts.Opened().size(), 1u);
        // The curve is the one at Ts = 20 µs: (z − 0.5)/(z − 1) at 10 kHz.
        const std::complex<double> z = std::exp(std::complex<double>(0, 2 * M_PI * 1e4 * 2e-5));
        const std::complex<double> h = (z - 0.5) / (z - 1.0);
        CGraphicsSetData& set = editor.GetGraphSet();
        const std::vector<double>& f = *set.getXptr(0, 0);
        size_t k = 0;
        while (f[k] < 1e4) ++k;
        const std::complex<double> zk = std::exp(std::complex<double>(0, 2 * M_PI * f[k] * 2e-5));
        EXPECT_NEAR((*set.getYptr(0, 0))[k], 20 * std::log10(std::abs((zk - 0.5) / (zk - 1.0))), 1e-9);
        EXPECT_GT(std::abs(h), 0);
        editor.DestroyWindow();
    }
    {
        // Cancel: refused, the Ts box shown empty with the focus; the next check wants a period.
        Open(87, inZ);
        dv::ModalScripts scripts;
        scripts.Expect(CSetTsDlg::IDD, [&](CDialog& dlg) { dv::test::Click(dlg, IDCANCEL); });
        EXPECT_EQ(S(Check()), "Sampling period was not defined.\nIt is necessary to operate with the z-transform.");
        EXPECT_FALSE(checked);
        EXPECT_EQ(editor.GetFunctionCount(), 0);
        EXPECT_TRUE(dv::test::IsVisible(editor, E::IDC_TS));
        EXPECT_EQ(S(dv::test::Text(editor, E::IDC_TS)), "");
        EXPECT_EQ(S(Check()), "Ts value is not correct.\nPlease, fix the problem and try again.");
        dv::test::SetText(editor, E::IDC_TS, "0");
        EXPECT_EQ(S(Check()), "Ts value is not correct.\nPlease, fix the problem and try again.");
        dv::test::SetText(editor, E::IDC_TS, "1m");
        EXPECT_EQ(S(Check()), "");
        EXPECT_DOUBLE_EQ(editor.GetFunci()->m_Ts, 1e-3);
        EXPECT_EQ(scripts.Opened().size(), 1u);
        editor.DestroyWindow();
    }
    {
        // A period the opener knows is taken without asking.
        editor.m_tsGiven = true;
        editor.m_givenTs = 4e-6;
        Open(87, inZ);
        dv::ModalScripts scripts;
        EXPECT_EQ(S(Check()), "");
        EXPECT_TRUE(scripts.Opened().empty());
        EXPECT_DOUBLE_EQ(editor.GetFunci()->m_Ts, 4e-6);
        EXPECT_EQ(S(dv::test::Text(editor, E::IDC_TS)), "4 u");
        editor.DestroyWindow();
        editor.m_tsGiven = false;
    }
    {
        // An equation in s drops a period the element carried and hides the box.
        Open(86, kPi, true, 1e-5);
        EXPECT_TRUE(dv::test::IsVisible(editor, E::IDC_TS));
        EXPECT_EQ(S(Check()), "");
        EXPECT_FALSE(editor.GetFunci()->m_ownTs);
        EXPECT_FALSE(dv::test::IsVisible(editor, E::IDC_TS));
    }
}

TEST_F(EquationEditor, ParametersAreTheLinesThatAssignANumber)
{
    Open(E::kStandalone, "");
    dv::test::SetText(editor, E::IDC_CODE,
                      "// c = 1\r\nTs = 10 u\r\nK = Rb / (Ra + Rb)\r\na = b = 1\r\nx =\r\n\r\nZ = 0\r\nN = -2\r\nreturn K");
    ASSERT_TRUE(editor.GetParameters());
    struct Want {
        const char* name;
        double value, min, max;
        int line;
    } want[] = {
        {"//c", 1, 0.1, 10, 0}, // a comment is scanned like any other line
        {"Ts", 10e-6, 1e-6, 100e-6, 1},
        {"Z", 0, -10, 10, 6},
        {"N", -2, -0.2, -20, 7}, // for a negative value the maximum lies below the minimum
    };
    const std::vector<CParameter>& list = editor.GetParameterList();
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(S(list[i].m_name), want[i].name);
        EXPECT_DOUBLE_EQ(list[i].m_value, want[i].value);
        EXPECT_DOUBLE_EQ(list[i].m_min, want[i].min);
        EXPECT_DOUBLE_EQ(list[i].m_max, want[i].max);
        EXPECT_EQ(list[i].m_line, want[i].line);
    }
    dv::test::SetText(editor, E::IDC_CODE, "K = 1 + 2\r\nreturn K");
    EXPECT_FALSE(editor.GetParameters());
}

TEST_F(EquationEditor, SliderPositionOfARange)
{
    EXPECT_EQ(E::SliderPosition(0.015, 0.0015, 0.15), 90);
    EXPECT_EQ(E::SliderPosition(0.15, 0.0015, 0.15), 1000);
    EXPECT_EQ(E::SliderPosition(0.0015, 0.0015, 0.15), 0);
    // A range of one point (minimum = maximum = value, which the range dialog lets through).
    EXPECT_EQ(E::SliderPosition(5, 5, 5), 0);
    EXPECT_EQ(E::SliderPosition(-2, -0.2, -20), 90);
}

TEST_F(EquationEditor, SweepGroupsRewriteTheirLineAndRebuild)
{
    Open(E::kStandalone, "k = 2\r\nb = 1\r\n\r\nreturn k*s + b");
    dv::test::Click(editor, E::IDC_SELECT_PARAMETERS);
    ASSERT_EQ(editor.GetParameterList().size(), 2u);
    EXPECT_TRUE(dv::test::IsVisible(editor, E::kSliderIds[1]));
    EXPECT_FALSE(dv::test::IsVisible(editor, E::kSliderIds[2]));
    EXPECT_EQ(S(dv::test::Text(editor, E::kValueIds[0])), "2");
    // The first notice after filling compiles without changing the text; a move rewrites it.
    editor.OnSliderDraw(0);
    ASSERT_TRUE(dv::test::MoveSlider(editor, E::kSliderIds[0], 1000));
    editor.OnSliderDraw(0);
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_CODE)), "k = 20\r\nb = 1\r\n\r\nreturn k*s + b");
    EXPECT_EQ(S(dv::test::Text(editor, E::kValueIds[0])), "20");
    CGraphicsSetData& set = editor.GetGraphSet();
    ASSERT_EQ(set.getNumFunctions(0), 1);
    const double f = (*set.getXptr(0, 0))[199];
    EXPECT_NEAR((*set.getYptr(0, 0))[199], 20 * std::log10(std::abs(std::complex<double>(1, 20 * 2 * M_PI * f))), 1e-9);

    // A typed value outside the range is clamped with a notice.
    dv::test::SetText(editor, E::kValueIds[1], "50");
    editor.ApplyTypedValue(1);
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(S(boxes.log.back().text), "The value introduced is greater than the maximum.\nIt will be set to the maximum.");
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_CODE)), "k = 20\r\nb = 10\r\n\r\nreturn k*s + b");
    // Letters keep the value and the text.
    dv::test::SetText(editor, E::kValueIds[1], "abc");
    editor.ApplyTypedValue(1);
    EXPECT_EQ(S(boxes.log.back().text), "Please, set a valid number in Value box and try again.");
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_CODE)), "k = 20\r\nb = 10\r\n\r\nreturn k*s + b");

    // Choosing group 0's parameter in group 1 detaches group 0.
    dv::test::Choose(editor, E::kComboIds[1], 0);
    EXPECT_FALSE(dv::test::IsEnabled(editor, E::kSliderIds[0]));
    EXPECT_EQ(S(dv::test::Text(editor, E::kValueIds[0])), "");
    EXPECT_EQ(S(dv::test::Text(editor, E::kValueIds[1])), "20");
    dv::test::Choose(editor, E::kComboIds[0], 1);
    EXPECT_TRUE(dv::test::IsEnabled(editor, E::kSliderIds[0]));

    // A typed change of the text hides the groups and the compiled curves.
    dv::test::SetText(editor, E::IDC_CODE, "return 1");
    EXPECT_FALSE(dv::test::IsVisible(editor, E::kSliderIds[0]));
    EXPECT_EQ(set.getNumFunctions(0), 0);
}

} // namespace
