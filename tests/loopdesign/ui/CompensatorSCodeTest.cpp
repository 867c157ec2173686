// The equation compensator's editor inside the method panel: the voltage-mode buck of the panel
// tests with a compensator given by an equation, the panel shown as the document shows it.
// Pictures go to $DRAVOLINE_TEST_OUTPUT/method/.
#include "loopdesign/ui/method/CompensatorSCode.h"
#include "loopdesign/ui/method/Method.h"

#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"
#include "tests/TestOutput.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

using C = CCompensatorSCode;
using dv::testing::kTwoPi;

std::string S(const CString& s) { return std::string(s); }

const char* const kPi = "Kp = 15 m\r\nTi = 300 u\r\n\r\nR = Kp * (1 + s*Ti) / (s*Ti)\r\nreturn R";
const char* const kInZ = "K = 100 m\r\na = 500 m\r\nreturn K*(z - a)/(z - 1)";

class EquationCompensator : public ::testing::Test {
protected:
    void SetUp() override
    {
        dv::dialogkittest::EnsureGui();
        UseTsExternalToNimbrel(); // as the program starts
    }
    void TearDown() override
    {
        if (panel.GetSafeHwnd()) panel.DestroyWindow();
        dv::test::ProcessEvents();
    }
    void Open(int type, const char* code, double ts = 0)
    {
        doc.m_designType = CCtrolDoc::kDesignSingleLoop;
        CDocDat& r = doc.m_outerRecord;
        dv::testing::VoltageModeBuckLoop(r, type, 20000, 60);
        r.m_compensator.m_equation = code;
        r.m_compensator.m_ownTs = ts > 0;
        r.m_compensator.m_Ts = ts;
        doc.RelinkNestedRecords();
        r.m_values.methodBoxFlag = 1;
        ASSERT_TRUE(panel.Create());
        editor = panel.GetEquationEditor();
        ASSERT_NE(editor, nullptr);
    }
    CDocDat& R() { return doc.m_outerRecord; }
    // The first draw notice after the groups were filled compiles once; then the thumb moves.
    void Slide(int group, int position)
    {
        editor->OnSliderDraw(group);
        ASSERT_TRUE(dv::test::MoveSlider(*editor, C::kSliderIds[group], position));
        editor->OnSliderDraw(group);
    }

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CCtrolDoc doc;
    CMethod panel{doc};
    CCompensatorSCode* editor = nullptr;
};

TEST_F(EquationCompensator, TrackbarRewritesTheLineAndRedesignsTheLoop)
{
    Open(86, kPi);
    EXPECT_TRUE(boxes.log.empty());
    // Two parameters, two groups; the panel's own controls give way to the editor.
    EXPECT_EQ(editor->GetParameterList().size(), 2u);
    EXPECT_TRUE(dv::test::IsVisible(*editor, C::kSliderIds[1]));
    EXPECT_FALSE(dv::test::IsVisible(*editor, C::kSliderIds[2]));
    EXPECT_FALSE(dv::test::IsVisible(*editor, C::IDC_TS));
    EXPECT_FALSE(dv::test::IsVisible(panel, CMethod::IDC_APPLY));
    CRect editorRect, client;
    editor->GetWindowRect(&editorRect);
    panel.GetClientRect(&client);
    EXPECT_GE(client.Width(), editorRect.Width());
    EXPECT_GE(client.Height(), editorRect.Height());

    Slide(0, 1000);
    EXPECT_EQ(S(dv::test::Text(*editor, C::IDC_CODE)), "Kp = 150 m\r\nTi = 300 u\r\n\r\nR = Kp * (1 + s*Ti) / (s*Ti)\r\nreturn R");
    EXPECT_EQ(S(dv::test::Text(*editor, C::kValueIds[0])), "150 m");

    // The loop's compensator is the equation's table at 200 frequencies over the study range.
    const CMetaFunci& k = R().m_compensator;
    EXPECT_EQ(k.m_type, 86);
    ASSERT_EQ(k.SampleCount(), 200);
    EXPECT_NEAR(k.m_freq.front(), 10, 1e-9);
    EXPECT_NEAR(k.m_freq.back(), 1e6, 1e-3);
    for (int i : {0, 57, 123, 199}) {
        const double f = k.m_freq[static_cast<size_t>(i)];
        const std::complex<double> sTi(0, kTwoPi * f * 300e-6);
        const std::complex<double> want = 0.15 * (1.0 + sTi) / sTi;
        EXPECT_NEAR(k.m_mag[static_cast<size_t>(i)], std::abs(want), 1e-9 * std::abs(want)) << f;
        EXPECT_NEAR(k.m_phase[static_cast<size_t>(i)], std::arg(want), 1e-9) << f;
    }
    EXPECT_EQ(S(k.m_equation), S(dv::test::Text(*editor, C::IDC_CODE)));
    // The design point is the loop's crossing, and the editor shows it.
    const CDat& dat = R().m_dat;
    const double fc = dat.getFc();
    ASSERT_GT(fc, 10);
    const std::complex<double> s(0, kTwoPi * fc);
    EXPECT_NEAR(std::abs(k.Evaluate(0, kTwoPi * fc) * R().EvalLoopWithoutCompensator(s)), 1, 2e-2);
    EXPECT_EQ(S(dv::test::Text(*editor, C::IDC_FC)), S(NumbToElect(fc)));
    EXPECT_EQ(S(dv::test::Text(*editor, C::IDC_PHM)), S(NumbToElect(dat.getPhM())));
    // This loop's phase never reaches -180 degrees: its gain margin has no bound, and says so.
    EXPECT_EQ(dat.getGainMargin(), method::kNoValue);
    EXPECT_EQ(S(dv::test::Text(*editor, C::IDC_MG)), "unbounded");
    EXPECT_EQ(S(dv::test::Text(*editor, C::IDC_ATT)), S(NumbToElect(dat.getAttenuationFsw())));
    EXPECT_EQ(R().m_own.fixedCompensator, 0); // set only while the loop was recalculated
    EXPECT_TRUE(dv::SavePng(&panel, CString(dv::testing::TestOutputFolder("method") + "/type86-editor.png")));

    // A text that does not compile is refused and leaves the loop as it was.
    const std::vector<double> mags = k.m_mag;
    const double fcBefore = fc;
    dv::test::SetText(*editor, C::IDC_CODE, "Kp = 15 m\r\nreturn Kp +* s");
    EXPECT_FALSE(editor->Recompile());
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(S(boxes.log.back().text).rfind("ERROR in line: ", 0), 0u);
    EXPECT_EQ(R().m_compensator.m_mag, mags);
    EXPECT_EQ(R().m_dat.getFc(), fcBefore);
}

// A compensator of gain -2 (the sign of the loop turned) closes a loop with a real closed-loop pole
// in the right half-plane: on the real axis 1 - 2·A(σ) is below 0 near σ = 0, where A is the
// plant's DC gain (about 5), and near 1 far up, where A has fallen away. Its gain margin does not
// apply, and the editor says so rather than "unbounded".
TEST_F(EquationCompensator, TheGainMarginOfAnUnstableLoopDoesNotApply)
{
    Open(86, kPi);
    dv::test::SetText(*editor, C::IDC_CODE, "K = 2\r\n\r\nreturn -K");
    ASSERT_TRUE(editor->Recompile());
    const auto characteristic = [&](double sigma) {
        return 1.0 - 2.0 * R().EvalLoopWithoutCompensator({sigma, 0.0}).real();
    };
    ASSERT_LT(characteristic(1e-3), 0.0);
    ASSERT_GT(characteristic(1e8), 0.0);
    EXPECT_EQ(S(dv::test::Text(*editor, C::IDC_MG)), "n/a (unstable)");
}

TEST_F(EquationCompensator, EquationInZShowsItsSamplingPeriod)
{
    Open(87, kInZ, 5e-6);
    EXPECT_TRUE(dv::test::IsVisible(*editor, C::IDC_TS));
    EXPECT_EQ(S(dv::test::Text(*editor, C::IDC_TS)), "5 u");
    Slide(0, 500);
    const CMetaFunci& k = R().m_compensator;
    ASSERT_EQ(k.SampleCount(), 200);
    EXPECT_DOUBLE_EQ(k.m_Ts, 5e-6);
    EXPECT_TRUE(k.m_ownTs);
    const double K = (1.0 - 0.01) * 500 / 1000 + 0.01;
    const double f = k.m_freq[100];
    const std::complex<double> z = std::exp(std::complex<double>(0, kTwoPi * f * 5e-6));
    EXPECT_NEAR(k.m_mag[100], std::abs(K * (z - 0.5) / (z - 1.0)), 1e-9);
}

TEST_F(EquationCompensator, AnEquationWithoutParametersSaysSo)
{
    Open(86, "return 1 / s");
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), C::kNoParameter);
    for (int id : C::kSliderIds) EXPECT_FALSE(dv::test::IsVisible(*editor, id));
    EXPECT_FALSE(dv::test::IsVisible(*editor, C::IDC_PARAMETER_LABEL));
}

TEST_F(EquationCompensator, WithoutAPanelACheckChangesNothing)
{
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    dv::testing::VoltageModeBuckLoop(R(), 86, 20000, 60);
    R().m_compensator.m_equation = kPi;
    CWnd host;
    CCompensatorSCode lone(nullptr);
    EXPECT_EQ(lone.m_owner, nullptr);
    lone.m_kind = 86;
    lone.SetFunci(R().m_compensator);
    ASSERT_TRUE(lone.CreateInPanel(TRUE));
    const CMetaFunci before = R().m_compensator;
    EXPECT_TRUE(lone.Recompile());
    EXPECT_EQ(lone.GetFunctionCount(), 1);
    EXPECT_EQ(R().m_compensator.SampleCount(), before.SampleCount());
    EXPECT_EQ(S(dv::test::Text(lone, C::IDC_FC)), "");
    lone.DestroyWindow();
}

} // namespace
