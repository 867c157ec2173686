// Design > Digital control on the buck-boost sample, run in this process on the test's X server
// with its window manager, grabs of the whole screen at each step: at 50 kHz (a stable loop of less
// margin than the analog one) and at 500 kHz (a loop the rounding leaves unstable) the status bar,
// the method panel, the solution map's status line and the Bode, Nyquist and steps panes all tell
// the loop that runs.
#include "tests/screen/InProcessFixture.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/digital/ui/DigiSett.h"
#include "loopdesign/ui/method/Method.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"

#include "platform/ui/QtServices.h"
#include "platform/ui/TestDriver.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using dv::screentest::RunUntil;

std::string S(const CString& s) { return std::string(s.c_str()); }

class DigitalControlScreen : public dv::screentest::InProcessScreenTest {
protected:
    dv::QtScreenMetrics metrics;
    dv::ScreenScope screenScope{&metrics};
    CCtrolDoc* doc = nullptr;

    bool StartOnSample()
    {
        const char* data = std::getenv("DRAVOLINE_DATA_DIR");
        if (!data || !*data) return false;
        if (!Start(std::string(data) + "/examples/Buck-boost (voltage mode).tro")) return false;
        auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        auto* frame = main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
        doc = frame ? frame->GetCtrolDoc() : nullptr;
        return doc != nullptr;
    }
    // Design > Digital control answered as a person would: the sampling frequency typed, OK.
    void DigitalControl(const char* fs)
    {
        dv::ModalScripts scripts;
        scripts.Expect(CDigiSett::IDD, [&](CDialog& d) {
            dv::test::Tick(d, CDigiSett::IDC_CALCULATE, true);
            dv::test::SetText(d, CDigiSett::IDC_FS, fs);
            dv::test::SetText(d, CDigiSett::IDC_BITS, "12");
            dv::test::SetText(d, CDigiSett::IDC_DELAY, "10u");
            dv::test::Click(d, IDOK);
        });
        doc->OnDigitalControl();
        // The idle pass that refreshes the status bar, and the panes painted.
        QElapsedTimer clock;
        clock.start();
        RunUntil([&] { return clock.elapsed() > 1500; });
    }
    std::string MethodNote()
    {
        auto* box = dynamic_cast<CMethodBox*>(doc->GetMethodPanel());
        return box ? S(box->Method().GetCrossingNote()) : std::string();
    }
};

TEST_F(DigitalControlScreen, EveryPaneThePanelAndTheStatusBarTellOneLoop)
{
    ASSERT_TRUE(StartOnSample());
    if (doc->m_outerRecord.m_values.methodBoxFlag == 0) doc->ShowMethodBox(TRUE);
    Grab("digital-control-analog");
    CDocDat& r = doc->m_outerRecord;
    for (const char* fs : {"50k", "500k"}) {
        SCOPED_TRACE(fs);
        DigitalControl(fs);
        Grab(std::string("digital-control-") + fs);
        ASSERT_TRUE(r.RunsDigitalVersion());
        const loop_analysis::LoopAnalysis a = r.AnalyseDigitalVersion();
        // The status bar: the loop that runs.
        ASSERT_FALSE(a.crossings.empty());
        EXPECT_NEAR(GetStatusFc(), a.Least().Fc, 1e-6 * a.Least().Fc);
        EXPECT_NEAR(GetStatusPhM(), a.Least().PhM, 1e-6);
        const std::string note = MethodNote();
        const std::string nyquist = S(r.m_graphs[CDocDat::kGraphNyquist].getTitle());
        const std::string steps = S(r.m_graphs[CDocDat::kGraphTransients].getTitle());
        const std::string bode = S(r.m_graphs[CDocDat::kGraphBodeMagnitude].getTitle());
        const std::string map = S(r.m_values.solutionMapStatus);
        if (a.Stable()) {
            // The panel gives the crossing the status bar gives, beside the analog design's.
            EXPECT_NE(note.find("Loop as it runs, Tz: fc = " + S(NumbToElect(a.Least().Fc)) + "Hz"), std::string::npos) << note;
            EXPECT_NE(map.find("Loop as it runs, Tz: "), std::string::npos) << map;
            EXPECT_NE(nyquist.find("as it runs digitally"), std::string::npos) << nyquist;
            EXPECT_NE(steps.find("of the loop as it runs digitally"), std::string::npos) << steps;
            EXPECT_EQ(GetStatusGM() == kStatusUnstableLoop, false);
        } else {
            // In the words of the status bar; the panes' titles in few of them.
            char said[128], shortly[64];
            std::snprintf(said, sizeof said, "Unstable as it runs digitally: %d pole%s of the closed loop outside the unit circle",
                          a.unstablePoles, a.unstablePoles == 1 ? "" : "s");
            std::snprintf(shortly, sizeof shortly, "unstable as it runs digitally (%d pole%s)", a.unstablePoles,
                          a.unstablePoles == 1 ? "" : "s");
            for (const std::string& text : {note, map, S(GetStatusNote())})
                EXPECT_NE(text.find(said), std::string::npos) << text;
            for (const std::string& text : {nyquist, steps, bode})
                EXPECT_NE(text.find(shortly), std::string::npos) << text;
            EXPECT_EQ(GetStatusGM(), kStatusUnstableLoop);
        }
    }
}

} // namespace
