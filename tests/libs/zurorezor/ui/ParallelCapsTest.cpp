// The parallel-capacitors warning: the number it asks for, imposes or leaves.
#include "libs/zurorezor/ui/ParallelCaps.h"
#include "tests/libs/zurorezor/ui/ZuroUiTest.h"

namespace {

TEST(ParallelCaps, AskComputesOneMoreThanTheWholeQuotient)
{
    // The expected number is the whole part of required / one, plus one, so an exact multiple
    // still gets one more. In mode 1 the proposed number is a lower limit: 2.6 / 1 gives 3, which
    // becomes 5 when 5 is proposed and stays 3 when 1 is.
    struct Case {
        int mode, proposed;
        double one, required;
        int expected;
    } cases[] = {
        {0, 2, 470e-6, 1.3e-3, 3},  // 2.77 -> 2 + 1
        {0, 2, 470e-6, 1.41e-3, 4}, // exactly 3 -> 3 + 1
        {1, 5, 1, 2.6, 5},          // 3 would do; never fewer than proposed
        {1, 1, 1, 2.6, 3},
    };
    for (const Case& c : cases) {
        zurotest::UiScene scene("parallel-ask");
        zuro::ParallelCapsDialog question;
        // Clicking this button closes the dialog by itself, with no OK after it.
        scene.scripts.Expect(CParallelCaps::IDD, [](CDialog& d) { dv::test::Click(d, CParallelCaps::IDC_ASK); });
        int number = c.proposed;
        // The result comes back through the last argument; the return value only says that a
        // number was settled.
        EXPECT_TRUE(question.Ask(c.mode, c.proposed, c.one, c.required, number));
        EXPECT_EQ(number, c.expected) << c.mode << " " << c.required;
        EXPECT_TRUE(scene.scripts.Problems().empty());
    }
}

TEST(ParallelCaps, ImposeTakesLeadingDigitsAndRefusesLessThanOne)
{
    zurotest::UiScene scene("parallel-impose");
    CParallelCaps dlg;
    dlg.m_Mode = 0;
    dlg.m_Proposed = 4;
    dlg.m_Number = 4;
    scene.scripts.Expect(CParallelCaps::IDD, [&](CDialog& d) {
        // The text is built with the number set above, 4.
        EXPECT_EQ(dv::test::Text(d, CParallelCaps::IDC_CONTINUE_TEXT), "3. Continue using 4 capacitors in parallel");
        EXPECT_EQ(dv::test::Text(d, CParallelCaps::IDC_PROBLEM),
                  "The number of capacitors is not optimal (it's insufficient or excessive)");
        EXPECT_TRUE(dv::SavePng(&d, zurotest::UiScene::picture("parallel-caps")));
        // Zero and a negative number are below one, and an empty box is refused with the same
        // message. The dialog stays open, so the tries follow one another in a single run.
        for (const char* bad : {"0", "-3", ""}) {
            dv::test::SetText(d, CParallelCaps::IDC_NUMBER, bad);
            dv::test::Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded()) << bad;
        }
        // Reading stops at the first character that is no digit, which makes this 12.
        dv::test::SetText(d, CParallelCaps::IDC_NUMBER, "12ab");
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Number, 12);
    const std::string warning = "You should to use at least one capacitor.\nFix the problem and try again.";
    EXPECT_EQ(scene.texts(), std::vector<std::string>(3, warning));
}

TEST(ParallelCaps, ContinueKeepsTheNumberInTheSelector)
{
    zurotest::UiScene scene("parallel-continue");
    CSeleAlgor s;
    // Set by hand, as the test fills the list itself and loads no file.
    s.m_ZurorezorLoaded = 1;
    zuro::ParallelCapsDialog question;
    // The selector asks through this object, so it must live at least until SelectCapacitor
    // returns.
    s.SetParallelCapsQuestion(&question);
    // 1e-3 / 470e-6 is about 2.13, well below the 4 capacitors asked for below, and the question
    // is expected to come up.
    s.m_CapV = 10;
    s.m_CapC = 1e-3;
    s.m_CapI = 2;
    s.m_CapacitorLst.AddCapacitor("C470", 63, 470e-6, 1, 0.05);
    // In this dialog Cancel is the choice to continue: the selection still succeeds with 1 and the
    // number stays 4.
    scene.scripts.Expect(CParallelCaps::IDD, [](CDialog& d) { dv::test::Click(d, IDCANCEL); });
    CString msg;
    ASSERT_EQ(s.SelectCapacitor(1, "C470", 4, &msg), 1);
    EXPECT_EQ(s.m_CapParallel, 4);
    EXPECT_TRUE(scene.scripts.Problems().empty());
}

} // namespace
