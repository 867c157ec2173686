/*
 * Checks the dialog that loads a plant from a measured frequency response in a text file. The
 * tests write small tables, hand the dialog a fresh plant, then drive it through a script that
 * runs inside DoModal, and afterwards read the plant and the recorded message boxes. Tables arrive
 * by a direct LoadFile call, by a path typed into the file field, or by a simulator request held
 * in application state. That state outlives a dialog, so the fixture clears it around each test.
 * The last test opens the dialog from the data input and follows the table's frequency range into
 * it.
 */
#include "plants/ui/PlantTxtDlg.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "inputdlg/DataInpu.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using dv::test::Click;
using dv::test::SetText;
using dv::test::Text;

// A measured table: frequency (Hz), magnitude (dB), phase (degrees), one row per line.
std::string WriteTable(const std::string& name, int rows)
{
    // Row i holds 100 * 10^i Hz, -10 * i dB and -30 * i degrees. Four rows therefore run from 100
    // Hz to 100 kHz and end at -30 dB and -90 degrees. The stream closes as the function returns,
    // so the file is complete before a caller loads it.
    const std::string path = dv::testing::TestOutputFolder() + "/" + name;
    std::ofstream out(path);
    double f = 100;
    for (int i = 0; i < rows; ++i, f *= 10) out << f << " " << -10.0 * i << " " << -30.0 * i << "\n";
    return path;
}

// The scope points at the message boxes object, which is declared before it: members are destroyed
// in reverse order, so the scope ends while its target still exists.
class PlantTxtDlgTest : public ::testing::Test {
protected:
    // The request kind, data file, interactive flag and command line name are application state,
    // not members, so a value left by one test would reach the dialogs of the next.
    void SetUp() override
    {
        dv::inputdlgtest::EnsureGui();
        SetZeltTfKind(0);
        SetZeltDataFile("");
        SetInteractiveStart(0);
        SetCmdLineFileName("");
    }
    // The same reset runs afterwards, so tests outside this fixture do not inherit a pending
    // request either.
    void TearDown() override { SetUp(); }
    std::vector<std::string> Messages() const { return dv::inputdlgtest::MessageTexts(boxes); }
    // A dialog on an empty plant of the kind.
    void Prepare(CPlantTxtDlg& dlg, int kind)
    {
        // This plant is freed when Prepare returns, while the tests go on using dlg.Plant(); the
        // dialog must not depend on the object passed in.
        std::unique_ptr<CPlant> plant(CreatePlant(kind));
        dlg.SetPlant(*plant);
        dlg.m_plantKind = kind;
    }
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST_F(PlantTxtDlgTest, OpeningByKind)
{
    // The kind changes the label of the operating value only; both kinds open with the same
    // defaults, 10 and 100 K.
    const struct {
        int kind;
        const char* label;
    } cases[] = {{CPlantTxtDlg::kVoltageKind, "Vo(V)"}, {CPlantTxtDlg::kCurrentKind, "Ix(A)"}};
    for (const auto& c : cases) {
        CPlantTxtDlg dlg;
        Prepare(dlg, c.kind);
        scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& d) {
            CString caption, label;
            d.GetWindowText(caption);
            d.GetDlgItem(CPlantTxtDlg::IDC_VALUE_LABEL)->GetWindowText(label);
            EXPECT_EQ(caption, dlg.Plant().GetTypeName());
            EXPECT_EQ(label, c.label);
            EXPECT_EQ(Text(d, CPlantTxtDlg::IDC_VALUE), "10");
            EXPECT_EQ(Text(d, CPlantTxtDlg::IDC_FSW), "100 K");
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(PlantTxtDlgTest, ThreeSamplesArePlottedOnlyWhenLoaded)
{
    const std::string path = WriteTable("three.txt", 3);
    CPlantTxtDlg first;
    Prepare(first, 2);
    // The load happens before any window exists, so LoadFile must work on a dialog that has not
    // been opened.
    ASSERT_TRUE(first.LoadFile(path.c_str()));
    EXPECT_TRUE(first.MagnitudeGraph().IsPaintEnable());

    CPlantTxtDlg dlg;
    // The second dialog receives a plant that already carries the three samples and their path.
    // Opening it shows the path but leaves the graph unpainted, whereas loading the same table
    // painted it.
    dlg.SetPlant(first.Plant());
    dlg.m_plantKind = 2;
    scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CPlantTxtDlg::IDC_FILE), path.c_str());
        EXPECT_FALSE(dlg.MagnitudeGraph().IsPaintEnable());
        Click(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(PlantTxtDlgTest, OkRefusals)
{
    const std::string table = WriteTable("four.txt", 4);
    // Each row spoils one entry and keeps the others valid, so the message can only come from that
    // entry. "100 k" is accepted as a number with a multiplier, while "12 kHz" is refused for its
    // unit.
    const struct {
        int kind;
        bool load;
        const char* value;
        const char* fsw;
        const char* message; // null: refused silently
    } cases[] = {
        {2, false, "5", "100 k", "Please, load txt file."},
        {2, true, "5", "", "Please, enter a value for switching frequency."},
        {2, true, "5", "12 kHz", "Please, enter a correct value for switching frequency"},
        {2, true, "5", "-5", "Switching frequency should be greater than zero, please, introduce a correct value."},
        {2, true, "", "100 k", "Please, enter a value for output voltage."},
        {38, true, "", "100 k", "Please, enter a value for Ix(A)."},
        {2, true, "x", "100 k", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "operating value x");
        CPlantTxtDlg dlg;
        Prepare(dlg, c.kind);
        // The log belongs to the fixture and is shared by all cases, so it is emptied to keep an
        // earlier refusal out of this comparison.
        boxes.log.clear();
        scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& d) {
            if (c.load) dlg.LoadFile(table.c_str());
            SetText(d, CPlantTxtDlg::IDC_VALUE, c.value);
            SetText(d, CPlantTxtDlg::IDC_FSW, c.fsw);
            Click(d, IDOK);
            EXPECT_TRUE(d.m_hWnd && d.IsWindowVisible());
            // A refusal leaves the typed text as it was, so the user can correct it.
            EXPECT_EQ(Text(d, CPlantTxtDlg::IDC_FSW), c.fsw);
            // The refused OK leaves DoModal running; Cancel is what ends it and gives the answer
            // checked below.
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(PlantTxtDlgTest, AcceptedTableAndValues)
{
    const std::string table = WriteTable("accepted.txt", 4);
    CPlantTxtDlg dlg;
    Prepare(dlg, 2);
    scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& d) {
        ASSERT_TRUE(dlg.LoadFile(table.c_str()));
        SetText(d, CPlantTxtDlg::IDC_VALUE, "12");
        SetText(d, CPlantTxtDlg::IDC_FSW, "200 k");
        EXPECT_TRUE(dlg.MagnitudeGraph().IsPaintEnable());
        EXPECT_TRUE(dv::SavePng(&d, CString((dv::testing::TestOutputFolder("inputdlg") + "/measured-plant.png").c_str())));
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The texts reach the plant as plain numbers: "12" as 12 and "200 k" as 200000.
    EXPECT_EQ(dlg.Plant().GetUserValue(), 12);
    EXPECT_EQ(dlg.Plant().m_Fsw, 200e3);
    EXPECT_EQ(dlg.Plant().SampleCount(), 4);
    EXPECT_EQ(dlg.Plant().m_additionalText, table.c_str());
}

// A path typed into the File field, not chosen with "...": OK loads it as the button would, and a
// path that names no file keeps the dialog open with the load's own message.
TEST_F(PlantTxtDlgTest, ATypedPathIsTakenAsTheButtonsChoice)
{
    const std::string table = WriteTable("typed.txt", 5);
    const std::string missing = dv::testing::TestOutputFolder() + "/no-such-table.txt";
    CPlantTxtDlg dlg;
    Prepare(dlg, CPlantTxtDlg::kVoltageKind);
    scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& d) {
        SetText(d, CPlantTxtDlg::IDC_FILE, missing.c_str());
        Click(d, IDOK);
        EXPECT_TRUE(d.m_hWnd && d.IsWindowVisible());
        EXPECT_EQ(Messages(), std::vector<std::string>{"It wasn't possible to open plant file."});
        EXPECT_EQ(Text(d, CPlantTxtDlg::IDC_FILE), missing.c_str());
        // The first refusal has been checked, so the log is emptied and the check after DoModal
        // covers only the second OK.
        boxes.log.clear();
        // The path is typed with a space at each end, and the plant must end up with the bare
        // path, so the blanks are trimmed before loading.
        SetText(d, CPlantTxtDlg::IDC_FILE, (" " + table + " ").c_str());
        SetText(d, CPlantTxtDlg::IDC_VALUE, "5");
        SetText(d, CPlantTxtDlg::IDC_FSW, "100 k");
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The streamed text is evaluated only when the check fails, and the log then has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(boxes.log.empty()) << Messages().front();
    EXPECT_EQ(dlg.Plant().SampleCount(), 5);
    EXPECT_EQ(dlg.Plant().m_additionalText, table.c_str());
    EXPECT_TRUE(dlg.MagnitudeGraph().IsPaintEnable());
}

// The typed path is loaded and plotted as soon as the field is left, while the dialog is open; a
// path that names no file waits for OK to be refused.
TEST_F(PlantTxtDlgTest, ATypedPathIsPlottedWhenTheFieldIsLeft)
{
    const std::string table = WriteTable("typed-shown.txt", 4);
    const std::string missing = dv::testing::TestOutputFolder() + "/no-such-table.txt";
    CPlantTxtDlg dlg;
    Prepare(dlg, CPlantTxtDlg::kVoltageKind);
    scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& d) {
        // Gives the file field the focus before typing, since it cannot be left without having had
        // it, then moves the focus to the frequency field. Events are processed after each move so
        // that the focus change is handled before the checks run.
        const auto typeAndLeave = [&](const std::string& path) {
            d.GetDlgItem(CPlantTxtDlg::IDC_FILE)->SetFocus();
            dv::test::ProcessEvents();
            SetText(d, CPlantTxtDlg::IDC_FILE, path.c_str());
            d.GetDlgItem(CPlantTxtDlg::IDC_FSW)->SetFocus();
            dv::test::ProcessEvents();
        };
        // A missing file leaves no trace here: no message, no samples and no plot. The same path
        // is refused with a message only on OK.
        typeAndLeave(missing);
        EXPECT_TRUE(boxes.log.empty());
        EXPECT_EQ(dlg.Plant().SampleCount(), 0);
        EXPECT_FALSE(dlg.MagnitudeGraph().IsPaintEnable());

        typeAndLeave(table);
        EXPECT_TRUE(boxes.log.empty()) << Messages().front();
        EXPECT_EQ(dlg.Plant().SampleCount(), 4);
        EXPECT_EQ(dlg.Plant().m_additionalText, table.c_str());
        EXPECT_TRUE(dlg.MagnitudeGraph().IsPaintEnable());
        EXPECT_TRUE(dlg.PhaseGraph().IsPaintEnable());
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(PlantTxtDlgTest, UnopenableFile)
{
    CPlantTxtDlg dlg;
    Prepare(dlg, 2);
    EXPECT_FALSE(dlg.LoadFile((dv::testing::TestOutputFolder() + "/missing.txt").c_str()));
    ASSERT_EQ(Messages(), std::vector<std::string>{"It wasn't possible to open plant file."});
    // The type also carries the button set, so the mask keeps just the icon bits for the
    // comparison.
    EXPECT_EQ(boxes.log.front().type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

TEST_F(PlantTxtDlgTest, SimulatorRequestIsTakenOnceByItsKind)
{
    const std::string table = WriteTable("simulator.txt", 4);
    // Request kind 1 fits plant kind 2 and request kind 2 fits plant kind 38. The crossed pairs
    // are left alone, and so is a matching pair when the start is interactive or a command line
    // file is named, as the last two rows show.
    const struct {
        int requestKind, plantKind, interactive;
        const char* commandLine;
        bool taken;
    } cases[] = {
        {1, 2, 0, "", true}, {2, 38, 0, "", true}, {1, 38, 0, "", false},
        {2, 2, 0, "", false}, {1, 2, 1, "", false}, {1, 2, 0, "design.tro", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requestKind << " " << c.plantKind << " " << c.interactive);
        // The whole request is set again for each case, because a dialog that takes it resets the
        // kind to 0.
        SetZeltTfKind(c.requestKind);
        SetZeltDataFile(table.c_str());
        SetZeltOutputValue(12);
        SetZeltFsw(100000);
        SetInteractiveStart(c.interactive);
        SetCmdLineFileName(c.commandLine);
        CPlantTxtDlg dlg;
        Prepare(dlg, c.plantKind);
        scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& d) {
            EXPECT_EQ(Text(d, CPlantTxtDlg::IDC_VALUE), c.taken ? "12" : "10");
            // Both texts mean 100000 Hz, but the spelling tells them apart: "100k" was written
            // from the request, "100 K" is the default.
            EXPECT_EQ(Text(d, CPlantTxtDlg::IDC_FSW), c.taken ? "100k" : "100 K");
            Click(d, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(dlg.Plant().SampleCount(), c.taken ? 4 : 0);
        // Taking the request clears its kind, so a later dialog cannot take it again; a request
        // that does not apply stays pending.
        EXPECT_EQ(GetZeltTfKind(), c.taken ? 0 : c.requestKind);
    }
}

TEST_F(PlantTxtDlgTest, DataInputTakesTheRangeOfALongTable)
{
    // Four rows replace the range by the table's own ends, 100 Hz and 100 * 10^3 = 100 kHz. Three
    // rows are too few for that, so the 1 Hz and 999 kHz set beforehand must remain.
    const struct {
        int rows;
        double fmin, fmax;
    } cases[] = {{4, 100, 100e3}, {3, 1, 999e3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string table = WriteTable("range" + std::to_string(c.rows) + ".txt", c.rows);
        CCtrolDoc doc;
        CDataInpu d;
        d.m_pDoc = &doc;
        d.m_presetKind = 2;
        d.m_fmin = 1;
        d.m_fmax = 999e3;
        // This script is registered first but runs second, so scripts are matched to dialogs by
        // template id and not by order.
        scripts.Expect(CDataInpu::IDD, [&](CDialog& dlg) { Click(dlg, IDCANCEL); });
        // The text-file dialog opens before the data input shows.
        scripts.Expect(CPlantTxtDlg::IDD, [&](CDialog& txt) {
            static_cast<CPlantTxtDlg&>(txt).LoadFile(table.c_str());
            Click(txt, IDOK);
        });
        d.DoModal();
        // The data input was closed with Cancel, yet the samples and the range are still expected
        // in it: they are taken when the text-file dialog is accepted, not on the data input's own
        // OK.
        EXPECT_EQ(d.Plant().SampleCount(), c.rows);
        EXPECT_DOUBLE_EQ(d.m_fmin, c.fmin);
        EXPECT_DOUBLE_EQ(d.m_fmax, c.fmax);
    }
}

} // namespace
