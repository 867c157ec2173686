// The digital commands of a design through the program's host: "Digital control" switches a
// computed buck Type 3 design to digital, "Digital factors" sweeps its bits, and the report
// follows each step.
#include "document/CtrolDoc.h"
#include "loopdesign/digital/ui/DigiSett.h"
#include "loopdesign/digital/ui/DigiSweep.h"
#include "tests/loopdesign/ui/HostedDesign.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string S(const CString& s) { return std::string(s); }

// The lines must stand in the report as one unbroken block, so a single differing digit or line
// end makes this false.
bool ReportHolds(CCtrolDoc& doc, const CString& lines) { return S(doc.GetOutputReport()).find(S(lines)) != std::string::npos; }

using DigitalHost = dv::testing::HostedType3Design;

TEST_F(DigitalHost, SettingsThenSweepThroughTheHost)
{
    CDocDat& r = doc.m_outerRecord;
    CMetaFunci& c = r.m_compensator;

    dv::ModalScripts scripts;
    std::string fs, delay;
    int bits = 0;
    scripts.Expect(CDigiSett::IDD, [&](CDialog& dlg) {
        fs = S(dv::test::Text(dlg, CDigiSett::IDC_FS));
        bits = std::stoi(S(dv::test::Text(dlg, CDigiSett::IDC_BITS)));
        delay = S(dv::test::Text(dlg, CDigiSett::IDC_DELAY));
        dv::test::Tick(dlg, CDigiSett::IDC_CALCULATE);
        dv::test::Click(dlg, IDOK);
    });
    doc.OnDigitalControl();
    EXPECT_EQ(fs, "250k");
    EXPECT_EQ(bits, 12);
    // One switching period: 1 / 250 kHz = 4 us.
    EXPECT_EQ(delay, "4u");
    ASSERT_EQ(c.m_digital, 1);
    EXPECT_EQ(c.m_fs, 250e3);
    // Kept as the reference for two later checks: the sweep must depart from it, and Cancel must
    // bring it back.
    const CString at12 = c.DigitalCoefsReport3();
    EXPECT_TRUE(ReportHolds(doc, at12));

    // The limits go in before the sweep opens. Halfway along the slider, at 500, they give 8 + (24
    // - 8) / 2 = 16 bits.
    c.m_bitsStart = 8;
    c.m_bitsEnd = 24;
    CString at16;
    scripts.Expect(CDigiSweep::IDD, [&](CDialog& dlg) {
        dv::test::Click(dlg, CDigiSweep::IDC_FACTOR_BITS);
        dv::test::MoveSlider(dlg, CDigiSweep::IDC_SLIDER, 500);
        dv::test::ProcessEvents();
        // Taken while the window is open, since Cancel undoes the sweep. The report must already
        // hold these lines at this point.
        at16 = c.DigitalCoefsReport3();
        EXPECT_EQ(c.m_bits, 16);
        EXPECT_NE(S(at16), S(at12));
        EXPECT_TRUE(ReportHolds(doc, at16));
        dv::test::Click(dlg, IDCANCEL);
    });
    doc.OnSweepDigitalFactors();
    // Both scripts were used up, so both windows did open and the checks inside the second script
    // really ran.
    EXPECT_EQ(scripts.Remaining(), 0u);
    EXPECT_EQ(c.m_bits, 12);
    EXPECT_TRUE(ReportHolds(doc, at12));
    EXPECT_TRUE(boxes.log.empty());
}

} // namespace
