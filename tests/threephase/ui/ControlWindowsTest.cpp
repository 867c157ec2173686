// The windows of the sensors, compensators, control structure and modulator on the program's own
// blocks.
#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"
#include "threephase/CompensatorCurrent.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorCurrent.h"
#include "threephase/ui/CompensatorCurrentDlg.h"
#include "threephase/ui/CompensatorVoltageDlg.h"
#include "threephase/ui/ControlDlg.h"
#include "threephase/ui/ModulatorDlg.h"
#include "threephase/ui/SensorCurrentDlg.h"
#include "threephase/ui/SensorVoltageVoDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the dialog of a block with what a test needs to look at: its lists by option key and
// whether its edits are enabled.
template <class Dlg>
class Open : public Dlg {
public:
    using Dlg::Dlg;
    using Dlg::OnCancel;
    using Dlg::OnOK;
    // Returns the texts of the list kept under an option key, in list order, so that one
    // comparison checks names, order and count. A key with no list gives an empty vector, and the
    // comparison then fails without stopping the test. Visibility is not looked at: a hidden list
    // still returns its items, which is why Shown exists.
    std::vector<CString> Items(int key)
    {
        std::vector<CString> items;
        const auto it = this->m_optionLists.find(key);
        if (it == this->m_optionLists.end()) return items;
        for (int i = 0; i < it->second->GetCount(); ++i) {
            CString t;
            it->second->GetLBText(i, t);
            items.push_back(t);
        }
        return items;
    }
    // The window handle is checked before visibility is asked for, so a list that is missing or
    // not yet created counts as not shown.
    bool Shown(int key)
    {
        const auto it = this->m_optionLists.find(key);
        return it != this->m_optionLists.end() && it->second->m_hWnd && it->second->IsWindowVisible();
    }
    // Gives the control id that dv::test::Choose needs to drive a list the way a user would.
    // Unlike Items, a missing key throws out of at(), so call it just for lists the block is known
    // to have.
    int ListId(int key) { return this->m_optionLists.at(key)->GetDlgCtrlID(); }
    // One flag per input of the block, in the block's input order. The block's input count sets
    // the length, so edits beyond it are left out: a compensator gives four flags in analog and
    // six in digital. The second bound guards against a window with fewer edits than inputs.
    std::vector<bool> EditsEnabled()
    {
        std::vector<bool> enabled;
        const size_t n = this->m_element->GetInputPtrs().size();
        for (size_t i = 0; i < n && i < this->m_edits.size(); ++i) enabled.push_back(this->m_edits[i]->IsWindowEnabled());
        return enabled;
    }
};

// Each test gets a converter of its own, so a mode set in one test does not reach the next. model
// must stay declared first: the references below are bound to its entities while the fixture is
// constructed.
class ControlWindows : public ::testing::Test {
protected:
    CConverter model{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(model.GetEntity(0));
    CCompensatorCurrent& current = *dynamic_cast<CCompensatorCurrent*>(model.GetEntity(10));
    CCompensatorVoltage& voltage = *dynamic_cast<CCompensatorVoltage*>(model.GetEntity(12));
    CSensorCurrent& sensor = *dynamic_cast<CSensorCurrent*>(model.GetEntity(3));

    // Creates the window on the model's own block, so changes made through diagram or the block
    // references can be looked for in the window. A failed Create is recorded but the window is
    // still returned, as a fatal assertion cannot be used in a function that returns a value. The
    // caller owns the window, which goes before the model because test locals are destroyed before
    // the fixture.
    template <class Dlg>
    std::unique_ptr<Open<Dlg>> Make(int type)
    {
        auto dlg = std::make_unique<Open<Dlg>>(&model, model.GetEntity(type));
        EXPECT_TRUE(dlg->Create(TRUE));
        return dlg;
    }
};

using Names = std::vector<CString>;
using Flags = std::vector<bool>;

// Takes one window through three control shapes without reopening it, so each expectation also
// checks that the refresh replaces the old items. The order matters: the parallel form left by the
// P-resonant step decides the names expected at the end.
TEST_F(ControlWindows, CompensatorListsFollowTheShape)
{
    auto dlg = Make<CCompensatorCurrentDlg>(10);
    EXPECT_EQ(dlg->Items(1), (Names{"Standard form", "Parallel form"}));
    EXPECT_EQ(dlg->Items(2), (Names{"PhM and Fc", "Kp and Ti"}));
    // The flags go in pairs that follow the groups of list 2: the first group opens edits 0 and 1,
    // the second 2 and 3, the third 4 and 5.
    EXPECT_EQ(dlg->EditsEnabled(), (Flags{true, true, false, false}));

    diagram.SetControl(CUnifilar::kControlAlphaBetaPR);
    EXPECT_EQ(dlg->Items(1), Names{"Parallel form"});
    EXPECT_EQ(dlg->Items(2), (Names{"PhM and Fc", "Kp and Ki"}));
    // The block itself must change form, not just the list, since the standard form is no longer
    // offered.
    EXPECT_EQ(current.GetForm(), CCompensatorBlock::kParallelForm);

    diagram.SetControl(CUnifilar::kControlDq);
    diagram.SetDigital(true);
    // With the form list hidden, the second group reads "Kp and Ti" again although the block is
    // still in parallel form.
    EXPECT_FALSE(dlg->Shown(1));
    EXPECT_EQ(dlg->Items(2), (Names{"PhM and Fc", "Kp and Ti", "Kz and Rz"}));
    EXPECT_EQ(dlg->EditsEnabled(), (Flags{true, true, false, false, false, false}));
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(2), CString("Kz and Rz")));
    EXPECT_EQ(current.GetEditGroup(), CCompensatorBlock::kGroupKzRz);
    EXPECT_EQ(dlg->EditsEnabled(), (Flags{false, false, false, false, true, true}));

    // Leaving digital with "Kz and Rz": the refresh goes back to "PhM and Fc".
    diagram.SetDigital(false);
    EXPECT_EQ(current.GetEditGroup(), CCompensatorBlock::kGroupPhMFc);
    // The P-resonant control above left the block in parallel form.
    EXPECT_EQ(dlg->Items(2), (Names{"PhM and Fc", "Kp and Ki"}));
}

// The second group is named after the form, "Kp and Ti" or "Kp and Ki", so a form change falls
// back to "PhM and Fc", the pair both forms share.
TEST_F(ControlWindows, FormChangeResetsThePairAndCancelKeepsIt)
{
    auto dlg = Make<CCompensatorVoltageDlg>(12);
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(2), CString("Kp and Ti")));
    EXPECT_EQ(voltage.GetEditGroup(), CCompensatorBlock::kGroupKpTi);
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(1), CString("Parallel form")));
    EXPECT_EQ(voltage.GetForm(), CCompensatorBlock::kParallelForm);
    EXPECT_EQ(voltage.GetEditGroup(), CCompensatorBlock::kGroupPhMFc);
    EXPECT_EQ(dlg->Items(2), (Names{"PhM and Fc", "Kp and Ki"}));

    // Cancel takes back a group change but not the form.
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(2), CString("Kp and Ki")));
    // Called directly, not through a click. The group expected afterwards is the one the form
    // change left, and the same window is used again below, so its lists must outlive the cancel.
    dlg->OnCancel();
    EXPECT_EQ(voltage.GetEditGroup(), CCompensatorBlock::kGroupPhMFc);
    EXPECT_EQ(voltage.GetForm(), CCompensatorBlock::kParallelForm);
    // "PhM and Fc" survives any form change.
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(1), CString("Standard form")));
    EXPECT_EQ(voltage.GetEditGroup(), CCompensatorBlock::kGroupPhMFc);
}

// A design point set on the block from outside the window must move the values without touching
// the user's choice of pair.
TEST_F(ControlWindows, DesignPointKeepsTheGroupShownInTheWindow)
{
    auto dlg = Make<CCompensatorCurrentDlg>(10);
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(2), CString("Kp and Ti")));
    current.ApplyDesignPoint(800.0, 60.0);
    EXPECT_EQ(current.GetEditGroup(), CCompensatorBlock::kGroupKpTi);
    CString group;
    // The text is read from the list itself, because the block could keep its group while a
    // refresh reset the selection on screen.
    dlg->GetDlgItem(dlg->ListId(2))->GetWindowText(group);
    EXPECT_EQ(group, CString("Kp and Ti"));
    EXPECT_EQ(current.GetFields().Fc, 800.0);
}

// The choices of lists 2 and 3 depend on list 1: oversampling adds a third item to both, and going
// back must also drop a choice that no longer exists.
TEST_F(ControlWindows, SensorListsGrowWithOversampling)
{
    diagram.SetDigital(true);
    auto dlg = Make<CSensorCurrentDlg>(3);
    // Set after the window is open, so the lists checked next come from a refresh and not from the
    // window's creation.
    sensor.SetDigitalFilter(true);
    EXPECT_EQ(dlg->Items(2), (Names{"Single update", "Double update"}));
    EXPECT_EQ(dlg->Items(3), (Names{"IIR First order", "IIR Second order"}));
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(1), CString("Oversampling")));
    EXPECT_EQ(dlg->Items(2), (Names{"Single update", "Double update", "Multisampling update"}));
    EXPECT_EQ(dlg->Items(3).size(), 3u);
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(2), CString("Multisampling update")));
    EXPECT_EQ(sensor.GetModulatingTechnique(), CSensorCurrent::kMultisamplingUpdate);
    // "Multisampling update" is still selected here and is not offered with synchronized sampling,
    // so the block has to fall back to the single update as the list shrinks to two.
    ASSERT_TRUE(dv::test::Choose(*dlg, dlg->ListId(1), CString("Synchronized sampling")));
    EXPECT_EQ(sensor.GetModulatingTechnique(), CSensorCurrent::kSingleUpdate);
    EXPECT_EQ(dlg->Items(2).size(), 2u);
}

// The same open window is checked before and after the main filter changes, so the buttons must
// follow the diagram without a reopening.
TEST_F(ControlWindows, ControlStructureButtonsOnlyWithActiveDamping)
{
    auto dlg = Make<CControlDlg>(7);
    EXPECT_FALSE(dv::test::IsEnabled(*dlg, IDOK));
    EXPECT_FALSE(dv::test::IsEnabled(*dlg, IDCANCEL));
    diagram.SetMainFilter(CUnifilar::kFilterLCLActive);
    EXPECT_TRUE(dv::test::IsEnabled(*dlg, IDOK));
    EXPECT_TRUE(dv::test::IsEnabled(*dlg, IDCANCEL));
}

// Checks just that each picture can be written; what the pictures show is left to the eye.
TEST_F(ControlWindows, PicturesOfTheWindowsForALook)
{
    const std::string folder = dv::testing::TestOutputFolder("threephase");
    diagram.SetDigital(true);
    sensor.SetDigitalFilter(true);
    sensor.SetSamplingTechnique(1);
    auto a = Make<CSensorCurrentDlg>(3);
    auto b = Make<CSensorVoltageVoDlg>(5);
    auto c = Make<CControlDlg>(7);
    auto d = Make<CModulatorDlg>(8);
    auto e = Make<CCompensatorCurrentDlg>(10);
    diagram.SetDigital(false);
    auto f = Make<CCompensatorVoltageDlg>(12);
    // Holds plain pointers, so the six windows above must stay alive until the loop is done.
    const std::pair<CWnd*, const char*> windows[] = {{a.get(), "current-sensor"}, {b.get(), "voltage-sensor"},
                                                     {c.get(), "control-structure"}, {d.get(), "modulator"},
                                                     {e.get(), "current-compensator"},
                                                     {f.get(), "voltage-compensator"}};
    // A picture that fails is reported under its name and the loop goes on to the rest.
    for (const auto& [window, name] : windows)
        EXPECT_TRUE(dv::SavePng(window, CString(folder + "/" + name + ".png"))) << name;
}

} // namespace
