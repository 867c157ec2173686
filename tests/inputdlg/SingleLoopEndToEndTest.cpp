// The single-loop design from an empty document through every dialog it opens: the plant, the
// sensor and the compensator dialogs, the large solution map, and OK. The program's starting
// design, data/Default.tro, is this design.
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"
#include "tests/inputdlg/NewBuckDesign.h"

#include "core/AppState.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SingleLoopEndToEnd, BuckWithDividerAndType3)
{
    dv::inputdlgtest::EnsureGui();
    auto owned = std::make_unique<CCtrolDoc>();
    CCtrolDoc& doc = *owned;
    const std::string out = dv::testing::TestOutputFolder("inputdlg");
    CString mapAttenuation;
    const std::string problem = dv::testing::DesignNewBuck(
        doc, [&](CDialog& dlg) { EXPECT_TRUE(dv::SavePng(&dlg, CString((out + "/single-loop-designed.png").c_str()))); },
        [&](CDialog& map) { mapAttenuation = dv::test::Text(map, CFrecPhas::IDC_ATTENUATION); });
    ASSERT_EQ(problem, "");
    const CDocDat& r = doc.m_outerRecord;
    ASSERT_NE(r.GetPlant(), nullptr);
    EXPECT_EQ(r.GetPlant()->m_type, 3);
    EXPECT_NEAR(r.m_sensor.m_sensorGain, 0.757576, 1e-9);
    EXPECT_NEAR(r.m_modulator.Evaluate(0, 0).real(), 0.4, 1e-12);
    EXPECT_EQ(r.m_compensator.m_type, 4);
    EXPECT_EQ(r.m_dat.fmin, 1);
    EXPECT_EQ(r.m_dat.fmax, 999e3);
    EXPECT_EQ(r.m_dat.getFc(), 20e3);
    EXPECT_EQ(r.m_dat.getPhM(), 60);
    // The K factor of the Type 3 at 20 kHz and 60 degrees on this loop, from the phase of A there
    // (tests/data/loopdesign/loop_reference.py).
    EXPECT_NEAR(r.m_dat.KLastK, 2.88099803884, 1e-9);

    // The ripple gain K·R at the switching frequency, from the Type 3's components and the
    // divider's gain: what the map estimated for the point before the design, and what the status
    // bar shows of the design.
    {
        const Ccc& c = r.m_ccc;
        const double R11 = r.m_compensator.m_R11;
        const std::complex<double> s(0, 2 * M_PI * r.GetPlant()->m_Fsw);
        const std::complex<double> type3 = (1.0 + s * (c.R1 + R11) * c.C1) * (1.0 + s * c.R2 * c.C2) /
                                           (s * R11 * (c.C2 + c.C3) * (1.0 + s * c.R1 * c.C1) *
                                            (1.0 + s * c.R2 * c.C2 * c.C3 / (c.C2 + c.C3)));
        const double att = 20 * std::log10(std::abs(r.m_sensor.m_sensorGain * type3));
        doc.UpdateStatusBar(TRUE);
        EXPECT_NEAR(GetStatusAtt(), att, 1e-6);
        EXPECT_EQ(mapAttenuation, NumbToElect(att));
        EXPECT_EQ(NumbToElect(GetStatusAtt(), false), NumbToElect(att, false));
        std::printf("  Att: map %s, status %s, from the components %.4f dB\n", mapAttenuation.str().c_str(),
                    NumbToElect(GetStatusAtt(), false).str().c_str(), att);
    }

    // The shipped starting design is this one, byte for byte, as the program saves it.
    const std::string made = out + "/Default.tro";
    ASSERT_TRUE(doc.OnSaveDocument(made.c_str()));
    const std::string shipped = dv::JoinPath(dv::InstalledDataFolder(), "Default.tro").str();
    const std::string shippedBytes = FileBytes(shipped);
    ASSERT_FALSE(shippedBytes.empty()) << shipped;
    EXPECT_TRUE(FileBytes(made) == shippedBytes) << "run scripts/make-samples.sh: " << shipped << " differs from " << made;

    // Opened, it shows what the design showed in the status bar.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(shipped.c_str()));
    EXPECT_TRUE(boxes.log.empty());
    opened.UpdateStatusBar(TRUE);
    EXPECT_EQ(NumbToElect(GetStatusFc(), false), CString("20k"));
    EXPECT_EQ(NumbToElect(GetStatusGM(), false), CString("-17.099"));
    EXPECT_EQ(NumbToElect(GetStatusPhM(), false), CString("60"));
    EXPECT_EQ(opened.m_outerRecord.m_dat.fmin, 1);
    EXPECT_EQ(opened.m_outerRecord.m_dat.fmax, 999e3);
    EXPECT_NEAR(opened.m_outerRecord.m_dat.KLastK, 2.88099803884, 1e-9);

    // The design's floating windows go with the document, before the application ends.
    owned.reset();
    dv::test::ProcessEvents();
}

} // namespace
