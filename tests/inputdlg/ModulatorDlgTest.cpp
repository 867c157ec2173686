// The PWM and user modulator dialogs, run through their templates: the texts they open with, the
// ordered checks of OK with their exact messages, and what the record holds after OK.
#include "inputdlg/PWMModulatorDlg.h"
#include "inputdlg/UserModulatorDlg.h"

#include "libs/nimbrel/Nimbrel.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Script = std::function<void(CDialog&)>;

int RunDialog(CDialog& dialog, UINT idd, const Script& script)
{
    dv::inputdlgtest::EnsureGui();
    dv::ModalScripts scripts;
    scripts.Expect(idd, script);
    const int answer = static_cast<int>(dialog.DoModal());
    EXPECT_TRUE(scripts.Problems().empty());
    return answer;
}

std::vector<std::string> PwmTexts(CDialog& d)
{
    std::vector<std::string> texts;
    for (int id : {1965, 1966, 1967, 1969, 1968}) texts.push_back(std::string(dv::test::Text(d, id)));
    return texts;
}

TEST(PWMModulatorDlg, OpensWithTheDefaultsOfAMissingFrequency)
{
    CPWMModulatorDlg dialog;
    dialog.m_data.m_Fsw = 0;
    dialog.SetDefaults();
    EXPECT_EQ(dialog.m_data.m_Fsw, 250000.0);
    std::vector<std::string> texts;
    RunDialog(dialog, CPWMModulatorDlg::IDD, [&](CDialog& d) {
        texts = PwmTexts(d);
        dv::SavePng(&d, CString((dv::testing::TestOutputFolder("inputdlg") + "/pwm-modulator-334.png").c_str()));
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "1", "3.2 u", "250 k", "4 u"}));
}

TEST(PWMModulatorDlg, OkChecksInOrderAndKeepsTheDialogOpenOnEachRefusal)
{
    const std::unique_ptr<CPlant> buck = dv::inputdlgtest::DefaultPlant(3);
    const std::unique_ptr<CPlant> bridge = dv::inputdlgtest::DefaultPlant(301);
    struct Case {
        const char* why;
        const CPlant* plant;
        double fsw;
        const char *vp, *vv, *tr;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"Vp first", buck.get(), 100e3, "x", "y", "z", "Vp format isn't correct.\nPlease, fix it and try again."},
        {"Vv second", buck.get(), 100e3, "3", "y", "z", "Vv format isn't correct.\nPlease, fix it and try again."},
        {"the record's frequency before tr", buck.get(), 0, "3", "1", "z",
         "Switching frequency introduced together with plant data equals to 0 Hz but it should be greater than "
         "zero.\nPlease, fix the problem and try again."},
        {"tr fourth", buck.get(), 100e3, "3", "1", "z", "tr format isn't correct.\nPlease, fix it and try again."},
        {"Vp equal to Vv", buck.get(), 100e3, "2", "2", "1u",
         "Vp should be greater than Vv.\nPlease, fix the problem and try again."},
        {"tr equal to the period", buck.get(), 100e3, "3", "1", "10u",
         "tr = 10 us.\nTc = 1/fsw = 10 us.\nHowever Tc should be greater than tr.\nPlease, fix the "
         "problem and try again."},
        {"no plant: the base period", nullptr, 250e3, "3", "1", "5u",
         "tr = 5 us.\nTc = 1/fsw = 4 us.\nHowever Tc should be greater than tr.\nPlease, fix the "
         "problem and try again."},
        // The bridge's ramp runs at twice the switching frequency: 6 us fits 10 us of Fsw, not 5 us.
        {"a bridge's own period", bridge.get(), 100e3, "3", "1", "6u",
         "tr = 6 us.\nTc = 1/(2*fsw) = 5 us.\nHowever Tc should be greater than tr.\nPlease, fix the "
         "problem and try again."},
        {"accepted", buck.get(), 100e3, "2.5", "500m", "8u", ""},
        {"a bridge accepted", bridge.get(), 100e3, "1", "0", "4.9u", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CPWMModulatorDlg dialog;
        dialog.m_plant = c.plant;
        dialog.m_data.m_Fsw = c.fsw;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        bool ended = false;
        const int answer = RunDialog(dialog, CPWMModulatorDlg::IDD, [&](CDialog& d) {
            dv::test::SetText(d, CPWMModulatorDlg::IDC_VP, c.vp);
            dv::test::SetText(d, CPWMModulatorDlg::IDC_VV, c.vv);
            dv::test::SetText(d, CPWMModulatorDlg::IDC_TR, c.tr);
            dv::test::Click(d, IDOK);
            ended = d.IsEnded();
            if (!ended) dv::test::Click(d, IDCANCEL);
        });
        if (*c.message) {
            EXPECT_FALSE(ended);
            EXPECT_EQ(answer, IDCANCEL);
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString(c.message));
        } else {
            EXPECT_TRUE(ended);
            EXPECT_EQ(answer, IDOK);
            EXPECT_TRUE(boxes.log.empty());
            double vp = 0, vv = 0, tr = 0;
            ASSERT_TRUE(ElectToNumb(c.vp, vp) && ElectToNumb(c.vv, vv) && ElectToNumb(c.tr, tr));
            EXPECT_EQ(dialog.m_data.m_Vp, vp);
            EXPECT_EQ(dialog.m_data.m_Vv, vv);
            EXPECT_EQ(dialog.m_data.m_tr, tr);
            EXPECT_EQ(dialog.m_data.m_Fsw, c.fsw);
        }
    }
}

TEST(UserModulatorDlg, AnyNumberIsAGainAndOnlyANumber)
{
    struct Case {
        const char* text;
        bool accepted;
        double gain;
    };
    const Case cases[] = {{"0", true, 0}, {"-2", true, -2}, {"1.5k", true, 1500}, {"x", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CUserModulatorDlg dialog;
        EXPECT_EQ(dialog.m_data.m_Gmod, 0.0);
        dialog.SetDefaults();
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CString shown;
        bool ended = false;
        const int answer = RunDialog(dialog, CUserModulatorDlg::IDD, [&](CDialog& d) {
            shown = dv::test::Text(d, CUserModulatorDlg::IDC_GMOD);
            dv::test::SetText(d, CUserModulatorDlg::IDC_GMOD, c.text);
            dv::test::Click(d, IDOK);
            ended = d.IsEnded();
            if (!ended) dv::test::Click(d, IDCANCEL);
        });
        EXPECT_EQ(shown, CString("1"));
        EXPECT_EQ(ended, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(answer, IDOK);
            EXPECT_TRUE(boxes.log.empty());
            EXPECT_EQ(dialog.m_data.m_Gmod, c.gain);
        } else {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString("Gmod format isn't correct.\nPlease, fix it and try again."));
        }
    }
}

TEST(UserModulatorDlg, ShowsTheGainBetweenTheRegulatorAndThePlant)
{
    // The picture (its own drawing, in the data folder) is painted at (15, 30): the red Gmod block
    // sits in its middle, the dialog's face grey around it.
    CUserModulatorDlg dialog;
    QImage shown;
    RunDialog(dialog, CUserModulatorDlg::IDD, [&](CDialog& d) {
        d.RedrawWindow();
        shown = dv::RenderWindow(&d);
        dv::SavePng(&d, CString((dv::testing::TestOutputFolder("inputdlg") + "/user-modulator-335.png").c_str()));
        dv::test::Click(d, IDCANCEL);
    });
    ASSERT_FALSE(shown.isNull());
    int red = 0;
    for (int y = 30; y < 30 + 130; ++y)
        for (int x = 15; x < 15 + 210; ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++red;
        }
    EXPECT_GT(red, 100); // the block's red frame and its name
    EXPECT_EQ(shown.pixelColor(15 + 2, 30 + 2), QColor(255, 255, 255));
}

} // namespace
