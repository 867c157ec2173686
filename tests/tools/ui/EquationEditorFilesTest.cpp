// The equation editor's openings by kind, default texts, exports, model files, curve style file
// and external curves.
#include "tests/tools/ui/EquationEditorFixture.h"

#include "libs/common/HelpTopics.h"
#include "inputdlg/PWMModulatorDlg.h"
#include "loopdesign/digital/ui/DigitalCompData.h"
#include "inputdlg/UserModulatorDlg.h"
#include "shell/dialogkit/Editor_Rich.h"
#include "plants/Plant.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "plants/UserPlantSources.h"
#include "tools/ui/FormatOfGraphs.h"

#include "platform/base/FileDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using E = CEquationEditorDlg;
using dv::editortest::EquationEditor;
using dv::editortest::S;

// Drives the equation editor through its own controls and checks what ends up in its boxes, its
// curves, the edited element and the files on disk. A test opens the window with Open or
// OpenElement, queues answers for the message boxes, file dialogs or modal dialogs that a click
// will raise, clicks, then reads the logs and the graph set. Answers have to be queued before the
// click, because the click returns only after the dialogs have closed. In the graph set, graph 0
// holds magnitude in dB and graph 1 phase in degrees, with compiled curves in front of external
// ones. Files go to the folder that the fixture makes for the running test.
const char* const kBuck = "// Buck (Power stage)\r\n\r\nR = 4.356\r\nL = 30 u\r\nC = 160 u\r\nVin = 12.0\r\n\r\n"
                          "// Plant transfer function\r\nGd = Vin / (L*C*s*s + (L/R)*s + 1)\r\nreturn Gd\r\n";

// Binary mode keeps CR LF pairs and the byte count as they are on disk, which the size checks rely
// on. A file that can't be opened reads as an empty string, so a missing export shows up as a
// wrong size or line count.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are on disk before the editor is told to open the file.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Splits at CR LF only. A final CR LF adds no empty entry, so a header and 200 rows give 201
// lines, while blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        // Without a further CR LF, end is npos and the oversized count simply takes the rest of
        // the text.
        lines.push_back(text.substr(at, end - at));
        // Needed before the step below: npos + 2 wraps round to 1, and the loop would run over the
        // text again without end.
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return lines;
}

// Reads numbers parted by tabs or blanks and stops at the first token that isn't one. The size of
// the result therefore tells whether a row has all its columns.
std::vector<double> Numbers(const std::string& line)
{
    std::vector<double> values;
    std::istringstream in(line);
    for (double v; in >> v;) values.push_back(v);
    return values;
}

// Adds scripted file dialogs to the fixture, along with an opener that sets the plant, sensor,
// compensator and digital flags which the base class's Open leaves false or doesn't take as
// arguments.
class EditorFiles : public EquationEditor {
protected:
    // An element editor of `kind` opened as its data-input dialog opens it.
    void OpenElement(int kind, const CString& code, bool modulatorData = false, bool digital = false)
    {
        CMetaFunci element;
        element.m_type = kind;
        element.m_equation = code;
        element.m_Fsw = 100000;
        // Only a digital element claims a sampling period of its own. The value is filled in
        // either way, and 1e-5 s is one period of the 100 kHz above.
        element.m_ownTs = digital;
        element.m_Ts = 1e-5;
        editor.m_kind = kind;
        editor.m_multipleReturns = 0;
        // At most one of the three editing flags is true for a given kind; a kind outside these
        // lists gets none.
        editor.m_editingPlant = kind == 16 || kind == 26 || kind == 27;
        editor.m_editingSensor = kind == 85;
        editor.m_editingCompensator = kind == 86 || kind == 87;
        editor.m_modulatorData = modulatorData;
        editor.m_digital = digital;
        editor.SetFunci(element);
        ASSERT_TRUE(editor.Create(E::IDD, nullptr));
        editor.ShowWindow(SW_SHOW);
    }
    CString Title()
    {
        CString t;
        editor.GetWindowText(t);
        return t;
    }
    dv::ScriptedFileDialogs files;
    // Has to stay below files: it takes that object's address, and members are destroyed in
    // reverse order, so the scope ends while the dialogs still exist.
    dv::FileDialogScope fileScope{&files};
};

// Opens the same editor object once per kind and compares the title and the visible controls. A
// control named in neither list isn't checked for that kind.
TEST_F(EditorFiles, OpensByKind)
{
    struct Case {
        int kind;
        bool modulator, digital;
        const char* title;
        std::vector<int> shown, hidden;
    } const cases[] = {
        {E::kStandalone, false, false, "Equation editor", {E::IDC_EDIT_COMPILED, E::IDC_INITIAL_FREQUENCY},
         {E::IDC_VO, E::IDC_FSW, E::IDC_VO_LABEL, E::IDC_ONE_FREQUENCY, E::IDC_BODE, E::IDC_ADC_DPWM,
          E::IDC_PWM_MODULATOR, E::IDC_USER_MODULATOR, E::IDC_TS}},
        {26, false, false, "Plant Equation editor", {E::IDC_VO, E::IDC_FSW, E::IDC_ONE_FREQUENCY, E::IDC_BODE},
         {E::IDC_EDIT_COMPILED, E::IDC_PWM_MODULATOR}},
        {85, false, false, "Sensor Equation editor", {},
         {E::IDC_INITIAL_FREQUENCY, E::IDC_END_FREQUENCY, E::IDC_ONE_FREQUENCY, E::IDC_BODE, E::IDC_VO, E::IDC_FSW}},
        {86, true, false, "Compensator Equation editor", {E::IDC_PWM_MODULATOR, E::IDC_USER_MODULATOR},
         {E::IDC_ADC_DPWM, E::IDC_ONE_FREQUENCY, E::IDC_TS}},
        {87, true, true, "Compensator Equation editor", {E::IDC_ADC_DPWM, E::IDC_TS, E::IDC_TS_LABEL},
         {E::IDC_PWM_MODULATOR, E::IDC_USER_MODULATOR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The editor object is reused on every pass, so the window of the previous kind must go
        // before Create makes the next one.
        if (editor.GetSafeHwnd()) editor.DestroyWindow();
        if (c.kind == E::kStandalone) {
            Open(c.kind, "return 1");
        } else {
            OpenElement(c.kind, "return 1", c.modulator, c.digital);
        }
        EXPECT_EQ(S(Title()), c.title);
        editor.UpdateGraphics();
        // Leaves a picture per kind in the test's folder, for example kind26.png, and fails if it
        // can't be written.
        EXPECT_TRUE(dv::SavePng(&editor, CString(Path(("kind" + std::to_string(c.kind) + ".png").c_str()).c_str())));
        for (int id : c.shown) EXPECT_TRUE(dv::test::IsVisible(editor, id)) << id;
        for (int id : c.hidden) EXPECT_FALSE(dv::test::IsVisible(editor, id)) << id;
    }
    // The plant's output box is named after what it controls; the digital element's period shows.
    editor.DestroyWindow();
    OpenElement(26, "return 1");
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_VO_LABEL)), "Vo(V)");
    editor.DestroyWindow();
    OpenElement(87, "return 1", true, true);
    // The element's 1e-5 s appears with an engineering prefix: 10 u.
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_TS)), "10 u");
}

// Each window starts with "return 1", so a button that did nothing would fail on the text. Kinds
// 86 and 87 share one default text, and the frequency range is expected to be 10 to 10M for all of
// them.
TEST_F(EditorFiles, SetDefaultsTexts)
{
    struct Case {
        int kind;
        const char* code;
    } const cases[] = {
        {85, "// Voltage divider (Sensor)\r\n\r\nRa = 96.2145\r\nRb = 300.671\r\n\r\nK = Rb / (Ra + Rb)\r\nreturn K\r\n"},
        {86, "// PI (Compensator)\r\n\r\nKp = 15 m\r\nTi = 300 u\r\n\r\nR = Kp * (1 + s*Ti) / (s*Ti)\r\nreturn R\r\n"},
        {87, "// PI (Compensator)\r\n\r\nKp = 15 m\r\nTi = 300 u\r\n\r\nR = Kp * (1 + s*Ti) / (s*Ti)\r\nreturn R\r\n"},
        {26, user_plant::kBuckTextB},
        {E::kStandalone, kBuck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (editor.GetSafeHwnd()) editor.DestroyWindow();
        if (c.kind == E::kStandalone) {
            Open(c.kind, "return 1");
        } else {
            OpenElement(c.kind, "return 1");
        }
        dv::test::Click(editor, E::IDC_SET_DEFAULTS);
        EXPECT_EQ(S(editor.GetCode()), c.code);
        EXPECT_EQ(S(dv::test::Text(editor, E::IDC_INITIAL_FREQUENCY)), "10");
        EXPECT_EQ(S(dv::test::Text(editor, E::IDC_END_FREQUENCY)), "10M");
    }
}

TEST_F(EditorFiles, StandaloneDefaultsCompileAndExport)
{
    Open(E::kStandalone, "return 1");
    dv::test::Click(editor, E::IDC_SET_DEFAULTS);
    CGraphicsSetData& set = editor.GetGraphSet();
    ASSERT_EQ(set.getNumFunctions(0), 1);
    EXPECT_EQ(S(set.getName(0, 0)), "Gd");
    // A COLORREF holds blue, green and red from the high byte down, so this value is pure red.
    EXPECT_EQ(set.getColor(0, 0), 0x0000FFu);
    EXPECT_EQ(set.getTipoGraf(0, 0), 52);
    ASSERT_EQ(set.getXptr(0, 0)->size(), 200u);
    // The tolerance is absolute: one hundredth of a hertz at 10 MHz.
    EXPECT_NEAR(set.getXptr(0, 0)->back(), 1e7, 1e-2);

    const std::string out = Path("gd.txt");
    // Queued before the click, since the export asks for its path while the click is being
    // handled.
    files.Choose(out.c_str());
    dv::test::Click(editor, E::IDC_EXPORT);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "Transfer function was successfully exported!");
    // The type also carries the button bits, so the icon is masked out before comparing.
    EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION)) << "a warning icon on a success";
    EXPECT_EQ(S(files.log.at(0).title), "Saving transfer function...");
    const std::vector<std::string> lines = Lines(ReadAll(out));
    // One heading and one row for each of the curve's 200 points.
    ASSERT_EQ(lines.size(), 201u);
    // The degree sign is the single byte BA. The bracket after it ends the hex escape, since it
    // isn't a hex digit.
    EXPECT_EQ(lines[0], "Freq(Hz)\tAbs(dB)\tPhase(\xBA)");
    // Gd = 12 / (LC s² + (L/R) s + 1) at 10 Hz and 10 MHz, worked out separately.
    const double expected[2][3] = {{10, 21.5838, -0.0247939}, {1e7, -123.968, -179.999}};
    for (int k = 0; k < 2; ++k) {
        const std::vector<double> row = Numbers(lines[k == 0 ? 1 : 200]);
        ASSERT_EQ(row.size(), 3u);
        // The tolerance is relative to suit six-figure values; fabs keeps it positive for the
        // negative ones.
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(row[static_cast<size_t>(j)], expected[k][j], 1e-5 * std::fabs(expected[k][j]));
    }
}

TEST_F(EditorFiles, PlantAtOneFrequencyAndOnOk)
{
    OpenElement(26, kBuck);
    // In this mode Compile evaluates the equation at the single typed frequency and writes the
    // result box instead of spanning a range.
    dv::test::Click(editor, E::IDC_ONE_FREQUENCY);
    dv::test::SetText(editor, E::IDC_FREQUENCY, "10K");
    dv::test::Click(editor, E::IDC_COMPILE);
    // At 10 kHz the denominator is about -17.95 + 0.433j, so 12 divided by it has magnitude 0.668,
    // or -3.5 dB, at -178.6 degrees.
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_RESULT)),
              "Mod(dB) = -3.50001 \r\nArg(\xBA)= -178.619 \r\n(-0.668149,-0.0161076)");

    // Back to the range mode before applying, because the checks below expect the element to
    // receive a table of 200 points.
    dv::test::Click(editor, E::IDC_BODE);
    dv::test::SetText(editor, E::IDC_VO, "5");
    dv::test::SetText(editor, E::IDC_FSW, "200K");
    ASSERT_TRUE(editor.ApplyToElement());
    CMetaFunci* element = editor.GetFunci();
    EXPECT_EQ(element->m_type, 26);
    EXPECT_EQ(S(element->m_equation), kBuck);
    EXPECT_EQ(element->m_Fsw, 200000);
    // The cast isn't checked at run time; it relies on the editor keeping a CPlant for this kind.
    // The 5 typed in the Vo box comes back as the plant's user value.
    EXPECT_EQ(static_cast<CPlant*>(element)->GetUserValue(), 5);
    // The table is curve 0 in Hz, linear magnitude and radians.
    CGraphicsSetData& set = editor.GetGraphSet();
    ASSERT_EQ(element->m_freq.size(), 200u);
    // The two ends and one point between them stand for the whole table.
    for (size_t i : {size_t(0), size_t(120), size_t(199)}) {
        EXPECT_DOUBLE_EQ(element->m_freq[i], (*set.getXptr(0, 0))[i]);
        // Undoes the decibels: 20 dB becomes 10, and 0 dB becomes 1.
        EXPECT_NEAR(element->m_mag[i], std::pow(10, (*set.getYptr(0, 0))[i] / 20), 1e-9 * element->m_mag[i]);
        // Degrees become radians, so -90 is stored as -1.5708.
        EXPECT_NEAR(element->m_phase[i], (*set.getYptr(1, 0))[i] * M_PI / 180, 1e-9);
    }
}

// A curve is named after the expression behind its return, with the blanks taken out, so "a * b"
// becomes "a*b".
TEST_F(EditorFiles, EveryReturnIsACurve)
{
    Open(E::kStandalone, "a = 2\r\nreturn a\r\nb = 3\r\nreturn a * b");
    ASSERT_EQ(S(Check()), "");
    CGraphicsSetData& set = editor.GetGraphSet();
    ASSERT_EQ(set.getNumFunctions(0), 2);
    EXPECT_EQ(S(set.getName(0, 0)), "a");
    EXPECT_EQ(S(set.getName(0, 1)), "a*b");
    // Both returns are constants, so the index doesn't matter: 20·log10(2) = 6.0206 here, and
    // 20·log10(6) = 15.563 for the second curve.
    EXPECT_NEAR((*set.getYptr(0, 0))[50], 6.0206, 1e-4);
    EXPECT_NEAR((*set.getYptr(0, 1))[50], 15.5630, 1e-4);
}

TEST_F(EditorFiles, ModulatorButtonsAndCodeEditorWriteBack)
{
    editor.m_newElement = 1; // opened with the modulator's defaults: 3 V / 1 V, 80 % of the period
    OpenElement(86, "return 1", true);
    EXPECT_EQ(editor.GetFunci()->m_K1, 3);
    EXPECT_EQ(editor.GetFunci()->m_K2, 1);
    // 80 % of the 10 us period at 100 kHz is 8 us.
    EXPECT_NEAR(editor.GetFunci()->m_K3, 0.8 / 100e3, 1e-15);
    dv::ModalScripts scripts;
    // Expect queues a handler that runs once the dialog with this id is open. The handler has to
    // close the dialog, or the click that opened it would never return.
    scripts.Expect(CUserModulatorDlg::IDD, [&](CDialog& d) {
        dv::test::SetText(d, CUserModulatorDlg::IDC_GMOD, "2.5");
        dv::test::Click(d, IDOK);
    });
    dv::test::Click(editor, E::IDC_USER_MODULATOR);
    EXPECT_EQ(editor.GetFunci()->m_Mn[0], 2.5);
    // m_X3 tells that the user's gain is in force; accepting the ramp modulator below clears it.
    EXPECT_TRUE(editor.GetFunci()->m_X3);
    scripts.Expect(CPWMModulatorDlg::IDD, [&](CDialog& d) { dv::test::Click(d, IDOK); });
    dv::test::Click(editor, E::IDC_PWM_MODULATOR);
    EXPECT_FALSE(editor.GetFunci()->m_X3) << "the ramp modulator replaces the user's gain";
    // A cancelled modulator dialog changes nothing.
    const double vp = editor.GetFunci()->m_K1;
    scripts.Expect(CPWMModulatorDlg::IDD, [&](CDialog& d) { dv::test::Click(d, IDCANCEL); });
    dv::test::Click(editor, E::IDC_PWM_MODULATOR);
    EXPECT_EQ(editor.GetFunci()->m_K1, vp);

    // The "return 1" handed to OpenElement is dropped because m_newElement is set, so the box is
    // filled by hand before the code editor opens.
    EXPECT_EQ(S(editor.GetCode()), "") << "a new element starts without a text";
    dv::test::SetText(editor, E::IDC_CODE, "return 1");
    scripts.Expect(CEditor_Rich::IDD, [&](CDialog& d) {
        EXPECT_EQ(S(dv::test::Text(d, CEditor_Rich::IDC_EDITOR)), "return 1");
        dv::test::SetText(d, CEditor_Rich::IDC_EDITOR, "return 3");
        dv::test::Click(d, IDOK);
    });
    dv::test::Click(editor, E::IDC_CODE_EDITOR);
    EXPECT_EQ(S(editor.GetCode()), "return 3");
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_CODE)), "return 3");
    // Turns whatever the scripts recorded as a problem into test failures.
    for (const std::string& p : scripts.Problems()) ADD_FAILURE() << p;
}

// The digital compensator's "ADC and DPWM": the digital settings dialog opens on the element's
// own sampling period; OK writes its thirteen settings into the element (the user's modulator
// gain gives way), Cancel changes nothing, and the next opening starts from what was written.
TEST_F(EditorFiles, AdcAndDpwmWriteTheDigitalSettings)
{
    // The editor gets only a bare pointer to this plant. The test owns it and must keep it alive
    // while the dialog can read it.
    const std::unique_ptr<CPlant> buck = dv::testing::DefaultPlant(3);
    editor.m_loopPlant = buck.get(); // the loop's plant gives the dialog its defaults
    editor.m_newElement = 1;
    OpenElement(87, "return 1", true, true);
    CMetaFunci& element = *editor.GetFunci();
    // Set beforehand so that both results can be told apart: Cancel has to leave it true, OK has
    // to clear it.
    element.m_X3 = true;
    double before[CDigitalCompCalc::kRecordSize];
    std::copy_n(element.m_digitalParams, CDigitalCompCalc::kRecordSize, before);
    dv::ModalScripts scripts;
    scripts.Expect(CDigitalCompData::IDD, [&](CDialog& d) {
        // The handler is registered for this dialog's id, which is what makes the downcast valid.
        auto& data = static_cast<CDigitalCompData&>(d);
        EXPECT_EQ(S(data.m_caption), "Equation digital");
        EXPECT_EQ(data.m_samplingFixed, 1);
        EXPECT_DOUBLE_EQ(data.m_fixedTs, 1e-5);
        EXPECT_EQ(data.m_fsw, 100000);
        // A value is typed before cancelling, so the comparison below shows that an edit is
        // dropped and not merely that nothing was edited.
        dv::test::SetText(d, CDigitalCompData::IDC_NBITS, "10");
        dv::test::Click(d, IDCANCEL);
    });
    dv::test::Click(editor, E::IDC_ADC_DPWM);
    EXPECT_TRUE(std::equal(before, before + CDigitalCompCalc::kRecordSize, element.m_digitalParams));
    EXPECT_TRUE(element.m_X3);

    scripts.Expect(CDigitalCompData::IDD, [&](CDialog& d) {
        dv::test::SetText(d, CDigitalCompData::IDC_NBITS, "10");
        dv::test::Click(d, IDOK);
    });
    dv::test::Click(editor, E::IDC_ADC_DPWM);
    EXPECT_EQ(element.m_digitalParams[6], 10); // Nbits
    // The dialog turns the period into a frequency: 1 / 1e-5 s = 1e5 Hz.
    EXPECT_NEAR(element.m_digitalParams[7], 1e5, 1e-6); // Fsamp from the element's Ts
    EXPECT_FALSE(element.m_X3);

    // Without this the dialog would be opened as for a new element, and the 10 bits just written
    // couldn't be seen coming back.
    editor.m_newElement = 0; // an element with settings of its own
    scripts.Expect(CDigitalCompData::IDD, [&](CDialog& d) {
        // Position 0 means the text begins with 10, whatever may follow it.
        EXPECT_EQ(S(dv::test::Text(d, CDigitalCompData::IDC_NBITS)).find("10"), 0u);
        dv::test::Click(d, IDCANCEL);
    });
    dv::test::Click(editor, E::IDC_ADC_DPWM);
    for (const std::string& p : scripts.Problems()) ADD_FAILURE() << p;
    // No message box is expected in this test, so a logged one is a failure and shows its text.
    for (const auto& b : boxes.log) ADD_FAILURE() << S(b.text);
}

// An equation compensator that was never given digital settings (its thirteen values all 0)
// opens the digital settings on the defaults and takes them with a plain OK: 12 bits, a
// 4096-step counter, 0 .. 5 V, and the sampling frequency of the element's 10 us period.
TEST_F(EditorFiles, AdcAndDpwmOfAnElementWithoutSettingsStartFromTheDefaults)
{
    const std::unique_ptr<CPlant> buck = dv::testing::DefaultPlant(3);
    editor.m_loopPlant = buck.get();
    editor.m_newElement = 0; // an element of the design, not a new one
    OpenElement(87, "return 1", true, true);
    CMetaFunci& element = *editor.GetFunci();
    // The element must count as filled, so that it is only the digital record which lacks values.
    ASSERT_FALSE(element.IsEmpty());
    std::fill_n(element.m_digitalParams, CDigitalCompCalc::kRecordSize, 0.0);
    dv::ModalScripts scripts;
    std::string bits, vmax, steps;
    // The texts are copied out while the dialog is open, since its controls are gone when the
    // click below returns.
    scripts.Expect(CDigitalCompData::IDD, [&](CDialog& d) {
        bits = S(dv::test::Text(d, CDigitalCompData::IDC_NBITS));
        vmax = S(dv::test::Text(d, CDigitalCompData::IDC_VMAX));
        steps = S(dv::test::Text(d, CDigitalCompData::IDC_NSTEPS));
        dv::test::Click(d, IDOK);
        // If OK was refused, the dialog is still open and its modal loop would hang the test;
        // Cancel ends it and lets the checks below report the cause.
        if (d.GetSafeHwnd() && d.IsWindowVisible()) dv::test::Click(d, IDCANCEL);
    });
    dv::test::Click(editor, E::IDC_ADC_DPWM);
    EXPECT_EQ(bits, "12");
    EXPECT_EQ(vmax, "5");
    // The box shows 4096 with an engineering prefix, while the element below receives the plain
    // number.
    EXPECT_EQ(steps, "4.096 k");
    for (const auto& b : boxes.log) ADD_FAILURE() << "refused: " << S(b.text);
    EXPECT_EQ(element.m_digitalParams[6], 12);        // Nbits
    EXPECT_EQ(element.m_digitalParams[0], 4096);      // Nsteps
    EXPECT_NEAR(element.m_digitalParams[7], 1e5, 1e-6); // Fsamp = 1 / 10 us
    EXPECT_EQ(element.m_digitalParams[5], 5);         // Vmax
    for (const std::string& p : scripts.Problems()) ADD_FAILURE() << p;
}

// Each pair is an editor kind and the index of its page in HelpTopicMap. Both compensator kinds
// lead to the same page.
TEST_F(EditorFiles, HelpTopicByKind)
{
    dv::RecordingHelpViewer help;
    dv::HelpScope scope(&help);
    const std::pair<int, int> cases[] = {{26, 21}, {85, 26}, {86, 27}, {87, 27}, {E::kStandalone, 4}};
    for (const auto& [kind, topic] : cases) {
        SCOPED_TRACE(kind);
        if (editor.GetSafeHwnd()) editor.DestroyWindow();
        if (kind == E::kStandalone) Open(kind, "return 1");
        else OpenElement(kind, "return 1");
        // Drops the request of the previous kind, so that entry 0 belongs to this one.
        help.requests.clear();
        dv::test::Click(editor, E::IDC_HELP);
        ASSERT_EQ(help.requests.size(), 1u);
        EXPECT_EQ(S(help.requests[0].page), S(HelpTopicMap()[topic]));
    }
}

TEST_F(EditorFiles, GraphMenuOffersQuickHelp)
{
    Open(E::kStandalone, "return 1");
    dv::test::Click(editor, E::IDC_COMPILE);
    // Gives the graphs a known size and lays them out again before the area is read, since the
    // click point is worked out from it.
    editor.MoveWindow(0, 0, 1000, 800);
    editor.RefreshGraphs();
    RECT area;
    editor.GetAreaRect(&area);
    dv::MenuScripts menus;
    // Queued ahead of the right click, because a popup menu holds the message until it is closed.
    menus.Dismiss();
    // The point is in client coordinates: the middle of the area across, and 100 pixels below its
    // top.
    editor.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM((area.left + area.right) / 2, area.top + 100));
    ASSERT_EQ(menus.ShownMenus().size(), 1u);
    ASSERT_EQ(menus.ShownMenus()[0].items.size(), 1u);
    EXPECT_EQ(S(menus.ShownMenus()[0].items[0].text), "&Quick help...");
    EXPECT_EQ(menus.ShownMenus()[0].items[0].id, UINT(E::ID_QUICK_HELP));
}

// One long sequence in which the steps build on each other: the path set by a save decides what
// the next Save does, and the loaded curve is still there when the version-1 file is opened.
TEST_F(EditorFiles, ModelFileSaveOpenAndRefusals)
{
    Open(E::kStandalone, "");
    // An empty text is refused before a file dialog opens, which is why the first entry in the
    // file log further down is the later save.
    dv::test::Click(editor, E::IDC_SAVE);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "Nothing to save");

    dv::test::SetText(editor, E::IDC_CODE, "return 1/s");
    const std::string plain = Path("plain.tromod");
    files.Choose(plain.c_str());
    dv::test::Click(editor, E::IDC_SAVE); // no path yet: saves as
    EXPECT_EQ(S(files.log.at(0).title), "Saving module...");
    const std::string bytes = ReadAll(plain);
    EXPECT_EQ(bytes.size(), 39u);
    EXPECT_EQ(S(editor.GetFilePath()), plain);
    EXPECT_EQ(S(dv::test::Text(editor, E::IDC_FILE)), plain);
    // No file name is queued here: with a path already set, Save writes to it without asking.
    dv::test::Click(editor, E::IDC_SAVE);
    EXPECT_EQ(S(boxes.log.back().text), "Functions were successfully saved");

    // A three-row table as an external curve: the file then holds its two series.
    const std::string table = Path("meas.txt");
    WriteAll(table, "10 20 -10\r\n100 0 -45\r\n1000 -20 -80\r\n");
    // The columns are frequency, decibels and degrees; the third one is checked on graph 1 after
    // reopening.
    ASSERT_TRUE(editor.AddExternalFile(table.c_str(), 0x4CB122));
    const std::string withCurve = Path("meas.tromod");
    files.Choose(withCurve.c_str());
    // Save As is needed because the editor already has a path, and plain Save would overwrite the
    // file without the curve.
    dv::test::Click(editor, E::IDC_SAVE_AS);
    const std::string curveBytes = ReadAll(withCurve);
    // 442 bytes more than the same text saved without a curve.
    EXPECT_EQ(curveBytes.size(), 481u);

    // Reopened in a fresh editor: the text, the curve, and Save writes the same bytes.
    editor.DestroyWindow();
    // Starts from a different text, so that the one read from the file can be recognised.
    Open(E::kStandalone, "return 5");
    ASSERT_TRUE(editor.OpenModelFile(withCurve.c_str()));
    EXPECT_EQ(S(editor.GetCode()), "return 1/s");
    EXPECT_EQ(editor.GetExternalCount(), 1);
    CGraphicsSetData& set = editor.GetGraphSet();
    ASSERT_EQ(set.getNumFunctions(0), 2);
    // The name is the table's file name without folder and extension, and it survives in the model
    // file.
    EXPECT_EQ(S(set.getName(0, 1)), "meas");
    EXPECT_EQ(*set.getYptr(1, 1), (std::vector<double>{-10, -45, -80}));
    EXPECT_EQ(set.getXptr(0, 0)->size(), 200u) << "compiled again in front of the curve";
    const std::string again = Path("again.tromod");
    files.Choose(again.c_str());
    dv::test::Click(editor, E::IDC_SAVE_AS);
    // Equal bytes under another file name show that nothing of the model file's own path is stored
    // in it.
    EXPECT_EQ(ReadAll(again), curveBytes);

    // A version-1 file brings its text and leaves the external curves as they are.
    std::string v1 = std::string(1, char(19)) + "TromodFile_QVL_V001" + std::string(1, char(8)) + "return 2";
    // The contents are a length byte of 19, the 19 characters of the tag, a length byte of 8 and
    // the 8 characters of text, with nothing after them.
    WriteAll(Path("v1.tromod"), v1);
    ASSERT_TRUE(editor.OpenModelFile(Path("v1.tromod").c_str()));
    EXPECT_EQ(S(editor.GetCode()), "return 2");
    EXPECT_EQ(editor.GetFileVersion(), 1);
    // This is still the curve from the file opened before.
    EXPECT_EQ(editor.GetExternalCount(), 1);

    // The tag alone is refused and nothing changes.
    WriteAll(Path("tag.tromod"), bytes.substr(0, 20));
    boxes.log.clear();
    // A refused file must leave both the text and the path alone, or the next Save would go to the
    // wrong file.
    EXPECT_FALSE(editor.OpenModelFile(Path("tag.tromod").c_str()));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "File \n" + Path("tag.tromod") + " \n format isn't correct");
    EXPECT_EQ(S(editor.GetCode()), "return 2");
    EXPECT_EQ(S(editor.GetFilePath()), Path("v1.tromod"));
}

TEST_F(EditorFiles, ExternalCurvesColoursAndRefusals)
{
    Open(E::kStandalone, "return 1");
    const std::string table = Path("t.txt");
    WriteAll(table, "10 1 2\r\n100 3 4\r\n");
    // The colours go by the number of times the button was used, modulo 7, and not by the number
    // of curves present.
    const COLORREF cycle[7] = {0x4CB122, 0xFF0080, 0x277FFF, 0x577AB9, 0x408000, 0xC80008, 0x400080};
    // Eight additions, the third one cancelled: it still uses up a colour.
    std::vector<COLORREF> got;
    for (int k = 0; k < 8; ++k) {
        if (k == 2) files.Cancel();
        else files.Choose(table.c_str());
        dv::test::Click(editor, E::IDC_ADD_EXTERNAL);
    }
    CGraphicsSetData& set = editor.GetGraphSet();
    // Eight clicks less the cancelled one; the set holds one curve more, the compiled one at index
    // 0.
    ASSERT_EQ(editor.GetExternalCount(), 7);
    ASSERT_EQ(set.getNumFunctions(0), 8);
    for (int i = 0; i < 7; ++i) {
        // From the third curve on the colour is one step ahead: i = 2 takes entry 3, and i = 6
        // takes entry 7 % 7 = 0, the first colour again.
        const COLORREF expected = cycle[(i < 2 ? i : i + 1) % 7];
        EXPECT_EQ(set.getColor(0, 1 + i), expected) << i;
        EXPECT_EQ(set.getTipoGraf(1, 1 + i), E::kExternalStyle);
    }
    EXPECT_EQ(S(set.getName(0, 1)), "t");

    boxes.log.clear();
    files.Choose(Path("missing.txt").c_str());
    dv::test::Click(editor, E::IDC_ADD_EXTERNAL);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "It wasn't possible to open file.");
    // The phase column is absent, so the table is refused and the count stays at 7.
    WriteAll(Path("two.txt"), "10 1\r\n100 3\r\n");
    files.Choose(Path("two.txt").c_str());
    dv::test::Click(editor, E::IDC_ADD_EXTERNAL);
    EXPECT_EQ(editor.GetExternalCount(), 7);

    // A compile error removes the compiled curve only.
    boxes.log.clear();
    dv::test::SetText(editor, E::IDC_CODE, "return 1 +* s");
    dv::test::Click(editor, E::IDC_COMPILE);
    EXPECT_EQ(boxes.log.size(), 1u);
    // With the compiled curve gone the external ones move down by one, so index 0 is now a table,
    // as the frequencies below confirm.
    EXPECT_EQ(set.getNumFunctions(0), 7);
    EXPECT_EQ(set.getNumFunctions(1), 7);
    EXPECT_EQ(*set.getXptr(0, 0), (std::vector<double>{10, 100}));
}

TEST_F(EditorFiles, ZoomRebuildsCompiledCurvesOverTheZoom)
{
    Open(E::kStandalone, "return 1/s");
    const std::string table = Path("t.txt");
    WriteAll(table, "10 1 2\r\n1e6 3 4\r\n");
    ASSERT_TRUE(editor.AddExternalFile(table.c_str(), 0x4CB122));
    editor.MoveWindow(0, 0, 1000, 800);
    editor.RefreshGraphs();
    const CGrafi& g = editor.GetGraphs().at(0).m_grafi;
    double xMin, xMax, xMajor, xMinor, yMin, yMax, yMajor, yMinor;
    // The getter isn't a const method, hence the cast. Only the vertical limits are used
    // afterwards.
    const_cast<CGrafi&>(g).getMinMaxDivmayDivmen(&xMin, &xMax, &xMajor, &xMinor, &yMin, &yMax, &yMajor, &yMinor);
    RECT area;
    editor.GetAreaRect(&area);
    // Drag with Alt from 1 kHz to 100 kHz across the magnitude graph's middle.
    const int y = area.top + g.getYLunits((yMin + yMax) / 2);
    // Horizontal positions are given as the logarithm of the frequency: 3 is 1 kHz and 5 is 100
    // kHz. The 30 pixels up and down give the dragged rectangle some height.
    const CPoint a(area.left + g.getXLunits(3), y - 30), b(area.left + g.getXLunits(5), y + 30);
    // Alt is held through press, move and release, and let go afterwards so that later input isn't
    // taken with it down.
    dv::SetKeyDown(VK_MENU, true);
    editor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    editor.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    editor.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    dv::SetKeyDown(VK_MENU, false);
    ASSERT_TRUE(editor.IsZoomed());
    double z0 = 0, z1 = 0;
    editor.GetZoomX(&z0, &z1);
    CGraphicsSetData& set = editor.GetGraphSet();
    const std::vector<double>& f = *set.getXptr(0, 0);
    ASSERT_EQ(f.size(), 200u);
    // The equation is evaluated anew with all 200 points between the zoom limits, so the curve's
    // ends match them closely.
    EXPECT_NEAR(f.front(), z0, 1e-9 * z0);
    EXPECT_NEAR(f.back(), z1, 1e-9 * z1);
    // Pixels are whole numbers, so the limits only come near the intended decades; 0.05 allows
    // about 12 % in frequency.
    EXPECT_NEAR(std::log10(z0), 3, 0.05);
    EXPECT_NEAR(std::log10(z1), 5, 0.05);
    // A measured table has no equation to evaluate again, so its points stay the same under the
    // zoom.
    EXPECT_EQ(*set.getXptr(0, 1), (std::vector<double>{10, 1e6}));
    // Compile spans the typed range again.
    dv::test::Click(editor, E::IDC_COMPILE);
    EXPECT_FALSE(editor.IsZoomed());
    EXPECT_NEAR(set.getXptr(0, 0)->front(), 10, 1e-9);
}

TEST_F(EditorFiles, ExportMessagesAndAllCurves)
{
    Open(E::kStandalone, "return 1");
    // Nothing has been compiled yet, so the export stops at the message.
    dv::test::Click(editor, E::IDC_EXPORT);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(S(boxes.log[0].text), "No graphs are found.\nCompile your code and try again");

    editor.DestroyWindow();
    boxes.log.clear();
    // An element editor words the same refusal differently from the standalone one, so both are
    // checked.
    OpenElement(86, "");
    dv::test::Click(editor, E::IDC_EXPORT);
    dv::test::Click(editor, E::IDC_EDIT_EXTERNAL);
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(S(boxes.log[0].text), "Nothing to export.\nCompile (generate transference function (Bode plot)) and try again.");
    EXPECT_EQ(S(boxes.log[1].text), "No external functions are found.");

    editor.DestroyWindow();
    boxes.log.clear();
    Open(E::kStandalone, "Gd = 2\r\nreturn Gd\r\nK = 3\r\nreturn K\r\nT = Gd*K/s\r\nreturn T");
    dv::test::Click(editor, E::IDC_COMPILE);
    ASSERT_EQ(editor.GetFunctionCount(), 3);
    // The first answer chooses to export all curves together; the second closes the message that
    // reports success.
    boxes.Answer(IDYES);
    boxes.Answer(IDOK);
    files.Choose(Path("all.txt").c_str());
    dv::test::Click(editor, E::IDC_EXPORT);
    EXPECT_EQ(S(boxes.log.back().text), "Transfer functions were successfully exported!");
    EXPECT_EQ(boxes.log.back().type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    const std::vector<std::string> lines = Lines(ReadAll(Path("all.txt")));
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[0], "Freq(Hz)\tGdAbs(dB)\tGdPh(\xBA)\tKAbs(dB)\tKPh(\xBA)\tTAbs(dB)\tTPh(\xBA)");
    // One frequency and a magnitude and phase pair for each of the three curves make 7 columns.
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(Numbers(lines[i]).size(), 7u) << i;
    const std::vector<double> first = Numbers(lines[1]);
    // 10 Hz; |2| = 6.0206 dB, |3| = 9.54243 dB, |6/(j 2π 10)| in dB at -90°.
    EXPECT_NEAR(first[1], 6.0206, 1e-4);
    EXPECT_NEAR(first[3], 9.54243, 1e-5);
    // 6 / 62.83 is 0.0955, or about -20.4 dB.
    EXPECT_NEAR(first[5], 20 * std::log10(6 / (2 * M_PI * 10)), 1e-4);
    EXPECT_NEAR(first[6], -90, 1e-4);

    // No: pick one. Cancel of the pick exports nothing.
    boxes.log.clear();
    // No leads to the dialog where a single curve is picked.
    boxes.Answer(IDNO);
    dv::ModalScripts scripts;
    CString caption, okText;
    scripts.Expect(CFormatOfGraphs::IDD, [&](CDialog& dlg) {
        dlg.GetWindowText(caption);
        okText = dv::test::Text(dlg, IDOK);
        // The curve format dialog serves as the picker here, with its thickness box hidden and its
        // caption and OK text changed.
        EXPECT_FALSE(dv::test::IsVisible(dlg, CFormatOfGraphs::IDC_THICKNESS));
        dv::test::Click(dlg, IDCANCEL);
    });
    dv::test::Click(editor, E::IDC_EXPORT);
    EXPECT_EQ(S(caption), "Select graph to be exported");
    EXPECT_EQ(S(okText), "Export...");
    // The yes or no question comes first, then the notice that nothing was exported.
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(S(boxes.log[1].text), "Graph selected cannot be exported");

    // No, then the second curve picked: its own table.
    boxes.Answer(IDNO);
    boxes.Answer(IDOK);
    scripts.Expect(CFormatOfGraphs::IDD, [&](CDialog& dlg) {
        // Index 1 is the second return, K.
        dv::test::Choose(dlg, CFormatOfGraphs::IDC_FUNCTION, 1);
        dv::test::Click(dlg, IDOK);
    });
    files.Choose(Path("k.txt").c_str());
    dv::test::Click(editor, E::IDC_EXPORT);
    const std::vector<std::string> k = Lines(ReadAll(Path("k.txt")));
    ASSERT_EQ(k.size(), 201u);
    // Column 1 is the magnitude in dB: 20·log10(3) = 9.54243.
    EXPECT_NEAR(Numbers(k[1])[1], 9.54243, 1e-5);
}

TEST_F(EditorFiles, CompiledFormatsGoToTheStyleFile)
{
    Open(E::kStandalone, "return 1\r\nreturn 2\r\nreturn 3");
    dv::test::Click(editor, E::IDC_COMPILE);
    dv::ModalScripts scripts;
    // Thickness and style apply to the function chosen just before, so the order of the choices
    // matters. Moving on to function 2 must not lose what was set for function 1.
    scripts.Expect(CFormatOfGraphs::IDD, [&](CDialog& dlg) {
        dv::test::Choose(dlg, CFormatOfGraphs::IDC_FUNCTION, 1);
        dv::test::Choose(dlg, CFormatOfGraphs::IDC_THICKNESS, 4); // 5 pixels
        dv::test::Choose(dlg, CFormatOfGraphs::IDC_FUNCTION, 2);
        dv::test::Choose(dlg, CFormatOfGraphs::IDC_STYLE, 2);     // DASH
        dv::test::Click(dlg, IDOK);
    });
    dv::test::Click(editor, E::IDC_EDIT_COMPILED);
    CGraphicsSetData& set = editor.GetGraphSet();
    // Thickness entry 4 is expected to turn the default 52 into 55, and the dash style gives 61.
    // One is read on graph 0 and the other on graph 1, as a format applies to both.
    EXPECT_EQ(set.getTipoGraf(0, 1), 55);
    EXPECT_EQ(set.getTipoGraf(1, 2), 61);
    const std::string bytes = ReadAll(Path("funcol.trosty"));
    ASSERT_EQ(bytes.size(), 84u);
    // The offsets place curve k's entry at 4 + 8k, with the style 4 bytes into it: byte 16 for
    // curve 1 and byte 24 for curve 2. The 84 bytes have room for ten such entries.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 + 8 + 4]), 55);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 + 16 + 4]), 61);

    // A later model's compile takes them; a cut file counts as absent.
    editor.DestroyWindow();
    Open(E::kStandalone, "return 1\r\nreturn 2\r\nreturn 3");
    dv::test::Click(editor, E::IDC_COMPILE);
    EXPECT_EQ(editor.GetGraphSet().getTipoGraf(0, 1), 55);
    WriteAll(Path("funcol.trosty"), bytes.substr(0, 20));
    // A separate editor object, so that styles the fixture's editor has already taken can't hide
    // the effect of the cut file.
    E fresh;
    fresh.m_kind = E::kStandalone;
    // Set by hand, as Open isn't used here; the text has three returns.
    fresh.m_multipleReturns = 1;
    ASSERT_TRUE(fresh.Create(E::IDD, nullptr));
    fresh.ShowWindow(SW_SHOW);
    dv::test::SetText(fresh, E::IDC_CODE, "return 1\r\nreturn 2\r\nreturn 3");
    dv::test::Click(fresh, E::IDC_COMPILE);
    ASSERT_EQ(fresh.GetGraphSet().getNumFunctions(0), 3);
    // The default style and blue are back for the second curve, so nothing of the cut file is
    // used, not even its first bytes.
    EXPECT_EQ(fresh.GetGraphSet().getTipoGraf(0, 1), 52);
    EXPECT_EQ(fresh.GetGraphSet().getColor(0, 1), 0xFF0000u);
    // An unusable style file is passed over without a message.
    EXPECT_TRUE(boxes.log.empty());
    // TearDown closes only the fixture's own editor, so this window is closed here before its
    // object goes out of scope.
    fresh.DestroyWindow();
}

} // namespace
