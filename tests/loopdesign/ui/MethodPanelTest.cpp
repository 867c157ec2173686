// The method panel on a computed design: the voltage-mode buck with its divider and 1.8 V ramp,
// a Type 3 (or the compensator of the case) with R11 10 kΩ over 10 Hz .. 1 MHz, designed for
// 20 kHz and 60 degrees, the panel shown as the document shows it and its map opened by its
// timer. Pictures of the panel and of the map go to $DRAVOLINE_TEST_OUTPUT/method/.
#include "loopdesign/ui/method/Method.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"
#include "tests/TestData.h"
#include "tests/TestOutput.h"
#include "tests/document/DesignFixtures.h"
#include "tests/helpers/IndependentMargins.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/loopdesign/ui/HostedDesign.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/CLocale.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TitleBar.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using M = CMethod;
using dv::testing::kTwoPi;

// The loop gain T = R·A of the record at f (Hz), computed from its elements.
std::complex<double> LoopGain(const CDocDat& r, double f)
{
    const std::complex<double> s(0, kTwoPi * f);
    return r.m_compensator.Evaluate(0, kTwoPi * f) * r.EvalLoopWithoutCompensator(s);
}

double PhaseMarginAt(const CDocDat& r, double f)
{
    double deg = std::arg(LoopGain(r, f)) * 180 / M_PI;
    return 180 + deg;
}

// The step after the document's solution-map curves, fed flat limits of 20 and 80 degrees over
// 10 Hz .. 1 MHz.
void FeedMapOf(CMethod& panel, int compensatorType)
{
    std::vector<double> f(100), lo(100, 20), hi(100, 80), extra(100, 0);
    for (int i = 0; i < 100; ++i) f[i] = std::pow(10.0, 1 + 5.0 * i / 99);
    panel.FillSolutionMapFrom(f.data(), lo.data(), hi.data(), extra.data(), 100, compensatorType);
    panel.MarkDesignPoint();
}

// The pictures of Apply and of the map button, as the program registers them from its data folder.
void RegisterButtonPictures()
{
    for (UINT id : {149u, 277u})
        dv::RegisterBitmapResource(id, CString(dv::testing::TestDataPath("../../data/bitmaps/" + std::to_string(id) + ".png").c_str()));
}

class MethodPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        dv::dialogkittest::EnsureGui();
        RegisterButtonPictures();
    }
    // Windows go before the application does.
    void TearDown() override
    {
        if (panel.GetSafeHwnd()) panel.DestroyWindow();
        dv::test::ProcessEvents();
    }

    // The design and its panel; `changes` are buck inputs by position.
    void Open(int compensatorType, const std::vector<std::pair<int, double>>& changes = {}, bool openMap = true,
              double fc = 20000, double phM = 60, int designMethod = 0)
    {
        doc.m_designType = CCtrolDoc::kDesignSingleLoop;
        CDocDat& r = doc.m_outerRecord;
        dv::testing::VoltageModeBuckLoop(r, compensatorType, fc, phM, changes);
        r.m_values.designMethod = designMethod;
        r.m_values.manualFreqs = {1000, 1000, 30000, 30000, 500};
        doc.RelinkNestedRecords();
        ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
        r.m_values.methodBoxFlag = 1;
        ASSERT_TRUE(panel.Create());
        if (openMap) {
            panel.OpenSolutionMap();
            ASSERT_NE(panel.GetSolutionMap(), nullptr);
            FeedMap();
        }
    }

    void FeedMap() { FeedMapOf(panel, CompensatorType()); }

    int CompensatorType() const { return doc.m_outerRecord.m_compensator.m_type; }
    CDocDat& R() { return doc.m_outerRecord; }
    int SliderPos(int id) { return static_cast<CSliderCtrl*>(panel.GetDlgItem(id))->GetPos(); }
    CString Text(int id) { return dv::test::Text(panel, id); }
    CString Status() { return panel.GetSolutionMap() ? panel.GetSolutionMap()->GetStatusText() : CString("(no map)"); }
    void Apply(const char* fc, const char* phM)
    {
        dv::test::SetText(panel, M::IDC_FC, fc);
        dv::test::SetText(panel, M::IDC_PHM, phM);
        dv::test::Click(panel, M::IDC_APPLY);
    }

    // Also notes what the status bar reads while each box is up.
    struct Boxes : dv::ScriptedMessageBoxes {
        int Show(const CString& text, UINT type, const CString& caption) override
        {
            statusFcAtBox.push_back(GetStatusFc());
            return ScriptedMessageBoxes::Show(text, type, caption);
        }
        std::vector<double> statusFcAtBox;
    } boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CCtrolDoc doc;
    CMethod panel{doc};
};

TEST_F(MethodPanel, TemplateTabsAndControlsByCompensator)
{
    struct Case {
        int type;
        std::vector<const char*> tabs;
        std::vector<int> shown, hidden;
    } cases[] = {
        {4, {"K", "Kplus", "Manual"}, {M::IDC_FC, M::IDC_PHM, M::IDC_K, M::IDC_FC_SLIDER, M::IDC_APPLY, M::IDC_ATTENUATION},
         {M::IDC_KPLUS, M::IDC_FZ1, M::IDC_KP, IDOK, M::IDC_VO, M::IDC_LOOP_GAIN, M::IDC_NO_METHODS}},
        {30, {"PI tuning"}, {M::IDC_EDIT_KP_TI, M::IDC_KP, M::IDC_TI_RANGE, M::IDC_FC}, {M::IDC_K, M::IDC_KPLUS, M::IDC_NO_METHODS}},
        {31, {"Single pole tuning"}, {M::IDC_FC, M::IDC_PHM}, {M::IDC_KP, M::IDC_K, M::IDC_NO_METHODS}},
        // No method to choose: no empty strip of tabs either, but a line in its place that says why.
        {57, {}, {M::IDC_FC, M::IDC_PHM, M::IDC_APPLY, M::IDC_NO_METHODS}, {M::IDC_TABS, M::IDC_K, M::IDC_ATTENUATION}},
        {86, {}, {}, {M::IDC_TABS, M::IDC_APPLY, M::IDC_HELP, IDCANCEL, M::IDC_MAP, M::IDC_ATTENUATION, M::IDC_FC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CCtrolDoc d;
        d.m_designType = CCtrolDoc::kDesignSingleLoop;
        // A PI holds this buck's loop stable only above its resonance, with a margin of 40
        // degrees or less (below it the resonance lifts the loop over 0 dB again, unstable).
        dv::testing::VoltageModeBuckLoop(d.m_outerRecord, c.type, 20000, c.type == 30 ? 40 : 60);
        d.RelinkNestedRecords();
        d.CalcSingleLoop(0, 0); // the pictures show a design where there is one
        CMethod p(d);
        ASSERT_TRUE(p.Create());
        CString caption;
        p.GetWindowText(caption);
        EXPECT_EQ(caption, CString("Method"));
        auto* tabs = static_cast<CTabCtrl*>(p.GetDlgItem(M::IDC_TABS));
        ASSERT_EQ(tabs->GetItemCount(), static_cast<int>(c.tabs.size()));
        for (size_t i = 0; i < c.tabs.size(); ++i) {
            char text[64] = {};
            TCITEM item;
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            tabs->GetItem(static_cast<int>(i), &item);
            EXPECT_STREQ(text, c.tabs[i]);
        }
        if (c.type == 57) {
            EXPECT_EQ(dv::test::Text(p, M::IDC_NO_METHODS),
                      CString("No method tabs: a digital compensator is designed for fc and PhM alone."));
        }
        for (int id : c.shown) EXPECT_TRUE(dv::test::IsVisible(p, id)) << id;
        for (int id : c.hidden) EXPECT_FALSE(dv::test::IsVisible(p, id)) << id;
        if (c.type == 4) {
            CRect client;
            p.GetClientRect(&client);
            // 116 dialog units across (174 pixels): a window manager's title bar with three
            // buttons and an icon still shows "Method" whole (openbox's needs some 160).
            EXPECT_EQ(client.Width(), dv::DialogUnitsToPixels(RECT{0, 0, 116, 337}).Width());
            EXPECT_EQ(client.Height(), dv::DialogUnitsToPixels(RECT{0, 0, 116, 337}).Height());
            EXPECT_GE(client.Width(), dv::CaptionWindowWidth("Method"));
            // The three tabs side by side, the last one whole, no scrolling in the narrow panel.
            CRect last, control;
            ASSERT_TRUE(tabs->GetItemRect(2, &last));
            tabs->GetClientRect(&control);
            EXPECT_GT(last.left, 0);
            EXPECT_LE(last.right, control.right);
            // Apply and the map button show their pictures.
            EXPECT_NE(static_cast<CButton*>(p.GetDlgItem(M::IDC_APPLY))->GetBitmap(), nullptr);
            EXPECT_NE(static_cast<CButton*>(p.GetDlgItem(M::IDC_MAP))->GetBitmap(), nullptr);
            EXPECT_TRUE(dv::SavePng(&p, CString(dv::testing::TestOutputFolder("method") + "/type3-tab-k.png")));
        }
        if (c.type == 86) {
            EXPECT_TRUE(dv::SavePng(&p, CString(dv::testing::TestOutputFolder("method") + "/type86.png")));
        }
        if (c.type == 30) {
            // The box puts Kp and Ti to work and the design point aside.
            EXPECT_FALSE(dv::test::IsEnabled(p, M::IDC_KP));
            EXPECT_EQ(p.EditColour(M::IDC_PHM), 0xFFFFFF);
            dv::test::Click(p, M::IDC_EDIT_KP_TI);
            EXPECT_TRUE(dv::test::IsEnabled(p, M::IDC_KP));
            EXPECT_TRUE(dv::test::IsEnabled(p, M::IDC_TI));
            EXPECT_FALSE(dv::test::IsEnabled(p, M::IDC_FC));
            EXPECT_FALSE(dv::test::IsEnabled(p, M::IDC_PHM));
            EXPECT_EQ(p.EditColour(M::IDC_PHM), static_cast<long>(GetSysColor(COLOR_BTNFACE)));
            EXPECT_TRUE(dv::SavePng(&p, CString(dv::testing::TestOutputFolder("method") + "/pi-kp-ti.png")));
        }
    }
}

TEST_F(MethodPanel, SliderPositionsAtInitialisation)
{
    Open(4);
    EXPECT_EQ(SliderPos(M::IDC_FC_SLIDER), 6602);
    EXPECT_EQ(SliderPos(M::IDC_PHM_SLIDER), 1666);
    EXPECT_EQ(SliderPos(M::IDC_KPLUS_SLIDER), 400);
    EXPECT_EQ(Text(M::IDC_FC), CString("20k"));
    EXPECT_EQ(Text(M::IDC_PHM), CString("60"));
}

TEST_F(MethodPanel, ApplyOnTheKTabDesignsTheTypedPoint)
{
    Open(4);
    Apply("15k", "50");
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_DOUBLE_EQ(R().m_dat.getFc(), 15000);
    EXPECT_DOUBLE_EQ(R().m_dat.getPhM(), 50);
    EXPECT_NEAR(std::abs(LoopGain(R(), 15000)), 1.0, 1e-6);
    EXPECT_NEAR(PhaseMarginAt(R(), 15000), 50, 0.05);
    EXPECT_EQ(Status(), CString(""));
    EXPECT_EQ(SliderPos(M::IDC_FC_SLIDER), 6352);
    EXPECT_EQ(SliderPos(M::IDC_PHM_SLIDER), 1388);
}

// A point the compensator cannot give (a Type 3 at 200 Hz, below the buck's output filter, would
// have to lag) is refused and leaves the loop of the last design on screen: the status bar tells
// that loop's crossing, found here on its loop gain, not the point refused.
TEST_F(MethodPanel, ARefusedPointLeavesTheStatusBarOnTheLoopShown)
{
    Open(4);
    const dv::testing::LoopMargins shown =
        dv::testing::FindMarginsApart([&](double f) { return LoopGain(R(), f); }, 10, 1e6);
    ASSERT_TRUE(shown.crossing);
    Apply("200", "60");
    ASSERT_EQ(boxes.log.size(), 1u);
    // The point asked stays in the panel's fields, the record keeps the design's.
    EXPECT_EQ(dv::test::Text(panel, M::IDC_FC), CString("200"));
    EXPECT_EQ(R().m_dat.getFc(), 20000);
    EXPECT_NEAR(GetStatusFc(), shown.fc, 0.005 * shown.fc);
    EXPECT_NEAR(GetStatusPhM(), shown.phM, 0.05);
    // Nor does it read the refused point while the refusal is up.
    ASSERT_EQ(boxes.statusFcAtBox.size(), 1u);
    EXPECT_NEAR(boxes.statusFcAtBox[0], shown.fc, 0.005 * shown.fc);
    std::printf("  refused 200 Hz: status fc %.6g Hz, PhM %.4f; loop shown %.6g Hz, %.4f\n", GetStatusFc(),
                GetStatusPhM(), shown.fc, shown.phM);
    // Picked on the map, the point is refused the same way: the loop stays on screen and the
    // status bar tells it.
    int result = -1;
    panel.SetSolutionPoint(200, 60, 1, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(R().m_values.noSolution, 0);
    EXPECT_NEAR(GetStatusFc(), shown.fc, 0.005 * shown.fc);
    EXPECT_NEAR(GetStatusPhM(), shown.phM, 0.05);
}

TEST_F(MethodPanel, KplusAndManualTabs)
{
    Open(4);
    // K plus 4 at 10 kHz puts both zeros at fc / K.
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 1));
    EXPECT_EQ(panel.GetMethod(), 1);
    EXPECT_TRUE(dv::test::IsVisible(panel, M::IDC_KPLUS));
    dv::test::SetText(panel, M::IDC_KPLUS, "4");
    Apply("10k", "60");
    EXPECT_DOUBLE_EQ(R().m_values.kPlus, 4);
    EXPECT_TRUE(dv::SavePng(&panel, CString(dv::testing::TestOutputFolder("method") + "/type3-tab-kplus.png")));
    EXPECT_NEAR(R().m_ccc.fz1, 2500, 1e-6);
    EXPECT_NEAR(R().m_ccc.fz2, 2500, 1e-6);

    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    EXPECT_EQ(R().m_values.designMethod, 2);
    const char* typed[] = {"1k", "2k", "20k", "50k", "800"};
    const int ids[] = {M::IDC_FZ1, M::IDC_FZ2, M::IDC_FP1, M::IDC_FP2, M::IDC_FI};
    for (int i = 0; i < 5; ++i) dv::test::SetText(panel, ids[i], typed[i]);
    dv::test::Click(panel, M::IDC_APPLY);
    EXPECT_TRUE(boxes.log.empty());
    const std::complex<double> R5k = R().m_compensator.Evaluate(0, kTwoPi * 5000);
    EXPECT_NEAR(R5k.real(), 1.69039021549214, 1e-9);
    EXPECT_NEAR(R5k.imag(), 1.28037274315667, 1e-9);
    const std::array<double, 5> expected{1000, 2000, 20000, 50000, 800};
    EXPECT_EQ(R().m_values.savedManualFreqs, expected);
    // The design point follows the loop's crossing.
    EXPECT_NEAR(std::abs(LoopGain(R(), R().m_dat.getFc())), 1.0, 0.02);
    EXPECT_TRUE(dv::SavePng(&panel, CString(dv::testing::TestOutputFolder("method") + "/type3-tab-manual.png")));
}

// A change of tab designs from a point its method can design, and says nothing: after a manual
// design whose loop is unstable (fi cut to 1 kHz, its phase margin negative) the K plus tab starts
// from the point of the last K design, and designs it (the loop crosses there with that margin,
// by the test's own evaluation of T = R·A); Apply there and back on the K tab ask nothing either.
// Every time the panel's ripple gain is the figure of the loop on screen, 20·log10|K·R| at the
// switching frequency computed here from the elements, and the status bar shows that one too.
TEST_F(MethodPanel, ATabStartsFromAPointItsMethodDesignsAndTheFiguresAgree)
{
    Open(4, {}, false);
    const double fsw = R().GetPlant()->GetFsw();
    const auto figuresAgree = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::complex<double> kr =
            R().m_sensor.Evaluate(0, kTwoPi * fsw) * R().m_compensator.Evaluate(0, kTwoPi * fsw);
        const double rippleGain = 20 * std::log10(std::abs(kr));
        double shown = 0;
        ASSERT_TRUE(ElectToNumb(Text(M::IDC_ATTENUATION), shown)) << Text(M::IDC_ATTENUATION).c_str();
        EXPECT_NEAR(shown, rippleGain, 5e-4 * std::max(1.0, std::abs(rippleGain)));
        doc.UpdateStatusBar(TRUE);
        EXPECT_NEAR(GetStatusAtt(), rippleGain, 1e-6 * std::max(1.0, std::abs(rippleGain)));
        EXPECT_TRUE(boxes.log.empty()) << boxes.log[0].text;
    };
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    ASSERT_TRUE(dv::test::SetText(panel, M::IDC_FI, "1k"));
    dv::test::Click(panel, M::IDC_APPLY);
    ASSERT_LT(R().m_dat.getPhM(), 0);
    figuresAgree("the manual design");

    panel.SetForegroundWindow();
    panel.GotoDlgCtrl(panel.GetDlgItem(M::IDC_FI));
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 1));
    dv::test::ProcessEvents();
    EXPECT_EQ(R().m_values.designMethod, 1);
    EXPECT_EQ(Text(M::IDC_FC), CString("20k"));
    EXPECT_EQ(Text(M::IDC_PHM), CString("60"));
    EXPECT_NEAR(std::abs(LoopGain(R(), 20000)), 1.0, 1e-6);
    EXPECT_NEAR(PhaseMarginAt(R(), 20000), 60, 1e-4);
    figuresAgree("the K plus tab");
    dv::test::Click(panel, M::IDC_APPLY);
    figuresAgree("Apply on the K plus tab");
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 0));
    dv::test::ProcessEvents();
    EXPECT_EQ(R().m_values.designMethod, 0);
    figuresAgree("the K tab");
}

// A field left for another with a text that does not read is said at once, with its range, and
// takes the focus back; a good one passes silently.
TEST_F(MethodPanel, AFieldIsCheckedWhenLeft)
{
    const CString kPhMRefusal = "Please, enter an appropriate value for phase margin (from 0 to 360\xBA)";
    Open(4, {}, false);
    const struct {
        int left, to;
        const char* text;
        CString refusal;
    } fields[] = {
        {M::IDC_PHM, M::IDC_FC, "400", kPhMRefusal},
        {M::IDC_FC, M::IDC_PHM, "-5k",
         "Please, enter an appropriate value for cross frequency (above 0 Hz, below half the switching frequency: 125kHz)"},
        {M::IDC_PHM, M::IDC_FC, "55", ""},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.text);
        panel.SetDlgItemText(M::IDC_FC, "20k");
        panel.SetDlgItemText(M::IDC_PHM, "60");
        boxes.log.clear();
        panel.SetForegroundWindow();
        panel.GotoDlgCtrl(panel.GetDlgItem(f.left));
        dv::test::ProcessEvents();
        dv::test::SetText(panel, f.left, f.text);
        panel.GotoDlgCtrl(panel.GetDlgItem(f.to));
        dv::test::ProcessEvents();
        if (f.refusal.IsEmpty()) {
            EXPECT_TRUE(boxes.log.empty()) << boxes.log[0].text;
            EXPECT_EQ(CWnd::GetFocus(), panel.GetDlgItem(f.to));
            continue;
        }
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, f.refusal);
        EXPECT_EQ(CWnd::GetFocus(), panel.GetDlgItem(f.left));
    }
}

// A margin the compensator cannot reach at fc is refused with what can be had there: a Type 3's
// integrator lags 90 degrees and its zeros lead by less than 180, so the margins it gives span 180
// degrees. A margin inside them is designed, one above them refused the same way.
TEST_F(MethodPanel, AMarginOutOfReachIsRefusedWithTheMarginsThatCanBeHad)
{
    Open(4);
    Apply("20k", "200");
    ASSERT_EQ(boxes.log.size(), 1u);
    const std::string text = boxes.log[0].text.c_str();
    const std::string head = "Using data just introduced a correct solution cannot be generated: a phase margin of 200\xBA at "
                             "20kHz is out of reach of a Type 3 compensator, which gives phase margins between ";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const size_t and_ = text.find("\xBA and ", head.size()), there = text.find("\xBA there", and_);
    ASSERT_NE(and_, std::string::npos) << text;
    ASSERT_NE(there, std::string::npos) << text;
    double low = 0, high = 0;
    ASSERT_TRUE(ElectToNumb(CString(text.substr(head.size(), and_ - head.size()).c_str()), low)) << text;
    ASSERT_TRUE(ElectToNumb(CString(text.substr(and_ + 6, there - and_ - 6).c_str()), high)) << text;
    // Margins below 0 are not offered: the span is whole only when its lower end is above 0.
    EXPECT_LE(high - low, 180.01) << text;
    if (low > 0) {
        EXPECT_NEAR(high - low, 180, 0.01) << text;
    }
    EXPECT_EQ(R().m_dat.getPhM(), 60);
    EXPECT_EQ(R().DesignRefusal().Find("a phase margin of 200\xBA at 20kHz is out of reach"), 0) << R().DesignRefusal().c_str();

    boxes.log.clear();
    const double inside = std::round((low + high) / 2);
    Apply("20k", std::to_string(static_cast<int>(inside)).c_str());
    EXPECT_TRUE(boxes.log.empty()) << boxes.log[0].text.c_str();
    EXPECT_NEAR(PhaseMarginAt(R(), 20000), inside, 0.05);

    Apply("20k", std::to_string(static_cast<int>(std::ceil(high)) + 1).c_str());
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_NE(boxes.log[0].text.Find("out of reach of a Type 3 compensator, which gives phase margins between"), -1)
        << boxes.log[0].text.c_str();
}

TEST_F(MethodPanel, RefusedTextsLeaveTheRecordAsItWas)
{
    // The buck switches at 250 kHz: no cross frequency reaches half of it, and the messages say so.
    const char* const kFcRange =
        "Please, enter an appropriate value for cross frequency (above 0 Hz, below half the switching frequency: 125kHz)";
    struct Case {
        int tab;
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {0, M::IDC_FC, "abc", kFcRange},
        {0, M::IDC_FC, "0", kFcRange},
        {0, M::IDC_FC, "1.1e11", kFcRange},
        {0, M::IDC_PHM, "361", "Please, enter an appropriate value for phase margin (from 0 to 360\xBA)"},
        {2, M::IDC_FZ2, "-1", "Please, enter an appropriate value for fz2 (from 10 uHz to 1 GHz)"},
        // One range for a manual frequency, the calculation's, in every message about it.
        {2, M::IDC_FI, "1e15", "Please, enter an appropriate value for fi (from 10 uHz to 1 GHz)"},
        {2, M::IDC_FI, "100G", "Please, enter an appropriate value for fi (from 10 uHz to 1 GHz)"},
        {2, M::IDC_FZ1, "0.000009", "Please, enter an appropriate value for fz1 (from 10 uHz to 1 GHz)"},
    };
    Open(4, {}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (panel.GetMethod() != c.tab) {
            ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, c.tab));
        }
        // A design of good values is the reference.
        const char* good[] = {"20k", "60", "1k", "2k", "20k", "50k", "800"};
        const int ids[] = {M::IDC_FC, M::IDC_PHM, M::IDC_FZ1, M::IDC_FZ2, M::IDC_FP1, M::IDC_FP2, M::IDC_FI};
        for (int i = 0; i < 7; ++i) panel.SetDlgItemText(ids[i], good[i]);
        dv::test::Click(panel, M::IDC_APPLY);
        boxes.log.clear();
        const double fc = R().m_dat.getFc(), phM = R().m_dat.getPhM();
        const auto saved = R().m_values.savedManualFreqs;
        const int noSolution = R().m_values.noSolution;
        dv::test::SetText(panel, c.id, c.text);
        dv::test::Click(panel, M::IDC_APPLY);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString(c.message));
        EXPECT_EQ(R().m_dat.getFc(), fc);
        EXPECT_EQ(R().m_dat.getPhM(), phM);
        EXPECT_EQ(R().m_values.savedManualFreqs, saved);
        EXPECT_EQ(R().m_values.noSolution, noSolution);
    }
    // The smallest manual frequency is taken; with messages off a refusal is silent.
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    boxes.log.clear();
    dv::test::SetText(panel, M::IDC_FZ1, "0.00001");
    panel.Calculate(0);
    EXPECT_DOUBLE_EQ(R().m_values.manualFreqs[0], 0.00001);
    dv::test::SetText(panel, M::IDC_FZ1, "0.000009");
    EXPECT_EQ(panel.Calculate(0), 0);
    EXPECT_TRUE(boxes.log.empty());

    // K plus outside 1..10: the exchange's own refusal, nothing run.
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 1));
    boxes.log.clear();
    const double fc = R().m_dat.getFc();
    dv::test::SetText(panel, M::IDC_KPLUS, "11");
    dv::test::SetText(panel, M::IDC_FC, "12k");
    dv::test::Click(panel, M::IDC_APPLY);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(R().m_dat.getFc(), fc);
    EXPECT_NE(R().m_values.kPlus, 11);
}

TEST_F(MethodPanel, SlidersRedesign)
{
    Open(4);
    ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_FC_SLIDER, 5000));
    dv::test::ProcessEvents();
    // Half way along the logarithmic 10 Hz .. 1 MHz, shown to the edit's digits.
    EXPECT_EQ(Text(M::IDC_FC), CString("3.162k"));
    const double half = std::pow(10.0, 3.5);
    EXPECT_DOUBLE_EQ(R().m_dat.getFc(), half);
    EXPECT_NEAR(std::abs(LoopGain(R(), half)), 1.0, 1e-6);
    // A later Apply with the edit as it was designs the same point, and leaves the thumb.
    dv::test::Click(panel, M::IDC_APPLY);
    dv::test::ProcessEvents();
    EXPECT_EQ(SliderPos(M::IDC_FC_SLIDER), 5000);
    EXPECT_DOUBLE_EQ(R().m_dat.getFc(), half);
    // A value typed is designed as typed.
    Apply("3.162k", "60");
    EXPECT_DOUBLE_EQ(R().m_dat.getFc(), half);
    Apply("3.16k", "60");
    EXPECT_DOUBLE_EQ(R().m_dat.getFc(), 3160);

    Apply("20k", "50");
    ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_PHM_SLIDER, 1667));
    dv::test::ProcessEvents();
    EXPECT_NEAR(R().m_dat.getPhM(), 60.012, 1e-9);
    EXPECT_NEAR(PhaseMarginAt(R(), 20000), 60.012, 0.05);
}

TEST_F(MethodPanel, ManualFrequenciesFromTheBodePane)
{
    Open(17, {}, true, 5000, 45, 2);
    // A Type 2 keeps its pair equal, whichever is picked.
    panel.SetManualFrequency(0, 2000);
    EXPECT_EQ(R().m_values.designMethod, 2);
    EXPECT_DOUBLE_EQ(R().m_values.manualFreqs[0], 2000);
    EXPECT_DOUBLE_EQ(R().m_values.manualFreqs[1], 2000);
    EXPECT_NE(Status(), CString(method::kTextManualOrder));
    // A pole below the zeros has no solution: nothing changes.
    const auto before = R().m_values.manualFreqs;
    panel.SetManualFrequency(2, 1500);
    EXPECT_EQ(Status(), CString(method::kTextManualOrder));
    EXPECT_EQ(R().m_values.manualFreqs, before);
}

TEST_F(MethodPanel, Type34PairsItsZerosAndPolesAsType17)
{
    Open(34, {}, true, 5000, 45, 2);
    // A pick of the right-hand member of the pair is kept (the calculation copies the left one
    // over the right one for both kinds).
    panel.SetManualFrequency(1, 2000);
    EXPECT_DOUBLE_EQ(R().m_values.manualFreqs[0], 2000);
    EXPECT_DOUBLE_EQ(R().m_values.manualFreqs[1], 2000);
}

TEST_F(MethodPanel, ColoursOfTheEdits)
{
    Open(4, {}, false);
    struct Case {
        int id;
        const char* text;
        long colour;
    } cases[] = {
        {M::IDC_ATTENUATION, "-9", 0x6464FF},
        {M::IDC_ATTENUATION, "-10", static_cast<long>(GetSysColor(COLOR_BTNFACE))},
        {M::IDC_PHM, "9", 0x6464FF},
        {M::IDC_PHM, "171", 0x6464FF},
        {M::IDC_PHM, "90", 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // The attenuation edit is read-only: its text comes from the design. The phase margin is
        // typed; neither is read into the panel before the colour is asked.
        if (c.id == M::IDC_PHM) ASSERT_TRUE(dv::test::SetText(panel, c.id, c.text));
        else panel.SetDlgItemText(c.id, c.text);
        EXPECT_EQ(panel.EditColour(c.id), c.colour) << c.text;
        // What the edit shows: its background right of the text.
        CRect edit;
        panel.GetDlgItem(c.id)->GetWindowRect(&edit);
        panel.ScreenToClient(&edit);
        dv::RenderWindow(&panel);
        const QImage picture = dv::RenderWindow(&panel);
        const QRgb shown = picture.pixel(edit.right - 5, edit.CenterPoint().y);
        const COLORREF expected = static_cast<COLORREF>(c.colour);
        EXPECT_EQ(qRed(shown), int(GetRValue(expected))) << c.text;
        EXPECT_EQ(qGreen(shown), int(GetGValue(expected))) << c.text;
        EXPECT_EQ(qBlue(shown), int(GetBValue(expected))) << c.text;
    }
}

TEST_F(MethodPanel, DividerWarning)
{
    // The divider of the 3.3 V output takes Po / 1000 from the stage.
    struct Case {
        double Po;
        const char* status;
    } cases[] = {{260, "Voltage divider is dissipating 260 mW"}, {240, ""}};
    for (const Case& c : cases) {
        CCtrolDoc d;
        d.m_designType = CCtrolDoc::kDesignSingleLoop;
        dv::testing::VoltageModeBuckLoop(d.m_outerRecord, 4, 20000, 60, {{dv::testing::kPo, c.Po}});
        d.RelinkNestedRecords();
        CMethod p(d);
        ASSERT_TRUE(p.Create());
        p.OpenSolutionMap();
        ASSERT_NE(p.GetSolutionMap(), nullptr);
        FeedMapOf(p, 4);
        dv::test::Click(p, M::IDC_APPLY);
        EXPECT_EQ(p.GetSolutionMap()->GetStatusText(), CString(c.status)) << c.Po;
        EXPECT_EQ(p.GetSolutionMap()->StatusColour(),
                  method::StatusLineColour(c.status, GetSysColor(COLOR_BTNFACE)));
        if (c.Po == 260) {
            EXPECT_EQ(p.GetSolutionMap()->StatusColour(), 0xB4B4EBu);
            EXPECT_TRUE(dv::SavePng(p.GetSolutionMap(),
                                    CString(dv::testing::TestOutputFolder("method") + "/map-divider-warning.png")));
        }
    }
}

TEST_F(MethodPanel, PfcSaturationWarning)
{
    // The outer compensator's output, its mean C with the line ripple B on it, against the
    // saturation voltage the compensator row of the PFC input holds. At a 1 Hz crossing the
    // ripple is a tenth of the level.
    std::unique_ptr<CCtrolDoc> d = dv::testing::PfcDesign();
    d->m_methodBoxLoop = 0;
    CDocDat& outer = d->m_outerRecord;
    CMethod p(*d);
    ASSERT_TRUE(p.Create());
    p.OpenSolutionMap();
    ASSERT_NE(p.GetSolutionMap(), nullptr);
    outer.m_compensator.m_K4 = 100;
    dv::test::SetText(p, M::IDC_FC, "1");
    dv::test::Click(p, M::IDC_APPLY);
    const double C = outer.m_values.pfcLine[DocDatValues::kPfcLevel];
    const double B = outer.m_values.pfcLine[DocDatValues::kPfcRipple];
    ASSERT_GT(C - B, 0);
    struct Case {
        double vsat;
        bool warned;
    } cases[] = {{(C + B) * 1.01, false}, {(C + B) * 0.99, true}, {0, true}, {100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vsat);
        outer.m_compensator.m_K4 = c.vsat;
        dv::test::Click(p, M::IDC_APPLY);
        // The design itself does not depend on Vsat: the line values stay.
        EXPECT_DOUBLE_EQ(outer.m_values.pfcLine[DocDatValues::kPfcLevel], C);
        const std::string status(p.GetSolutionMap()->GetStatusText());
        EXPECT_EQ(status.find(std::string(method::kTextSaturated) + "\r\n") != std::string::npos, c.warned) << status;
    }
    p.DestroyWindow();
}

TEST_F(MethodPanel, TheMapWindow)
{
    Open(4);
    CSolutionMapDlg* map = panel.GetSolutionMap();
    CString caption;
    map->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Solution map"));
    CRect window;
    map->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 400);
    EXPECT_EQ(window.Height(), 400);
    EXPECT_FALSE(dv::test::IsVisible(panel, M::IDC_MAP));
    EXPECT_TRUE(dv::test::IsVisible(*map, CSolutionMapDlg::IDC_STATUS));
    // The plot ends 10 px above the status line.
    CRect status;
    map->GetDlgItem(CSolutionMapDlg::IDC_STATUS)->GetWindowRect(&status);
    map->ScreenToClient(&status);
    EXPECT_EQ(map->GetAreaBottom(), status.top - 10);

    // Curves, the design point and the bands in record order.
    ASSERT_NE(map->GetPlot(), nullptr);
    CGrafi& plot = *map->GetPlot();
    ASSERT_EQ(map->m_set.getNumFunctions(0), 2);
    EXPECT_EQ(map->m_set.getName(0, 0), CString("Lowest PhM"));
    EXPECT_EQ(map->m_set.getName(0, 1), CString("Highest PhM"));
    EXPECT_EQ(map->m_set.getXptr(0, 0)->size(), 100u);
    ASSERT_EQ(plot.GetNumPuntos(), 1);
    const GrafiPunto& point = plot.m_puntos[0];
    EXPECT_EQ(point.color, 255u);
    EXPECT_EQ(point.style, 0);
    EXPECT_DOUBLE_EQ(point.x, 20000);
    EXPECT_DOUBLE_EQ(point.y, 60);
    struct Band {
        double bound;
        int flag;
        COLORREF colour;
    } bands[] = {{R().m_dat.PhMmin, 0, 0x9696FF}, {R().GetPlant()->GetFsw(), 1, 0x96F2FF}};
    ASSERT_EQ(plot.m_SombRectLst.getCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CSombRect* band = plot.m_SombRectLst.getSombRectPtr(i);
        EXPECT_DOUBLE_EQ(band->m_value, bands[i].bound);
        EXPECT_EQ(band->m_orient, bands[i].flag);
        EXPECT_EQ(band->m_side, 0);
        EXPECT_EQ(band->m_color, bands[i].colour);
    }

    // The window grows: the status line keeps to the bottom and widens.
    map->SetWindowPos(nullptr, 0, 0, 500, 460, SWP_NOMOVE | SWP_NOZORDER);
    dv::test::ProcessEvents();
    CRect moved;
    map->GetDlgItem(CSolutionMapDlg::IDC_STATUS)->GetWindowRect(&moved);
    map->ScreenToClient(&moved);
    EXPECT_EQ(moved.top - status.top, 60);
    EXPECT_EQ(moved.Width() - status.Width(), 100);

    // The panel forgets a closed map and shows its button again.
    panel.CloseSolutionMap();
    EXPECT_EQ(panel.GetSolutionMap(), nullptr);
    EXPECT_TRUE(dv::test::IsVisible(panel, M::IDC_MAP));
    EXPECT_EQ(doc.m_solutionMapRect.right - doc.m_solutionMapRect.left, 500);
}

TEST_F(MethodPanel, PickedPointsOnTheManualTabAreRefused)
{
    Open(4);
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    boxes.log.clear();
    const double fc = R().m_dat.getFc();
    int result = -1;
    EXPECT_FALSE(panel.SetSolutionPoint(12000, 45, 1, result));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString(method::kTextManualSelected));
    EXPECT_EQ(R().m_dat.getFc(), fc);

    // On the K tab the point is designed.
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 0));
    EXPECT_TRUE(panel.SetSolutionPoint(12000, 45, 1, result));
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(std::abs(LoopGain(R(), 12000)), 1.0, 0.02);
    EXPECT_NEAR(PhaseMarginAt(R(), 12000), 45, 0.5);
    double x = 0, y = 0;
    panel.GetSolutionMap()->GetDesignPoint(x, y);
    EXPECT_DOUBLE_EQ(x, 12000);
    EXPECT_DOUBLE_EQ(y, 45);
}

// A press on the map designs the picked point as the panel's texts hold it (rounded to the
// digits they show); the red point then stands on that design point, not on the raw pick. The
// map hands the press to the document, which hands it to its own panel: the program's host.
class MethodPanelOfTheDocument : public dv::testing::HostedType3Design {
protected:
    // The document's method panel and the map it opens with; false without either.
    bool OpenPanelWithMap()
    {
        doc.ShowMethodBox(TRUE);
        auto* box = static_cast<CMethodBox*>(doc.GetMethodPanel());
        if (!box) return false;
        panel = &box->Method();
        map = panel->GetSolutionMap();
        return map != nullptr;
    }
    // A press and release of the left button on the map at a point of its plot.
    void Press(double f, double phM)
    {
        CGrafi& plot = *map->GetPlot();
        const CPoint press(plot.getXLunits(std::log10(f)), plot.getYLunits(phM));
        map->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        map->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    }
    CMethod* panel = nullptr;
    CSolutionMapDlg* map = nullptr;
};

TEST_F(MethodPanelOfTheDocument, APressOnTheMapMarksTheDesignPoint)
{
    CDocDat& r = doc.m_outerRecord;
    ASSERT_TRUE(OpenPanelWithMap());
    FeedMapOf(*panel, 4);
    Press(12077.2266, 45.0530035);
    const double fc = r.m_dat.getFc(), phM = r.m_dat.getPhM();
    // The pixel under the press lies near 12 kHz and 45 degrees; it is the design point, which the
    // edits show.
    EXPECT_NEAR(fc, 12077, 12077 * 0.02);
    EXPECT_NEAR(phM, 45, 1);
    EXPECT_EQ(dv::test::Text(*panel, M::IDC_FC), NumbToElect(fc));
    EXPECT_EQ(dv::test::Text(*panel, M::IDC_PHM), NumbToElect(phM));
    double x = 0, y = 0;
    map->GetDesignPoint(x, y);
    EXPECT_EQ(x, fc);
    EXPECT_EQ(y, phM);
    // Also after the window fills its graphs again.
    map->RefreshGraphs();
    ASSERT_EQ(map->GetPlot()->GetNumPuntos(), 1);
    EXPECT_EQ(map->GetPlot()->m_puntos[0].x, fc);
    EXPECT_EQ(map->GetPlot()->m_puntos[0].y, phM);
    doc.ShowMethodBox(FALSE);
    dv::test::ProcessEvents();
}

// Every point of every curve of a graph, to tell whether a pane was drawn again differently.
std::vector<double> PointsOf(const CGrafi& graph)
{
    std::vector<double> points;
    for (int k = 0; k < graph.getnNumFuncis(); ++k) {
        const CFunci* c = graph.getPtrFunci(k);
        for (int i = 0; i < c->getnNumPoints(); ++i) {
            points.push_back(c->getx(i));
            points.push_back(c->gety(i));
        }
    }
    return points;
}

// A press in the map's shaded area, on the map the document fills for its design: the point
// (200 Hz, 60 degrees, where a Type 3 would have to lag below the output filter) is refused as a
// typed one is. The six panes keep the design's curves and no "no solution" of their own, the
// status bar tells the loop on screen (its crossing found here on the loop gain), the panel keeps
// the design point and its K, and the map's status line says why.
TEST_F(MethodPanelOfTheDocument, APressInTheShadedAreaKeepsTheDesign)
{
    CDocDat& r = doc.m_outerRecord;
    ASSERT_TRUE(OpenPanelWithMap());
    r.m_values.bodePoints = 200;
    r.m_values.showG = 1;
    r.m_values.showLoop[DocDatValues::kShowT] = 1;
    doc.RefreshGraphs();
    std::vector<std::vector<double>> panes;
    for (const CGrafi& g : r.m_graphs) panes.push_back(PointsOf(g));
    for (int g : {CDocDat::kGraphBodeMagnitude, CDocDat::kGraphBodePhase, CDocDat::kGraphNyquist})
        ASSERT_FALSE(panes[static_cast<size_t>(g)].empty()) << g;
    const double k = r.m_values.kFactor;
    const dv::testing::LoopMargins shown =
        dv::testing::FindMarginsApart([&](double f) { return LoopGain(r, f); }, 10, 1e6);
    ASSERT_TRUE(shown.crossing);
    doc.UpdateStatusBar(TRUE);

    Press(200, 60);
    dv::test::ProcessEvents();

    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(r.m_values.noSolution, 0);
    for (size_t g = 0; g < panes.size(); ++g) EXPECT_TRUE(PointsOf(r.m_graphs[g]) == panes[g]) << "pane graph " << g;
    EXPECT_EQ(r.m_dat.getFc(), 20000);
    EXPECT_EQ(r.m_dat.getPhM(), 60);
    EXPECT_EQ(r.m_values.kFactor, k);
    EXPECT_EQ(dv::test::Text(*panel, M::IDC_FC), CString("20k"));
    EXPECT_NEAR(GetStatusFc(), shown.fc, 0.005 * shown.fc);
    EXPECT_NEAR(GetStatusPhM(), shown.phM, 0.05);
    EXPECT_NE(GetStatusGM(), kStatusNoValue);
    const CString status = map->GetStatusText();
    EXPECT_EQ(status.Left(54), CString("A correct solution cannot be generated for the point p"));
    EXPECT_NE(status.Find("The previous design is kept."), -1) << status.str();
    std::printf("  map status: %s\n  status bar fc %.6g Hz, PhM %.4f (loop shown %.6g Hz, %.4f)\n", status.str().c_str(),
                GetStatusFc(), GetStatusPhM(), shown.fc, shown.phM);
    doc.ShowMethodBox(FALSE);
    dv::test::ProcessEvents();
}

// The same point typed and applied is refused with a box; the record keeps the design it had (its
// point, its K and its components, which a failed sizing leaves half written), and the field
// keeps what was typed for the user to correct.
TEST_F(MethodPanelOfTheDocument, ATypedPointNoDesignMeetsLeavesTheRecordAsItWas)
{
    CDocDat& r = doc.m_outerRecord;
    ASSERT_TRUE(OpenPanelWithMap());
    const double k = r.m_values.kFactor;
    const auto components = [&r] {
        const Ccc& c = r.m_ccc;
        return std::vector<double>{c.C1, c.C2, c.C3, c.R1, c.R2, c.fz1, c.fp1, c.fi};
    };
    const std::vector<double> componentsBefore = components();
    const std::vector<double> loopBefore{std::abs(LoopGain(r, 2000)), std::abs(LoopGain(r, 20000))};
    dv::test::SetText(*panel, M::IDC_FC, "200");
    dv::test::SetText(*panel, M::IDC_PHM, "60");
    dv::test::Click(*panel, M::IDC_APPLY);
    dv::test::ProcessEvents();

    EXPECT_FALSE(boxes.log.empty());
    EXPECT_EQ(r.m_dat.getFc(), 20000);
    EXPECT_EQ(r.m_dat.getPhM(), 60);
    EXPECT_EQ(r.m_values.kFactor, k);
    EXPECT_TRUE(components() == componentsBefore);
    EXPECT_EQ(std::abs(LoopGain(r, 2000)), loopBefore[0]);
    EXPECT_EQ(std::abs(LoopGain(r, 20000)), loopBefore[1]);
    EXPECT_EQ(dv::test::Text(*panel, M::IDC_FC), CString("200"));
    doc.ShowMethodBox(FALSE);
    dv::test::ProcessEvents();
}

// A sweep closes the method box and gives it back when it ends: with its solution map when the map
// was open, without it (the Map button shown instead) when the user had closed it.
TEST_F(MethodPanelOfTheDocument, ASweepGivesTheMapBackOnlyWhenItWasOpen)
{
    const auto panel = [&]() -> CMethod& { return static_cast<CMethodBox*>(doc.GetMethodPanel())->Method(); };
    for (const bool mapOpen : {true, false}) {
        SCOPED_TRACE(mapOpen);
        doc.ShowMethodBox(TRUE);
        dv::test::ProcessEvents();
        ASSERT_NE(panel().GetSolutionMap(), nullptr);
        if (!mapOpen) doc.OnSolutionMapClosed();
        doc.StartParamSweep();
        ASSERT_EQ(doc.m_outerRecord.m_values.methodBoxFlag, 0);
        doc.EndParamSweep(2);
        dv::test::ProcessEvents();
        ASSERT_NE(panel().GetSafeHwnd(), nullptr);
        EXPECT_EQ(panel().GetSolutionMap() != nullptr, mapOpen);
        EXPECT_EQ(dv::test::IsVisible(panel(), M::IDC_MAP), !mapOpen);
        doc.ShowMethodBox(FALSE);
        dv::test::ProcessEvents();
    }
}

// The shipped average-current sample, its panel on the inner loop: an inner point the inner loop
// takes but the outer loop, designed again at 2 kHz and 60 degrees through it, does not is refused
// with that loop's reason, picked on the map or typed.
TEST_F(MethodPanelOfTheDocument, AnInnerPointTheOuterLoopRefusesNamesTheOuterLoop)
{
    const std::string file = dv::testing::TestDataPath() + "/../../data/examples/Double loop buck (average current).tro";
    ASSERT_TRUE(doc.OnOpenDocument(file.c_str()));
    ASSERT_EQ(doc.m_designType, CCtrolDoc::kDesignDoubleLoop);
    doc.ToggleInnerMethodBox();
    ASSERT_TRUE(OpenPanelWithMap());
    ASSERT_EQ(panel->GetRecord(), &doc.m_innerRecord);
    const double fc = doc.m_innerRecord.m_dat.getFc();
    const CString why = "the outer loop, designed again at 2kHz/60\xBA with this inner loop, has 2 unstable "
                        "closed-loop poles";
    int result = -1;
    boxes.log.clear();
    EXPECT_TRUE(panel->SetSolutionPoint(3000, 45, 1, result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_NE(map->GetStatusText().Find(": " + why + ".\r\nThe previous design is kept."), -1) << map->GetStatusText().c_str();
    EXPECT_EQ(doc.m_innerRecord.m_dat.getFc(), fc);

    dv::test::SetText(*panel, M::IDC_FC, "3k");
    dv::test::SetText(*panel, M::IDC_PHM, "45");
    dv::test::Click(*panel, M::IDC_APPLY);
    dv::test::ProcessEvents();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_NE(boxes.log[0].text.Find(why), -1) << boxes.log[0].text.c_str();
    EXPECT_EQ(doc.m_innerRecord.m_dat.getFc(), fc);
    doc.ShowMethodBox(FALSE);
    dv::test::ProcessEvents();
}

TEST_F(MethodPanel, ExitClearsTheFlag)
{
    Open(4);
    dv::test::Click(panel, IDCANCEL);
    dv::test::ProcessEvents();
    EXPECT_EQ(panel.GetSafeHwnd(), nullptr);
    EXPECT_EQ(R().m_values.methodBoxFlag, 0);
    EXPECT_EQ(panel.GetSolutionMap(), nullptr);
}

} // namespace

namespace {

TEST_F(MethodPanel, PiTuningWithKpAndTi)
{
    Open(30, {}, true, 20000, 40);
    double min = 0, max = 0;
    panel.GetKpRange(min, max);
    // The range was made around the designed gain.
    const double kp = R().m_values.piGain;
    EXPECT_DOUBLE_EQ(panel.GetKp(), kp);
    EXPECT_DOUBLE_EQ(min, kp * 0.1);
    EXPECT_DOUBLE_EQ(max, kp * 10);
    ASSERT_TRUE(dv::test::Tick(panel, M::IDC_EDIT_KP_TI));
    // The user works in the panel: it is the active window.
    panel.SetActiveWindow();
    dv::test::ProcessEvents();
    struct Case {
        const char* kp;
        const char* ti;
        const char* message;
        int focus;
    } cases[] = {
        {"abc", "1m", "Please, enter an appropriate value for Kp", M::IDC_KP},
        {"1", "x", "Please, enter an appropriate value for Ti", M::IDC_TI},
        {"1e9", "1m", "Kp is out of range, please enter an appropriate value or change the range", M::IDC_KP},
    };
    for (const Case& c : cases) {
        boxes.log.clear();
        dv::test::SetText(panel, M::IDC_KP, c.kp);
        dv::test::SetText(panel, M::IDC_TI, c.ti);
        dv::test::Click(panel, M::IDC_APPLY);
        ASSERT_EQ(boxes.log.size(), 1u) << c.kp;
        EXPECT_EQ(boxes.log[0].text, CString(c.message));
        EXPECT_EQ(CWnd::GetFocus(), panel.GetDlgItem(c.focus)) << c.kp;
    }
    // A given Kp and Ti inside their ranges are analysed: the design point moves to the loop's
    // crossing, and the compensator is designed again afterwards.
    boxes.log.clear();
    double tiMin = 0, tiMax = 0;
    panel.GetTiRange(tiMin, tiMax);
    const double ti = (tiMin + tiMax) / 2;
    dv::test::SetText(panel, M::IDC_KP, NumbToElect(kp * 2, true));
    dv::test::SetText(panel, M::IDC_TI, NumbToElect(ti, true));
    dv::test::Click(panel, M::IDC_APPLY);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_NEAR(R().m_own.givenKp, kp * 2, kp * 2 * 1e-3);
    EXPECT_EQ(R().m_own.fixedCompensator, 0);
    EXPECT_NEAR(std::abs(LoopGain(R(), R().m_dat.getFc())), 1.0, 0.05);
}

// A point picked on the map that no design meets is refused with its reason in the map's status
// line; the design, its results and the panel's fields stay; a point that works designs again.
TEST_F(MethodPanel, APickedPointWithoutSolutionKeepsTheDesign)
{
    Open(4);
    const double k = R().m_values.kFactor;
    const CString attenuation = Text(M::IDC_ATTENUATION);
    ASSERT_NE(attenuation, CString(""));
    const int fcSlider = SliderPos(M::IDC_FC_SLIDER), phMSlider = SliderPos(M::IDC_PHM_SLIDER);
    int result = -1;
    // No Type 3 reaches 175 degrees of margin, and the status says so.
    EXPECT_TRUE(panel.SetSolutionPoint(20000, 175, 1, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(R().DesignRefusal().Find("a phase margin of 175\xBA at 20kHz is out of reach of a Type 3 compensator"), 0)
        << R().DesignRefusal().c_str();
    EXPECT_EQ(Status(), method::PickedPointRefusal(20000, 175, R().DesignRefusal()));
    EXPECT_EQ(panel.GetSolutionMap()->StatusColour(), method::kWarningRed);
    EXPECT_EQ(R().m_values.noSolution, 0);
    EXPECT_EQ(R().m_dat.getFc(), 20000);
    EXPECT_EQ(R().m_dat.getPhM(), 60);
    EXPECT_EQ(R().m_values.kFactor, k);
    EXPECT_EQ(Text(M::IDC_FC), CString("20k"));
    EXPECT_EQ(Text(M::IDC_PHM), CString("60"));
    EXPECT_EQ(Text(M::IDC_ATTENUATION), attenuation);
    EXPECT_EQ(SliderPos(M::IDC_FC_SLIDER), fcSlider);
    EXPECT_EQ(SliderPos(M::IDC_PHM_SLIDER), phMSlider);
    EXPECT_NEAR(PhaseMarginAt(R(), 20000), 60, 0.05);
    double x = 0, y = 0;
    panel.GetSolutionMap()->GetDesignPoint(x, y);
    EXPECT_EQ(x, 20000);
    EXPECT_EQ(y, 60);
    EXPECT_TRUE(boxes.log.empty());
    // A point that works designs, and the status line says nothing more.
    EXPECT_TRUE(panel.SetSolutionPoint(15000, 50, 1, result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(R().m_dat.getFc(), 15000);
    EXPECT_NEAR(PhaseMarginAt(R(), 15000), 50, 0.05);
    EXPECT_EQ(Status(), CString(""));
}

} // namespace

namespace {

TEST_F(MethodPanel, KplusSlider)
{
    Open(4);
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 1));
    // K plus 1 has no solution on this design: said on the map, and the panes empty.
    ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_KPLUS_SLIDER, 100));
    dv::test::ProcessEvents();
    EXPECT_DOUBLE_EQ(R().m_values.kPlus, 1);
    EXPECT_EQ(Status(), CString("Solution not found for Kplus value just introduced.\r\nPlease restore previous value."));
    EXPECT_EQ(R().m_values.noSolution, 1);
    ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_KPLUS_SLIDER, 300));
    dv::test::ProcessEvents();
    EXPECT_DOUBLE_EQ(R().m_values.kPlus, 3);
    EXPECT_EQ(Status(), CString(""));
    EXPECT_EQ(R().m_values.noSolution, 0);
}

TEST_F(MethodPanel, AManualRangeRefusalKeepsTheNoSolutionFlag)
{
    Open(4, {}, false);
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    // A failed design shows empty panes; a refused input must not make them look valid.
    R().m_values.noSolution = 1;
    dv::test::SetText(panel, M::IDC_FI, "1e11");
    dv::test::Click(panel, M::IDC_APPLY);
    EXPECT_EQ(R().m_values.noSolution, 1);
}

} // namespace

namespace {

TEST_F(MethodPanel, CrossFrequencyCheckOnTheDesignedLoop)
{
    Open(4, {}, false);
    Apply("10k", "60");
    ASSERT_EQ(R().m_values.noSolution, 0);
    CString message = "x";
    // Within 1 % of the loop's crossing the method holds.
    R().m_dat.setFc(10000 * 1.005);
    EXPECT_TRUE(panel.CheckCrossFrequency(message));
    EXPECT_EQ(message, CString(""));
    R().m_dat.setFc(9800);
    EXPECT_FALSE(panel.CheckCrossFrequency(message));
    const std::string text(message);
    EXPECT_EQ(text.rfind("Frequency imposed (9.8kHz) differs from the real one (10", 0), 0u) << text;
    EXPECT_NE(text.find("kHz), so the method used is failing. Manual method is recommended."), std::string::npos) << text;
}

} // namespace

namespace {

// The K plus tab takes the last K of the K tab with all its digits and shows it as the other
// fields are shown (engineering notation, three decimals), and the K plus slider's repaints (it
// announces each one) change nothing: neither the shown value, nor the record, nor a value typed
// but not yet applied.
TEST_F(MethodPanel, KplusKeepsItsDigitsThroughTheSlidersRepaints)
{
    Open(4);
    const double lastK = R().m_dat.KLastK;
    ASSERT_GT(lastK, 1);
    ASSERT_LT(lastK, 10);
    // At two decimals the value would read differently: the case shows the rounding.
    ASSERT_NE(std::round(lastK * 100) / 100, lastK);
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 1));
    dv::RenderWindow(&panel);
    dv::test::ProcessEvents();
    // Three decimals, written out here from the value: 2.88149... shows as "2.881".
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f", lastK);
    std::string shown = expected;
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    EXPECT_EQ(Text(M::IDC_KPLUS), CString(shown.c_str()));
    // The text left as shown keeps every digit of the value it stands for.
    EXPECT_EQ(panel.GetKplus(), lastK);
    EXPECT_EQ(R().m_values.kPlus, lastK);
    const double kept = R().m_values.kPlus;

    ASSERT_TRUE(dv::test::SetText(panel, M::IDC_KPLUS, "3.5"));
    dv::RenderWindow(&panel);
    dv::test::ProcessEvents();
    EXPECT_EQ(Text(M::IDC_KPLUS), CString("3.5"));
    EXPECT_EQ(R().m_values.kPlus, kept);
    // A move of the slider is still a move.
    ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_KPLUS_SLIDER, 500));
    dv::test::ProcessEvents();
    EXPECT_EQ(R().m_values.kPlus, 5);
    EXPECT_EQ(Text(M::IDC_KPLUS), CString("5"));
}

} // namespace

namespace {

// A refused K plus or Kp takes the focus back to its edit with the whole text chosen, also when
// the panel was not the active window (the map was, or the main window applied the panel).
TEST_F(MethodPanel, ARefusedValueGetsTheFocusBackWithItsTextChosen)
{
    const struct {
        int type;
        int id;
        const char* typed;
        const char* message;
    } cases[] = {
        {4, M::IDC_KPLUS, "11", "Please enter a number between 1 and 10.\n\nField: Kplus"},
        {4, M::IDC_KPLUS, "abc", "Please enter a number.\n\nField: Kplus"},
        {4, M::IDC_KPLUS, "0.5", "Please enter a number between 1 and 10.\n\nField: Kplus"},
        {30, M::IDC_KP, "abc", "Please, enter an appropriate value for Kp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (panel.GetSafeHwnd()) panel.DestroyWindow();
        Open(c.type, {}, true, 20000, c.type == 30 ? 40 : 60);
        if (c.type == 4) ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 1));
        else ASSERT_TRUE(dv::test::Tick(panel, M::IDC_EDIT_KP_TI));
        ASSERT_TRUE(dv::test::SetText(panel, c.id, c.typed));
        // The user goes to the map window, which becomes the active one.
        dv::test::ProcessEvents();
        panel.GetSolutionMap()->SetActiveWindow();
        dv::test::ProcessEvents();
        ASSERT_NE(CWnd::GetActiveWindow(), &panel);
        boxes.log.clear();
        dv::test::Click(panel, M::IDC_APPLY);
        dv::test::ProcessEvents();
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString(c.message));
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->GetDlgCtrlID(), c.id);
        int start = -1, end = -1;
        static_cast<CEdit*>(panel.GetDlgItem(c.id))->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, static_cast<int>(std::strlen(c.typed)));
        EXPECT_EQ(Text(c.id), CString(c.typed));
    }
}

} // namespace

namespace {

// The half-switching-frequency limit of the cross frequency, worked by hand for 250 kHz.
TEST(MethodRules, CrossFrequencyAtOrAboveHalfTheSwitchingFrequencyIsRefused)
{
    EXPECT_EQ(method::CrossFrequencyAboveHalfFsw(124999, 250000), CString());
    EXPECT_EQ(method::CrossFrequencyAboveHalfFsw(125000, 250000),
              CString("Cross frequency should be less than half the switching frequency (125kHz).\r\n"
                      "The previous design is kept."));
    EXPECT_FALSE(method::CrossFrequencyAboveHalfFsw(999000, 250000).IsEmpty());
    // Without a switching frequency there is no limit to tell.
    EXPECT_EQ(method::CrossFrequencyAboveHalfFsw(999000, 0), CString());
}

// fc at or above half the 250 kHz of the buck, typed, dragged or picked on the map: the warning
// in the map's status line (a box while the map is closed), the design and the panel as they were.
TEST_F(MethodPanel, ACrossFrequencyAboveHalfTheSwitchingFrequencyKeepsTheLastDesign)
{
    const std::string warning = "Cross frequency should be less than half the switching frequency (125kHz).\r\n"
                                "The previous design is kept.";
    for (int path = 0; path < 4; ++path) {
        SCOPED_TRACE(path);
        if (panel.GetSafeHwnd()) panel.DestroyWindow();
        const bool withMap = path != 1;
        Open(4, {}, withMap);
        ASSERT_EQ(R().SwitchingFrequency(), 250000);
        const double k = R().m_values.kFactor;
        const int fcSlider = SliderPos(M::IDC_FC_SLIDER);
        boxes.log.clear();
        int result = -1;
        switch (path) {
        case 0:
        case 1: Apply("999k", "60"); break;
        case 2: ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_FC_SLIDER, method::kFcPositions)); break;
        case 3: EXPECT_FALSE(panel.SetSolutionPoint(130000, 50, 1, result)); break;
        }
        dv::test::ProcessEvents();
        EXPECT_EQ(R().m_dat.getFc(), 20000);
        EXPECT_EQ(R().m_dat.getPhM(), 60);
        EXPECT_EQ(R().m_values.kFactor, k);
        EXPECT_EQ(R().m_values.noSolution, 0);
        EXPECT_EQ(Text(M::IDC_FC), CString("20k"));
        EXPECT_EQ(SliderPos(M::IDC_FC_SLIDER), fcSlider);
        if (withMap) {
            EXPECT_TRUE(boxes.log.empty());
            EXPECT_EQ(std::string(Status()), warning);
        } else {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(std::string(boxes.log[0].text), warning);
        }
    }
    // Below the limit the panel designs as before.
    Apply("30k", "60");
    EXPECT_EQ(R().m_dat.getFc(), 30000);
}

// A hand-placed design is kept wherever its loop crosses 0 dB; where it crosses at or above half
// the 250 kHz the buck switches at, the panel and the status bar say so in red, in the words the K
// tab refuses such a cross frequency with, and the map's status line says it too. The crossings
// are found here on T = R·A evaluated from the elements, apart from the program's analysis.
TEST_F(MethodPanel, AManualLoopCrossingAboveHalfTheSwitchingFrequencyIsKeptAndToldInRed)
{
    Open(4);
    ASSERT_EQ(R().SwitchingFrequency(), 250000);
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    const int ids[] = {M::IDC_FZ1, M::IDC_FZ2, M::IDC_FP1, M::IDC_FP2, M::IDC_FI};
    const char* const head = "Cross frequency should be less than half the switching frequency (125kHz): the loop "
                             "crosses 0 dB at ";
    for (const char* fi : {"800", "200k", "5M", "1G"}) {
        SCOPED_TRACE(fi);
        const char* typed[] = {"6.942k", "6.942k", "57.62k", "57.62k", fi};
        for (int i = 0; i < 5; ++i) dv::test::SetText(panel, ids[i], typed[i]);
        boxes.log.clear();
        dv::test::Click(panel, M::IDC_APPLY);
        EXPECT_TRUE(boxes.log.empty());
        double fiValue = 0;
        ASSERT_TRUE(ElectToNumb(fi, fiValue));
        EXPECT_EQ(R().m_values.manualFreqs[4], fiValue) << "the design is kept";
        EXPECT_EQ(R().m_values.noSolution, 0);
        const dv::testing::EveryMargin every =
            dv::testing::FindEveryMarginApart([&](double f) { return LoopGain(R(), f); }, 1, 1e9, 20000);
        ASSERT_FALSE(every.crossingF.empty());
        const double highest = *std::max_element(every.crossingF.begin(), every.crossingF.end());
        const bool above = highest >= 125000;
        const CString note = panel.GetCrossingNote();
        doc.UpdateStatusBar(TRUE);
        EXPECT_EQ(GetStatusNote(), note);
        EXPECT_EQ(dv::test::IsVisible(panel, M::IDC_CROSSING_NOTE), above);
        if (!above) {
            EXPECT_TRUE(note.IsEmpty()) << note.c_str();
            EXPECT_EQ(Status().Find("half the switching frequency"), -1) << Status().c_str();
            continue;
        }
        ASSERT_EQ(note.Find(head), 0) << note.c_str();
        double shown = 0;
        ASSERT_TRUE(ElectToNumb(note.Mid(CString(head).GetLength()).SpanExcluding("H"), shown)) << note.c_str();
        EXPECT_NEAR(shown, highest, 0.005 * highest) << note.c_str();
        EXPECT_EQ(dv::test::Text(panel, M::IDC_CROSSING_NOTE), note);
        EXPECT_EQ(panel.EditColour(M::IDC_CROSSING_NOTE), static_cast<long>(method::kWarningRed));
        EXPECT_NE(Status().Find(note), -1) << Status().c_str();
        EXPECT_EQ(method::StatusLineColour(Status(), 0), method::kWarningRed);
        std::printf("  fi %s: %s\n", fi, note.c_str());
    }
    EXPECT_TRUE(dv::SavePng(&panel, CString(dv::testing::TestOutputFolder("method") + "/manual-above-half-fsw.png")));
    // Back below the limit, the note goes.
    const char* typed[] = {"1k", "2k", "20k", "50k", "800"};
    for (int i = 0; i < 5; ++i) dv::test::SetText(panel, ids[i], typed[i]);
    dv::test::Click(panel, M::IDC_APPLY);
    EXPECT_TRUE(panel.GetCrossingNote().IsEmpty());
    EXPECT_FALSE(dv::test::IsVisible(panel, M::IDC_CROSSING_NOTE));
}

// A design point changed behind the panel's back (a restored record) is not overwritten by the
// old positions of the fc and PhM sliders when they repaint; a real move still counts.
TEST_F(MethodPanel, ARepaintOfTheFcAndPhMSlidersIsNoMove)
{
    Open(4);
    R().m_dat.setFc(12345);
    R().m_dat.setPhM(47);
    dv::RenderWindow(&panel);
    dv::test::ProcessEvents();
    panel.Invalidate();
    dv::RenderWindow(&panel);
    dv::test::ProcessEvents();
    EXPECT_EQ(R().m_dat.getFc(), 12345);
    EXPECT_EQ(R().m_dat.getPhM(), 47);

    // Half way along the logarithmic 10 Hz .. 1 MHz: 10^(1 + 5/2) Hz = 3162.28 Hz, designed as the
    // fc edit shows it (3.162k); half the 360 degrees.
    ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_FC_SLIDER, 5000));
    dv::test::ProcessEvents();
    EXPECT_NEAR(R().m_dat.getFc(), std::pow(10.0, 3.5), 0.5);
    ASSERT_TRUE(dv::test::MoveSlider(panel, M::IDC_PHM_SLIDER, 5000));
    dv::test::ProcessEvents();
    EXPECT_NEAR(R().m_dat.getPhM(), 180, 1e-9);
}

// K plus refused on its tab (11), then the Manual tab: the tab change and Apply there read only the
// manual frequencies; K plus is back at its last good value and no box asks about it again.
TEST_F(MethodPanel, ARefusedValueGoesBackWhenItsTabIsLeft)
{
    Open(4);
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 1));
    dv::test::ProcessEvents();
    const double kPlus = R().m_values.kPlus;
    ASSERT_TRUE(dv::test::SetText(panel, M::IDC_KPLUS, "11"));
    dv::test::Click(panel, M::IDC_APPLY);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Please enter a number between 1 and 10.\n\nField: Kplus"));
    boxes.log.clear();

    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    dv::test::ProcessEvents();
    ASSERT_TRUE(dv::test::SetText(panel, M::IDC_FZ1, "2k"));
    dv::test::Click(panel, M::IDC_APPLY);
    dv::test::ProcessEvents();
    EXPECT_TRUE(boxes.log.empty()) << (boxes.log.empty() ? "" : std::string(boxes.log[0].text));
    EXPECT_EQ(R().m_values.designMethod, 2);
    EXPECT_EQ(R().m_values.manualFreqs[0], 2000);
    EXPECT_EQ(R().m_values.kPlus, kPlus);
    EXPECT_EQ(panel.GetKplus(), kPlus);
    // Shown as the other fields are, to three decimals.
    double shown = 0;
    ASSERT_TRUE(ElectToNumb(Text(M::IDC_KPLUS), shown));
    EXPECT_NEAR(shown, kPlus, 5e-4);
}

} // namespace

namespace {

// A design point with more digits than its fields show, as a click on the map or a slider leaves
// it: switching to the Manual tab designs the loop from the frequencies of the last design, and
// back on the K tab (or Apply there with nothing typed) from the point of the last K design. Read
// back from the rounded texts the fields show, each would move the loop; the status bar's figures
// stay those of the one loop.
TEST_F(MethodPanel, SwitchingTabsWithNothingTypedLeavesTheLoopAsItWas)
{
    Open(4, {}, false, 19345.6789, 61.2345);
    const auto status = [&] {
        doc.UpdateStatusBar(TRUE);
        return std::array<double, 3>{GetStatusFc(), GetStatusPhM(), GetStatusGM()};
    };
    const std::array<double, 3> designed = status();
    ASSERT_NEAR(designed[0], 19345.6789, 0.01);
    const auto expectTheSame = [&](const char* when) {
        const std::array<double, 3> now = status();
        EXPECT_NEAR(now[0], designed[0], 1e-9 * designed[0]) << when;
        EXPECT_NEAR(now[1], designed[1], 1e-7) << when;
        EXPECT_NEAR(now[2], designed[2], 1e-7) << when;
    };
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    ASSERT_EQ(R().m_values.designMethod, 2);
    expectTheSame("on the Manual tab");
    dv::test::Click(panel, M::IDC_APPLY);
    expectTheSame("Apply on the Manual tab");
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 0));
    ASSERT_EQ(R().m_values.designMethod, 0);
    expectTheSame("back on the K tab");
    dv::test::Click(panel, M::IDC_APPLY);
    expectTheSame("Apply on the K tab");
    EXPECT_TRUE(boxes.log.empty());
}

} // namespace

// Whether a Manual design is said to be unstable follows its closed loop, not the sign of a phase
// read in the principal range. With the zeros far above the buck's resonance (2 kHz) and the
// integrator's 0 dB at 5 kHz, the loop still lags by about 270 degrees where it crosses 0 dB and
// passes -180 degrees above 0 dB: it encircles -1 although the principal angle there reads as a
// lead. The compensator of the design before is stable and says nothing.
TEST_F(MethodPanel, AManualDesignIsSaidUnstableByItsClosedLoop)
{
    Open(4);
    ASSERT_TRUE(dv::test::SelectTab(panel, M::IDC_TABS, 2));
    const int ids[] = {M::IDC_FZ1, M::IDC_FZ2, M::IDC_FP1, M::IDC_FP2, M::IDC_FI};
    struct Case {
        std::array<const char*, 5> typed;
        bool unstable;
    };
    for (const Case& c : {Case{{"100k", "100k", "200k", "200k", "5k"}, true},
                          Case{{"1k", "2k", "20k", "50k", "800"}, false}}) {
        SCOPED_TRACE(c.typed[4]);
        for (int i = 0; i < 5; ++i) dv::test::SetText(panel, ids[i], c.typed[static_cast<size_t>(i)]);
        dv::test::Click(panel, M::IDC_APPLY);
        // Independently of the program's analysis: the magnitude where the loop's phase, followed
        // up from 1 Hz, first reaches -180 degrees (above 1 an encirclement of -1 in a loop with no
        // unstable pole of its own).
        double previous = std::arg(LoopGain(R(), 1.0)), followed = previous, magnitudeAt180 = 0;
        for (double f = 1.0; f < 1e7; f *= 1.002) {
            const double now = std::arg(LoopGain(R(), f));
            double step = now - previous;
            if (step > M_PI) step -= 2 * M_PI;
            if (step < -M_PI) step += 2 * M_PI;
            followed += step;
            previous = now;
            if (followed <= -M_PI) {
                magnitudeAt180 = std::abs(LoopGain(R(), f));
                break;
            }
        }
        EXPECT_EQ(magnitudeAt180 > 1.0, c.unstable) << magnitudeAt180;
        EXPECT_EQ(Status().Find("Unstable system") >= 0, c.unstable) << Status().c_str();
        // The gain margin of the unstable one does not apply, in the status bar and the report.
        doc.UpdateStatusBar(TRUE);
        EXPECT_EQ(GetStatusGM() == kStatusUnstableLoop, c.unstable) << GetStatusGM();
        doc.MakeOutputReport();
        const CString& report = R().m_values.resultsReport;
        EXPECT_EQ(report.Find("        GM  ( dB ) = n/a (unstable)\r\n") >= 0, c.unstable) << report.c_str();
    }
}
