#include "inputdlg/DLDataInput.h"
#include "inputdlg/FrecPhas.h"

#include "core/AppState.h"
#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "tests/TestData.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "core/NumericHelpers.h"
#include "loopdesign/DocDat.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using dv::inputdlgtest::DefaultPlant;
using D = CDLDataInput;

// The dialog with its second dialogs answered by the test; each records that it was opened.
class ScriptedDL : public CDLDataInput {
public:
    std::function<bool(CPlant&, bool)> plantDialog;
    std::function<bool(ElementDialogRequest&)> elementDialog;
    std::function<bool(EquationEditorRequest&)> equationEditor;
    std::vector<ElementDialogRequest> elementRequests;
    std::vector<std::string> opened;

protected:
    bool RunPlantDialog(CPlant& plant, bool fromDefaults) override
    {
        opened.push_back("plant");
        return plantDialog && plantDialog(plant, fromDefaults);
    }
    bool RunElementDialog(ElementDialogRequest& request) override
    {
        opened.push_back("element " + std::to_string(request.type));
        elementRequests.push_back(request); // as it was shown
        return elementDialog && elementDialog(request);
    }
    bool RunEquationEditor(EquationEditorRequest& request) override
    {
        opened.push_back("equation " + std::to_string(request.kind));
        return equationEditor && equationEditor(request);
    }
};

// The plant dialog confirming the plant's defaults at 250 kHz.
bool ConfirmDefaults(CPlant& plant, bool)
{
    const std::unique_ptr<CPlant> defaults = DefaultPlant(plant.m_type);
    plant = *defaults;
    plant.m_Fsw = 250e3;
    return true;
}

// The element dialog of the buck's double loop: a 0.1 Ohm current sensor, a 2.5 V / 12 V
// divider, and compensators on a 3 V to 1 V carrier rising in 3.2 us (0.4 at 250 kHz).
bool ConfirmElement(ElementDialogRequest& r)
{
    switch (r.type) {
    case 20: r.rows[0] = "100 m"; break;
    case 18: r.rows[0] = "208.3 m", r.rows[1] = "12"; break;
    default:
        r.rows[0] = "1", r.rows[1] = "10 K", r.rows[2] = "2.5", r.rows[3] = "3", r.rows[4] = "1", r.rows[5] = "3.2 u";
        break;
    }
    return true;
}

std::string Selected(CDialog& dlg, int id)
{
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(id));
    const int i = combo->GetCurSel();
    if (i < 0) return "";
    CString text;
    combo->GetLBText(i, text);
    return std::string(text);
}

double Converted(const CString& text)
{
    double value = 0;
    ElectToNumb(text, value);
    return value;
}

int Count(CDialog& dlg, int id) { return static_cast<CComboBox*>(dlg.GetDlgItem(id))->GetCount(); }

std::string Text(CWnd& dlg, int id)
{
    CString text;
    dlg.GetDlgItemText(id, text);
    return std::string(text);
}

class DLDataInputTest : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }

    void Prepare(ScriptedDL& d)
    {
        d.m_pDoc = &doc;
        d.m_fmin = 10;
        d.m_fmax = 1e6;
        d.m_innerFc = "0";
        d.m_outerFc = "0";
        d.m_PhMmin = 30;
        d.plantDialog = ConfirmDefaults;
        d.elementDialog = ConfirmElement;
    }

    // Plant 40, current sensor 20 and Type 2 inner compensator chosen through the combos.
    void ChooseInnerChain(CDialog& dlg)
    {
        ASSERT_TRUE(dv::test::Choose(dlg, D::IDC_PLANT_COMBO, GetPlantDisplayName(40)));
        ASSERT_TRUE(dv::test::Choose(dlg, D::IDC_INNER_SENSOR_COMBO, doc.GetSensorComboName(20)));
        ASSERT_TRUE(dv::test::Choose(dlg, D::IDC_INNER_COMP_COMBO, doc.GetRegulatorComboName(17)));
    }

    CCtrolDoc doc;
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST(DLDataInputTemplate, EveryControlOfTheDialog)
{
    const dv::DialogTemplate* t = dv::FindDialogTemplate(D::IDD);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "DC-DC converter, average current control data input");
    EXPECT_EQ(t->cx, 427);
    EXPECT_EQ(t->cy, 311);
    std::map<int, const dv::DialogControl*> byId;
    std::vector<std::string> groups;
    for (const dv::DialogControl& c : t->controls) {
        if (c.id == IDC_STATIC && (c.style & 0xF) == BS_GROUPBOX && std::string(c.className) == WC_BUTTON)
            groups.emplace_back(c.text);
        else if (c.id != IDC_STATIC) byId[c.id] = &c;
    }
    EXPECT_EQ(groups, (std::vector<std::string>{" Frequency range(Hz) ", " Sol.map (inner loop) ",
                                                " Sol.map (outer loop) "}));
    const struct {
        int id;
        const char* className;
        const char* text;
        int x, y, cx, cy;
    } rows[] = {
        {1098, WC_COMBOBOX, "", 102, 10, 130, 235},
        {1115, WC_BUTTON, "Plant", 79, 25, 153, 68},
        {1111, WC_COMBOBOX, "", 30, 125, 78, 110},
        {1116, WC_BUTTON, "Sensor", 110, 115, 47, 48},
        {1113, WC_COMBOBOX, "", 30, 185, 80, 115},
        {1117, WC_BUTTON, "Regulator", 30, 202, 127, 68},
        {1262, WC_BUTTON, "Solution map (&inner loop)...", 30, 285, 127, 14},
        {1043, WC_EDIT, "", 320, 135, 45, 14},
        {1044, WC_EDIT, "", 370, 135, 45, 14},
        {1112, WC_COMBOBOX, "", 173, 125, 78, 110},
        {1118, WC_BUTTON, "Sensor", 253, 115, 47, 48},
        {1114, WC_COMBOBOX, "", 173, 185, 80, 115},
        {1120, WC_BUTTON, "Regulator", 173, 202, 127, 68},
        {1280, WC_BUTTON, "Solution map (&outer loop)...", 175, 285, 125, 14},
        {1361, WC_EDIT, "", 320, 235, 47, 14},
        {1362, WC_EDIT, "", 371, 235, 44, 14},
        {1009, WC_EDIT, "", 320, 30, 47, 14},
        {1010, WC_EDIT, "", 371, 30, 44, 14},
        {1265, WC_EDIT, "", 7, 49, 6, 14},
        {1119, WC_BUTTON, "&Start calculations", 315, 285, 15, 14},
        {1286, WC_BUTTON, "&Help", 385, 265, 35, 14},
        {IDOK, WC_BUTTON, "&OK", 385, 285, 35, 14},
        {IDCANCEL, WC_BUTTON, "&Cancel", 335, 285, 45, 14},
        {1501, WC_STATIC, ".", 0, 0, 8, 8},
    };
    EXPECT_EQ(byId.size(), std::size(rows));
    for (const auto& r : rows) {
        ASSERT_TRUE(byId.count(r.id)) << r.id;
        const dv::DialogControl& c = *byId[r.id];
        EXPECT_STREQ(c.className, r.className) << r.id;
        EXPECT_STREQ(c.text, r.text) << r.id;
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}), (std::vector<int>{r.x, r.y, r.cx, r.cy})) << r.id;
    }
    EXPECT_FALSE(byId[1265]->style & WS_VISIBLE);
    EXPECT_FALSE(byId[1501]->style & WS_VISIBLE);
    EXPECT_EQ(byId[IDOK]->style & 0xF, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    for (int id : {1043, 1044, 1361, 1362}) EXPECT_TRUE(byId[id]->style & ES_READONLY) << id;
}

TEST_F(DLDataInputTest, AnEmptyDesignOpensWithNoPlantChosenAndInsideTheWorkArea)
{
    dv::HeadlessScreen screen;
    screen.workArea = CRect(900, 600, 2100, 1400);
    dv::ScreenScope screenScope(&screen);
    ScriptedDL d;
    Prepare(d);
    const int first = doc.m_tcDL.GetPlants().front();
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        // No plant is shown nor loaded; only the plant can be chosen, every element below waits
        // for it, its combo empty.
        EXPECT_EQ(Selected(dlg, 1098), "");
        EXPECT_EQ(d.Plant().m_type, 0);
        EXPECT_EQ(Count(dlg, 1098), 6);
        for (int id : {1098, 1115}) EXPECT_TRUE(dv::test::IsEnabled(dlg, id)) << id;
        for (int id : {1111, 1116, 1113, 1117, 1112, 1118, 1114, 1120, 1262, 1280})
            EXPECT_FALSE(dv::test::IsEnabled(dlg, id)) << id;
        for (int id : {1111, 1113, 1112, 1114}) EXPECT_EQ(Count(dlg, id), 0) << id;
        // The picture of no plant opens nothing: the plant is chosen in its combo.
        int plantDialogs = 0;
        bool fromDefaults = false;
        d.plantDialog = [&](CPlant& plant, bool defaults) {
            ++plantDialogs;
            EXPECT_EQ(plant.m_type, first);
            fromDefaults = defaults;
            return true;
        };
        dv::test::Click(dlg, D::IDC_PLANT_BUTTON);
        EXPECT_EQ(plantDialogs, 0);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString("Please, select a plant and try again"));
        boxes.log.clear();
        // Chosen there, it opens with its defaults; confirmed, its sensors are offered.
        ASSERT_TRUE(dv::test::Choose(dlg, 1098, 0));
        EXPECT_EQ(plantDialogs, 1);
        EXPECT_TRUE(fromDefaults);
        EXPECT_EQ(d.Plant().m_type, first);
        for (int id : {1111, 1116}) EXPECT_TRUE(dv::test::IsEnabled(dlg, id)) << id;
        EXPECT_GT(Count(dlg, 1111), 0);
        EXPECT_EQ(Selected(dlg, 1111), "");
        for (int id : {1043, 1044, 1361, 1362}) EXPECT_EQ(Text(dlg, id), "0") << id;
        EXPECT_FALSE(dv::test::IsVisible(dlg, 1265));
        EXPECT_FALSE(dv::test::IsVisible(dlg, 1501));
        EXPECT_EQ(d.m_innerMap.m_shown + d.m_outerMap.m_shown, 0);
        CRect r;
        dlg.GetWindowRect(&r);
        // Centred on the work area's size, (1200 - width) / 2 and (800 - height) / 2, it would
        // stand left of and above this work area: it opens inside, at the work area's corner.
        EXPECT_LT((1200 - r.Width()) / 2, 900);
        EXPECT_EQ(r.TopLeft(), CPoint(900, 600));
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes.log.empty());
}

// The frequency range shows and reads engineering notation, as the single-loop dialog's does: the
// new design's 999000 Hz is "999k", and "250k" typed there is 250000 Hz.
TEST_F(DLDataInputTest, TheFrequencyRangeIsInEngineeringNotation)
{
    ScriptedDL d;
    Prepare(d);
    d.m_fmin = 1;
    d.m_fmax = 999000;
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        EXPECT_EQ(Text(dlg, D::IDC_FMIN), "1");
        EXPECT_EQ(Text(dlg, D::IDC_FMAX), "999k");
        ASSERT_TRUE(dv::test::SetText(dlg, D::IDC_FMAX, "250k"));
        ASSERT_TRUE(dv::test::SetText(dlg, D::IDC_FMIN, "2.5"));
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.m_fmax, 250e3);
    EXPECT_EQ(d.m_fmin, 2.5);
    EXPECT_TRUE(boxes.log.empty());
}

// "Start calculations" is a button of 15 x 14 dialog units with its picture: too narrow for the
// caption beside the picture (it showed ": calc"), it shows the picture alone and the caption as
// its tooltip.
TEST_F(DLDataInputTest, TheNarrowStartButtonShowsItsPictureWithTheCaptionAsTooltip)
{
    dv::RegisterBitmapResource(149, CString(dv::testing::TestDataPath("../../data/bitmaps/149.png").c_str()));
    ScriptedDL d;
    Prepare(d);
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        auto* button = qobject_cast<QPushButton*>(dv::test::Control(dlg, D::IDC_START));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
        EXPECT_EQ(button->toolTip().toStdString(), "Start calculations");
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

TEST_F(DLDataInputTest, ReopeningKeepsHowTheInnerCompensatorIsBuiltButNotItsReferenceOrResults)
{
    ScriptedDL d;
    Prepare(d);
    d.SetInnerPlant(*DefaultPlant(40));
    CMetaFunci& c = d.m_innerCompensator;
    c.m_type = 17;
    c.m_R11 = 10e3, c.m_K1 = 3, c.m_K2 = 1, c.m_K3 = 3.2e-6, c.m_X3 = true, c.m_Mn[0] = 0.7, c.m_digital = 1;
    c.m_tableLoaded = 1, c.m_equation = "1/s", c.m_ownTs = true, c.m_Ts = 1e-6;
    c.m_aux = 2.5;            // Vref
    c.m_poly[2][4] = 1234.0;  // a result of the last design
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        const CMetaFunci& k = d.m_innerCompensator;
        EXPECT_EQ(k.m_type, 17);
        EXPECT_EQ((std::vector<double>{k.m_R11, k.m_K1, k.m_K2, k.m_K3, k.m_Mn[0], k.m_Ts}),
                  (std::vector<double>{10e3, 3, 1, 3.2e-6, 0.7, 1e-6}));
        EXPECT_TRUE(k.m_X3);
        EXPECT_TRUE(k.m_ownTs);
        EXPECT_EQ(k.m_digital, 1);
        EXPECT_EQ(k.m_tableLoaded, 1);
        EXPECT_EQ(std::string(k.m_equation), "1/s");
        EXPECT_EQ(k.m_aux, 0.0);
        EXPECT_EQ(k.m_poly[2][4], 0.0);
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
}

TEST_F(DLDataInputTest, TheChainAsksBeforeUnloadingAndNoLeavesEverything)
{
    const char* plantQuestion =
        "You are about to change the plant.\nIf you continue \ninner sensor,\ninner regulator, \nouter sensor,\nand "
        "outer regulator, \nwill be unloaded, in addition cross frequency and phase margin will be set to "
        "zero.\nDo you wish to continue?";
    const char* sensorQuestion =
        "You are about to change the sensor.\nIf you continue \ninner regulator, \nouter sensor,\nand outer "
        "regulator, \nwill be unloaded, in addition cross frequency and phase margin will be set to zero.\nDo you "
        "wish to continue?";
    const char* innerQuestion =
        "You are about to change the inner regulator.\nIf you continue \nouter sensor\nand outer regulator, \nwill "
        "be unloaded, in addition cross frequency and phase margin will be set to zero.\nDo you wish to continue?";
    const char* outerSensorQuestion =
        "You are about to change the outer sensor.\nIf you continue outer regulator will be unloaded, in addition "
        "cross frequency and phase margin will be set to zero.\nDo you wish to continue?";
    const struct {
        int combo;
        int otherId; // another item of that combo
        const char* question;
        int answer;
        std::vector<int> unloaded; // element types that must be 0 afterwards: inner sensor, inner comp, outer s, outer c
    } rows[] = {
        {1098, 41, plantQuestion, IDNO, {}},
        {1111, 21, sensorQuestion, IDNO, {}},
        {1113, 4, innerQuestion, IDNO, {}},
        {1112, 19, outerSensorQuestion, IDNO, {}},
        {1098, 41, plantQuestion, IDYES, {0, 1, 2, 3}},
        {1111, 21, sensorQuestion, IDYES, {1, 2, 3}},
        {1113, 4, innerQuestion, IDYES, {2, 3}},
        {1112, 19, outerSensorQuestion, IDYES, {3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.question).substr(0, 40) + (row.answer == IDYES ? " yes" : " no"));
        ScriptedDL d;
        Prepare(d);
        d.SetInnerPlant(*DefaultPlant(40));
        d.Plant().m_Fsw = 250e3;
        d.m_innerSensor.m_type = 20;
        d.m_innerCompensator.m_type = 17;
        d.m_outerSensor.m_type = 18;
        d.m_outerCompensator.m_type = 17;
        boxes.log.clear();
        scripts.Expect(D::IDD, [&](CDialog& dlg) {
            const std::string before = Selected(dlg, row.combo);
            const std::vector<int> ids = row.combo == 1098   ? d.m_plantIds
                                         : row.combo == 1111 ? d.m_innerSensorIds
                                         : row.combo == 1113 ? d.m_innerCompIds
                                                             : d.m_outerSensorIds;
            const int index = static_cast<int>(std::find(ids.begin(), ids.end(), row.otherId) - ids.begin());
            boxes.Answer(row.answer);
            d.opened.clear();
            ASSERT_TRUE(dv::test::Choose(dlg, row.combo, index));
            ASSERT_FALSE(boxes.log.empty());
            EXPECT_EQ(std::string(boxes.log[0].text), row.question);
            EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
            const int types[] = {d.m_innerSensor.m_type, d.m_innerCompensator.m_type, d.m_outerSensor.m_type,
                                 d.m_outerCompensator.m_type};
            if (row.answer == IDNO) {
                EXPECT_EQ(Selected(dlg, row.combo), before);
                EXPECT_TRUE(d.opened.empty());
                EXPECT_EQ(d.Plant().m_type, 40);
                EXPECT_EQ((std::vector<int>(std::begin(types), std::end(types))), (std::vector<int>{20, 17, 18, 17}));
            } else {
                for (int level : row.unloaded) EXPECT_EQ(types[level], 0) << level;
                EXPECT_EQ(Text(dlg, 1361), "0");
                EXPECT_FALSE(dv::test::IsEnabled(dlg, 1280));
                EXPECT_EQ(d.m_modified, 1);
            }
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
    }
}

TEST_F(DLDataInputTest, APlantChangeWithoutAnInnerSensorAsksNothing)
{
    ScriptedDL d;
    Prepare(d);
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        ASSERT_TRUE(dv::test::Choose(dlg, D::IDC_PLANT_COMBO, GetPlantDisplayName(40)));
        EXPECT_TRUE(boxes.log.empty());
        EXPECT_EQ(d.opened, (std::vector<std::string>{"plant"}));
        EXPECT_EQ(d.Plant().m_type, 40);
        EXPECT_TRUE(dv::test::IsEnabled(dlg, D::IDC_INNER_SENSOR_COMBO));
        EXPECT_EQ(Count(dlg, D::IDC_INNER_SENSOR_COMBO), 3);
        // A cancelled plant dialog puts the earlier plant back.
        d.plantDialog = nullptr;
        ASSERT_TRUE(dv::test::Choose(dlg, D::IDC_PLANT_COMBO, GetPlantDisplayName(41)));
        EXPECT_EQ(d.Plant().m_type, 40);
        EXPECT_EQ(Selected(dlg, D::IDC_PLANT_COMBO), std::string(GetPlantDisplayName(40)));
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
}

TEST_F(DLDataInputTest, SensorEditorsPrefillAndReadBackTheirRows)
{
    const struct {
        int type;
        double Vo;
        std::function<void(CMetaFunci&)> stored;
        std::vector<std::string> rows; // what the dialog is shown (rows 0..3)
        std::vector<std::string> typed;
        double gain;
        bool dialogShown;
    } cases[] = {
        {18, 0, [](CMetaFunci& s) { const double p[3] = {0.25, 0, 0}; s.SetParameters(18, 0, 3, p); },
         {"250m", "0", "", ""}, {"500 m", "5", "", ""}, 0.5, true},
        {18, 12, [](CMetaFunci& s) { const double p[3] = {0.25, 3, 0}; s.SetParameters(18, 0, 3, p); },
         {"250m", "12", "3", ""}, {"500 m", "5", "", ""}, 0.5, true},
        {21, 12, [](CMetaFunci& s) { s.m_type = 21; s.m_sensorGain = 0.2; s.m_sensorTau = 0; },
         {"200m", "500 G", "", ""}, {"100 m", "50 K", "", ""}, 0.1, true},
        {19, 12, [](CMetaFunci& s) { s.m_type = 19; }, {"", "", "", ""}, {"", "", "", ""}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptedDL d;
        Prepare(d);
        d.SetInnerPlant(*DefaultPlant(40));
        scripts.Expect(D::IDD, [&](CDialog& dlg) {
            d.Plant().m_Vo = c.Vo;
            CMetaFunci sensor;
            c.stored(sensor);
            const std::vector<int> ids{18, 19, 20, 21, 50};
            d.elementDialog = [&](ElementDialogRequest& r) {
                for (int i = 0; i < 4; ++i) r.rows[i] = c.typed[i].c_str();
                return true;
            };
            d.m_modified = 0;
            EXPECT_TRUE(d.EditSensor(D::IDC_INNER_SENSOR_COMBO, sensor, 1, false, ids));
            EXPECT_EQ(d.elementRequests.size(), c.dialogShown ? 1u : 0u);
            if (c.dialogShown) {
                const ElementDialogRequest& shown = d.elementRequests[0];
                std::vector<std::string> rows;
                for (int i = 0; i < 4; ++i) rows.emplace_back(shown.rows[i]);
                // Compared without blanks: the engineering texts' spacing is the converter's.
                for (std::string& r : rows) r.erase(std::remove(r.begin(), r.end(), ' '), r.end());
                std::vector<std::string> expected = c.rows;
                for (std::string& r : expected) r.erase(std::remove(r.begin(), r.end(), ' '), r.end());
                EXPECT_EQ(rows, expected);
                EXPECT_EQ(shown.loopPosition, 1);
                EXPECT_EQ(shown.designType, 2);
            }
            EXPECT_EQ(sensor.m_type, c.type);
            EXPECT_DOUBLE_EQ(sensor.m_sensorGain, c.gain);
            EXPECT_EQ(d.m_modified, 1);
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
    }
}

TEST_F(DLDataInputTest, CompensatorEditorsBuildTheModulator)
{
    const struct {
        int loop;
        const char* Vp;
        const char* Vv;
        bool accepted;
        double gain; // of the modulator afterwards
    } cases[] = {
        {1, "3", "1", true, 0.4},
        {1, "2", "2", false, 0.0},
        {2, "3", "1", true, 1.0},
        {2, "2", "2", true, 1.0}, // the outer loop's modulator is unity whatever the carrier rows hold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loop) + " " + c.Vp + " " + c.Vv);
        ScriptedDL d;
        Prepare(d);
        d.SetInnerPlant(*DefaultPlant(40));
        d.Plant().m_Fsw = 250e3;
        d.m_innerSensor.m_type = 20;
        d.m_innerCompensator.m_type = 17;
        d.m_outerSensor.m_type = 18;
        d.m_outerCompensator.m_type = 17;
        boxes.log.clear();
        scripts.Expect(D::IDD, [&](CDialog& dlg) {
            d.elementDialog = [&](ElementDialogRequest& r) {
                r.rows[0] = "1", r.rows[1] = "22 K", r.rows[2] = "2.5", r.rows[3] = c.Vp, r.rows[4] = c.Vv,
                r.rows[5] = "3.2 u";
                return true;
            };
            CMetaFunci& compensator = c.loop == 1 ? d.m_innerCompensator : d.m_outerCompensator;
            CMetaFunci& modulator = c.loop == 1 ? d.m_innerModulator : d.m_outerModulator;
            compensator.m_X3 = true;
            const bool ok =
                d.EditCompensator(c.loop == 1 ? D::IDC_INNER_COMP_COMBO : D::IDC_OUTER_COMP_COMBO, compensator,
                                  modulator, c.loop, false);
            EXPECT_EQ(ok, c.accepted);
            ASSERT_EQ(d.elementRequests.size(), 1u);
            EXPECT_EQ(d.elementRequests[0].loopPosition, c.loop);
            EXPECT_EQ(d.elementRequests[0].fsw, 250e3);
            if (c.accepted) {
                EXPECT_EQ(modulator.m_type, 23);
                EXPECT_NEAR(std::abs(modulator.Evaluate(0, 1e3)), c.gain, 1e-12);
                EXPECT_EQ(compensator.m_R11, 22e3);
                EXPECT_EQ(compensator.m_aux, 2.5);
                EXPECT_FALSE(compensator.m_X3);
                EXPECT_TRUE(boxes.log.empty());
            } else {
                ASSERT_EQ(boxes.log.size(), 1u);
                EXPECT_EQ(std::string(boxes.log[0].text), "Peak voltage (Vp) should be greater than valley voltage (Vv).");
                EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
                // The typed carrier stays.
                EXPECT_EQ((std::vector<double>{compensator.m_K1, compensator.m_K2, compensator.m_K3}),
                          (std::vector<double>{2, 2, 3.2e-6}));
            }
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
    }
}

TEST_F(DLDataInputTest, AnEquationCompensatorGetsAModulatorAndSharesTheSamplingPeriod)
{
    const struct {
        bool userModulator;
        double expected;
    } cases[] = {{false, 0.4}, {true, 0.7}};
    for (const auto& c : cases) {
        ScriptedDL d;
        Prepare(d);
        d.SetInnerPlant(*DefaultPlant(40));
        d.Plant().m_Fsw = 250e3;
        d.m_outerCompensator.m_type = 86;
        d.m_outerCompensator.m_ownTs = true;
        d.m_outerCompensator.m_Ts = 2e-6;
        scripts.Expect(D::IDD, [&](CDialog& dlg) {
            d.equationEditor = [&](EquationEditorRequest& r) {
                EXPECT_TRUE(r.tsGiven);
                EXPECT_EQ(r.Ts, 2e-6);
                EXPECT_TRUE(r.fswGiven);
                r.element.m_K1 = 3, r.element.m_K2 = 1, r.element.m_K3 = 3.2e-6;
                r.element.m_X3 = c.userModulator, r.element.m_Mn[0] = 0.7;
                r.element.m_ownTs = true, r.element.m_Ts = 5e-6;
                return true;
            };
            ASSERT_TRUE(d.EditInnerEquationCompensator(86, true));
            EXPECT_EQ(d.m_innerModulator.m_type, 23);
            EXPECT_NEAR(std::abs(d.m_innerModulator.Evaluate(0, 1e3)), c.expected, 1e-12);
            EXPECT_EQ(d.m_outerCompensator.m_Ts, 5e-6);
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
    }
    // Without an equation editor nothing is confirmed and no dialog appears.
    CDLDataInput plain;
    plain.m_pDoc = &doc;
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        EXPECT_FALSE(plain.EditOuterEquationCompensator(86, true));
        EXPECT_FALSE(plain.EditInnerEquationSensor(true));
        dv::test::Click(dlg, IDCANCEL);
    });
    plain.DoModal();
    EXPECT_EQ(scripts.Remaining(), 0u);
}

// OK asks an empty dialog for its plant, and only then for the plant's switching frequency; the
// elements after it are asked for in the chain's order once the switching period holds.
TEST_F(DLDataInputTest, OkAsksAnEmptyDialogForItsPlantFirst)
{
    struct Case {
        bool plant;
        double fsw;
        const char* message;
    } cases[] = {
        {false, 0, "Plant should be loaded"},
        {true, 0, "Switching frequency should be greater than zero"},
        {true, 250e3, "Internal sensor should be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedDL d;
        Prepare(d);
        if (c.plant) d.SetInnerPlant(*DefaultPlant(40));
        d.Plant().m_Fsw = c.fsw;
        boxes.log.clear();
        scripts.Expect(D::IDD, [&](CDialog& dlg) {
            dv::test::Click(dlg, IDOK);
            dv::test::Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), c.message);
    }
}

TEST_F(DLDataInputTest, ChecksOfTheRangeTheChainAndTheSwitchingPeriod)
{
    ScriptedDL d;
    Prepare(d);
    d.SetInnerPlant(*DefaultPlant(40));
    d.Plant().m_Fsw = 250e3;
    d.m_innerSensor.m_type = 20;
    d.m_innerCompensator.m_type = 17;
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        const struct {
            const char* fmin;
            const char* fmax;
            const char* fc;
            const char* message;
        } ranges[] = {
            {"0", "1000000", "20 K", "Minimum frequency should be greater than zero."},
            {"10", "0", "20 K", "Maximum frequency should be greater than zero."},
            {"1000", "1000", "20 K", "Maximum frequency should be greater than minimun one."},
            {"10", "1000000", "0", "Cross frequency should be greater than zero."},
            {"100", "1000000", "50", "Cross frequency should be greater than minimun one."},
            {"10", "1000", "20 K", "Maximun frequency should be greater than cross frequency."},
            {"10", "1000000", "20 K", nullptr},
        };
        for (const auto& r : ranges) {
            boxes.log.clear();
            d.m_fmin = std::atof(r.fmin), d.m_fmax = std::atof(r.fmax), d.m_innerFc = r.fc;
            EXPECT_EQ(d.CheckFrequencies(), r.message == nullptr) << r.fc;
            if (r.message) {
                ASSERT_EQ(boxes.log.size(), 1u);
                EXPECT_EQ(std::string(boxes.log[0].text), r.message);
            }
            // An equation compensator has no design point to check.
            d.m_innerCompensator.m_type = 87;
            EXPECT_TRUE(d.CheckFrequencies());
            d.m_innerCompensator.m_type = 17;
        }
        // The chain, in its order.
        dlg.UpdateData(FALSE);
        boxes.log.clear();
        EXPECT_FALSE(d.ValidateInput());
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), "External sensor should be loaded");
        EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));

        // Start calculations with nothing modified, even after typing a range.
        boxes.log.clear();
        d.m_modified = 0;
        dv::test::SetText(dlg, D::IDC_FMIN, "20");
        dv::test::Click(dlg, D::IDC_START);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), "Nothing to update.\nNo modified data found.");

        // OK with a rise time longer than the switching period (4 us at 250 kHz) stays open with
        // the composed text; a carrier rising over the whole period, as typed or with the rounding
        // 1/fsw leaves (shown alike), is a sawtooth and passes on to the checks of the chain.
        const char* const kPeriodMessage = "The period of the switching signal (Tsw = 1/fsw) should be greater than the "
                                           "rising time (tr)";
        const struct {
            double tr;
            bool refused;
        } carriers[] = {{4.1e-6, true}, {4e-6, false}, {(1 / 250e3) * (1 + 1e-12), false}, {4.00001e-6, true}};
        for (const auto& c : carriers) {
            boxes.log.clear();
            d.m_innerCompensator.m_K3 = c.tr;
            dv::test::Click(dlg, IDOK);
            ASSERT_EQ(boxes.log.size(), 1u) << c.tr;
            EXPECT_EQ(std::string(boxes.log[0].text).rfind(kPeriodMessage, 0) == 0, c.refused)
                << c.tr << ": " << boxes.log[0].text.c_str();
        }
        boxes.log.clear();
        d.m_innerCompensator.m_K3 = 4.1e-6;
        dv::test::Click(dlg, IDOK);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text),
                  "The period of the switching signal (Tsw = 1/fsw) should be greater than the rising time "
                  "(tr)\r\n\r\nSwitching frequency is equal to 250 kHz\r\nThe period of the switching signal is "
                  "4 us\r\nRising time is equal to 4.1 us\r\n\r\nClick on inner regulator button to "
                  "change tr value, or click on plant button to change fsw value.");
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

TEST(LoopSweep, DataMatchTheLoopAndTheBandsThoseOfTheDesign)
{
    // The voltage-mode buck with a divider, a ramp and a Type 3: the sweep's phase and magnitude are
    // the loop handed to it, and its bands those of a record of the same elements, whose design
    // accepts a point a degree inside a band and refuses one a degree outside.
    CDocDat record;
    dv::testing::VoltageModeBuckLoop(record, 4, 20000, 60);
    LoopSweep sweep;
    const auto loop = [&](double f) { return record.EvalLoopWithoutCompensator({0.0, 2 * std::numbers::pi * f}); };
    sweep.Compute(50, 10, 1e6, {*record.GetPlant(), record.m_sensor, record.m_modulator, record.m_compensator}, loop);
    ASSERT_EQ(sweep.frequency.size(), 50u);
    EXPECT_DOUBLE_EQ(sweep.frequency.front(), 10);
    EXPECT_NEAR(sweep.frequency.back(), 1e6, 1e-6);
    std::vector<double> phase(50);
    for (int i = 0; i < 50; ++i) {
        const double f = std::pow(10.0, 1 + i * 5.0 / 49);
        EXPECT_NEAR(sweep.frequency[i], f, f * 1e-12);
        phase[static_cast<size_t>(i)] = std::arg(loop(f)) * 180 / std::numbers::pi;
        EXPECT_NEAR(sweep.magnitude[i], std::abs(loop(f)), 1e-9 * sweep.magnitude[i]);
    }
    UnwrapPhase(phase);
    int bands = 0;
    for (int i = 0; i < 50; i += 7) {
        SCOPED_TRACE(sweep.frequency[i]);
        EXPECT_NEAR(sweep.phase[i], phase[static_cast<size_t>(i)], 1e-9);
        EXPECT_LE(sweep.upper[i], 180.0);
        if (!(sweep.upper[i] - sweep.lower[i] > 2.5)) continue;
        ++bands;
        for (const auto& [PhM, accepted] : {std::pair{sweep.lower[i] + 1, true}, std::pair{sweep.upper[i] - 1, true},
                                            std::pair{sweep.lower[i] - 1, false}, std::pair{sweep.upper[i] + 1, false}}) {
            if (PhM <= 0 || PhM >= 180) continue;
            record.m_dat.setFc(sweep.frequency[i]);
            record.m_dat.setPhM(PhM);
            EXPECT_EQ(record.CalculateRegulator(0, 0, nullptr) == 1, accepted) << PhM;
        }
    }
    EXPECT_GT(bands, 3);
}

TEST(SmallSolutionMap, PlacesByResolutionAndTakesOnlyClicksStrictlyInside)
{
    const struct {
        int dpi;
        CRect upper, lower;
    } places[] = {
        {96, CRect(482, 115, 482 + 139, 115 + 83), CRect(482, 277, 482 + 139, 277 + 83)},
        {120, CRect(642, 141, 642 + 185, 141 + 102), CRect(642, 340, 642 + 185, 340 + 102)},
        {144, CRect(803, 175, 803 + 231, 175 + 128), CRect(803, 425, 803 + 231, 425 + 128)},
        {110, CRect(482, 115, 482 + 139, 115 + 83), CRect(482, 277, 482 + 139, 277 + 83)},
    };
    for (const auto& p : places) {
        SmallSolutionMap upper, lower;
        upper.Place(SmallSolutionMap::kUpper, p.dpi, p.dpi);
        lower.Place(SmallSolutionMap::kLower, p.dpi, p.dpi);
        EXPECT_EQ(upper.Rect(), p.upper) << p.dpi;
        EXPECT_EQ(lower.Rect(), p.lower) << p.dpi;
    }
    SmallSolutionMap map;
    map.Place(SmallSolutionMap::kUpper, 96, 96);
    const struct {
        CPoint point;
        bool inside;
    } clicks[] = {{CPoint(483, 116), true},  {CPoint(482, 150), false}, {CPoint(621, 150), false},
                  {CPoint(550, 115), false}, {CPoint(550, 198), false}, {CPoint(620, 197), true}};
    for (const auto& c : clicks) EXPECT_EQ(map.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(DLDataInputPainting, LoopLinesAt96Dpi)
{
    dv::inputdlgtest::EnsureGui();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 700, 620);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 700, 620, RGB(255, 255, 255));
    CDLDataInput::DrawLoopLines(dc, 96, 96);
    const struct {
        int x, y;
        bool black;
    } pixels[] = {
        {22, 200, true},  {23, 200, false}, {100, 52, true},  {100, 53, false}, {30, 412, true}, // first line
        {198, 160, true}, {198, 330, false}, {240, 412, true}, {380, 52, true},  {413, 120, true},
        {413, 300, true}, {413, 326, true}, {413, 329, false}, {260, 412, false},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(dc.GetPixel(p.x, p.y) == RGB(0, 0, 0), p.black) << p.x << "," << p.y;
    dc.SelectObject(old);
}

TEST_F(DLDataInputTest, TheInnerPickDesignsTheInnerLoopAndOpensTheOuterStage)
{
    ScriptedDL d;
    Prepare(d);
    const double documentFc = doc.m_innerRecord.m_dat.getFc();
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        ChooseInnerChain(dlg);
        EXPECT_NEAR(std::abs(d.m_innerModulator.Evaluate(0, 1e3)), 0.4, 1e-12);
        ASSERT_TRUE(dv::test::IsEnabled(dlg, D::IDC_INNER_MAP));
        // The full map opens at its default point; confirming it designs the inner loop.
        scripts.Expect(196, [&](CDialog& map) { dv::test::Click(map, IDOK); });
        dv::test::Click(dlg, D::IDC_INNER_MAP);
        EXPECT_EQ(std::string(d.m_innerFc).substr(0, 2), "20");
        EXPECT_EQ(d.m_innerPhM, 60);
        EXPECT_EQ(d.m_modified, 0);
        EXPECT_TRUE(d.m_innerMap.m_shown);
        // The design window keeps the design it had until OK: the document is as it was.
        EXPECT_EQ(doc.m_designType, 0);
        EXPECT_EQ(doc.m_activeLoop, 0);
        EXPECT_EQ(doc.m_innerRecord.m_dat.getFc(), documentFc);
        // The loop gain is 1 at the picked frequency.
        ASSERT_NE(d.CalculatedInner(), nullptr);
        const CDocDat& inner = *d.CalculatedInner();
        const double fc = inner.m_dat.getFc();
        EXPECT_NEAR(fc, 20e3, 1);
        const std::complex<double> s(0, 2 * std::numbers::pi * fc);
        const std::complex<double> T = inner.GetPlant()->Evaluate(0, s.imag()) * inner.m_sensor.Evaluate(0, s.imag()) *
                                       inner.m_modulator.Evaluate(0, s.imag()) *
                                       inner.m_compensator.Evaluate(0, s.imag());
        EXPECT_NEAR(std::abs(T), 1.0, 1e-3);
        // The outer stage is open.
        EXPECT_TRUE(dv::test::IsEnabled(dlg, D::IDC_OUTER_SENSOR_COMBO));
        EXPECT_GT(Count(dlg, D::IDC_OUTER_SENSOR_COMBO), 0);
        EXPECT_FALSE(dv::test::IsEnabled(dlg, D::IDC_OUTER_COMP_COMBO));
        dlg.RedrawWindow();
        dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("inputdlg") + "/double-loop-inner-pick.png").c_str()));

        // The outer chain: the outer compensator stores both loops without designing the outer one.
        ASSERT_TRUE(dv::test::Choose(dlg, D::IDC_OUTER_SENSOR_COMBO, doc.GetSensorComboName(18)));
        ASSERT_TRUE(dv::test::Choose(dlg, D::IDC_OUTER_COMP_COMBO, doc.GetRegulatorComboName(17)));
        for (const auto& box : boxes.log) ADD_FAILURE() << box.text;
        EXPECT_TRUE(dv::test::IsEnabled(dlg, D::IDC_OUTER_MAP));
        EXPECT_EQ(Text(dlg, D::IDC_OUTER_FC), "0");
        ASSERT_NE(d.CalculatedOuter(), nullptr);
        EXPECT_NE(d.CalculatedOuter()->GetPlant(), nullptr);
        EXPECT_NEAR(std::abs(d.m_outerModulator.Evaluate(0, 1e3)), 1.0, 1e-12);
        // The outer map sweeps the equivalent plant: the closed inner loop seen from the outer one.
        LoopSweep outer;
        ASSERT_TRUE(d.ComputeOuterMapData(50, outer));
        for (double m : outer.magnitude) EXPECT_GT(m, 0);
        // Only the outer map shades beyond the inner crossover frequency.
        const auto bands = [](SmallSolutionMap& map) {
            std::vector<std::pair<int, double>> list;
            const CSombRectLst& rects = map.Graph().m_SombRectLst;
            for (int i = 0; i < rects.getCount(); ++i) list.emplace_back(rects.getSombRectPtr(i)->m_orient, rects.getSombRectPtr(i)->m_value);
            return list;
        };
        EXPECT_EQ(bands(d.m_innerMap), (std::vector<std::pair<int, double>>{{0, 30}, {1, 250e3}}));
        const auto outerBands = bands(d.m_outerMap);
        ASSERT_EQ(outerBands.size(), 3u);
        EXPECT_EQ(outerBands[1].first, 1);
        EXPECT_NEAR(outerBands[1].second, 20e3, 1);

        scripts.Expect(196, [&](CDialog& map) { dv::test::Click(map, IDOK); });
        dv::test::Click(dlg, D::IDC_OUTER_MAP);
        EXPECT_EQ(d.m_outerPhM, 65);
        dv::test::Click(dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(scripts.Remaining(), 0u);
}

// A loop switched at 250 kHz crosses over below 125 kHz: a point picked at or above it on the
// inner map is refused with the limit, and the dialog keeps its design point and its design. The
// document, and so the design window, stays as it was until OK, and takes the dialog's design then.
TEST_F(DLDataInputTest, TheInnerMapKeepsTheLastDesignBelowHalfTheSwitchingFrequency)
{
    ScriptedDL d;
    Prepare(d);
    const auto pick = [&](const char* fc) {
        scripts.Expect(196, [fc](CDialog& map) {
            dv::test::SetText(map, CFrecPhas::IDC_FC, fc);
            dv::test::SetText(map, CFrecPhas::IDC_PHM, "60");
            dv::test::Click(map, IDOK);
        });
    };
    SetStatusFc(1234.5);
    const double documentFc = doc.m_innerRecord.m_dat.getFc();
    scripts.Expect(D::IDD, [&](CDialog& dlg) {
        ChooseInnerChain(dlg);
        pick("20 k");
        dv::test::Click(dlg, D::IDC_INNER_MAP);
        ASSERT_NE(d.CalculatedInner(), nullptr);
        EXPECT_NEAR(d.CalculatedInner()->m_dat.getFc(), 20e3, 1e-6);
        const CString shown = dv::test::Text(dlg, D::IDC_INNER_FC);
        for (const char* above : {"200 k", "125 k"}) {
            SCOPED_TRACE(above);
            boxes.log.clear();
            pick(above);
            dv::test::Click(dlg, D::IDC_INNER_MAP);
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(std::string(boxes.log[0].text),
                      "Cross frequency should be less than half the switching frequency (125kHz).\r\nThe previous "
                      "design is kept.");
            EXPECT_EQ(dv::test::Text(dlg, D::IDC_INNER_FC), shown);
            EXPECT_NEAR(Converted(d.m_innerFc), 20e3, 1e-6);
            EXPECT_NEAR(d.CalculatedInner()->m_dat.getFc(), 20e3, 1e-6);
        }
        // Just below the limit is a design.
        boxes.log.clear();
        pick("124 k");
        dv::test::Click(dlg, D::IDC_INNER_MAP);
        EXPECT_NEAR(d.CalculatedInner()->m_dat.getFc(), 124e3, 1e-6);
        EXPECT_EQ(doc.m_designType, 0);
        EXPECT_EQ(doc.m_innerRecord.m_dat.getFc(), documentFc);
        // The status bar tells the design shown, not the one the dialog calculates.
        EXPECT_EQ(GetStatusFc(), 1234.5);
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(scripts.Remaining(), 0u);
}

} // namespace
