// The digital control settings, the digital factors sweep and the sampling-period prompt, opened
// as their openers open them.
#include "loopdesign/digital/ui/DigiSett.h"
#include "loopdesign/digital/ui/DigiSweep.h"
#include "loopdesign/digital/ui/SetTsDlg.h"

#include "document/CtrolDoc.h"
#include "tests/TestOutput.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TitleBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string S(const CString& s) { return std::string(s); }

// Returns the entries in list order. The id must be that of a combo box, since the cast is
// unchecked, and the dialog must be open.
std::vector<std::string> ComboEntries(CDialog& dlg, int id)
{
    std::vector<std::string> out;
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(id));
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString entry;
        combo->GetLBText(i, entry);
        out.push_back(S(entry));
    }
    return out;
}

// Each refusal names its field (the loop's group and the label) and keeps the dialog open; the
// bits number takes 2 to 64, where a word has a sign bit and a step.
TEST(DigiSett, RefusalsNameTheirFieldAndTheBitsNumberItsRange)
{
    dv::dialogkittest::EnsureGui();
    const std::string single = "\n\nField: Single loop: Sampling frequency (Hz)";
    const std::string outer = "\n\nField: Outer loop: Sampling frequency (Hz)";
    const std::string inner = "\n\nField: Inner loop: Sampling frequency (Hz)";
    // One opening of the dialog: the frequencies as texts given by the opener, the bits as typed
    // in the window. Design type 1 has a single loop; types 2 and 3 have an outer and an inner
    // one.
    struct Case {
        int designType;
        const char* outer;
        const char* inner;
        const char* bits;
        const char* innerBits;
        std::string refusal; // empty: closes with OK
    };
    // The ratio is judged before the range. At 100 kHz, 50k is a half and 300k three times, while
    // 150k is 1.5 times and fails. 0 and -1 read as numbers, so they fail on the ratio and not on
    // the format. 1e12 is a whole 10^7 times and 500 is 1/200, so both reach the range message.
    const Case cases[] = {
        {1, "50k", "", "12", "12", ""},
        {1, "100k", "", "12", "12", ""},
        {1, "300k", "", "12", "12", ""},
        {1, "150k", "", "12", "12",
         "Sampling frequency (150 kHz) must be multiple or submultiple of the switching frequency (100 kHz)" + single},
        {1, "abc", "", "12", "12", "Sampling frequency format isn't correct" + single},
        {1, "0", "", "12", "12",
         "Sampling frequency (0 Hz) must be multiple or submultiple of the switching frequency (100 kHz)" + single},
        {1, "-1", "", "12", "12",
         "Sampling frequency (-1 Hz) must be multiple or submultiple of the switching frequency (100 kHz)" + single},
        {2, "150k", "100k", "12", "12",
         "Outer loop sampling frequency (150 kHz) must be multiple or submultiple of the switching frequency "
         "(100 kHz)" + outer},
        {3, "100k", "70k", "12", "12",
         "Inner loop sampling frequency (70 kHz) must be multiple or submultiple of the switching frequency "
         "(100 kHz)" + inner},
        {2, "100k", "x", "12", "12", "Sampling frequency format isn't correct" + inner},
        // Whole ratios all (every double above 2^53 is whole), but no sampling a controller does:
        // a hundredth to a hundred times the switching frequency, both ends taken.
        {1, "1e308", "", "12", "12",
         "Sampling frequency (1.000e+308 Hz) must be between 1 kHz and 10 MHz, from a hundredth to a hundred times "
         "the switching frequency (100 kHz)" + single},
        {1, "1e12", "", "12", "12",
         "Sampling frequency (1.000e+12 Hz) must be between 1 kHz and 10 MHz, from a hundredth to a hundred times "
         "the switching frequency (100 kHz)" + single},
        {1, "500", "", "12", "12",
         "Sampling frequency (500 Hz) must be between 1 kHz and 10 MHz, from a hundredth to a hundred times the "
         "switching frequency (100 kHz)" + single},
        {1, "1k", "", "12", "12", ""},
        {1, "10M", "", "12", "12", ""},
        {3, "100k", "1e12", "12", "12",
         "Inner loop sampling frequency (1.000e+12 Hz) must be between 1 kHz and 10 MHz, from a hundredth to a "
         "hundred times the switching frequency (100 kHz)" + inner},
        // The bits number: its range, its ends, and the inner loop's only where there is one.
        {1, "100k", "", "0", "12", "Please enter an integer between 2 and 64.\n\nField: Single loop: Bits number"},
        {1, "100k", "", "65", "12", "Please enter an integer between 2 and 64.\n\nField: Single loop: Bits number"},
        {1, "100k", "", "1.5", "12", "Please enter an integer.\n\nField: Single loop: Bits number"},
        {1, "100k", "", "2", "0", ""},
        {1, "100k", "", "64", "0", ""},
        {2, "100k", "100k", "12", "1", "Please enter an integer between 2 and 64.\n\nField: Inner loop: Bits number"},
        {3, "100k", "100k", "0", "12", "Please enter an integer between 2 and 64.\n\nField: Outer loop: Bits number"},
    };
    // A new dialog, script and message log for each case, so that nothing typed or refused in one
    // carries over to the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.outer) + " " + k.inner + " bits " + k.bits + " " + k.innerBits);
        CDigiSett d;
        d.m_designType = k.designType;
        d.m_fsw = 100e3;
        d.m_fs = k.outer;
        d.m_innerFs = k.inner;
        dv::ModalScripts scripts;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        int focus = 0;
        scripts.Expect(CDigiSett::IDD, [&](CDialog& dlg) {
            dv::test::SetText(dlg, CDigiSett::IDC_BITS, k.bits);
            // Typed for a single loop too, where the inner fields are hidden: the cases with 0
            // here and design type 1 must still close with OK.
            dv::test::SetText(dlg, CDigiSett::IDC_INNER_BITS, k.innerBits);
            dv::test::Click(dlg, IDOK);
            // After a refusal the window is still up and the script has to cancel it, or DoModal
            // would not return. The focus is read before that, while the refused field still holds
            // it.
            if (dlg.GetSafeHwnd() && dv::test::IsVisible(dlg, CDigiSett::IDC_FS)) {
                const CWnd* focused = CWnd::GetFocus();
                focus = focused ? focused->GetDlgCtrlID() : 0;
                dv::test::Click(dlg, IDCANCEL);
            }
        });
        const INT_PTR answer = d.DoModal();
        if (!k.refusal.empty()) {
            EXPECT_EQ(answer, IDCANCEL);
            // A fatal failure here leaves the whole test, not just this case, so the cases after
            // it do not run.
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(S(boxes.log[0].text), k.refusal);
            // The focus on the field named.
            const std::string field = k.refusal.substr(k.refusal.rfind("Field: ") + 7);
            // The two bits fields are matched by their full names first, so what still begins with
            // "Inner" is the inner frequency. The rest, "Single loop" and "Outer loop" frequencies
            // alike, share the first group's field. For "Inner loop: Sampling frequency (Hz)" the
            // result is IDC_INNER_FS.
            const int expected = field == "Single loop: Bits number" || field == "Outer loop: Bits number"
                                     ? CDigiSett::IDC_BITS
                                 : field == "Inner loop: Bits number" ? CDigiSett::IDC_INNER_BITS
                                 : field.rfind("Inner", 0) == 0     ? CDigiSett::IDC_INNER_FS
                                                                    : CDigiSett::IDC_FS;
            EXPECT_EQ(focus, expected);
        } else {
            EXPECT_EQ(answer, IDOK);
            EXPECT_TRUE(boxes.log.empty()) << S(boxes.log.empty() ? CString() : boxes.log[0].text);
        }
    }
}

TEST(DigiSett, SingleLoopShowsTheFirstGroupOnly)
{
    dv::dialogkittest::EnsureGui();
    // Indexed by design type less one: the single loop's width first, then the double loop's. They
    // are compared after both windows have closed.
    int widths[2] = {0, 0};
    bool innerShown = true, firstShown = false;
    std::string title;
    for (int designType : {1, 2}) {
        CDigiSett d;
        d.m_designType = designType;
        d.m_fsw = 100e3;
        dv::ModalScripts scripts;
        scripts.Expect(CDigiSett::IDD, [&](CDialog& dlg) {
            CRect r;
            dlg.GetWindowRect(&r);
            widths[designType - 1] = r.Width();
            if (designType == 2) title = S(dv::test::Text(dlg, CDigiSett::IDC_FIRST_GROUP));
            if (designType == 1) {
                // One visible inner field is enough to fail the check, hence the "or"; the first
                // group needs both of its fields visible, hence the "and".
                innerShown = dv::test::IsVisible(dlg, CDigiSett::IDC_INNER_FS) ||
                             dv::test::IsVisible(dlg, CDigiSett::IDC_INNER_DELAY);
                firstShown = dv::test::IsVisible(dlg, CDigiSett::IDC_FS) && dv::test::IsVisible(dlg, CDigiSett::IDC_DELAY);
            }
            dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("loopdesign") + "/digital-settings-" +
                                       (designType == 1 ? "single" : "double") + ".png").c_str()));
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
    }
    // Half the window and 4 pixels, or wider where the title bar needs it for the caption; the
    // inner loop's fields are hidden, not cut at the edge.
    EXPECT_EQ(widths[0], std::max(widths[1] / 2 + 4, dv::CaptionWindowWidth("Digital control settings")));
    EXPECT_GE(widths[0], 256); // openbox shows the caption whole from 256 pixels on
    EXPECT_FALSE(innerShown);
    EXPECT_TRUE(firstShown);
    // The spaces belong to the group's caption. It is read with two loops, where the first group
    // stands for the outer one.
    EXPECT_EQ(title, " Outer loop ");
}

TEST(SetTsDlg, TakesAPositivePeriodOnly)
{
    dv::dialogkittest::EnsureGui();
    struct Case {
        double ts;       // given by the opener
        const char* shown;
        const char* typed;
        const char* refusal; // then Cancel
        // What m_Ts must hold after the window closes: the value typed if it was accepted,
        // otherwise the opener's value unchanged.
        double stored;
    };
    // A period of 0 from the opener shows as an empty field and not as "0". The first case also
    // replaces a valid period, so its stored 0.001 can come from the typed text alone.
    const Case cases[] = {
        {2e-5, "20 u", "1m", "", 0.001},
        {0, "", "abc", "Ts value format is not correct.", 0},
        // A period that is not positive is no period: refused as a text that does not read.
        {1e-6, "1 u", "0", "Ts value format is not correct.", 1e-6},
        {1e-6, "1 u", "-1u", "Ts value format is not correct.", 1e-6},
    };
    for (const Case& k : cases) {
        CSetTsDlg d;
        d.m_Ts = k.ts;
        d.m_prompt = "The equation has no sampling period.";
        dv::ModalScripts scripts;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        std::string shown, prompt;
        bool focusOnTs = false;
        scripts.Expect(CSetTsDlg::IDD, [&](CDialog& dlg) {
            // Read before the new text is typed, since it checks how the opener's number is
            // formatted: 2e-5 shows as "20 u".
            shown = S(dv::test::Text(dlg, CSetTsDlg::IDC_TS));
            prompt = S(dv::test::Text(dlg, CSetTsDlg::IDC_PROMPT));
            dv::test::SetText(dlg, CSetTsDlg::IDC_TS, k.typed);
            dv::test::Click(dlg, IDOK);
            if (dlg.GetSafeHwnd() && dv::test::IsVisible(dlg, CSetTsDlg::IDC_TS)) {
                CWnd* focus = CWnd::GetFocus();
                focusOnTs = focus && focus->GetDlgCtrlID() == CSetTsDlg::IDC_TS;
                dv::test::Click(dlg, IDCANCEL);
            }
        });
        const INT_PTR answer = d.DoModal();
        EXPECT_EQ(shown, k.shown);
        EXPECT_EQ(prompt, "The equation has no sampling period.");
        // Compared to within a few units in the last place, because a typed text such as "1m" goes
        // through a conversion that may round.
        EXPECT_DOUBLE_EQ(d.m_Ts, k.stored) << k.typed;
        // An empty refusal starts with its terminating zero, which marks the case as accepted.
        if (*k.refusal) {
            EXPECT_EQ(answer, IDCANCEL);
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(S(boxes.log[0].text), k.refusal);
            EXPECT_TRUE(focusOnTs) << k.typed;
        } else {
            EXPECT_EQ(answer, IDOK);
        }
    }
}

// A computed buck Type 3 design, digital at its switching frequency (250 kHz) and 12 bits.
class DigiSweepTest : public ::testing::Test {
protected:
    // The analog design is built and calculated first and made digital last, so the sweep starts
    // from a complete compensator. If the calculation fails, the fatal assertion keeps the test
    // body from running.
    void SetUp() override
    {
        dv::dialogkittest::EnsureGui();
        doc.m_designType = CCtrolDoc::kDesignSingleLoop;
        CDocDat& r = doc.m_outerRecord;
        dv::testing::VoltageModeBuckLoop(r, 4, 20000, 60);
        doc.RelinkNestedRecords();
        ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
        dv::testing::MakeDigital(r, 250e3, 12, 1e-6);
    }
    // Gives the dialog pointers into the fixture's document, so what the sweep changes can be seen
    // there while the window is open. The field texts are taken at this call.
    void Open(CDigiSweep& d)
    {
        d.m_pDoc = &doc;
        d.m_record = &doc.m_outerRecord;
        d.m_texts = digisweep::LoadTexts(doc.m_outerRecord);
    }
    // A reference and not a copy, so each use reads the compensator as it stands at that moment,
    // even in the middle of a script.
    CMetaFunci& C() { return doc.m_outerRecord.m_compensator; }
    dv::ScriptedMessageBoxes boxes;
    // Built on the address of boxes, so it has to be declared after it; members are destroyed in
    // reverse order, which ends the scope before the log goes.
    dv::MessageBoxScope boxScope{&boxes};
    CCtrolDoc doc;
};

TEST_F(DigiSweepTest, BitsMoveTheDesignAndCancelRestoresIt)
{
    const double qb0 = C().m_qb[0];
    CDigiSweep d;
    Open(d);
    dv::ModalScripts scripts;
    std::vector<std::string> entries;
    bool delayChosen = false;
    int thumb = -1, bitsAtMove = 0;
    double qbAtMove = 0;
    std::string bitsText, afterRepaint;
    scripts.Expect(CDigiSweep::IDD, [&](CDialog& dlg) {
        entries = ComboEntries(dlg, CDigiSweep::IDC_LOOP);
        delayChosen = dv::test::IsChecked(dlg, CDigiSweep::IDC_FACTOR_DELAY);
        // Read while the delay is still the chosen factor, because the slider is about to serve
        // the bits.
        thumb = static_cast<CSliderCtrl*>(dlg.GetDlgItem(CDigiSweep::IDC_SLIDER))->GetPos();
        // The slider moves whichever factor is chosen, so the choice comes before the move;
        // otherwise the delay would change.
        dv::test::Click(dlg, CDigiSweep::IDC_FACTOR_BITS);
        dv::test::MoveSlider(dlg, CDigiSweep::IDC_SLIDER, 500);
        dv::test::ProcessEvents();
        bitsText = S(dv::test::Text(dlg, CDigiSweep::IDC_BITS));
        // Taken from the design while the window is still open: the move acts at once, without
        // waiting for Apply or OK.
        bitsAtMove = C().m_bits;
        qbAtMove = C().m_qb[0];
        // A value typed after the move survives the trackbar's next repaint.
        dv::test::SetText(dlg, CDigiSweep::IDC_BITS, "14");
        dlg.GetDlgItem(CDigiSweep::IDC_SLIDER)->Invalidate();
        dv::test::ProcessEvents();
        afterRepaint = S(dv::test::Text(dlg, CDigiSweep::IDC_BITS));
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(entries, std::vector<std::string>{"Single loop"});
    EXPECT_TRUE(delayChosen);
    // The scale is logarithmic: log10(1/0.1) / log10(10/0.1) = 1/2, halfway along the 0 to 1000
    // travel.
    EXPECT_EQ(thumb, 500); // 1 us on 0.1 us .. 10 us
    EXPECT_EQ(bitsText, "16");
    EXPECT_EQ(bitsAtMove, 16);
    // The coefficient differs too, so the move recalculated the compensator and did not merely
    // store another number of bits.
    EXPECT_NE(qbAtMove, qb0);
    EXPECT_EQ(afterRepaint, "14");
    // Cancel goes back to the 12 bits at opening, past both the 16 set by the slider and the 14
    // typed but not applied.
    EXPECT_EQ(C().m_bits, 12);
    EXPECT_EQ(C().m_fs, 250e3);
    EXPECT_EQ(C().m_qb[0], qb0);
}

TEST_F(DigiSweepTest, WarningsAndPlacement)
{
    CDigiSweep d;
    Open(d);
    // The warnings are the loop's as the converter runs it: at 250 kHz with 1 us its gain margin
    // lies under the limit-cycling limit (that loop's figures are held against a model of it in
    // DigitalSweepLoopTest), whatever the record last kept of the analog loop's.
    doc.m_outerRecord.m_values.gainMargin = 20;
    doc.m_outerRecord.m_values.limitCycleIndex = 0;
    dv::ModalScripts scripts;
    std::string warnings;
    CRect placed;
    scripts.Expect(CDigiSweep::IDD, [&](CDialog& dlg) {
        warnings = S(dv::test::Text(dlg, CDigiSweep::IDC_WARNINGS));
        dlg.GetWindowRect(&placed);
        dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("loopdesign") + "/digital-sweep-warning.png").c_str()));
        dv::test::Click(dlg, IDOK);
    });
    // A standing warning informs without blocking: OK still closes the window.
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(warnings, "[1] Limit cycling oscillations can occur due to gain margin.\r\n"
                        "Please, see \"Limit cycling\" in help file.");
    EXPECT_EQ(CDigiSweep::WarningsBackground(warnings.c_str()), RGB(255, 100, 100));
    EXPECT_EQ(CDigiSweep::WarningsBackground("No warnings"), RGB(255, 255, 255));
    const CRect area = dv::Screen().WorkArea();
    // The window sits a quarter of its width left of the centre line, unless that would push it
    // past the right edge. With an area 1000 wide from 0, a width of 400 gives min(400, 600) =
    // 400, and a width of 900 gives min(275, 100) = 100.
    EXPECT_EQ(placed.left, std::min(area.left + area.Width() / 2 - placed.Width() / 4, area.right - placed.Width()));
    EXPECT_EQ(placed.top, area.top + (area.Height() - placed.Height()) / 2);
}

TEST_F(DigiSweepTest, LoopChangeAsksAndTheNewLoopBecomesActive)
{
    doc.m_designType = CCtrolDoc::kDesignDoubleLoop;
    // 0 is the outer loop, the one Open hands over, so the 1 expected at the end can come from the
    // change of loop alone.
    doc.m_activeLoop = 0;
    CDocDat& inner = doc.m_innerRecord;
    inner.m_compensator.m_fs = 400e3;
    inner.m_compensator.m_bits = 10;
    inner.m_compensator.m_td = 2e-6;
    CDigiSweep d;
    Open(d);
    // The answer is queued before the dialog opens because the question comes up inside the
    // script, when another loop is chosen.
    boxes.Answer(IDNO);
    dv::ModalScripts scripts;
    std::vector<std::string> entries;
    std::string shownFs;
    scripts.Expect(CDigiSweep::IDD, [&](CDialog& dlg) {
        entries = ComboEntries(dlg, CDigiSweep::IDC_LOOP);
        // An edit left pending on the outer loop: this is what the No answer has to discard.
        dv::test::SetText(dlg, CDigiSweep::IDC_FS, "100k");
        // Chosen by its text, since the list order is not the loop number: "Inner loop" comes
        // first in the list but is active loop 1.
        dv::test::Choose(dlg, CDigiSweep::IDC_LOOP, "Inner loop");
        shownFs = S(dv::test::Text(dlg, CDigiSweep::IDC_FS));
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(entries, (std::vector<std::string>{"Inner loop", "Outer loop"}));
    // One question for the whole session: the OK that follows the change does not ask again.
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "Do you wish to keep digital factors for outer loop regulator?");
    EXPECT_EQ(doc.m_activeLoop, 1);
    EXPECT_EQ(shownFs, "400k");
    EXPECT_EQ(C().m_fs, 250e3); // No: the outer loop keeps what it had
    // The 100k typed for the outer loop did not pass to the inner one, and OK stored its own
    // frequency unchanged.
    EXPECT_EQ(inner.m_compensator.m_fs, 400e3);
}

} // namespace
