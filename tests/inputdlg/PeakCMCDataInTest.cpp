#include "inputdlg/PeakCMCDataIn.h"

#include "inputdlg/ElementDialogs.h"
#include "inputdlg/Planta.h"
#include "libs/nimbrel/Nimbrel.h"

#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"
#include "shell/app/DesignHost.h"
#include "tests/document/DesignFixtures.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using dv::inputdlgtest::DefaultPlant;
using P = CPeakCMCDataIn;

class ScriptedPeak : public CPeakCMCDataIn {
public:
    std::function<bool(ElementDialogRequest&)> elementDialog;
    std::function<bool(EquationEditorRequest&)> equationEditor;
    std::vector<ElementDialogRequest> shown;

protected:
    bool RunPlantDialog(CPlant& plant, bool) override
    {
        plant = *DefaultPlant(plant.m_type);
        return true;
    }
    bool RunElementDialog(ElementDialogRequest& r) override
    {
        shown.push_back(r);
        return elementDialog && elementDialog(r);
    }
    bool RunEquationEditor(EquationEditorRequest& r) override { return equationEditor && equationEditor(r); }
};

// Rs 0.25 Ohm, a 40 kV/s ramp attenuated by `att`, a 2.5 V / 3.3 V divider and a Type 2 on a
// 2.5 V carrier.
std::function<bool(ElementDialogRequest&)> Elements(const char* att)
{
    return [att](ElementDialogRequest& r) {
        switch (r.type) {
        case 73: r.rows[0] = "250 m"; break;
        case 72: r.rows[0] = "40 K", r.rows[3] = att; break;
        case 18: r.rows[0] = "757.6 m", r.rows[1] = "3.3"; break;
        default:
            r.rows[0] = "1", r.rows[1] = "10 K", r.rows[2] = "2.5", r.rows[3] = "2.5", r.rows[4] = "0",
            r.rows[5] = "1 u";
            break;
        }
        return true;
    };
}

class PeakCMCDataInTest : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }
    void Prepare(ScriptedPeak& d, const char* att = "1")
    {
        d.m_pDoc = &doc;
        d.m_fmin = 10;
        d.m_fmax = 1e6;
        d.m_values[8] = 30; // PhMmin
        d.elementDialog = Elements(att);
    }
    CCtrolDoc doc;
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST(PeakCMCDataInTemplate, EveryControlOfTheDialog)
{
    const dv::DialogTemplate* t = dv::FindDialogTemplate(P::IDD);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "DC-DC converter (Peak Current Mode Control)");
    EXPECT_EQ((std::vector<int>{t->cx, t->cy}), (std::vector<int>{432, 309}));
    EXPECT_STREQ(t->fontFace, "MS Shell Dlg");
    std::map<int, const dv::DialogControl*> byId;
    for (const dv::DialogControl& c : t->controls)
        if (c.id != IDC_STATIC) byId[c.id] = &c;
    const struct {
        int id;
        const char* text;
        int x, y, cx, cy;
    } rows[] = {
        {1098, "", 102, 10, 130, 235},       {1115, "Plant", 79, 25, 153, 68},
        {1679, "Sensor", 110, 115, 47, 48},  {1678, "Modulator", 22, 173, 137, 97},
        {1111, "", 173, 125, 78, 110},       {1116, "Sensor", 253, 115, 47, 48},
        {1113, "", 173, 185, 80, 115},       {1117, "Regulator", 173, 202, 127, 68},
        {1262, "Solution map...", 175, 283, 125, 14},
        {1043, "", 320, 235, 47, 14},        {1044, "", 371, 235, 44, 14},
        {1009, "", 320, 30, 47, 14},         {1010, "", 371, 30, 44, 14},
        {1677, "&Help", 385, 265, 35, 14},   {1119, "&Start calculations", 315, 283, 15, 14},
        {IDOK, "OK", 385, 283, 35, 14},      {IDCANCEL, "Cancel", 333, 283, 50, 14},
        {1501, "R", 0, 0, 8, 8},
    };
    EXPECT_EQ(byId.size(), std::size(rows));
    for (const auto& r : rows) {
        ASSERT_TRUE(byId.count(r.id)) << r.id;
        EXPECT_STREQ(byId[r.id]->text, r.text) << r.id;
        EXPECT_EQ((std::vector<int>{byId[r.id]->x, byId[r.id]->y, byId[r.id]->cx, byId[r.id]->cy}),
                  (std::vector<int>{r.x, r.y, r.cx, r.cy}))
            << r.id;
    }
    EXPECT_FALSE(byId[1501]->style & WS_VISIBLE);
    EXPECT_TRUE(byId[1043]->style & WS_DISABLED);
}

// The access rules along the chain: current sensor, modulator and voltage sensor open in turn.
TEST_F(PeakCMCDataInTest, AccessRulesAndTheDialogBuiltDesignHasACrossover)
{
    ScriptedPeak d;
    Prepare(d);
    scripts.Expect(P::IDD, [&](CDialog& dlg) {
        const auto enabled = [&] {
            std::vector<int> ids;
            for (int id : {1098, 1115, 1679, 1678, 1111, 1116, 1113, 1117, 1262})
                if (dv::test::IsEnabled(dlg, id)) ids.push_back(id);
            return ids;
        };
        EXPECT_EQ(enabled(), (std::vector<int>{1098, 1115}));
        ASSERT_TRUE(dv::test::Choose(dlg, P::IDC_PLANT_COMBO, GetPlantDisplayName(80)));
        CString title;
        dlg.GetWindowText(title);
        EXPECT_EQ(std::string(title), "DC-DC Buck (peak current mode) converter");
        EXPECT_EQ(enabled(), (std::vector<int>{1098, 1115, 1679}));
        EXPECT_NEAR(d.Tsw(), 1 / d.Plant().GetFsw(), 1e-18);
        dv::test::Click(dlg, P::IDC_CURRENT_SENSOR_BUTTON);
        EXPECT_EQ(enabled(), (std::vector<int>{1098, 1115, 1679, 1678}));
        EXPECT_EQ(d.Rs(), 0.25);
        dv::test::Click(dlg, P::IDC_MODULATOR_BUTTON);
        EXPECT_EQ(enabled(), (std::vector<int>{1098, 1115, 1679, 1678, 1111, 1116}));
        EXPECT_EQ((std::vector<double>{d.Se(), d.Att()}), (std::vector<double>{40e3, 1.0}));
        EXPECT_EQ((std::vector<double>{d.m_pcmcModulator.m_Mn[6], d.m_pcmcModulator.m_Mn[8]}),
                  (std::vector<double>{40e3, 1.0}));
        ASSERT_TRUE(dv::test::Choose(dlg, P::IDC_SENSOR_COMBO, doc.GetSensorComboName(18)));
        ASSERT_TRUE(dv::test::Choose(dlg, P::IDC_COMPENSATOR_COMBO, doc.GetRegulatorComboName(17)));
        EXPECT_TRUE(dv::test::IsEnabled(dlg, P::IDC_MAP));
        // OK before the plant computed its peak-current-mode functions.
        dv::test::Click(dlg, IDOK);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), "Data entrance has not been finished.");
        // The map computes them; its point is the design point.
        d.m_fc = 10e3;
        d.m_PhM = 60;
        dlg.UpdateData(FALSE);
        scripts.Expect(196, [](CDialog& map) { dv::test::Click(map, IDOK); });
        dv::test::Click(dlg, P::IDC_MAP);
        EXPECT_TRUE(d.m_pcmcSet.IsValid());
        dv::test::Click(dlg, IDOK);
    });
    ASSERT_EQ(d.DoModal(), IDOK);
    // Stored as the document stores it, the loop crosses over at the picked frequency.
    std::unique_ptr<CPlant> second = d.TakeSecondPlant();
    std::unique_ptr<CPlant> plant = d.TakePlant();
    doc.m_designType = CCtrolDoc::kDesignPeakCurrentMode;
    ASSERT_EQ(doc.SetInputDataPeak(*second, *plant, d.m_currentSensor, d.m_pcmcModulator, d.m_pcmcSet, d.m_values,
                                   d.m_sensor, d.m_compensator, d.m_modulator, d.m_fc, d.m_fmax, d.m_fmin, d.m_PhM,
                                   d.m_values[8]),
              1);
    ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
    const CDocDat& r = doc.m_outerRecord;
    const std::complex<double> s(0, 2 * std::numbers::pi * d.m_fc);
    const std::complex<double> T = r.EvalLoopWithoutCompensator(s) * r.m_compensator.Evaluate(0, s.imag());
    EXPECT_NEAR(std::abs(T), 1.0, 1e-3);
}

// The modulator's dialog shows the plant's slopes for the sense resistance 0.25 Ohm, worked
// here from the plant's values: buck rise (Vin - Vo) Rs/L and fall Rs Vo/L; flyback rise
// Vin Rs/L, fall Rs Vo/(Nt L); forward rise (Nt Vin - Vo) Rs/L of the output inductor, plus
// Vin Rs/Lm of the magnetising current once the modulator is set, fall Rs Vo/L, and the
// smallest external slope Nt fall/2 - Vin Rs/Lm (0.001 when that is negative). The others need half their fall.
TEST_F(PeakCMCDataInTest, TheModulatorDialogShowsThePlantsSlopes)
{
    for (int type : {80, 83, 84}) {
        SCOPED_TRACE(type);
        ScriptedPeak d;
        Prepare(d);
        const auto elements = Elements("1");
        std::vector<double> shownDefaults, shownAgain; // Se, Sn, Sf
        d.elementDialog = [&](ElementDialogRequest& r) {
            if (r.type != 72) return elements(r);
            std::vector<double>& shown = shownDefaults.empty() ? shownDefaults : shownAgain;
            scripts.Expect(CPlanta::IDD, [&](CDialog& planta) {
                for (int id : {1121, 1122, 1123}) {
                    double x = 0;
                    EXPECT_TRUE(ElectToNumb(dv::test::Text(planta, id), x)) << id;
                    shown.push_back(x);
                }
                dv::test::Click(planta, IDOK);
            });
            return RunElementParameterDialog(&d, r);
        };
        scripts.Expect(P::IDD, [&](CDialog& dlg) {
            ASSERT_TRUE(dv::test::Choose(dlg, P::IDC_PLANT_COMBO, GetPlantDisplayName(type)));
            dv::test::Click(dlg, P::IDC_CURRENT_SENSOR_BUTTON);
            dv::test::Click(dlg, P::IDC_MODULATOR_BUTTON);
            dv::test::Click(dlg, P::IDC_MODULATOR_BUTTON);
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
        const CPlant& p = d.Plant();
        ASSERT_EQ(static_cast<int>(p.m_mode), 0);
        const double Rs = 0.25, Vin = p.m_Vin, Vo = p.m_Vo, L = p.m_L, Nt = p.m_Nt, Lm = p.m_Lm;
        double rise = 0, fall = 0, se = 0, riseSet = 0;
        switch (type) {
        case 80: rise = riseSet = (Vin - Vo) * Rs / L, fall = Rs * Vo / L, se = fall / 2; break;
        case 83: rise = riseSet = Vin * Rs / L, fall = Rs * Vo / (Nt * L), se = fall / 2; break;
        default:
            ASSERT_GT(Lm, 0);
            rise = (Nt * Vin - Vo) * Rs / L;
            riseSet = rise + Vin * Rs / Lm;
            fall = Rs * Vo / L;
            // A magnetising slope steeper than the half fall needs no ramp: the least is 0.001.
            se = std::max(Nt * fall / 2 - Vin * Rs / Lm, 0.0);
            if (se == 0) se = 0.001;
            break;
        }
        ASSERT_EQ(shownDefaults.size(), 3u);
        ASSERT_EQ(shownAgain.size(), 3u);
        // Five significant digits on the screen.
        EXPECT_NEAR(shownDefaults[0], se, 1e-4 * se);
        EXPECT_NEAR(shownDefaults[1], rise, 1e-4 * rise);
        EXPECT_NEAR(shownDefaults[2], fall, 1e-4 * fall);
        EXPECT_NEAR(shownAgain[0], shownDefaults[0], 1e-9 * se);
        EXPECT_NEAR(shownAgain[1], riseSet, 1e-4 * riseSet);
        EXPECT_NEAR(shownAgain[2], fall, 1e-4 * fall);
    }
}

TEST_F(PeakCMCDataInTest, TheAttenuationScalesTheLoopExactly)
{
    // The same chain with Att 1 and Att 0.5: the loop without compensator halves.
    std::vector<std::complex<double>> loops;
    for (const char* att : {"1", "500 m"}) {
        ScriptedPeak d;
        Prepare(d, att);
        scripts.Expect(P::IDD, [&](CDialog& dlg) {
            ASSERT_TRUE(dv::test::Choose(dlg, P::IDC_PLANT_COMBO, GetPlantDisplayName(80)));
            dv::test::Click(dlg, P::IDC_CURRENT_SENSOR_BUTTON);
            dv::test::Click(dlg, P::IDC_MODULATOR_BUTTON);
            ASSERT_TRUE(dv::test::Choose(dlg, P::IDC_SENSOR_COMBO, doc.GetSensorComboName(18)));
            ASSERT_TRUE(dv::test::Choose(dlg, P::IDC_COMPENSATOR_COMBO, doc.GetRegulatorComboName(17)));
            ASSERT_TRUE(d.ComputePcmcSet());
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        CDocDat record;
        record.SetPlant(d.Plant());
        record.m_sensor = d.m_sensor;
        record.m_pcmcModulator = d.m_pcmcModulator;
        record.m_pcmcSet = d.m_pcmcSet;
        loops.push_back(record.EvalLoopWithoutCompensator({0, 2 * std::numbers::pi * 5e3}));
    }
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_NE(loops[0], std::complex<double>(0, 0));
    EXPECT_EQ(loops[1], loops[0] / 2.0);
}

TEST_F(PeakCMCDataInTest, TheNineValuesSurviveTwoRoundsAndShowInTheReport)
{
    auto design = dv::testing::PeakCurrentDesign();
    CCtrolDoc& d = *design;
    d.m_outerRecord.m_values.pcmcValues[20] = 7; // one of the further values
    const std::array<double, 26> before = d.m_outerRecord.m_values.pcmcValues;
    CDesignHost host(d);
    for (int round = 0; round < 2; ++round) {
        PeakInput input;
        d.FillPeakInput(input);
        scripts.Expect(P::IDD, [](CDialog& dlg) { dv::test::Click(dlg, IDOK); });
        boxes.Answer(IDYES);
        ASSERT_EQ(host.RunPeakInput(input), IDOK) << round;
        d.ApplyPeakInput(input);
    }
    for (const auto& box : boxes.log)
        EXPECT_EQ(std::string(box.text).find("Data entrance"), std::string::npos) << box.text;
    EXPECT_EQ(d.m_outerRecord.m_values.pcmcValues, before);
    d.MakeInputReport();
    const std::string report(d.m_outerRecord.m_values.inputReport);
    EXPECT_NE(report.find("Rs(Ohms)  = 250m"), std::string::npos) << report;
    EXPECT_NE(report.find("Se (V/s) = 40k"), std::string::npos) << report;
    EXPECT_NE(report.find("Atten    = 1"), std::string::npos) << report;
}

TEST(PeakCMCDataInPainting, LoopLinesAt96And120Dpi)
{
    dv::inputdlgtest::EnsureGui();
    const struct {
        int dpi;
        std::vector<std::pair<CPoint, bool>> pixels;
    } cases[] = {
        {96, {{CPoint(16, 100), true}, {CPoint(17, 100), false}, {CPoint(198, 170), true}, {CPoint(245, 412), true},
              {CPoint(226, 190), false}}},
        // At 120 the lines step halfway: (161 + 229) / 2 = 195, (308 + 345) / 2 = 326, (242 + 302) / 2 = 272.
        {120, {{CPoint(217, 170), true}, {CPoint(220, 195), true}, {CPoint(226, 210), true}, {CPoint(210, 326), true},
               {CPoint(290, 488), true}, {CPoint(272, 480), true}, {CPoint(217, 210), false}}},
    };
    for (const auto& c : cases) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, 700, 620);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 700, 620, RGB(255, 255, 255));
        CPeakCMCDataIn::DrawLoopLines(dc, c.dpi, c.dpi);
        for (const auto& [p, black] : c.pixels)
            EXPECT_EQ(dc.GetPixel(p.x, p.y) == RGB(0, 0, 0), black) << c.dpi << ": " << p.x << "," << p.y;
        dc.SelectObject(old);
    }
}

} // namespace
