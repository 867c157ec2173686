// The three sweep windows on the voltage-mode buck single loop (Type 3, K factor at 20 kHz and
// 60 degrees) and, for the source-code sweep, on the same buck written as an equation plant.
// Pictures of the windows go to $DRAVOLINE_TEST_OUTPUT/tools/.
#include "tools/ui/AdjusPar.h"
#include "tools/ui/ModiRegPar.h"
#include "tools/ui/ScodeParSweep.h"

#include "tests/ArchiveBytes.h"
#include "tests/TestData.h"
#include "tests/TestOutput.h"
#include "tests/document/DesignFixtures.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string S(const CString& s) { return std::string(s); }
CString Png(const std::string& name) { return CString((dv::testing::TestOutputFolder("tools") + "/" + name).c_str()); }

std::vector<std::string> ComboEntries(CWnd& dlg, int id)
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

int SliderPos(CWnd& dlg) { return static_cast<CSliderCtrl*>(dlg.GetDlgItem(1074))->GetPos(); }

// A sweep window as the document opens it: records saved, the window made and shown.
template <class Window>
Window* Open(CCtrolDoc& doc, int a, int b)
{
    CCtrolDoc::CopyLoopRecord(doc.m_savedOuterRecord, doc.m_outerRecord);
    auto* w = new Window();
    w->SetDocument(&doc, a, b);
    EXPECT_TRUE(w->Create(nullptr));
    w->ShowWindow(SW_SHOW);
    dv::test::ProcessEvents();
    return w;
}

TEST(AdjusPar, OpensOnTheDesignPointAndSweepsTheInductance)
{
    dv::dialogkittest::EnsureGui();
    auto doc = dv::testing::Type3Design();
    doc->m_paramSweepActive = 1;
    CAdjusPar* w = Open<CAdjusPar>(*doc, 1, 0);
    using A = CAdjusPar;
    EXPECT_EQ(ComboEntries(*w, A::IDC_LOOP_TO_MODIFY), std::vector<std::string>{"Single loop"});
    EXPECT_EQ(ComboEntries(*w, A::IDC_LOOP_TO_SHOW), std::vector<std::string>{"Single loop"});
    EXPECT_FALSE(dv::test::IsEnabled(*w, A::IDC_CALCULATE_INNER));
    EXPECT_FALSE(dv::test::IsVisible(*w, A::IDC_VARIATION));
    EXPECT_FALSE(dv::test::IsVisible(*w, A::IDC_VARIATION_LABEL));
    EXPECT_EQ(S(dv::test::Text(*w, 1191)), "Cross freq.(Hz)");
    EXPECT_EQ(S(dv::test::Text(*w, 1199)), "10k");
    EXPECT_EQ(S(dv::test::Text(*w, 1207)), "30k");
    EXPECT_EQ(S(dv::test::Text(*w, 1192)), "PhM(\xBA)");
    EXPECT_EQ(S(dv::test::Text(*w, 1200)), "30");
    EXPECT_EQ(SliderPos(*w), 5000);
    EXPECT_FALSE(dv::test::IsVisible(*w, 1193));
    // No step at the first paint: the design is the one the window opened on.
    EXPECT_EQ(S(dv::test::Text(*w, 1183)), "20k");
    EXPECT_EQ(doc->m_outerRecord.m_dat.getFc(), 20000);
    EXPECT_NEAR(std::abs(dv::testing::LoopGainAt(doc->m_outerRecord, 20000)), 1.0, 1e-9);
    const char* const tabs[] = {"general", "plant", "sensor", "compensator"};
    for (int tab = 3; tab >= 0; --tab) {
        dv::test::SelectTab(*w, A::IDC_TABS, tab);
        dv::test::ProcessEvents();
        EXPECT_TRUE(dv::SavePng(w, Png(std::string("parametric-sweep-") + tabs[tab] + ".png")));
    }
    dv::test::SelectTab(*w, A::IDC_TABS, 1);
    EXPECT_EQ(S(dv::test::Text(*w, 1195)), "C(F)");
    EXPECT_FALSE(dv::test::IsVisible(*w, 1197)); // the load row
    EXPECT_FALSE(dv::test::IsVisible(*w, 1223));
    dv::test::Click(*w, 1193);
    EXPECT_EQ(S(dv::test::Text(*w, 1185)), "30u");
    EXPECT_EQ(SliderPos(*w), 5000);
    dv::test::MoveSlider(*w, A::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    EXPECT_EQ(S(dv::test::Text(*w, 1185)), "45u");
    // 45 uH with the compensator kept: the design point is where the loop now crosses.
    const dv::testing::LoopMargins at45u = dv::testing::MarginsApart(doc->m_outerRecord);
    EXPECT_NEAR(doc->m_outerRecord.m_dat.getFc(), at45u.fc, at45u.fc * 1e-6);
    EXPECT_NEAR(doc->m_outerRecord.m_dat.getPhM(), at45u.phM, 1e-4);

    // Typing greys the slider until Apply.
    dv::test::SetText(*w, 1185, "40u");
    EXPECT_FALSE(dv::test::IsEnabled(*w, A::IDC_SLIDER));
    dv::test::Click(*w, A::IDC_APPLY);
    EXPECT_TRUE(dv::test::IsEnabled(*w, A::IDC_SLIDER));
    EXPECT_DOUBLE_EQ(doc->m_outerRecord.GetPlant()->m_L, 40e-6);

    // OK with the compensator kept asks; Yes keeps the swept design with a new compensator.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    boxes.Answer(IDYES);
    dv::test::Click(*w, IDOK);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, *sweep::ConfirmCloseText(1, false, false));
    EXPECT_EQ(boxes.log[0].type, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(doc->m_paramSweepActive, 0);
    EXPECT_DOUBLE_EQ(doc->m_outerRecord.GetPlant()->m_L, 40e-6);
    // The compensator is designed anew for the swept design point: the loop crosses 0 dB there.
    const double fc = doc->m_outerRecord.m_dat.getFc();
    EXPECT_NEAR(std::abs(dv::testing::LoopGainAt(doc->m_outerRecord, fc)), 1.0, 1e-9);
}

// A design point with more digits than the row shows (as a click on the solution map leaves it):
// opening the window moves nothing, neither the design nor the status bar's figures. A step at the
// slider's first position would design the loop again for the row's rounded text.
TEST(AdjusPar, OpeningLeavesTheDesignAsItWas)
{
    dv::dialogkittest::EnsureGui();
    auto doc = dv::testing::Type3Design();
    CDocDat& r = doc->m_outerRecord;
    r.m_dat.setFc(19345.6789);
    r.m_dat.setPhM(61.2345);
    ASSERT_EQ(doc->CalcSingleLoop(0, 1), 1);
    doc->UpdateStatusBar(TRUE);
    const double status[] = {GetStatusFc(), GetStatusPhM(), GetStatusGM()};
    const dv::testing::Bytes before = dv::testing::store(r);
    doc->m_paramSweepActive = 1;
    CAdjusPar* w = Open<CAdjusPar>(*doc, 1, 0);
    dv::RenderWindow(w);
    dv::test::ProcessEvents();
    EXPECT_EQ(S(dv::test::Text(*w, 1183)), "19.346k");
    EXPECT_EQ(dv::testing::store(r), before);
    doc->UpdateStatusBar(TRUE);
    EXPECT_EQ(GetStatusFc(), status[0]);
    EXPECT_EQ(GetStatusPhM(), status[1]);
    EXPECT_EQ(GetStatusGM(), status[2]);
    dv::test::Click(*w, IDCANCEL);
}

// The input voltage's row refused by Apply: the refusal names the row, the text at fault and its
// range; the row keeps what was typed with the focus on the text to put right, and the design is
// untouched. A value of 0 is the value's fault; a range upside down (Minimum 20, Maximum 18, the
// value 12 below both) is the fault of its ends, the Minimum first.
TEST(AdjusPar, ApplyRefusesNamingTheTextAtFault)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> typed; // edit id, text
        const char* detail;
        int focus;
    } cases[] = {
        {"a value of 0", {{1199, "0"}, {1183, "0"}}, "Field: Vin(V), Value\nRange: above 0 V, up to 10 kV", 1183},
        {"a minimum above its maximum", {{1199, "20"}, {1207, "18"}},
         "Field: Vin(V), Minimum and Maximum\nThe Minimum, 20, lies above the Maximum, 18", 1199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dv::dialogkittest::EnsureGui();
        auto doc = dv::testing::Type3Design();
        doc->m_paramSweepActive = 1;
        CAdjusPar* w = Open<CAdjusPar>(*doc, 1, 0);
        const double vin = doc->m_outerRecord.GetPlant()->GetParamB();
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        dv::test::SelectTab(*w, CAdjusPar::IDC_TABS, 1);
        ASSERT_EQ(S(dv::test::Text(*w, 1191)), "Vin(V)");
        for (const auto& [id, text] : c.typed) dv::test::SetText(*w, id, text);
        dv::test::Click(*w, CAdjusPar::IDC_APPLY);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(S(boxes.log[0].text), std::string("Incorrect data detected.\nPlease, fix the problem and try again.\n\n") + c.detail);
        for (const auto& [id, text] : c.typed) EXPECT_EQ(S(dv::test::Text(*w, id)), text);
        EXPECT_EQ(CWnd::GetFocus(), w->GetDlgItem(c.focus));
        EXPECT_EQ(doc->m_outerRecord.GetPlant()->GetParamB(), vin);
        dv::test::Click(*w, IDCANCEL);
    }
}

TEST(AdjusPar, CancelPutsTheRecordsBack)
{
    dv::dialogkittest::EnsureGui();
    auto doc = dv::testing::Type3Design();
    const dv::testing::Bytes before = dv::testing::store(doc->m_outerRecord);
    doc->m_paramSweepActive = 1;
    CAdjusPar* w = Open<CAdjusPar>(*doc, 1, 0);
    dv::test::SelectTab(*w, CAdjusPar::IDC_TABS, 1);
    dv::test::Click(*w, 1193);
    dv::test::MoveSlider(*w, CAdjusPar::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    EXPECT_DOUBLE_EQ(doc->m_outerRecord.GetPlant()->m_L, 45e-6);
    dv::test::Click(*w, IDCANCEL);
    EXPECT_EQ(doc->m_paramSweepActive, 0);
    // The end of the sweep recalculates the restored design, which it held already.
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), before);
}

TEST(ModiRegPar, OpensOnTheComponentsAndRebuildsTheCompensator)
{
    dv::dialogkittest::EnsureGui();
    auto doc = dv::testing::Type3Design();
    const dv::testing::Bytes before = dv::testing::store(doc->m_outerRecord);
    doc->m_regulatorSweepActive = 1;
    CModiRegPar* w = Open<CModiRegPar>(*doc, CCtrolDoc::kDesignSingleLoop, 0);
    CString caption;
    w->GetWindowText(caption);
    EXPECT_EQ(caption, doc->GetRegulatorComboName(4) + " compensator parametric sweep");
    EXPECT_TRUE(dv::test::IsChecked(*w, 1322));
    EXPECT_EQ(SliderPos(*w), 500);
    EXPECT_EQ(S(dv::test::Text(*w, 1297)), "1.37k");
    EXPECT_EQ(S(dv::test::Text(*w, 1298)), "1.096k");
    EXPECT_EQ(S(dv::test::Text(*w, 1299)), "1.644k");
    EXPECT_EQ(S(dv::test::Text(*w, 1308)), "2.016n");
    EXPECT_EQ(S(dv::test::Text(*w, 1307)), "1.613n");
    EXPECT_EQ(S(dv::test::Text(*w, 1305)), "2.42n");
    // OK keeps the swept values and Cancel drops them, both in sight; nothing applied yet.
    EXPECT_TRUE(dv::test::IsVisible(*w, IDOK));
    EXPECT_TRUE(dv::test::IsVisible(*w, IDCANCEL));
    EXPECT_EQ(S(dv::test::Text(*w, CModiRegPar::IDC_APPLIED)), "");
    EXPECT_FALSE(dv::test::IsVisible(*w, CModiRegPar::IDC_INNER_LOOP));
    // No step at the first paint.
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), before);
    EXPECT_TRUE(dv::SavePng(w, Png("compensator-sweep.png")));
    // "GO" shows its text (beside its arrow when the picture is there), as the Apply buttons of the
    // other sweeps show theirs.
    auto* go = qobject_cast<QPushButton*>(dv::QtWidget(w->GetDlgItem(CModiRegPar::IDC_GO)));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text(), QString("GO"));

    dv::test::MoveSlider(*w, CModiRegPar::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    EXPECT_EQ(S(dv::test::Text(*w, 1297)), "1.644k");
    const double crossing = dv::testing::MarginsApart(doc->m_outerRecord).fc;
    EXPECT_NEAR(doc->m_outerRecord.m_dat.getFc(), crossing, crossing * 1e-6);

    // "GO" with a typed value beyond its range widens the range; R2 of 0 is refused.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    dv::test::SetText(*w, 1308, "3n");
    dv::test::Click(*w, CModiRegPar::IDC_GO);
    EXPECT_EQ(S(dv::test::Text(*w, 1305)), "3n");
    EXPECT_TRUE(boxes.log.empty());
    // The window's line says what "GO" applied: every part of the Type 3 as it now stands, and
    // where the changed loop crosses 0 dB (found apart) with its margin.
    const std::string applied = S(dv::test::Text(*w, CModiRegPar::IDC_APPLIED));
    const std::string parts = "Applied: R1 = 1.644k, C1 = 3n, R2 = " + S(dv::test::Text(*w, 1302)) +
                              ", C2 = " + S(dv::test::Text(*w, 1310)) + ", C3 = " + S(dv::test::Text(*w, 1315)) +
                              "\nThe loop crosses 0 dB at ";
    ASSERT_EQ(applied.substr(0, parts.size()), parts);
    const dv::testing::LoopMargins at3n = dv::testing::MarginsApart(doc->m_outerRecord);
    const size_t hz = applied.find("Hz, phase margin ");
    ASSERT_NE(hz, std::string::npos) << applied;
    double fcSaid = 0, phMSaid = 0;
    ASSERT_TRUE(ElectToNumb(CString(applied.substr(parts.size(), hz - parts.size()).c_str()), fcSaid)) << applied;
    const size_t margin = hz + std::string("Hz, phase margin ").size();
    ASSERT_TRUE(ElectToNumb(CString(applied.substr(margin, applied.size() - margin - 2).c_str()), phMSaid)) << applied;
    EXPECT_EQ(applied.substr(applied.size() - 2), "\xBA.");
    EXPECT_NEAR(fcSaid, at3n.fc, at3n.fc * 1e-3);
    EXPECT_NEAR(phMSaid, at3n.phM, 0.01);
    dv::test::SetText(*w, 1302, "0");
    dv::test::Click(*w, CModiRegPar::IDC_GO);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text),
              "R2 should be greater than zero\n\nField: R2 (Ohms), Value\nRange: above 0 Ohms, up to 1 GOhms");
    EXPECT_EQ(S(dv::test::Text(*w, CModiRegPar::IDC_APPLIED)), "Nothing applied: R2 should be greater than zero");

    dv::test::Choose(*w, CModiRegPar::IDC_RANGE, "50 %");
    // The components changed: Cancel asks before it puts the design back.
    boxes.Answer(IDYES);
    dv::test::Click(*w, IDCANCEL);
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(boxes.log[1].text, CModiRegPar::kDiscardQuestion);
    EXPECT_EQ(doc->m_regulatorSweepActive, 0);
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), before);
}

// A maximum that is no number: typing greys the slider, "GO" refuses naming the component, the text
// and its range, keeps what was typed with the focus on it, and changes nothing; mended, "GO" takes
// it and the slider sweeps again.
TEST(ModiRegPar, ATextThatIsNoValueIsRefusedByGoAndTheSliderWaits)
{
    dv::dialogkittest::EnsureGui();
    auto doc = dv::testing::Type3Design();
    doc->m_regulatorSweepActive = 1;
    CModiRegPar* w = Open<CModiRegPar>(*doc, CCtrolDoc::kDesignSingleLoop, 0);
    const dv::testing::Bytes before = dv::testing::store(doc->m_outerRecord);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    EXPECT_TRUE(dv::test::IsEnabled(*w, CModiRegPar::IDC_SLIDER));
    dv::test::SetText(*w, 1299, "abc"); // R1's maximum
    EXPECT_FALSE(dv::test::IsEnabled(*w, CModiRegPar::IDC_SLIDER));
    dv::test::Click(*w, CModiRegPar::IDC_GO);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "R1 (Ohms), Maximum format isn't correct.\nFix the problem and try again.\n\n"
                                    "Field: R1 (Ohms), Maximum\nRange: above 0 Ohms, up to 1 GOhms");
    EXPECT_EQ(S(dv::test::Text(*w, 1299)), "abc");
    EXPECT_EQ(CWnd::GetFocus(), w->GetDlgItem(1299));
    EXPECT_FALSE(dv::test::IsEnabled(*w, CModiRegPar::IDC_SLIDER));
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), before);
    dv::test::SetText(*w, 1299, "2k");
    dv::test::Click(*w, CModiRegPar::IDC_GO);
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_TRUE(dv::test::IsEnabled(*w, CModiRegPar::IDC_SLIDER));
    dv::test::MoveSlider(*w, CModiRegPar::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    EXPECT_EQ(S(dv::test::Text(*w, 1297)), "2k");
    EXPECT_DOUBLE_EQ(doc->m_outerRecord.m_ccc.R1, 2000);
    boxes.Answer(IDYES);
    dv::test::Click(*w, IDCANCEL);
}

// Enter answers for the OK in sight: the swept compensator is kept and the window closes, without
// a question.
TEST(ModiRegPar, EnterKeepsTheChangeAndCloses)
{
    dv::dialogkittest::EnsureGui();
    auto doc = dv::testing::Type3Design();
    doc->m_regulatorSweepActive = 1;
    CModiRegPar* w = Open<CModiRegPar>(*doc, CCtrolDoc::kDesignSingleLoop, 0);
    ASSERT_TRUE(dv::test::IsVisible(*w, IDOK));
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const dv::testing::Bytes before = dv::testing::store(doc->m_outerRecord);
    // The first component, R1, from 1.37k to the end of its range, 1.644k.
    dv::test::MoveSlider(*w, CModiRegPar::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    const dv::testing::Bytes swept = dv::testing::store(doc->m_outerRecord);
    ASSERT_NE(swept, before);
    QPointer<QWidget> window = dv::test::Control(*w, CModiRegPar::IDC_SLIDER)->window();
    dv::test::PressEnter(*w);
    dv::test::ProcessEvents();
    EXPECT_EQ(doc->m_regulatorSweepActive, 0);
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the window closed";
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), swept) << "the swept compensator kept";
    EXPECT_TRUE(boxes.log.empty());
}

// Closing by Cancel or by the title bar asks before the swept components are dropped, and only
// when they changed: No goes on sweeping, Yes puts the design back; OK keeps them without asking.
TEST(ModiRegPar, DroppingChangedComponentsAsksFirst)
{
    dv::dialogkittest::EnsureGui();
    auto doc = dv::testing::Type3Design();
    const dv::testing::Bytes before = dv::testing::store(doc->m_outerRecord);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);

    // Nothing changed: Cancel closes at once.
    doc->m_regulatorSweepActive = 1;
    CModiRegPar* w = Open<CModiRegPar>(*doc, CCtrolDoc::kDesignSingleLoop, 0);
    dv::test::Click(*w, IDCANCEL);
    dv::test::ProcessEvents();
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(doc->m_regulatorSweepActive, 0);

    doc->m_regulatorSweepActive = 1;
    w = Open<CModiRegPar>(*doc, CCtrolDoc::kDesignSingleLoop, 0);
    dv::test::MoveSlider(*w, CModiRegPar::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    const dv::testing::Bytes swept = dv::testing::store(doc->m_outerRecord);
    ASSERT_NE(swept, before);
    QPointer<QWidget> window = dv::test::Control(*w, CModiRegPar::IDC_SLIDER)->window();
    // The title bar's close, answered No: the window stays with the swept design.
    boxes.Answer(IDNO);
    window->close();
    dv::test::ProcessEvents();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CModiRegPar::kDiscardQuestion);
    EXPECT_EQ(boxes.log[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(doc->m_regulatorSweepActive, 1);
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), swept);
    // Cancel, answered No, then Yes: the design the sweep opened on comes back.
    boxes.Answer(IDNO);
    dv::test::Click(*w, IDCANCEL);
    EXPECT_EQ(doc->m_regulatorSweepActive, 1);
    boxes.Answer(IDYES);
    dv::test::Click(*w, IDCANCEL);
    dv::test::ProcessEvents();
    EXPECT_EQ(boxes.log.size(), 3u);
    EXPECT_EQ(doc->m_regulatorSweepActive, 0);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), before);

    // OK keeps the swept components without a question.
    doc->m_regulatorSweepActive = 1;
    w = Open<CModiRegPar>(*doc, CCtrolDoc::kDesignSingleLoop, 0);
    dv::test::MoveSlider(*w, CModiRegPar::IDC_SLIDER, 0);
    dv::test::ProcessEvents();
    dv::test::Click(*w, IDOK);
    dv::test::ProcessEvents();
    EXPECT_EQ(boxes.log.size(), 3u);
    EXPECT_EQ(doc->m_regulatorSweepActive, 0);
    EXPECT_EQ(dv::testing::store(doc->m_outerRecord), swept);
}

const char* const kBuck = "Vin = 12\r\nR = 4.356\r\nL = 30e-6\r\nC = 160e-6\r\n"
                          "Gd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd";

// The buck as an equation plant (type 26) in a single loop with the design tests' divider, ramp
// and Type 3 at 20 kHz and 60 degrees.
std::unique_ptr<CCtrolDoc> EquationDesign()
{
    auto doc = dv::testing::NewDoc(CCtrolDoc::kDesignSingleLoop);
    std::unique_ptr<CPlant> plant(CreatePlant(26));
    plant->m_equation = kBuck;
    plant->LoadTableFromEquation(200, 10, 1e6, kBuck);
    const dv::testing::Loop l = dv::testing::VoltageLoop(4);
    if (!doc->SetInputDataSL(*plant, l.sensor, l.compensator, l.modulator, 20000, 1e6, 10, 60, 0, 0) ||
        !doc->CalcSingleLoop(0, 1))
        return nullptr;
    return doc;
}

TEST(ScodeParSweep, SweepsOneAssignmentOfThePlantText)
{
    dv::dialogkittest::EnsureGui();
    auto doc = EquationDesign();
    ASSERT_TRUE(doc);

    CScodeParSweep d;
    d.m_pDoc = doc.get();
    d.m_source = 0;
    d.m_sourceText = kBuck;
    dv::ModalScripts scripts;
    std::string name, minimum, value, maximum, text;
    scripts.Expect(CScodeParSweep::IDD, [&](CDialog& dlg) {
        auto* editor = static_cast<CRichEditCtrl*>(dlg.GetDlgItem(CScodeParSweep::IDC_SOURCE));
        // "L = 30e-6" in box positions (a line break counts once): the third line.
        editor->SetSel(22, 23);
        dv::test::Click(dlg, CScodeParSweep::IDC_ENABLE);
        name = S(dv::test::Text(dlg, CScodeParSweep::IDC_PARAMETER));
        minimum = S(dv::test::Text(dlg, CScodeParSweep::IDC_MINIMUM));
        value = S(dv::test::Text(dlg, CScodeParSweep::IDC_VALUE));
        maximum = S(dv::test::Text(dlg, CScodeParSweep::IDC_MAXIMUM));
        dv::test::MoveSlider(dlg, CScodeParSweep::IDC_SLIDER, 0);
        dv::test::ProcessEvents();
        dv::SavePng(&dlg, Png("source-code-sweep.png"));
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(name, "L");
    EXPECT_EQ(minimum, "3e-06");
    EXPECT_EQ(value, "3e-05");
    EXPECT_EQ(maximum, "0.0003");
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_equation,
              "Vin = 12\r\nR = 4.356\r\nL = 0.0003\r\nC = 160e-6\r\nGd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd");
}

TEST(ScodeParSweep, CancelRestoresEverySourceItTook)
{
    dv::dialogkittest::EnsureGui();
    auto doc = EquationDesign();
    ASSERT_TRUE(doc);
    CScodeParSweep d;
    d.m_pDoc = doc.get();
    d.m_sourceText = kBuck;
    dv::ModalScripts scripts;
    scripts.Expect(CScodeParSweep::IDD, [&](CDialog& dlg) {
        dv::test::SetText(dlg, CScodeParSweep::IDC_SOURCE, "Vin = 24\r\nR = 4.356\r\nL = 30e-6\r\nC = 160e-6\r\n"
                                                            "Gd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd");
        dv::test::Click(dlg, CScodeParSweep::IDC_APPLY_SOURCE);
        dv::test::Click(dlg, CScodeParSweep::IDC_SENSOR);
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_equation, kBuck);
    EXPECT_EQ(d.m_source, 1);
}

} // namespace
