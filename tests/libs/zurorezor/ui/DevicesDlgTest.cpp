// The devices dialog: what each kind shows, adding, modifying, deleting, sorting, choosing, and
// the text import and export, with every message as it reads.
#include "libs/zurorezor/ui/DeviceDlg.h"
#include "libs/zurorezor/ui/DevicesDlg.h"
#include "tests/libs/zurorezor/ui/ZuroUiTest.h"

namespace {

using Ids = CDevicesDlg;
using zurotest::UiScene;

// Reads one column as the list displays it, top row first, so the result shows the current row
// order as well as the cell texts. An empty list gives an empty vector. Column 0 holds the name.
std::vector<std::string> column(CDevicesDlg& dlg, int c)
{
    std::vector<std::string> out;
    for (int i = 0; i < dlg.m_ListCtrl.GetItemCount(); ++i) out.push_back(dlg.m_ListCtrl.GetItemText(i, c).str());
    return out;
}

// Fills the device form: the name, then the values in the rows' order.
dv::ModalScripts::Script typeDevice(const char* name, std::vector<const char*> values)
{
    // The script runs later, inside DoModal, when typeDevice has already returned, so the values
    // are captured by copy. The name is captured as a bare pointer and must outlive the script;
    // the callers pass string literals.
    return [name, values](CDialog& d) {
        dv::test::SetText(d, CDeviceDlg::IDC_NAME, name);
        // Only as many rows as there are values are written. Rows past the end keep what the form
        // put in them.
        for (size_t r = 0; r < values.size(); ++r) dv::test::SetText(d, CDeviceDlg::EditId(static_cast<int>(r)), values[r]);
        dv::test::Click(d, IDOK);
    };
}

// Puts records of the six kinds straight into the dialog's lists, without the form, so m_Changed
// stays 0. Values are in base units: a strand of 0.000511 m is the 0.511 mm of the form. Tests
// depend on the counts (two conductors, one capacitor, two diodes, two mosfets, one core, one
// material) and on the order within each list.
void fillSample(CDevicesDlg& dlg)
{
    dlg.m_ConductorLst.AddConductor("AWG24", 1, 0.000511, 0.00056);
    dlg.m_ConductorLst.AddConductor("Litz60x0.1", 60, 0.0001, 0.001);
    dlg.m_CapacitorLst.AddCapacitor("Al-el_470u_35V", 35, 0.00047, 1.37, 0.046);
    dlg.m_DiodeLst.AddDiode("Ultrafast_600V_8A_60ns", 0.95, 0.045, 3, 5e-08, 1.5e-07, 6e-08, 8, 600);
    // Here -1 means that the value is not given. The fifth number after the name position, column
    // 5, is one of these and is what the sorting test reads as a blank.
    dlg.m_DiodeLst.AddDiode("Schottky_100V_20A", 0.42, 0.03, -1, -1, -1, -1, 20, 100);
    // AddMosfet takes the two ratings last, 100 and 180 here, while the list and the form put them
    // first. Keep the two orders apart when adding a sample.
    dlg.m_MosfetLst.AddMosfet("NMOS_100V_180A_4.5mR", 0.0045, 2.1e-07, 4.8e-08, 6.4e-08, 5, 0, 1.3, 2.6, 10, 100, 180);
    dlg.m_MosfetLst.AddMosfet("NMOS_55V_110A_8mR", 0.008, 1.46e-07, 3.5e-08, 5.4e-08, 5, 0, -1, 4.5, 10, 55, 110);
    dlg.m_CoreLst.AddCore("ETD34", 9.71e-05, 0.000123, 0.0786, 810, 7.64e-06, 0.0607, 0.0209);
    dlg.m_FerromagLst.AddFerromag("Ferrite_200kHz_0.38T", 0.38, 2300, 80000, 1.375, 2.75);
}

// Opens the dialog once for each pair of kind and mode, twelve times in all, and checks the column
// count and which buttons show. Each run also saves a picture under a name of its own.
TEST(DevicesDlg, EveryKindInBothModes)
{
    // Both arrays are indexed by the kind's number, so their order must follow that of the kinds.
    // The names serve only the picture files.
    const char* names[] = {"conductors", "capacitors", "diodes", "mosfets", "cores", "materials"};
    // One column for the name and one for each value: a capacitor has Vr, Cr, Ir and ESR, which
    // makes 5.
    const int columns[] = {4, 5, 9, 12, 8, 6};
    for (int kind = 0; kind < 6; ++kind) {
        for (int mode = 0; mode < 2; ++mode) {
            // A fresh scene and dialog for each pair keep the scripts and list contents of one run
            // out of the next.
            UiScene scene("kinds");
            CDevicesDlg dlg;
            fillSample(dlg);
            dlg.m_Kind = kind;
            dlg.m_SelectMode = mode;
            // The script must be queued before DoModal, because DoModal does not return until
            // something closes the dialog, and here that is the script's own Cancel click.
            scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
                EXPECT_EQ(dlg.m_ListCtrl.GetColumnCount(), columns[kind]);
                // The two modes swap buttons: Select shows only in mode 1, Add and Export only in
                // mode 0.
                EXPECT_EQ(dv::test::IsVisible(d, Ids::IDC_SELECT), mode == 1);
                EXPECT_EQ(dv::test::IsVisible(d, Ids::IDC_ADD), mode == 0);
                EXPECT_EQ(dv::test::IsVisible(d, Ids::IDC_EXPORT), mode == 0);
                EXPECT_TRUE(dv::SavePng(&d, UiScene::picture(std::string("devices-") + names[kind] +
                                                             (mode ? "-select" : "-edit"))));
                dv::test::Click(d, IDCANCEL);
            });
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            EXPECT_TRUE(scene.scripts.Problems().empty());
        }
    }
}

// Checks the caption, the group title and the cells for diodes, then clicks four column headers in
// a row to follow the sort direction, which flips at each click whichever column is hit.
TEST(DevicesDlg, ShownTextsUnitsAndUnknownValues)
{
    UiScene scene("texts");
    CDevicesDlg dlg;
    fillSample(dlg);
    dlg.m_Kind = zuro::kDiodes;
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, "Diodes");
        // The spaces on both sides belong to the title, so the comparison needs them.
        EXPECT_EQ(dv::test::Text(d, Ids::IDC_DEVICE_GROUP), " Diode ");
        // Before the first header click the rows stand in the order in which they were added.
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"Ultrafast_600V_8A_60ns", "Schottky_100V_20A"}));
        EXPECT_EQ(column(dlg, 5), (std::vector<std::string>{"1.5e-07", " "})); // Qrr unknown: a blank
        EXPECT_EQ(column(dlg, 1), (std::vector<std::string>{"0.95", "0.42"}));
        // Sorting by Qrr: the blank counts as 0. The direction is shared by every column.
        dv::test::ClickColumn(d, Ids::IDC_LIST, 5);
        // First click, ascending: the blank taken as 0 comes before 1.5e-07, so the Schottky diode
        // moves to the top.
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"Schottky_100V_20A", "Ultrafast_600V_8A_60ns"}));
        // The second click on the same header turns the order to descending, and 1.5e-07 leads
        // again.
        dv::test::ClickColumn(d, Ids::IDC_LIST, 5);
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"Ultrafast_600V_8A_60ns", "Schottky_100V_20A"}));
        // The third click is on another column yet still takes the next direction, ascending, so
        // the name starting with S precedes the one starting with U.
        dv::test::ClickColumn(d, Ids::IDC_LIST, 0); // ascending again: "mbr" before "mur"
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"Schottky_100V_20A", "Ultrafast_600V_8A_60ns"}));
        // The fourth click is descending, which puts 600 above 100.
        dv::test::ClickColumn(d, Ids::IDC_LIST, 8); // descending by Vrrm
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"Ultrafast_600V_8A_60ns", "Schottky_100V_20A"}));
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
    // Sorting rearranges the rows without counting as an edit.
    EXPECT_EQ(dlg.m_Changed, 0);
}

// A refused OK keeps the form open with what was typed and the focus on the row to put right; the
// script then cancels (or corrects and confirms).
dv::ModalScripts::Script typeRefused(const char* name, std::vector<const char*> values, int focusRow,
                                     std::vector<const char*> correction = {})
{
    // Everything is captured by copy because the script outlives this call, but the strings
    // themselves are only pointed to, so callers must pass literals or other lasting text.
    return [=](CDialog& d) {
        dv::test::SetText(d, CDeviceDlg::IDC_NAME, name);
        for (size_t r = 0; r < values.size(); ++r) dv::test::SetText(d, CDeviceDlg::EditId(static_cast<int>(r)), values[r]);
        dv::test::Click(d, IDOK);
        // The form must still be open after OK. The checks that follow read its boxes and focus in
        // that state.
        EXPECT_FALSE(d.IsEnded()) << name;
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::IDC_NAME), name);
        // Only the rows that were typed are compared; the others are not looked at.
        for (size_t r = 0; r < values.size(); ++r)
            EXPECT_EQ(dv::test::Text(d, CDeviceDlg::EditId(static_cast<int>(r))), values[r]) << name << " row " << r;
        // A negative focusRow stands for the name box, which has no row number. Any other value is
        // the row whose box should hold the focus.
        const int focus = focusRow < 0 ? static_cast<int>(CDeviceDlg::IDC_NAME) : CDeviceDlg::EditId(focusRow);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(focus)) << name;
        // With no correction the form is cancelled, so nothing is added and control goes back to
        // the devices dialog that opened it.
        if (correction.empty()) {
            dv::test::Click(d, IDCANCEL);
            return;
        }
        // The correction is written from row 0 upwards and leaves the name alone, so it can mend
        // refused values but not a refused name.
        for (size_t r = 0; r < correction.size(); ++r)
            dv::test::SetText(d, CDeviceDlg::EditId(static_cast<int>(r)), correction[r]);
        dv::test::Click(d, IDOK);
    };
}

// Runs three additions in one session: one accepted, one with a name already in the list and one
// with no name. The refused forms are cancelled, so just one record is added.
TEST(DevicesDlg, AddConvertsTypedUnitsAndRefusesUsedOrEmptyNamesInTheOpenForm)
{
    UiScene scene("add");
    CDevicesDlg dlg;
    fillSample(dlg);
    dlg.m_Kind = zuro::kConductors;
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        // Each Add click opens the form and returns when it closes, so the three clicks use up the
        // three form scripts below in the order they were queued.
        dv::test::Click(d, Ids::IDC_ADD);
        dv::test::Click(d, Ids::IDC_ADD);
        dv::test::Click(d, Ids::IDC_ADD);
        // The last row is still the first addition, as the two refused forms left nothing behind.
        // The cells show millimetres, as typed.
        EXPECT_EQ(column(dlg, 2).back(), "0.5");
        EXPECT_EQ(column(dlg, 3).back(), "0.6");
        dv::test::Click(d, IDOK);
    });
    scene.scripts.Expect(CDeviceDlg::IDD, typeDevice("w05", {"1", "0.5", "0.6"}));
    // AWG24 is already in the sample, and -1 expects the focus on the name box.
    scene.scripts.Expect(CDeviceDlg::IDD, typeRefused("AWG24", {"1", "1", "1"}, -1));
    scene.scripts.Expect(CDeviceDlg::IDD, typeRefused("", {"1", "1", "1"}, -1));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scene.scripts.Problems().empty());
    // Two sample conductors plus the accepted one. The count is asserted first because index 2 is
    // read next.
    ASSERT_EQ(dlg.m_ConductorLst.GetCount(), 3);
    // The record holds metres: 0.5 mm typed becomes 0.0005.
    EXPECT_EQ(dlg.m_ConductorLst.getConductorPtr(2)->D, 0.0005);
    EXPECT_EQ(dlg.m_ConductorLst.getConductorPtr(2)->D_ext, 0.0006);
    // One message for each refused form, in the order of the clicks; the accepted one gives none.
    EXPECT_EQ(scene.texts(), (std::vector<std::string>{"The name AWG24 was already used.",
                                                        "Please, define a name for the conductor"}));
    EXPECT_EQ(dlg.m_Changed, 1);
}

// A refusal of the form: its reason, then the value named and the range it lies in.
std::string refusal(const std::string& reason, const char* name, const char* range)
{
    return reason + "\n\nField: " + name + "\nRange: " + range;
}
// The reason of a value that is no number.
std::string badFormat(const char* name) { return std::string(name) + " format isn't correct.\nFix the problem and try again."; }

// Every value typed into the form is a number, named when it is not; an empty box is refused
// where the value is needed and stored as "not given" (-1) where it may be.
TEST(DevicesDlg, AddAndModifyRefuseValuesThatAreNotNumbers)
{
    // One refused form: the kind, what is typed from row 0 on, the row expected to take the focus,
    // and the whole message. When fewer values are typed than the form has rows, the rest stay as
    // the form opened them.
    struct Case {
        int kind;
        std::vector<const char*> typed;
        int focusRow;
        std::string message;
    };
    // The cases cover text, trailing text after a number, a number too large for a double (1e999),
    // nan and empty boxes. Even the row's own unit is refused, as in "0.5 mm". A box left
    // untouched counts as empty: the capacitor with three values typed is refused at row 3, its
    // ESR.
    const Case cases[] = {
        {zuro::kMosfets, {"abc", "20"}, 0, refusal(badFormat("Vdss"), "Vdss", "above 0 V, up to 100 kV")},
        {zuro::kMosfets, {"650", ""}, 1, refusal("Please, define Id for the mosfet", "Id", "above 0 A, up to 10 kA")},
        {zuro::kMosfets, {"650", "20", "0.1", "4.7 uu"}, 3,
         refusal(badFormat("Qg"), "Qg", "from 0 C to 1 mC, or empty when not given")},
        {zuro::kCapacitors, {"35", "1e999", "1", "0.1"}, 1, refusal(badFormat("Cr"), "Cr", "above 0 F, up to 100 F")},
        {zuro::kCapacitors, {"35", "4.7e-4", "1"}, 3, refusal("Please, define ESR for the capacitor", "ESR", "from 0 Ohms to 1 kOhms")},
        {zuro::kConductors, {"1", "0.5 mm", "0.6"}, 1, refusal(badFormat("D"), "D", "above 0 mm, up to 100 mm")},
        {zuro::kCores, {"52", "nan", "1", "1", "1", "1", "1"}, 1,
         refusal(badFormat("Wa"), "Wa", "above 0 mm2, up to 1e+06 mm2")},
        {zuro::kMaterials, {"0.38", "2300", "80000", "1.3", ""}, 4, refusal("Please, define beta for the core material", "beta", "above 0, up to 10")},
        {zuro::kDiodes, {"0.9", "x"}, 1, refusal(badFormat("Rd"), "Rd", "from 0 Ohms to 1 kOhms, or empty when not given")},
    };
    for (const Case& c : cases) {
        UiScene scene("add-refused");
        CDevicesDlg dlg;
        // The lists are left empty on purpose, so the count of 0 at the end shows that the refused
        // part was not added.
        dlg.m_Kind = c.kind;
        scene.scripts.Expect(Ids::IDD, [](CDialog& d) {
            dv::test::Click(d, Ids::IDC_ADD);
            dv::test::Click(d, IDOK);
        });
        // The name is acceptable in each case, so the refusal comes from the values.
        scene.scripts.Expect(CDeviceDlg::IDD, typeRefused("part", c.typed, c.focusRow));
        dlg.DoModal();
        EXPECT_TRUE(scene.scripts.Problems().empty()) << c.message;
        // The comparison is with a list of one, so a second message box would fail the test as
        // well.
        EXPECT_EQ(scene.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(dlg.KindView()->Count(), 0) << c.message;
    }

    // Modify refuses the same way and leaves the record as it was.
    UiScene scene("modify-refused");
    CDevicesDlg dlg;
    dlg.m_Kind = zuro::kCapacitors;
    // The stored 1e-6 corresponds to the text "1e-06" typed below, which leaves the voltage as the
    // only changed box.
    dlg.m_CapacitorLst.AddCapacitor("C1", 10, 1e-6, 1, 0.1);
    scene.scripts.Expect(Ids::IDD, [](CDialog& d) {
        // Modify works on the selected row, so the row has to be chosen first.
        dv::test::Choose(d, Ids::IDC_LIST, 0);
        dv::test::Click(d, Ids::IDC_MODIFY);
        dv::test::Click(d, IDOK);
    });
    scene.scripts.Expect(CDeviceDlg::IDD, typeRefused("C1", {"ten", "1e-06", "1", "0.1"}, 0));
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
    EXPECT_EQ(scene.texts(), std::vector<std::string>{refusal(badFormat("Vr"), "Vr",
                                                              "above 0 V, up to 100 kV")});
    // The form was cancelled after its refusal, and the old rating is still in the list.
    EXPECT_EQ(dlg.m_CapacitorLst.getCapacitorPtr(0)->Vr, 10);
}

// Adding a capacitor: a negative voltage rating, no capacitance and a current of 1e308 are refused
// one after the other in the open form, each naming its value and range, with every box keeping
// what was typed and the focus on the value to mend; a capacitance typed with its suffix is taken.
TEST(DevicesDlg, AddCapacitorRefusesValuesOutsideTheirRangesAndTakesSuffixes)
{
    UiScene scene("add-capacitor");
    CDevicesDlg dlg;
    dlg.m_Kind = zuro::kCapacitors;
    scene.scripts.Expect(Ids::IDD, [](CDialog& d) {
        dv::test::Click(d, Ids::IDC_ADD);
        dv::test::Click(d, IDOK);
    });
    scene.scripts.Expect(CDeviceDlg::IDD, [](CDialog& d) {
        // Three of the four values are wrong at once, yet each OK reports only the first wrong row
        // from the top. The last, "46m", is right from the start and must come out as 0.046.
        const std::vector<const char*> typed = {"-25", "0", "1e308", "46m"};
        dv::test::SetText(d, CDeviceDlg::IDC_NAME, "Al_470u_35V");
        for (size_t r = 0; r < typed.size(); ++r) dv::test::SetText(d, CDeviceDlg::EditId(static_cast<int>(r)), typed[r]);
        // The row refused at each OK, in order, with the text that mends it. Zero fails for the
        // capacitance because its range starts above 0.
        const struct {
            int row;
            const char* mended;
        } steps[] = {{0, "35"}, {1, "470u"}, {2, "1.37"}};
        for (const auto& step : steps) {
            dv::test::Click(d, IDOK);
            // A failed assertion leaves only this script, not the test, so the later steps are not
            // tried on a form that has already closed.
            ASSERT_FALSE(d.IsEnded()) << step.row;
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(CDeviceDlg::EditId(step.row))) << step.row;
            // Rows above step.row have been mended, so the check starts at the refused row. At the
            // second step, row 0 holds "35" and rows 1 to 3 still hold the first texts.
            for (int r = step.row; r < 4; ++r)
                EXPECT_EQ(dv::test::Text(d, CDeviceDlg::EditId(r)), typed[static_cast<size_t>(r)]) << "kept " << r;
            dv::test::SetText(d, CDeviceDlg::EditId(step.row), step.mended);
        }
        // The fourth OK finds all the values in range and closes the form.
        dv::test::Click(d, IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scene.scripts.Problems().empty());
    EXPECT_EQ(scene.texts(), (std::vector<std::string>{
                                 refusal("Vr is out of range.\nFix the problem and try again.", "Vr", "above 0 V, up to 100 kV"),
                                 refusal("Cr is out of range.\nFix the problem and try again.", "Cr", "above 0 F, up to 100 F"),
                                 refusal("Ir is out of range.\nFix the problem and try again.", "Ir", "above 0 A, up to 10 kA"),
                             }));
    ASSERT_EQ(dlg.m_CapacitorLst.GetCount(), 1);
    const CCapacitor& c = *dlg.m_CapacitorLst.getCapacitorPtr(0);
    EXPECT_EQ(c.Vr, 35);
    // Turning "470u" into a number may round differently from the literal 470e-6, so the
    // comparison allows for the last few bits.
    EXPECT_DOUBLE_EQ(c.Cr, 470e-6);
    EXPECT_DOUBLE_EQ(c.Ir, 1.37);
    EXPECT_DOUBLE_EQ(c.ESR, 0.046);
}

// The MOSFET with nothing but its ratings typed keeps its other values "not given", shows them
// blank and gives them back empty to Modify, so OK there keeps them not given.
TEST(DevicesDlg, EmptyOptionalValuesAreNotGiven)
{
    UiScene scene("not-given");
    CDevicesDlg dlg;
    dlg.m_Kind = zuro::kMosfets;
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        // This one click covers the refusal, the correction and the second OK, all inside the
        // first form script.
        dv::test::Click(d, Ids::IDC_ADD);
        // A value not given is displayed as a single space, not as an empty string or as -1.
        EXPECT_EQ(column(dlg, 3), std::vector<std::string>{" "}); // Rds_on
        dv::test::Choose(d, Ids::IDC_LIST, 0);
        dv::test::Click(d, Ids::IDC_MODIFY);
        dv::test::Click(d, IDOK);
    });
    // Row 2 gets a lone space, which counts as empty: the refusal falls on "abc" in row 3 instead.
    // The correction then clears rows 2 to 4 and the form is accepted.
    scene.scripts.Expect(CDeviceDlg::IDD, typeRefused("ZeroFET", {"650", "20", " ", "abc"}, 3, {"650", "20", "", "", ""}));
    // This is the form opened by Modify. It shows an empty box for the missing value, not the
    // stored -1 or the list's space.
    scene.scripts.Expect(CDeviceDlg::IDD, [](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::EditId(0)), "650");
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::EditId(2)), "");
        dv::test::Click(d, IDOK);
    });
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
    ASSERT_EQ(dlg.m_MosfetLst.GetCount(), 1);
    const CMosfet& m = *dlg.m_MosfetLst.getMosfetPtr(0);
    EXPECT_EQ(m.Vdss, 650);
    EXPECT_EQ(m.Id, 20);
    // Nine values besides the two ratings, including those whose boxes were never touched, must
    // all be -1 after both forms.
    for (double v : {m.Rds_on, m.Qg, m.Qgs, m.Qgd, m.Vplateau, m.Rdriver, m.RG_int, m.RG_ext, m.Vdd}) EXPECT_EQ(v, -1);
}

// Follows one mosfet from the form through the list to the record, to pin the order of rows and
// columns: Vdss, then Id, then the rest, with Vdd last.
TEST(DevicesDlg, MosfetFormPutsTheRatingsFirst)
{
    UiScene scene("mosfet");
    CDevicesDlg dlg;
    dlg.m_Kind = zuro::kMosfets;
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        dv::test::Click(d, Ids::IDC_ADD);
        EXPECT_EQ(column(dlg, 1), std::vector<std::string>{"650"});
        EXPECT_EQ(column(dlg, 2), std::vector<std::string>{"20"});
        // A value's column is its row plus one, because column 0 is the name. Vdd is typed in row
        // 10 and so appears in column 11.
        EXPECT_EQ(column(dlg, 11), std::vector<std::string>{"12"});
        dv::test::Click(d, IDOK);
    });
    scene.scripts.Expect(CDeviceDlg::IDD, [](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, "Mosfet");
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::LabelId(0)), "Vdss");
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::LabelId(1)), "Id");
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::DescriptionId(10)), "Driver voltage supply (V)");
        // Row 10 is the last of the mosfet's eleven rows. A shorter kind hides it, as the
        // conductor test checks.
        EXPECT_TRUE(dv::test::IsVisible(d, CDeviceDlg::EditId(10)));
        EXPECT_FALSE(dv::test::IsVisible(d, CDeviceDlg::IDC_NAME_DESCRIPTION));
        // The picture is taken before anything is typed, so it shows the form as it opens.
        EXPECT_TRUE(dv::SavePng(&d, UiScene::picture("device-mosfet")));
        // typeDevice returns a script; calling it at once with the open form lets this script do
        // its own checks first and then reuse the typing and the OK click.
        typeDevice("M", {"650", "20", "0.1", "1e-7", "2e-8", "3e-8", "5", "0", "1", "2", "12"})(d);
    });
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
    ASSERT_EQ(dlg.m_MosfetLst.GetCount(), 1);
    const CMosfet& m = *dlg.m_MosfetLst.getMosfetPtr(0);
    EXPECT_EQ(m.Vdss, 650);
    EXPECT_EQ(m.Id, 20);
    EXPECT_EQ(m.Rds_on, 0.1);
    EXPECT_EQ(m.Vdd, 12);
}

// Opens the form by itself, with no devices dialog behind it, to see how it sets up its rows for a
// kind with three values.
TEST(DevicesDlg, ConductorFormShowsThreeRows)
{
    UiScene scene("conductor");
    CDeviceDlg form;
    form.m_Kind = zuro::kConductors;
    form.m_Name = "AWG24";
    // The form's values are texts in the units it shows, so the diameter is given in millimetres
    // and appears unchanged in its box.
    form.m_Values[1] = "0.511";
    scene.scripts.Expect(CDeviceDlg::IDD, [](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::DescriptionId(1)), "Strand conductor diameter (mm)");
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::EditId(1)), "0.511");
        // Rows 0 to 2 belong to the conductor. The rows from 3 on are hidden, checked here at the
        // first of them and at row 10.
        EXPECT_TRUE(dv::test::IsVisible(d, CDeviceDlg::EditId(2)));
        EXPECT_FALSE(dv::test::IsVisible(d, CDeviceDlg::EditId(3)));
        EXPECT_FALSE(dv::test::IsVisible(d, CDeviceDlg::LabelId(10)));
        EXPECT_TRUE(dv::SavePng(&d, UiScene::picture("device-conductor")));
        dv::test::SetText(d, CDeviceDlg::EditId(0), "many");
        dv::test::Click(d, IDOK);
    });
    // OK succeeds with "many" as a number because nothing checks the values here. Opened through
    // the devices dialog, the form refuses such text.
    EXPECT_EQ(form.DoModal(), IDOK);
    EXPECT_EQ(form.m_Values[0], "many"); // the form takes any text
}

// Checks Modify and Delete with no row, two rows and one row selected, and that the row, not the
// name, decides which record is touched.
TEST(DevicesDlg, ModifyAndDeleteActOnTheSelectedRecordsOnly)
{
    UiScene scene("modify");
    CDevicesDlg dlg;
    dlg.m_Kind = zuro::kCapacitors;
    // Two records share a name and differ in their values, so an edit that looked the record up by
    // name could reach the wrong one.
    dlg.m_CapacitorLst.AddCapacitor("same", 10, 1e-6, 1, 0.1);
    dlg.m_CapacitorLst.AddCapacitor("other", 20, 2e-6, 2, 0.2);
    dlg.m_CapacitorLst.AddCapacitor("same", 30, 3e-6, 3, 0.3);
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        dv::test::Click(d, Ids::IDC_MODIFY); // nothing selected
        dv::test::Choose(d, Ids::IDC_LIST, 0);
        dv::test::ChooseAlso(d, Ids::IDC_LIST, 1);
        dv::test::Click(d, Ids::IDC_MODIFY); // two selected
        dv::test::Choose(d, Ids::IDC_LIST, 2);
        dv::test::Click(d, Ids::IDC_MODIFY);  // the second "same"
        EXPECT_EQ(dlg.m_ListCtrl.GetSelectedCount(), 0u); // the refresh drops the selection
        // The row has to be chosen again, since the selection is gone after Modify. Answering No
        // then leaves all three records.
        dv::test::Choose(d, Ids::IDC_LIST, 2);
        dv::test::Click(d, Ids::IDC_DELETE); // asked, No
        // Row 0 is the first "same". Deleting it moves the modified record from index 2 to index
        // 1.
        dv::test::Choose(d, Ids::IDC_LIST, 0);
        dv::test::Click(d, Ids::IDC_DELETE); // asked, Yes
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"other", "same"}));
        dv::test::Click(d, IDOK);
    });
    // One form script is enough for three Modify clicks: the first two end in a message and open
    // no form. The values 30 and 3e-06 prove that the third record was opened.
    scene.scripts.Expect(CDeviceDlg::IDD, [](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::EditId(0)), "30");
        EXPECT_EQ(dv::test::Text(d, CDeviceDlg::EditId(1)), "3e-06");
        dv::test::SetText(d, CDeviceDlg::EditId(0), "35");
        dv::test::Click(d, IDOK);
    });
    // The answers are used in the order the boxes appear: two notices, then No and Yes for the two
    // deletions.
    scene.boxes.Answer(IDOK);
    scene.boxes.Answer(IDOK);
    scene.boxes.Answer(IDNO);
    scene.boxes.Answer(IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scene.scripts.Problems().empty());
    EXPECT_EQ(scene.texts(), (std::vector<std::string>{"Please, select the capacitor you wish to modify",
                                                        "Only one capacitor should be selected.",
                                                        "Do you really wish to delete items selected?",
                                                        "Do you really wish to delete items selected?"}));
    EXPECT_EQ(scene.boxes.log[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(scene.boxes.log[2].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(dlg.m_CapacitorLst.GetCount(), 2);
    // The record modified from 30 to 35 has survived, and the other "same" is the one that went.
    EXPECT_EQ(dlg.m_CapacitorLst.getCapacitorPtr(1)->Vr, 35);
    EXPECT_EQ(dlg.m_Changed, 1);
}

TEST(DevicesDlg, DeleteAllAsksWithTheKindsWord)
{
    UiScene scene("delete-all");
    CDevicesDlg dlg;
    fillSample(dlg);
    dlg.m_Kind = zuro::kCores;
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        // With no row selected, Delete shows a notice and asks nothing, so this box takes the
        // first answer, IDOK.
        dv::test::Click(d, Ids::IDC_DELETE); // nothing selected
        dv::test::Click(d, Ids::IDC_DELETE_ALL);
        EXPECT_EQ(dlg.m_ListCtrl.GetItemCount(), 0);
        dv::test::Click(d, IDCANCEL);
    });
    scene.boxes.Answer(IDOK);
    scene.boxes.Answer(IDYES);
    // Cancel does not bring the records back into this dialog's own list. It returns IDCANCEL with
    // m_Changed set, which lets the caller find out that there were edits.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(scene.texts(), (std::vector<std::string>{"Select the item you wish to delete",
                                                        "Do you really wish to delete all of the core geometries?"}));
    // Unlike the question for selected rows, this one carries no icon flag.
    EXPECT_EQ(scene.boxes.log[1].type, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(dlg.m_CoreLst.GetCount(), 0);
    EXPECT_EQ(dlg.m_Changed, 1);
}

TEST(DevicesDlg, SelectModePreselectsAndHandsBackTheName)
{
    {
        UiScene scene("select");
        CDevicesDlg dlg;
        fillSample(dlg);
        dlg.m_Kind = zuro::kMosfets;
        dlg.m_SelectMode = 1;
        // The name goes in as the row to preselect and comes out as the row chosen. This one is
        // the second sample mosfet, row 1.
        dlg.m_SelectedName = "NMOS_55V_110A_8mR";
        scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
            EXPECT_EQ(dlg.m_ListCtrl.GetSelectedCount(), 1u);
            EXPECT_EQ(dlg.m_ListCtrl.GetNextItem(-1, LVNI_SELECTED), 1);
            // Adds row 0 to the preselected row 1. With two rows selected, OK shows a message and
            // the dialog stays open.
            dv::test::ChooseAlso(d, Ids::IDC_LIST, 0);
            dv::test::Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded());
            // Choose replaces the selection where ChooseAlso extends it, so one row is left and OK
            // goes through.
            dv::test::Choose(d, Ids::IDC_LIST, 0);
            dv::test::Click(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_SelectedName, "NMOS_100V_180A_4.5mR");
        EXPECT_EQ(scene.texts(), std::vector<std::string>{"Only one device should be selected."});
    }
    {
        UiScene scene("select-missing");
        CDevicesDlg dlg;
        fillSample(dlg);
        dlg.m_Kind = zuro::kMosfets;
        dlg.m_SelectMode = 1;
        // A name that is not in the list selects no row, and OK is then refused until a row is
        // chosen.
        dlg.m_SelectedName = "none";
        scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
            EXPECT_EQ(dlg.m_ListCtrl.GetSelectedCount(), 0u);
            dv::test::Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded());
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(scene.texts(), std::vector<std::string>{"Please, select a device in the list control at the left"});
    }
    {
        // A double click on a row in edit mode closes the dialog with OK.
        UiScene scene("activate");
        CDevicesDlg dlg;
        fillSample(dlg);
        dlg.m_Kind = zuro::kCapacitors;
        scene.scripts.Expect(Ids::IDD, [](CDialog& d) { dv::test::ActivateItem(d, Ids::IDC_LIST, 0); });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The name of the activated row is handed back in edit mode too.
        EXPECT_EQ(dlg.m_SelectedName, "Al-el_470u_35V");
    }
}

TEST(DevicesDlg, ImportAndExportThroughTextFiles)
{
    UiScene scene("import");
    const std::string dir = scene.folders.root;
    const std::string table = dir + "/caps.txt";
    zurotest::writeBytes(table, zurotest::Bytes{});
    {
        // Fields are separated by tabs and lines end in CR LF, with a header first. The first part
        // repeats the sample capacitor's name and the second is new, so one is discarded and one
        // added.
        const std::string text = "Name\tVr\tCr\tIr\tESR\r\nAl-el_470u_35V\t35\t0.00047\t1.37\t0.046\r\nNEW\t50\t1e-05\t1\t0.01\r\n";
        zurotest::writeBytes(table, zurotest::Bytes(text.begin(), text.end()));
    }
    CDevicesDlg dlg;
    fillSample(dlg);
    dlg.m_Kind = zuro::kCapacitors;
    // The file choices are queued and used one for each Import or Export click, in this order.
    scene.files.Choose(table.c_str());               // import
    scene.files.Choose((dir + "/missing.txt").c_str()); // import of a file that is not there
    scene.files.Choose((dir + "/out.txt").c_str());  // export
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        dv::test::Click(d, Ids::IDC_IMPORT);
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"Al-el_470u_35V", "NEW"}));
        dv::test::Click(d, Ids::IDC_IMPORT);
        dv::test::Click(d, Ids::IDC_EXPORT);
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
    EXPECT_EQ(scene.texts(), (std::vector<std::string>{"Capacitors added: 1 \nCapacitors discarded: 1\n\nRows left out:\n"
                                                        "line 2: Name Al-el_470u_35V: already in the list",
                                                        "It wasn't possible to open the table.",
                                                        "Data base was successfully saved"}));
    ASSERT_EQ(scene.files.log.size(), 3u);
    EXPECT_EQ(scene.files.log[0].title, "Load table...");
    EXPECT_EQ(scene.files.log[2].title, "Saving capacitors data base...");
    EXPECT_EQ(scene.files.log[2].filter, "Txt files (*.txt)|*.txt||");
    const zurotest::Bytes out = zurotest::readBytes(dir + "/out.txt");
    // The bytes are compared, line ends included. The output equals the imported text because the
    // sample capacitor has the same values as the row that was discarded.
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "Name\tVr\tCr\tIr\tESR\r\nAl-el_470u_35V\t35\t0.00047\t1.37\t0.046\r\nNEW\t50\t1e-05\t1\t0.01\r\n");
    EXPECT_EQ(dlg.m_Changed, 1);
}

// "Add from txt file..." on a file whose only part has a negative capacitance, then on one whose
// rows hold different counts of numbers: the first names the line, the field and why, the second
// the first line whose count differs; neither changes the list.
TEST(DevicesDlg, ImportSaysWhichLinesItLeftOutAndWhy)
{
    UiScene scene("import-why");
    const std::string dir = scene.folders.root;
    const std::string negative = dir + "/negative.txt", unequal = dir + "/unequal.txt";
    const std::string one = "Name\tVr\tCr\tIr\tESR\r\nC_neg\t400\t-1e-6\t2\t0.1\r\n";
    const std::string two = "Name\tVr\tCr\tIr\tESR\r\nC1\t400\t1e-6\t2\t0.1\r\n\r\nC2\t400\t1e-6\t2\r\n";
    zurotest::writeBytes(negative, zurotest::Bytes(one.begin(), one.end()));
    zurotest::writeBytes(unequal, zurotest::Bytes(two.begin(), two.end()));
    CDevicesDlg dlg;
    fillSample(dlg);
    dlg.m_Kind = zuro::kCapacitors;
    scene.files.Choose(negative.c_str());
    scene.files.Choose(unequal.c_str());
    scene.scripts.Expect(Ids::IDD, [&](CDialog& d) {
        dv::test::Click(d, Ids::IDC_IMPORT);
        dv::test::Click(d, Ids::IDC_IMPORT);
        // Even C1, a good row in the second file, is not added: unequal rows refuse the whole
        // file, while a bad value leaves out only its own line.
        EXPECT_EQ(column(dlg, 0), (std::vector<std::string>{"Al-el_470u_35V"}));
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scene.scripts.Problems().empty());
    // Three messages for two imports: the first file gives a summary, the second gives the reason
    // and then the general failure.
    EXPECT_EQ(scene.texts(),
              (std::vector<std::string>{"Capacitors added: 0 \nCapacitors discarded: 1\n\nRows left out:\n"
                                        "line 2: Cr -1e-06 F: must be 0 or more",
                                        "Rows containing different quantity of numbers were found.\nFile you are trying to "
                                        "load should be fixed.\n\nLine 4 holds 3 numbers, where line 2, the first with "
                                        "numbers, holds 4.",
                                        "It wasn't possible to read the table."}));
    EXPECT_EQ(dlg.m_CapacitorLst.GetCount(), 1);
}

} // namespace
