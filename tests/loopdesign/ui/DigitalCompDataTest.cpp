// The "Digital compensator" dialog opened as the compensator editors open it: a buck at 100 kHz
// with D = 0.4, Vref 2.5 V shown and the defaults loaded.
#include "loopdesign/digital/ui/DigitalCompData.h"

#include "tests/TestOutput.h"
#include "tests/loopdesign/DocDatTestPlant.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using D = CDigitalCompData;

// Stands in for the converter and lets a test decide how the modulation question is answered. The
// flag has to be set before the dialog opens, as the ad-hoc test does; left alone it gives an
// ordinary buck.
class BuckPlant : public dv::testing::ProbePlant {
public:
    bool IsAdHocModulation() const override { return adHoc; }
    bool adHoc = false;
};

// Fills in what an opener supplies and leaves m_settings untouched, so the dialog starts from its
// defaults. The plant is handed over as a bare pointer and must outlive the dialog, which is why
// the tests declare it first.
void Prepare(D& d, const CPlant* plant)
{
    d.m_compType = 56;
    d.m_caption = "Digital compensator";
    d.m_plant = plant;
    d.m_D = 0.4;
    d.m_fsw = 100e3;
    d.m_Vref = 2.5;
    d.m_showVref = 1;
}

std::string S(const CString& s) { return std::string(s); }

TEST(DigitalCompData, OpensWithTheDefaultsUpdated)
{
    dv::dialogkittest::EnsureGui();
    BuckPlant plant;
    D d;
    Prepare(d, &plant);
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    std::vector<std::string> texts;
    std::string selected;
    std::vector<std::string> entries;
    // Each flag starts at the opposite of what is expected, so a script that did not run would
    // fail the checks instead of passing them by accident.
    bool xShown = true, yShown = true, gmodShown = true, nstepsShown = false;
    // DoModal blocks until the window closes, so the script is registered beforehand and runs
    // inside that call. It copies what it sees into locals, which are checked once the window is
    // gone.
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        for (int id : {D::IDC_VMIN, D::IDC_VMAX, D::IDC_NBITS, D::IDC_FSAMP, D::IDC_TSYNC, D::IDC_VREF_DIGITAL,
                       D::IDC_VREF, D::IDC_X, D::IDC_Y, D::IDC_NSTEPS, D::IDC_GMOD, D::IDC_TDELAY, D::IDC_DUTY})
            texts.push_back(S(dv::test::Text(dlg, id)));
        selected = S(dv::test::Text(dlg, D::IDC_DPWM_TYPE));
        auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(D::IDC_DPWM_TYPE));
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString entry;
            combo->GetLBText(i, entry);
            entries.push_back(S(entry));
        }
        xShown = dv::test::IsVisible(dlg, D::IDC_X);
        yShown = dv::test::IsVisible(dlg, D::IDC_Y_LABEL);
        gmodShown = dv::test::IsVisible(dlg, D::IDC_GMOD);
        nstepsShown = dv::test::IsVisible(dlg, D::IDC_NSTEPS);
        // One picture per DPWM type.
        const char* names[] = {"trailing", "leading", "triangular"};
        // Ad-hoc, the fourth entry, gets no picture here. The loop leaves Triangular chosen, so
        // the texts and the selection have to be read before it.
        for (int type = 0; type < 3; ++type) {
            dv::test::Choose(dlg, D::IDC_DPWM_TYPE, type);
            dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("loopdesign") + "/digital-compensator-" +
                                       names[type] + ".png").c_str()));
        }
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes.log.empty());
    // The order is that of the ids read above, hidden fields included (X, Y and the modulator
    // gain). The figures fit 12 bits on 0 to 5 V: 2^12 = 4096, 1/4095 = 244.2 u, and 2.5/5 · 4095
    // = 2047.5, whose whole part is 2047.
    const std::vector<std::string> expected = {"0", "5", "12", "100 k", "10 u", "2.047 k", "2.5",
                                               "0", "15", "4.096 k", "244.2 u", "666.7 n", "400 m"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(selected, "Leading edge");
    EXPECT_EQ(entries, (std::vector<std::string>{"Trailing edge", "Leading edge", "Triangular", "Ad-hoc"}));
    EXPECT_FALSE(xShown);
    EXPECT_FALSE(yShown);
    EXPECT_FALSE(gmodShown);
    EXPECT_TRUE(nstepsShown);
    EXPECT_TRUE(d.m_time.empty()); // the samples go with the window
}

TEST(DigitalCompData, RefusalKeepsTheDialogOpenAndOkStoresTheSettings)
{
    dv::dialogkittest::EnsureGui();
    BuckPlant plant;
    D d;
    Prepare(d, &plant);
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    bool stayedOpen = false;
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        // Just under the 100 ns limit. The refused OK leaves the window up, so the same script
        // goes on to correct the field and press OK again.
        dv::test::SetText(dlg, D::IDC_TSYNC, "99n");
        dv::test::Click(dlg, IDOK);
        // The handle is tested first because an accepted OK would have closed the window, and
        // visibility can be asked of a live one only.
        stayedOpen = dlg.GetSafeHwnd() != nullptr && dv::test::IsVisible(dlg, D::IDC_TSYNC);
        dv::test::SetText(dlg, D::IDC_TSYNC, "10u");
        dv::test::SetText(dlg, D::IDC_FSAMP, "200 k");
        dv::test::Click(dlg, D::IDC_QXY);
        dv::test::SetText(dlg, D::IDC_X, "1");
        dv::test::SetText(dlg, D::IDC_Y, "12");
        dv::test::Choose(dlg, D::IDC_DPWM_TYPE, 2);
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    // One box for two OK clicks: the corrected values went through without a message. The
    // assertion is fatal because the next line indexes the log.
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "tsync should be greater than 100 ns .\nFix the problem and try again.");
    EXPECT_EQ(d.m_settings.Fsamp, 200e3);
    EXPECT_EQ(d.m_settings.CoefFormat, 1);
    EXPECT_EQ(d.m_settings.X, 1);
    EXPECT_EQ(d.m_settings.Y, 12);
    EXPECT_EQ(d.m_settings.DpwmType, 2);
    // No delay was typed. The defaults showed 666.7 n, so 3 us shows that the delay was worked out
    // again from the changed settings.
    EXPECT_NEAR(d.m_settings.tdelay, 3e-6, 1e-18);
}

TEST(DigitalCompData, AdHocPlantFixesTheType)
{
    dv::dialogkittest::EnsureGui();
    BuckPlant plant;
    plant.adHoc = true;
    D d;
    Prepare(d, &plant);
    dv::ModalScripts scripts;
    std::string selected, afterDefaults;
    bool enabled = true, gmodShown = false, tdelayShown = false, painted = true;
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        selected = S(dv::test::Text(dlg, D::IDC_DPWM_TYPE));
        enabled = dv::test::IsEnabled(dlg, D::IDC_DPWM_TYPE);
        gmodShown = dv::test::IsVisible(dlg, D::IDC_GMOD);
        tdelayShown = dv::test::IsVisible(dlg, D::IDC_TDELAY);
        painted = d.m_grafi.IsPaintEnable() != 0;
        // For an ordinary buck the defaults select Leading edge. Here they must leave the type the
        // plant imposes.
        dv::test::Click(dlg, D::IDC_SET_DEFAULTS);
        afterDefaults = S(dv::test::Text(dlg, D::IDC_DPWM_TYPE));
        dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("loopdesign") + "/digital-compensator-adhoc.png").c_str()));
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(selected, "Ad-hoc");
    EXPECT_EQ(afterDefaults, "Ad-hoc");
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(gmodShown);
    EXPECT_TRUE(tdelayShown);
    EXPECT_FALSE(painted);
    // The stored type is the position in the list, where Ad-hoc comes fourth, counted from 0.
    EXPECT_EQ(d.m_settings.DpwmType, 3);
}

} // namespace
