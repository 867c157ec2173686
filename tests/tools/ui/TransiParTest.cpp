// The transient parameters dialog: what each control applies, the shown-time refusal, and that
// an OK without a change gives the record its settings back unchanged.
#include "tools/ui/TransiPar.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

namespace {

using T = CTransiPar;
using transient_settings::Settings;

struct Fixture {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
    transient_settings::DialogInput input;
    std::vector<Settings> applied;

    explicit Fixture(Settings s)
    {
        dv::dialogkittest::EnsureGui();
        input.settings = s;
        input.fmin = 1;
        input.fmax = 1e6;
        input.apply = [this](const Settings& a) {
            applied.push_back(a);
            Settings after = a;
            after.bandwidth = 2000;
            return after;
        };
    }
};

Settings Custom(int points, double ts, double share)
{
    Settings s;
    s.mode = 1;
    s.points = points;
    s.timeStep = ts;
    s.shownShare = share;
    return s;
}

TEST(TransiPar, OkWithoutAChangeKeepsTheShare)
{
    Fixture f(Custom(257, 1e-6, 0.8));
    f.scripts.Expect(T::IDD, [&](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, T::IDC_POINTS), CString("257"));
        EXPECT_EQ(static_cast<CSliderCtrl*>(d.GetDlgItem(T::IDC_RESOLUTION))->GetPos(), 0);
        EXPECT_EQ(dv::test::Text(d, T::IDC_BANDWIDTH), CString()) << "no bandwidth yet";
        EXPECT_EQ(dv::test::Text(d, T::IDC_FREQUENCY_STEP), CString());
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(CTransiPar(f.input).DoModal(), IDOK);
    ASSERT_EQ(f.applied.size(), 1u);
    EXPECT_EQ(f.applied[0].shownShare, 0.8);
    EXPECT_EQ(f.applied[0].points, 257);
    EXPECT_EQ(f.applied[0].timeStep, 1e-6);
    EXPECT_EQ(f.input.settings.shownShare, 0.8);
    EXPECT_TRUE(f.boxes.log.empty());
}

TEST(TransiPar, ShownTimeBeyondTheSpanIsRefused)
{
    Fixture f(Custom(1024, 1e-6, 0.5));
    f.scripts.Expect(T::IDD, [&](CDialog& d) {
        dv::test::SetText(d, T::IDC_SHOWN_TIME, "1.03m");
        dv::test::Click(d, T::IDC_APPLY);
        EXPECT_TRUE(f.applied.empty());
        dv::test::SetText(d, T::IDC_SHOWN_TIME, "x");
        dv::test::Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded()) << "an unreadable time keeps the dialog open without a message";
        dv::test::SetText(d, T::IDC_SHOWN_TIME, "1.0245m");
        dv::test::Click(d, IDOK);
    });
    f.boxes.answers.push_back(IDOK);
    EXPECT_EQ(CTransiPar(f.input).DoModal(), IDOK);
    ASSERT_EQ(f.boxes.log.size(), 1u);
    EXPECT_EQ(f.boxes.log[0].text,
              CString("According to Np and ts values, tt cannot be greater than 1.024 ms.\tPlease, fix the problem and "
                      "try again."));
    EXPECT_EQ(f.boxes.log[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    ASSERT_EQ(f.applied.size(), 1u);
    EXPECT_NEAR(f.applied[0].shownShare, 1.0245e-3 / (1023 * 1e-6), 1e-12);
}

TEST(TransiPar, SlidersAndModes)
{
    Fixture f(Custom(1024, 1e-6, 0.5));
    f.input.settings.mode = 0;
    f.scripts.Expect(T::IDD, [&](CDialog& d) {
        using namespace dv::test;
        EXPECT_FALSE(IsVisible(d, T::IDC_RESOLUTION));
        EXPECT_FALSE(IsEnabled(d, T::IDC_TIME_STEP));
        Click(d, T::IDC_CUSTOM);
        EXPECT_TRUE(IsVisible(d, T::IDC_RESOLUTION));
        EXPECT_TRUE(IsEnabled(d, T::IDC_SHOWN_TIME));
        ASSERT_EQ(f.applied.size(), 1u);
        EXPECT_EQ(f.applied.back().mode, 1);
        EXPECT_EQ(Text(d, T::IDC_BANDWIDTH), CString("2k"));

        EXPECT_TRUE(MoveSlider(d, T::IDC_RESOLUTION, 3));
        EXPECT_EQ(Text(d, T::IDC_POINTS), CString("4096"));
        ASSERT_GE(f.applied.size(), 2u);
        EXPECT_EQ(f.applied.back().points, 4096);
        EXPECT_TRUE(MoveSlider(d, T::IDC_TIME_STEP_BAR, 500));
        EXPECT_NEAR(f.applied.back().timeStep, 1e-3, 1e-12);
        EXPECT_EQ(Text(d, T::IDC_TIME_STEP), CString("1m"));
        EXPECT_TRUE(MoveSlider(d, T::IDC_SHOWN_TIME_BAR, 600));
        EXPECT_NEAR(f.applied.back().ShownTime(), 4096 * 0.5 * 1e-3, 1e-9) << "half of Np ts";
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(CTransiPar(f.input).DoModal(), IDCANCEL);
}

} // namespace
