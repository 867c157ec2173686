// The design flows split at their dialogs (what the dialog is filled with, what OK and Cancel
// do), "Modify data", "Digital control", "Reset all", the method box, the solution-map limits,
// the sweep ends and the windows the document closes with it. The dialogs are scripted.
#include "document/CtrolDoc.h"
#include "document/CommandIds.h"
#include "document/DesignInputs.h"
#include "tests/document/DesignFixtures.h"
#include "tests/document/FlowHost.h"
#include "tests/document/GraphFixture.h"

#include "core/AppState.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Services.h"

#include "tests/ArchiveBytes.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace dv::testing;
using Calls = std::vector<std::string>;

// Keeps the organise-on-change option at a value for one test.
class OrganizeOption {
public:
    // The old value is read in the initialiser list, which runs before the body sets the new one,
    // so m_saved holds what was there before the test.
    explicit OrganizeOption(int value) : m_saved(GetOrganizeOnChange()) { SetOrganizeOnChange(value); }
    // Runs on each way out of the test, also when a failed ASSERT returns early, so the option
    // does not carry over into the next test.
    ~OrganizeOption() { SetOrganizeOnChange(m_saved); }

private:
    int m_saved;
};

// The calls from the first one equal to `from` on.
Calls From(const Calls& calls, const std::string& from)
{
    // When `from` was never logged the iterator is the end and the result is an empty list, so a
    // comparison with an expected tail fails in the normal way.
    auto it = std::find(calls.begin(), calls.end(), from);
    return Calls(it, calls.end());
}

// Both loop records as a design file holds them.
Bytes RecordBytes(CCtrolDoc& doc)
{
    // The outer record comes first and the inner one after it. Equal results before and after a
    // step mean that neither record changed in what is stored.
    Bytes bytes = store(doc.m_outerRecord);
    const Bytes inner = store(doc.m_innerRecord);
    bytes.insert(bytes.end(), inner.begin(), inner.end());
    return bytes;
}

// Where two byte strings first differ, for the failure message.
size_t FirstDifference(const Bytes& a, const Bytes& b)
{
    // The search stops at the end of the shorter string. For {1, 2, 3} and {1, 9, 3} the result is
    // 1; for two equal strings it is their size, which is why callers expect the size of the saved
    // bytes.
    const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<size_t>(m.first - a.begin());
}

bool Has(const Calls& calls, const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

// What a finished flow ends with: the method box made again, then the two posted commands.
const Calls kFlowTail = {"destroy", "status ", "create", "show 5", "map opened", "post 32858", "post 32853"};

// ---- Single loop ----

TEST(Flows, SingleLoopDialogStartsFromTheOuterRecordWithThePresetKind)
{
    const OrganizeOption option(0);
    auto doc = Type3Design();
    FlowHost& host = AttachFlowHost(*doc);
    // The minimum phase margin and the digital choice are given values of their own here, so that
    // the dialog's 42 and 1 can be traced back to the record.
    doc->m_outerRecord.m_dat.PhMmin = 42;
    doc->m_outerRecord.m_values.digitalChoice = 1;
    const struct {
        // The code selects the preset and is in general not the preset itself: 1 gives 99, 12
        // gives 26, 203 gives 38, and only 16 stays 16. The flag arrives unchanged as the dialog's
        // open mode.
        int code, flag, kind;
    } cases[] = {{1, 0, 99}, {12, 1, 26}, {13, 1, 27}, {16, 1, 16}, {202, 0, 2}, {203, 0, 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The checks sit inside the dialog function, so they would be skipped without a sound if
        // the flow opened no dialog. This flag turns that into a failure.
        bool ran = false;
        host.singleLoop = [&](SingleLoopInput& in) {
            ran = true;
            EXPECT_EQ(in.presetKind, c.kind);
            EXPECT_EQ(in.openMode, c.flag);
            EXPECT_EQ(std::string(in.title), "Single loop DC-DC converter");
            EXPECT_EQ(in.fmin, 10);
            EXPECT_EQ(in.fmax, 1e6);
            EXPECT_EQ(in.fc, 20000);
            EXPECT_EQ(in.phM, 60);
            EXPECT_EQ(in.phMmin, 42);
            EXPECT_EQ(in.digital, 1);
            // The dialog works on a copy of the record's plant, of the record's class.
            EXPECT_NE(in.plant.get(), doc->m_outerRecord.GetPlant());
            EXPECT_EQ(in.plant->m_type, 3);
            // typeid is given the objects and not the pointers, so it compares the classes the two
            // plants were made as. The type number alone would not show a copy made as another
            // class.
            EXPECT_EQ(typeid(*in.plant), typeid(*doc->m_outerRecord.GetPlant()));
            EXPECT_EQ(in.sensor.m_type, 18);
            EXPECT_EQ(in.compensator.m_type, 4);
            EXPECT_EQ(in.modulator.m_type, 23);
            // Cancel leaves the record as it is, so the next code in the table starts from the
            // same design.
            return IDCANCEL;
        };
        doc->DesignSingleLoop(c.code, c.flag);
        EXPECT_TRUE(ran);
    }
    // The two commands that start it.
    int kind = 0, mode = -1;
    host.singleLoop = [&](SingleLoopInput& in) {
        // The two variables start at 0 and -1, which are not the values expected from the first
        // command, so the checks after it cannot pass unless the dialog ran.
        kind = in.presetKind, mode = in.openMode;
        return IDCANCEL;
    };
    doc->OnSingleLoop();
    EXPECT_EQ(kind, 99);
    EXPECT_EQ(mode, 0);
    // The generic control system gives the same preset and mode as code 16 with flag 1 in the
    // table above, just as the single loop command matches code 1 with flag 0.
    doc->OnGenericControlSystem();
    EXPECT_EQ(kind, 16);
    EXPECT_EQ(mode, 1);
    // A code no caller uses opens nothing.
    host.calls.clear();
    doc->DesignSingleLoop(5, 0);
    EXPECT_TRUE(host.calls.empty());
}

// The answer of the dialog: the buck with a divider and a Type 3, 20 kHz and 60 degrees over
// 10 Hz to 1 MHz, a minimum phase margin of 7.
int AnswerBuckType3(SingleLoopInput& in, int compensatorType = 4)
{
    CopyPlantInto(in.plant, *DefaultPlant(3));
    // The ratio 2.5 / 3.3 is about 0.758 and brings an output of 3.3 down to 2.5, the same 2.5
    // that the compensator is given below.
    SetDivider(in.sensor, 2.5 / 3.3, 3.3);
    SetGain(in.modulator, 1 / 1.8);
    SetCompensatorType(in.compensator, compensatorType, 10000, 2.5);
    in.fc = 20000;
    in.fmax = 1e6;
    in.fmin = 10;
    in.phM = 60;
    in.phMmin = 7;
    in.digital = 0;
    // Returning OK lets a test use this function directly as the dialog's answer. A test that
    // needs another result calls it for the data and returns its own.
    return IDOK;
}

// The document starts without a design, so OK has nothing to replace, and the test sets up no
// answer to a question.
TEST(Flows, SingleLoopOkStoresDesignsAndFinishes)
{
    // With organising off, the log has no "main" or "box" entries, which do appear in the method
    // box test that turns it on. The exact comparison with kFlowTail relies on this.
    const OrganizeOption option(0);
    auto doc = NewDoc(CCtrolDoc::kDesignNone);
    FlowHost& host = AttachFlowHost(*doc);
    // A method other than 0 is set first, so the 0 expected below shows that the flow itself goes
    // back to the K method.
    doc->m_outerRecord.m_values.designMethod = 2;
    host.singleLoop = [](SingleLoopInput& in) { return AnswerBuckType3(in); };
    doc->OnSingleLoop();

    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignSingleLoop);
    const CDocDat& r = doc->m_outerRecord;
    EXPECT_EQ(r.GetPlant()->m_type, 3);
    EXPECT_EQ(r.m_dat.fmin, 10);
    EXPECT_EQ(r.m_dat.fmax, 1e6);
    EXPECT_EQ(r.m_dat.PhMmin, 7);
    EXPECT_EQ(r.m_values.designMethod, 0);
    // Designed on the K method: the loop crosses 0 dB at fc.
    EXPECT_NEAR(std::abs(LoopGainAt(r, 20000)), 1.0, 1e-6);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(r.m_values.methodBoxFlag, 1);
    // This must be an ASSERT: with fewer than seven calls logged, the subtraction in the next
    // statement would step in front of the start of the list.
    ASSERT_GE(host.calls.size(), kFlowTail.size());
    // Only the last seven calls are compared. The dialog entry and whatever the flow logs while it
    // stores and redraws come before them and do not matter here.
    EXPECT_EQ(Calls(host.calls.end() - static_cast<long>(kFlowTail.size()), host.calls.end()), kFlowTail);
}

TEST(Flows, EquationCompensatorKeepsItsCoefficientsAndTheFixedFlag)
{
    const OrganizeOption option(0);
    dv::ScriptedMessageBoxes boxes;
    // The scope is given a pointer to the script, so the script has to be declared first. Locals
    // are destroyed in reverse order, which keeps the pointer valid for as long as the scope
    // lives.
    dv::MessageBoxScope scope(&boxes);
    for (int type : {86, 87}) {
        SCOPED_TRACE(type);
        auto doc = NewDoc(CCtrolDoc::kDesignNone);
        FlowHost& host = AttachFlowHost(*doc);
        // 2000/(s + 100), given as the user's equation compensator.
        CMetaFunci given;
        host.singleLoop = [&](SingleLoopInput& in) {
            // The common answer goes in first because it sets up the compensator; the equation's
            // coefficients must be the last thing written to it.
            AnswerBuckType3(in, type);
            CMetaFunci& c = in.compensator;
            // Row 2 is the numerator and row 3 the denominator. Index 4 holds the constant term
            // and index 3 the factor of s, so the three values read 2000 over 1·s + 100.
            c.m_poly[2][4] = 2000, c.m_poly[3][3] = 1, c.m_poly[3][4] = 100;
            // The copy is taken at the moment the dialog answers, so the comparison below covers
            // the full length of both rows and not just the three coefficients set here.
            given = c;
            return IDOK;
        };
        // Set to 0 by hand, so that the check after the flow shows that designing with an equation
        // compensator did not raise the flag.
        doc->m_outerRecord.m_own.fixedCompensator = 0;
        doc->OnSingleLoop();
        const CMetaFunci& c = doc->m_outerRecord.m_compensator;
        EXPECT_EQ(c.m_type, type);
        for (int k : {2, 3})
            for (int j = 0; j < CMetaFunci::kPolyLength; ++j) EXPECT_EQ(c.m_poly[k][j], given.m_poly[k][j]);
        EXPECT_EQ(doc->m_outerRecord.m_own.fixedCompensator, 0);
    }
}

TEST(Flows, SingleLoopCancelKeepsWhatStartCalculationsStored)
{
    // Cancelled at once: nothing changes.
    {
        auto doc = Type3Design();
        FlowHost& host = AttachFlowHost(*doc);
        const Bytes before = RecordBytes(*doc);
        // Cleared right before the command, so that a modified document afterwards can only be the
        // flow's doing.
        doc->SetModifiedFlag(FALSE);
        // No function is set for the dialog, so the host logs it and answers IDCANCEL by itself.
        doc->OnSingleLoop();
        EXPECT_EQ(RecordBytes(*doc), before);
        EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignSingleLoop);
        EXPECT_EQ(host.calls, Calls{"dialog single loop"});
        EXPECT_FALSE(doc->IsModified());
    }
    // "Start calculations" stored a design, then Cancel: it stays.
    auto doc = NewDoc(CCtrolDoc::kDesignNone);
    FlowHost& host = AttachFlowHost(*doc);
    host.singleLoop = [&](SingleLoopInput& in) {
        AnswerBuckType3(in);
        doc->m_designType = CCtrolDoc::kDesignSingleLoop;
        // The input data must be stored before the calculation below, which is not given them and
        // has only the document to work on. All of this happens while the flow is still waiting
        // for the dialog's answer.
        doc->SetInputDataSL(*in.plant, in.sensor, in.compensator, in.modulator, in.fc, in.fmax, in.fmin, in.phM,
                            in.phMmin, in.digital);
        doc->CalcSingleLoop(0, 1);
        return IDCANCEL;
    };
    doc->OnSingleLoop();
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_type, 3);
    EXPECT_NEAR(std::abs(LoopGainAt(doc->m_outerRecord, 20000)), 1.0, 1e-6);
    // The stored design stays, but Cancel does not run the end of a finished flow, which would
    // post this command.
    EXPECT_FALSE(Has(host.calls, "post 32858"));
}

// ---- Double loop and PFC ----

TEST(Flows, DoubleLoopAndPfcCancelPutEverythingBack)
{
    const OrganizeOption option(0);
    const struct {
        const char* what;
        // Each case builds its own document, so nothing the first dialog leaves behind can reach
        // the second case.
        std::function<std::unique_ptr<CCtrolDoc>()> make;
        std::function<void(CCtrolDoc&)> run;
        bool pfc;
    } cases[] = {
        {"double loop", DoubleLoopDesign, [](CCtrolDoc& d) { d.OnAverageCurrentControl(); }, false},
        {"pfc", PfcDesign, [](CCtrolDoc& d) { d.OnPfcBoostConverter(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = c.make();
        FlowHost& host = AttachFlowHost(*doc);
        // Both loop numbers start at 1 because the dialog below sets them to 0. With 0 here, a
        // missing restore would go unnoticed.
        doc->m_activeLoop = 1;
        doc->m_methodBoxLoop = 1;
        // The reports of the loop shown, as Cancel rebuilds them.
        doc->MakeInputReport();
        doc->MakeOutputReport();
        const int type = doc->m_designType;
        const Bytes outer = store(doc->m_outerRecord);
        const Bytes inner = store(doc->m_innerRecord);
        // The class names are taken now, before the dialog puts plants of another class into the
        // records. After Cancel the class has to be right as well as the stored bytes.
        const std::string outerClass = typeid(*doc->m_outerRecord.GetPlant()).name();
        const std::string innerClass = typeid(*doc->m_innerRecord.GetPlant()).name();
        const double gainMargin = doc->m_outerRecord.m_dat.getGainMargin();
        // What the dialog's own calculations may leave: other plants (of another class), other
        // margins, another design type and loops.
        auto meddle = [&]() {
            doc->m_outerRecord.SetPlant(*DefaultPlant(3));
            doc->m_innerRecord.SetPlant(*DefaultPlant(3));
            // The three margins get different negative numbers, so a failing comparison shows at
            // once which of them was not put back.
            doc->m_outerRecord.m_dat.setGainMargin(-99);
            doc->m_outerRecord.m_dat.setAttenuationFsw(-98);
            doc->m_innerRecord.m_dat.setLoopGain2fl(-97);
            doc->m_outerRecord.m_dat.setFc(1);
            // This type belongs to neither case, so the flow has to restore the type in both of
            // them.
            doc->m_designType = CCtrolDoc::kDesignSingleLoop;
            doc->m_activeLoop = 0;
            doc->m_methodBoxLoop = 0;
            return IDCANCEL;
        };
        // Both dialogs get the same answer, and each case runs only the one its command opens.
        host.doubleLoop = [&](DoubleLoopInput&) { return meddle(); };
        host.pfc = [&](PfcInput&) { return meddle(); };
        c.run(*doc);
        // The position of the first differing byte is compared with the full size. When the
        // restore misses something, the failure message then says where in the record it is.
        EXPECT_EQ(FirstDifference(store(doc->m_outerRecord), outer), outer.size());
        EXPECT_EQ(FirstDifference(store(doc->m_innerRecord), inner), inner.size());
        EXPECT_EQ(typeid(*doc->m_outerRecord.GetPlant()).name(), outerClass);
        EXPECT_EQ(typeid(*doc->m_innerRecord.GetPlant()).name(), innerClass);
        EXPECT_EQ(doc->m_outerRecord.m_dat.getGainMargin(), gainMargin);
        EXPECT_EQ(doc->m_designType, type);
        EXPECT_EQ(doc->m_activeLoop, 1);
        EXPECT_EQ(doc->m_methodBoxLoop, 1);
        // Redrawn, not recalculated, and no new method box.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_FALSE(Has(host.calls, "create"));
        EXPECT_FALSE(Has(host.calls, "post 32858"));
    }
}

TEST(Flows, DoubleLoopOkReadsTheCrossFrequencyTexts)
{
    const OrganizeOption option(0);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    boxes.Answer(IDYES);
    auto doc = DoubleLoopDesign();
    FlowHost& host = AttachFlowHost(*doc);
    // 12 must appear in the dialog and still be in the record after OK, since the dialog function
    // leaves this field alone.
    doc->m_innerRecord.m_dat.PhMmin = 12;
    host.doubleLoop = [](DoubleLoopInput& in) {
        EXPECT_EQ(std::string(in.innerFc), "20k");
        EXPECT_EQ(std::string(in.outerFc), "2k");
        EXPECT_EQ(in.phMmin, 12);
        EXPECT_EQ(in.plant->m_type, 40);
        EXPECT_EQ(std::string(in.title), "Double loop DC-DC converter (Average Current Mode Control)");
        in.innerFc = "15k";
        // The frequencies travel as text with a unit suffix, and OK has to read them: "15k"
        // becomes 15000 and "1.5k" becomes 1500. Both differ from the texts shown, so the results
        // can only come from the dialog.
        in.outerFc = "1.5k";
        return IDOK;
    };
    // Only the type is cleared. The records keep their design, so the flow still asks before it
    // replaces it, and it has to set the type again by itself.
    doc->m_designType = CCtrolDoc::kDesignNone;
    doc->DesignDoubleLoop();
    // The record held a design: the question came, Yes went on.
    EXPECT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignDoubleLoop);
    EXPECT_EQ(doc->m_innerRecord.m_dat.getFc(), 15000);
    EXPECT_EQ(doc->m_outerRecord.m_dat.getFc(), 1500);
    EXPECT_EQ(doc->m_innerRecord.m_dat.PhMmin, 12);
    // Everything from the first "destroy" on must equal the tail, so this also shows that nothing
    // is logged after the two posted commands.
    EXPECT_EQ(From(host.calls, "destroy"), kFlowTail);
}

TEST(Flows, PfcOkWithTheResetQuestionDeclinedStillFinishes)
{
    const OrganizeOption option(0);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    boxes.Answer(IDNO);
    auto doc = PfcDesign();
    FlowHost& host = AttachFlowHost(*doc);
    // What the declined input would have replaced (the refresh rebuilds graphs and reports).
    auto design = [&]() {
        // The parts are joined into one string: the outer design point, then both compensators,
        // then the outer sensor and multiplier. The type and the modified flag are left out
        // because they are expected to change.
        Bytes b = store(doc->m_outerRecord.m_dat);
        for (CMetaFunci* e : {&doc->m_outerRecord.m_compensator, &doc->m_innerRecord.m_compensator,
                              &doc->m_outerRecord.m_sensor, &doc->m_outerRecord.m_multiplier}) {
            const Bytes more = store(*e);
            b.insert(b.end(), more.begin(), more.end());
        }
        return b;
    };
    const Bytes before = design();
    host.pfc = [](PfcInput& in) {
        EXPECT_EQ(std::string(in.innerFc), "5k");
        EXPECT_EQ(std::string(in.outerFc), "5");
        EXPECT_EQ(std::string(in.innerPhM), "60");
        EXPECT_EQ(in.plant->m_type, 52);
        EXPECT_EQ(in.multiplier.m_type, 61);
        return IDOK;
    };
    doc->m_designType = CCtrolDoc::kDesignNone;
    doc->SetModifiedFlag(FALSE);
    doc->DesignPfc();
    EXPECT_EQ(boxes.log.size(), 1u);
    // No refuses only the new data. The flow still sets the design type, marks the document as
    // modified and runs to its normal end.
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignPfc);
    EXPECT_EQ(design(), before);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(From(host.calls, "destroy"), kFlowTail);
}

// OK from a dialog whose data the document holds already: untouched since it opened, the design
// stays as it is with no question and no refresh; stored by the dialog's own calculation, no
// question and no second design, the flow finishes. A document without a design stores the data
// of an untouched dialog all the same.
TEST(Flows, DataTheDocumentHoldsAreNotAskedForNorDesignedAgain)
{
    const OrganizeOption option(0);
    const struct {
        const char* what;
        std::function<std::unique_ptr<CCtrolDoc>()> make;
        std::function<void(CCtrolDoc&)> run;
    } flows[] = {
        {"single loop", Type3Design, [](CCtrolDoc& d) { d.DesignSingleLoop(1, 0); }},
        {"double loop", DoubleLoopDesign, [](CCtrolDoc& d) { d.DesignDoubleLoop(); }},
        {"peak", PeakCurrentDesign, [](CCtrolDoc& d) { d.DesignPeakCurrentMode(); }},
        {"pfc", PfcDesign, [](CCtrolDoc& d) { d.DesignPfc(); }},
    };
    for (const auto& flow : flows) {
        for (InputChange change : {InputChange::kNone, InputChange::kStored}) {
            SCOPED_TRACE(testing::Message() << flow.what << (change == InputChange::kNone ? " untouched" : " stored"));
            // The peak-current-mode dialog stores nothing itself.
            if (change == InputChange::kStored && std::string(flow.what) == "peak") continue;
            // Made anew for each flow and change, so an empty log says something about this case
            // alone.
            dv::ScriptedMessageBoxes boxes;
            dv::MessageBoxScope scope(&boxes);
            auto doc = flow.make();
            FlowHost& host = AttachFlowHost(*doc);
            doc->SetModifiedFlag(FALSE);
            const int type = doc->m_designType;
            const Bytes before = RecordBytes(*doc);
            // The design: both design points and compensators (the method box's flag and the
            // curves shown are the flow's to set).
            const auto design = [&] {
                Bytes b;
                for (CDocDat* r : {&doc->m_outerRecord, &doc->m_innerRecord}) {
                    // The loop keeps the braced list alive until it ends, so `part` may refer to
                    // these temporary byte strings while they are copied.
                    for (const Bytes& part : {store(r->m_dat), store(r->m_compensator)}) b.insert(b.end(), part.begin(), part.end());
                }
                return b;
            };
            const Bytes designBefore = design();
            // The dialog answers OK with its data as the document filled them in.
            const auto ok = [change](auto& in) {
                // The function is generic, so one body serves all four input types. Only `change`
                // is written; the other fields keep what the document filled in, which is what an
                // OK without edits gives.
                in.change = change;
                return IDOK;
            };
            host.singleLoop = [&](SingleLoopInput& in) { return ok(in); };
            host.doubleLoop = [&](DoubleLoopInput& in) { return ok(in); };
            host.peak = [&](PeakInput& in) { return ok(in); };
            host.pfc = [&](PfcInput& in) { return ok(in); };
            flow.run(*doc);
            // The text after << is evaluated only when the check fails, and then the log has at
            // least one entry, so index 0 exists.
            EXPECT_TRUE(boxes.log.empty()) << boxes.log[0].text;
            EXPECT_EQ(design(), designBefore);
            EXPECT_EQ(doc->m_designType, type);
            if (change == InputChange::kNone) {
                // For an untouched dialog the whole records must match. For stored data only the
                // design is compared, because the flow's end may still change the method box flag
                // and the curves shown.
                EXPECT_EQ(FirstDifference(RecordBytes(*doc), before), before.size());
                EXPECT_FALSE(doc->IsModified());
                // The log must hold one entry and no more. Taking it from the log itself saves
                // listing the four dialog names again.
                EXPECT_EQ(host.calls, Calls{host.calls.front()});
            } else {
                EXPECT_TRUE(doc->IsModified());
                EXPECT_EQ(From(host.calls, "destroy"), kFlowTail);
            }
        }
    }
    // Nothing to keep: the data are stored and designed.
    auto doc = NewDoc(CCtrolDoc::kDesignNone);
    FlowHost& host = AttachFlowHost(*doc);
    host.singleLoop = [](SingleLoopInput& in) {
        // AnswerBuckType3 does not touch this field, so the data are new although the dialog
        // reports no change. A document without a design must store them anyway.
        in.change = InputChange::kNone;
        return AnswerBuckType3(in);
    };
    doc->OnSingleLoop();
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignSingleLoop);
    EXPECT_NEAR(std::abs(LoopGainAt(doc->m_outerRecord, 20000)), 1.0, 1e-6);
}

// ---- Peak current mode ----

TEST(Flows, PeakCurrentModeCancelChangesNothingAndOkStores)
{
    const OrganizeOption option(0);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = PeakCurrentDesign();
    FlowHost& host = AttachFlowHost(*doc);
    const Bytes before = RecordBytes(*doc);
    // No answer is set for the dialog yet, so this first run is cancelled. It asks nothing, which
    // is why the Yes is scripted only after it.
    doc->OnPeakCurrentModeControl();
    EXPECT_EQ(RecordBytes(*doc), before);
    EXPECT_EQ(host.calls, Calls{"dialog peak"});

    boxes.Answer(IDYES);
    host.peak = [&](PeakInput& in) {
        EXPECT_EQ(in.outerPlant->m_type, 80);
        // Both plants come from the outer record: the outer one is its plant, and the inner one is
        // its second plant.
        EXPECT_EQ(in.innerPlant->m_type, doc->m_outerRecord.GetSecondPlant()->m_type);
        EXPECT_EQ(in.currentSensor.m_type, 73);
        EXPECT_EQ(in.pcmcModulator.m_type, 72);
        EXPECT_EQ(in.operatingValues[0], 0.25);
        EXPECT_EQ(in.operatingValues[1], 1.0);     // Att
        EXPECT_EQ(in.operatingValues[2], 40000.0); // Se
        EXPECT_EQ(in.fc, 10000);
        // Entry 8 is the minimum phase margin. After OK, the 33 must be both the last of the
        // stored operating values and the record's PhMmin.
        in.operatingValues[8] = 33;
        in.fc = 8000;
        return IDOK;
    };
    doc->m_designType = CCtrolDoc::kDesignNone;
    doc->DesignPeakCurrentMode();
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignPeakCurrentMode);
    const CDocDat& r = doc->m_outerRecord;
    EXPECT_EQ(r.m_values.pcmcValues.back(), 33);
    EXPECT_EQ(r.m_dat.PhMmin, 33);
    EXPECT_NEAR(r.m_dat.getFc(), 8000, 1e-9);
    EXPECT_EQ(r.m_values.designMethod, 0);
    EXPECT_EQ(From(host.calls, "destroy"), kFlowTail);
}

// ---- Modify data ----

TEST(Flows, ModifyDataReopensTheFlowOfTheDesign)
{
    const struct {
        // The design type picks the dialog, and in a single loop the plant type then picks the
        // preset: plant 3 gives 99, and 16 gives 16 in mode 1. Plant 40 opens nothing under type 1
        // but opens the double loop dialog under type 2.
        int type;
        int plant;
        const char* dialog; // none when empty
        // The preset and the mode are compared only for single loop rows. In the other rows the
        // zeros have no meaning.
        int kind;
        int mode;
    } cases[] = {
        {1, 3, "dialog single loop", 99, 0},  {1, 2, "dialog single loop", 2, 0},
        {1, 16, "dialog single loop", 16, 1}, {1, 26, "dialog single loop", 26, 1},
        {1, 27, "dialog single loop", 27, 1}, {1, 38, "dialog single loop", 38, 0},
        {1, 40, "", 0, 0},                    {2, 40, "dialog double loop", 0, 0},
        {3, 52, "dialog pfc", 0, 0},          {5218, 80, "dialog peak", 0, 0},
        {0, 3, "", 0, 0},                     {105, 3, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.plant));
        auto doc = NewDoc(c.type);
        FlowHost& host = AttachFlowHost(*doc);
        // CreatePlant returns a plain pointer. The temporary unique_ptr takes it over and deletes
        // the plant at the end of this statement.
        doc->m_outerRecord.SetPlant(*std::unique_ptr<CPlant>(CreatePlant(c.plant)));
        int kind = -1, mode = -1;
        host.singleLoop = [&](SingleLoopInput& in) {
            kind = in.presetKind, mode = in.openMode;
            return IDCANCEL;
        };
        doc->ModifyData();
        // An empty text begins with its terminator, so this is the test for a row in which no
        // dialog may open.
        if (*c.dialog == 0) {
            EXPECT_TRUE(host.calls.empty());
            continue;
        }
        // Ends this test before front() is called on an empty log.
        ASSERT_FALSE(host.calls.empty());
        EXPECT_EQ(host.calls.front(), c.dialog);
        if (c.type == 1) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(mode, c.mode);
        }
    }
}

TEST(Flows, ModifyDataAsksOnceAboutLeavingTheCompleteDesign)
{
    auto doc = Type3Design();
    FlowHost& host = AttachFlowHost(*doc);
    // The three flags describe a complete design that is done and can still be returned to. With
    // them set, modifying the data has something to lose, and so the question comes.
    doc->m_completeDesignDone = 1;
    doc->m_completeDesignFresh = 1;
    doc->m_completeDesignRepeat = 1;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    boxes.Answer(IDNO);
    doc->ModifyData();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(std::string(boxes.log[0].text),
              "If you enter to this modifying data dialog box, you will not to be able to get again into the DC-DC "
              "complete design.\nDo you wish to continue anyway?");
    EXPECT_EQ(boxes.log[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(doc->m_completeDesignFresh, 1);
    EXPECT_EQ(doc->m_completeDesignRepeat, 1);

    boxes.Answer(IDYES);
    doc->ModifyData();
    doc->ModifyData();
    // Three calls give two questions: the first is answered No, the second Yes, and the third no
    // longer asks because Yes has set both flags to 0.
    EXPECT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(host.calls, (Calls{"dialog single loop", "dialog single loop"}));
    // Both dialogs were cancelled, so it is the Yes to the question that clears the flags and not
    // an OK in the dialog.
    EXPECT_EQ(doc->m_completeDesignFresh, 0);
    EXPECT_EQ(doc->m_completeDesignRepeat, 0);
}

// ---- Digital control ----

TEST(Flows, DigitalControlPresetsSettingsThatWereNeverSet)
{
    const struct {
        double fsw;
        // In this column and the next two, -63 is the value of a setting that was never set.
        double fs;
        int bits;
        double td;
        // The preset sampling frequency is the plant's switching frequency, or 100k when that is
        // 0. The preset delay is one period of it: 1 / 100 kHz = 10u and 1 / 250 kHz = 4u. In the
        // last row all three values are set, so they are shown as they are.
        const char* shownFs;
        int shownBits;
        const char* shownTd;
    } cases[] = {
        {0, -63, -63, -63, "100k", 12, "10u"},
        {250000, -63, -63, -63, "250k", 12, "4u"},
        {250000, 200000, 10, -63, "250k", 12, "4u"}, // one unset value presets all three
        {250000, 200000, 10, 3e-6, "200k", 10, "3u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownFs);
        auto doc = Type3Design();
        FlowHost& host = AttachFlowHost(*doc);
        doc->m_outerRecord.GetPlant()->m_Fsw = c.fsw;
        CMetaFunci& comp = doc->m_outerRecord.m_compensator;
        comp.m_fs = c.fs, comp.m_bits = c.bits, comp.m_td = c.td;
        DigitalControlInput seen;
        host.digitalControl = [&](DigitalControlInput& in) {
            // The input is handed over only for the length of the call, so the values are copied
            // out and checked after the command has returned.
            seen = in;
            return IDCANCEL;
        };
        doc->OnDigitalControl();
        EXPECT_EQ(std::string(seen.outer.samplingFrequency), c.shownFs);
        EXPECT_EQ(seen.outer.bits, c.shownBits);
        EXPECT_EQ(std::string(seen.outer.delay), c.shownTd);
        // The switching frequency is passed on as the plant has it. In the first case it stays 0,
        // although the sampling frequency shown falls back to 100k.
        EXPECT_EQ(seen.switchingFrequency, c.fsw);
        // Cancel keeps the compensator's own values.
        EXPECT_EQ(comp.m_fs, c.fs);
        EXPECT_EQ(comp.m_bits, c.bits);
    }
}

TEST(Flows, DigitalControlIsNotForTheUc3854Multiplier)
{
    for (int type : {CCtrolDoc::kDesignDoubleLoop, CCtrolDoc::kDesignPfc}) {
        SCOPED_TRACE(type);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        auto doc = type == CCtrolDoc::kDesignPfc ? PfcDesign() : DoubleLoopDesign();
        FlowHost& host = AttachFlowHost(*doc);
        // The type is set in the outer record, and the refusal must come for a double loop design
        // as well as for a PFC design, which normally has type 61.
        doc->m_outerRecord.m_multiplier.m_type = 62;
        const Bytes before = RecordBytes(*doc);
        doc->SetModifiedFlag(FALSE);
        doc->OnDigitalControl();
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), "This option is not available for UC3854 multiplier");
        EXPECT_EQ(boxes.log[0].type, UINT(MB_OK));
        // The message replaces the dialog: the command stops before it opens one, and the records
        // and the modified flag stay as they were.
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(RecordBytes(*doc), before);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST(Flows, DigitalControlStoresWhatParsesAndTheFlagAlways)
{
    const struct {
        const char* what;
        int digital;
        const char* fs;
        const char* td;
        // Frequency, bits and delay are stored together or not at all. With "fast" as the
        // frequency the record keeps 100000, 8 and 1e-5, although the 14 bits and the "5u" are
        // readable. The digital flag is taken over in each row.
        bool stored;
    } cases[] = {
        {"digital on", 1, "200k", "5u", true},
        {"digital off", 0, "200k", "5u", true},
        {"frequency unreadable", 1, "fast", "5u", false},
        {"delay unreadable", 0, "200k", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = Type3Design();
        FlowHost& host = AttachFlowHost(*doc);
        CMetaFunci& comp = doc->m_outerRecord.m_compensator;
        // The flag starts as the opposite of what the dialog answers, so each row shows that it
        // was really written.
        comp.m_fs = 100000, comp.m_bits = 8, comp.m_td = 1e-5, comp.m_digital = 1 - c.digital;
        auto& show = doc->m_outerRecord.m_values.showLoop;
        // The three digital curves start switched on. Turning digital control off must then clear
        // the one checked below, while turning it on leaves it at 1.
        show[DocDatValues::kShowDigitalR] = show[DocDatValues::kShowDigitalT] = show[DocDatValues::kShowDigitalCL] = 1;
        doc->SetModifiedFlag(FALSE);
        host.digitalControl = [&](DigitalControlInput& in) {
            in.digital = c.digital;
            in.outer.samplingFrequency = c.fs;
            in.outer.bits = 14;
            in.outer.delay = c.td;
            return IDOK;
        };
        doc->OnDigitalControl();
        EXPECT_EQ(comp.m_digital, c.digital);
        EXPECT_EQ(show[DocDatValues::kShowDigitalT], c.digital);
        EXPECT_EQ(comp.m_fs, c.stored ? 200000 : 100000);
        EXPECT_EQ(comp.m_bits, c.stored ? 14 : 8);
        // The delay is read from text with a unit suffix, which may differ from the literal in the
        // last bits, so a tolerance of a few units is used here.
        EXPECT_DOUBLE_EQ(comp.m_td, c.stored ? 5e-6 : 1e-5);
        // IsModified gives a BOOL, and comparing it with FALSE turns it into a bool for the check.
        // The document counts as modified only in the rows whose values were stored.
        EXPECT_EQ(doc->IsModified() != FALSE, c.stored);
    }
}

// ---- Reset all ----

// Nothing of the reset design can be modified: the window is a new one again, in which the
// new-design commands begin a design.
TEST(Flows, ResetAllAsksNothingClosesTheBoxAndLeavesANewWindow)
{
    const OrganizeOption option(0);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = Type3Design();
    FlowHost& host = AttachFlowHost(*doc);
    // The box has to be open, or Reset all would have none to close. Clearing the log next removes
    // the calls that made it, so that front() below belongs to the reset.
    doc->ShowMethodBox(TRUE);
    host.calls.clear();
    doc->SetModifiedFlag(FALSE);
    doc->ResetAll();
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_type, 0);
    EXPECT_EQ(doc->m_outerRecord.m_compensator.m_type, 0);
    EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 0);
    EXPECT_EQ(host.calls.front(), "destroy");
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "new window"), host.calls.end());
    EXPECT_EQ(doc->m_designType, CCtrolDoc::kDesignNone);
    // One command that begins a design is checked against two that need an existing one. After the
    // reset only the first may be enabled.
    for (UINT id : {doc_cmd::kCmdSingleLoop, doc_cmd::kCmdModifyData, doc_cmd::kCmdResetAll}) {
        CCtrolDoc::CommandState state;
        // The state is filled in by the call, so it is looked at only after the call has returned
        // true.
        ASSERT_TRUE(doc->GetCommandState(id, state));
        EXPECT_EQ(state.enabled, id == doc_cmd::kCmdSingleLoop) << id;
    }
    // The window holds no design any more: closing it has nothing to ask.
    EXPECT_FALSE(doc->IsModified());
}

// ---- Method box ----

TEST(MethodBox, LaunchCommandsSwitchLoopsAndClose)
{
    const OrganizeOption option(0);
    auto doc = NewDoc(CCtrolDoc::kDesignDoubleLoop);
    FlowHost& host = AttachFlowHost(*doc);
    // The text given here goes to the box before its window is made and appears in the log as
    // "status map".
    doc->m_outerRecord.m_values.solutionMapStatus = "map";
    const Calls show = {"status map", "create", "show 5", "map opened"};
    const struct {
        const char* what;
        std::function<void(CCtrolDoc&)> command;
        Calls calls;
        int flag;
        // 0 is the outer loop and 1 the inner one. Closing the box keeps the number: the last step
        // ends with flag 0 and loop 1.
        int loop;
    } steps[] = {
        {"outer opens", [](CCtrolDoc& d) { d.ToggleOuterMethodBox(); }, show, 1, 0},
        {"outer again closes", [](CCtrolDoc& d) { d.ToggleOuterMethodBox(); }, {"destroy"}, 0, 0},
        {"inner opens", [](CCtrolDoc& d) { d.ToggleInnerMethodBox(); }, show, 1, 1},
        {"outer switches", [](CCtrolDoc& d) { d.ToggleOuterMethodBox(); },
         {"destroy", "status map", "create", "show 5", "map opened"}, 1, 0},
        {"inner switches", [](CCtrolDoc& d) { d.ToggleInnerMethodBox(); },
         {"destroy", "status map", "create", "show 5", "map opened"}, 1, 1},
        {"inner again closes", [](CCtrolDoc& d) { d.ToggleInnerMethodBox(); }, {"destroy"}, 0, 1},
    };
    // The steps share one document, and each begins in the state the one before left, so their
    // order matters. A command for the loop already shown closes the box; a command for the other
    // loop destroys it and makes it again.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        host.calls.clear();
        s.command(*doc);
        EXPECT_EQ(host.calls, s.calls);
        EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, s.flag);
        EXPECT_EQ(doc->m_methodBoxLoop, s.loop);
    }
}

TEST(MethodBox, ChangingTheMethodRebuildsAShownBox)
{
    // Organising is on here, unlike in the other method box tests, so the log also shows when the
    // windows are arranged.
    const OrganizeOption option(1);
    auto doc = NewDoc(CCtrolDoc::kDesignSingleLoop);
    FlowHost& host = AttachFlowHost(*doc);
    doc->m_methodBoxRect = RECT{0, 0, 200, 300};
    // Not shown: the method is stored, nothing else.
    doc->SetDesignMethod(1);
    EXPECT_EQ(doc->m_outerRecord.m_values.designMethod, 1);
    EXPECT_TRUE(host.calls.empty());
    doc->ShowMethodBox(TRUE);
    host.calls.clear();
    // Method 1 is already set, so an open box stays as it is and nothing is logged.
    doc->SetDesignMethod(1);
    EXPECT_TRUE(host.calls.empty());
    // Destroyed and organised, then made for the new method and organised with the box.
    doc->SetDesignMethod(2);
    EXPECT_EQ(host.calls, (Calls{"destroy", "main", "status ", "create", "show 5", "box", "main", "map opened"}));
    EXPECT_EQ(doc->m_outerRecord.m_values.designMethod, 2);
    EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 1);
}

TEST(MethodBox, HandOffsToThePanel)
{
    const OrganizeOption option(0);
    auto doc = NewDoc(CCtrolDoc::kDesignSingleLoop);
    FlowHost& host = AttachFlowHost(*doc);
    const struct {
        const char* what;
        int flag;
        // Some of the document's calls return nothing. Their wrappers return 0, so that one table
        // can hold them together with the calls whose result counts.
        std::function<int(CCtrolDoc&)> call;
        int result;
        // The numbers after "show" are the Win32 show commands: 0 hides the window, 5 shows and
        // activates it, and 8 shows it without activating it.
        Calls calls;
    } cases[] = {
        {"hidden with its design window", 1, [](CCtrolDoc& d) { d.ShowMethodBoxWnd(FALSE); return 0; }, 0,
         {"show 0", "map hidden"}},
        {"shown again without activation", 1, [](CCtrolDoc& d) { d.ShowMethodBoxWnd(TRUE); return 0; }, 0,
         {"show 8", "map shown"}},
        {"a closed box stays away", 0, [](CCtrolDoc& d) { d.ShowMethodBoxWnd(TRUE); return 0; }, 0, {}},
        {"solution-map point", 0, [](CCtrolDoc& d) { d.SetDesignPoint(20000, 45); return 0; }, 0,
         {"point 20000.000000 45.000000 1"}},
        {"manual frequency", 0, [](CCtrolDoc& d) { d.SetManualFrequency(3, 1e5); return 0; }, 0,
         {"manual 3 100000.000000"}},
        {"apply while shown", 1, [](CCtrolDoc& d) { return d.ApplyMethodBox(); }, 1, {"recalculate"}},
        {"apply while closed", 0, [](CCtrolDoc& d) { return d.ApplyMethodBox(); }, 0, {}},
        {"map closed", 0, [](CCtrolDoc& d) { return d.OnSolutionMapClosed(); }, 1, {"map closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is written directly before each call, so no case depends on what an earlier one
        // did to the box.
        doc->m_outerRecord.m_values.methodBoxFlag = c.flag;
        host.calls.clear();
        EXPECT_EQ(c.call(*doc), c.result);
        EXPECT_EQ(host.calls, c.calls);
    }
    // A window that cannot be made leaves the box closed.
    doc->m_outerRecord.m_values.methodBoxFlag = 0;
    host.panel->refuseCreate = true;
    host.calls.clear();
    doc->ShowMethodBox(TRUE);
    // The list ends at "create": after a refused window there is no "show" and no map, and the
    // flag must stay 0 so that the document does not take the box for open.
    EXPECT_EQ(host.calls, (Calls{"status ", "create"}));
    EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 0);
    // Headless there is no panel; the document keeps its state all the same.
    auto headless = NewDoc(CCtrolDoc::kDesignSingleLoop);
    // No host is attached to this document. Toggling must still set the flag, although there is no
    // window to make.
    headless->ToggleOuterMethodBox();
    EXPECT_EQ(headless->m_outerRecord.m_values.methodBoxFlag, 1);
    // With a panel the same call returned 1 in the table above; without one there is nobody to
    // tell, and it returns 0.
    EXPECT_EQ(headless->OnSolutionMapClosed(), 0);
}

// ---- Solution-map limits ----

// The voltage-mode buck's control-to-output phase (degrees) from its defaults: Vin 12 V, L 30 µH
// (RL 1 nΩ), C 160 µF with Rc 50 mΩ, R = Vo²/Po = 3.3²/2.5.
double BuckPhase(double f)
{
    // R comes to 10.89 / 2.5 = 4.356 ohms. The filter's resonance lies near 2.3 kHz, and the zero
    // of Rc and C lies at 1 / (2π · 0.05 · 160e-6), about 19.9 kHz.
    const double RL = 1e-9, L = 30e-6, Rc = 0.05, C = 160e-6, R = 3.3 * 3.3 / 2.5;
    const std::complex<double> s(0, kTwoPi * f);
    const std::complex<double> g = 12.0 * R * (1.0 + s * Rc * C) /
                                   (s * s * L * C * (R + Rc) + s * (L + C * (R * Rc + RL * R + RL * Rc)) + R + RL);
    // The imaginary part of g is negative for each positive frequency with these values, so the
    // phase stays between -180 and 0 and std::arg does not jump by 360 degrees.
    return std::arg(g) * 180 / M_PI;
}

TEST(SolutionMapLimits, BadRangesAndCountsLeaveTheArrays)
{
    auto doc = MakeBuckDocument();
    const struct {
        // Both ends must be above zero, and the maximum must be strictly greater than the minimum,
        // so 1000 to 1000 is refused like 2000 to 1000.
        double fmin, fmax;
        // Fewer than two points make no grid from one end to the other. Such a count is refused
        // with the same 0 but without a message.
        int count;
        const char* message; // none when empty
    } cases[] = {
        {0, 1e6, 100, "Minimum frequency should be greater than zero"},
        {-1, 1e6, 100, "Minimum frequency should be greater than zero"},
        {10, 0, 100, "Maximum frequency should be greater than zero"},
        {10, -5, 100, "Maximum frequency should be greater than zero"},
        {1000, 1000, 100, "Maximum frequency should be greater than Minimum one"},
        {2000, 1000, 100, "Maximum frequency should be greater than Minimum one"},
        {10, 1e6, 1, ""},
        {10, 1e6, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fmin) + " " + std::to_string(c.fmax) + " " + std::to_string(c.count));
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        doc->m_outerRecord.m_dat.fmin = c.fmin;
        doc->m_outerRecord.m_dat.fmax = c.fmax;
        // All four arrays are filled with 7, so a single value written before the refusal would
        // show up in the comparison below.
        std::vector<double> f(100, 7), lo(100, 7), up(100, 7), ex(100, 7);
        EXPECT_EQ(doc->CalcRegulatorResponse(c.count, f.data(), lo.data(), up.data(), ex.data(), 4), 0);
        for (const auto* v : {&f, &lo, &up, &ex}) EXPECT_EQ(*v, std::vector<double>(100, 7));
        if (*c.message == 0) {
            EXPECT_TRUE(boxes.log.empty());
            continue;
        }
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(std::string(boxes.log[0].text), c.message);
        EXPECT_EQ(boxes.log[0].type, UINT(MB_OK));
    }
}

TEST(SolutionMapLimits, BuckWithType3ShadesWhatItsDesignRefuses)
{
    auto doc = MakeBuckDocument();
    doc->m_outerRecord.m_dat.fmin = 1;
    doc->m_outerRecord.m_dat.fmax = 999000;
    // The new range is set first, because this call takes no arguments and has only the record to
    // go by.
    doc->m_outerRecord.TabulateLoopWithoutCompensator();
    std::vector<double> f(100), lo(100), up(100), ex(100, 7);
    ASSERT_EQ(doc->CalcRegulatorResponse(100, f.data(), lo.data(), up.data(), ex.data(), 4), 1);
    // The log-spaced grid, computed apart.
    EXPECT_NEAR(f[0], 1, 1e-12);
    // With 100 points from 1 to 999000 the grid is 999000^(i/99), so point 33 is the cube root,
    // about 99.967. The tolerance is scaled by the value, which makes it a relative 1e-12.
    EXPECT_NEAR(f[33], 99.96665554937863, 99.97 * 1e-12);
    EXPECT_NEAR(f[50], 1071.725538821745, 1071.8 * 1e-12);
    EXPECT_NEAR(f[99], 999000, 999000 * 1e-12);
    // Each band lies within the K factor's reach, from phi + 90 (K = 1) up, and below 180; its
    // designs a degree inside each edge are accepted, a degree outside refused.
    CDocDat& r = doc->m_outerRecord;
    // Counts the points that were really probed, since the loop may skip a point and would
    // otherwise pass without having tested anything.
    int bands = 0;
    // Steps of 9 from 0 to 99 give 12 points, both ends of the grid included.
    for (size_t i = 0; i < 100; i += 9) {
        SCOPED_TRACE(f[i]);
        EXPECT_LE(up[i], 180.0);
        // The probes go one degree inside each edge, so a narrower band has no room for them: at a
        // width of 2.5 they are only half a degree apart. Written as a negation, the test also
        // skips an edge that is not a number.
        if (!(up[i] - lo[i] > 2.5)) continue;
        ++bands;
        // The limit cannot go below zero. A plant phase of -120 gives -120 + 90 = -30, so 0
        // applies, while -60 gives 30. The 0.1 allows for the precision of the computed edge.
        EXPECT_GE(lo[i], std::max(0.0, BuckPhase(f[i]) + 90) - 0.1);
        for (const auto& [phM, accepted] : {std::pair{lo[i] + 1, true}, std::pair{up[i] - 1, true},
                                            std::pair{lo[i] - 1, false}, std::pair{up[i] + 1, false}}) {
            // A probe beyond the ends of the scale is left out. With a lower edge of 0.5, for
            // example, the probe outside it would ask for a margin of -0.5 degrees.
            if (phM <= 0 || phM >= 180) continue;
            r.m_dat.setFc(f[i]);
            r.m_dat.setPhM(phM);
            EXPECT_EQ(r.CalculateRegulator(0, 0, nullptr) == 1, accepted) << phM;
        }
    }
    // At least six of the twelve points must have had a band wide enough to probe.
    EXPECT_GT(bands, 5);
    EXPECT_EQ(ex, std::vector<double>(100, 7));
}

TEST(SolutionMapLimits, ThirdArrayOnlyForDigitalCompensatorsAndTheBoxLoopsRecord)
{
    auto doc = MakeBuckDocument();
    // The sampling frequency is set once for the whole loop, so the digital types have one to work
    // with; the others run on the same record.
    doc->m_outerRecord.m_compensator.m_digitalComp.Fsamp = 200000;
    for (int type : {4, 17, 56, 57, 87}) {
        SCOPED_TRACE(type);
        std::vector<double> f(50), lo(50), up(50), ex(50, 7);
        ASSERT_EQ(doc->CalcRegulatorResponse(50, f.data(), lo.data(), up.data(), ex.data(), type), 1);
        const bool digital = type == 56 || type == 57 || type == 87;
        // The array starts full of 7, so any difference means it was written. That must be so for
        // 56, 57 and 87, and must not be so for 4 and 17.
        EXPECT_EQ(ex != std::vector<double>(50, 7), digital);
    }
    // A double loop maps the loop its method box shows.
    auto dl = DoubleLoopDesign();
    // The two records get different minimum frequencies, so the first grid point tells which
    // record was used: 100 for the inner loop and 20 for the outer one.
    dl->m_innerRecord.m_dat.fmin = 100;
    dl->m_outerRecord.m_dat.fmin = 20;
    for (int loop : {0, 1, 2}) {
        SCOPED_TRACE(loop);
        dl->m_methodBoxLoop = loop;
        std::vector<double> f(10, 7), lo(10), up(10), ex(10);
        // Loop 2 is neither of the two loops, so the call is refused with 0 and the frequency
        // array keeps its 7.
        EXPECT_EQ(dl->CalcRegulatorResponse(10, f.data(), lo.data(), up.data(), ex.data(), 4), loop == 2 ? 0 : 1);
        EXPECT_NEAR(f[0], loop == 0 ? 20 : loop == 1 ? 100 : 7, 1e-9);
    }
}

// ---- Sweep ends ----

TEST(SweepEnds, ParameterSweepRestoresOrKeepsAndRecalculates)
{
    const OrganizeOption option(0);
    for (int result : {1, 2}) {
        SCOPED_TRACE(result);
        auto doc = Type3Design();
        FlowHost& host = AttachFlowHost(*doc);
        // The saved record is filled before the design point is moved below, so it still holds 20
        // kHz.
        CCtrolDoc::CopyLoopRecord(doc->m_savedOuterRecord, doc->m_outerRecord);
        doc->m_paramSweepActive = 1;
        doc->m_activeLoop = 1;
        // The box was open with its solution map.
        doc->m_methodBoxWasShown = 2;
        // The sweep moved the design point.
        doc->m_outerRecord.m_dat.setFc(10000);
        doc->EndParamSweep(result);
        // Result 2 puts the saved record back and result 1 keeps what the sweep left.
        const double fc = result == 2 ? 20000 : 10000;
        EXPECT_EQ(doc->m_outerRecord.m_dat.getFc(), fc);
        // Moving fc alone does not move the crossing. A gain of 1 at the kept 10 kHz shows that
        // the regulator was designed again, also when nothing was restored.
        EXPECT_NEAR(std::abs(LoopGainAt(doc->m_outerRecord, fc)), 1.0, 1e-6);
        EXPECT_EQ(doc->m_paramSweepActive, 0);
        EXPECT_EQ(doc->m_activeLoop, 0);
        // The method box open at the start comes back.
        EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 1);
        EXPECT_EQ(From(host.calls, "status "), (Calls{"status ", "create", "show 5", "map opened", "post 32858"}));
    }
    // A box whose map the user had closed comes back without it.
    auto doc = Type3Design();
    FlowHost& host = AttachFlowHost(*doc);
    CCtrolDoc::CopyLoopRecord(doc->m_savedOuterRecord, doc->m_outerRecord);
    doc->m_paramSweepActive = 1;
    // 1 stands for an open box without its map and 2 for one with it, so here "map opened" must be
    // missing from the calls.
    doc->m_methodBoxWasShown = 1;
    doc->EndParamSweep(1);
    EXPECT_EQ(From(host.calls, "status "), (Calls{"status ", "create", "show 5", "post 32858"}));
}

TEST(SweepEnds, CompensatorSweepRecalculatesOnlyToRestore)
{
    const OrganizeOption option(0);
    for (int result : {1, 2}) {
        SCOPED_TRACE(result);
        auto doc = Type3Design();
        FlowHost& host = AttachFlowHost(*doc);
        const Bytes saved = store(doc->m_outerRecord);
        CCtrolDoc::CopyLoopRecord(doc->m_savedOuterRecord, doc->m_outerRecord);
        doc->m_regulatorSweepActive = 1;
        doc->m_methodBoxWasShown = 0;
        // The last sweep step's components.
        doc->m_outerRecord.m_ccc.R2 *= 2;
        // Taken after R2 was doubled, so these bytes differ from the saved ones and the check
        // below can tell keeping from restoring.
        const Bytes swept = store(doc->m_outerRecord);
        doc->SetModifiedFlag(FALSE);
        doc->EndRegulatorSweep(result);
        EXPECT_EQ(store(doc->m_outerRecord), result == 2 ? saved : swept);
        // Keeping the last step leaves the document unmodified; only putting the saved record back
        // changes it.
        EXPECT_EQ(doc->IsModified() != FALSE, result == 2);
        EXPECT_EQ(doc->m_regulatorSweepActive, 0);
        EXPECT_FALSE(Has(host.calls, "create"));
        // The command is posted for both results, so the end of the sweep reaches the windows even
        // when the record stays as it is.
        EXPECT_EQ(host.calls.back(), "post 32858");
    }
}

// ---- Windows ----

TEST(DocumentWindows, OutputDataTogglesItsWindow)
{
    auto doc = Type3Design();
    FlowHost& host = AttachFlowHost(*doc);
    doc->OnViewOutputData();
    EXPECT_TRUE(host.outputWindow);
    EXPECT_EQ(doc->m_outputReportShown, 1);
    // Guards the indexed reads below. Opening the window must be followed by further calls,
    // because the report is written at once.
    ASSERT_GE(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0], "open output");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the entry begins with "in:".
    EXPECT_EQ(host.calls[1].rfind("in:", 0), 0u); // filled at once
    host.calls.clear();
    doc->OnViewOutputData();
    EXPECT_FALSE(host.outputWindow);
    EXPECT_EQ(doc->m_outputReportShown, 0);
    EXPECT_EQ(host.calls, Calls{"close output"});
}

TEST(DocumentWindows, ClosingTheDocumentClosesEveryFloatingWindow)
{
    const OrganizeOption option(0);
    auto doc = Type3Design();
    FlowHost& host = AttachFlowHost(*doc);
    doc->ShowMethodBox(TRUE);
    doc->m_waveformsShown = true;
    doc->m_transferFunctionsShown = true;
    doc->m_paramSweepActive = 1;
    doc->m_regulatorSweepActive = 1;
    // Saved before fc is moved, so the record kept for the sweeps holds another frequency than the
    // design. A restore on closing would bring back that value instead of 10000.
    CCtrolDoc::CopyLoopRecord(doc->m_savedOuterRecord, doc->m_outerRecord);
    doc->m_outerRecord.m_dat.setFc(10000);
    host.calls.clear();
    doc->OnCloseDocument();
    // The order counts: the host closes its windows first, then the map is reported closed, and
    // the method box is destroyed last.
    EXPECT_EQ(host.calls, (Calls{"close all", "map closed", "destroy"}));
    EXPECT_FALSE(doc->m_waveformsShown);
    EXPECT_FALSE(doc->m_transferFunctionsShown);
    EXPECT_EQ(doc->m_paramSweepActive, 0);
    EXPECT_EQ(doc->m_regulatorSweepActive, 0);
    EXPECT_EQ(doc->m_outerRecord.m_values.methodBoxFlag, 0);
    // The sweeps end without their restore.
    EXPECT_EQ(doc->m_outerRecord.m_dat.getFc(), 10000);
}

} // namespace
