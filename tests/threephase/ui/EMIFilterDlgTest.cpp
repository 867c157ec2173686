// The EMI spectrum window, run modally with scripted file dialogs and message boxes.
#include "threephase/ui/EMIFilterDlg.h"

#include "core/GraphPresets.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WinDefs.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace {

using D = CEMIFilterDlg;

// 40000 rows 0.5 µs apart: 3 V at 160 kHz and 1 V at 185 kHz, one 50 Hz period.
std::string TwoTonesFile()
{
    // 40000 rows × 0.5 µs = 20 ms, one period of 50 Hz. Both tones fit a whole number of cycles
    // into it, 160000 × 0.02 = 3200 and 185000 × 0.02 = 3700, so neither is cut off at the end of
    // the record.
    const std::string path = dv::testing::TestOutputFolder("emi") + "/two-tones.txt";
    std::ofstream out(path);
    char line[64];
    for (int k = 0; k < 40000; ++k) {
        const double t = k * 0.5e-6;
        const double v = 3 * std::sin(2 * std::numbers::pi * 160000 * t) + std::sin(2 * std::numbers::pi * 185000 * t);
        // 17 significant digits let each double be read back exactly, so rounding in the text
        // cannot disturb the tight tolerance used on the result.
        std::snprintf(line, sizeof line, "%.17g\t%.17g\n", t, v);
        out << line;
    }
    return path;
}

std::string OneRowFile()
{
    const std::string path = dv::testing::TestOutputFolder("emi") + "/one-row.txt";
    // The temporary stream is closed at the end of this statement, so the row is on disk before
    // the path is returned.
    std::ofstream(path) << "0 1\n";
    return path;
}

// Replaces the message boxes and file dialogs for the length of one test. Each scope is declared
// after the object it points to, so it is destroyed first. The logs are not cleared between steps,
// which is why the tests expect growing counts and read the newest entry by index.
class SpectrumWindow : public ::testing::Test {
protected:
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope fileScope{&files};
};

// Reads the template alone and opens no window, so it needs none of the scripted services.
TEST(EMIFilterTemplate, ControlsAndTexts)
{
    const dv::DialogTemplate* t = dv::FindDialogTemplate(D::IDD);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "EMI Filter");
    EXPECT_EQ(t->cx, 641);
    EXPECT_EQ(t->cy, 315);
    const std::map<int, std::string> texts = {
        {1986, "Load Data"}, {1987, "Compute"}, {1988, "FFT"}, {1989, "Quasi-Peak Detector"},
        {1990, "Summation Quasi-Peak Detector"}, {1991, "CISPR 16 - Class A"}, {1992, "CISPR 16 - Class B"},
        {1993, "Loading..."}, {1994, "Computing..."}};
    std::set<std::string> labels;
    std::map<int, std::string> found;
    for (const dv::DialogControl& c : t->controls) {
        // Plain labels share the id IDC_STATIC and would overwrite one another in a map, so they
        // are collected by text. A null text becomes an empty string, because a std::string cannot
        // be built from a null pointer.
        if (c.id == IDC_STATIC) labels.insert(c.text ? c.text : "");
        else found[c.id] = c.text ? c.text : "";
    }
    // A control missing from the template gives an empty string here, so it fails the comparison
    // under its id.
    for (const auto& [id, text] : texts) EXPECT_EQ(found[id], text) << id;
    // These controls are checked for presence, not for their text.
    for (int id : {1981, 1983, 1984, 1985}) EXPECT_TRUE(found.count(id)) << id;
    for (const char* label : {"PFC Grid Frequency (Hz)", "Initial Frequency (Hz)", "End Frequency (Hz)", "Summatory Frequency"})
        EXPECT_TRUE(labels.count(label)) << label;
}

// One session taken from load to compute and then through two refused inputs, so that the refusals
// can be checked against results that already exist.
TEST_F(SpectrumWindow, LoadComputeShowAndRefuse)
{
    const std::string path = TwoTonesFile();
    files.Choose(CString(path));
    D dlg;
    // The script is only registered here and runs inside DoModal below. w and dlg are the same
    // window: w is driven as a user would, dlg is asked for its state. A failed ASSERT leaves the
    // lambda, not the test.
    scripts.Expect(D::IDD, [&](CDialog& w) {
        EXPECT_FALSE(dv::test::IsEnabled(w, D::IDC_COMPUTE));
        EXPECT_TRUE(dv::test::IsEnabled(w, D::IDC_LOAD));
        EXPECT_FALSE(dv::test::IsVisible(w, D::IDC_LOADING));
        EXPECT_FALSE(dv::test::IsVisible(w, D::IDC_COMPUTING));
        EXPECT_EQ(dv::test::Text(w, D::IDC_FINIT), CString("150 k"));
        CRect r;
        w.GetWindowRect(&r);
        EXPECT_GE(r.Width(), 740);
        EXPECT_GE(r.Height(), 400);

        ASSERT_TRUE(dv::test::Click(w, D::IDC_LOAD));
        ASSERT_EQ(files.log.size(), 1u);
        EXPECT_TRUE(dlg.IsLoaded());
        EXPECT_EQ(dlg.GetWaveform().samples.size(), 40000u);
        EXPECT_TRUE(dv::test::IsEnabled(w, D::IDC_COMPUTE));
        EXPECT_FALSE(dv::test::IsVisible(w, D::IDC_LOADING));

        // Narrows the range to 150 k to 200 k, which still holds both tones.
        dv::test::SetText(w, D::IDC_FEND, "200 k");
        ASSERT_TRUE(dv::test::Click(w, D::IDC_COMPUTE));
        ASSERT_TRUE(dlg.IsComputed());
        EXPECT_TRUE(boxes.log.empty());
        // A step of 2 kHz fits both checks: 25 values run from 150 k to 198 k, and index 5 is 150
        // k + 5 × 2 k = 160 k, the stronger tone.
        EXPECT_EQ(dlg.GetResult().qpValues.size(), 25u);
        EXPECT_NEAR(dlg.GetResult().qpValues[5], 127.893716740, 1e-6); // 160 kHz
        ASSERT_EQ(dlg.m_set.getNumFunctions(0), 5);
        // Both buttons must be usable again once the computation is over.
        EXPECT_TRUE(dv::test::IsEnabled(w, D::IDC_LOAD) && dv::test::IsEnabled(w, D::IDC_COMPUTE));
        EXPECT_FALSE(dv::test::IsVisible(w, D::IDC_COMPUTING));
        const std::string folder = dv::testing::TestOutputFolder("emi");
        EXPECT_TRUE(dv::SavePng(&w, CString(folder + "/emi-spectrum.png")));

        // A box takes its curve out at once.
        ASSERT_TRUE(dv::test::Tick(w, D::IDC_SHOW_FFT, false));
        ASSERT_EQ(dlg.m_set.getNumFunctions(0), 4);
        // With the FFT curve gone the later curves move up, so index 0 now holds the summation
        // curve. Look curves up by id, not by a fixed position.
        EXPECT_EQ(dlg.m_set.getFunctionId(0, 0), kCurveSummaryQP);

        // A text that is not a number: the message, the focus on its edit, the results kept;
        // the grid frequency before it is already read.
        dv::test::SetText(w, D::IDC_FGRID, "60");
        dv::test::SetText(w, D::IDC_FINIT, "x");
        ASSERT_TRUE(dv::test::Click(w, D::IDC_COMPUTE));
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString("Value format is not correct, please try again."));
        EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(D::IDC_FINIT));
        EXPECT_EQ(dlg.GetSettings().fgrid, 60.0);
        EXPECT_EQ(dlg.GetResult().qpValues.size(), 25u);
        // Still four: a refused computation neither clears the plot nor brings back the curve
        // taken out above.
        EXPECT_EQ(dlg.m_set.getNumFunctions(0), 4);
        // A summation step that would never end the window loop: the same message, on its edit.
        dv::test::SetText(w, D::IDC_FINIT, "150 k");
        dv::test::SetText(w, D::IDC_FSUM, "0");
        ASSERT_TRUE(dv::test::Click(w, D::IDC_COMPUTE));
        ASSERT_EQ(boxes.log.size(), 2u);
        EXPECT_EQ(boxes.log[1].text, CString("Value format is not correct, please try again."));
        EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(D::IDC_FSUM));
        EXPECT_EQ(dlg.GetResult().qpValues.size(), 25u);

        dv::test::PressEscape(w);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Zero left means the script did run; without this a window that never opened would pass with
    // its checks skipped.
    EXPECT_EQ(scripts.Remaining(), 0u);
}

// The four choices are used up in order, one for each click on Load, so the queue and the clicks
// below must be changed together.
TEST_F(SpectrumWindow, FilesThatCannotBeUsed)
{
    files.Choose("/nonexistent/folder/wave.txt");
    files.Choose(CString(OneRowFile()));
    files.Choose(CString(TwoTonesFile()));
    files.Choose(CString(OneRowFile()));
    D dlg;
    scripts.Expect(D::IDD, [&](CDialog& w) {
        ASSERT_TRUE(dv::test::Click(w, D::IDC_LOAD));
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString("It wasn't possible to open file."));
        EXPECT_FALSE(dlg.IsLoaded());

        ASSERT_TRUE(dv::test::Click(w, D::IDC_LOAD));
        ASSERT_EQ(boxes.log.size(), 2u);
        // This file opens but holds too little, so it gets a message of its own, different from
        // that of a file that cannot be opened.
        EXPECT_EQ(boxes.log[1].text, CString("The file must hold at least two rows of time and voltage."));
        EXPECT_FALSE(dlg.IsLoaded());
        EXPECT_FALSE(dv::test::IsEnabled(w, D::IDC_COMPUTE));
        EXPECT_TRUE(dv::test::IsEnabled(w, D::IDC_LOAD));

        // A good file, then a bad one: the bad one is not used and nothing can be computed.
        ASSERT_TRUE(dv::test::Click(w, D::IDC_LOAD));
        EXPECT_TRUE(dlg.IsLoaded());
        ASSERT_TRUE(dv::test::Click(w, D::IDC_LOAD));
        EXPECT_FALSE(dlg.IsLoaded());
        // The samples of the good file are still in memory after the refusal. IsLoaded, not the
        // size of the waveform, tells whether there is something to compute.
        EXPECT_EQ(dlg.GetWaveform().samples.size(), 40000u);
        EXPECT_FALSE(dv::test::IsEnabled(w, D::IDC_COMPUTE));

        // The close box ends the run like Escape.
        w.SendMessage(WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(scripts.Remaining(), 0u);
}

// Two ways for a computation to give no result from the same loaded file: one explained by a
// message, the other silent.
TEST_F(SpectrumWindow, FewerThanFourSamplesPerPeriodIsSaidAndTooShortAFileIsNot)
{
    const std::string coarse = dv::testing::TestOutputFolder("emi") + "/coarse.txt";
    {
        // The braces close the stream, so the rows are written out before the window loads the
        // file. At 50 Hz a period is 20 ms and 20 / 6 = 3.3, below the four samples needed.
        std::ofstream out(coarse);
        for (int k = 0; k < 10; ++k) out << k * 0.006 << " " << k << "\n"; // 3 samples per 50 Hz period
    }
    files.Choose(CString(coarse));
    D dlg;
    scripts.Expect(D::IDD, [&](CDialog& w) {
        ASSERT_TRUE(dv::test::Click(w, D::IDC_LOAD));
        ASSERT_TRUE(dv::test::Click(w, D::IDC_COMPUTE));
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString("The waveform has fewer than 4 samples per grid period."));
        EXPECT_FALSE(dlg.IsComputed());
        // One grid period of 1 Hz is longer than the file: nothing is said.
        dv::test::SetText(w, D::IDC_FGRID, "1");
        // At 1 Hz a period holds 1 / 0.006, about 166 samples, so the limit of four is met, but
        // the rows span just 9 × 6 = 54 ms of the 1 s needed. The log stays at the one earlier
        // message.
        ASSERT_TRUE(dv::test::Click(w, D::IDC_COMPUTE));
        EXPECT_EQ(boxes.log.size(), 1u);
        EXPECT_FALSE(dlg.IsComputed());
        dv::test::PressEscape(w);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

} // namespace
