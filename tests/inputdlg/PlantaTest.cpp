#include "inputdlg/Planta.h"

#include "document/CtrolDoc.h"
#include "inputdlg/VrefVo.h"
#include "libs/pixoran/Pixoran.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using dv::test::Click;
using dv::test::IsEnabled;
using dv::test::IsVisible;
using dv::test::SetText;
using dv::test::Text;

CString Caption(CDialog& dlg, int id)
{
    CString text;
    dlg.GetDlgItem(id)->GetWindowText(text);
    return text;
}

CRect ClientRect(CDialog& dlg, int id)
{
    CRect r;
    dlg.GetDlgItem(id)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
}

class PlantaTest : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }

    // The buck's element dialog as the single-loop dialog opens it, from defaults.
    void Prepare(CPlanta& d, int type, int digital = 0)
    {
        d.m_type = type;
        d.m_pDoc = &doc;
        d.m_designType = CPlanta::kSingleLoop;
        d.m_position = 0;
        d.m_Vo = 3.3;
        d.m_digital = digital;
        d.m_setDefaults = 1;
        if (CPlanta::IsCompensator(type)) {
            d.m_plantType = 3;
            d.m_Fsw = 250e3;
        }
    }
    // Runs the dialog with the script; answers what it ended with.
    int Run(CPlanta& d, std::function<void(CDialog&)> script)
    {
        scripts.Expect(CPlanta::IDD, std::move(script));
        const int result = static_cast<int>(d.DoModal());
        EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
        return result;
    }
    std::vector<std::string> Messages() const { return dv::inputdlgtest::MessageTexts(boxes); }

    CCtrolDoc doc;
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST_F(PlantaTest, RowsCaptionsAndDefaultsByType)
{
    struct Row {
        int label;
        const char* caption;
        const char* text; // the edit's text after opening
        bool enabled;
    };
    const struct {
        int type, digital;
        std::vector<Row> rows;
    } cases[] = {
        {18, 0, {{1120, "Gain", "757.576 m", false}, {1124, "Vo(V)", "3.3", false}, {1125, "Vref(V)", "2.5", true}}},
        {18, 1,
         {{1120, "Gain", "757.576 m", true}, // 2.5 / 3.3, as the analog divider shows it
          {1124, "Vo(V)", "3.3", false},
          {1125, "Vref(V)", "2.5", false},
          {1126, "Rb(Ohm)", "1 k", true}}},
        {20, 0, {{1120, "Gain (V/A)", "1", true}}},
        {21, 0, {{1120, "Gain (V/A)", "0.25", true}, {1124, "fphall (Hz)", "200 K", true}}},
        {4, 0,
         {{1124, "R11(ohms)", "10 k", true},
          {1126, "Vp(V)", "3", true},
          {1128, "Vv(V)", "1", true},
          {1129, "tr(s)", "3.2 u", true},
          {1458, "Fsw(Hz)", "", true},
          {1459, "Tsw(s)", "", true}}},
        {34, 0, {{1124, "R11(ohms)", "10 k", true}, {1125, "Vref(V)", "5.0", true}}},
        {50, 0,
         {{1120, "Gain", "757.576 m", false},
          {1124, "Vo(V)", "3.3", false},
          {1125, "Vref(V)", "2.5", true},
          {1126, "HFPole(Hz)", "500 G", true}}},
        {70, 0, {{1120, "Ri (Ohms)", "0.25", true}}},
        {73, 0, {{1120, "Rs (Ohms)", "0.2", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " digital " << c.digital);
        CPlanta d;
        Prepare(d, c.type, c.digital);
        boxes.log.clear();
        Run(d, [&](CDialog& dlg) {
            for (const Row& r : c.rows) {
                SCOPED_TRACE(r.label);
                EXPECT_TRUE(IsVisible(dlg, r.label));
                EXPECT_EQ(Caption(dlg, r.label), r.caption);
                if (r.label == 1458 || r.label == 1459) continue;
                const int edit = CPlanta::kEditIds[std::find(CPlanta::kLabelIds.begin(), CPlanta::kLabelIds.end(),
                                                             r.label) -
                                                   CPlanta::kLabelIds.begin()];
                EXPECT_EQ(Text(dlg, edit), r.text);
                EXPECT_EQ(IsEnabled(dlg, edit), r.enabled);
            }
            // The note that the resistive sensor is drawn in the plant's schema.
            EXPECT_EQ(IsVisible(dlg, CPlanta::IDC_SCHEMA_NOTE), c.type == 70);
            if (c.type == 70 || c.type == 73) {
                EXPECT_FALSE(IsVisible(dlg, 1124));
            }
            EXPECT_FALSE(IsVisible(dlg, CPlanta::IDC_SAVE_AS));
            EXPECT_FALSE(IsVisible(dlg, CPlanta::IDC_DIGITAL_CHECK));
            EXPECT_FALSE(IsVisible(dlg, 1135)); // the digital rows
            EXPECT_FALSE(IsVisible(dlg, CPlanta::IDC_MODIFY_VCC));
            if (c.type == 18 || c.type == 50) {
                // The divider's button sits 10 pixels right of the computed row's edit.
                const int computed = c.digital ? 1123 : 1121;
                EXPECT_EQ(Caption(dlg, CPlanta::IDC_UPDATE), c.digital ? "Calculate Vref=Gain*Vo from Gain"
                                                                       : "Calculate Gain=Vref/Vo from Vref");
                EXPECT_EQ(ClientRect(dlg, CPlanta::IDC_UPDATE).left, ClientRect(dlg, computed).right + 10);
                EXPECT_EQ(ClientRect(dlg, CPlanta::IDC_UPDATE).top, ClientRect(dlg, computed).top);
            }
            if (c.type == 4) {
                EXPECT_FALSE(IsVisible(dlg, 1120)); // Gmod stays hidden
                EXPECT_EQ(Text(dlg, 1121), "1");
                EXPECT_EQ(Text(dlg, CPlanta::IDC_FSW_VALUE), "250 k");
                EXPECT_EQ(Text(dlg, CPlanta::IDC_TSW_VALUE), "4 u");
                EXPECT_EQ(Text(dlg, 1133), "6.0");
                EXPECT_EQ(Text(dlg, 1135), "-63");
            }
            EXPECT_EQ(Text(dlg, CPlanta::IDC_LINE_COMBO), "50");
            if (c.digital == 0 && (c.type == 18 || c.type == 4)) {
                const std::string png = dv::testing::TestOutputFolder("inputdlg") + "/element-" +
                                        std::to_string(c.type) + ".png";
                EXPECT_TRUE(dv::SavePng(&dlg, CString(png.c_str())));
            }
            Click(dlg, IDCANCEL);
        });
        EXPECT_TRUE(boxes.log.empty() || c.type == 34) << boxes.log.front().text;
    }
}

// The line-frequency row belongs to no element: sensors, compensators, multipliers and the
// peak-current modulator all open without it.
TEST_F(PlantaTest, NoElementShowsTheLineFrequency)
{
    for (int type : {18, 20, 21, 50, 70, 73, 4, 17, 30, 31, 34, 35, 36, 37, 39, 61, 62, 72}) {
        SCOPED_TRACE(type);
        CPlanta d;
        Prepare(d, type);
        if (type == 61 || type == 62) d.m_designType = CPlanta::kPfc;
        boxes.log.clear();
        bool labelShown = true, comboShown = true, someRowShown = false;
        Run(d, [&](CDialog& dlg) {
            labelShown = IsVisible(dlg, CPlanta::IDC_LINE_LABEL);
            comboShown = IsVisible(dlg, CPlanta::IDC_LINE_COMBO);
            for (int label : CPlanta::kLabelIds) someRowShown = someRowShown || IsVisible(dlg, label);
            Click(dlg, IDCANCEL);
        });
        EXPECT_FALSE(labelShown);
        EXPECT_FALSE(comboShown);
        EXPECT_TRUE(someRowShown) << "the element's own rows still show";
    }
}

TEST_F(PlantaTest, DividerGainFollowsVrefAndRefusesVrefAboveVo)
{
    CPlanta d;
    Prepare(d, 18);
    d.m_setDefaults = 0;
    d.m_Vo = 5;
    d.m_texts = {"0", "5", "6"};
    // The refusal at opening leaves the rows as typed, so OK finds the gain not matching.
    EXPECT_EQ(Run(d,
                  [&](CDialog& dlg) {
                      EXPECT_EQ(Text(dlg, 1121), "0");
                      Click(dlg, IDOK);
                      EXPECT_TRUE(dlg.m_hWnd && dlg.IsWindowVisible());
                      Click(dlg, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Vref cannot be greater than Vo. Please, select regulator embedded voltage divider.",
                              "Vref/Vo is different from the quotient between Vref and Vo, press button Calculate "
                              "Vref/Vo from Vref and try again"}));

    CPlanta ok;
    Prepare(ok, 18);
    ok.m_setDefaults = 0;
    ok.m_texts = {"0", "5", "2.5"};
    boxes.log.clear();
    EXPECT_EQ(Run(ok,
                  [&](CDialog& dlg) {
                      EXPECT_EQ(Text(dlg, 1121), "500 m");
                      Click(dlg, IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(PlantaTest, RefusalsKeepTheDialogOpen)
{
    const struct {
        int type;
        int row;
        const char* typed;
        const char* message;
    } cases[] = {
        {18, 2, "x", "Inapproppriate format was found for Vref"},
        {50, 3, "x", "High frequency pole format isn't correct"},
        {70, 0, "x", "Rs format isn't correct"},
        {73, 0, "", "Rs format isn't correct"},
        {20, 0, "abc", "Gain format isn't correct"},
        {21, 1, "0", "fpK cannot be null"},
        {4, 1, "10k ohm", "R11 format isn't correct"},
        {4, 4, "3", "Vp should be greater than Vv.\nPlease, fix the problem and try again."},
        {4, 5, "5 u",
         "tr = 5 us.\nTsw = 1/fsw = 4 us.\nHowever Tsw should be greater or equal than tr.\nPlease, fix "
         "the problem and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CPlanta d;
        Prepare(d, c.type);
        boxes.log.clear();
        const int result = Run(d, [&](CDialog& dlg) {
            SetText(dlg, CPlanta::kEditIds[c.row], c.typed);
            Click(dlg, c.type == 18 && c.row == 2 ? int(CPlanta::IDC_UPDATE) : int(IDOK));
            EXPECT_TRUE(dlg.m_hWnd && dlg.IsWindowVisible());
            EXPECT_EQ(Text(dlg, CPlanta::kEditIds[c.row]), c.typed);
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(Messages().front(), c.message);
    }
}

// The forward's own magnetizing ramp may hold its current loop without a compensating ramp: at its
// defaults (Vin 270 V, Nt 0.218, L 14 µH, Vo 28 V, Lm 0.5 mH, sensed with 0.1 Ω) the sensed rise
// Sn = Nt·(Nt·Vin − Vo)/L, fall Sf = Nt·Vo/L and magnetizing ramp Sm = Vin/Lm give
// mc·D′ = (Sn + Sm)/(Sn + Sf) = 1.11. At Vin 200 V with Lm 50 mH it is 0.36: the loop would
// oscillate, and the smallest slope Nt·Sf/2 − Sm = 21800 − 400 V/s is named.
TEST_F(PlantaTest, AForwardWithoutACompensatingRampIsRefusedOnlyWhereItsMagnetizingRampFallsShort)
{
    const struct {
        double Vin, Lm;
        const char* message;
    } cases[] = {
        {270, 0.5e-3, nullptr},
        {200, 50e-3, "Stability could not be achieved for all duty cycles. Consider increase Se above 21.4k value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Vin);
        CPlanta d;
        d.m_type = 72;
        d.m_pDoc = &doc;
        d.m_designType = CPlanta::kPeakCurrent;
        d.m_plantType = 84;
        d.m_Fsw = 100e3;
        d.m_Vo = 28;
        d.m_pcmcValues = {c.Vin, 0.218, 0.1, 1.4e-5, 28, c.Lm};
        d.m_pcmcMode = 0;
        d.m_texts[0] = "0";
        boxes.log.clear();
        const int result = Run(d, [&](CDialog& dlg) {
            Click(dlg, IDOK);
            if (c.message) {
                EXPECT_TRUE(dlg.m_hWnd && dlg.IsWindowVisible());
                Click(dlg, IDCANCEL);
            }
        });
        if (c.message) {
            // Said as the dialog opens on the ramp, and again as OK is refused.
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(Messages(), std::vector<std::string>(2, c.message));
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.log.empty()) << Messages().front();
        }
    }
}

TEST_F(PlantaTest, RampCheckWritesGmod)
{
    // Gmod = tr / (Tsw (Vp - Vv)) with Tsw 4 us and Vp - Vv = 2 V.
    const struct {
        const char* tr;
        const char* gmod;
    } cases[] = {{"3.2 u", "400 m"}, {"4 u", "500 m"}};
    for (const auto& c : cases) {
        CPlanta d;
        Prepare(d, 4);
        boxes.log.clear();
        EXPECT_EQ(Run(d,
                      [&](CDialog& dlg) {
                          SetText(dlg, 1131, c.tr);
                          Click(dlg, IDOK);
                      }),
                  IDOK);
        EXPECT_TRUE(boxes.log.empty());
        EXPECT_EQ(d.m_texts[0], c.gmod);
    }
}

TEST_F(PlantaTest, OuterLoopCompensatorHasNoRamp)
{
    CPlanta d;
    Prepare(d, 4);
    d.m_designType = CPlanta::kDoubleLoop;
    d.m_position = 2;
    EXPECT_EQ(Run(d,
                  [&](CDialog& dlg) {
                      for (int label : {1126, 1128, 1129}) EXPECT_FALSE(IsVisible(dlg, label));
                      EXPECT_EQ(Text(dlg, 1121), "1");
                      Click(dlg, IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(PlantaTest, UnattenuatedCompensatorAsksForTheBiasSupply)
{
    const std::string expected = "Vref (5 V) is greater than Vo( 3.3 V)\r\nSo, Rar resistance cannot be connected to "
                                 "ground but to Vcc (operational amplifier bias voltage), as can be seen in figure "
                                 "above.\r\n\r\nIf you wish to continue, introduce Vcc and press OK (Rar will be "
                                 "calculated accordingly).\r\n\r\nOn the contrary press Cancel\r\n";
    CPlanta d;
    Prepare(d, 34);
    doc.m_outerRecord.m_ccc.Vcc = 0;
    // First the warning's Cancel keeps the element dialog open; then "4" is refused and "12" taken.
    scripts.Expect(CPlanta::IDD, [&](CDialog& dlg) {
        scripts.Expect(CVrefVo::IDD, [&](CDialog& warning) {
            EXPECT_EQ(Text(warning, CVrefVo::IDC_MESSAGE), expected);
            EXPECT_EQ(Text(warning, CVrefVo::IDC_VCC), "?");
            Click(warning, IDCANCEL);
        });
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.m_hWnd && dlg.IsWindowVisible());
        scripts.Expect(CVrefVo::IDD, [&](CDialog& warning) {
            SetText(warning, CVrefVo::IDC_VCC, "4");
            Click(warning, IDOK);
            EXPECT_TRUE(warning.m_hWnd && warning.IsWindowVisible());
            SetText(warning, CVrefVo::IDC_VCC, "12");
            Click(warning, IDOK);
        });
        Click(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Vcc should be greater than Vref."});
    EXPECT_EQ(doc.m_outerRecord.m_ccc.Vcc, 12);

    // Below the output the reference needs no supply: Vcc returns to 0.
    CPlanta below;
    Prepare(below, 34);
    EXPECT_EQ(Run(below,
                  [&](CDialog& dlg) {
                      SetText(dlg, 1123, "2.5");
                      Click(dlg, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(doc.m_outerRecord.m_ccc.Vcc, 0);
}

TEST_F(PlantaTest, PfcDefaultsOfTheCompensator)
{
    CPlanta d;
    Prepare(d, 4);
    d.m_designType = CPlanta::kPfc;
    d.m_position = 1;
    Run(d, [&](CDialog& dlg) {
        EXPECT_EQ(Text(dlg, 1127), "6.502");
        EXPECT_EQ(Text(dlg, 1130), "1.095");
        EXPECT_EQ(Text(dlg, 1131), "8.5u");
        Click(dlg, IDCANCEL);
    });
}

TEST_F(PlantaTest, PfcConstraintsOfTheMultiplier)
{
    // With the multiplier 62 the divider is fixed to 7.5 V and some ramp and saturation rows
    // are the multiplier's to fix. Rows: 0 Gain/Gmod, 1 Vo/R11, 2 Vref, 3 Vp, 4 Vv, 6 Vsat.
    const struct {
        int type, multiplier;
        std::vector<int> disabled, enabled; // edit ids
        std::vector<std::pair<int, const char*>> texts;
    } cases[] = {
        {17, 62, {1127, 1130, 1133}, {1122}, {}},
        {30, 62, {1127, 1130, 1133}, {1122}, {}},
        {39, 62, {1127, 1130, 1133}, {}, {}},
        {31, 62, {1133}, {1127, 1130}, {}},
        {4, 62, {}, {1127, 1130, 1133}, {}},
        {34, 62, {1123, 1133}, {1127, 1130}, {{1123, "7.5"}}},
        {35, 62, {}, {1123, 1133}, {{1123, "5.0"}}},
        {36, 62, {1123, 1133}, {}, {{1123, "7.5"}}},
        {37, 62, {1123, 1133}, {}, {{1123, "7.5"}}},
        {17, 61, {}, {1127, 1130, 1133}, {}},
        {18, 62, {1121, 1122, 1123}, {}, {{1121, "19.737 m"}, {1122, "380"}, {1123, "7.5"}}},
        {18, 61, {1121, 1122}, {1123}, {{1122, "380"}, {1123, "2.5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " multiplier " << c.multiplier);
        CPlanta d;
        Prepare(d, c.type);
        d.m_designType = CPlanta::kPfc;
        d.m_position = 1;
        d.m_multiplierType = c.multiplier;
        d.m_Vo = 380;
        boxes.log.clear();
        Run(d, [&](CDialog& dlg) {
            for (int id : c.disabled) EXPECT_FALSE(IsEnabled(dlg, id)) << id;
            for (int id : c.enabled) EXPECT_TRUE(IsEnabled(dlg, id)) << id;
            for (const auto& [id, text] : c.texts) EXPECT_EQ(Text(dlg, id), text) << id;
            Click(dlg, IDCANCEL);
        });
        EXPECT_TRUE(boxes.log.empty()) << boxes.log.front().text;
    }

    // A divider given Vo 0 works with 1 V after saying so.
    CPlanta zero;
    Prepare(zero, 18);
    zero.m_designType = CPlanta::kPfc;
    zero.m_multiplierType = 62;
    zero.m_setDefaults = 0;
    zero.m_texts = {"1", "0", "1"};
    boxes.log.clear();
    Run(zero, [&](CDialog& dlg) {
        EXPECT_EQ(Text(dlg, 1122), "1");
        EXPECT_EQ(Text(dlg, 1123), "7.5");
        Click(dlg, IDCANCEL);
    });
    ASSERT_FALSE(boxes.log.empty());
    EXPECT_EQ(Messages().front(), "Vo should be different from zero");
}

// Every caption shown stands whole in its label and clear of its box by a few pixels: the
// multiplier's "1st harm.rip.(%)" touched its box.
TEST_F(PlantaTest, EachCaptionStandsClearOfItsBox)
{
    const struct {
        int type, designType, feedForward;
    } cases[] = {{61, CPlanta::kPfc, 1}, {62, CPlanta::kPfc, 0}, {21, CPlanta::kSingleLoop, 0},
                 {50, CPlanta::kSingleLoop, 0}, {4, CPlanta::kSingleLoop, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CPlanta d;
        Prepare(d, c.type);
        d.m_designType = c.designType;
        d.m_feedForward = c.feedForward;
        if (c.designType == CPlanta::kPfc) d.m_multiplierType = c.type;
        int shown = 0;
        Run(d, [&](CDialog& dlg) {
            for (size_t row = 0; row < CPlanta::kEditIds.size(); ++row) {
                CWnd* label = dlg.GetDlgItem(CPlanta::kLabelIds[row]);
                if (!IsVisible(dlg, CPlanta::kLabelIds[row]) || !IsVisible(dlg, CPlanta::kEditIds[row])) continue;
                ++shown;
                CString caption;
                label->GetWindowText(caption);
                CClientDC dc(label);
                CFont* old = dc.SelectObject(label->GetFont());
                const int width = static_cast<int>(dc.GetTextExtent(caption).cx);
                dc.SelectObject(old);
                const CRect l = ClientRect(dlg, CPlanta::kLabelIds[row]), e = ClientRect(dlg, CPlanta::kEditIds[row]);
                EXPECT_LE(width, l.Width()) << caption.c_str() << " cut in its label";
                EXPECT_GE(e.left - (l.left + width), 4) << caption.c_str() << " against its box";
            }
            Click(dlg, IDCANCEL);
        });
        EXPECT_GT(shown, 0);
    }
}

TEST_F(PlantaTest, TheCompensatorShowsThePlantsTimingPicture)
{
    // The carrier is drawn in the pictures' accent colour; the picture stands at (10, 150).
    const COLORREF accent = RGB(210, 30, 30);
    const struct {
        int type, plant, designType, position;
        int picture;
    } cases[] = {
        {4, 3, CPlanta::kSingleLoop, 0, 280},    {17, 301, CPlanta::kSingleLoop, 0, 350},
        {4, 302, CPlanta::kSingleLoop, 0, 387},  {4, 40, CPlanta::kDoubleLoop, 1, 280},
        {4, 40, CPlanta::kDoubleLoop, 2, 0},     {18, 3, CPlanta::kSingleLoop, 0, 0},
        {4, 0, CPlanta::kSingleLoop, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " plant " << c.plant << " position " << c.position);
        CPlanta d;
        Prepare(d, c.type);
        d.m_plantType = c.plant;
        d.m_designType = c.designType;
        d.m_position = c.position;
        EXPECT_EQ(d.TimingPicture(), c.picture);
        bool accentFound = false;
        Run(d, [&](CDialog& dlg) {
            const QImage image = dv::RenderWindow(&dlg);
            for (int y = 150; y < 150 + 120 && !accentFound; ++y)
                for (int x = 10; x < 10 + 190; ++x)
                    if (image.pixelColor(x, y) == QColor(GetRValue(accent), GetGValue(accent), GetBValue(accent))) {
                        accentFound = true;
                        break;
                    }
            if (c.picture == 280 && c.plant == 3) {
                EXPECT_TRUE(dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("inputdlg") + "/element-4-timing.png").c_str())));
            }
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(accentFound, c.picture != 0);
    }
}

// The element's picture stands framed at its own size from (10, 10): the divider's, whose
// "Calculate Gain..." button beside its row once left it no room at all, and the small pictures
// of the sensors of the double-loop and PFC chains, which stretched to the frame showed their
// pixels as blocks. The frame's top line is as long as the picture is wide, plus its 8-pixel
// margins.
TEST_F(PlantaTest, TheElementsPictureStandsFramedAtItsOwnSize)
{
    const struct {
        int type, designType, position;
    } cases[] = {
        {18, CPlanta::kSingleLoop, 0}, // voltage divider, 159 x 111
        {18, CPlanta::kDoubleLoop, 2}, // voltage divider of the outer loop, 65 x 72
        {21, CPlanta::kPfc, 1},        // Hall effect sensor of the inner loop, 65 x 72
        {20, CPlanta::kDoubleLoop, 1}, // current sensor of the inner loop, 65 x 72
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " position " << c.position);
        CPlanta d;
        Prepare(d, c.type);
        d.m_designType = c.designType;
        d.m_position = c.position;
        const CBmpPixs* pixels = d.ElementPicture();
        ASSERT_TRUE(pixels != nullptr && pixels->m_bm.bmWidth > 0);
        const int width = pixels->m_bm.bmWidth;
        int line = 0;
        Run(d, [&](CDialog& dlg) {
            const QImage image = dv::RenderWindow(&dlg);
            while (10 + line < image.width() && image.pixelColor(10 + line, 10) == QColor(0, 0, 0)) ++line;
            Click(dlg, IDCANCEL);
        });
        EXPECT_NEAR(line, width + 2 * 8, 1) << "picture " << width << " wide";
    }
}

TEST_F(PlantaTest, TheBiasWarningShowsTheDividerToVcc)
{
    const struct {
        int type, position;
        bool picture;
    } cases[] = {{34, 0, true}, {37, 1, true}, {36, 2, true}, {34, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " position " << c.position);
        CVrefVo warning;
        warning.m_type = c.type;
        warning.m_position = c.position;
        warning.m_Vref = 5;
        warning.m_Vo = 3.3;
        warning.m_vcc = "?";
        const CBmpPixs* pixels = warning.Picture();
        EXPECT_EQ(pixels != nullptr && pixels->m_nCount > 0, c.picture);
        if (!c.picture) continue;
        scripts.Expect(CVrefVo::IDD, [&](CDialog& dlg) {
            // The frame of the picture is black at its corner.
            const QImage image = dv::RenderWindow(&dlg);
            EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 0));
            if (c.position == 0) {
                EXPECT_TRUE(dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("inputdlg") + "/bias-warning.png").c_str())));
            }
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(warning.DoModal(), IDCANCEL);
    }
}

} // namespace
