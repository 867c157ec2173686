// The windows of the grid voltage sensor and of the EMI filter block, on the program's own
// blocks. Generated ids: value i has its label at 5000 + 2i and its edit at 5001 + 2i; the
// sensor's check box follows its four values (5008).
#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "blocks/Unifilar.h"
#include "blocks/ui/EntityDlgFactory.h"
#include "threephase/EMIFilter.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorVoltageE.h"
#include "threephase/Synch.h"
#include "threephase/ui/EMIFilterEntityDlg.h"
#include "threephase/ui/SensorVoltageEDlg.h"
#include "threephase/ui/SynchDlg.h"

#include "loopdesign/method/MethodRules.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"

#include "tests/blocks/TestEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kUnityGainBox = 5008;

int Edit(int value) { return CInputDialog::kFirstGeneratedId + 1 + 2 * value; }

class BlockWindows : public ::testing::Test {
protected:
    template <class Dlg>
    std::unique_ptr<Dlg> Open(int type)
    {
        std::unique_ptr<CDialog> made = CreateEntityDlg(type, &converter, converter.GetEntity(type));
        auto* dlg = dynamic_cast<Dlg*>(made.get());
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        made.release();
        std::unique_ptr<Dlg> owned(dlg);
        EXPECT_TRUE(owned->Create(TRUE));
        // The blocks tell their windows, as the window manager wires them.
        converter.GetEntity(type)->Attach(owned.get());
        return owned;
    }
    int VisibleEdits(CWnd& w, int values)
    {
        int n = 0;
        for (int i = 0; i < values; ++i) n += dv::test::IsVisible(w, Edit(i)) ? 1 : 0;
        return n;
    }

    dv::HeadlessScreen screen;
    dv::ScreenScope screenScope{&screen};
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CConverter converter{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(converter.GetEntity(0));
};

TEST_F(BlockWindows, GridSensorRowsFollowTheModeAndTheBoxAppliesAtOnce)
{
    auto dlg = Open<CSensorVoltageEDlg>(4);
    ASSERT_TRUE(dlg);
    auto& sensor = *dynamic_cast<CSensorVoltageE*>(converter.GetEntity(4));
    EXPECT_EQ(VisibleEdits(*dlg, 4), 1);
    EXPECT_FALSE(dv::test::IsVisible(*dlg, kUnityGainBox));
    const std::string folder = dv::testing::TestOutputFolder("threephase");
    EXPECT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/grid-sensor-analog.png")));

    diagram.SetDigital(true); // 71 refreshes the window
    EXPECT_EQ(VisibleEdits(*dlg, 4), 4);
    EXPECT_TRUE(dv::test::IsVisible(*dlg, kUnityGainBox));
    EXPECT_EQ(dv::test::Text(*dlg, Edit(2)), CString("3.3"));
    blocks_test::EventRecorder r;
    sensor.Attach(&r);
    ASSERT_TRUE(dv::test::Tick(*dlg, kUnityGainBox, true));
    EXPECT_TRUE(sensor.GetFields().unityGain);
    // The block's events, then the window's new picture (764 with unity gain).
    EXPECT_EQ(r.Events(), (std::vector<int>{22, 24, 63}));
    EXPECT_EQ(sensor.GetStoredPictureId(), 764);
    EXPECT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/grid-sensor-digital.png")));

    // OK applies the edits to the block.
    dv::test::SetText(*dlg, Edit(0), "2");
    ASSERT_TRUE(dv::test::Click(*dlg, IDOK));
    EXPECT_EQ(sensor.GetFields().kes, 2.0);
    EXPECT_TRUE(sensor.GetFields().unityGain);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(BlockWindows, EMIFilterRowsFollowTheStructureAndTheWindowGoesWithTheFilter)
{
    diagram.SetEMIStructure(emi::kStructure3);
    auto dlg = Open<CEMIFilterEntityDlg>(2);
    ASSERT_TRUE(dlg);
    blocks_test::EventRecorder windowEvents;
    static_cast<CSubject*>(dlg.get())->Attach(&windowEvents);
    auto& filter = *dynamic_cast<CEMIFilter*>(converter.GetEntity(2));
    EXPECT_EQ(VisibleEdits(*dlg, 20), 18);
    const std::string folder = dv::testing::TestOutputFolder("threephase");
    EXPECT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/emi-filter-structure-3.png")));

    diagram.SetEMIStructure(emi::kStructure2); // 66 rebuilds the rows
    EXPECT_EQ(VisibleEdits(*dlg, 20), 12);
    EXPECT_TRUE(dlg->IsActive());
    dv::test::SetText(*dlg, Edit(11), "2 u"); // Cdamp
    ASSERT_TRUE(dv::test::Click(*dlg, IDOK));
    EXPECT_EQ(filter.GetComponents().Cdamp, 2e-6);
    // OK applied and closed the window.
    EXPECT_EQ(windowEvents.Events(), std::vector<int>{entity_event::kEntityDialogClosed});
    windowEvents.heard.clear();

    diagram.SetEMIStructure(emi::kNone);
    EXPECT_FALSE(dlg->IsActive());
    EXPECT_EQ(windowEvents.Events(), std::vector<int>{entity_event::kEntityDialogClosed});
    EXPECT_TRUE(boxes.log.empty());
}

// The PLL's window: nine values (5000..5017), the axis list (5019), the method list (5021) and
// the "Normalized SRF PLL" box (5022).
constexpr int kAlignList = 5019, kGroupList = 5021, kNormalizedBox = 5022;

TEST_F(BlockWindows, PLLEnablesThePairOfItsMethod)
{
    auto dlg = Open<CSynchDlg>(6);
    ASSERT_TRUE(dlg);
    auto& pll = *dynamic_cast<CSynch*>(converter.GetEntity(6));
    CComboBox* groups = static_cast<CComboBox*>(dlg->GetDlgItem(kGroupList));
    ASSERT_NE(groups, nullptr);
    // Analog: three methods, six values, the first pair enabled.
    EXPECT_EQ(groups->GetCount(), 3);
    EXPECT_EQ(VisibleEdits(*dlg, 9), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dv::test::IsEnabled(*dlg, Edit(i)), i < 2) << i;

    // "Normalized SRF PLL" redesigns at once and the edits show it.
    ASSERT_TRUE(dv::test::Tick(*dlg, kNormalizedBox, true));
    EXPECT_TRUE(pll.IsNormalized());
    EXPECT_EQ(dv::test::Text(*dlg, Edit(4)), CString("216.187"));
    const std::string folder = dv::testing::TestOutputFolder("threephase");
    EXPECT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/pll-analog.png")));

    // The method list enables its pair at once; nothing is recalculated.
    ASSERT_TRUE(dv::test::Choose(*dlg, kGroupList, 2));
    EXPECT_EQ(pll.GetEditGroup(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dv::test::IsEnabled(*dlg, Edit(i)), i == 4 || i == 5) << i;
    ASSERT_TRUE(dv::test::Choose(*dlg, kAlignList, 1));
    EXPECT_TRUE(pll.IsAlignQ());

    // Digital: four methods, Kz, Rz and Fs shown; Fs keeps its state whatever the method.
    diagram.SetDigital(true);
    EXPECT_EQ(groups->GetCount(), 4);
    EXPECT_EQ(VisibleEdits(*dlg, 9), 9);
    ASSERT_TRUE(dv::test::Choose(*dlg, kGroupList, 3));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dv::test::IsEnabled(*dlg, Edit(i)), i == 6 || i == 7) << i;
    EXPECT_TRUE(dv::test::IsEnabled(*dlg, Edit(8)));
    EXPECT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/pll-digital.png")));

    // Back to analog with "Kz and Rz" chosen: the window falls back to the first method (87).
    blocks_test::EventRecorder r;
    pll.Attach(&r);
    diagram.SetDigital(false);
    EXPECT_EQ(pll.GetEditGroup(), 0);
    EXPECT_EQ(groups->GetCurSel(), 0);
    const std::vector<int> events = r.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), 87), events.end());
    EXPECT_TRUE(boxes.log.empty());
}

// The PLL's status line says what its loop does, in the maps' colours: "OK" and the figures on the
// window's face; values that were not applied (a point no PI reaches) leave the edits as typed and
// say which values the gains still hold, in red; gains typed that leave the QSG PLL's loop
// unstable say so in the unstable colour. Enter applies, as OK does, and opens no Sweep window.
TEST_F(BlockWindows, PLLStatusLineSaysWhatTheLoopDoesAndWhichValuesTheGainsHold)
{
    auto dlg = Open<CSynchDlg>(6);
    ASSERT_TRUE(dlg);
    auto& pll = *dynamic_cast<CSynch*>(converter.GetEntity(6));
    ASSERT_TRUE(dv::test::Tick(*dlg, kNormalizedBox, true));
    EXPECT_EQ(dlg->GetStatusText().Left(4), CString("OK  ")) << dlg->GetStatusText().c_str();
    EXPECT_EQ(dv::test::Text(*dlg, CSynchDlg::IDC_STATUS), dlg->GetStatusText());
    EXPECT_EQ(dlg->StatusColour(), GetSysColor(COLOR_BTNFACE));

    // Enter, with the focus where the window puts it, applies the values typed.
    dv::test::SetText(*dlg, Edit(0), "45");
    ASSERT_TRUE(dv::test::PressEnter(*dlg));
    EXPECT_EQ(pll.GetValues().PhM, 45.0);
    EXPECT_FALSE(dlg->IsSweepOpen());
    EXPECT_EQ(LOWORD(dlg->GetDefID()), IDOK);

    // 120 degrees: refused with a message; the edit keeps it, and the status line says whose gains.
    dv::test::SetText(*dlg, Edit(0), "120");
    ASSERT_TRUE(dv::test::Click(*dlg, IDOK));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(pll.GetValues().PhM, 45.0);
    EXPECT_EQ(dv::test::Text(*dlg, Edit(0)), CString("120"));
    EXPECT_EQ(dlg->GetStatusText().Find("Not applied: the gains are still those of PhM (\xBA) = 45, Fc (Hz) = 100.12.\r\nOK"), 0)
        << dlg->GetStatusText().c_str();
    EXPECT_EQ(dlg->StatusColour(), method::kWarningRed);
    const std::string folder = dv::testing::TestOutputFolder("threephase");
    EXPECT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/pll-not-applied.png")));

    // The QSG PLL with the SRF PLL's default gains typed: unstable.
    diagram.SetSynch(CUnifilar::kSynchQSG);
    ASSERT_TRUE(dv::test::Choose(*dlg, kGroupList, 2));
    dv::test::SetText(*dlg, Edit(4), "216.187");
    dv::test::SetText(*dlg, Edit(5), "581.726 u");
    ASSERT_TRUE(dv::test::Click(*dlg, IDOK));
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(dlg->GetStatusText().Find("Unstable system: "), 0) << dlg->GetStatusText().c_str();
    EXPECT_EQ(dlg->StatusColour(), method::kUnstableColour);
    EXPECT_TRUE(dv::SavePng(dlg.get(), CString(folder + "/pll-unstable.png")));
}

// Gains typed in "Kp and Ti" are applied on OK whatever loop they make: ts and the damping ratio
// are results, shown but never read back, so an unstable loop's "inf" in ts holds up no later OK.
// The window, the block's report and a copy read back from a file say the loop is unstable, and
// its gain margin reads as not applying.
TEST_F(BlockWindows, PLLTypedGainsApplyWhateverLoopTheyMake)
{
    auto dlg = Open<CSynchDlg>(6);
    ASSERT_TRUE(dlg);
    auto& pll = *dynamic_cast<CSynch*>(converter.GetEntity(6));
    diagram.SetSynch(CUnifilar::kSynchQSG);
    ASSERT_TRUE(dv::test::Choose(*dlg, kGroupList, 2));
    struct Typed {
        const char* kp;
        const char* ti;
        double Kp, Ti;
    };
    // Each pair after the first is typed into a window whose loop is unstable.
    for (const Typed& t : {Typed{"662 m", "581.7 u", 0.662, 581.7e-6}, Typed{"700 m", "581.7 u", 0.7, 581.7e-6},
                           Typed{"662 m", "600 u", 0.662, 600e-6}}) {
        SCOPED_TRACE(t.kp);
        dv::test::SetText(*dlg, Edit(4), t.kp);
        dv::test::SetText(*dlg, Edit(5), t.ti);
        ASSERT_TRUE(dv::test::Click(*dlg, IDOK));
        EXPECT_TRUE(boxes.log.empty()) << (boxes.log.empty() ? "" : boxes.log.back().text.c_str());
        EXPECT_DOUBLE_EQ(pll.GetValues().Kp, t.Kp);
        EXPECT_DOUBLE_EQ(pll.GetValues().Ti, t.Ti);
        EXPECT_FALSE(pll.IsLoopStable());
        const CString status = dlg->GetStatusText();
        EXPECT_EQ(status.Find("Unstable system: "), 0) << status.c_str();
        EXPECT_NE(status.Find("GM(dB) = n/a (unstable)"), -1) << status.c_str();
        EXPECT_EQ(status.Find("unbounded"), -1) << status.c_str();
        boxes.log.clear();
    }
    const CString report = pll.GetReport();
    EXPECT_NE(report.Find("Unstable system: "), -1) << report.c_str();
    EXPECT_NE(report.Find("GM(dB) = n/a (unstable)"), -1) << report.c_str();

    // The design written to a file and read back into a design of its own.
    CConverter reopened{CreateEntity};
    {
        CMemFile file;
        CArchive out(&file, CArchive::store);
        converter.Serialize(out);
        out.Close();
        file.SeekToBegin();
        CArchive in(&file, CArchive::load);
        reopened.Serialize(in);
    }
    auto& back = *dynamic_cast<CSynch*>(reopened.GetEntity(6));
    EXPECT_DOUBLE_EQ(back.GetValues().Kp, 0.662);
    EXPECT_FALSE(back.IsLoopStable());
    EXPECT_EQ(back.GetLoopStatus().Find("Unstable system: "), 0) << back.GetLoopStatus().c_str();
    EXPECT_NE(back.GetReport().Find("GM(dB) = n/a (unstable)"), -1) << back.GetReport().c_str();
}

TEST_F(BlockWindows, PLLWindowGoesWithTheSynchronisation)
{
    auto dlg = Open<CSynchDlg>(6);
    ASSERT_TRUE(dlg);
    blocks_test::EventRecorder windowEvents;
    static_cast<CSubject*>(dlg.get())->Attach(&windowEvents);
    diagram.SetSynch(CUnifilar::kSynchQSG); // 68: refresh and after-apply, still shown
    EXPECT_TRUE(dlg->IsActive());
    EXPECT_TRUE(windowEvents.Events().empty());
    diagram.SetSynch(CUnifilar::kSynchNone);
    EXPECT_FALSE(dlg->IsActive());
    EXPECT_EQ(windowEvents.Events(), std::vector<int>{entity_event::kEntityDialogClosed});
}

} // namespace
