// The complete power-stage design run by the document over a small component database: the
// wizard's answer designed, installed as the single-loop design and its losses computed; the
// parts of least loss; a cancelled wizard; Modify Data asking for a recalculation with the values
// typed, or for "New specifications"; a design read from a file; the design file's bytes.
#include "document/CtrolDoc.h"
#include "document/CommandIds.h"
#include "tests/ArchiveBytes.h"
#include "tests/document/RecordingHost.h"
#include "tests/powerstage/DesignDatabase.h"

#include "plants/Plant.h"
#include "powerstage/DesignWizardRules.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dv::testing::Bytes;
using Calls = std::vector<std::string>;

// The wizard and Modify Data answer what the test scripts; both log what they were given.
class CompleteDesignHost : public dv::testing::RecordingHost {
public:
    // A script fills in the run and returns IDOK or IDCANCEL. With no script set, the wizard
    // counts as cancelled.
    std::function<int(DesignWizardRun&)> wizard;
    std::function<void(CCtrolDoc&, ModifyDataRun&)> modifyData;
    // The Modify Data script receives this document by reference, so the pointer must be set
    // before a script runs; Scene sets it right after installing the host.
    CCtrolDoc* doc = nullptr;
    std::vector<std::string> wizardSnubberTexts;
    std::vector<int> modifyDataUsing;

    // The script's return value goes straight back to the document as the dialog's result. The
    // snubber text is logged before the script can change it, so wizardSnubberTexts holds what the
    // document offered, not what was typed.
    int RunDesignWizard(DesignWizardRun& run) override
    {
        calls.push_back("wizard");
        wizardSnubberTexts.push_back(run.snubberText.str());
        return wizard ? wizard(run) : IDCANCEL;
    }
    // The answer travels in the run and not in the return value: the script sets usingValues and
    // newDesign, while IDCANCEL comes back in every case. Since usingValues is logged first,
    // modifyDataUsing shows the flag as the document passed it in.
    int RunModifyData(ModifyDataRun& run) override
    {
        calls.push_back("modify data");
        modifyDataUsing.push_back(run.usingValues);
        if (modifyData) modifyData(*doc, run);
        return IDCANCEL;
    }
};

// The reference buck: 40–60 V to 24 V, 40–60 W, 5 % ripple.
int ReferenceBuck(DesignWizardRun& run, bool optimize)
{
    // In order: lowest and highest input voltage, output voltage, lowest and highest power,
    // ripple. The ripple is a fraction here, 0.05 for 5 %, while the wizard's text field for it
    // holds "5".
    run.values = {40, 60, 24, 40, 60, 0.05};
    run.topology = design_wizard::kBuck;
    run.optimize = optimize;
    return IDOK;
}

// A titled document with a recording host, a filled part database and a wizard script that answers
// with the reference buck. The member order matters: boxScope takes the address of boxes, so boxes
// comes first, and since members are destroyed in reverse, the document goes before the
// message-box scope closes. host is a plain pointer that the scene does not delete.
struct Scene {
    explicit Scene(bool optimize = true)
    {
        doc = std::make_unique<CCtrolDoc>();
        doc->SetTitle("Design1");
        host = &dv::testing::RecordHost<CompleteDesignHost>(*doc);
        host->doc = doc.get();
        dv::testing::FillDesignDatabase(doc->m_completeDesign.m_Selector);
        // optimize is captured by value because the script runs after the constructor's parameter
        // is gone.
        host->wizard = [optimize](DesignWizardRun& run) { return ReferenceBuck(run, optimize); };
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& e : boxes.log) t.push_back(e.text.str());
        return t;
    }
    // An id for which GetCommandState returns false fails the test here, so it cannot pass
    // unnoticed as a disabled command.
    bool enabled(UINT id)
    {
        CCtrolDoc::CommandState state;
        EXPECT_TRUE(doc->GetCommandState(id, state));
        return state.enabled;
    }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    std::unique_ptr<CCtrolDoc> doc;
    CompleteDesignHost* host = nullptr;
};

// Keeps the order and the repeats of the calls, so a test can compare the exact sequence of
// dialogs and posts whatever else the host logged in between.
Calls Only(const Calls& calls, const std::vector<std::string>& kept)
{
    Calls c;
    for (const std::string& call : calls)
        if (std::find(kept.begin(), kept.end(), call) != kept.end()) c.push_back(call);
    return c;
}

// Filtering on these entries lets a test check absence as well as order: an expected list without
// a post means that neither of the two was sent.
const std::vector<std::string> kDialogsAndPosts = {"wizard", "modify data", "post 32858", "post 32853"};

TEST(CompleteDesign, TheReferenceBuckIsDesignedInstalledAndItsLossesComputed)
{
    Scene s;
    s.host->wizard = [](DesignWizardRun& run) {
        // Typing 1.8 over the offered 1.5 tells the two apart: the host's log must show 1.5, while
        // the document's start value and the design's coefficient must both become 1.8.
        run.snubberText = "1.8";
        return ReferenceBuck(run, true);
    };
    ASSERT_TRUE(s.enabled(doc_cmd::kCmdCompleteDesign));
    EXPECT_FALSE(s.enabled(doc_cmd::kCmdModifyCompleteDesign));
    s.doc->OnCmdMsg(doc_cmd::kCmdCompleteDesign, CN_COMMAND, nullptr, nullptr);
    CCtrolDoc& doc = *s.doc;
    // The text after << is evaluated only when the check fails, which means the log holds at least
    // one box, so front() is not called on an empty list.
    EXPECT_TRUE(s.boxes.log.empty()) << s.texts().front();
    EXPECT_EQ(s.host->wizardSnubberTexts, std::vector<std::string>{"1.5"});
    EXPECT_DOUBLE_EQ(doc.m_wizardStartValue, 1.8);
    EXPECT_DOUBLE_EQ(doc.m_completeDesign.m_SnubCoef, 1.8);
    // The order is part of the check: both posts go out before Modify Data opens on the new
    // design.
    EXPECT_EQ(Only(s.host->calls, kDialogsAndPosts),
              (Calls{"wizard", "post 32858", "post 32853", "modify data"}));
    EXPECT_EQ(s.host->modifyDataUsing, std::vector<int>{0});

    // The design, installed as a single loop.
    EXPECT_EQ(doc.m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_EQ(doc.m_completeDesignDone, 1);
    const CPlant& plant = *doc.m_outerRecord.GetPlant();
    EXPECT_EQ(plant.m_type, 3);
    EXPECT_EQ(plant.m_pDoc, &doc);
    EXPECT_NEAR(plant.m_L, 96e-6, 1e-12);
    EXPECT_DOUBLE_EQ(plant.m_Fsw, 200000);
    EXPECT_EQ(doc.m_outerRecord.m_sensor.m_type, 18);
    EXPECT_EQ(doc.m_outerRecord.m_compensator.m_type, 4);
    EXPECT_NEAR(doc.m_outerRecord.m_compensator.m_R11, 13450.9375, 1e-6);
    EXPECT_NEAR(doc.m_outerRecord.m_dat.getFc(), 13852.66, 0.005);
    EXPECT_DOUBLE_EQ(doc.m_outerRecord.m_dat.getPhM(), 45);
    // The divider is sized for the requirements' 40 W, not for the plant's 50 W.
    EXPECT_NEAR(doc.m_outerRecord.m_sensor.m_Jn[0], 12900, 1e-6);
    // The two resistances add up to 14400 ohms, which at 24 V take 576 / 14400 = 40 mW. That is
    // the PDivider term expected below, one thousandth of the 40 W.
    EXPECT_NEAR(doc.m_outerRecord.m_sensor.m_Jn[1], 1500, 1e-6);
    EXPECT_EQ(doc.GetTitle(), CString("Design1 - Plant: ") + plant.GetTypeName() + ", Sensor: " +
                                  doc.GetSensorComboName(18) + ", Compensator: " + doc.GetRegulatorComboName(4));

    // The record: the requirements, the control point, the losses point, the parts.
    const CompleteDesignResults& r = doc.m_completeDesignResults;
    // In order: input voltage minimum, control point, losses point and maximum; the same four for
    // the power; ripple; output voltage. The control point is the middle of each range, (40 + 60)
    // / 2 = 50, and the losses point pairs the highest input voltage with the lowest power.
    const double values[] = {40, 50, 60, 60, 40, 50, 40, 60, 0.05, 24};
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(r.values[static_cast<size_t>(i)], values[i]) << i;
    // moreValues holds the inductance, the capacitance and the switching frequency, in that order.
    EXPECT_NEAR(r.moreValues[0], 96e-6, 1e-12);
    EXPECT_NEAR(r.moreValues[1], 22e-6, 1e-15);
    EXPECT_DOUBLE_EQ(r.moreValues[2], 200000);
    EXPECT_EQ(r.mosfetName, "M100Vb");
    EXPECT_EQ(r.diodeName, "D100V10A");
    EXPECT_EQ(r.thirdPartName, "C22u63V");
    EXPECT_EQ(r.options[1], 1);

    // Its losses at 60 V and 40 W with the parts of least loss.
    const CLosses& l = doc.m_outerRecord.m_losses;
    // The first nine terms add up to PTotal: 260.109 mW in the MOSFET, 541.422 in the diode,
    // 11.719 in the capacitor, 131.264 in the inductor and 40 in the divider make about 984.51 mW.
    // The input power is then 40 + 0.9845 = 40.9845 W and the efficiency 40 / 40.9845 = 97.598 %.
    const struct {
        const char* name;
        double value, expected;
    } terms[] = {
        {"PswCond", l.m_PswCond, 13.5583e-3},   {"PswSwitch", l.m_PswSwitch, 206.551e-3},
        {"PswGate", l.m_PswGate, 40e-3},        {"PdCond", l.m_PdCond, 445.422e-3},
        {"PdSwitch", l.m_PdSwitch, 96e-3},      {"PCap", l.m_PCap, 11.7187e-3},
        {"PLcopper", l.m_PLcopper, 42.4421e-3}, {"PLcore", l.m_PLcore, 88.8216e-3},
        {"PDivider", l.m_PDivider, 40e-3},      {"PTotal", l.m_PTotal, 0.984513},
        {"Pin", l.m_Pin, 40.9845},
    };
    // The tolerance is relative, 0.005 % of each expected value, because the terms run from about
    // 12 mW to 41 W and no single absolute bound would suit both ends.
    for (const auto& t : terms) EXPECT_NEAR(t.value, t.expected, 0.5e-4 * t.expected) << t.name;
    EXPECT_NEAR(l.m_Efficiency, 97.5978, 0.5e-4);
    EXPECT_DOUBLE_EQ(l.m_VinLoss, 60);
    EXPECT_DOUBLE_EQ(l.m_PoLoss, 40);

    // A complete design is a design: the new-design commands go, Modify Data comes.
    EXPECT_FALSE(s.enabled(doc_cmd::kCmdCompleteDesign));
    EXPECT_TRUE(s.enabled(doc_cmd::kCmdModifyCompleteDesign));
}

// Without optimising, M100Va and D100V3A are taken and lose 0.4549 + 0.5707 = 1.0256 W; with it,
// the chosen pair loses 0.2601 + 0.5414 = 0.8015 W. The third case adds an equal MOSFET, and the
// earlier one must stay: a later part may win only with a strictly smaller loss.
TEST(CompleteDesign, OptimizeKeepsThePartsOfLeastLossAndTheEarlierOfEqualOnes)
{
    struct Case {
        bool optimize;
        bool twinOfTheBestMosfet; // a copy of M100Vb added after it
        const char* mosfet;
        const char* diode;
        double mosfetLoss, diodeLoss;
    } cases[] = {
        {true, false, "M100Vb", "D100V10A", 0.260109, 0.541422},
        {false, false, "M100Va", "D100V3A", 0.454907, 0.570740},
        {true, true, "M100Vb", "D100V10A", 0.260109, 0.541422},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.optimize ? "optimize" : "first") + (c.twinOfTheBestMosfet ? " twin" : ""));
        Scene s(c.optimize);
        if (c.twinOfTheBestMosfet) {
            // The twin differs from the original only in its name, so the losses are equal and the
            // name tells which of the two was kept.
            CMosfet twin = *s.doc->m_completeDesign.m_Selector.m_MosfetLst.getMosfetPtr(2);
            twin.Name = "M100Vb-twin";
            s.doc->m_completeDesign.m_Selector.m_MosfetLst.Add(&twin);
        }
        s.doc->CompleteDesign();
        EXPECT_EQ(s.doc->m_completeDesignResults.mosfetName, c.mosfet);
        EXPECT_EQ(s.doc->m_completeDesignResults.diodeName, c.diode);
        EXPECT_EQ(s.doc->m_completeDesign.m_strMosfetSel, c.mosfet);
        EXPECT_EQ(s.doc->m_completeDesign.m_strDiodeSel, c.diode);
        if (c.twinOfTheBestMosfet) {
            // Four candidates show that the twin passed the selection and really competed; without
            // this check the case would also pass if the twin had been left out.
            EXPECT_EQ(s.doc->m_completeDesign.m_Selector.m_MosfetCandidates.GetCount(), 4);
        }
        EXPECT_NEAR(s.doc->m_outerRecord.m_losses.m_PswTotal, c.mosfetLoss, 0.5e-6);
        EXPECT_NEAR(s.doc->m_outerRecord.m_losses.m_PdTotal, c.diodeLoss, 0.5e-6);
    }
}

TEST(CompleteDesign, ACancelledWizardLeavesANewDocumentAsItWas)
{
    Scene s;
    s.host->wizard = nullptr;
    const CompleteDesignResults before = s.doc->m_completeDesignResults;
    s.doc->CompleteDesign();
    // The whole call list is compared here, not a filtered one: cancelling must cause no other
    // host call.
    EXPECT_EQ(s.host->calls, Calls{"wizard"});
    EXPECT_EQ(s.doc->m_designType, CCtrolDoc::kDesignNone);
    EXPECT_EQ(s.doc->m_completeDesignDone, 0);
    EXPECT_EQ(s.doc->m_completeDesignResults, before);
    EXPECT_DOUBLE_EQ(s.doc->m_wizardStartValue, 1.5);
    EXPECT_TRUE(s.enabled(doc_cmd::kCmdCompleteDesign));
    EXPECT_TRUE(s.enabled(doc_cmd::kCmdSingleLoop));
}

// A design the database cannot make: the selector says why and the wizard opens again on what was
// typed (the texts, the isolation, the topology and "Optimize efficiency"), so that nothing is
// lost; cancelled there, a new document stays as it was.
TEST(CompleteDesign, AFailedDesignShowsWhyAndLeavesANewDocumentAsItWas)
{
    Scene s;
    // With no MOSFET to choose from, the selector cannot complete a design even though the
    // wizard's values are usable.
    s.doc->m_completeDesign.m_Selector.m_MosfetLst.ResetContent();
    const design_wizard::Texts typed{"40", "60", "24", "40", "60", "5"};
    std::vector<DesignWizardRun> runs;
    s.host->wizard = [&](DesignWizardRun& run) {
        // The run is copied on entry, before the script fills it, so runs[1] holds what the
        // document handed to the second wizard. Cancelling from the second call on ends the
        // reopening.
        runs.push_back(run);
        if (runs.size() > 1) return IDCANCEL;
        ReferenceBuck(run, false);
        run.texts = typed;
        run.isolation = false;
        run.topologyName = "Buck";
        return IDOK;
    };
    s.doc->CompleteDesign();
    EXPECT_EQ(s.boxes.log.size(), 1u); // the selector's reason
    EXPECT_EQ(Only(s.host->calls, kDialogsAndPosts), (Calls{"wizard", "wizard"}));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].reopen);
    EXPECT_TRUE(runs[1].reopen);
    EXPECT_EQ(runs[1].texts, typed);
    EXPECT_EQ(runs[1].topologyName, "Buck");
    EXPECT_FALSE(runs[1].optimize);
    EXPECT_EQ(runs[1].snubberText, "1.5");
    EXPECT_EQ(s.doc->m_completeDesignResults, CCtrolDoc().m_completeDesignResults);
    EXPECT_EQ(s.doc->m_designType, CCtrolDoc::kDesignNone);
    EXPECT_EQ(s.doc->m_completeDesignDone, 0);
    EXPECT_EQ(s.doc->m_outerRecord.GetPlant()->m_type, CCtrolDoc().m_outerRecord.GetPlant()->m_type);
    EXPECT_TRUE(s.enabled(doc_cmd::kCmdCompleteDesign));
}

TEST(CompleteDesign, RecalculatingWithTheTypedValuesSkipsTheWizardAndKeepsTheLossesPoint)
{
    Scene s;
    int runs = 0;
    // Modify Data's Recalculate: the values typed into the record, "using these values", a new run.
    s.host->modifyData = [&runs](CCtrolDoc& doc, ModifyDataRun& run) {
        // From the second dialog on, the script leaves the run alone, and that ends the chain of
        // recalculations.
        if (++runs > 1) return;
        CompleteDesignResults& r = doc.m_completeDesignResults;
        // The wizard's design had its losses point at 60 V and 40 W; these two values move it to
        // 50 V and 55 W.
        r.values[2] = 50;     // Vin_loss
        r.values[6] = 55;     // Po_loss
        r.moreValues[0] = 120e-6;
        r.mosfetName = "M100Va";
        run.usingValues = 1;
        run.newDesign = 1;
    };
    s.doc->CompleteDesign();
    CCtrolDoc& doc = *s.doc;
    // The wizard appears once only. The recalculation goes from Modify Data straight to a new
    // design, which sends both posts again and reopens the dialog.
    EXPECT_EQ(Only(s.host->calls, kDialogsAndPosts),
              (Calls{"wizard", "post 32858", "post 32853", "modify data", "post 32858", "post 32853", "modify data"}));
    // The second dialog is given 1 because the flag set by the first one is carried over into the
    // next run.
    EXPECT_EQ(s.host->modifyDataUsing, (std::vector<int>{0, 1}));
    EXPECT_EQ(doc.m_completeDesignRepeat, 1);
    EXPECT_TRUE(s.boxes.log.empty()) << "no reset question on a recalculation";
    EXPECT_EQ(doc.m_completeDesign.m_Mode, 1);

    const CompleteDesignResults& r = doc.m_completeDesignResults;
    EXPECT_NEAR(doc.m_outerRecord.GetPlant()->m_L, 120e-6, 1e-12);
    EXPECT_NEAR(r.moreValues[0], 120e-6, 1e-12);
    EXPECT_EQ(r.mosfetName, "M100Va"); // by name, not optimised again
    EXPECT_EQ(doc.m_completeDesign.m_strMosfetSel, "M100Va");
    EXPECT_DOUBLE_EQ(r.values[2], 50);
    EXPECT_DOUBLE_EQ(r.values[6], 55);
    const CLosses& l = doc.m_outerRecord.m_losses;
    // Both arrays follow the order of the record's first eight values. Compared with the wizard's
    // design, only the losses entries differ, 50 at index 2 and 55 at index 6; the limits and the
    // control point stay.
    const double record[] = {40, 50, 50, 60, 40, 50, 55, 60};
    const double losses[] = {l.m_VinMin, l.m_VinCtrl, l.m_VinLoss, l.m_VinMax, l.m_PoMin, l.m_PoCtrl, l.m_PoLoss, l.m_PoMax};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(losses[i], record[i]) << i;
    EXPECT_GT(l.m_Efficiency, 90);
    EXPECT_LT(l.m_Efficiency, 100);
}

TEST(CompleteDesign, NewSpecificationsOpenTheWizardAgain)
{
    Scene s;
    int wizards = 0;
    s.host->wizard = [&wizards](DesignWizardRun& run) { return ++wizards == 1 ? ReferenceBuck(run, true) : IDCANCEL; };
    // This script asks for a new design each time it runs. The cancelled second wizard ends the
    // chain, since Modify Data does not open after it.
    s.host->modifyData = [](CCtrolDoc&, ModifyDataRun& run) {
        run.usingValues = 0;
        run.newDesign = 1;
    };
    s.doc->CompleteDesign();
    EXPECT_EQ(Only(s.host->calls, kDialogsAndPosts),
              (Calls{"wizard", "post 32858", "post 32853", "modify data", "wizard"}));
    // The second wizard was cancelled: the first design stays.
    EXPECT_EQ(s.doc->m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_EQ(s.doc->m_outerRecord.GetPlant()->m_type, 3);
    EXPECT_EQ(s.doc->m_completeDesignResults.mosfetName, "M100Vb");
}

TEST(CompleteDesign, DecliningTheResetQuestionKeepsTheDesignAndItsRecord)
{
    Scene s;
    int wizards = 0;
    s.host->wizard = [&wizards](DesignWizardRun& run) {
        ReferenceBuck(run, true);
        // The second wizard asks for 20 V instead of 24, so finding 24 afterwards shows that the
        // refused specifications left no trace in the record or the plant.
        if (++wizards == 2) run.values = {40, 60, 20, 40, 60, 0.05};
        return IDOK;
    };
    int dialogs = 0;
    s.host->modifyData = [&dialogs](CCtrolDoc&, ModifyDataRun& run) {
        run.usingValues = 0;
        run.newDesign = ++dialogs == 1 ? 1 : 0; // New specifications, once
    };
    // The answer is queued before the run. The log ends with a single box, so the first design
    // asks nothing and IDNO meets the question raised by the second.
    s.boxes.answers.push_back(IDNO);
    s.doc->CompleteDesign();
    ASSERT_EQ(s.texts(), std::vector<std::string>{CCtrolDoc::kResetQuestion});
    EXPECT_EQ(Only(s.host->calls, kDialogsAndPosts),
              (Calls{"wizard", "post 32858", "post 32853", "modify data", "wizard"}));
    const CompleteDesignResults& r = s.doc->m_completeDesignResults;
    EXPECT_DOUBLE_EQ(r.values[9], 24);
    EXPECT_DOUBLE_EQ(r.values[0], 40);
    EXPECT_EQ(r.mosfetName, "M100Vb");
    EXPECT_DOUBLE_EQ(s.doc->m_outerRecord.GetPlant()->m_Vo, 24);
    EXPECT_FALSE(s.doc->m_completeDesign.m_pPlant) << "designed again from the record when needed";
}

TEST(CompleteDesign, ModifyDataCommandRunsTheDialogAndANewDesignWhenAsked)
{
    Scene s;
    s.doc->CompleteDesign();
    // The first design is only preparation; clearing both logs leaves the lists below with what
    // the command itself causes.
    s.host->calls.clear();
    s.host->modifyDataUsing.clear();
    int runs = 0;
    s.host->modifyData = [&runs](CCtrolDoc&, ModifyDataRun& run) {
        run.usingValues = 1;
        run.newDesign = ++runs == 1 ? 1 : 0;
    };
    s.doc->OnCmdMsg(doc_cmd::kCmdModifyCompleteDesign, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Only(s.host->calls, kDialogsAndPosts),
              (Calls{"modify data", "post 32858", "post 32853", "modify data"}));
    EXPECT_EQ(s.host->modifyDataUsing, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.doc->m_completeDesignRepeat, 1);
}

// The bytes a design file holds for a string of fewer than 255 characters.
void Put(Bytes& b, const std::string& text)
{
    // One length byte followed by the characters, with no terminator.
    b.push_back(static_cast<std::uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
}
// Writes the value's raw bytes, so the width follows T; that is why the integers name std::int32_t
// explicitly. Text must be passed as std::string: a bare literal would match this template as
// const char* and put the pointer's bytes into the block.
template <class T>
void Put(Bytes& b, T value)
{
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}

TEST(CompleteDesign, TheDesignFileKeepsTheRecordTheLossesAndTheFlags)
{
    Scene s;
    s.doc->CompleteDesign();
    CCtrolDoc& doc = *s.doc;
    const Bytes file = dv::testing::store(doc);

    // The complete-design block as the file lays it out: done, fresh and "using these values",
    // the ten values, the MOSFET and diode names, L, C, fsw, the capacitor name, the capacitor
    // count and the narrow-layout flag, the snubber coefficient.
    const CompleteDesignResults& r = doc.m_completeDesignResults;
    Bytes block;
    Put<std::int32_t>(block, 1);
    Put<std::int32_t>(block, 1);
    Put<std::int32_t>(block, 0);
    for (double v : r.values) Put(block, v);
    Put(block, std::string("M100Vb"));
    Put(block, std::string("D100V10A"));
    for (double v : r.moreValues) Put(block, v);
    Put(block, std::string("C22u63V"));
    Put<std::int32_t>(block, 1);
    Put<std::int32_t>(block, 0);
    Put(block, 1.5);
    // The block is looked for as one unbroken run, wherever it starts in the file. A changed
    // order, a different width or an extra field between two others makes the search fail.
    EXPECT_NE(std::search(file.begin(), file.end(), block.begin(), block.end()), file.end());

    auto back = std::make_unique<CCtrolDoc>();
    ASSERT_EQ(dv::testing::load(*back, file), 0u);
    EXPECT_EQ(back->m_completeDesignResults, r);
    EXPECT_EQ(back->m_completeDesignDone, 1);
    EXPECT_EQ(back->m_completeDesignFresh, 1);
    EXPECT_EQ(back->m_completeDesignRepeat, 0);
    EXPECT_DOUBLE_EQ(back->m_wizardStartValue, 1.5);
    EXPECT_EQ(dv::testing::store(back->m_outerRecord.m_losses), dv::testing::store(doc.m_outerRecord.m_losses));
    EXPECT_NEAR(back->m_outerRecord.m_losses.m_PTotal, 0.984513, 0.5e-6);
    // The loop design of the file's document sizes its divider for the same power.
    EXPECT_DOUBLE_EQ(back->GetLoopDesignContext().completeDesignPower, 40);
    EXPECT_EQ(back->GetLoopDesignContext().completeDesign, 1);
    // Storing the loaded document must give the same bytes again, which catches a stored value
    // that loading drops or alters.
    EXPECT_EQ(dv::testing::store(*back), file);
}

TEST(CompleteDesign, ModifyDataOnADesignReadFromAFileFirstDesignsItFromTheRecord)
{
    Bytes file;
    {
        // This scene ends with its block, so only the file's bytes reach the second document.
        Scene s;
        s.doc->CompleteDesign();
        file = dv::testing::store(*s.doc);
    }
    Scene s;
    ASSERT_EQ(dv::testing::load(*s.doc, file), 0u);
    // Loading brings back the record and the installed loop but no working plant in
    // m_completeDesign, so the command has to design from the record before the dialog can use it.
    EXPECT_FALSE(s.doc->m_completeDesign.m_pPlant);
    const Bytes installed = dv::testing::store(s.doc->m_outerRecord);
    const CompleteDesignResults record = s.doc->m_completeDesignResults;
    Bytes atDialog;
    s.host->modifyData = [&atDialog](CCtrolDoc& doc, ModifyDataRun&) {
        // The snapshot must come before the losses call below, which writes into the same outer
        // record. If the dialog never opened, atDialog would stay empty and the last comparison
        // would fail.
        atDialog = dv::testing::store(doc.m_outerRecord);
        // What the dialog's figures and best-part buttons work on.
        const CGenDatWiz& w = doc.m_completeDesign;
        // A failed ASSERT leaves only this script, not the whole test, and it compiles here
        // because the script returns void.
        ASSERT_TRUE(w.m_pPlant);
        EXPECT_EQ(w.m_Mode, 1);
        EXPECT_EQ(w.m_Topology, 3);
        EXPECT_DOUBLE_EQ(w.m_VoCtrl, 24);
        EXPECT_DOUBLE_EQ(w.m_SwitchFreq, 200000);
        EXPECT_EQ(w.m_strMosfetSel, "M100Vb");
        EXPECT_EQ(w.m_strDiodeSel, "D100V10A");
        ASSERT_EQ(doc.CalculateCompleteDesignLosses(), 1);
        EXPECT_NEAR(doc.m_outerRecord.m_losses.m_PTotal, 0.984513, 0.5e-6);
    };
    s.doc->OnModifyCompleteDesign();
    // Neither the wizard nor a post appears: rebuilding the working design does not count as
    // installing a new one.
    EXPECT_EQ(Only(s.host->calls, kDialogsAndPosts), Calls{"modify data"});
    EXPECT_TRUE(s.boxes.log.empty());
    EXPECT_EQ(s.doc->m_completeDesignResults, record);
    EXPECT_TRUE(atDialog == installed) << "the installed design, with its losses, is untouched";
}

TEST(CompleteDesign, LossesAreComputedOnlyForAPowerStageOfASingleLoop)
{
    Scene s;
    EXPECT_EQ(s.doc->CalculateCompleteDesignLosses(), 0) << "no power stage installed";
    s.doc->CompleteDesign();
    ASSERT_EQ(s.doc->CalculateCompleteDesignLosses(), 1);
    // Only the design type changes and the power stage stays in place, so the 0 below comes from
    // the type alone.
    s.doc->m_designType = CCtrolDoc::kDesignPeakCurrentMode;
    EXPECT_EQ(s.doc->CalculateCompleteDesignLosses(), 0);
}

} // namespace
