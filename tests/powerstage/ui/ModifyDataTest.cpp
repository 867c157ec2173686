// The "Modify Data" dialog over the reference buck's complete design: 40-60 V to 24 V, 40-60 W,
// 200 kHz, 96 uH with a 15 mOhm winding, one C22u63V, M100Vb and D100V10A, a Type 3 compensator and
// a 12.9 k / 1.5 k divider; its losses at 60 V and 40 W.
#include "powerstage/ui/ModifyData.h"

#include "document/CtrolDoc.h"
#include "tests/TestOutput.h"
#include "tests/powerstage/ui/ModifyDataFixture.h"
#include "tests/shell/dialogkit/DialogKitTest.h"
#include "libs/zurorezor/ui/DevicesDlg.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using D = CModifyData;
using namespace modify_data;
using dv::testing::ReferenceDoc;

// Holds what a scripted dialog run needs. Members are destroyed in reverse order, so boxScope,
// which points at boxes, must stay declared after it.
struct Scene {
    Scene() { dv::dialogkittest::EnsureGui(); }
    static CString Picture(const std::string& name)
    {
        return CString((dv::testing::TestOutputFolder("modify-data") + "/" + name + ".png").c_str());
    }
    std::vector<std::string> Texts() const
    {
        // Only the message of each logged box is copied, in the order shown, so a test can compare
        // the whole run of boxes with a plain list of strings.
        std::vector<std::string> t;
        for (const auto& e : boxes.log) t.push_back(std::string(e.text));
        return t;
    }
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

std::string S(const CString& s) { return std::string(s); }

// The rich edit's text with its line breaks as "\n".
std::string RichText(CDialog& dlg)
{
    std::string text = S(dv::test::Text(dlg, IDC_RICH_EDIT));
    std::string out;
    // Dropping each carriage return turns "\r\n" into "\n", so the expected texts below can be
    // written with "\n" alone.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r')) out += text[i];
    return out;
}

TEST(ModifyData, OpensWithTheRecordAndShowsEachTab)
{
    Scene scene;
    auto doc = ReferenceDoc();
    D dlg(doc.get());
    std::vector<std::string> texts;
    // Kept inverted: true means the control is not visible, so the expected value is eight times
    // true.
    std::vector<bool> hidden;
    bool usingTicked = true;
    std::string title, coefficients, partList;
    std::vector<int> remembered;
    // The script runs inside DoModal, while the controls exist. It copies what it reads into
    // locals and ends the dialog itself; the checks wait until DoModal has returned.
    scene.scripts.Expect(IDD, [&](CDialog& d) {
        for (int id : kValueEdits) texts.push_back(S(dv::test::Text(d, id)));
        for (int id : {int(IDC_MOSFET), int(IDC_DIODE), int(IDC_CAPACITOR)}) texts.push_back(S(dv::test::Text(d, id)));
        for (int id : {int(IDOK), int(IDC_CAP_COUNT), int(IDC_CAP_COUNT_LABEL), int(IDC_TOGGLE_LAYOUT), int(IDC_USING),
                       int(IDC_BROWSE_CAPACITOR), int(IDC_RECALCULATE), int(IDC_RICH_EDIT)})
            hidden.push_back(!dv::test::IsVisible(d, id));
        usingTicked = dv::test::IsChecked(d, IDC_USING);
        CString caption;
        d.GetWindowText(caption);
        title = S(caption);
        const char* names[] = {"schematic", "efficiency", "digital-compensator", "part-list"};
        for (int tab = 0; tab < D::kTabCount; ++tab) {
            // Tab 0 is the one the dialog opens on, so it is not selected again. Reading
            // options[0] straight after each selection shows that the document learns the tab at
            // once, not when the dialog closes.
            if (tab > 0) dv::test::SelectTab(d, IDC_TAB, tab);
            remembered.push_back(doc->m_completeDesignResults.options[0]);
            dv::test::ProcessEvents();
            dv::SavePng(&d, Scene::Picture(names[tab]));
            if (tab == D::kDigitalCompensator) coefficients = RichText(d);
            if (tab == D::kPartList) partList = RichText(d);
        }
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(scene.boxes.log.empty());
    EXPECT_EQ(title, "Modify Data");
    // The first thirteen texts follow the order of kValueEdits, the last three are the MOSFET,
    // diode and capacitor names. Values are expected in short notation: 96 uH reads "96u" and 200
    // kHz reads "200k".
    EXPECT_EQ(texts, (std::vector<std::string>{"40", "50", "60", "60", "40", "50", "40", "60", "5", "24", "96u", "22u",
                                               "200k", "M100Vb", "D100V10A", "C22u63V"}));
    EXPECT_EQ(hidden, std::vector<bool>(8, true));
    EXPECT_FALSE(usingTicked);
    EXPECT_EQ(remembered, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(dlg.m_bNewDesign, 0);
    EXPECT_EQ(doc->m_completeDesignResults.values[3], 60); // nothing stored on Exit

    // The texts are those of the document's compensator and parts.
    EXPECT_EQ(coefficients, S(Joined(dlg.TabText(D::kDigitalCompensator))));
    // rfind with position 0 can match only at the start, so this is a prefix test; the text itself
    // is streamed out when it fails.
    EXPECT_EQ(coefficients.rfind("COEFFICIENTS\nb2 = ", 0), 0u) << coefficients;
    EXPECT_EQ(partList.rfind("TOPOLOGY\n", 0), 0u) << partList;
    EXPECT_NE(partList.find("Name   = M100Vb\n"), std::string::npos);
    EXPECT_NE(partList.find("Name   = C22u63V\nnp     = 1\n"), std::string::npos);
    EXPECT_NE(partList.find("G      = 108.413um\n"), std::string::npos) << "the air gap in metres";
}

// Builds the figure straight from the dialog object's inputs. No dialog is opened, so there is no
// Scene and no script.
TEST(ModifyData, TheSchematicShowsThePlantAndTheDesign)
{
    auto doc = ReferenceDoc();
    D dlg(doc.get());
    const Figure f = SchematicFigure(dlg.SchematicInputs());
    for (const char* text : {"96 uH", "15 mOhms", "22 uF", "250 mOhms", "50 V", "24 V", "12.9 kOhms", "1.5 kOhms"})
        EXPECT_NE(f.Find(text), nullptr) << text;
}

TEST(ModifyData, ReopeningShowsTheLastTab)
{
    Scene scene;
    auto doc = ReferenceDoc();
    scene.scripts.Expect(IDD, [](CDialog& d) {
        dv::test::SelectTab(d, IDC_TAB, D::kPartList);
        dv::test::Click(d, IDCANCEL);
    });
    // The first dialog leaves the part list selected and is cancelled, so the tab must be
    // remembered without any confirmation.
    D first(doc.get());
    first.DoModal();
    int selected = -1;
    bool textShown = false;
    std::string text;
    scene.scripts.Expect(IDD, [&](CDialog& d) {
        selected = static_cast<D&>(d).m_TabCtrl.GetCurSel();
        textShown = dv::test::IsVisible(d, IDC_RICH_EDIT);
        text = RichText(d);
        dv::test::Click(d, IDCANCEL);
    });
    // A new dialog object over the same document: the tab has to outlive the first object, and
    // options[0] of the document's results is where the first test sees it kept.
    D second(doc.get());
    second.DoModal();
    EXPECT_EQ(selected, D::kPartList);
    EXPECT_TRUE(textShown);
    EXPECT_EQ(text.rfind("TOPOLOGY\n", 0), 0u) << text;
}

// Runs a table of entries, each against a fresh reference document: type the texts, recalculate,
// then compare the message, the focus, whether the dialog closed and the whole stored record. A
// refused entry must leave the record untouched; an accepted one may change only the fields that
// were typed.
TEST(ModifyData, RecalculateStoresOnlyWhatPassesTheChecks)
{
    const std::string buck = "You are using a Buck topology, \nso output voltage cannot be greater than the minimum input "
                             "voltage.\nPlease, \nuncheck  using these values , \npress  Calculate  \nand change the "
                             "topology.";
    struct Case {
        // Pairs of control id and text, typed in this order. The first text doubles as the case's
        // label, and the checks below look for "10k" and "120u", so those two must stay first in
        // their cases and unique.
        std::vector<std::pair<int, const char*>> typed;
        std::string message; // empty: stored and closed
        int focus;           // the edit that has the focus after the message (0: not checked)
    };
    // "10k" equals the upper limit named in the messages and is accepted, so that end is
    // inclusive; "1e308" is a readable number and fails on range, not format. In the fourth case a
    // control voltage of 48 lies under the minimum of 50, while 55 keeps the losses voltage
    // between 50 and 60, so a single message is expected. An output of 45 V exceeds the 40 V
    // minimum input, which a buck cannot deliver.
    const std::vector<Case> cases = {
        {{{IDC_VIN_MAX, "10k"}}, "", 0},
        {{{IDC_VIN_MAX, "abc"}}, "Vin_max format error\n\nField: Vin_max (V)\nRange: above 0 V, up to 10 kV", IDC_VIN_MAX},
        {{{IDC_VO_CTRL, "1e308"}},
         "Output voltage is out of range.\nPlease, fix the problem and try again\n\nField: Vo_ctrl (V)\nRange: above 0 V, up to 10 kV",
         IDC_VO_CTRL},
        {{{IDC_VIN_MIN, "50"}, {IDC_VIN_CTRL, "48"}, {IDC_VIN_LOSS, "55"}},
         "Input voltage for control calculations should be greater than or equals to the minimum input voltage.\n"
         "Please, fix the problem and try again",
         0},
        {{{IDC_VIN_LOSS, "65"}},
         "Input voltage for losses calculations should be smaller than or equals to the maximum input voltage.\n"
         "Please, fix the problem and try again",
         0},
        {{{IDC_L, "0"}},
         "Inductance value should be greater than zero.\nPlease, fix the problem and try again\n\nField: L (H)\nRange: above 0 H, up to 10 H",
         IDC_L},
        {{{IDC_VO_CTRL, "45"}}, buck, 0},
        {{{IDC_L, "120u"}, {IDC_CAPACITOR, "C47u35V"}, {IDC_CAP_COUNT, "2"}}, "", 0},
    };
    for (const Case& c : cases) {
        // A new Scene for each case keeps one case's boxes and scripts out of the next one's
        // checks.
        Scene scene;
        auto doc = ReferenceDoc();
        // A copy, not a reference: the recalculation may write to the document's own record.
        const CompleteDesignResults before = doc->m_completeDesignResults;
        D dlg(doc.get());
        bool ended = false;
        int focus = 0;
        scene.scripts.Expect(IDD, [&](CDialog& d) {
            for (const auto& [id, text] : c.typed) {
                // The capacitor count is hidden: its text goes in as the dialog holds it.
                if (!dv::test::SetText(d, id, text)) d.SetDlgItemText(id, text);
            }
            // The Recalculate button is hidden on the opening tab, as the first test shows, so its
            // handler is called directly.
            static_cast<D&>(d).OnRecalculate();
            // Read before the click on Cancel below, which would end the dialog in the refused
            // cases too and hide the difference.
            ended = d.IsEnded();
            // The focus has to be read while the dialog is still open.
            if (CWnd* w = CWnd::GetFocus()) focus = w->GetDlgCtrlID();
            // A refused entry keeps the dialog open, and DoModal returns only once the script has
            // ended it.
            if (!ended) dv::test::Click(d, IDCANCEL);
        });
        // Accepted and refused cases both return IDCANCEL, so the return value does not tell them
        // apart; the flag "ended" does.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        const std::string label = c.typed.front().second;
        EXPECT_EQ(scene.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << label;
        EXPECT_EQ(ended, c.message.empty()) << label;
        // Expected to be 1 after a refusal as well, so this flag alone does not say whether the
        // document changed.
        EXPECT_EQ(dlg.m_bNewDesign, 1) << label;
        if (c.focus) {
            EXPECT_EQ(focus, c.focus) << label;
        }
        const CompleteDesignResults& after = doc->m_completeDesignResults;
        if (!c.message.empty()) {
            // The whole record is compared, so a value stored before a later check refused the
            // entry would show here.
            EXPECT_EQ(after, before) << label;
            continue;
        }
        // Stored, "using these values" set.
        EXPECT_EQ(doc->m_completeDesignRepeat, 1);
        // Starts from the old record and changes only what was typed; any other field altered by
        // the recalculation makes the comparison below fail.
        CompleteDesignResults expected = before;
        // values[3] is the maximum input voltage, in volts: "10k" is stored as 10000.
        if (label == "10k") expected.values[3] = 10000;
        if (label == "120u") {
            // The parsed "120u" may differ from the literal in its last bits. It is compared with
            // a tolerance first and then copied into the expected record, so that the exact
            // comparison below does not fail on rounding.
            EXPECT_DOUBLE_EQ(after.moreValues[0], 120e-6);
            expected.moreValues[0] = after.moreValues[0];
            expected.thirdPartName = "C47u35V";
            // options[1] is the capacitor count, here the "2" typed into the hidden edit.
            expected.options[1] = 2;
        }
        EXPECT_EQ(after, expected) << label;
    }
}

TEST(ModifyData, ThePartsLongestNamesShowWholeInTheirEdits)
{
    // The longest names of the zurorezor's starter tables: a name cut at the edit's edge
    // ("NMOS_150'", "SiC-Schottk") cannot be read, and a tooltip shows it only on demand.
    Scene scene;
    auto doc = ReferenceDoc();
    doc->m_completeDesignResults.mosfetName = "NMOS_600V_20.7A_190mR";
    doc->m_completeDesignResults.diodeName = "Ultrafast_600V_30A_60ns";
    doc->m_completeDesignResults.thirdPartName = "Polymer_330u_16V";
    D dlg(doc.get());
    // One edit's text, the width its font needs for it and the width left for it, both in pixels.
    struct Fit {
        std::string text;
        int advance = 0, room = 0;
    };
    std::vector<Fit> fits;
    scene.scripts.Expect(IDD, [&](CDialog& d) {
        dv::test::ProcessEvents();
        for (int id : {int(IDC_MOSFET), int(IDC_DIODE), int(IDC_CAPACITOR)}) {
            auto* edit = qobject_cast<QLineEdit*>(dv::test::Control(d, id));
            ASSERT_NE(edit, nullptr) << id;
            // What a line edit leaves for its text: its contents less the frame and text margins.
            QStyleOptionFrame option;
            option.initFrom(edit);
            // initFrom fills in only the general widget state, not the frame's width. Left at
            // zero, the frame would not be taken off and the room would come out too large.
            option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
            const QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
            // Two pixels each side are the line edit's own inner margin.
            fits.push_back({edit->text().toStdString(), edit->fontMetrics().horizontalAdvance(edit->text()),
                            text.width() - 4});
        }
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    // An ASSERT that fails inside the script leaves only the script, so the size is checked again
    // before fits[1] is read.
    ASSERT_EQ(fits.size(), 3u);
    for (const Fit& f : fits) EXPECT_LE(f.advance, f.room) << f.text;
    // The fits follow the order of the ids, so index 1 is the diode. A shortened or empty text
    // would pass the width check, hence the check on the text itself.
    EXPECT_EQ(fits[1].text, "Ultrafast_600V_30A_60ns");
}

TEST(ModifyData, NewSpecificationsClearsTheFlagAndAsksForADesign)
{
    Scene scene;
    auto doc = ReferenceDoc();
    // Set beforehand so that there is something to clear; the tick seen on opening also shows that
    // the check box takes its state from this flag.
    doc->m_completeDesignRepeat = 1;
    D dlg(doc.get());
    bool ticked = false;
    scene.scripts.Expect(IDD, [&](CDialog& d) {
        ticked = dv::test::IsChecked(d, IDC_USING);
        dv::test::Click(d, IDC_NEW_SPECIFICATIONS);
    });
    // The request for a new design is carried by m_bNewDesign, as the return value is IDCANCEL
    // here just as on a plain exit.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(dlg.m_bNewDesign, 1);
    EXPECT_EQ(dlg.m_bUsing, 0);
    EXPECT_EQ(doc->m_completeDesignRepeat, 0);
}

TEST(ModifyData, TheNarrowLayoutIsAStripAtTheRightOfTheWorkArea)
{
    Scene scene;
    auto doc = ReferenceDoc();
    // options[2] selects the layout: 1 opens the narrow strip, 0 the full dialog.
    doc->m_completeDesignResults.options[2] = 1;
    D dlg(doc.get());
    const CRect work = dv::Screen().WorkArea();
    CRect narrow, full;
    std::string narrowTitle, fullTitle, narrowCheck, fullCheck;
    scene.scripts.Expect(IDD, [&](CDialog& d) {
        auto& m = static_cast<D&>(d);
        CString text;
        d.GetWindowRect(&narrow);
        d.GetWindowText(text);
        narrowTitle = S(text);
        narrowCheck = S(dv::test::Text(d, IDC_USING));
        dv::SavePng(&d, Scene::Picture("narrow"));
        // Toggled while the dialog is open, so both layouts are measured on the same window.
        m.OnToggleLayout();
        d.GetWindowRect(&full);
        d.GetWindowText(text);
        fullTitle = S(text);
        fullCheck = S(dv::test::Text(d, IDC_USING));
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(narrowTitle, "M.Data");
    EXPECT_EQ(narrowCheck, "using...");
    // The strip is 182 pixels wide, touches the right edge and stays one pixel clear of the top
    // and bottom. In a work area from (0, 0) to (1920, 1080) it is (1738, 1, 1920, 1079).
    EXPECT_EQ(narrow, CRect(work.right - 182, work.top + 1, work.right, work.bottom - 1));
    EXPECT_EQ(fullTitle, "Modify Data");
    EXPECT_EQ(fullCheck, "using these values");
    EXPECT_EQ(full.Width(), dlg.m_rcFull.Width());
    EXPECT_EQ(full.Height(), dlg.m_rcFull.Height());
    EXPECT_EQ(full.left - work.left, work.right - full.right); // centred
    // The toggle is kept in the document although the dialog was left with Cancel.
    EXPECT_EQ(doc->m_completeDesignResults.options[2], 0);
}

// The browse buttons read the component database: without one they say so; the MOSFET's still
// recalculates (the dialog closes for a new design), the diode's does not. With the database, a
// MOSFET chosen in its list replaces the typed name before the recalculation.
TEST(ModifyData, BrowsingTheDatabaseForTheMosfetAndTheDiode)
{
    Scene scene;
    const std::string empty = dv::testing::TestOutputFolder("modify-data-browse") + "/no-database";
    std::filesystem::create_directories(empty);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const std::string dataHome = env("XDG_DATA_HOME"), shipped = env("DRAVOLINE_DATA_DIR");
    // Both data folders are pointed at an empty one before any dialog is made, so neither a user's
    // own database nor the shipped one can be found.
    setenv("XDG_DATA_HOME", empty.c_str(), 1);
    setenv("DRAVOLINE_DATA_DIR", empty.c_str(), 1);
    const std::string missing =
        "The zurorezor cannot be loaded.\nZurorezor file (Dravoline.wrh) should be available in the Dravoline folder";
    {
        auto doc = ReferenceDoc();
        D dlg(doc.get());
        bool openAfterDiode = false;
        scene.scripts.Expect(IDD, [&](CDialog& d) {
            // The diode comes first because browsing for the MOSFET ends the dialog, after which
            // nothing more could be clicked.
            dv::test::Click(d, IDC_BROWSE_DIODE);
            openAfterDiode = !d.IsEnded();
            dv::test::Click(d, IDC_BROWSE_MOSFET);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(openAfterDiode);
        EXPECT_EQ(dlg.m_bNewDesign, 1);
        const std::vector<std::string> texts = scene.Texts();
        // One message for each of the two buttons. Counting matches leaves room for other boxes in
        // the log.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), missing), 2);
        EXPECT_EQ(S(doc->m_completeDesignResults.mosfetName), "M100Vb");
    }
    // The database the program ships, its first MOSFET chosen.
    setenv("DRAVOLINE_DATA_DIR", shipped.c_str(), 1);
    // XDG_DATA_HOME still names the empty folder here, so the list comes from the shipped database
    // and not from one the user has changed.
    auto doc = ReferenceDoc();
    D dlg(doc.get());
    std::string listed;
    // This click opens the device list on top of the dialog, so the second script runs while the
    // first is still inside its click. They are registered in the order in which the dialogs
    // appear.
    scene.scripts.Expect(IDD, [&](CDialog& d) { dv::test::Click(d, IDC_BROWSE_MOSFET); });
    scene.scripts.Expect(CDevicesDlg::IDD, [&](CDialog& d) {
        CListCtrl* list = static_cast<CListCtrl*>(d.GetDlgItem(CDevicesDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->GetItemCount(), 0);
        listed = S(list->GetItemText(0, 0));
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        dv::test::Click(d, IDOK);
    });
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
    EXPECT_EQ(dlg.m_bNewDesign, 1);
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(S(doc->m_completeDesignResults.mosfetName), listed) << "the chosen MOSFET's name is stored";
    // The environment belongs to the whole process, so the variable is set again for the tests
    // that follow.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

TEST(ModifyData, HelpOpensTheCompleteDesignTopic)
{
    Scene scene;
    auto doc = ReferenceDoc();
    dv::RecordingHelpViewer help;
    // Declared after the viewer it points to, so it is destroyed first. While it lives, the
    // request is recorded and can be read below.
    dv::HelpScope helpScope(&help);
    D dlg(doc.get());
    scene.scripts.Expect(IDD, [](CDialog& d) {
        dv::test::Click(d, IDC_HELP_BUTTON);
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(S(help.requests[0].page), "DesignWizardDialog.htm");
}

} // namespace
