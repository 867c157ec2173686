// The digital factors sweep on the buck-boost sample run digitally (Design > Digital control, 12 bits,
// 10 us): its warnings and its line of figures tell the loop the converter runs, held against that
// loop built apart (tests/helpers/HeldDigitalLoopModel.h); a sampling frequency outside what a
// controller samples at is refused naming its field and changes nothing; the trackbar sets only
// sampling frequencies the digital control settings take.
#include "loopdesign/digital/ui/DigiSweep.h"

#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/DigiSettCheck.h"
#include "loopdesign/digital/DigitalCompCalc.h"
#include "tests/document/SampleDesigns.h"
#include "tests/helpers/HeldDigitalLoopModel.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace dv::testing;
using namespace dv::testing::sampled;

std::string S(const CString& s) { return std::string(s); }

class DigitalSweepLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        dv::dialogkittest::EnsureGui();
        for (const SampleDesign& sample : SampleDesigns())
            if (std::string(sample.file) == "examples/Buck-boost (voltage mode).tro") sample.run(doc, host);
        ASSERT_EQ(r.m_compensator.m_type, 4);
    }
    // Design > Digital control at fs with 12 bits and 10 us, as its dialog's OK would set it.
    void RunDigitally(const char* fs)
    {
        host.digitalControl = [fs](DigitalControlInput& in) {
            in.digital = 1;
            in.outer.samplingFrequency = fs;
            in.outer.bits = 12;
            in.outer.delay = "10u";
            return IDOK;
        };
        doc.OnDigitalControl();
    }
    HeldDigitalLoop Model(double fs) const
    {
        const double gain =
            std::abs(r.m_sensor.EvaluateElement({0, 0})) * std::abs(r.m_modulator.EvaluateElement({0, 0}));
        return HeldDigitalLoop(BuckBoostStage(*r.GetPlant()), fs, 10e-6, gain,
                               RoundedBilinear(r.m_compensator, r.m_dat.getFc(), fs, 12));
    }
    void Open(CDigiSweep& d)
    {
        d.m_pDoc = &doc;
        d.m_record = &r;
        d.m_texts = digisweep::LoadTexts(r);
    }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CCtrolDoc doc;
    FlowHost& host = RecordHost<FlowHost>(doc);
    CDocDat& r = doc.m_outerRecord;
};

// At 100 kHz the loop that runs keeps a gain margin under the limit-cycling limit (the analog loop's
// is above it); at 500 kHz it is unstable. The window says so in red and gives the loop's figures.
TEST_F(DigitalSweepLoop, WarningsAndFiguresAreThoseOfTheLoopThatRuns)
{
    const struct {
        const char* fs;
        std::string warning; // the warnings' first line
    } cases[] = {
        {"100k", "[1] Limit cycling oscillations can occur due to gain margin."},
        {"500k", "[1] The loop as it runs is unstable: 2 poles of its closed loop outside the unit circle."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fs);
        RunDigitally(k.fs);
        double fs = 0;
        ASSERT_TRUE(ElectToNumb(k.fs, fs));
        const HeldDigitalLoop model = Model(fs);
        const LoopMargins m = MarginsUpToHalf([&](double f) { return model.Loop(f); }, 1, fs);
        ASSERT_TRUE(m.crossing && m.phaseCrossover);
        CDigiSweep d;
        Open(d);
        dv::ModalScripts scripts;
        std::string warnings, figures;
        scripts.Expect(CDigiSweep::IDD, [&](CDialog& dlg) {
            warnings = S(dv::test::Text(dlg, CDigiSweep::IDC_WARNINGS));
            figures = S(dv::test::Text(dlg, CDigiSweep::IDC_LOOP_FIGURES));
            dv::test::Click(dlg, IDOK);
        });
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(warnings.substr(0, warnings.find("\r\n")), k.warning) << warnings;
        EXPECT_EQ(CDigiSweep::WarningsBackground(warnings.c_str()), RGB(255, 100, 100));
        EXPECT_NEAR(NumberAfter(figures, "fc = "), m.fc, 0.005 * m.fc) << figures;
        EXPECT_NEAR(std::remainder(NumberAfter(figures, "PhM = ") - m.phM, 360), 0, 0.5) << figures;
        // The gain margin of an unstable loop does not apply.
        if (model.UnstablePoles() == 0)
            EXPECT_NEAR(NumberAfter(figures, "GM = "), m.gm, 0.5) << figures;
        else
            EXPECT_NE(figures.find(", GM n/a (unstable)"), std::string::npos) << figures;
        EXPECT_NE(figures.find(model.UnstablePoles() == 0 ? ", stable" : ", unstable"), std::string::npos) << figures;
    }
}

// A sampling frequency out of a controller's range (a hundredth to a hundred times the 100 kHz
// switching frequency) in the value or a limit is refused with the field and the range named: the
// design, the compensator's settings and the texts typed stay as they were. A frequency that is no
// whole ratio of the switching frequency is refused as the digital control settings refuse it.
TEST_F(DigitalSweepLoop, OutOfRangeSamplingIsRefusedAndChangesNothing)
{
    RunDigitally("100k");
    const struct {
        int id;
        const char* typed;
        std::string refusal;
    } cases[] = {
        {CDigiSweep::IDC_FS_MAX, "1e308",
         "Maximum sampling frequency (1.000e+308 Hz) must be between 1 kHz and 10 MHz, from a hundredth to a hundred "
         "times the switching frequency (100 kHz)\n\nField: Sampling frequency (Hz): Maximum"},
        {CDigiSweep::IDC_FS, "1e12",
         "Sampling frequency (1.000e+12 Hz) must be between 1 kHz and 10 MHz, from a hundredth to a hundred times "
         "the switching frequency (100 kHz)\n\nField: Sampling frequency (Hz): Value"},
        {CDigiSweep::IDC_FS_MIN, "10",
         "Minimum sampling frequency (10 Hz) must be between 1 kHz and 10 MHz, from a hundredth to a hundred "
         "times the switching frequency (100 kHz)\n\nField: Sampling frequency (Hz): Minimum"},
        {CDigiSweep::IDC_FS, "147.221k",
         "Sampling frequency (147.221 kHz) must be multiple or submultiple of the switching frequency (100 kHz)"
         "\n\nField: Sampling frequency (Hz): Value"},
    };
    const CMetaFunci before = r.m_compensator;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        for (const int button : {static_cast<int>(CDigiSweep::IDC_APPLY), static_cast<int>(IDOK)}) {
            boxes.log.clear();
            CDigiSweep d;
            Open(d);
            dv::ModalScripts scripts;
            std::string kept;
            int focus = 0;
            bool open = false;
            scripts.Expect(CDigiSweep::IDD, [&](CDialog& dlg) {
                dv::test::SetText(dlg, k.id, k.typed);
                dv::test::Click(dlg, button);
                open = dlg.GetSafeHwnd() && dv::test::IsVisible(dlg, k.id);
                if (!open) return;
                kept = S(dv::test::Text(dlg, k.id));
                const CWnd* focused = CWnd::GetFocus();
                focus = focused ? focused->GetDlgCtrlID() : 0;
                // Cancel puts back what the window opened with.
                dv::test::Click(dlg, IDCANCEL);
            });
            d.DoModal();
            EXPECT_TRUE(open) << "the window stays open";
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(S(boxes.log[0].text), k.refusal);
            EXPECT_EQ(kept, k.typed);
            EXPECT_EQ(focus, k.id);
            EXPECT_EQ(r.m_compensator.m_fs, before.m_fs);
            EXPECT_EQ(r.m_compensator.m_fsStart, before.m_fsStart);
            EXPECT_EQ(r.m_compensator.m_fsEnd, before.m_fsEnd);
            EXPECT_EQ(r.m_compensator.m_qb[0], before.m_qb[0]);
        }
    }
}

// Swept from 50 kHz to 500 kHz on the 100 kHz converter, the trackbar sets only whole multiples and
// submultiples of the switching frequency whose text the digital control settings take, the one
// nearest the thumb; the design runs at the value shown.
TEST_F(DigitalSweepLoop, TheTrackbarKeepsToRatiosTheSettingsTake)
{
    RunDigitally("100k");
    const double fsw = doc.DigitalControlSwitchingFrequency();
    ASSERT_EQ(fsw, 100e3);
    CDigiSweep d;
    Open(d);
    dv::ModalScripts scripts;
    struct Step {
        int position;
        std::string shown;
        double running;
    };
    std::vector<Step> steps;
    scripts.Expect(CDigiSweep::IDD, [&](CDialog& dlg) {
        dv::test::Click(dlg, CDigiSweep::IDC_FACTOR_FS);
        // The thumb at 1000·log10(f/50k) for f: 73.1k (nearer 100k than 50k on the scale), 147.2k
        // (nearer 200k), 233k, 412k and the ends.
        for (int position : {0, 165, 469, 668, 916, 1000}) {
            dv::test::MoveSlider(dlg, CDigiSweep::IDC_SLIDER, position);
            dv::test::ProcessEvents();
            steps.push_back({position, S(dv::test::Text(dlg, CDigiSweep::IDC_FS)), r.m_compensator.m_fs});
        }
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
    const char* const expected[] = {"50k", "100k", "200k", "200k", "400k", "500k"};
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].position);
        EXPECT_EQ(steps[i].shown, expected[i]);
        double value = 0;
        ASSERT_TRUE(ElectToNumb(steps[i].shown.c_str(), value));
        EXPECT_EQ(steps[i].running, value);
        EXPECT_TRUE(CheckDigitalSettings(1, steps[i].shown.c_str(), "", fsw).IsEmpty()) << "the settings take it";
    }
    EXPECT_EQ(r.m_compensator.m_fs, 100e3) << "Cancel puts back what the window opened with";
}

} // namespace
