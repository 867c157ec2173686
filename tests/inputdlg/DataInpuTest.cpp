/*
 * Runs the data input dialog under script and checks what it shows, asks, refuses and stores. A
 * dialog test fills a dialog object, queues a script, and calls DoModal; the script drives the
 * controls while the dialog is open and closes it, and checks on the object and the document
 * follow. The element editors are virtual methods overridden here, so a test decides whether an
 * editor confirms or cancels without opening it. Message boxes are answered and logged through the
 * fixture. FillBuck gives the tests a common, valid starting state, which they then spoil in one
 * place to reach the rule they check.
 */
#include "inputdlg/DataInpu.h"
#include "inputdlg/EquationEditorRun.h"

#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"

#include "core/NameTables.h"
#include "document/CtrolDoc.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using dv::inputdlgtest::BuckSweep;
using dv::inputdlgtest::DefaultPlant;

// The dialog with its element editors scripted: each answers what the test sets, and records
// that it was opened.
class ScriptedDataInpu : public CDataInpu {
public:
    using Editor = std::function<bool(ScriptedDataInpu&)>;
    // An editor left empty acts as a cancelled one: Run still records its name, then returns
    // false.
    Editor plantEditor, sensorEditor, compensatorEditor, equationSensorEditor, equationCompensatorEditor,
        presetPlantEditor;
    // Names in the order of the calls, so comparing the whole vector checks both which editors
    // were asked for and in what sequence.
    std::vector<std::string> opened;

    // Returns a reference into the plant the dialog holds, so a test can write a field such as
    // m_Fsw and the dialog then works with it.
    CPlant& PlantCopy() { return *m_pPlant; }

protected:
    // The name is recorded before the editor runs, so an editor that refuses, or that is not set,
    // is still seen in opened.
    bool Run(const char* name, const Editor& editor)
    {
        opened.push_back(name);
        return editor ? editor(*this) : false;
    }
    bool EditPlant(bool) override { return Run("plant", plantEditor); }
    bool EditSensor(bool) override { return Run("sensor", sensorEditor); }
    bool EditCompensator(bool) override { return Run("compensator", compensatorEditor); }
    bool EditEquationSensor(int, bool) override { return Run("equation sensor", equationSensorEditor); }
    bool EditEquationCompensator(int, bool) override { return Run("equation compensator", equationCompensatorEditor); }
    bool EditPresetPlant(int, bool) override { return Run("preset plant", presetPlantEditor); }
};

// The dialog with the equation editor answered by the test.
class EditorDataInpu : public CDataInpu {
public:
    // Receives the request itself, so a test can read which type and kind are asked for; the
    // result says whether the user confirmed.
    std::function<bool(EquationEditRequest&)> editor;

protected:
    // Testing the function first makes an unset editor mean "not confirmed"; calling an empty
    // std::function would throw.
    bool RunEquationEditor(EquationEditRequest& request) override { return editor && editor(request); }
};

// The buck with a 2.5 V / 3.3 V divider, the 0.4 modulator and the Type 3 settings on a compensator
// of the type given.
void FillBuck(CDataInpu& d, CCtrolDoc& doc, int compensator = 4)
{
    // The document pointer is not owned by this helper: the caller's doc has to outlive the
    // dialog's run.
    d.m_pDoc = &doc;
    d.SetPlant(*DefaultPlant(3));
    dv::inputdlgtest::SetDivider(d.m_sensor);
    dv::inputdlgtest::SetModulator(d.m_modulator);
    dv::inputdlgtest::SetType3(d.m_compensator);
    // Set after the Type 3 values, so the requested type stands whatever SetType3 leaves there.
    // With 56, for example, the compensator has the digital type but the analog settings.
    d.m_compensator.m_type = compensator;
    d.m_fmin = 1;
    d.m_fmax = 999e3;
    // 20 kHz lies between the 1 Hz and 999 kHz set above, so the frequency checks pass as they
    // stand. Being nonzero, it also lets a test see whether a change has cleared it.
    d.m_fc = 20e3;
    d.m_PhM = 60;
    d.m_title = "Single loop DC-DC converter";
}

// Reads the rows in display order, so a comparison with a vector checks the order too. The id must
// be that of a combo box, as the cast does not check it.
std::vector<std::string> Items(CDialog& dlg, int id)
{
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(id));
    std::vector<std::string> items;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        items.emplace_back(text);
    }
    return items;
}

// Returns an empty string when no row is selected (a negative GetCurSel), which is how the tests
// recognise an element that has been unloaded.
std::string Selected(CDialog& dlg, int id)
{
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(id));
    const int i = combo->GetCurSel();
    if (i < 0) return "";
    CString text;
    combo->GetLBText(i, text);
    return std::string(text);
}

CString WindowText(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

// GoogleTest builds a new fixture for each test, so the document and the message log start afresh
// there, but cases looped within one test share them and clear the log themselves. The boxes
// member has to stay declared before boxScope, which holds its address and is destroyed first.
class DataInpuTest : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }
    CCtrolDoc doc;
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

// Checks the template alone, without opening a dialog or needing the fixture. The controls are
// sorted into group box captions, which share IDC_STATIC and so are compared in order, and
// controls with their own id, which are compared by id.
TEST(DataInpuTemplate, EveryControlOfTheDialog)
{
    const dv::DialogTemplate* t = dv::FindDialogTemplate(CDataInpu::IDD);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->fontFace, "MS Sans Serif");
    EXPECT_EQ(t->fontPoints, 8);
    std::map<int, const dv::DialogControl*> byId;
    std::vector<std::string> groups;
    for (const dv::DialogControl& c : t->controls) {
        // The low four style bits mean different things for different classes: BS_GROUPBOX is 7,
        // and the same 7 on a static control is a black frame. The class name therefore has to
        // match as well. Other controls with IDC_STATIC are left out of both collections.
        if (c.id == IDC_STATIC && (c.style & 0xF) == BS_GROUPBOX && std::string(c.className) == WC_BUTTON)
            groups.emplace_back(c.text);
        else if (c.id != IDC_STATIC) byId[c.id] = &c;
    }
    EXPECT_EQ(groups, (std::vector<std::string>{" Frequency range(Hz) ", " Solution map "}));
    const struct {
        int id;
        const char* className;
        DWORD kind; // the button kind or the combo box kind; 0 for other classes
        const char* text;
    } rows[] = {
        {1970, WC_BUTTON, BS_CHECKBOX, "Digital"},
        {1389, WC_STATIC, 0, "Plant"},
        {1098, WC_COMBOBOX, CBS_DROPDOWNLIST, ""},
        {1115, WC_BUTTON, BS_PUSHBUTTON, "Plant"},
        {1392, WC_STATIC, 0, "Sensor"},
        {1111, WC_COMBOBOX, CBS_DROPDOWNLIST, ""},
        {1116, WC_BUTTON, BS_PUSHBUTTON, "Sensor"},
        {1393, WC_STATIC, 0, "Compensator"},
        {1113, WC_COMBOBOX, CBS_DROPDOWNLIST, ""},
        {1117, WC_BUTTON, BS_PUSHBUTTON, "Regulator"},
        {1009, WC_EDIT, 0, ""},
        {1010, WC_EDIT, 0, ""},
        {1043, WC_EDIT, 0, ""},
        {1044, WC_EDIT, 0, ""},
        {1262, WC_BUTTON, BS_PUSHBUTTON, "Set..."},
        {1265, WC_EDIT, 0, ""},
        {1119, WC_BUTTON, BS_PUSHBUTTON, "&Start calculations"},
        {1286, WC_BUTTON, BS_PUSHBUTTON, "&Help"},
        {IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "&OK"},
        {IDCANCEL, WC_BUTTON, BS_PUSHBUTTON, "&Cancel"},
        {1501, WC_STATIC, 0, "."},
    };
    // The count and the lookups below work together: an added id fails here, and a missing one
    // fails in the loop.
    EXPECT_EQ(byId.size(), std::size(rows));
    for (const auto& r : rows) {
        // Has to stop the test, because operator[] on a missing id would insert a null pointer
        // that the next line dereferences.
        ASSERT_TRUE(byId.count(r.id)) << r.id;
        const dv::DialogControl& c = *byId[r.id];
        EXPECT_STREQ(c.className, r.className) << r.id;
        EXPECT_STREQ(c.text, r.text) << r.id;
        if (r.kind) {
            EXPECT_EQ(c.style & 0xF, r.kind) << r.id;
        }
    }
    // These are the states the template itself gives, before the dialog's own code enables or
    // shows anything.
    EXPECT_TRUE(byId[1043]->style & WS_DISABLED);
    EXPECT_TRUE(byId[1044]->style & WS_DISABLED);
    EXPECT_FALSE(byId[1265]->style & WS_VISIBLE);
}

// Opens the filled dialog and compares its controls with the elements set beforehand. The checks
// stand inside the script because the controls exist only while DoModal runs.
TEST_F(DataInpuTest, OpeningTheBuckFillsTheCombosAndDrawsTheSmallMap)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        EXPECT_EQ(WindowText(dlg), "Buck (voltage mode controlled), single loop data input.");
        std::vector<std::string> plants;
        for (int id : {3, 6, 5, 7, 8, 9, 10, 11, 12, 13, 32, 33, 301, 302, 303, 304})
            plants.emplace_back(GetPlantName(id));
        EXPECT_EQ(Items(dlg, CDataInpu::IDC_PLANT_COMBO), plants);
        // The ids lie in the same order as the combo's rows, so a row number can be turned into a
        // plant type. Reordering one list without the other would select the wrong plant.
        EXPECT_EQ(d.m_plantIds, (std::vector<int>{3, 6, 5, 7, 8, 9, 10, 11, 12, 13, 32, 33, 301, 302, 303, 304}));
        EXPECT_EQ(Selected(dlg, CDataInpu::IDC_PLANT_COMBO), "Buck (voltage mode controlled)");
        // The chosen plant's name fits the field the closed combo shows it in, as do the other
        // voltage-mode plants' names.
        for (int id : {3, 5, 10, 12}) {
            // The width is measured on the Qt widget behind the control. The style's edit field
            // rectangle leaves out the frame and the arrow, so the text is compared with the room
            // it really has.
            auto* combo = qobject_cast<QComboBox*>(dv::QtWidget(dlg.GetDlgItem(CDataInpu::IDC_PLANT_COMBO)));
            ASSERT_NE(combo, nullptr);
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.frame = true;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            EXPECT_LE(combo->fontMetrics().horizontalAdvance(QString::fromStdString(std::string(GetPlantName(id)))),
                      field.width())
                << GetPlantName(id).c_str();
        }
        EXPECT_EQ(Items(dlg, CDataInpu::IDC_SENSOR_COMBO),
                  (std::vector<std::string>{"Voltage divider", "Embedded V.div.", "Isolated V.sensor", "Equation"}));
        EXPECT_EQ(Selected(dlg, CDataInpu::IDC_SENSOR_COMBO), "Voltage divider");
        EXPECT_EQ(Items(dlg, CDataInpu::IDC_COMPENSATOR_COMBO),
                  (std::vector<std::string>{"Type 2", "Type 3", "PI analog", "PI", "Equation"}));
        EXPECT_EQ(Selected(dlg, CDataInpu::IDC_COMPENSATOR_COMBO), "Type 3");
        // With the shift this is 596 to 729 across and 124 to 212 down, a map of 133 x 88 pixels.
        EXPECT_EQ(d.m_mapRect, CRect(485 + 111, 124, 485 + 111 + 133, 124 + 88)); // 74 units right: 111 px
        EXPECT_TRUE(d.IsMapValid());
        EXPECT_TRUE(d.IsSetEnabled());
        EXPECT_TRUE(dv::test::IsEnabled(dlg, CDataInpu::IDC_SET));
        EXPECT_FALSE(dv::test::IsEnabled(dlg, CDataInpu::IDC_FC));
        EXPECT_FALSE(dv::test::IsVisible(dlg, CDataInpu::IDC_PHMMIN));
        EXPECT_FALSE(dv::test::IsVisible(dlg, CDataInpu::IDC_ORIGIN));
        EXPECT_TRUE(dv::test::IsVisible(dlg, CDataInpu::IDC_DIGITAL));
        // The compensator keeps how it is built, its reference included.
        EXPECT_EQ(d.m_compensator.m_aux, 2.5);
        // These values come from the settings FillBuck made; opening the dialog and filling its
        // combos must not reset them.
        EXPECT_EQ(d.m_compensator.m_R11, 10000);
        EXPECT_EQ(d.m_compensator.m_K3, 100e-9);
        // The picture is for looking at; no check reads it back.
        dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("inputdlg") + "/data-input-buck.png").c_str()));
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    // An empty log shows that opening a valid buck raises no message, the small map's range check
    // included.
    EXPECT_TRUE(boxes.log.empty());
}

// The picture buttons show the library's drawings of the chosen elements.
TEST_F(DataInpuTest, PictureButtonsShowTheElementsDrawings)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    struct Case {
        // One row per picture button: the control, the three arguments that pick a drawing from
        // the library, and the bitmap id they must lead to. The codes are the element types
        // FillBuck sets, such as 4 for Type 3.
        int button;
        int code, flag, type;
        UINT picture;
    } const cases[] = {
        {CDataInpu::IDC_PLANT_BUTTON, 3, 0, 0, 6004},
        {CDataInpu::IDC_SENSOR_BUTTON, 18, 0, 2, 6099},
        {CDataInpu::IDC_COMPENSATOR_BUTTON, 4, 1, 2, 6072},
    };
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.picture);
            // Checked apart from the pixels, so a failure tells a wrong choice of drawing from a
            // wrong display of the right one.
            EXPECT_EQ(pixoran::BitmapIdOf(c.code, c.flag, c.type), c.picture);
            const CBmpPixs* pixels = getBMPPixs(c.code, c.flag, c.type);
            ASSERT_NE(pixels, nullptr);
            ASSERT_GT(pixels->m_nCount, 0);
            const BITMAP expected = pixels->m_bm;
            // Copies the bytes into a vector of the test's own, to be compared as a whole with
            // what the button shows.
            std::vector<BYTE> expectedBytes(pixels->GetBytes(), pixels->GetBytes() + pixels->m_nCount);
            auto* button = static_cast<CButton*>(dlg.GetDlgItem(c.button));
            CBitmap* shown = CBitmap::FromHandle(button->GetBitmap());
            ASSERT_NE(shown, nullptr);
            BITMAP header{};
            shown->GetBitmap(&header);
            EXPECT_EQ(header.bmWidth, expected.bmWidth);
            EXPECT_EQ(header.bmHeight, expected.bmHeight);
            // Sized by the expected drawing, and GetBitmapBits writes no more than that. If the
            // shown bitmap has fewer bytes, the rest stay zero.
            std::vector<BYTE> bytes(expectedBytes.size());
            shown->GetBitmapBits(static_cast<DWORD>(bytes.size()), bytes.data());
            EXPECT_EQ(bytes, expectedBytes);
        }
        dv::test::Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

// Opens the dialog already in digital mode with type 56, the PI digital. Compared with the analog
// lists, the embedded divider is gone from the sensors and the compensators are replaced
// altogether.
TEST_F(DataInpuTest, DigitalModeOffersTheDigitalElementsOnly)
{
    ScriptedDataInpu d;
    FillBuck(d, doc, 56);
    d.m_digital = 1;
    scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
        EXPECT_EQ(Items(dlg, CDataInpu::IDC_SENSOR_COMBO),
                  (std::vector<std::string>{"Voltage divider", "Isolated V.sensor", "Equation"}));
        EXPECT_EQ(Items(dlg, CDataInpu::IDC_COMPENSATOR_COMBO),
                  (std::vector<std::string>{"PI digital", "PID digital", "Equation digital"}));
        EXPECT_TRUE(dv::test::IsChecked(dlg, CDataInpu::IDC_DIGITAL));
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
}

TEST_F(DataInpuTest, SmallMapPlaceByResolution)
{
    // The places are fixed per resolution, not scaled: 133 pixels x 120/96 would be 166, but the
    // map at 120 dpi is 177 wide. 110 dpi uses the same place and size as 96 dpi.
    const struct {
        int dpi;
        CRect rect;
    } cases[] = {
        {120, CRect(646, 152, 646 + 177, 152 + 109)},
        {144, CRect(808, 181, 808 + 221, 181 + 130)},
        {110, CRect(485, 124, 485 + 133, 124 + 88)},
    };
    for (const auto& c : cases) {
        // The screen is declared before the scope that points to it, so it is destroyed after it,
        // and the dialog is made while the scope is in force.
        dv::HeadlessScreen screen;
        screen.dpiX = screen.dpiY = c.dpi;
        dv::ScreenScope scope(&screen);
        ScriptedDataInpu d;
        FillBuck(d, doc);
        // The map moved right with the controls beside it: as far as OK did from the 318 units
        // the loop's pixel tables were drawn for (at 96 dpi: 111 px, in the test above).
        int moved = 0;
        scripts.Add([&](CDialog& dlg) {
            // A rectangle at 318 dialog units, of which only the left edge is used. MapDialogRect
            // turns it into pixels for the font and resolution in use.
            CRect ok, tableOk(318, 0, 318, 0);
            dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
            // GetWindowRect gives screen coordinates. Without the conversion, the dialog's
            // position on the screen would be counted as part of the shift.
            dlg.ScreenToClient(&ok);
            dlg.MapDialogRect(&tableOk);
            moved = ok.left - tableOk.left;
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        // Shows that the script ran and that the shift is a real one; with moved still 0, the next
        // check would compare with the unshifted tables.
        EXPECT_GT(moved, 100) << c.dpi;
        // Only the horizontal edges move, both by the same amount, so the map's size and height on
        // the dialog stay those of the table.
        EXPECT_EQ(d.m_mapRect, CRect(c.rect.left + moved, c.rect.top, c.rect.right + moved, c.rect.bottom)) << c.dpi;
    }
}

// Runs the dialog on preset plant kinds, which come from the document's design and not from the
// combo. The combo of plants is hidden for all five; kind 16 also hides the sensor combo but keeps
// the digital box.
TEST_F(DataInpuTest, PresetKindsHideWhatTheUserPlantFixes)
{
    const struct {
        int kind;
        bool digitalShown, sensorComboShown;
    } cases[] = {
        {2, false, true}, {16, true, false}, {26, false, true}, {27, false, true}, {38, false, true},
    };
    for (const auto& c : cases) {
        ScriptedDataInpu d;
        d.m_pDoc = &doc;
        d.m_presetKind = c.kind;
        d.m_fmin = 1;
        d.m_fmax = 999e3;
        // Has to confirm, because a refused preset plant ends the dialog before the script could
        // look at it.
        d.presetPlantEditor = [](ScriptedDataInpu&) { return true; };
        // All start as true, so a script that never ran could not pass for a hidden plant combo.
        bool plantShown = true, digitalShown = true, sensorShown = true;
        scripts.Add([&](CDialog& dlg) {
            plantShown = dv::test::IsVisible(dlg, CDataInpu::IDC_PLANT_COMBO);
            digitalShown = dv::test::IsVisible(dlg, CDataInpu::IDC_DIGITAL);
            sensorShown = dv::test::IsVisible(dlg, CDataInpu::IDC_SENSOR_COMBO);
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_FALSE(plantShown) << c.kind;
        EXPECT_EQ(digitalShown, c.digitalShown) << c.kind;
        EXPECT_EQ(sensorShown, c.sensorComboShown) << c.kind;
        // The list of ids holds the preset kind alone instead of the sixteen plants offered
        // otherwise.
        EXPECT_EQ(d.m_plantIds, std::vector<int>{c.kind});
        EXPECT_EQ(d.PlantCopy().m_type, c.kind);
        // The general equation plant goes on to its equation sensor, 85 even when cancelled.
        EXPECT_EQ(d.m_sensor.m_type, c.kind == 16 ? 85 : 0) << c.kind;
        // Kind 16 asks for its sensor right after the plant. That editor is not set here, so it
        // counts as cancelled, yet the dialog stays open and asks for no compensator.
        const std::vector<std::string> expected =
            c.kind == 16 ? std::vector<std::string>{"preset plant", "equation sensor"}
                         : std::vector<std::string>{"preset plant"};
        EXPECT_EQ(d.opened, expected) << c.kind;
    }
}

// The preset plant editor is left unset and so refuses. The script clicks nothing, so the IDCANCEL
// must come from the dialog itself.
TEST_F(DataInpuTest, CancelledPresetPlantEndsTheDialog)
{
    ScriptedDataInpu d;
    d.m_pDoc = &doc;
    d.m_presetKind = 2;
    scripts.Add([&](CDialog&) {});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.opened, std::vector<std::string>{"preset plant"});
}

// The equation plants (the general one, 16, and the two of the voltage and current modes) are
// made in the equation editor before the dialog shows; not confirmed there, the dialog ends as
// Cancel before it shows. Confirmed, the dialog shows (16 goes on to its equation sensor).
TEST_F(DataInpuTest, PresetEquationPlantsEndAsCancelUnlessTheEditorConfirms)
{
    for (const bool confirmed : {false, true}) {
        for (int kind : {16, 26, 27}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " confirmed " << confirmed);
            std::vector<int> asked;
            EditorDataInpu d;
            d.editor = [&](EquationEditRequest& r) {
                asked.push_back(r.typeId);
                // Even in the confirmed pass only the plant and sensor requests are accepted; a
                // request for a compensator counts as cancelled.
                return confirmed && r.kind != EquationEditRequest::kCompensator;
            };
            d.m_pDoc = &doc;
            d.m_presetKind = kind;
            d.m_fmin = 1;
            d.m_fmax = 999e3;
            bool shown = false;
            scripts.Add([&](CDialog& dlg) {
                shown = true;
                if (dlg.m_hWnd) dv::test::Click(dlg, IDCANCEL);
            });
            // Both passes return IDCANCEL, one from the refused editor and one from the script's
            // click, so it is the shown flag that tells them apart.
            EXPECT_EQ(d.DoModal(), IDCANCEL);
            ASSERT_FALSE(asked.empty());
            // Only the first request is fixed, since kind 16 goes on to ask for its sensor after
            // the plant.
            EXPECT_EQ(asked.front(), kind);
            EXPECT_EQ(shown, confirmed);
            EXPECT_TRUE(boxes.log.empty());
        }
    }
}

// Steps one open dialog through the input levels: 0 leaves only the plant open, 1 adds the sensor,
// 2 the compensator, and 3 also keeps the cross frequency. Going through them in one dialog checks
// that controls closed at a lower level open again.
TEST_F(DataInpuTest, InputLevels)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    const struct {
        int level;
        bool sensorCombo, sensorButton, compensatorCombo, compensatorButton;
        int sensorItems, compensatorItems;
    } cases[] = {
        {0, false, false, false, false, 0, 0},
        {1, true, true, false, false, 4, 0},
        {2, true, true, true, true, 4, 5},
        {3, true, true, true, true, 4, 5},
    };
    scripts.Add([&](CDialog& dlg) {
        for (const auto& c : cases) {
            // Set anew for each level, because the levels below 3 zero the cross frequency and
            // level 3 could not show that it keeps it.
            d.m_fc = 20e3;
            d.m_PhM = 60;
            d.SetInputState(c.level);
            EXPECT_TRUE(dv::test::IsEnabled(dlg, CDataInpu::IDC_PLANT_COMBO)) << c.level;
            EXPECT_TRUE(dv::test::IsEnabled(dlg, CDataInpu::IDC_PLANT_BUTTON)) << c.level;
            EXPECT_EQ(dv::test::IsEnabled(dlg, CDataInpu::IDC_SENSOR_COMBO), c.sensorCombo) << c.level;
            EXPECT_EQ(dv::test::IsEnabled(dlg, CDataInpu::IDC_SENSOR_BUTTON), c.sensorButton) << c.level;
            EXPECT_EQ(dv::test::IsEnabled(dlg, CDataInpu::IDC_COMPENSATOR_COMBO), c.compensatorCombo) << c.level;
            EXPECT_EQ(dv::test::IsEnabled(dlg, CDataInpu::IDC_COMPENSATOR_BUTTON), c.compensatorButton) << c.level;
            // A closed combo is emptied as well as disabled: at level 0 both lists have no rows,
            // at level 1 only the compensator's.
            EXPECT_EQ(Items(dlg, CDataInpu::IDC_SENSOR_COMBO).size(), static_cast<size_t>(c.sensorItems)) << c.level;
            EXPECT_EQ(Items(dlg, CDataInpu::IDC_COMPENSATOR_COMBO).size(), static_cast<size_t>(c.compensatorItems))
                << c.level;
            EXPECT_FALSE(dv::test::IsEnabled(dlg, CDataInpu::IDC_FC)) << c.level;
            EXPECT_EQ(d.m_fc, c.level == 3 ? 20e3 : 0) << c.level;
            if (c.level < 3) {
                EXPECT_EQ(dv::test::Text(dlg, CDataInpu::IDC_FC), "0") << c.level;
            }
            // "Set..." follows the elements defined, not the level.
            EXPECT_TRUE(dv::test::IsEnabled(dlg, CDataInpu::IDC_SET)) << c.level;
        }
        // Types 86 and 87 are equation compensators. Level 3 left "Set..." enabled for Type 3 just
        // above, so the type alone disables it here.
        for (int equation : {86, 87}) {
            d.m_compensator.m_type = equation;
            d.SetInputState(3);
            EXPECT_FALSE(dv::test::IsEnabled(dlg, CDataInpu::IDC_SET)) << equation;
        }
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
}

// Answers No to the question that each combo raises. The old row must be selected again, no editor
// may open, and the cross frequency must stay. The texts tell how far a change reaches: a plant
// drops the sensor and compensator, a sensor the compensator, and a compensator only the cross
// frequency and phase margin.
TEST_F(DataInpuTest, QuestionsBeforeThrowingDataAway)
{
    const char* plantQuestion = "You are about to change the plant.\nIf you continue sensor and regulator will be "
                                "unloaded, in addition cross frequency and phase margin will be set to zero.\nDo you "
                                "wish to continue?";
    const char* sensorQuestion = "You are about to change the sensor.\nIf you continue regulator will be unloaded, in "
                                 "addition cross frequency and phase margin will be set to zero.\nDo you wish to "
                                 "continue?";
    const char* compensatorQuestion = "You are about to change the compensator.\nIf you continue cross frequency and "
                                      "phase margin will be set to zero.\nDo you wish to continue?";
    const struct {
        int combo;
        const char* choice;
        const char* question;
        const char* before;
    } cases[] = {
        {CDataInpu::IDC_PLANT_COMBO, "Boost (voltage mode controlled)", plantQuestion, "Buck (voltage mode controlled)"},
        {CDataInpu::IDC_SENSOR_COMBO, "Isolated V.sensor", sensorQuestion, "Voltage divider"},
        {CDataInpu::IDC_COMPENSATOR_COMBO, "Type 2", compensatorQuestion, "Type 3"},
    };
    for (const auto& c : cases) {
        ScriptedDataInpu d;
        FillBuck(d, doc);
        boxes.log.clear();
        // The answer has to be in place before DoModal, since the question appears in the middle
        // of the script's choice.
        boxes.Answer(IDNO);
        std::string after;
        scripts.Add([&](CDialog& dlg) {
            EXPECT_TRUE(dv::test::Choose(dlg, c.combo, CString(c.choice)));
            after = Selected(dlg, c.combo);
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        ASSERT_EQ(boxes.log.size(), 1u) << c.choice;
        EXPECT_EQ(std::string(boxes.log[0].text), c.question);
        // The whole type is compared, so both the Yes and No buttons and the question icon count.
        EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(after, c.before);
        EXPECT_TRUE(d.opened.empty()) << c.choice;
        EXPECT_EQ(d.m_fc, 20e3);
    }
}

// Follows the Yes path: the new sensor stays selected, the compensator is emptied, and the cross
// frequency goes to zero.
TEST_F(DataInpuTest, ConfirmedSensorChangeUnloadsTheCompensator)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    // Plays the sensor dialog's part: it clears the old values, sets the new type and confirms.
    // Without the type, the reselected row would have no sensor to match.
    d.sensorEditor = [](ScriptedDataInpu& self) {
        self.m_sensor.Clear();
        self.m_sensor.m_type = 50;
        return true;
    };
    boxes.Answer(IDYES);
    scripts.Add([&](CDialog& dlg) {
        EXPECT_TRUE(dv::test::Choose(dlg, CDataInpu::IDC_SENSOR_COMBO, CString("Isolated V.sensor")));
        EXPECT_EQ(Selected(dlg, CDataInpu::IDC_SENSOR_COMBO), "Isolated V.sensor");
        EXPECT_EQ(Selected(dlg, CDataInpu::IDC_COMPENSATOR_COMBO), "");
        EXPECT_EQ(dv::test::Text(dlg, CDataInpu::IDC_FC), "0");
        // "Set..." needs its elements defined, and the compensator has just been unloaded.
        EXPECT_FALSE(dv::test::IsEnabled(dlg, CDataInpu::IDC_SET));
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
    EXPECT_TRUE(d.m_compensator.IsEmpty());
    EXPECT_EQ(d.m_fc, 0);
    EXPECT_EQ(d.m_dataChanged, 1);
    // Only the sensor's editor was opened; unloading the compensator does not ask for a new one.
    EXPECT_EQ(d.opened, std::vector<std::string>{"sensor"});
}

// The equation sensor, type 85, is kept over a change to digital mode, so the question speaks only
// of the compensator. After No, the box must be unchecked again and the mode and compensator
// unchanged.
TEST_F(DataInpuTest, DigitalQuestionWithTheEquationSensor)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    // Cleared first, so no divider values stay behind under the equation type.
    d.m_sensor.Clear();
    d.m_sensor.m_type = 85;
    boxes.Answer(IDNO);
    bool checked = true;
    scripts.Add([&](CDialog& dlg) {
        dv::test::Click(dlg, CDataInpu::IDC_DIGITAL);
        checked = dv::test::IsChecked(dlg, CDataInpu::IDC_DIGITAL);
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(std::string(boxes.log[0].text),
              "You are about to change the topology type.\nIf you continue  compensator will be unloaded, in "
              "addition cross frequency and phase margin will be set to zero.\nDo you wish to continue?");
    EXPECT_FALSE(checked);
    EXPECT_EQ(d.m_digital, 0);
    EXPECT_EQ(d.m_compensator.m_type, 4);
}

// Compares the map's 100 points with a sweep computed apart from the dialog, then checks the phase
// margin band at each frequency that has one.
TEST_F(DataInpuTest, MapDataMatchesAnIndependentSweep)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    const BuckSweep expected;
    SolutionMapData data;
    scripts.Add([&](CDialog& dlg) {
        // Called while the dialog is open, because the range is taken from its edit fields.
        ASSERT_TRUE(d.ComputeSolutionMapData(data));
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
    ASSERT_EQ(data.frequency.size(), 100u);
    int bands = 0;
    for (int i = 0; i < 100; ++i) {
        // Frequency and magnitude are compared relative to their size, as they span decades; the
        // phase is in degrees and gets an absolute tolerance.
        EXPECT_NEAR(data.frequency[i], expected.f[i], 1e-9 * expected.f[i]) << i;
        EXPECT_NEAR(data.phase[i], expected.phase[i], 1e-9) << i;
        EXPECT_NEAR(data.magnitude[i], expected.magnitude[i], 1e-9 * expected.magnitude[i]) << i;
        // The band is the design's: within the K factor's reach, phi + 90 (K = 1) to phi + 270
        // (K without bound), and below 180.
        EXPECT_LE(data.upper[i], 180.0) << i;
        // An upper limit not above the lower one means that no design is possible at this
        // frequency, so there is no band to check.
        if (!(data.upper[i] > data.lower[i])) continue;
        ++bands;
        EXPECT_GE(data.lower[i], expected.lower[i] - 0.1) << i;
        // At a phase of -150 degrees the limit is 120. At -60 it would be 210, and the check
        // against 180 above is the one that binds.
        EXPECT_LE(data.upper[i], expected.phase[i] + 270 + 0.1) << i;
    }
    // The loop skips points without a band, so a map with none at all would otherwise pass.
    EXPECT_GT(bands, 50);
}

// Types a range into the open dialog and expects the map data to be refused. The rows break one
// rule each, and the last shows that equal limits are refused too: 1k is not greater than 1k.
TEST_F(DataInpuTest, MapDataRangeMessages)
{
    const struct {
        const char* fmin;
        const char* fmax;
        const char* message;
    } cases[] = {
        {"0", "1k", "Minimum frequency should be greater than zero"},
        {"1", "-1", "Maximum frequency should be greater than zero"},
        {"1k", "1k", "Maximum frequency should be greater than Minimum one"},
    };
    for (const auto& c : cases) {
        ScriptedDataInpu d;
        FillBuck(d, doc);
        boxes.log.clear();
        // Starts as true, so the refusal has to come from the call itself.
        bool computed = true;
        scripts.Add([&](CDialog& dlg) {
            dv::test::SetText(dlg, CDataInpu::IDC_FMIN, c.fmin);
            dv::test::SetText(dlg, CDataInpu::IDC_FMAX, c.fmax);
            SolutionMapData data;
            computed = d.ComputeSolutionMapData(data);
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_FALSE(computed) << c.message;
        ASSERT_FALSE(boxes.log.empty()) << c.message;
        // Takes the last message, the one the computation ends on, whatever was logged while the
        // fields were being typed.
        EXPECT_EQ(std::string(boxes.log.back().text), c.message);
    }
}

// A frequency that does not read is refused once, the message naming the field, the focus left
// on it; "Set..." then opens no map on the value the field held before.
TEST_F(DataInpuTest, AFrequencyThatDoesNotReadIsRefusedOnceAndSetOpensNoMap)
{
    // A multiplier reads, as "1k" does in the range test, but a unit does not: "1.5 V" is refused
    // just like plain letters.
    const struct {
        int id;
        const char* typed;
        const char* message;
    } cases[] = {
        {CDataInpu::IDC_FMIN, "abc", "Value just introduced hasn't a correct format\n\nField: Frequency range(Hz): min"},
        {CDataInpu::IDC_FMAX, "1.5 V", "Value just introduced hasn't a correct format\n\nField: Frequency range(Hz): max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedDataInpu d;
        FillBuck(d, doc);
        boxes.log.clear();
        int focus = 0;
        // A recorder for this case alone, so Opened lists only the dialogs of this run and a map
        // would show up as a second entry.
        dv::ModalScripts local;
        local.Expect(CDataInpu::IDD, [&](CDialog& dlg) {
            dv::test::SetText(dlg, c.id, c.typed);
            dv::test::Click(dlg, CDataInpu::IDC_SET);
            // Read before Cancel, while the dialog still has its focus. No focus gives 0, which is
            // neither field's id.
            const CWnd* focused = CWnd::GetFocus();
            focus = focused ? focused->GetDlgCtrlID() : 0;
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_EQ(dv::inputdlgtest::MessageTexts(boxes), std::vector<std::string>{c.message});
        EXPECT_EQ(local.Opened(), std::vector<UINT>{CDataInpu::IDD}) << "a map opened";
        EXPECT_EQ(focus, c.id);
    }
}

// OK checks the switching period first; an empty dialog is asked for its plant before that, not for
// the switching frequency the plant would bring.
TEST_F(DataInpuTest, OkChecksTheSwitchingPeriodFirst)
{
    // The message texts pin the order of the checks: plant, then switching frequency, then period
    // against rising time.
    const struct {
        double fsw; // negative: no plant
        double tr;
        std::string message;
    } cases[] = {
        {-1, 100e-9, "Plant should be loaded"},
        {0, 100e-9, "Switching frequency should be greater than zero"},
        {250e3, 5e-6,
         "The period of the switching signal (Tsw = 1/fsw) should be greater or equal than the rising time (tr)\r\n\r\n"
         "Switching frequency is equal to 250 kHz\r\nThe period of the switching signal is 4 us\r\n"
         "Rising time is equal to 5 us\r\n\r\nClick on regulator button to change tr value, or click on plant "
         "button to change fsw value."},
    };
    for (const auto& c : cases) {
        ScriptedDataInpu d;
        if (c.fsw < 0) {
            d.m_pDoc = &doc;
            ASSERT_EQ(d.PlantCopy().m_type, 0);
        } else {
            FillBuck(d, doc);
            // Written after FillBuck, whose SetPlant would put the default frequency back.
            d.PlantCopy().m_Fsw = c.fsw;
        }
        // The rising time is read from m_K3. At 250 kHz the period is 4 us, so 5 us does not fit;
        // the 100 ns of the other rows would.
        d.m_compensator.m_K3 = c.tr;
        boxes.log.clear();
        scripts.Add([&](CDialog& dlg) {
            dv::test::Click(dlg, IDOK);
            // A refused OK leaves the dialog open, so this click is what closes it, and the
            // IDCANCEL checked below proves that OK did not.
            dv::test::Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), c.message);
    }
}

// The cross frequency of the single loop is greyed: only the solution map sets it, and the message
// says so.
const char* const kNoCrossFrequency =
    "Cross frequency should be greater than zero.\nClick on Set... to choose cross frequency and phase margin on "
    "the solution map.";

TEST_F(DataInpuTest, ValidationShowsTheFirstProblemOnly)
{
    // Some rows break several rules, to fix which is reported. With 1, -5 and 0 both the maximum
    // and the cross frequency are wrong, and only the maximum is named. In the row with 20 kHz
    // twice, a cross frequency equal to the maximum is refused. A null message means the input is
    // valid.
    const struct {
        double fmin, fmax, fc;
        int compensator;
        const char* message;
        UINT icon;
    } cases[] = {
        {0, 1e6, 20e3, 4, "Minimum frequency should be greater than zero.", 0},
        {1, -5, 0, 4, "Maximum frequency should be greater than zero.", 0},
        {1e3, 10, 20e3, 4, "Maximum frequency should be greater than minimun one.", 0},
        {1, 1e6, 0, 4, kNoCrossFrequency, 0},
        {30e3, 1e6, 20e3, 4, "Cross frequency should be greater than minimun one.", 0},
        {1, 20e3, 20e3, 4, "Maximun frequency should be greater than cross frequency.", 0},
        {1, 1e6, 20e3, 31, "Compensator loaded hasn't been programmed as yet.", MB_ICONINFORMATION},
        {0, 0, 0, 86, nullptr, 0}, // an equation compensator skips the frequency checks
        {1, 1e6, 20e3, 17, nullptr, 0},
    };
    for (const auto& c : cases) {
        ScriptedDataInpu d;
        FillBuck(d, doc, c.compensator);
        // Overwrites the valid values FillBuck has just set, so it has to come after it.
        d.m_fmin = c.fmin;
        d.m_fmax = c.fmax;
        d.m_fc = c.fc;
        boxes.log.clear();
        bool valid = false;
        scripts.Add([&](CDialog& dlg) {
            boxes.log.clear(); // the small map's own range message at opening
            valid = d.ValidateInput();
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        EXPECT_EQ(valid, c.message == nullptr) << c.compensator << " " << c.fmin;
        if (!c.message) {
            EXPECT_TRUE(boxes.log.empty());
            continue;
        }
        ASSERT_EQ(boxes.log.size(), 1u) << c.message;
        EXPECT_EQ(std::string(boxes.log[0].text), c.message);
        // An icon of 0 means that the box carries no icon bits at all; only the compensator
        // message is marked as information.
        EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, c.icon) << c.message;
    }
}

// Clicks Start three times. The first and third find nothing changed; the second, after an edit,
// stores the input in the document and designs the loop without a message.
TEST_F(DataInpuTest, StartCalculationsStoresAndDesigns)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    ASSERT_EQ(doc.m_designType, CCtrolDoc::kDesignNone);
    std::vector<std::string> texts;
    scripts.Add([&](CDialog& dlg) {
        dv::test::Click(dlg, CDataInpu::IDC_START); // nothing changed yet
        // The number is still 1, as FillBuck set it. It is the edit that marks the data as
        // changed, so the design runs on the same values.
        dv::test::SetText(dlg, CDataInpu::IDC_FMIN, "1.0");
        dv::test::Click(dlg, CDataInpu::IDC_START);
        dv::test::Click(dlg, CDataInpu::IDC_START); // again: nothing new
        dv::SavePng(&dlg, CString((dv::testing::TestOutputFolder("inputdlg") + "/data-input-designed.png").c_str()));
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
    for (const auto& e : boxes.log) texts.emplace_back(e.text);
    // Two messages for three clicks: the silent one is the click that designed.
    EXPECT_EQ(texts, (std::vector<std::string>{"Nothing to do", "Nothing to do"}));
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_EQ(doc.m_outerRecord.m_values.designMethod, 0);
    EXPECT_NEAR(doc.m_outerRecord.m_values.kFactor, 2.88099803884, 1e-9); // loop_reference.py
    // The cross frequency was never typed; it reaches the document's record from the dialog's own
    // member.
    EXPECT_EQ(doc.m_outerRecord.m_dat.getFc(), 20e3);
    EXPECT_TRUE(doc.IsModified());
}

// A start that fails validation must not touch the document: its design type stays at none, so it
// does not pass for a single loop without a design.
TEST_F(DataInpuTest, RefusedStartLeavesANewDocumentUntyped)
{
    ScriptedDataInpu d;
    FillBuck(d, doc);
    d.m_fc = 0;
    scripts.Add([&](CDialog& dlg) {
        // The edit is needed to get as far as validation; with nothing changed, Start would only
        // answer "Nothing to do".
        dv::test::SetText(dlg, CDataInpu::IDC_FMIN, "1.0");
        dv::test::Click(dlg, CDataInpu::IDC_START);
        dv::test::Click(dlg, IDCANCEL);
    });
    d.DoModal();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(std::string(boxes.log[0].text), kNoCrossFrequency);
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignNone);
}

} // namespace

namespace {

// Validates a plant that is not a single-loop one, once with No and once with Yes. Yes accepts the
// input at the price of the modulator; No refuses it and leaves the modulator alone.
TEST_F(DataInpuTest, AClosedLoopPlantLosesTheOuterModulatorOnlyWhenAllowed)
{
    const char* question = "Converter's plant is another coverter.\nIf you continue, outer modulator will be "
                           "eliminated.\nDo you wish to continue?";
    for (int answer : {IDNO, IDYES}) {
        ScriptedDataInpu d;
        // Also sets the modulator that is at stake; the plant is replaced afterwards, and the
        // modulator stays.
        FillBuck(d, doc);
        // The buck's current-loop plant of a double loop is no single-loop plant.
        d.SetPlant(*DefaultPlant(40));
        ASSERT_FALSE(d.PlantCopy().IsSingleLoop());
        // Starts as the opposite of the expected result, true for No and false for Yes, so the
        // check fails if the script never ran.
        bool valid = answer == IDNO;
        scripts.Add([&](CDialog& dlg) {
            // Drops what opening the dialog may have logged, since exactly one message is expected
            // from the validation.
            boxes.log.clear();
            boxes.Answer(answer);
            valid = d.ValidateInput();
            dv::test::Click(dlg, IDCANCEL);
        });
        d.DoModal();
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), question);
        EXPECT_EQ(valid, answer == IDYES);
        // An eliminated modulator evaluates to 1, a neutral factor in the loop, not to 0, which
        // would cancel the loop gain.
        EXPECT_EQ(d.m_modulator.Evaluate(0, 0).real(), answer == IDYES ? 1.0 : dv::inputdlgtest::kModulatorGain);
    }
}

} // namespace
