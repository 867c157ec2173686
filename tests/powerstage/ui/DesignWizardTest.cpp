// The complete-design wizard as a person works it: what it opens with, how the topology list
// follows the voltages and the isolation, what OK refuses and what it answers.
#include "powerstage/ui/DesignWizard.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using W = CDesignWizard;

// Declaration order matters here: boxScope takes the address of boxes, so boxes has to be declared
// first, and it is then destroyed after the scope that points at it. The constructor body runs
// after the members are built. Every test makes its Scene before the dialog, so the GUI is ready
// when the dialog is constructed.
struct Scene {
    Scene() { dv::dialogkittest::EnsureGui(); }
    // Copies the texts in log order, so comparing the result with a one-element vector checks both
    // the wording and that a single box was shown.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& e : boxes.log) t.push_back(e.text.str());
        return t;
    }
    static CString picture(const std::string& name)
    {
        return CString(dv::testing::TestOutputFolder("powerstage-dialogs") + "/" + name + ".png");
    }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
};

// Reads the list top to bottom, so comparisons with the result check the order of the entries as
// well as their names. The control is used without a null check: the dialog's controls must
// already exist, as they do inside a modal script.
std::vector<std::string> items(CDialog& d)
{
    auto* box = static_cast<CComboBox*>(d.GetDlgItem(W::IDC_TOPOLOGY));
    std::vector<std::string> names;
    for (int i = 0; i < box->GetCount(); ++i) {
        CString name;
        box->GetLBText(i, name);
        names.push_back(name.str());
    }
    return names;
}

// With no current entry GetCurSel is negative, GetLBText is skipped and the result is an empty
// string, which differs from every topology name the tests expect.
std::string selected(CDialog& d)
{
    auto* box = static_cast<CComboBox*>(d.GetDlgItem(W::IDC_TOPOLOGY));
    CString name;
    if (box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), name);
    return name.str();
}

TEST(DesignWizard, OpensWithTheDefaultBuckAndTheCallersSnubberCoefficient)
{
    Scene scene;
    W dlg;
    // Set before DoModal so that it reaches the edit. The script below finds 2.25 in the snubber
    // field even though the field is hidden for a buck.
    dlg.m_strSnubber = "2.25";
    scene.scripts.Expect(W::IDD, [](CDialog& d) {
        const std::pair<int, const char*> texts[] = {{W::IDC_VIN_MIN, "50"}, {W::IDC_VIN_MAX, "55"},
                                                     {W::IDC_VO, "40"},      {W::IDC_PO_MIN, "90"},
                                                     {W::IDC_PO_MAX, "100"}, {W::IDC_RIPPLE, "5.0"},
                                                     {W::IDC_CONVERTER, "Buck"}, {W::IDC_SNUBBER, "2.25"}};
        for (const auto& [id, text] : texts) EXPECT_EQ(dv::test::Text(d, id), CString(text)) << id;
        // The default 40 V output lies below the whole 50 to 55 V input, so the step-down topology
        // comes first and is proposed, with BuckBoost as the alternative.
        EXPECT_EQ(items(d), (std::vector<std::string>{"Buck", "BuckBoost"}));
        EXPECT_EQ(selected(d), "Buck");
        EXPECT_TRUE(dv::test::IsChecked(d, W::IDC_OPTIMIZE));
        EXPECT_FALSE(dv::test::IsChecked(d, W::IDC_ISOLATION));
        for (int hidden : {W::IDC_SNUBBER, W::IDC_SNUBBER_LABEL, W::IDC_RECOMMEND})
            EXPECT_FALSE(dv::test::IsVisible(d, hidden)) << hidden;
        EXPECT_TRUE(dv::SavePng(&d, Scene::picture("design-wizard")));
        dv::test::Click(d, IDCANCEL);
    });
    // The script registered above runs inside this call, so the checks on the scene have to come
    // after it.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(scene.scripts.Problems().empty());
    EXPECT_TRUE(scene.boxes.log.empty());
}

TEST(DesignWizard, TheListFollowsTheVoltagesAndTheIsolation)
{
    // Without isolation the output is compared with the input range: below the minimum gives Buck
    // (5 V for 10 to 20 V), above the maximum gives Boost (60 V for 50 to 55 V), and inside it
    // leaves BuckBoost alone (12 V for 10 to 20 V). With isolation the list is the same two
    // entries, and the output decides which is proposed: Forward at 12 V, Flyback at 60 V.
    struct Case {
        const char* vinMin;
        const char* vinMax;
        const char* vo;
        bool isolation;
        std::vector<std::string> items;
        const char* selected;
        bool snubber;
    } cases[] = {
        {"50", "55", "52", false, {"BuckBoost"}, "BuckBoost", false},
        {"50", "55", "60", false, {"Boost", "BuckBoost"}, "Boost", false},
        {"50", "55", "12", true, {"Flyback", "Forward"}, "Forward", false},
        {"50", "55", "60", true, {"Flyback", "Forward"}, "Flyback", true},
        {"10", "20", "12", false, {"BuckBoost"}, "BuckBoost", false},
        {"10", "20", "5", false, {"Buck", "BuckBoost"}, "Buck", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vinMin) + ".." + c.vinMax + " -> " + c.vo + (c.isolation ? " isolated" : ""));
        // A fresh scene and dialog per case make each one start from the opening defaults rather
        // than from the previous case's list.
        Scene scene;
        W dlg;
        scene.scripts.Expect(W::IDD, [&](CDialog& d) {
            dv::test::Tick(d, W::IDC_ISOLATION, c.isolation);
            dv::test::SetText(d, W::IDC_VO, c.vo);
            // For the 10 to 20 V cases this edit briefly puts the maximum, 20, under the default
            // minimum of 50. The list is therefore read after the minimum is typed too, and the
            // empty box log shows that the passing state raised no message.
            dv::test::SetText(d, W::IDC_VIN_MAX, c.vinMax);
            dv::test::SetText(d, W::IDC_VIN_MIN, c.vinMin);
            EXPECT_EQ(items(d), c.items);
            EXPECT_EQ(selected(d), c.selected);
            // The drawing names what the list proposes, and the snubber field comes with a flyback.
            EXPECT_EQ(dv::test::Text(d, W::IDC_CONVERTER), CString(c.selected));
            EXPECT_EQ(dv::test::IsVisible(d, W::IDC_SNUBBER), c.snubber);
            EXPECT_EQ(dv::test::IsVisible(d, W::IDC_SNUBBER_LABEL), c.snubber);
            if (c.snubber) {
                EXPECT_TRUE(dv::SavePng(&d, Scene::picture("design-wizard-flyback")));
            }
            dv::test::Click(d, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_TRUE(scene.scripts.Problems().empty());
        EXPECT_TRUE(scene.boxes.log.empty()) << "typing shows nothing";
    }
}

TEST(DesignWizard, ChoosingATopologyNamesItAndShowsTheSnubberForAFlyback)
{
    Scene scene;
    W dlg;
    scene.scripts.Expect(W::IDD, [](CDialog& d) {
        dv::test::Tick(d, W::IDC_ISOLATION);
        // The default 40 V output is below the input, so ticking isolation proposes Forward.
        // Choosing Flyback is then a real change of selection, and going back to Forward checks
        // that the snubber field is hidden again.
        EXPECT_EQ(selected(d), "Forward");
        dv::test::Choose(d, W::IDC_TOPOLOGY, "Flyback");
        EXPECT_EQ(dv::test::Text(d, W::IDC_CONVERTER), "Flyback");
        EXPECT_TRUE(dv::test::IsVisible(d, W::IDC_SNUBBER));
        dv::test::Choose(d, W::IDC_TOPOLOGY, "Forward");
        EXPECT_EQ(dv::test::Text(d, W::IDC_CONVERTER), "Forward");
        EXPECT_FALSE(dv::test::IsVisible(d, W::IDC_SNUBBER));
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
}

TEST(DesignWizard, ATextThatDoesNotReadLeavesTheListAsItWas)
{
    Scene scene;
    W dlg;
    scene.scripts.Expect(W::IDD, [](CDialog& d) {
        // 52 V is inside the default 50 to 55 V input and leaves one entry. That differs from the
        // two entries the dialog opens with, so a list reset to its defaults would be noticed as
        // well as a refreshed one.
        dv::test::SetText(d, W::IDC_VO, "52");
        ASSERT_EQ(items(d), std::vector<std::string>{"BuckBoost"});
        for (const char* bad : {"", "5x2", "-"}) {
            dv::test::SetText(d, W::IDC_VO, bad);
            EXPECT_EQ(items(d), std::vector<std::string>{"BuckBoost"}) << bad;
        }
        // A power out of range stops the refresh too, although the power edits do not start one.
        dv::test::SetText(d, W::IDC_PO_MIN, "0");
        // 60 V is above the 55 V maximum and would list Boost and BuckBoost if the refresh ran, so
        // the unchanged single entry shows that the power of 0 stopped it.
        dv::test::SetText(d, W::IDC_VO, "60");
        EXPECT_EQ(items(d), std::vector<std::string>{"BuckBoost"});
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(scene.scripts.Problems().empty());
    EXPECT_TRUE(scene.boxes.log.empty());
}

TEST(DesignWizard, OkRefusesWithTheFirstProblemAndStaysOpen)
{
    // Each entry edits a dialog that still holds its valid defaults, so the refusal comes from
    // that edit. For example, a minimum of 55 V equals the default maximum and is refused, because
    // the maximum must be strictly greater.
    struct Case {
        std::function<void(CDialog&)> type;
        std::string message;
        int focus = 0; // the edit the refusal puts the focus on (0: not looked at)
    } cases[] = {
        {[](CDialog& d) { dv::test::SetText(d, W::IDC_RIPPLE, "0"); },
         "Ripple is out of range \n(should be greater than 0 and less or equals to 100).\nFix the problem and try again."
         "\n\nField: Vo_Ripple (%)\nRange: above 0 %, up to 100 %",
         W::IDC_RIPPLE},
        {[](CDialog& d) { dv::test::SetText(d, W::IDC_VIN_MIN, "55"); },
         "Maximum input voltage should be greater than minimum imput voltage.\nFix the problem and try again."
         "\n\nField: Vin_max (V)",
         W::IDC_VIN_MAX},
        {[](CDialog& d) { dv::test::SetText(d, W::IDC_PO_MAX, "1e"); },
         "Maximum power format isn't correct.\nFix the problem and try again.\n\nField: Po_max (W)\nRange: above 0 W, up to 1 MW",
         W::IDC_PO_MAX},
        {[](CDialog& d) { dv::test::SetText(d, W::IDC_VO, "1e308"); },
         "Output voltage is out of range.\nFix the problem and try again.\n\nField: Vo (V)\nRange: above 0 V, up to 10 kV",
         W::IDC_VO},
        {[](CDialog& d) {
             dv::test::Tick(d, W::IDC_ISOLATION, true);
             // Isolation has to be ticked first, since Flyback is not in the list without it;
             // choosing it brings the snubber field into use before 0.5 is typed.
             dv::test::Choose(d, W::IDC_TOPOLOGY, "Flyback");
             dv::test::SetText(d, W::IDC_SNUBBER, "0.5");
         },
         "Snubber coeff. is out of range.\nFix the problem and try again.\n\nField: Snubber coeff.\nRange: above 1, up to 10",
         W::IDC_SNUBBER},
        // The list keeps "Buck" while a power does not read; Vo then rises above the input.
        {[](CDialog& d) {
             dv::test::SetText(d, W::IDC_PO_MIN, "x");
             dv::test::SetText(d, W::IDC_VO, "60");
             dv::test::SetText(d, W::IDC_PO_MIN, "90");
         },
         "Buck converter cannot be used to enhance the input voltage"},
        {[](CDialog& d) {
             // The mirror of the Buck case: 60 V first makes the list propose Boost, the
             // unreadable power then holds that choice while the output drops to 40 V, and
             // restoring 90 starts no refresh. OK therefore meets Boost with an output below the
             // input.
             dv::test::SetText(d, W::IDC_VO, "60");
             dv::test::SetText(d, W::IDC_PO_MIN, "x");
             dv::test::SetText(d, W::IDC_VO, "40");
             dv::test::SetText(d, W::IDC_PO_MIN, "90");
         },
         "Boost converter cannot be used to reduce the input voltage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Scene scene;
        W dlg;
        // 1.5 lies within the accepted range, above 1 and up to 10, so the snubber coefficient is
        // not what gets refused in the cases that leave it alone.
        dlg.m_strSnubber = "1.5";
        scene.scripts.Expect(W::IDD, [&](CDialog& d) {
            c.type(d);
            dv::test::Click(d, IDOK);
            EXPECT_FALSE(d.IsEnded());
            if (c.focus) {
                EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(c.focus));
            }
            // The refused OK leaves the modal loop running, so the script must end it itself; that
            // is why DoModal answers IDCANCEL below.
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(scene.scripts.Problems().empty());
        // An exact match with one text: a second message, or a different first one, fails the
        // case.
        EXPECT_EQ(scene.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(scene.boxes.log.at(0).type, static_cast<UINT>(MB_OK));
    }
}

TEST(DesignWizard, OkAnswersTheValuesTheTopologyAndTheChoices)
{
    // The input is 40 to 60 V in all cases, so the proposed entries follow from the output: 24 V
    // gives Buck (3), 80 V gives Boost (5), and 24 V with isolation gives Forward (32). The chosen
    // ones give BuckBoost (9) and Flyback (12).
    struct Case {
        bool isolation;
        const char* vo;
        const char* topology; // chosen by hand; null: the proposed one
        bool optimize;
        int id;
    } cases[] = {
        {false, "24", nullptr, true, 3},
        {false, "24", "BuckBoost", false, 9},
        {false, "80", nullptr, true, 5},
        {true, "24", nullptr, false, 32},
        {true, "24", "Flyback", true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vo) + " " + (c.topology ? c.topology : "proposed"));
        Scene scene;
        W dlg;
        dlg.m_strSnubber = "1.5";
        scene.scripts.Expect(W::IDD, [&](CDialog& d) {
            dv::test::Tick(d, W::IDC_ISOLATION, c.isolation);
            dv::test::SetText(d, W::IDC_PO_MAX, "60");
            dv::test::SetText(d, W::IDC_PO_MIN, "40");
            dv::test::SetText(d, W::IDC_VIN_MAX, "60");
            dv::test::SetText(d, W::IDC_VIN_MIN, "40");
            dv::test::SetText(d, W::IDC_VO, c.vo);
            dv::test::SetText(d, W::IDC_RIPPLE, "2.5");
            // Chosen after the voltages and the isolation, because those edits refresh the list
            // and could replace a choice made by hand.
            if (c.topology) dv::test::Choose(d, W::IDC_TOPOLOGY, c.topology);
            if (c.id == 12) dv::test::SetText(d, W::IDC_SNUBBER, "1.8");
            dv::test::Tick(d, W::IDC_OPTIMIZE, c.optimize);
            dv::test::Click(d, IDOK);
        });
        // An assertion, because the members compared below are the dialog's answer only once OK
        // has been accepted.
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(scene.scripts.Problems().empty());
        EXPECT_TRUE(scene.boxes.log.empty());
        EXPECT_DOUBLE_EQ(dlg.m_VinMin, 40);
        EXPECT_DOUBLE_EQ(dlg.m_VinMax, 60);
        EXPECT_DOUBLE_EQ(dlg.m_Vo, std::stod(c.vo));
        EXPECT_DOUBLE_EQ(dlg.m_PoMin, 40);
        EXPECT_DOUBLE_EQ(dlg.m_PoMax, 60);
        // The field takes a percentage and the member holds a fraction: 2.5 typed becomes 2.5 /
        // 100 = 0.025.
        EXPECT_DOUBLE_EQ(dlg.m_Ripple, 0.025);
        EXPECT_EQ(dlg.m_Topology, c.id);
        EXPECT_EQ(dlg.m_bOptimize, c.optimize);
        // The coefficient changes only where the flyback case typed 1.8; the other topologies hand
        // back the caller's 1.5 untouched.
        EXPECT_EQ(dlg.m_strSnubber, CString(c.id == 12 ? "1.8" : "1.5"));
    }
}

TEST(DesignWizard, HelpOpensTheCompleteDesignPage)
{
    Scene scene;
    dv::RecordingHelpViewer help;
    // Declared after the recorder it points to, so the scope ends before the recorder is
    // destroyed.
    dv::HelpScope helpScope(&help);
    W dlg;
    scene.scripts.Expect(W::IDD, [](CDialog& d) {
        dv::test::Click(d, W::IDC_HELP_WIZARD);
        EXPECT_FALSE(d.IsEnded());
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    // The count is asserted first because the next line indexes the first request, which would be
    // out of bounds if none had been recorded.
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].page, "DesignWizardDialog.htm");
}

} // namespace
